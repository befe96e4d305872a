// The run search on small hand-made boards: which lines count, in every direction, and what a
// search leaves behind.
#include <gtest/gtest.h>

#include "tests/core/RunsTestFixture.h"

namespace {

// Every case paints rows 13..17, columns 12..20 (rhombs stand where row + column is odd).
constexpr int Top = 13, Left = 12;
constexpr BoardText::TWindow Window{Top, Left, 5, 9};

// One board of the table below, held as pictures with one token per cell. The marks picture also
// carries the expected result of the search: any text at all means a run is expected, so a case
// without one must leave it with no characters, not draw it as dots.
struct RunCase {
    const char* name;
    const char* board;
    const char* tags;  // landing tags, "." for 0
    const char* marks; // how often the search lists each cell
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RunCase. With it a failing case is reported by name, not as raw bytes or pointers.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

// Neighbours on a line are two cells apart in rows and columns and one step apart on diagonals.
// The cases fix the tag rule for three of a colour: tags 0 0 1 count, 0 0 0 do not, 5 5 5 do not,
// yet 0 5 5 do, while 1 1 1 and 255 255 255 count by themselves. They also fix that a rhomb
// written with M carries a column run of its own colour but breaks a row or a diagonal.
const RunCase RunCases[] = {
    {"RowWithOneLandedRhombCounts",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        r  .  r  .  r  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        0  .  0  .  1  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        1  .  1  .  1  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .)"},
    {"RowOfSettledRhombsDoesNotCount",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        r  .  r  .  r  .  .  .  .)",
     "", ""},
    {"OneBlockAloneDoesNotCount",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        r  .  r  .  r  .  .  .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        5  .  5  .  5  .  .  .  .)",
     ""},
    {"BlockCompletingALineWithASettledRhombCounts",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        r  .  r  .  r  .  .  .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        0  .  5  .  5  .  .  .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        1  .  1  .  1  .  .  .  .)"},
    {"StraightFigureOfOneColourIsARunByItself",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  g  .  g  .  g  .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  1  .  1  .  1  .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  1  .  1  .  1  .  .)"},
    {"LandedClonerCellsAloneCount",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  g  .  g  .  g  .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  255 . 255 . 255 .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  1  .  1  .  1  .  .)"},
    {"ColumnRun",
     R"(.  .  b  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  b  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  b  .  .  .  .  .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  1  .  .  .  .  .  .)",
     R"(.  .  1  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  1  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  1  .  .  .  .  .  .)"},
    {"DiagonalFallingToTheRight",
     R"(g  .  .  .  .  .  .  .  .
        .  g  .  .  .  .  .  .  .
        .  .  g  .  .  .  .  .  .)",
     R"(1  .  .  .  .  .  .  .  .)",
     R"(1  .  .  .  .  .  .  .  .
        .  1  .  .  .  .  .  .  .
        .  .  1  .  .  .  .  .  .)"},
    {"DiagonalFallingToTheLeft",
     R"(.  .  .  .  y  .  .  .  .
        .  .  .  y  .  .  .  .  .
        .  .  y  .  .  .  .  .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  1  .  .  .  .  .  .)",
     R"(.  .  .  .  1  .  .  .  .
        .  .  .  1  .  .  .  .  .
        .  .  1  .  .  .  .  .  .)"},
    {"RunOfFourIsTakenWhole",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        b  .  b  .  b  .  b  .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  1  .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        1  .  1  .  1  .  1  .  .)"},
    {"ColourChangeBreaksTheRun",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        r  .  r  .  b  .  r  .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        1  .  1  .  1  .  1  .  .)",
     ""},
    {"EmptyCellBreaksTheRun",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        r  .  .  .  r  .  r  .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        1  .  .  .  1  .  1  .  .)",
     ""},
    {"ColourTakingRhombCarriesAColumnRun",
     R"(.  .  r  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  rM .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  r  .  .  .  .  .  .)",
     R"(.  .  1  .  .  .  .  .  .)",
     R"(.  .  1  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  1  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  1  .  .  .  .  .  .)"},
    {"ColourTakingRhombEndsARowAndStartsNone",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        r  .  rM .  r  .  r  .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        1  .  1  .  1  .  1  .  .)",
     ""},
    {"ColourTakingRhombEndsADiagonal",
     R"(g  .  .  .  .  .  .  .  .
        .  gM .  .  .  .  .  .  .
        .  .  g  .  .  .  .  .  .)",
     R"(1  .  .  .  .  .  .  .  .)", ""},
    {"ColourlessColourTakingRhombEndsAColumnRun",
     R"(.  .  r  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  nM .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  r  .  .  .  .  .  .)",
     R"(.  .  1  .  .  .  .  .  .)", ""},
    {"SolidRhombOfTheRunsColourEndsAColumnRun",
     R"(.  .  r  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  rS .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  r  .  .  .  .  .  .)",
     R"(.  .  1  .  .  .  .  .  .)", ""},
    {"CrossingRowAndDiagonalListTheSharedRhombTwice",
     R"(r  .  .  .  .  .  .  .  .
        .  r  .  .  .  .  .  .  .
        r  .  r  .  r  .  .  .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  1  .  .  .  .  .  .)",
     R"(1  .  .  .  .  .  .  .  .
        .  1  .  .  .  .  .  .  .
        1  .  2  .  1  .  .  .  .)"},
    {"ColourlessRhombsNeverTakeTheEmptyCellBeforeThem",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  n  .  n  .  .  .  .)",
     R"(.  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        1  .  1  .  1  .  .  .  .)",
     ""},
};

// The fixture already derives from testing::Test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class RunSearchCases : public RunsGameFixture, public ::testing::WithParamInterface<RunCase> {};

// Each case gets a fresh game whose landing tags SetUp has cleared, so a cell without a number in
// the tags picture goes into the search with tag 0.
TEST_P(RunSearchCases, ListsExactlyTheRunsTheLandingMade) {
    const RunCase& c = GetParam();
    Paint(Top, Left, c.board);
    Tags(Top, Left, c.tags);
    const bool found = game.FoundAdjacentRhombs(true);
    // Pictures may stop early: a three-row one gets two more rows of nine dots, to match the five
    // rows Marked prints. The width is passed in because a picture with no rows has none to take
    // it from.
    const std::string marks = RunsText::MarksPicture(c.marks, Window.Rows, Window.Cols);
    // The comparison is of counts, so a cell listed twice shows as 2 and fails against a 1. Marked
    // looks only inside Window, so a new board has to be drawn within it.
    EXPECT_EQ(Marked(Window), marks);
    // True is expected exactly when the marks picture has a first character.
    EXPECT_EQ(found, *c.marks != 0);
}

// The case name becomes the last part of the test name. GoogleTest needs such names to be unique
// and made of letters, digits or underscores, so a new case must not use spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Boards, RunSearchCases, ::testing::ValuesIn(RunCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Red, blue, red makes no run, so this shows what a search does even when it finds nothing.
TEST_F(RunsGameFixture, EverySearchSettlesTheBoardAndResetsTheExplosionCount) {
    Paint(Top, Left, R"(.  .  .  .  .  .  .  .  .
                        .  .  .  .  .  .  .  .  .
                        r  .  b  .  r  .  .  .  .)");
    Tags(Top, Left, R"(.  .  .  .  .  .  .  .  .
                       .  .  .  .  .  .  .  .  .
                       1  7  5  .  1  .  .  .  .)");
    // SetUp leaves 2 here; starting from another value shows that the 2 expected at the end was
    // written by a search.
    game.WaveTag = 9;
    for (bool real : {true, false}) {
        // Both counters are made nonzero again on each pass, so the real search and the hint
        // search must each clear them.
        game.ExplosionsStarted = 4;
        game.ExplosionsExpected = 7;
        EXPECT_FALSE(game.FoundAdjacentRhombs(real));
        EXPECT_EQ(game.ExplosionsStarted, 0);
        EXPECT_EQ(game.ExplosionsExpected, 0);
    }
    EXPECT_EQ(game.WaveTag, 2);
    // Row 15 is Top + 2, and columns 12, 14 and 16 hold the three rhombs, which went in with tags
    // 1, 5 and 1.
    for (int col = 12; col <= 16; col += 2)
        EXPECT_EQ(game.Cell(15, col).LandingTag, 0) << "col " << col;
    EXPECT_EQ(game.Cell(15, 13).LandingTag, 7) << "an empty cell keeps its tag";
}

// The middle column ends on the open bottom cell and the next column begins in the open throat,
// so a run at the foot of one must not go on at the top of the other.
TEST_F(RunsGameFixture, RunAtTheFootOfTheMiddleColumnEndsThere) {
    // TPoint takes the column first: these are rows 26 and 28 of column 15, then row 1 of column
    // 16. A scan running on from one column into the next would count three reds and list them;
    // ending at the foot leaves two, too few for a run.
    for (TPoint p : {TPoint{15, 26}, TPoint{15, 28}, TPoint{16, 1}}) {
        game.Cell(p) = {0, 1, RC_RED, RT_NORMAL, 1};
    }
    EXPECT_FALSE(game.FoundAdjacentRhombs(true));
    EXPECT_TRUE(game.DestroyList.empty());
}

// The green diagonal and the red row each have one tagged rhomb and share no cell, so each count
// can be put down to one run.
TEST_F(RunsGameFixture, RealSearchCountsStraightDiagonalAndLandingRuns) {
    Paint(Top, Left, R"(g  .  .  .  .  .  .  .  .
                        .  g  .  .  .  .  .  .  .
                        .  .  g  .  r  .  r  .  r)");
    Tags(Top, Left, "1");
    Tags(Top + 2, Left + 4, "1");
    game.FigureJustLanded = 1;
    ASSERT_TRUE(game.FoundAdjacentRhombs(true));
    // Kept as a reference so that the checks after the second search read the updated record. It
    // holds only while LevelStats does not reallocate.
    const TCommon::TPlayStatRecord& stat = game.LevelStats.back();
    EXPECT_EQ(stat.TotalVHRDestr, 3);
    EXPECT_EQ(stat.TotalDRDestr, 3);
    EXPECT_EQ(stat.TVHRDestrAF, 3);
    EXPECT_EQ(stat.TDRDestrAF, 3);

    // Not straight after a landing: the totals grow, the landing's counts do not.
    Tags(Top + 2, Left + 4, "1");
    game.FigureJustLanded = 0;
    ASSERT_TRUE(game.FoundAdjacentRhombs(true));
    // The first search set the tags back to 0, and only the red row was tagged again, so it adds
    // its three rhombs once more: 3 + 3 = 6.
    EXPECT_EQ(stat.TotalVHRDestr, 6);
    EXPECT_EQ(stat.TVHRDestrAF, 3);
}

// The combo grows by one for each search that finds something, not for each run: two rows in one
// search still give a length of 1. A combo is counted only when the length reaches 2.
TEST_F(RunsGameFixture, SecondCountedSearchAfterALandingIsACombo) {
    game.ComboArmed = 1;
    const auto searchWithTwoRuns = [&] {
        Paint(Top, Left, R"(.  .  .  .  .  .  .  .  .
                            .  .  .  .  .  .  .  .  .
                            r  .  r  .  r  .  .  .  .
                            .  .  .  .  .  .  .  .  .
                            b  .  b  .  b  .  .  .  .)");
        // The tags have to be written anew on every call, because the search before has settled
        // them to 0 and the same rows would no longer count.
        Tags(Top + 2, Left, "1");
        Tags(Top + 4, Left, "1");
        return game.FoundAdjacentRhombs(true);
    };
    ASSERT_TRUE(searchWithTwoRuns());
    EXPECT_EQ(game.ComboLength, 1);
    EXPECT_EQ(game.StageStat.Combos, 0);
    ASSERT_TRUE(searchWithTwoRuns());
    EXPECT_EQ(game.ComboLength, 2);
    EXPECT_EQ(game.StageStat.Combos, 1);
    EXPECT_EQ(game.StageStat.MaxCombo, 2);
    // A search that finds nothing is no step of the combo.
    EXPECT_FALSE(game.FoundAdjacentRhombs(true));
    // The rows were not tagged again before this last search, which is why it finds nothing; the
    // length stays at 2 and does not fall back to 0.
    EXPECT_EQ(game.ComboLength, 2);
}

TEST_F(RunsGameFixture, HintSearchListsButCountsAndStartsNothing) {
    // Armed as in the combo test, so the ComboLength of 0 checked below comes from the search
    // being a hint, not from an unarmed combo.
    game.ComboArmed = 1;
    // A column run through a colour-taking rhomb, and a colour-taking bomb's column run taking
    // the rhomb below it.
    Paint(Top, Left, R"(.  .  r  .  .  .  b  .  .
                        .  .  .  .  .  .  .  .  .
                        .  .  rM .  .  .  bX .  .
                        .  .  .  .  .  g  .  .  .
                        .  .  r  .  .  .  b  .  .)");
    Tags(Top, Left + 2, "1");
    Tags(Top, Left + 6, "1");
    ASSERT_TRUE(game.FoundAdjacentRhombs(false));
    // The green rhomb at row 16, column 17 is in neither run; it is listed because the bomb at row
    // 15, column 18 takes it. The empty cell on the bomb's other side, column 19, is not listed.
    EXPECT_EQ(Marked(Window), RunsText::MarksPicture(R"(.  .  1  .  .  .  1  .  .
                                                        .  .  .  .  .  .  .  .  .
                                                        .  .  1  .  .  .  1  .  .
                                                        .  .  .  .  .  1  .  .  .
                                                        .  .  1  .  .  .  1  .  .)"));
    EXPECT_EQ(game.ComboLength, 0);
    EXPECT_EQ(game.LevelStats.back().TotalVHRDestr, 0);
    EXPECT_TRUE(game.LightningEffects.empty());
    EXPECT_TRUE(game.ExplodeEffects.empty());
}

// The board and tags are those of the hint test, searched for real, so the effects checked here
// are the ones the hint must not start.
TEST_F(RunsGameFixture, ColourTakingRhombInARealColumnRunStrikesBelow) {
    Paint(Top, Left, R"(.  .  r  .  .  .  b  .  .
                        .  .  .  .  .  .  .  .  .
                        .  .  rM .  .  .  bX .  .
                        .  .  .  .  .  g  .  .  .
                        .  .  r  .  .  .  b  .  .)");
    Tags(Top, Left + 2, "1");
    Tags(Top, Left + 6, "1");
    ASSERT_TRUE(game.FoundAdjacentRhombs(true));
    // An ASSERT, since the next lines read element 0.
    ASSERT_EQ(game.LightningEffects.size(), 1u);
    // Column 14, row 15: the lightning starts at the colour-taking rhomb itself, not at the tagged
    // one on top of the run.
    EXPECT_EQ(game.LightningEffects[0].FStartPoint, (TPoint{14, 15}));
    EXPECT_EQ(game.LightningEffects[0].BeginTime, game.CurTime);
    // Big explosions: two rows below the plain one, and on both cells below the bomb, the
    // empty one too.
    std::vector<TPoint> big;
    for (const TEffectRecord& e : Explosions(ET_BIGEXPLOSION))
        big.push_back(e.FStartPoint);
    // The vectors are compared in order, so this also fixes the sequence in which the explosions
    // are added: {14, 17} for the plain rhomb's column, then column 19 before column 17 under the
    // bomb.
    EXPECT_EQ(big, (std::vector<TPoint>{{14, 17}, {19, 16}, {17, 16}}));
}

// The tag lies on the rhomb at column 12, not on the bomb at column 14: a bomb goes off by being
// part of the run, even if it did not land just now.
TEST_F(RunsGameFixture, BombInARunStartsAChain) {
    Paint(Top, Left, R"(.  .  .  .  .  .  .  .  .
                        .  .  .  .  .  .  .  .  .
                        r  .  rB .  r  .  .  .  .)");
    Tags(Top + 2, Left, "1");
    ASSERT_TRUE(game.FoundAdjacentRhombs(true));
    ASSERT_EQ(game.BombChains.size(), 1u);
    // The chain's first entry is the bomb's own cell, column 14, row 15.
    EXPECT_EQ(game.BombChains[0].front().Cell, (TPoint{14, 15}));
    EXPECT_EQ(game.BombChains[0].size(), 9u);
}

} // namespace
