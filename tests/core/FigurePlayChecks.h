// The checks every frame of a falling figure must pass: the figure overlaps no rhomb and no wall,
// a sideways change goes only through columns the figure may stand in, the fall passes no row,
// and a landing adds exactly the figure's rhombs to the board, each on a free rhomb cell. Each
// check gives the fault it found, or an empty text.
#pragma once

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/CommonUnit.h"
#include "platform/Input.h"

namespace FigurePlay {

constexpr std::uint8_t Down = 1u << isDown;
constexpr std::uint8_t Left = 1u << isLeft;
constexpr std::uint8_t Right = 1u << isRight;

inline std::string CellName(int row, int col) {
    std::ostringstream name;
    name << "(" << row << ", " << col << ")";
    return name.str();
}

// Every cell a figure rhomb covers or reaches into with its tips must hold neither a rhomb nor a
// wall; empty when none does.
inline std::string OverlapFault(const TCommon& g) {
    const TFallFigure& f = g.FallFigure;
    for (int i = 1; i <= FigureGridSize; ++i)
        for (int j = 1; j <= FigureGridSize; ++j) {
            if (!f.Cell(i, j).Present) continue;
            const TPoint at = f.BoardCell(i, j);
            const TPoint around[] = {{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
            for (TPoint d : around) {
                const TGameFieldCell& cell = g.Cell(at.Y + d.Y, at.X + d.X);
                if (cell.Occupied || cell.Wall)
                    return "the figure rhomb on " + CellName(at.Y, at.X) + " overlaps the " +
                           (cell.Occupied ? "rhomb" : "wall") + " on " + CellName(at.Y + d.Y, at.X + d.X);
            }
        }
    return {};
}

// One frame of sideways movement from the figure as it stood before the frame (turned, if the
// frame turned it) to where it stands after: the column moves only the way a held key points
// (not at all in a glide), by no more columns than the frame's step can carry the pixel across,
// and through no column the figure could not stand in on the row it moved along.
inline std::string SidewaysFault(const TCommon& g, const TFallFigure& before, std::uint8_t keys, double dt) {
    const int from = before.CellPos.X;
    const int to = g.FallFigure.CellPos.X;
    const bool left = (keys & Left) && !(keys & Right);
    const bool right = (keys & Right) && !(keys & Left);
    const std::string move = "column " + std::to_string(from) + " to " + std::to_string(to);
    if (left ? to > from : right ? to < from : to != from) return "a frame's move the wrong way: " + move;
    // The pixel travels at most 110 px/s; the column may lead it by one more.
    const int most = int(std::ceil(110 * dt / 18)) + 1;
    if (std::abs(to - from) > most) return "a frame's move of more columns than its step walks: " + move;
    const int step = to < from ? -1 : 1;
    for (int c = from; c != to; c += step)
        if (!g.CanPlaceFallFigure(before, {c + step, before.CellPos.Y}))
            return "a frame's move through column " + std::to_string(c + step) +
                   " where the figure may not stand: " + move;
    return {};
}

// The fall goes row by row.
inline std::string FallFault(const TCommon& g, const TFallFigure& before) {
    const int rows = g.FallFigure.CellPos.Y - before.CellPos.Y;
    if (rows < 0 || rows > 1) return "a frame's fall of " + std::to_string(rows) + " rows";
    return {};
}

// The board after a landing is the board before it with exactly the figure's rhombs added, each
// on a rhomb cell that was free.
inline std::string LandingFault(const TGameField& before, const TFallFigure& figure, const TCommon& g) {
    TGameField expected = before;
    for (int i = 1; i <= FigureGridSize; ++i)
        for (int j = 1; j <= FigureGridSize; ++j) {
            const TFallFigureCell& rhomb = figure.Cell(i, j);
            if (!rhomb.Present) continue;
            const TPoint at = figure.BoardCell(i, j);
            if (!TCommon::OnBoard(at.Y, at.X) || !TCommon::IsRhombCell(at.Y, at.X))
                return "a figure rhomb landed on " + CellName(at.Y, at.X) + ", no rhomb cell";
            TGameFieldCell& cell = expected[std::size_t(at.Y)][std::size_t(at.X)];
            if (cell.Occupied || cell.Wall)
                return "a figure rhomb landed on the taken cell " + CellName(at.Y, at.X);
            cell.Occupied = 1;
            cell.Colour = rhomb.Colour;
            cell.RombT = rhomb.Kind;
            cell.LandingTag = g.Cell(at).LandingTag;
        }
    for (int r = 0; r < FieldRows; ++r)
        for (int c = 0; c < FieldCols; ++c) {
            const TGameFieldCell& want = expected[std::size_t(r)][std::size_t(c)];
            const TGameFieldCell& got = g.GameField[std::size_t(r)][std::size_t(c)];
            if (got.Occupied != want.Occupied || got.Colour != want.Colour || got.RombT != want.RombT ||
                got.Wall != want.Wall)
                return "after the landing the board differs on " + CellName(r, c);
        }
    return {};
}

} // namespace FigurePlay
