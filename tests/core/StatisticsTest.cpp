// The statistics log: the play-time text, the per-level records and the block a game appends to
// "Log\statlog.txt".
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CommonUnit.h"
#include "platform/Files.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Main.h"
#include "support/ErrorLogCheck.h"
#include "support/GameGlobals.h"
#include "windows/GameWindowsUnit.h"

namespace {

// Rounding comes before the split into minutes, so 59600 ms gives "1:00" and not "0:60". An exact
// half goes to the even second: 500 ms falls to 0, 1500 ms rises to 2. Seconds are padded to two
// digits only once there is a minute ("0:7" but "1:05"), and minutes are not carried into hours.
TEST(FormatPlayTime, RoundsToWholeSecondsHalvesToEven) {
    struct Case {
        std::int64_t ms;
        const char* text;
    } cases[] = {
        {0, "0:0"},        {500, "0:0"},     {1500, "0:2"},     {7400, "0:7"},
        {7500, "0:8"},     {59400, "0:59"},  {59600, "1:00"},   {65000, "1:05"},
        {600000, "10:00"}, {125000, "2:05"}, {760000, "12:40"}, {3600000, "60:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCommon::FormatPlayTime(c.ms), c.text) << c.ms << " ms";
}

// Member order matters: the globals take the addresses of the game, form and windows, so they are
// declared after them and destroyed before them.
class StatisticsTest : public ::testing::Test {
  protected:
    TFakePlatform fake;
    std::unique_ptr<TMainForm> form_ = std::make_unique<TMainForm>();
    TWinOperation windows;
    std::unique_ptr<TCommon> owned_ = std::make_unique<TCommon>();
    TCommon& game = *owned_;
    TGameGlobals globals_{&game, form_.get(), &windows, fake.ProgramFolder};
    TErrorLogCheck errors;

    // The screen values reappear in the block the fixed game expects: FullScreen = False,
    // CurColorDepth = 16 and SysColorDepth = 32.
    void SetUp() override {
        game.OpenErrorLog();
        game.CurTime = 100000;
        game.FullScreen = false;
        form_->DXDraw.BitCount = 16;
        fake.Display.DesktopBpp = 32;
    }
    // Runs while the members are still alive, so each test also checks the game's error log at its
    // end.
    void TearDown() override { errors.Check(game); }

    // The clock and level number must be set before the record opens, because opening copies both.
    // Pause and speed are cleared so that nothing from the previous level reaches this one's
    // record.
    void StartLevel(int stage, int level, std::uint32_t at) {
        game.Level.Stage = std::uint16_t(stage);
        game.Level.LevelNo = std::uint16_t(level);
        game.CurTime = at;
        game.PauseEff.LevelPauseTime = 0;
        game.FallFigure.SpeedLevel = 0;
        game.OpenLevelStat();
    }

    std::string LogPath() const { return ResolvePath(AppPath, "Log\\statlog.txt"); }
};

TEST_F(StatisticsTest, LevelRecordOpensAtTheClockAndClosesOnce) {
    StartLevel(3, 2, 5000);
    ASSERT_EQ(game.LevelStats.size(), 1u);
    EXPECT_EQ(game.LevelStats.back().LevNo, "3.2");
    // While a record is open its PlayTime holds the clock at the start; closing replaces it with
    // the elapsed time, here 65000 - 5000 = 60000. The pause is kept beside it and not yet taken
    // off.
    EXPECT_EQ(game.LevelStats.back().PlayTime, 5000u);

    game.CurTime = 65000;
    game.PauseEff.LevelPauseTime = 1200;
    game.FallFigure.SpeedLevel = 2.5; // 58.5 rounds to the even 58
    game.CloseLevelStat(LCT_SUCC);

    // The program closing later does not change how the level ended.
    game.CurTime = 99000;
    game.PauseEff.LevelPauseTime = 7000;
    game.FallFigure.SpeedLevel = 9;
    // Had this second close taken effect, the record would show LCT_EXIT, a pause of 7000 and a
    // higher speed.
    game.CloseLevelStat(LCT_EXIT);

    const TCommon::TPlayStatRecord& r = game.LevelStats.back();
    EXPECT_TRUE(r.Closed);
    EXPECT_EQ(r.CompleteType, LCT_SUCC);
    EXPECT_EQ(r.PlayTime, 60000u);
    EXPECT_EQ(r.PauseTime, 1200u);
    EXPECT_EQ(r.MaxSpeed, 58);
}

// With no record open there is no last element to close, and none may be created.
TEST_F(StatisticsTest, CloseWithoutARecordDoesNothing) {
    game.CloseLevelStat(LCT_EXIT);
    EXPECT_TRUE(game.LevelStats.empty());
}

TEST_F(StatisticsTest, FrameRateSamplesEveryFiveSecondsAfterTheFirstDelay) {
    game.FPSStat.Finished = 0;
    // The clock starts 3 s before this moment, so the loop also walks through the wait in which no
    // sample may be taken.
    game.FPSStat.BeginTime = 13000;
    const std::int32_t rates[] = {60, 45, 75};
    int sample = 0;
    for (std::uint32_t t = 10000; t <= 40000; t += 100) {
        game.CurTime = t;
        // the rate the loop counted over the last second, changing between samples
        form_->FPS = rates[std::size_t(sample % 3)];
        const std::int32_t before = game.FPSStat.Int2;
        game.OperateFPSStat();
        // A change in the sample count is what moves on to the next rate, so each sample sees
        // exactly one known value.
        if (game.FPSStat.Int2 != before) ++sample;
    }
    // Started at 13 000, then samples at 18 100, 23 200, 28 300, 33 400, 38 500.
    EXPECT_EQ(game.FPSStat.Int2, 5);
    // Int1 sums the samples, 285 here, and Int2 counts them; Int3 and Int4 hold the lowest and
    // highest rate.
    EXPECT_EQ(game.FPSStat.Int1, 60 + 45 + 75 + 60 + 45);
    EXPECT_EQ(game.FPSStat.Int3, 45);
    EXPECT_EQ(game.FPSStat.Int4, 75);

    game.FPSStat.Finished = 1; // the level end switches it off
    // This is 21.5 s after the last sample, so one would be due if the timer were still running.
    game.CurTime = 60000;
    game.OperateFPSStat();
    EXPECT_EQ(game.FPSStat.Int2, 5);
}

// A fixed game: 3.1 completed after a pause, 3.2 lost unpaused, 3.3 left for the menu, and no
// frame-rate sample taken.
TEST_F(StatisticsTest, BlockOfAFixedGameMatchesItsFixture) {
    game.SessionStat.StartLev = "3-1";
    game.SessionStat.MCtrlTime = 7400;
    game.SessionStat.KCtrlTime = 125000;
    // With no samples the count stays zero, and the average must print as 0 without a division by
    // it.
    game.FPSStat.Finished = 1;

    StartLevel(3, 1, 10000);
    // The counters go straight into the open record, so they have to follow StartLevel, which adds
    // it.
    game.LevelStats.back().FFRotCount = 12;
    game.LevelStats.back().FFDownCount = 3;
    game.LevelStats.back().TotalRDestr = 40;
    game.LevelStats.back().TotalDRDestr = 20;
    game.LevelStats.back().TotalVHRDestr = 15;
    game.LevelStats.back().TDRDestrAF = 10;
    game.LevelStats.back().TVHRDestrAF = 5;
    game.LevelStats.back().TotalEmptyMoves = 7;
    // 90 s on the clock less the 25 s pause prints as 1:05.
    game.CurTime = 100000;
    game.PauseEff.LevelPauseTime = 25000;
    game.FallFigure.SpeedLevel = 3;
    game.CloseLevelStat(LCT_SUCC);

    StartLevel(3, 2, 110000);
    game.LevelStats.back().FFRotCount = 1;
    game.LevelStats.back().TotalRDestr = 2;
    game.CurTime = 175000;
    // The recorded speed is the level plus 56, so 3, 1 and 0 give 59, 57 and 56; the session shows
    // the highest.
    game.FallFigure.SpeedLevel = 1;
    game.CloseLevelStat(LCT_FAIL);

    StartLevel(3, 3, 180000);
    // 400 ms prints as 0:0 for the level but still counts in the session total.
    game.CurTime = 180400;
    game.CloseLevelStat(LCT_EXIT);

    game.SaveStat();

    // Session counters are sums over the levels, such as 12 + 1 = 13 turns. A PauseTime line
    // appears only for the level that had a pause.
    const std::vector<std::string> expected = {
        "",
        "****** New Session ******",
        "",
        "FullScreen = False",
        "SysColorDepth = 32",
        "CurColorDepth = 16",
        "AvrFPS = 0",
        "MinFPS = 0",
        "MaxFPS = 0",
        "StartLev = 3-1",
        "EndLev = 3-3",
        "MCtrlTime = 0:7",
        "KCtrlTime = 2:05",
        "PlayTime = 2:10", // 65 + 65 + 0.4 s
        "FFRotCount = 13",
        "FFDownCount = 3",
        "TotalRDestr = 42",
        "TotalDRDestr = 20",
        "TotalVHRDestr = 15",
        "TDRDestrAF = 10",
        "TVHRDestrAF = 5",
        "TotalEmptyMoves = 7",
        "MaxSpeed = 59",
        "",
        "**************",
        "",
        "LevNo = 3.1",
        "PlayTime = 1:05",
        "PauseTime = 0:25",
        "FFRotCount = 12",
        "FFDownCount = 3",
        "TotalRDestr = 40",
        "TotalDRDestr = 20",
        "TotalVHRDestr = 15",
        "TDRDestrAF = 10",
        "TVHRDestrAF = 5",
        "TotalEmptyMoves = 7",
        "MaxSpeed = 59",
        "CompleteType = LCT_SUCC",
        "",
        "LevNo = 3.2",
        "PlayTime = 1:05",
        "FFRotCount = 1",
        "FFDownCount = 0",
        "TotalRDestr = 2",
        "TotalDRDestr = 0",
        "TotalVHRDestr = 0",
        "TDRDestrAF = 0",
        "TVHRDestrAF = 0",
        "TotalEmptyMoves = 0",
        "MaxSpeed = 57",
        "CompleteType = LCT_FAIL",
        "",
        "LevNo = 3.3",
        "PlayTime = 0:0",
        "FFRotCount = 0",
        "FFDownCount = 0",
        "TotalRDestr = 0",
        "TotalDRDestr = 0",
        "TotalVHRDestr = 0",
        "TDRDestrAF = 0",
        "TVHRDestrAF = 0",
        "TotalEmptyMoves = 0",
        "MaxSpeed = 56",
        "CompleteType = LCT_EXIT",
        "",
        "****** End of Session ******",
    };
    const std::vector<std::string> written = ReadTextLines(LogPath());
    // Stops here on a mismatch, since the loop indexes both lists by the expected length.
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(written[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(game.StatLines, written);
}

TEST_F(StatisticsTest, FrameRateSamplesGiveAverageAndBounds) {
    // The sum is 196 over 3 samples, 65.33, which prints as 65.
    game.FPSStat.Int1 = 60 + 61 + 75;
    game.FPSStat.Int2 = 3;
    game.FPSStat.Int3 = 60;
    game.FPSStat.Int4 = 75;
    StartLevel(1, 1, 1000);
    game.CloseLevelStat(LCT_EXIT);
    game.SaveStat();
    const std::vector<std::string> written = ReadTextLines(LogPath());
    ASSERT_GT(written.size(), 9u);
    EXPECT_EQ(written[6], "AvrFPS = 65");
    EXPECT_EQ(written[7], "MinFPS = 60");
    EXPECT_EQ(written[8], "MaxFPS = 75");
}

TEST_F(StatisticsTest, PauseLongerThanPlaySaturatesAtZero) {
    StartLevel(2, 1, 50000);
    game.CurTime = 50010;
    // The pause exceeds the 10 ms played, so the difference must stop at zero and not wrap round.
    game.PauseEff.LevelPauseTime = 40; // timed by the real clock, a little later than the pass
    game.CloseLevelStat(LCT_EXIT);
    const TStringList lines = game.StatBlockLines();
    EXPECT_EQ(lines[13], "PlayTime = 0:0");
    game.SaveStat();
    EXPECT_EQ(game.SessionStat.Totals.PlayTime, 0u);
}

TEST_F(StatisticsTest, SecondSaveOfTheSameGameWritesNothing) {
    // No log file exists yet, so finding this line first in it shows that a save writes the kept
    // text with the new block after it.
    game.StatLines = {"earlier line"};
    StartLevel(1, 1, 1000);
    game.CloseLevelStat(LCT_EXIT);
    game.SaveStat();
    const std::size_t once = ReadTextLines(LogPath()).size();
    game.SaveStat();
    const std::vector<std::string> written = ReadTextLines(LogPath());
    EXPECT_EQ(written.size(), once);
    EXPECT_EQ(written.front(), "earlier line");
    EXPECT_EQ(std::count(written.begin(), written.end(), "****** New Session ******"), 1);
}

TEST_F(StatisticsTest, LogLargerThanItsLimitStopsTheLogForTheRun) {
    // One byte over the limit.
    const std::string big(std::size_t(TCommon::StatLogLimit) + 1, 'x');
    CreateDirectory(ResolvePath(AppPath, "Log"));
    WriteFileAtomic(LogPath(), std::vector<std::uint8_t>(big.begin(), big.end()));
    StartLevel(1, 1, 1000);
    game.CloseLevelStat(LCT_EXIT);
    game.SaveStat();
    EXPECT_TRUE(game.StatLogStopped);
    EXPECT_TRUE(game.StatLines.empty());
    EXPECT_EQ(FileSize(LogPath()), std::int64_t(big.size()));

    // A later game of the same run writes nothing either.
    game.SessionStat = TCommon::TSessionStat{};
    // The fresh session has not been saved, so only the stopped flag can hold this save back.
    game.SaveStat();
    EXPECT_EQ(FileSize(LogPath()), std::int64_t(big.size()));
}

TEST_F(StatisticsTest, KeptTextOverTheLimitWritesNothing) {
    // The two halves alone reach no more than the limit; the new block pushes the text over it.
    game.StatLines.assign(2, std::string(std::size_t(TCommon::StatLogLimit) / 2, 'y'));
    StartLevel(1, 1, 1000);
    game.SaveStat();
    // A refused save leaves the session marked unsaved, and the -1 size shows no file was created.
    EXPECT_FALSE(game.SessionStat.StatSaved);
    EXPECT_EQ(FileSize(LogPath()), -1);
}

} // namespace
