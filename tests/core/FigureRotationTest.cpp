// Turning the figure: every case of the two turn tables, turns refused by walls and rhombs, the
// turns of a figure that has lost rhombs, and when a key may turn it at all.
#include <set>

#include "FigureTestFixture.h"
#include "support/GameGlobals.h"
#include "windows/GameWindowsUnit.h"

namespace {

using CellSet = std::set<std::pair<int, int>>; // (row, column) on the board

// Grid rows and columns count from 1 and CellPos is the board place of grid cell (1, 1), hence the
// - 1 in both sums. With CellPos at row 11, column 12, grid cell (3, 3) is board cell (13, 14).
CellSet FigureCells(const TFallFigure& f) {
    CellSet cells;
    for (int i = 1; i <= FigureGridSize; ++i)
        for (int j = 1; j <= FigureGridSize; ++j)
            if (f.Cell(i, j).Present) cells.insert({f.CellPos.Y + i - 1, f.CellPos.X + j - 1});
    return cells;
}

// Maps a turn table's cells to the board by the same rule as FigureCells, so that the two sets can
// be compared. Count bounds the part of Cells in use. A listed cell may lie outside the 5 x 5
// grid, so no range is assumed here.
CellSet BoardCellsOf(const TClearCells& list, TPoint cellPos) {
    CellSet cells;
    for (int k = 0; k < list.Count; ++k)
        cells.insert(
            {cellPos.Y + list.Cells[std::size_t(k)].Row - 1, cellPos.X + list.Cells[std::size_t(k)].Col - 1});
    return cells;
}

class FigureRotation : public FigureTest {
  protected:
    // X is the column and Y the row, so the grid covers rows 11 to 15 and columns 12 to 16. The
    // shapes use grid cells whose row and column add up to an even number; added to an odd X + Y -
    // 2 that gives an odd sum, as the middle at (13, 14) shows.
    static constexpr TPoint At{12, 11}; // X + Y odd: the rhombs stand on rhomb cells

    // Turns() reads the last entry of LevelStats, and back() on an empty vector is undefined, so
    // one entry must exist before a test asks for the count.
    void SetUp() override {
        FigureTest::SetUp();
        g.LevelStats.emplace_back();
    }
    // The count runs on through a whole test: PlaceFigure does not put it back to 0. Tests with
    // several successful turns therefore compare it with an earlier reading.
    int Turns() const { return g.LevelStats.back().FFRotCount; }

    // Takes the rhomb with this ordinal out of the figure, as a protector shot does.
    void ShootRhomb(int ordinal) {
        // The rhomb is looked up by ordinal and not by place, because turns carry the ordinals
        // along: ordinal 1 of a straight figure is its left end at rotation 1 but its top at
        // rotation 2.
        for (auto& row : g.FallFigure.Cells)
            for (TFallFigureCell& c : row)
                if (c.Present && c.Ordinal == ordinal) c = TFallFigureCell{};
        // The set and the count must follow the cells, or the figure would still pass for one of
        // three rhombs. The count drops even if no cell matched, so call this once for an ordinal
        // that is still in the figure.
        g.FallFigure.RhombSet.Exclude(ordinal);
        --g.FallFigure.RhombCount;
    }
};

// Checks the tables from the side of the figure: a cell it newly covers must be one the table had
// looked at. For the straight figure at rotation 1, row 13 with columns 12, 14 and 16 becomes
// column 14 with rows 11, 13 and 15. The middle is shared and skipped, while (11, 14) and (15, 14)
// must be listed.
TEST_F(FigureRotation, EveryTurnOnAnOpenBoardGoesToTheNextRotationOverItsListedCells) {
    for (int type = 1; type <= 3; ++type)
        for (int rotation = 1; rotation <= 4; ++rotation) {
            SCOPED_TRACE("type " + std::to_string(type) + " rotation " + std::to_string(rotation));
            PlaceFigure(type, rotation, At);
            // Taken before the turn, since the turn rewrites the figure's cells in place.
            const CellSet before = FigureCells(g.FallFigure);
            const int turns = Turns();
            g.RotateFallFigureByKey();
            // Rotations run from 1 to 4 and wrap: 3 % 4 + 1 is 4, and 4 % 4 + 1 is 1.
            EXPECT_EQ(g.FallFigure.Rotation, rotation % 4 + 1);
            EXPECT_EQ(Turns(), turns + 1);
            const CellSet listed = BoardCellsOf(TurnClearCells(type, rotation), At);
            for (auto cell : FigureCells(g.FallFigure)) {
                if (before.count(cell)) continue;
                EXPECT_TRUE(listed.count(cell))
                    << "the turn takes (" << cell.first << ", " << cell.second << ") without looking at it";
            }
        }
}

// The counterpart of the test above: it walks the table itself, so a cell added to it is covered
// without a change here. One blocker stands on the board at a time, which proves that a single
// listed cell is enough to refuse the turn.
TEST_F(FigureRotation, AnyListedCellHoldingAWallOrARhombRefusesTheTurn) {
    for (int type = 1; type <= 3; ++type)
        for (int rotation = 1; rotation <= 4; ++rotation)
            for (auto [row, col] : BoardCellsOf(TurnClearCells(type, rotation), At))
                for (const char* blocker : {"#", "y"}) {
                    SCOPED_TRACE("type " + std::to_string(type) + " rotation " + std::to_string(rotation) +
                                 ", " + blocker + " at (" + std::to_string(row) + ", " + std::to_string(col) +
                                 ")");
                    // Without this the blocker of the previous round would stay and could refuse
                    // the turn in place of the cell under test.
                    BoardText::Clear(g);
                    BoardText::Paint(g, row, col, blocker);
                    PlaceFigure(type, rotation, At);
                    // The window starts one row and one column outside the figure's grid and is 7
                    // x 7, so it also shows blockers that stand just beyond the 5 x 5 grid.
                    const std::string before = Show({At.Y - 1, At.X - 1, 7, 7});
                    g.RotateFallFigureByKey();
                    EXPECT_EQ(g.FallFigure.Rotation, rotation);
                    EXPECT_EQ(Show({At.Y - 1, At.X - 1, 7, 7}), before);
                    // Zero and not an earlier reading plus something: no turn in any round of this
                    // test may succeed.
                    EXPECT_EQ(Turns(), 0);
                }
}

TEST_F(FigureRotation, AStraightFigureOnTheLowerRightSlopeCannotTurnIntoTheWall) {
    const char* slope = R"(. . . . . . .
                           . . . . . . .
                           . . . . . . .
                           . . . . . . .
                           . . . . . . #
                           . . . . . # #
                           . . . . # # #)"; // rows 16..22, columns 19..25
    BoardText::Paint(g, 16, 19, slope);
    // The rhombs stand on row 19 in columns 20, 22 and 24. Upright they would take (17, 22) and
    // (21, 22), which are both open in the picture, so the refusal has to come from the wall cells
    // around the way there.
    PlaceFigure(3, 1, {20, 17});
    g.RotateFallFigureByKey();
    EXPECT_EQ(Show({16, 19, 7, 7}), BoardText::Picture(R"(. . . . . . .
                                                           . . . . . . .
                                                           . . . . . . .
                                                           . R . G . B .
                                                           . . . . . . #
                                                           . . . . . # #
                                                           . . . . # # #)"));
    // One rhomb place further from the wall it turns upright.
    PlaceFigure(3, 1, {18, 17});
    // From columns 18, 20 and 22 the ends go to (17, 20) and (21, 20), two columns further from
    // the slope.
    g.RotateFallFigureByKey();
    EXPECT_EQ(Show({16, 19, 7, 7}), BoardText::Picture(R"(. . . . . . .
                                                           . R . . . . .
                                                           . . . . . . .
                                                           . G . . . . .
                                                           . . . . . . #
                                                           . B . . . # #
                                                           . . . . # # #)"));
}

// Half a turn puts these two shapes back on the same cells with the ends exchanged. The V is left
// out because its half turn covers other cells: its arms point up instead of down.
TEST_F(FigureRotation, TheEndRhombsOfAStraightOrDiagonalFigureChangePlacesAfterTwoTurns) {
    for (int type : {2, 3}) {
        SCOPED_TRACE("type " + std::to_string(type));
        PlaceFigure(type, 1, At, "rgb");
        const CellSet cells = FigureCells(g.FallFigure);
        // The table is indexed from 0 by type, rotation and rhomb, so these are the first and
        // third rhombs at rotation 1. They start red and blue, and after two turns the first place
        // must hold blue and the last red.
        const TGridCell first = FigureShapeCells[std::size_t(type - 1)][0][0];
        const TGridCell last = FigureShapeCells[std::size_t(type - 1)][0][2];
        g.RotateFallFigureByKey();
        g.RotateFallFigureByKey();
        EXPECT_EQ(g.FallFigure.Rotation, 3);
        EXPECT_EQ(FigureCells(g.FallFigure), cells);
        EXPECT_EQ(g.FallFigure.Cell(first.Row, first.Col).Colour, RC_BLUE);
        EXPECT_EQ(g.FallFigure.Cell(last.Row, last.Col).Colour, RC_RED);
    }
}

TEST_F(FigureRotation, TurningCarriesEachRhombWithItsKindAndAnimation) {
    PlaceFigure(1, 1, At);
    // Both names are references to grid places, not to rhombs: after the turn they read whatever
    // stands there then. The expected values are therefore copied out before the key.
    TFallFigureCell& top = g.FallFigure.Cell(3, 3);
    TFallFigureCell& left = g.FallFigure.Cell(4, 2);
    left.Kind = RT_BOMB;
    left.Phase = 3.5;
    left.Frame = 4;
    left.Dir = -1;
    const TFallFigureCell bomb = left;
    const TFallFigureCell middle = top;
    g.RotateFallFigureByKey(); // the left rhomb goes to the top left
    // The V's cells (3, 3), (4, 2) and (4, 4) go to (3, 3), (2, 2) and (4, 2): the middle stays,
    // the left rhomb rises and the right one moves into the left one's old place, leaving (4, 4)
    // empty.
    EXPECT_EQ(g.FallFigure.Cell(2, 2), bomb);
    EXPECT_EQ(g.FallFigure.Cell(3, 3), middle);
    EXPECT_EQ(g.FallFigure.Cell(4, 4).Present, 0);
}

// One turn of a figure with a rhomb missing. Both pictures show the same 5 x 5 board window at At,
// so a pair that shifts as it turns is seen to shift.
struct PairCase {
    const char* Name;
    int Type;
    // The rotation before the turn. Shot still counts by the numbering of rotation 1.
    int Rotation;
    int Shot; // the ordinal the protector took
    const char* Before;
    const char* After;
};
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.Name;
}

// A figure of two rhombs turns a quarter clockwise about the middle of its pair; a pair whose
// middle lies between cells moves on to cells of the other parity.
const PairCase PairCases[] = {
    {"V without its top", 1, 1, 1,
     R"(. . . . .
        . . . . .
        . . . . .
        . G . B .
        . . . . .)",
     R"(. . . . .
        . . . . .
        . . G . .
        . . . . .
        . . B . .)"},
    {"straight without its middle", 3, 1, 2,
     R"(. . . . .
        . . . . .
        R . . . B
        . . . . .
        . . . . .)",
     R"(. . R . .
        . . . . .
        . . . . .
        . . . . .
        . . B . .)"},
    {"diagonal without its end", 2, 1, 3,
     R"(. . . . .
        . R . . .
        . . G . .
        . . . . .
        . . . . .)",
     R"(. . . . .
        . . R . .
        . G . . .
        . . . . .
        . . . . .)"},
    {"upright straight without its top", 3, 2, 1,
     R"(. . . . .
        . . . . .
        . . G . .
        . . . . .
        . . B . .)",
     R"(. . . . .
        . . . . .
        . . . . .
        . B . G .
        . . . . .)"},
};

class FigurePairTurn : public FigureRotation, public ::testing::WithParamInterface<PairCase> {};

TEST_P(FigurePairTurn, TurnsAboutTheMiddleOfThePair) {
    const PairCase& c = GetParam();
    PlaceFigure(c.Type, c.Rotation, At);
    ShootRhomb(c.Shot);
    // Makes sure the right rhomb was taken before the turn is judged. A wrong ordinal in the case
    // table fails here and not as a wrong turn.
    ASSERT_EQ(Show({At.Y, At.X, 5, 5}), BoardText::Picture(c.Before));
    // For the diagonal pair, grid cells (2, 2) and (3, 3) turn about (2.5, 2.5) to (2, 3) and (3,
    // 2), whose sums are odd. The V's pair at (4, 2) and (4, 4) turns about the whole cell (4, 3)
    // to (3, 3) and (5, 3) and keeps its parity.
    g.RotateFallFigureByKey();
    EXPECT_EQ(Show({At.Y, At.X, 5, 5}), BoardText::Picture(c.After));
    EXPECT_EQ(g.FallFigure.Rotation, c.Rotation % 4 + 1);
    EXPECT_EQ(g.FallFigure.RhombCount, 2);
    EXPECT_EQ(Turns(), 1);
}

INSTANTIATE_TEST_SUITE_P(Pairs, FigurePairTurn, ::testing::ValuesIn(PairCases),
                         [](const auto& p) { return CaseName(p.param.Name); });

// A pair has its own table, chosen by the type and by which rhomb is gone. A list may be empty, as
// for the straight figure without its middle at rotation 1; the loop then has no rounds, and the
// two tests after this one cover that pair.
TEST_F(FigureRotation, AnyListedCellOfAPairTurnThatIsNotClearRefusesIt) {
    for (int type = 1; type <= 3; ++type)
        for (int shot = 1; shot <= 3; ++shot)
            for (int rotation = 1; rotation <= 2; ++rotation)
                for (auto [row, col] : BoardCellsOf(PairTurnClearCells(type, shot, rotation), At)) {
                    SCOPED_TRACE("type " + std::to_string(type) + " without " + std::to_string(shot) +
                                 " rotation " + std::to_string(rotation) + ", wall at (" +
                                 std::to_string(row) + ", " + std::to_string(col) + ")");
                    BoardText::Clear(g);
                    BoardText::Paint(g, row, col, "#");
                    PlaceFigure(type, rotation, At);
                    ShootRhomb(shot);
                    // Asked directly as well, because the key handler also looks at the placement
                    // after the turn and could refuse for that reason.
                    EXPECT_FALSE(g.CanRotateFallFigure(std::uint8_t(rotation)));
                    g.RotateFallFigureByKey();
                    EXPECT_EQ(g.FallFigure.Rotation, rotation);
                    EXPECT_EQ(Turns(), 0);
                }
}

TEST_F(FigureRotation, APairThatCouldNotStandWhereItTurnsToStaysAsItIs) {
    PlaceFigure(3, 1, At);
    ShootRhomb(2); // nothing is listed for this pair: only the placement decides
    // The pair's lower end would turn to (15, 14), and this wall is at (16, 14), right below it
    // and one row under the grid. That is why the window here has six rows.
    BoardText::Paint(g, At.Y + 5, At.X + 2, "#");
    const std::string before = Show({At.Y, At.X, 6, 5});
    g.RotateFallFigureByKey();
    EXPECT_EQ(Show({At.Y, At.X, 6, 5}), before);
    EXPECT_EQ(Turns(), 0);
}

TEST_F(FigureRotation, APairNeverTurnsOntoARhomb) {
    // Without its middle rhomb a straight figure's ends turn on to the cells above and below the
    // middle, which no table lists: a rhomb hanging on one of them keeps the pair as it is.
    PlaceFigure(3, 1, At);
    ShootRhomb(2);
    BoardText::Paint(g, At.Y, At.X + 2, "nS");
    // The pair fits where it stands with the rhomb already hanging at (11, 14), so what fails
    // below is the turn and not the starting place.
    ASSERT_TRUE(g.CanPlaceFallFigure(g.FallFigure, At));
    const std::string before = Show({At.Y, At.X, 5, 5});
    g.RotateFallFigureByKey();
    EXPECT_EQ(Show({At.Y, At.X, 5, 5}), before);
    EXPECT_EQ(Turns(), 0);
}

TEST_F(FigureRotation, APairAtTheLeftTipLooksOffTheBoardAndFindsAWall) {
    // The pair's table reaches one column left of the figure's grid: off the board here.
    PlaceFigure(3, 2, {1, 12});
    // Ordinal 3 is the bottom of the upright figure, which leaves rhombs at rows 12 and 14 of
    // column 3.
    ShootRhomb(3);
    EXPECT_FALSE(g.CanRotateFallFigure(2));
}

TEST_F(FigureRotation, ALoneRhombAlwaysPassesAndTheTurnDoesNothing) {
    PlaceFigure(1, 1, At);
    ShootRhomb(1);
    ShootRhomb(2);
    BoardText::Paint(g, At.Y, At.X, "# # # # #\n# # # # #"); // walls all round above
    // A true answer here means that nothing is in the way, not that a turn will follow: the key
    // below leaves the rotation and the count as they were.
    EXPECT_TRUE(g.CanRotateFallFigure(1));
    const std::string before = Show({At.Y, At.X, 5, 5});
    g.RotateFallFigureByKey();
    EXPECT_EQ(Show({At.Y, At.X, 5, 5}), before);
    EXPECT_EQ(g.FallFigure.Rotation, 1);
    EXPECT_EQ(Turns(), 0);
}

TEST_F(FigureRotation, KeysTurnTheFigureOnlyWhileTheGameRuns) {
    TWinOperation windows;
    TGameGlobals globals(&windows);
    const struct {
        const char* Name;
        void (*Set)(TCommon&, TWinOperation&);
    } cases[] = {
        {"a window is open", [](TCommon&, TWinOperation& w) { w.WinExists = true; }},
        {"the game is paused", [](TCommon& c, TWinOperation&) { c.PauseEff.Running = 0; }},
        {"another screen is shown", [](TCommon& c, TWinOperation&) { c.ScreenType = ST_MAINMENU; }},
        {"the figure has landed", [](TCommon& c, TWinOperation&) { c.FallFigure.Active = 0; }},
        {"no figure is in play", [](TCommon& c, TWinOperation&) { c.FigureInPlay = 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The object is refilled in place, so the pointer given to TGameGlobals stays valid while
        // the state left by the previous case is wiped out.
        windows = TWinOperation{};
        g.ScreenType = ST_GAME;
        g.PauseEff.Running = 1;
        // Also puts the figure back in play after the cases that clear Active or FigureInPlay.
        // With screen and pause restored too, the condition set next is the one thing that differs
        // from a running game.
        PlaceFigure(1, 1, At);
        c.Set(g, windows);
        g.RotateFallFigureByKey();
        EXPECT_EQ(g.FallFigure.Rotation, 1);
        EXPECT_EQ(Turns(), 0);
    }
    // The control: the same setup with no condition broken does turn, so the refusals above come
    // from the conditions and not from the setup.
    windows = TWinOperation{};
    g.ScreenType = ST_GAME;
    g.PauseEff.Running = 1;
    PlaceFigure(1, 1, At);
    g.RotateFallFigureByKey();
    EXPECT_EQ(g.FallFigure.Rotation, 2);
}

} // namespace
