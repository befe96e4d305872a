// The falling figure: its record, the fixed shape table and the tables that decide whether a
// figure may turn.
//
// A figure is a 5 x 5 grid of cells holding three rhombs (fewer once protector shots have hit
// it). Grid cells are counted from 1, as the tables below are written: grid cell (i, j) of a
// figure whose CellPos is (X, Y) lies on board cell (row Y + i - 1, column X + j - 1).
#pragma once

#include <array>
#include <cstdint>

#include "core/BoardTypes.h"

constexpr int FigureGridSize = 5;
constexpr int FigureTypeCount = 3;
constexpr int FigureRotationCount = 4;
constexpr int FigureRhombCount = 3;

struct TFallFigureCell {
    std::uint8_t Present = 0; // 1 = this grid cell holds a rhomb
    std::uint8_t Colour = 0;  // RC_RED .. RC_WHITE
    std::uint8_t Kind = 0;    // RT_NORMAL, RT_BOMB, RT_CLONER or RT_SUPER
    std::uint8_t Ordinal = 0; // 1..3 in the reading order of the shape the figure was made in; 0 empty
    double Phase = 0;         // bomb 0..7, cloner 0..11, super rhomb: disk angle (256 a turn)
    double SecondPhase = 0;   // the super rhomb's counter-turning disk
    std::int16_t Frame = 0;
    std::int16_t SecondFrame = 0;
    std::int16_t Dir = 0; // +1 or -1: direction of the back-and-forth animation
    friend bool operator==(const TFallFigureCell&, const TFallFigureCell&) = default;
};

struct TFallFigure {
    std::array<std::array<TFallFigureCell, FigureGridSize>, FigureGridSize> Cells{};
    std::uint8_t FigType = 0; // 1 V, 2 diagonal, 3 straight
    std::uint8_t Active = 0;  // 1 while a figure exists and falls
    std::uint8_t RhombCount = 0;
    TByteSet RhombSet; // ordinals still in the figure
    TPoint CellPos;    // board cell of grid cell (1, 1)
    TPoint PixelPos;   // screen pixel of grid cell (1, 1)
    std::int32_t ExhaustLastY = 0;
    std::int16_t FallSpeed = 0; // px/s
    double SpeedLevel = 0;      // grows by the level's SpeedIncrement every 10 s
    double LeftX = 0;           // fractional pixel X of a move or glide to the left
    std::uint8_t MovingLeft = 0;
    std::uint8_t GlideLeft = 0;
    TPoint LeftTarget;
    double RightX = 0;
    std::uint8_t MovingRight = 0;
    std::uint8_t GlideRight = 0;
    TPoint RightTarget;
    double PixelY = 0; // fractional pixel Y of the fall
    std::uint8_t Rotation = 0;
    friend bool operator==(const TFallFigure&, const TFallFigure&) = default;

    // Grid cell (row, column), both 1..5.
    TFallFigureCell& Cell(int row, int col) { return Cells[std::size_t(row - 1)][std::size_t(col - 1)]; }
    const TFallFigureCell& Cell(int row, int col) const {
        return Cells[std::size_t(row - 1)][std::size_t(col - 1)];
    }
    // The board cell under grid cell (row, column).
    TPoint BoardCell(int row, int col) const { return {CellPos.X + col - 1, CellPos.Y + row - 1}; }
};

// A grid cell of the tables, (row, column); the turn tables reach one cell beyond the grid.
struct TGridCell {
    std::int8_t Row = 0;
    std::int8_t Col = 0;
    friend bool operator==(const TGridCell&, const TGridCell&) = default;
};

using TShapeCells = std::array<TGridCell, FigureRhombCount>;

// The rhombs of every shape [type 1..3][rotation 1..4], in reading order (row by row, left to
// right), which is the order that numbers a new figure's rhombs 1, 2, 3.
inline constexpr std::array<std::array<TShapeCells, FigureRotationCount>, FigureTypeCount> FigureShapeCells{{
    {{{{{3, 3}, {4, 2}, {4, 4}}},
      {{{2, 2}, {3, 3}, {4, 2}}},
      {{{2, 2}, {2, 4}, {3, 3}}},
      {{{2, 4}, {3, 3}, {4, 4}}}}},
    {{{{{2, 2}, {3, 3}, {4, 4}}},
      {{{2, 4}, {3, 3}, {4, 2}}},
      {{{2, 2}, {3, 3}, {4, 4}}},
      {{{2, 4}, {3, 3}, {4, 2}}}}},
    {{{{{3, 1}, {3, 3}, {3, 5}}},
      {{{1, 3}, {3, 3}, {5, 3}}},
      {{{3, 1}, {3, 3}, {3, 5}}},
      {{{1, 3}, {3, 3}, {5, 3}}}}},
}};

using TFigureShapeGrid = std::array<std::array<std::uint8_t, FigureGridSize>, FigureGridSize>;

// FigureShapes[type][rotation] as a 5 x 5 grid of bytes (1 = rhomb), all indices from 1.
constexpr TFigureShapeGrid FigureShapes(int type, int rotation) {
    TFigureShapeGrid grid{};
    for (TGridCell c : FigureShapeCells[std::size_t(type - 1)][std::size_t(rotation - 1)])
        grid[std::size_t(c.Row - 1)][std::size_t(c.Col - 1)] = 1;
    return grid;
}

// The clockwise quarter turn of a grid cell about the centre cell (3, 3).
constexpr TGridCell TurnGridCell(TGridCell c) {
    return {c.Col, std::int8_t(6 - c.Row)};
}

// Where each ordinal 1..3 stands at a rotation: the rotation-1 places turned a quarter for
// every rotation after the first. At rotation 3 the rhombs of types 2 and 3 lie on the cells of
// rotation 1 in reverse order.
constexpr TGridCell OrdinalPlace(int type, int rotation, int ordinal) {
    TGridCell c = FigureShapeCells[std::size_t(type - 1)][0][std::size_t(ordinal - 1)];
    for (int r = 1; r < rotation; ++r)
        c = TurnGridCell(c);
    return c;
}

// A short list of grid cells that must hold neither a wall nor a rhomb.
struct TClearCells {
    std::uint8_t Count = 0;
    std::array<TGridCell, 16> Cells{};
};

// Cells that must be clear for a three-rhomb figure to turn, [type][current rotation].
const TClearCells& TurnClearCells(int type, int rotation);
// Cells that must be clear for a two-rhomb figure to turn, [type][missing ordinal][current rotation].
const TClearCells& PairTurnClearCells(int type, int missingOrdinal, int rotation);

// ----- The draws that make a figure ----------------------------------------------------------
// Each takes the number already drawn, so that the rules can be checked number by number.

// The shape type for n = Random(101) and the level's type percentages.
std::uint8_t FigureTypeForDraw(int n, double type1Percent, double type2Percent);

struct TRhombKindChances {
    int Bomb = 0;   // out of 1000
    int Cloner = 0; // out of 1000
    int Super = 0;  // out of 1000
};

// The chances out of 1000 for the level's percentages.
TRhombKindChances RhombKindChances(double bombPercent, double clonerPercent, double superPercent);

// The kind for r = Random(1000); specialChosen tells that the figure already holds a cloner or a
// super rhomb, after which only bombs and ordinary rhombs are drawn.
std::uint8_t RhombKindForDraw(int r, const TRhombKindChances& chances, bool specialChosen);

// The colours a figure rhomb may take: the allowed set, or red to yellow when the level data
// allows none of the five colours; special kinds never take white.
TByteSet FigureColourChoice(const TByteSet& allowed, std::uint8_t kind);
