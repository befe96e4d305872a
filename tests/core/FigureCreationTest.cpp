// Making a new figure: its type, colours and special rhombs, the colour set of the level, the
// game-over test at the top tip and the entry test.
#include <map>

#include "FigureTestFixture.h"

namespace {

// ----- The draws, number by number -------------------------------------------------------------

struct TypeDrawCase {
    int N; // Random(101)
    double Type1;
    double Type2;
    int Type;
};

// The shares are added up and the draw is compared with each sum, the sum itself included. With 34
// and 33 a draw of 0 to 34 gives type 1, 35 to 67 type 2 and 68 to 100 type 3.
TEST(FigureTypeDraw, ComparesTheDrawWithTheLevelsShares) {
    const TypeDrawCase cases[] = {
        {0, 0, 50, 1}, // no type-1 share still gives type 1 for a draw of 0
        {1, 0, 50, 2},
        {50, 0, 50, 2},
        {51, 0, 50, 3},
        {34, 34, 33, 1},
        {35, 34, 33, 2},
        {67, 34, 33, 2},
        {68, 34, 33, 3},
        {100, 34, 33, 3},
        {100, 60, 40, 2}, // shares adding up to 100
                          // never give type 3
        {100, 80, 40, 2},
    };
    for (const TypeDrawCase& c : cases)
        EXPECT_EQ(FigureTypeForDraw(c.N, c.Type1, c.Type2), c.Type)
            << "n " << c.N << ", shares " << c.Type1 << " / " << c.Type2;
}

struct KindDrawCase {
    int R; // Random(1000)
    // Shares of 1000, not percentages; the draw is compared with their running sum.
    TRhombKindChances Chances;
    bool SpecialChosen;
    std::uint8_t Kind;
};

// The chances are stacked in the order bomb, cloner, super. With 50, 20 and 30, draws 0 to 50 give
// a bomb, 51 to 70 a cloner, 71 to 100 a super rhomb and the rest an ordinary one. Once a special
// rhomb was chosen, 51 to 100 give ordinary ones too; the bomb's range does not grow.
TEST(FigureKindDraw, BombsFirstThenAtMostOneClonerOrSuperRhomb) {
    const KindDrawCase cases[] = {
        {0, {0, 0, 0}, false, RT_BOMB}, // one rhomb in 1000 is a bomb even without a bomb chance
        {1, {0, 0, 0}, false, RT_NORMAL},
        {50, {50, 20, 30}, false, RT_BOMB},
        {51, {50, 20, 30}, false, RT_CLONER},
        {70, {50, 20, 30}, false, RT_CLONER},
        {71, {50, 20, 30}, false, RT_SUPER},
        {100, {50, 20, 30}, false, RT_SUPER},
        {101, {50, 20, 30}, false, RT_NORMAL},
        {51, {50, 20, 30}, true, RT_NORMAL}, // after a cloner or super rhomb only bombs remain
        {71, {50, 20, 30}, true, RT_NORMAL},
        {50, {50, 20, 30}, true, RT_BOMB},
        {10, {0, 0, 20}, false, RT_SUPER},
    };
    for (const KindDrawCase& c : cases)
        EXPECT_EQ(RhombKindForDraw(c.R, c.Chances, c.SpecialChosen), c.Kind)
            << "r " << c.R << ", chances " << c.Chances.Bomb << "/" << c.Chances.Cloner << "/"
            << c.Chances.Super << (c.SpecialChosen ? ", special chosen" : "");
}

// One percent is ten in 1000, so 12.5 keeps its half as 125.
TEST(FigureKindDraw, PercentagesBecomeChancesOutOf1000) {
    const TRhombKindChances c = RhombKindChances(12.5, 1, 20);
    EXPECT_EQ(c.Bomb, 125);
    EXPECT_EQ(c.Cloner, 10);
    EXPECT_EQ(c.Super, 200);
}

TEST(FigureColourChoice, NarrowsToTheAllowedColoursWithSafeFallbacks) {
    // The fallback when nothing usable is left. White, 5, is not in it, so it suits every kind of
    // rhomb.
    const TByteSet redToYellow = TByteSet::Of({1, 2, 3, 4});
    EXPECT_TRUE(FigureColourChoice(TByteSet::Of({2, 5}), RT_NORMAL) == TByteSet::Of({2, 5}));
    // A bomb may not be white, so 5 drops out and 2 remains.
    EXPECT_TRUE(FigureColourChoice(TByteSet::Of({2, 5}), RT_BOMB) == TByteSet::Of({2}));
    // A set without any of the five colours would make the draw loop for ever.
    EXPECT_TRUE(FigureColourChoice(TByteSet{}, RT_NORMAL) == redToYellow);
    // Values outside 1 to 5 do not count as colours, so this set is as good as empty.
    EXPECT_TRUE(FigureColourChoice(TByteSet::Of({0, 6, 200}), RT_NORMAL) == redToYellow);
    // White is for ordinary rhombs only.
    EXPECT_TRUE(FigureColourChoice(TByteSet::Of({5}), RT_NORMAL) == TByteSet::Of({5}));
    EXPECT_TRUE(FigureColourChoice(TByteSet::Of({5}), RT_CLONER) == redToYellow);
}

// ----- Whole figures with the seeded generator -------------------------------------------------

struct FigureTally {
    std::map<int, int> Types;
    std::map<int, int> Kinds;
    std::map<int, int> Colours;
    // Kind first, then colour; needed because the two separate tallies cannot show which kind had
    // which colour.
    std::map<std::pair<int, int>, int> KindColours;
    int Figures = 0;
    // Counts cloners and super rhombs together; bombs are tallied apart because they have no such
    // limit.
    int MostSpecialsInOneFigure = 0;
    int FiguresOfThreeBombs = 0;
};

// Makes figures one after another without letting them land. Each call replaces the last figure
// and leaves the board as it was, so all are drawn under the same conditions.
FigureTally MakeFigures(TCommon& g, int count) {
    FigureTally t;
    for (int n = 0; n < count; ++n) {
        EXPECT_TRUE(g.CreateRandomFallFigure());
        ++t.Figures;
        ++t.Types[g.FallFigure.FigType];
        int specials = 0;
        int bombs = 0;
        for (const auto& row : g.FallFigure.Cells)
            for (const TFallFigureCell& c : row)
                if (c.Present) {
                    ++t.Kinds[c.Kind];
                    ++t.Colours[c.Colour];
                    ++t.KindColours[{c.Kind, c.Colour}];
                    // The comparison adds 1 or 0. Cells not marked Present were skipped above, so
                    // a figure contributes its three rhombs only.
                    specials += c.Kind == RT_CLONER || c.Kind == RT_SUPER;
                    bombs += c.Kind == RT_BOMB;
                }
        t.MostSpecialsInOneFigure = std::max(t.MostSpecialsInOneFigure, specials);
        t.FiguresOfThreeBombs += bombs == 3;
    }
    return t;
}

TEST_F(FigureTest, TypesFollowTheLevelsShares) {
    g.Level.Type1Percent = 50;
    g.Level.Type2Percent = 30;
    FigureTally t = MakeFigures(g, 6000);
    // n <= 50 gives type 1 (51 of 101 draws), 50 < n <= 80 type 2 (30), the rest type 3 (20).
    EXPECT_NEAR(t.Types.at(1) / 6000.0, 51 / 101.0, 0.02);
    // A draw has 101 outcomes, so the shares are 0.297 here and 0.198 for type 3 rather than a
    // plain 30 and 20 percent. The tolerance of 0.02 leaves room for chance in 6000 figures.
    EXPECT_NEAR(t.Types.at(2) / 6000.0, 30 / 101.0, 0.02);
    EXPECT_NEAR(t.Types.at(3) / 6000.0, 20 / 101.0, 0.02);
}

TEST_F(FigureTest, SpecialRhombsFollowTheirChancesAndAFigureHoldsOneAtMost) {
    g.Level.BombPercent = 10;
    g.Level.ClonerPercent = 5;
    g.Level.SuperPercent = 5;
    FigureTally t = MakeFigures(g, 4000);
    const double rhombs = 3.0 * t.Figures;
    EXPECT_NEAR(t.Kinds[RT_BOMB] / rhombs, 0.101, 0.015); // r <= 100 of 0..999
    // Exactly 1, not just at most 1: some figure must have held a special rhomb, or the limit
    // would not have been tried.
    EXPECT_EQ(t.MostSpecialsInOneFigure, 1);
    // The first rhomb of a figure has the full cloner and super chances, later ones less.
    EXPECT_GT(t.Kinds[RT_CLONER], 0);
    EXPECT_GT(t.Kinds[RT_SUPER], 0);
    // A cloner has 50 draws of 1000, but only while the figure has no special rhomb yet. With
    // cloner and super at 5 percent each, the three rhombs get 0.05, 0.045 and 0.0405, about 0.045
    // on average, which lies between the two bounds.
    EXPECT_LT(t.Kinds[RT_CLONER] / rhombs, 0.05);
    EXPECT_GT(t.Kinds[RT_CLONER] / rhombs, 0.035);
}

TEST_F(FigureTest, AFigureMayHoldThreeBombs) {
    // A chance of 600 makes 601 of 1000 draws a bomb, so about 0.601 cubed, or 22 percent, of the
    // figures hold three. The super chance is high as well, to press on the limit of one.
    g.Level.BombPercent = 60;
    g.Level.SuperPercent = 30;
    FigureTally t = MakeFigures(g, 300);
    EXPECT_GT(t.FiguresOfThreeBombs, 0);
    EXPECT_EQ(t.MostSpecialsInOneFigure, 1);
}

TEST_F(FigureTest, ColoursComeOnlyFromTheAllowedSetAndWhiteOnlyForOrdinaryRhombs) {
    // For a bomb or cloner this set shrinks to blue alone, so blue bombs must turn up while white
    // ones must not.
    g.Level.ColourSet = TByteSet::Of({RC_BLUE, RC_WHITE});
    g.Level.BombPercent = 30;
    g.Level.ClonerPercent = 10;
    FigureTally t = MakeFigures(g, 500);
    for (auto [colour, n] : t.Colours)
        EXPECT_TRUE(colour == RC_BLUE || colour == RC_WHITE) << "colour " << colour;
    EXPECT_GT(t.KindColours.count({RT_NORMAL, RC_WHITE}), 0u);
    // count only looks the pair up; the index operator would insert it with a zero.
    EXPECT_EQ(t.KindColours.count({RT_BOMB, RC_WHITE}), 0u);
    EXPECT_EQ(t.KindColours.count({RT_CLONER, RC_WHITE}), 0u);
    EXPECT_GT(t.KindColours.count({RT_BOMB, RC_BLUE}), 0u);
}

TEST_F(FigureTest, ALevelWithoutColoursStillMakesFigures) {
    g.Level.ColourSet = TByteSet::Of({7});
    // The level's full set has to lack colours as well, since it refills the current set when that
    // runs empty. Only then does the draw come down to red to yellow.
    g.LevelColourSet = g.Level.ColourSet;
    FigureTally t = MakeFigures(g, 200);
    for (auto [colour, n] : t.Colours)
        EXPECT_TRUE(colour >= RC_RED && colour <= RC_YELLOW) << "colour " << colour;
}

struct ColourSetCase {
    const char* Name;
    const char* Board; // rows 20..21 from column 10
    // Goes into Level.ColourSet, the set that is narrowed; Expected is what the same field holds
    // afterwards.
    TByteSet Allowed;
    TByteSet Expected;
};

// The new set is what the allowed colours and the board have in common. In the last case that is
// nothing, as only green lies there while 1 and 2 are allowed, so the whole level set comes back,
// not just green.
TEST_F(FigureTest, TheColourSetNarrowsToTheBoardsColoursAndIsRefilledWhenNoneIsLeft) {
    const TByteSet all = TByteSet::Of({1, 2, 3, 4});
    const ColourSetCase cases[] = {
        {"empty board keeps the set", ". . . .\n. . . .", all, all},
        {"vanished colours leave it", ". r . b\n. . r .", all, TByteSet::Of({1, 2})},
        {"specials count by colour", ". yB . .\n. . gT .", all, TByteSet::Of({3, 4})},
        {"none left refills from the level", ". g . .\n. . . .", TByteSet::Of({1, 2}), all},
    };
    for (const ColourSetCase& c : cases) {
        SCOPED_TRACE(c.Name);
        BoardText::Clear(g);
        BoardText::Paint(g, 20, 10, c.Board);
        // Set anew for each case because RestrictFigureColors changes this field in place.
        g.Level.ColourSet = c.Allowed;
        g.LevelColourSet = all;
        g.RestrictFigureColors();
        EXPECT_TRUE(g.Level.ColourSet == c.Expected);
    }
}

TEST_F(FigureTest, NewFiguresTakeOnlyTheColoursLeftOnTheBoard) {
    // The level's set is not touched here: making a figure must itself narrow the colours to green
    // and yellow first.
    BoardText::Paint(g, 20, 10, ". g . y");
    FigureTally t = MakeFigures(g, 50);
    for (auto [colour, n] : t.Colours)
        EXPECT_TRUE(colour == RC_GREEN || colour == RC_YELLOW) << "colour " << colour;
}

// ----- Entering the board ----------------------------------------------------------------------

TEST_F(FigureTest, EachTypeEntersAtTheTopTip) {
    const struct {
        int Type;
        // Column first, then row, unlike the board's cell access by row and column. The rhombs
        // follow from it: at {13, 0} the top rhomb of type 1 is on row 2, column 15.
        TPoint CellPos;
        const char* Rows1To5; // columns 12..18
    } cases[] = {
        {1, {13, 0}, R"(. . . . . . .
                        . . . R . . .
                        . . R . R . .
                        . . . . . . .
                        . . . . . . .)"},
        {2, {13, 2}, R"(. . . . . . .
                        . . . . . . .
                        . . R . . . .
                        . . . R . . .
                        . . . . R . .)"},
        {3, {13, 2}, R"(. . . . . . .
                        . . . . . . .
                        . . . . . . .
                        . R . R . R .
                        . . . . . . .)"},
    };
    // A single colour makes the pictures predictable; with an empty board the narrowing leaves it
    // in place.
    g.Level.ColourSet = TByteSet::Of({RC_RED});
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.Type));
        OnlyType(c.Type);
        // Leftovers of an earlier figure's movement, which the new figure must clear; the sum of
        // the four flags is checked below.
        g.FallFigure.MovingLeft = g.FallFigure.GlideRight = 1;
        ASSERT_TRUE(g.CreateRandomFallFigure());
        const TFallFigure& f = g.FallFigure;
        EXPECT_EQ(Show({1, 12, 5, 7}), BoardText::Picture(c.Rows1To5));
        EXPECT_EQ(f.CellPos, c.CellPos);
        // A cell is 18 pixels wide and high, counted from (60, 11), so {13, 2} gives (294, 47).
        // The two vertical positions below must start from the same value, with no distance left
        // over from the figure before.
        EXPECT_EQ(f.PixelPos, (TPoint{60 + 18 * c.CellPos.X, 11 + 18 * c.CellPos.Y}));
        EXPECT_EQ(f.PixelY, f.PixelPos.Y);
        EXPECT_EQ(f.ExhaustLastY, f.PixelPos.Y);
        EXPECT_EQ(f.Active, 1);
        EXPECT_EQ(f.Rotation, 1);
        EXPECT_EQ(f.MovingLeft + f.GlideLeft + f.MovingRight + f.GlideRight, 0);
        EXPECT_EQ(f.FallSpeed, 51); // the empty board's speed
    }
}

TEST_F(FigureTest, AFullThroatEndsTheGameWithoutTouchingTheBoard) {
    // These are the three cells a type 1 figure enters on. One occupied cell is enough to end the
    // game, whichever type would have been drawn.
    for (TPoint cell : {TPoint{15, 2}, TPoint{14, 3}, TPoint{16, 3}}) {
        SCOPED_TRACE("rhomb at row " + std::to_string(cell.Y) + ", column " + std::to_string(cell.X));
        BoardText::Clear(g);
        // An empty figure has type 0, so the check below can tell that none was made.
        g.FallFigure = TFallFigure{};
        g.Cell(cell) = {0, 1, RC_BLUE, RT_NORMAL, 0};
        // A hint and a combo are set up because both must be cleared even though no figure comes.
        g.FFHint.Active = 1;
        TRhombInfo hinted;
        hinted.Colour = RC_RED;
        hinted.Cell = {15, 9};
        g.FFHint.Rhombs.push_back(hinted);
        g.ComboArmed = g.ComboLength = 1;
        const std::string before = BoardText::Print(g);
        EXPECT_FALSE(g.CreateRandomFallFigure());
        EXPECT_EQ(BoardText::Print(g), before);
        EXPECT_EQ(g.FallFigure.Active, 0);
        EXPECT_EQ(g.FallFigure.FigType, 0); // no figure was made
        EXPECT_EQ(g.FFHint.Active, 0);
        EXPECT_TRUE(g.FFHint.Rhombs.empty());
        EXPECT_EQ(g.ComboArmed + g.ComboLength, 0);
    }
}

struct EntryCase {
    const char* Name;
    int Type;
    const char* Rows3To6; // columns 11..19
    bool Enters;
    // Null when the figure enters; it is read only after a failed entry.
    const char* After; // the same rows after a failed entry
};
// Googletest finds this by argument-dependent lookup and prints the name in a failure message
// instead of the object's bytes.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.Name;
}

// Below the entry row a rhomb sharing an edge on the lower right, or a tip below, to the left or
// to the right, stops the figure; the mirror cell on the lower left is not looked at.
const EntryCase EntryCases[] = {
    {"V above a rhomb at (4, 15)", 1,
     R"(. . . . . . . . .
        . . . . b . . . .
        . . . . . . . . .
        . . . . . . . . .)",
     false,
     R"(. . . r . r . . .
        . . . . b . . . .
        . . . . . . . . .
        . . . . . . . . .)"},
    {"V above a rhomb at (4, 17)", 1,
     R"(. . . . . . . . .
        . . . . . . b . .
        . . . . . . . . .
        . . . . . . . . .)",
     false,
     R"(. . . r . r . . .
        . . . . . . b . .
        . . . . . . . . .
        . . . . . . . . .)"},
    {"V above a rhomb only at (4, 13)", 1,
     R"(. . . . . . . . .
        . . b . . . . . .
        . . . . . . . . .
        . . . . . . . . .)",
     true, nullptr},
    {"diagonal above a rhomb at (6, 17)", 2,
     R"(. . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . b . .)",
     false,
     R"(. . . r . . . . .
        . . . . r . . . .
        . . . . . r . . .
        . . . . . . b . .)"},
    {"diagonal beside a rhomb at (5, 14) on its lower left", 2,
     R"(. . . . . . . . .
        . . . . . . . . .
        . . . b . . . . .
        . . . . . . . . .)",
     true, nullptr},
    {"straight above a rhomb at (5, 18)", 3,
     R"(. . . . . . . . .
        . . . . . . . . .
        . . . . . . . b .
        . . . . . . . . .)",
     false,
     R"(. . . . . . . . .
        . . r . r . r . .
        . . . . . . . b .
        . . . . . . . . .)"},
    {"straight beside a rhomb at (5, 12) on its lower left", 3,
     R"(. . . . . . . . .
        . . . . . . . . .
        . b . . . . . . .
        . . . . . . . . .)",
     true, nullptr},
    // A rhomb lying where a figure rhomb enters would be written over at the landing: the
    // figure does not enter and that rhomb keeps its place and colour.
    {"straight on to a rhomb at (4, 13)", 3,
     R"(. . . . . . . . .
        . . b . . . . . .
        . b . . . . . . .
        . . . . . . . . .)",
     false,
     R"(. . . . . . . . .
        . . b . r . r . .
        . b . . . . . . .
        . . . . . . . . .)"},
};

class FigureEntry : public FigureTest, public ::testing::WithParamInterface<EntryCase> {};

// Unlike a full throat, a failed entry does make a figure: its rhombs are written into free board
// cells, the figure is made inactive and the call returns false. For the V over (4, 15) they go to
// (2, 15), (3, 14) and (3, 16), of which the picture shows row 3.
TEST_P(FigureEntry, EntersOrIsWrittenIntoTheBoard) {
    const EntryCase& c = GetParam();
    OnlyType(c.Type);
    // Both sets are needed. The board holds only blue, so narrowing leaves nothing of red, and the
    // refill from LevelColourSet must give red again for the r's in the pictures.
    g.Level.ColourSet = g.LevelColourSet = TByteSet::Of({RC_RED});
    BoardText::Paint(g, 3, 11, c.Rows3To6);
    // Switched on so that a failed entry can be seen to switch it off.
    g.FFHint.Active = 1;
    const bool entered = g.CreateRandomFallFigure();
    EXPECT_EQ(entered, c.Enters);
    EXPECT_EQ(g.FallFigure.Active, c.Enters ? 1 : 0);
    if (!c.Enters) {
        EXPECT_EQ(BoardText::Print(g, {3, 11, 4, 9}), BoardText::Picture(c.After));
        EXPECT_EQ(g.FFHint.Active, 0);
    } else {
        // A figure that enters lives only in FallFigure; the board's cells do not change.
        EXPECT_EQ(BoardText::Print(g, {3, 11, 4, 9}), BoardText::Picture(c.Rows3To6)); // board untouched
    }
}

// Googletest accepts only letters, digits and underscores in a test name, and these names have
// spaces and brackets, so they go through CaseName.
INSTANTIATE_TEST_SUITE_P(ByType, FigureEntry, ::testing::ValuesIn(EntryCases),
                         [](const auto& p) { return CaseName(p.param.Name); });

TEST_F(FigureTest, AVEnteringBesideARhombAtTheLowerLeftLandsWhereItEntered) {
    OnlyType(1);
    BoardText::Paint(g, 4, 13, "b");
    ASSERT_TRUE(g.CreateRandomFallFigure());
    // The entry test passes over the lower left, but one row down the V's left rhomb would be on
    // (4, 14), right beside the rhomb on (4, 13) and overlapping it. So the figure enters and
    // cannot fall any further.
    EXPECT_FALSE(g.CanPlaceFallFigure(g.FallFigure, {13, 1}));
}

TEST_F(FigureTest, ALevelEndUnderWayMakesNoFigureButReportsSuccess) {
    g.LevelEndDeceleration.Active = 1;
    g.ComboArmed = 1;
    // True means that the game is not over, not that a figure exists; only Active tells that. The
    // combo is cleared on this path as well.
    EXPECT_TRUE(g.CreateRandomFallFigure());
    EXPECT_EQ(g.FallFigure.Active, 0);
    EXPECT_EQ(g.FallFigure.FigType, 0);
    EXPECT_EQ(g.ComboArmed, 0);
}

} // namespace
