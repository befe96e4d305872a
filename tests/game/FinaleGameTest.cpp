// The last level of the game won through the keys and the finale that follows: the picture
// stamped onto the board while it shakes, no figure meanwhile even when a key clears the level
// end, then the game's entry in the high-score table, the congratulations window, and Esc on it
// to the main menu and the high-score table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameHarness.h"
#include "platform/Files.h"
#include "support/BoardText.h"
#include "support/NewPlayer.h"
#include "tools/levelbot/ScriptedPlayer.h"
#include "tools/levelc/LevelSource.h"
#include "windows/GameWindowsUnit.h"

namespace {

// Level 1.1 of the game's first stage, its header line left out: one goal rhomb on the slope.
std::string FirstLevelBody() {
    std::ifstream in(std::string(VELTRIX_SOURCE_DIR) + "/data/levels/stage01.lvl");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const std::size_t header = all.find("level 1.1\n");
    const std::size_t end = all.find("\nend\n", header);
    EXPECT_NE(header, std::string::npos);
    EXPECT_NE(end, std::string::npos);
    if (header == std::string::npos || end == std::string::npos) return {};
    const std::size_t body = header + std::string("level 1.1\n").size();
    return all.substr(body, end + 5 - body);
}

// Sixteen stages of that level, so that the last one, 16.5, can be entered and won.
std::vector<std::uint8_t> SixteenStagesFile() {
    const std::string body = FirstLevelBody();
    std::string text;
    for (int stage = 1; stage <= 16; ++stage)
        for (int levelNo = 1; levelNo <= 5; ++levelNo)
            text += "level " + std::to_string(stage) + "." + std::to_string(levelNo) + "\n" + body;
    const TCompiledLevels out = CompileLevels({{"sixteen-stages", text}});
    EXPECT_TRUE(out.Ok()) << (out.Errors.empty() ? "" : out.Errors.front());
    EXPECT_EQ(out.Records.size(), 80u);
    return EncodeLevelFile(out.Records);
}

TEST(FinaleGame, LevelSixteenFiveWonStampsThePictureThenScoresAndCongratulates) {
    TGameHarness h({{"levels.lvx", SixteenStagesFile()}});
    TScriptedPlayer player(h);
    // Keys now and then while the level end waits, as a player gives them: one clears it in the
    // middle of the finale, and still no figure may come.
    player.GoesOn = true;
    TCommon& g = h.Game();
    TWinOperation& windows = h.Windows();
    g.Players.assign(1, NewPlayer("Finisher"));
    g.Player = g.Players[0];
    g.Player.Difficulty = DL_HARD;
    g.ScoreRecord.Name = g.Player.Name;
    g.ScoreRecord.DiffText = "HARD";
    g.ScoreRecord.StartLev = "16-5";
    const std::size_t points = std::size_t(FileSize(ResolvePath(AppPath, "epf.dtx")) / 8);
    ASSERT_GT(points, 100u) << "the build ships the point list";

    h.EnterLevel(16, 5);
    ASSERT_EQ(g.LevelNumberText(), "16.5");
    ASSERT_EQ(g.Finale.eff.Finished, 1);
    ASSERT_TRUE(h.RunUntil([&] { return g.LevelEndDeceleration.Active != 0; }, 30000))
        << "16.5 not won; the player's figures:\n"
        << player.Log << BoardText::Print(g);
    player.Playing = false;
    EXPECT_EQ(g.Finale.eff.Finished, 0) << "the win starts the finale";
    EXPECT_EQ(g.StageStat.eff.Finished, 1) << "no stage window";
    const double begin = g.Finale.eff.BeginTime;
    EXPECT_DOUBLE_EQ(begin, g.LevelEndDeceleration.StartTime + 5000.0);

    // From here to the end of the stamping no figure comes and the board only shakes.
    bool figure = false, shook = false, cleared = false;
    std::uint32_t firstStamp = 0;
    h.EachPass = [&, goOn = h.EachPass] {
        goOn();
        figure = figure || g.FigureInPlay != 0 || g.FallFigure.Active != 0 || g.NextFigureTimer.Finished == 0;
        shook = shook || g.ShakeOffset.X != 0 || g.ShakeOffset.Y != 0;
        cleared = cleared || g.LevelEndDeceleration.Active == 0;
        if (firstStamp == 0 && g.Finale.Points.size() < points) firstStamp = g.CurTime;
        EXPECT_LE(std::abs(g.ShakeOffset.X) + std::abs(g.ShakeOffset.Y), 2);
    };
    ASSERT_TRUE(h.RunUntil([&] { return firstStamp != 0; }, 400));
    EXPECT_GE(double(firstStamp), begin) << "nothing stamped in the first five seconds";
    EXPECT_LT(double(firstStamp), begin + TGameHarness::PassMs);
    h.SaveFrame("finale-0-first-stamp");
    const std::vector<std::pair<std::size_t, const char*>> stages = {
        {points * 3 / 4, "finale-1-a-quarter-stamped"},
        {points / 2, "finale-2-half-stamped"},
        {points / 8, "finale-3-nearly-done"},
    };
    for (const auto& [left, name] : stages) {
        ASSERT_TRUE(h.RunUntil([&, left = left] { return g.Finale.Points.size() <= left; }, 2000));
        h.SaveFrame(name);
    }
    ASSERT_TRUE(h.RunUntil([&] { return g.Finale.eff.Mode == 255; }, 2000));
    // The list ran out at the due time of the stamp after the last; the end is three seconds on.
    EXPECT_EQ(g.Finale.eff.NextTime, std::uint32_t(begin) + 50 * std::uint32_t(points) + 3000);
    const std::uint32_t endDue = g.Finale.eff.NextTime;
    EXPECT_EQ(g.ShakeOffset.X, 0);
    EXPECT_EQ(g.ShakeOffset.Y, 0);
    h.RunFor(2);
    h.SaveFrame("finale-4-stamped");
    EXPECT_TRUE(shook);
    EXPECT_TRUE(cleared) << "a key cleared the level end during the finale";
    EXPECT_FALSE(figure) << "a figure was scheduled during the finale";
    h.EachPass = nullptr;

    // Three seconds later the game ends.
    ASSERT_TRUE(h.RunUntil([&] { return windows.WinExists; }, 200));
    EXPECT_GE(g.CurTime, endDue);
    EXPECT_EQ(windows.CurWindow.NameVar, WN_CONGRATULATIONS);
    EXPECT_EQ(windows.CurWindow.PageValue, DL_HARD);
    EXPECT_EQ(g.Finale.eff.Finished, 1);
    EXPECT_EQ(g.Player.Completed, 1);
    EXPECT_EQ(g.SaveAllowed, 0);
    ASSERT_EQ(g.Finale.eff.Var3, 0) << "the only score in the table";
    ASSERT_FALSE(g.HighScores.empty());
    EXPECT_EQ(g.HighScores[0].Name, "Finisher");
    EXPECT_EQ(g.HighScores[0].EndLev, "16-5");
    EXPECT_GT(g.HighScores[0].Score, 0u);
    h.RunFor(2);
    h.SaveFrame("finale-5-congratulations");

    // Esc does what OK does: the main menu, then the table with the new entry.
    player.GoesOn = false;
    h.ReleaseAllKeys();
    h.Fake.Events.Post(TEvent::KeyDownEvent(VK_ESCAPE));
    h.Fake.Events.Post(TEvent::KeyPressEvent(char(VK_ESCAPE)));
    h.Fake.Events.Post(TEvent::KeyUpEvent(VK_ESCAPE));
    h.RunFor(1);
    EXPECT_FALSE(windows.WinExists && windows.CurWindow.NameVar == WN_CONGRATULATIONS);
    ASSERT_TRUE(
        h.RunUntil([&] { return windows.WinExists && windows.CurWindow.NameVar == WN_HIGHSCORES; }, 300));
    EXPECT_EQ(g.ScreenType, ST_MAINMENU);
    EXPECT_TRUE(windows.ShowNewHighScore);
    EXPECT_EQ(windows.NewHighScoreIndex, 0);
    h.RunFor(5);
    h.SaveFrame("finale-6-high-scores");
}

} // namespace
