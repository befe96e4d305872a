// Landing: the figure written into the board, the landing pause before the run search, the
// cloner's and super rhomb's immediate search, and the landing hint.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/core/RunsTestFixture.h"

namespace {

// A straight figure (type 3, lying flat) whose rhombs stand on columns 12, 14 and 16, two rows
// below its cell position.
constexpr int FlatType = 3;

// Starts each test with a 200 ms landing pause and the line check timer idle, so a timer found
// running afterwards was started by the landing.
class LandingTest : public RunsGameFixture {
  protected:
    void SetUp() override {
        RunsGameFixture::SetUp();
        game.PauseTime = 200;
        game.LineCheckTimer.Finished = 1;
        game.CurTime = 5000;
    }

    // Lets the figure fall straight down, tick by tick, until it lands.
    void DropFigure() {
        game.FallFigure.FallSpeed = 100;
        // The tick limit keeps a figure that never lands from hanging the test; the assertion
        // below then reports it.
        for (int tick = 0; tick < 1000 && game.FallFigure.Active; ++tick)
            game.MoveFallFigure(0, false, true, 0.02);
        // A fatal failure here leaves only DropFigure; the calling test goes on with its next
        // line.
        ASSERT_EQ(game.FallFigure.Active, 0) << "the figure never landed";
    }

    // Orders cells by row and then column, so two searches can be compared whatever order they
    // found the cells in.
    std::vector<TPoint> Sorted(std::vector<TPoint> cells) const {
        std::sort(cells.begin(), cells.end(),
                  [](TPoint a, TPoint b) { return std::pair(a.Y, a.X) < std::pair(b.Y, b.X); });
        return cells;
    }
};

// Three reds resting at the foot of the figure's path: the flat figure landing on row 19 makes a
// diagonal run through its first rhomb and a column run through its second, both taking (21, 14).
constexpr const char* CrossingBoard = R"(.  .  .  .  .  .  .  .  .
                                         .  .  .  .  .  .  .  .  .
                                         .  .  .  r  .  .  .  .  .
                                         .  .  .  .  r  .  .  .  .
                                         .  .  .  .  .  .  .  .  .
                                         .  .  .  .  rB .  .  .  .
                                         .  .  .  g  .  .  .  .  .)";
// The picture's first sign is row 18, column 10. The reds are therefore at (20, 13), (21, 14) and
// (23, 14), given as row and column. With the figure on row 19, (19, 12) starts the diagonal and
// (19, 14) the column, whose neighbours stand two rows apart.
constexpr int BoardTop = 18, BoardLeft = 10;
constexpr BoardText::TWindow BoardWindow{BoardTop, BoardLeft, 7, 9};

// Follows one landing through the whole pause: the rhombs are written and tagged at once, but
// nothing explodes until the timer is due.
TEST_F(LandingTest, LandedRhombsWaitForThePauseBeforeTheSearch) {
    Paint(BoardTop, BoardLeft, CrossingBoard);
    PlaceFigure(FlatType, 1, {12, 5}, "rrb");
    DropFigure();
    EXPECT_EQ(BoardText::Print(game, {19, 12, 1, 5}), BoardText::Picture("r . r . b"));
    for (int col : {12, 14, 16})
        EXPECT_EQ(game.Cell(19, col).LandingTag, 1);
    EXPECT_EQ(game.FigureInPlay, 0);
    EXPECT_EQ(game.FFHint.Active, 0);
    EXPECT_EQ(game.FigureJustLanded, 1);
    EXPECT_EQ(game.ComboArmed, 1);
    ASSERT_EQ(game.LineCheckTimer.Finished, 0);
    EXPECT_EQ(game.LineCheckTimer.BeginTime, game.CurTime + 200.0);

    // One short of the pause the search must not run; at exactly 200 it must, so the limit itself
    // counts as elapsed.
    game.CurTime += 199;
    game.OperateLineCheckTimer();
    EXPECT_TRUE(game.ExplodeEffects.empty());
    game.CurTime += 1;
    game.OperateLineCheckTimer();
    EXPECT_EQ(game.LineCheckTimer.Finished, 1);
    EXPECT_FALSE(game.ExplodeEffects.empty());
    // Set by the landing and cleared by the time the search is over.
    EXPECT_EQ(game.FigureJustLanded, 0);
}

// The test does not move the clock after the drop, so a timer that needed even one more
// millisecond would leave ExplodeEffects empty.
TEST_F(LandingTest, WithoutAPauseTheSearchRunsInTheLandingTick) {
    Paint(BoardTop, BoardLeft, CrossingBoard);
    game.PauseTime = 0;
    PlaceFigure(FlatType, 1, {12, 5}, "rrb");
    DropFigure();
    game.OperateLineCheckTimer();
    EXPECT_EQ(game.LineCheckTimer.Finished, 1);
    EXPECT_FALSE(game.ExplodeEffects.empty());
}

// Green, yellow and blue complete neither the diagonal nor the column of reds. The empty move and
// the changed field are recorded by the delayed search, not by the landing itself.
TEST_F(LandingTest, LandingWithoutARunCountsAnEmptyMoveAfterThePause) {
    Paint(BoardTop, BoardLeft, CrossingBoard);
    PlaceFigure(FlatType, 1, {12, 5}, "gyb");
    DropFigure();
    EXPECT_EQ(game.FieldChanged, 0);
    game.CurTime += 200;
    game.OperateLineCheckTimer();
    EXPECT_EQ(game.LevelStats.back().TotalEmptyMoves, 1);
    EXPECT_EQ(game.FieldChanged, 1);
}

struct SpecialLanding {
    const char* name;
    std::uint8_t kind; // of the figure's first rhomb
    const char* colours;
    bool run;
};

// GoogleTest finds this overload by the parameter's type and prints the name in its messages
// instead of the raw bytes.
void PrintTo(const SpecialLanding& c, std::ostream* os) {
    *os << c.name;
}

// In the last case red in the first place would complete the diagonal with (20, 13) and (21, 14)
// if the super rhomb counted as a red. The blue beside it keeps the column from making a run of
// its own.
const SpecialLanding SpecialLandings[] = {
    {"ClonerWithoutARun", RT_CLONER, "gyb", false},
    {"ClonerMakingARun", RT_CLONER, "rrb", true},
    {"SuperRhombWithoutARun", RT_SUPER, "gyb", false},
    {"SuperRhombIsNoPartOfARun", RT_SUPER, "rbb", false},
};

class SpecialFigureLanding : public LandingTest, public ::testing::WithParamInterface<SpecialLanding> {};

TEST_P(SpecialFigureLanding, SearchesAtOnceWithoutCountingACombo) {
    const SpecialLanding& c = GetParam();
    Paint(BoardTop, BoardLeft, CrossingBoard);
    // Cleared first, so that the 1 expected below can only come from the landing.
    game.ComboArmed = 0;
    PlaceFigure(FlatType, 1, {12, 5}, c.colours);
    FigureRhomb(1).Kind = c.kind;
    // An arbitrary frame, recognised again below as the starting angle of the super rhomb's
    // effect.
    FigureRhomb(1).Frame = 77;
    DropFigure();
    EXPECT_EQ(game.LineCheckTimer.Finished, 1) << "no pause";
    EXPECT_EQ(game.LevelStats.back().TotalEmptyMoves, 0);
    EXPECT_EQ(game.ComboLength, 0);
    EXPECT_EQ(game.ComboArmed, 1);
    // Checked without a call to OperateLineCheckTimer: the search has already run inside the
    // landing tick.
    EXPECT_EQ(!game.ExplodeEffects.empty(), c.run);
    EXPECT_EQ(game.FieldChanged, c.run ? 0 : 1);
    if (c.kind == RT_CLONER) {
        // Written as an ordinary rhomb; the search has settled its tag since.
        EXPECT_EQ(game.Cell(19, 12).RombT, RT_NORMAL);
        EXPECT_EQ(FigureRhomb(1).Kind, RT_NORMAL);
    } else {
        EXPECT_EQ(game.Cell(19, 12).Occupied, 0) << "a super rhomb never rests";
        ASSERT_EQ(game.SuperRhombEffects.size(), 1u);
        // One column and one row beyond the cell the rhomb landed on, column 12 and row 19.
        EXPECT_EQ(game.SuperRhombEffects[0].FStartPoint, (TPoint{13, 20}));
        EXPECT_EQ(game.SuperRhombEffects[0].Angle1, 77);
        EXPECT_EQ(game.SuperRhombEffects[0].BeginTime, game.CurTime);
        EXPECT_EQ(game.SuperRhombDone, 0);
    }
}

// The generated names become parts of the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFigureLanding, ::testing::ValuesIn(SpecialLandings),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// ----- The landing hint --------------------------------------------------------------------------

TEST_F(LandingTest, HintShowsWhatTheLandingDestroysOnceEachAndLeavesTheBoardAsItWas) {
    Paint(BoardTop, BoardLeft, CrossingBoard);
    PlaceFigure(FlatType, 1, {12, 5}, "rrb");
    // A full copy of the board, taken before the hint is worked out, so that tags are compared as
    // well as rhombs.
    const TGameField before = game.GameField;
    game.CalcFallFigureHint();
    ASSERT_EQ(game.FFHint.Active, 1);
    // Neither the figure's own rhombs nor the bomb's chain glow; the rhomb two runs share
    // glows once.
    EXPECT_EQ(Marked(BoardWindow), RunsText::MarksPicture(R"(.  .  .  .  .  .  .  .  .
                                                             .  .  .  .  .  .  .  .  .
                                                             .  .  .  1  .  .  .  .  .
                                                             .  .  .  .  1  .  .  .  .
                                                             .  .  .  .  .  .  .  .  .
                                                             .  .  .  .  1  .  .  .  .
                                                             .  .  .  .  .  .  .  .  .)"));
    EXPECT_TRUE(game.BombChains.empty());
    EXPECT_TRUE(game.GameField == before) << BoardText::Print(game, BoardWindow);
    EXPECT_EQ(game.FFHint.eff.Alpha, 50);
    EXPECT_EQ(game.FFHint.eff.Var1, 1);
    ASSERT_EQ(game.FFHint.Rhombs.size(), 3u);
    EXPECT_EQ(game.FFHint.Rhombs[0].Cell, (TPoint{12, 19}));

    // The landing's own search takes the same board rhombs.
    const std::vector<TPoint> hint = game.DestroyList;
    DropFigure();
    // Calls the search directly while the pause is still running, so the board rhombs have not yet
    // been exploded.
    ASSERT_TRUE(game.FoundAdjacentRhombs(true));
    std::vector<TPoint> landing;
    for (TPoint p : game.DestroyList)
        if (p.Y != 19 && std::find(landing.begin(), landing.end(), p) == landing.end()) landing.push_back(p);
    EXPECT_EQ(Sorted(landing), Sorted(hint));
}

TEST_F(LandingTest, HintGivesBackARestingRhombItsFigureOverlaps) {
    Paint(BoardTop, BoardLeft, CrossingBoard);
    game.Cell(19, 12) = {0, 1, RC_GREEN, RT_NORMAL, 0};
    // Entered low over the resting rhomb: the figure cannot fall from here, so its hint lies on
    // the row above, over the green rhomb.
    PlaceFigure(FlatType, 1, {12, 18}, "rrb");
    // Taken with the green rhomb in place. Clearing the figure's cells after the search would not
    // be enough to match it; the green must be put back.
    const TGameField before = game.GameField;
    game.CalcFallFigureHint();
    ASSERT_EQ(game.FFHint.Rhombs.size(), 3u);
    EXPECT_EQ(game.FFHint.Rhombs[0].Cell, (TPoint{12, 19}));
    EXPECT_TRUE(game.GameField == before) << BoardText::Print(game, BoardWindow);
}

TEST_F(LandingTest, HintSettlesTheBoardsTags) {
    Paint(BoardTop, BoardLeft, CrossingBoard);
    // Tags the red at row 20, column 13. The figure makes no run, so the hint has nothing to show,
    // yet the leftover tag must go to 0 and WaveTag back to 2.
    Tags(BoardTop + 2, BoardLeft + 3, "6");
    game.WaveTag = 6;
    PlaceFigure(FlatType, 1, {12, 5}, "gyb");
    game.CalcFallFigureHint();
    EXPECT_EQ(game.Cell(20, 13).LandingTag, 0);
    EXPECT_EQ(game.WaveTag, 2);
    EXPECT_TRUE(game.DestroyList.empty());
}

TEST_F(LandingTest, NoHintBelowTheLowestRowNorWithoutAFigure) {
    // A marker entry: a search would have replaced it, so finding it untouched shows that none
    // took place.
    game.DestroyList = {{1, 2}};
    // The figure's rhombs stand two rows below its position, here on row 31.
    PlaceFigure(FlatType, 1, {12, 29}, "rrb");
    // Differs from the 50 that a newly shown hint starts with, so a restarted glow would be
    // noticed.
    game.FFHint.eff.Alpha = 120;
    game.CalcFallFigureHint();
    EXPECT_EQ(game.FFHint.Active, 1);
    EXPECT_TRUE(game.FFHint.Rhombs.empty());
    EXPECT_EQ(game.DestroyList, (std::vector<TPoint>{{1, 2}})) << "nothing searched";
    EXPECT_EQ(game.FFHint.eff.Alpha, 120) << "the glow goes on as it was";

    game.FallFigure.Active = 0;
    game.CalcFallFigureHint();
    EXPECT_EQ(game.FFHint.Active, 0);
}

TEST_F(LandingTest, RemoveHintPointTakesEveryEntryOfTheCell) {
    // The two equal entries are not neighbours, so the whole list has to be searched; the entries
    // that stay keep their order.
    game.DestroyList = {{1, 2}, {3, 4}, {1, 2}, {5, 6}};
    game.RemoveHintPoint({1, 2});
    EXPECT_EQ(game.DestroyList, (std::vector<TPoint>{{3, 4}, {5, 6}}));
}

} // namespace
