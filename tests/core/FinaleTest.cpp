// The finale: the point list and its faults, the stamps painted at their times in a seeded order,
// the shake, and the end that opens the congratulations window.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CommonUnit.h"
#include "core/Random.h"
#include "game/GameHarness.h"
#include "platform/Files.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Main.h"
#include "support/ErrorLogCheck.h"
#include "support/GameGlobals.h"
#include "windows/GameWindowsUnit.h"

namespace {

// Drives the finale on a hand-set clock and reads the outcome from the game's state: the points
// left, the board's pixels, the shake offset and the effect record. The fixture's tests mostly
// write epf.dtx, call StartFinalePicture, then move CurTime on before each OperateFinale, since
// stamps fall due by the clock. From a start at 100000 the first stamp is due at 105000 and the
// others follow every 50 ms; when the list has run out Mode becomes 255 and the end is due 3000 ms
// later. FinaleEnd uses a whole game harness instead, to follow that end into the scores and
// windows.
constexpr TPixel Board = MakePixel(10, 20, 30);
constexpr TPixel Paint = MakePixel(200, 40, 40);
// White in the picture works as a hole: a stamp leaves the board as it was there, and a stamp with
// a white centre sets off no explosion on itself.
constexpr TPixel White = MakePixel(255, 255, 255);

// Packs each point into eight bytes, X then Y, lowest byte first, whatever the host's byte order.
// The cast to unsigned keeps the shifts well defined for negative values: -5 becomes FB FF FF FF.
std::vector<std::uint8_t> PointBytes(const std::vector<TPoint>& points) {
    std::vector<std::uint8_t> bytes;
    for (const TPoint& p : points)
        for (const std::int32_t v : {p.X, p.Y})
            for (int b = 0; b < 4; ++b)
                bytes.push_back(std::uint8_t((std::uint32_t(v) >> (8 * b)) & 255));
    return bytes;
}

// Member order matters: game refers into owned_, and globals_ takes the addresses of the game,
// form and windows, so it is declared after them and destroyed before them.
class FinaleTest : public ::testing::Test {
  protected:
    TFakePlatform fake;
    std::unique_ptr<TMainForm> form_ = std::make_unique<TMainForm>();
    TWinOperation windows;
    std::unique_ptr<TCommon> owned_ = std::make_unique<TCommon>();
    TCommon& game = *owned_;
    TGameGlobals globals_{&game, form_.get(), &windows, fake.ProgramFolder};
    TErrorLogCheck errors;

    void SetUp() override {
        RandomSeed(5);
        game.OpenErrorLog();
        game.CurTime = 100000;
        game.FieldSurface = std::make_unique<TSurface>(800, 600, Board);
        // The picture paints everywhere but its right half, which is white.
        game.Finale.Picture = std::make_unique<TDIB>();
        game.Finale.Picture->Surface.SetSize(800, 600, Paint);
        game.Finale.Picture->Surface.FillRect({400, 0, 800, 600}, White);
        // A round brush: black inside, white outside.
        game.Finale.Mask.SetSize(60, 60, White);
        // The black square covers 10 to 49 on both axes, so a stamp at p paints from p + 10 to p +
        // 49. The tests probe p + 30 for the inside and p + 5 for the margin.
        game.Finale.Mask.FillRect({10, 10, 50, 50}, MakePixel(0, 0, 0));
    }
    void TearDown() override { errors.Check(game); }

    void WritePoints(const std::vector<std::uint8_t>& bytes) const {
        WriteFileAtomic(ResolvePath(AppPath, "epf.dtx"), bytes);
    }
    // Runs the finale's ticks every step ms until its end or the limit.
    void RunUntil(std::uint32_t until, std::uint32_t step = 16) {
        // The clock moves before the tick, so the last tick falls at or after the limit, by less
        // than one step. A test that needs an exact time must pick a step that divides the span.
        while (game.CurTime < until) {
            game.CurTime += step;
            game.OperateFinale(step / 1000.0);
        }
    }
};

TEST_F(FinaleTest, EveryPointIsStampedOnceFiftyMillisecondsApartAfterFiveSeconds) {
    const std::vector<TPoint> points = {{100, 100}, {200, 100}, {300, 300}, {500, 200}, {100, 400}};
    WritePoints(PointBytes(points));
    game.StartFinalePicture();
    EXPECT_EQ(game.Finale.eff.Finished, 0);
    ASSERT_EQ(game.Finale.Points.size(), points.size());

    // Steps of 10 ms end exactly on 104990, one tick short of the first stamp.
    RunUntil(104990, 10);
    EXPECT_EQ(game.Finale.Points.size(), points.size()) << "nothing before five seconds";

    std::vector<TPoint> order;
    std::vector<std::uint32_t> times;
    // Ticks of 10 ms are shorter than the 50 ms between stamps, so at most one point should leave
    // the list per tick and its time can be recorded. The 120000 limit ends the loop if Mode never
    // reaches 255.
    while (game.Finale.eff.Mode != 255 && game.CurTime < 120000) {
        const std::size_t before = game.Finale.Points.size();
        game.CurTime += 10;
        game.OperateFinale(0.01);
        if (game.Finale.Points.size() != before) {
            times.push_back(game.CurTime);
            // The list does not tell which point was taken, so the stamped one is found as the
            // point now absent and not yet noted. This needs distinct points.
            for (const TPoint& p : points)
                if (std::find(game.Finale.Points.begin(), game.Finale.Points.end(), p) ==
                        game.Finale.Points.end() &&
                    std::find(order.begin(), order.end(), p) == order.end())
                    order.push_back(p);
        }
    }
    ASSERT_EQ(order.size(), points.size());
    EXPECT_EQ(times, (std::vector<std::uint32_t>{105000, 105050, 105100, 105150, 105200}));
    // This rests on the seed in SetUp: another seed, or a changed sequence of draws, could happen
    // to give the file's order.
    EXPECT_NE(order, points) << "the seeded order is not the file's";
    for (const TPoint& p : points) {
        // Only (500, 200) has its centre, x = 530, in the white half. The stamps do not overlap,
        // so each probe shows the work of a single one.
        const TPixel expected = p.X + 30 < 400 ? Paint : Board;
        EXPECT_EQ(game.FieldSurface->Pixel(p.X + 30, p.Y + 30), expected) << p.X << "," << p.Y;
        EXPECT_EQ(game.FieldSurface->Pixel(p.X + 5, p.Y + 5), Board) << "outside the brush";
    }
    // Explosions only for stamps whose centre is not white, the first one on the stamp itself.
    for (const TPoint& p : points) {
        const auto onStamp = std::count_if(
            game.ExplodeEffects.begin(), game.ExplodeEffects.end(), [&](const TEffectRecord& e) {
                return e.EffType == ET_BOMBEXPLOSION && e.Name == EffNameFinal && e.Pos.X == p.X - 12 &&
                       e.Pos.Y == p.Y - 12;
            });
        EXPECT_EQ(onStamp, p.X + 30 < 400 ? 1 : 0) << p.X << "," << p.Y;
    }
    // Four of the five stamps have a coloured centre, and seven effects for each make 28.
    EXPECT_GE(game.ExplodeEffects.size(), 4u * 7u);

    // The list runs out at the next due stamp; the game ends three seconds later.
    EXPECT_EQ(game.Finale.eff.Mode, 255);
    // The fifth stamp is due at 105200, so the empty list is met at 105250 and the end is due at
    // 108250.
    EXPECT_EQ(game.Finale.eff.NextTime, 105250u + 3000u);
    EXPECT_EQ(game.ShakeOffset.X, 0);
    EXPECT_EQ(game.ShakeOffset.Y, 0);
}

TEST_F(FinaleTest, TheBoardShakesByUpToTwoPixelsAlongOneAxis) {
    // 200 stamps at 50 ms would last ten seconds from 105000, so the loop below ends at 110000
    // with stamping still under way.
    WritePoints(PointBytes(std::vector<TPoint>(200, TPoint{100, 100})));
    game.StartFinalePicture();
    int moves = 0;
    TPoint last{};
    while (game.CurTime < 110000) {
        game.CurTime += 5;
        game.OperateFinale(0.005);
        const TPoint s = game.ShakeOffset;
        EXPECT_TRUE(s.X == 0 || s.Y == 0);
        // One axis is zero by the check above, so the sum is simply the size of the shift on the
        // other.
        EXPECT_LE(std::abs(s.X) + std::abs(s.Y), 2);
        if (s.X != last.X || s.Y != last.Y) ++moves;
        last = s;
    }
    // Without this count an offset that stayed at zero would pass both checks in the loop.
    EXPECT_GT(moves, 20);
}

TEST_F(FinaleTest, AnUnusablePointListIsEmptyAndTheGameStillEnds) {
    struct Case {
        const char* name;
        bool write;
        std::vector<std::uint8_t> bytes;
        const char* logged;
        std::size_t kept;
    };
    // A point takes 8 bytes, so 13 cannot be a whole list. The oversized file is all zeros, which
    // would read as points at (0, 0) on the board, so its size alone must refuse it. In the last
    // case x = 800 is just past the edge, while (100, 100) and (790, 590) stay.
    const std::vector<Case> cases = {
        {"missing", false, {}, "StartFinalePicture, epf.dtx: missing", 0},
        {"empty", true, {}, "StartFinalePicture, epf.dtx: empty", 0},
        {"ill-sized", true, std::vector<std::uint8_t>(13, 1), "StartFinalePicture, epf.dtx: size 13", 0},
        {"too large", true, std::vector<std::uint8_t>(std::size_t(TCommon::FinalePointsFileLimit) + 8, 0),
         "StartFinalePicture, epf.dtx: size", 0},
        {"off the board", true, PointBytes({{100, 100}, {-5, 10}, {790, 590}, {10, 2000000000}, {800, 0}}),
         "StartFinalePicture, epf.dtx: 3 off the board", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TErrorLogCheck check;
        check.Expect(c.logged);
        game.ErrorLines.clear();
        // All cases share one game and one folder, so the file, log, clock and effect record left
        // by the case before are cleared first.
        DeleteFile(ResolvePath(AppPath, "epf.dtx"));
        if (c.write) WritePoints(c.bytes);
        game.CurTime = 100000;
        game.Finale.eff = TEffectRecord{};
        game.StartFinalePicture();
        EXPECT_EQ(game.Finale.Points.size(), c.kept);
        EXPECT_EQ(game.Finale.eff.Finished, 0);
        // The 20 ms margin exceeds one 16 ms tick, so a tick is sure to fall on or after the
        // moment the list runs out.
        RunUntil(105000 + 50 * std::uint32_t(c.kept) + 20);
        EXPECT_EQ(game.Finale.eff.Mode, 255);
        // Counted from the due time, not from the tick that noticed it: with no points the tick
        // comes at 105008, yet the end is due at 108000.
        EXPECT_EQ(game.Finale.eff.NextTime, 105000 + 50 * std::uint32_t(c.kept) + 3000);
        check.Check(game);
    }
    // The faults were expected here, but TearDown checks the log again with the fixture's own
    // checker, which was told of none of them.
    game.ErrorLines.clear();
}

// A stamp half over the board's edge paints the part on the board; the rest is clipped away.
TEST_F(FinaleTest, AStampOverTheBoardsEdgeIsClipped) {
    // The usual white right half would leave pixel (785, 595) unpainted even without clipping.
    game.Finale.Picture->Surface.Fill(Paint);
    WritePoints(PointBytes({{770, 580}}));
    game.StartFinalePicture();
    RunUntil(105100);
    EXPECT_TRUE(game.Finale.Points.empty());
    // The brush's inside starts at (780, 590) and would run on to (819, 629), beyond the 800 by
    // 600 board. The probe lies in the part that is left.
    EXPECT_EQ(game.FieldSurface->Pixel(785, 595), Paint);
    EXPECT_EQ(game.FieldSurface->Pixel(765, 595), Board);
}

// Frames of any length: the same stamps painted by the same time, the same finished board and
// the same end, though the order of the stamps (drawn between the shake's draws) differs.
TEST_F(FinaleTest, TheStampingEndsAlikeAtShortAndLongFrames) {
    // A second colour makes the finished board show which part of the picture each stamp took.
    // Overlapping stamps copy the same picture pixels, so their order cannot change the result.
    game.Finale.Picture->Surface.FillRect({0, 0, 400, 300}, MakePixel(30, 200, 90));
    std::vector<TPoint> points;
    RandomSeed(11);
    for (int n = 0; n < 120; ++n)
        points.push_back({Random(800), Random(600)});
    WritePoints(PointBytes(points));

    std::vector<TPixel> firstBoard;
    for (const std::uint32_t step : {16u, 300u, 1000u}) {
        SCOPED_TRACE(step);
        // A different seed for each pass varies the stamping order as well as the frame length.
        RandomSeed(step);
        game.FieldSurface->Fill(Board);
        game.CurTime = 100000;
        game.StartFinalePicture();
        RunUntil(106000, step);
        // 1000 / 50 + 1 = 21 stamps, both ends included. Steps of 16, 300 and 1000 all land
        // exactly on 106000; at 1000 ms the tick at 105000 owes one stamp and the next owes
        // twenty.
        EXPECT_EQ(game.Finale.Points.size(), points.size() - 21) << "stamps due at 105000 to 106000";
        RunUntil(112000, step);
        EXPECT_EQ(game.Finale.eff.Mode, 255);
        EXPECT_EQ(game.Finale.eff.NextTime, 105000u + 50u * std::uint32_t(points.size()) + 3000u);
        // The first pass supplies the board that the later ones must match pixel for pixel.
        if (firstBoard.empty())
            firstBoard = game.FieldSurface->Pixels();
        else
            EXPECT_TRUE(game.FieldSurface->Pixels() == firstBoard);
    }
}

// The place counts from 0 against a table holding one score of 4000: 5000 goes in at 0 and 3000 at
// 1, while a score of 0 gets 255, meaning no entry.
struct TEndCase {
    const char* name;
    std::uint8_t difficulty;
    std::uint32_t score;
    std::int16_t place; // of the game's entry in the high-score table
};

// The end in the game as the program builds it: its windows, the player's files, the scores.
TEST(FinaleEnd, ScoresTheGameAndOpensTheCongratulationsWithTheDifficulty) {
    const std::vector<TEndCase> cases = {
        {"easy, first place", DL_EASY, 5000, 0},
        {"normal, no score", DL_NORMAL, 0, 255},
        {"hard, second place", DL_HARD, 3000, 1},
    };
    for (const TEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        TGameHarness h;
        TCommon& game = h.Game();
        THighScoreRecord best;
        best.Name = "Best";
        best.Score = 4000;
        game.HighScores.assign(1, best);
        WriteFileAtomic(ResolvePath(AppPath, "epf.dtx"), PointBytes({{100, 100}}));
        game.ScreenType = ST_GAME;
        game.Level.Stage = 16;
        game.Level.LevelNo = 5;
        game.CurTime = 100000;
        game.Player.Name = "Finisher";
        game.Player.Difficulty = c.difficulty;
        game.ScoreRecord.Name = "Finisher";
        game.ScoreRecord.Score = c.score;
        // Both flags start at 1 so that the zeros checked later show that the end itself withdrew
        // the saved game.
        game.SaveAllowed = 1;
        game.SavedGame.Valid = 1;
        game.StartFinalePicture();
        while (game.Finale.eff.Mode != 255 && game.CurTime < 106000) {
            game.CurTime += 16;
            game.OperateFinale(0.016);
        }
        EXPECT_EQ(game.Finale.eff.NextTime, 108050u) << "three seconds after the list ran out";
        // One millisecond early nothing may happen; at exactly 108050 the end must come, so the
        // due time is inclusive.
        game.CurTime = 108049;
        game.OperateFinaleEnd();
        EXPECT_EQ(game.Finale.eff.Finished, 0);
        EXPECT_FALSE(h.Windows().WinExists);
        game.CurTime = 108050;
        game.OperateFinaleEnd();
        EXPECT_EQ(game.Finale.eff.Finished, 1);
        EXPECT_EQ(game.ScoreRecord.EndLev, "16-5");
        EXPECT_EQ(game.SaveAllowed, 0);
        EXPECT_EQ(game.SavedGame.Valid, 0);
        EXPECT_EQ(game.Player.Completed, 1);
        EXPECT_EQ(game.Finale.eff.Var3, c.place);
        ASSERT_TRUE(h.Windows().WinExists);
        EXPECT_EQ(h.Windows().CurWindow.NameVar, WN_CONGRATULATIONS);
        EXPECT_EQ(h.Windows().CurWindow.PageValue, c.difficulty) << "the window shows the difficulty's words";
        // Once ended, the end does not come again.
        h.Windows().CloseWindow(WN_CONGRATULATIONS);
        // The clock is far past the due time, so time alone would let the end through again. The
        // window was closed first, so an existing one could only be new.
        game.CurTime = 120000;
        game.OperateFinaleEnd();
        EXPECT_FALSE(h.Windows().WinExists);
    }
}

TEST_F(FinaleTest, ASecondFinaleKeepsThePictureOfTheFirst) {
    const TDIB* first = game.Finale.Picture.get();
    WritePoints(PointBytes({{100, 100}}));
    game.StartFinalePicture();
    game.CurTime = 200000;
    // No tick ran in between, so the first start's point is still listed; a size of 1 rather than
    // 2 shows that the list is replaced, not added to.
    game.StartFinalePicture();
    EXPECT_EQ(game.Finale.Picture.get(), first);
    EXPECT_EQ(game.Finale.Points.size(), 1u) << "the list is read anew";
    EXPECT_EQ(game.Finale.eff.BeginTime, 205000.0);
}

TEST(FinaleState, NoFinaleRunsInANewGameObject) {
    TCommon game;
    // Finished is 1 while idle and StartFinalePicture sets it to 0, so a new object must not begin
    // with zero here.
    EXPECT_EQ(game.Finale.eff.Finished, 1);
}

} // namespace
