// Turning the falling figure a quarter turn clockwise, where the board leaves it room.
#include <cstdlib>

#include "core/CommonUnit.h"
#include "core/Guarded.h"
#include "windows/GameWindowsUnit.h"

namespace {

// Decides whether the falling figure may turn a quarter clockwise and carries the turn out. A key
// press passes FigureTurnAllowed, then CanRotateFallFigure, which looks up the board cells that
// must be free in constant tables and, for two rhombs, also tries the turn on a copy. Only then
// does RotateFallFigure change the real figure, refresh the hint and count the turn. Types,
// rotations and ordinals count from 1, while the tables are indexed from 0.
TClearCells Cells(std::initializer_list<TGridCell> cells) {
    TClearCells list;
    // Count doubles as the write position and is not checked against a limit, so TClearCells needs
    // room for the longest list, the 16 cells of type 3.
    for (TGridCell c : cells)
        list.Cells[list.Count++] = c;
    return list;
}

// [type][rotation]; for types 2 and 3 rotations 3 and 4 repeat 1 and 2.
const std::array<std::array<TClearCells, FigureRotationCount>, FigureTypeCount> TurnClearTable = [] {
    std::array<std::array<TClearCells, FigureRotationCount>, FigureTypeCount> t{};
    t[0][0] = Cells({{2, 2}, {3, 1}, {5, 3}, {1, 2}, {2, 1}});
    t[0][1] = Cells({{1, 3}, {2, 4}, {3, 1}, {1, 4}, {2, 5}});
    t[0][2] = Cells({{1, 3}, {3, 5}, {4, 4}, {4, 5}, {5, 4}});
    t[0][3] = Cells({{3, 5}, {4, 2}, {4, 4}, {4, 1}, {5, 2}});
    t[1][0] = Cells({{1, 3}, {2, 4}, {4, 2}, {5, 3}, {1, 4}, {2, 5}, {4, 1}, {5, 2}});
    t[1][1] = Cells({{2, 2}, {3, 1}, {3, 5}, {4, 4}, {1, 2}, {2, 1}, {4, 5}, {5, 4}});
    t[2][0] = Cells({{0, 2},
                     {1, 1},
                     {1, 3},
                     {2, 0},
                     {2, 2},
                     {4, 4},
                     {4, 6},
                     {5, 3},
                     {5, 5},
                     {6, 4},
                     {0, 3},
                     {1, 2},
                     {1, 4},
                     {5, 2},
                     {5, 4},
                     {6, 3}});
    t[2][1] = Cells({{0, 4},
                     {1, 5},
                     {2, 4},
                     {2, 6},
                     {3, 1},
                     {3, 5},
                     {4, 0},
                     {4, 2},
                     {5, 1},
                     {6, 2},
                     {2, 1},
                     {2, 5},
                     {3, 0},
                     {3, 6},
                     {4, 1},
                     {4, 5}});
    // Runs after the first two rotations are filled, because the lists are copied by value. Index
    // 0 is skipped since type 1 has four different lists.
    for (int type = 1; type < FigureTypeCount; ++type) {
        t[std::size_t(type)][2] = t[std::size_t(type)][0];
        t[std::size_t(type)][3] = t[std::size_t(type)][1];
    }
    return t;
}();

// [type][missing ordinal][rotation 1 and 3, rotation 2 and 4].
const std::array<std::array<std::array<TClearCells, 2>, FigureRhombCount>, FigureTypeCount>
    PairTurnClearTable = [] {
        // Entries [1][1] and [2][1] are not assigned and stay empty, so for types 2 and 3 with
        // ordinal 2 missing the placement test alone decides the turn.
        std::array<std::array<std::array<TClearCells, 2>, FigureRhombCount>, FigureTypeCount> t{};
        t[0][0] = {Cells({{3, 1}, {3, 3}, {2, 3}, {5, 5}, {5, 3}, {6, 3}}),
                   Cells({{2, 4}, {4, 4}, {4, 5}, {6, 2}, {4, 2}, {4, 1}})};
        t[0][1] = {Cells({{2, 4}, {3, 5}, {5, 3}, {4, 2}}), Cells({{4, 5}, {5, 4}, {3, 2}, {2, 3}})};
        t[0][2] = {Cells({{4, 4}, {5, 3}, {3, 1}, {2, 2}}), Cells({{2, 3}, {3, 4}, {5, 2}, {4, 1}})};
        t[1][0] = {Cells({{2, 4}, {3, 5}, {5, 3}, {4, 2}}), Cells({{4, 5}, {5, 4}, {3, 2}, {2, 3}})};
        t[1][2] = {Cells({{1, 3}, {2, 4}, {4, 2}, {3, 1}}), Cells({{2, 4}, {4, 3}, {2, 1}, {1, 2}})};
        t[2][0] = {Cells({{2, 2}, {2, 4}, {1, 4}, {4, 6}, {4, 4}, {5, 4}}),
                   Cells({{1, 5}, {3, 5}, {3, 6}, {5, 3}, {3, 3}, {3, 2}})};
        t[2][2] = {Cells({{2, -1}, {2, 2}, {1, 2}, {4, 4}, {4, 2}, {5, 2}}),
                   Cells({{1, 3}, {3, 3}, {3, 4}, {5, 1}, {3, 1}, {3, -1}})};
        return t;
    }();

// Shared by both lookups, which return references and so need an object that outlives the call. An
// empty list blocks nothing in FigureCellsClear.
const TClearCells NoCells{};

// Must hold before a table is indexed: type 0 would otherwise become a huge index once type - 1 is
// cast to std::size_t.
bool ValidFigure(int type, int rotation) {
    return type >= 1 && type <= FigureTypeCount && rotation >= 1 && rotation <= FigureRotationCount;
}

} // namespace

const TClearCells& TurnClearCells(int type, int rotation) {
    if (!ValidFigure(type, rotation)) return NoCells;
    return TurnClearTable[std::size_t(type - 1)][std::size_t(rotation - 1)];
}

// The rotation is the one being left, not the one turned to. Rotations 1 and 3 share index 0,
// rotations 2 and 4 index 1.
const TClearCells& PairTurnClearCells(int type, int missingOrdinal, int rotation) {
    if (!ValidFigure(type, rotation) || missingOrdinal < 1 || missingOrdinal > FigureRhombCount)
        return NoCells;
    return PairTurnClearTable[std::size_t(type - 1)][std::size_t(missingOrdinal - 1)]
                             [std::size_t((rotation - 1) % 2)];
}

bool TCommon::FigureCellsClear(const TFallFigure& figure, const TClearCells& cells) const {
    for (int k = 0; k < cells.Count; ++k) {
        const TGridCell c = cells.Cells[std::size_t(k)];
        // Grid cell (1, 1) lies on CellPos, hence the - 1. With CellPos at row 10, column 5, grid
        // cell (2, 2) is board row 11, column 6; a coordinate of 0 reaches one cell before
        // CellPos.
        const TGameFieldCell& board = Cell(figure.CellPos.Y + c.Row - 1, figure.CellPos.X + c.Col - 1);
        if (board.Wall || board.Occupied) return false;
    }
    return true;
}

// Takes the current rotation. A full figure is judged by its table list alone, a pair by its list
// and then by a trial placement, and a single rhomb always passes because turning leaves it
// unchanged.
bool TCommon::CanRotateFallFigure(std::uint8_t rotation) {
    // The trial turn below rewrites cells, so it works on a copy and FallFigure stays as it was
    // whatever the answer.
    TFallFigure copy = FallFigure;
    if (copy.RhombCount >= FigureRhombCount)
        return FigureCellsClear(copy, TurnClearCells(copy.FigType, rotation));
    if (copy.RhombCount == 2) {
        int missing = 0;
        for (int ordinal = 1; ordinal <= FigureRhombCount; ++ordinal)
            if (!copy.RhombSet.Has(ordinal)) missing = ordinal;
        if (!FigureCellsClear(copy, PairTurnClearCells(copy.FigType, missing, rotation))) return false;
        TurnFigureCells(copy, NextRotation(rotation));
        return CanPlaceFallFigure(copy, copy.CellPos);
    }
    return true;
}

std::uint8_t TCommon::NextRotation(std::uint8_t rotation) {
    return rotation >= 4 ? 1 : std::uint8_t(rotation + 1);
}

void TCommon::TurnFigureCells(TFallFigure& figure, std::uint8_t newRotation) {
    if (figure.RhombCount <= 1) return;
    // The grid is cleared in place next, so the rhombs have to be read from this copy afterwards.
    const TFallFigure old = figure;
    for (auto& row : figure.Cells)
        for (TFallFigureCell& cell : row) {
            cell.Present = cell.Colour = cell.Kind = cell.Ordinal = 0;
        }
    if (figure.RhombCount >= FigureRhombCount) {
        // The shape is set on the figure being turned (the game's own or a trial copy alike).
        const TFigureShapeGrid shape = FigureShapes(figure.FigType, newRotation);
        for (int i = 1; i <= FigureGridSize; ++i)
            for (int j = 1; j <= FigureGridSize; ++j)
                if (shape[std::size_t(i - 1)][std::size_t(j - 1)]) {
                    figure.Cell(i, j).Present = 1;
                    figure.Cell(i, j).Kind = RT_NORMAL;
                }
        // Each rhomb moves whole from its place in the old rotation to the place of the same
        // ordinal in the new one. This follows the shape fill, which would otherwise reset the
        // kinds to RT_NORMAL.
        for (int ordinal = 1; ordinal <= FigureRhombCount; ++ordinal) {
            const TGridCell from = OrdinalPlace(old.FigType, old.Rotation, ordinal);
            const TGridCell to = OrdinalPlace(old.FigType, newRotation, ordinal);
            figure.Cell(to.Row, to.Col) = old.Cell(from.Row, from.Col);
        }
    } else {
        // Two rhombs turn a quarter clockwise about the midpoint of their cells.
        int rowSum = 0;
        int colSum = 0;
        for (int i = 1; i <= FigureGridSize; ++i)
            for (int j = 1; j <= FigureGridSize; ++j)
                if (old.Cell(i, j).Present) {
                    rowSum += i;
                    colSum += j;
                }
        // Doubled coordinates keep a midpoint between cells exact.
        for (int i = 1; i <= FigureGridSize; ++i)
            for (int j = 1; j <= FigureGridSize; ++j) {
                if (!old.Cell(i, j).Present) continue;
                // The sums are twice the midpoint. Rhombs at (2, 3) and (4, 3) give rowSum 6 and
                // colSum 6, so (2, 3) goes to (3, 4) and (4, 3) to (3, 2): top to right, bottom to
                // left. The halving is exact when rowSum and colSum are both even or both odd.
                const int row = (rowSum + (2 * j - colSum)) / 2;
                const int col = (colSum - (2 * i - rowSum)) / 2;
                // A pair at the grid's edge can turn out of it: (1, 1) and (1, 3) would send the
                // first to row 0.
                if (row < 1 || row > FigureGridSize || col < 1 || col > FigureGridSize)
                    throw std::out_of_range("turned rhomb leaves the figure grid");
                figure.Cell(row, col) = old.Cell(i, j);
            }
    }
    figure.FigType = old.FigType;
    figure.Rotation = newRotation;
}

void TCommon::RotateFallFigure(TFallFigure& figure, std::uint8_t newRotation) {
    Guarded(*this, "RotateFallFigure", [&] {
        // Leaves only the lambda; a single rhomb's turn is neither applied nor counted.
        if (figure.RhombCount <= 1) return;
        TurnFigureCells(figure, newRotation);
        CalcFallFigureHint();
        CountFigureRotation();
    });
}

// The Up key and the right button reach the figure also while the game is paused, behind the game
// menu and between figures; a turn then would move a figure nobody sees, or a landed one.
bool TCommon::FigureTurnAllowed() const {
    // A WinOperation that is null counts as no open window.
    const bool windowOpen = WinOperation && WinOperation->WinExists;
    return ScreenType == ST_GAME && !windowOpen && PauseEff.Running && FigureInPlay && FallFigure.Active;
}

void TCommon::RotateFallFigureByKey() {
    if (!FigureTurnAllowed()) return;
    // Read once before the turn: the check needs the rotation being left, the turn the one after
    // it.
    const std::uint8_t r = FallFigure.Rotation;
    if (CanRotateFallFigure(r)) RotateFallFigure(FallFigure, NextRotation(r));
}

void TCommon::CountFigureRotation() {
    // The last record is the one counted into; with no records the turn goes uncounted.
    if (!LevelStats.empty()) ++LevelStats.back().FFRotCount;
}
