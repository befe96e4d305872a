// Moving the falling figure: its fall, the sideways moves and glides, and steering by keyboard
// and mouse.
//
// The figure holds its place twice: as a board cell (CellPos), which decides every collision, and
// as a screen pixel (PixelPos with the fractional LeftX, RightX and PixelY), which moves smoothly.
// The cell leads the pixel: moving left the figure's column is the one that holds its pixel, moving
// right (and falling) the next one.
#include <cmath>
#include <cstdlib>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "platform/Display.h"

namespace {

constexpr double KeyboardSideSpeed = 110; // px/s
constexpr double FastDropSpeed = 300;     // px/s
constexpr double GlideSpeed = 28;         // px/s for each glide step
constexpr double MouseSideSpeed = 16;     // px per mouse step at the system's middle mouse speed

constexpr std::uint8_t KeyDown = 1u << isDown;
constexpr std::uint8_t KeyLeft = 1u << isLeft;
constexpr std::uint8_t KeyRight = 1u << isRight;

} // namespace

// ----- Position ----------------------------------------------------------------------------------

bool TCommon::CanPlaceFallFigure(const TFallFigure& figure, TPoint cellPos) const {
    for (int i = 1; i <= FigureGridSize; ++i)
        for (int j = 1; j <= FigureGridSize; ++j) {
            if (!figure.Cell(i, j).Present) continue;
            const int r = cellPos.Y + i - 1;
            const int c = cellPos.X + j - 1;
            // A rhomb covers its own cell and reaches with its tips into the four cells around
            // it: a rhomb or a wall on any of them would overlap it. The cell above counts as much
            // as the one below, or a figure could pass into a rhomb that hangs over its way.
            for (const TGameFieldCell* n :
                 {&Cell(r, c), &Cell(r + 1, c), &Cell(r, c + 1), &Cell(r, c - 1), &Cell(r - 1, c)}) {
                if (n->Occupied) return false;
                if (n->Wall) return false;
            }
        }
    return true;
}

void TCommon::SetFallFigurePos(TPoint cellPos) {
    FallFigure.CellPos = cellPos;
    CalcFallFigureScreenPos();
}

void TCommon::CalcFallFigureScreenPos() {
    FallFigure.PixelPos = CellToScreen(FallFigure.CellPos);
}

// Moves the figure sideways on to column, keeping its pixel Y.
//
// A long frame can carry the pixel across more than one column in one step. Every column on the
// way is then tried in turn and the figure stops before the first it may not enter, so it never
// jumps over a rhomb or a wall; at such a stop its pixel rests on the cell it reached.
TCommon::TSideStep TCommon::MoveFallFigureToColumn(int column, int pixelX) {
    TFallFigure& f = FallFigure;
    const int y = f.PixelPos.Y;
    const int row = f.CellPos.Y;
    if (std::abs(column - f.CellPos.X) <= 1) {
        if (!CanPlaceFallFigure(f, {column, row})) return TSideStep::Refused;
        SetFallFigurePos({column, row});
        f.PixelPos = {pixelX, y};
        return TSideStep::Reached;
    }
    const int step = column < f.CellPos.X ? -1 : 1;
    const int start = f.CellPos.X;
    while (f.CellPos.X != column && CanPlaceFallFigure(f, {f.CellPos.X + step, row}))
        SetFallFigurePos({f.CellPos.X + step, row});
    if (f.CellPos.X == column) {
        f.PixelPos = {pixelX, y};
        return TSideStep::Reached;
    }
    if (f.CellPos.X == start) return TSideStep::Refused;
    f.PixelPos.Y = y;
    return TSideStep::Stopped;
}

// ----- One tick of movement ----------------------------------------------------------------------

void TCommon::MoveFallFigure(std::uint8_t keys, bool mouse, bool fall, double dt) {
    Guarded(*this, "MoveFallFigure", [&] {
        TFallFigure& f = FallFigure;
        const double s = mouse ? dt * MouseSideSpeed * 10 / MouseSpeed : dt * KeyboardSideSpeed;
        const bool left = (keys & KeyLeft) != 0;
        const bool right = (keys & KeyRight) != 0;
        // Pressing one direction ends the move the other way at once, before either branch below
        // can turn that move into a glide which would pull the figure back.
        if (left && !right) f.MovingRight = f.GlideRight = 0;
        if (right && !left) f.MovingLeft = f.GlideLeft = 0;

        if (left && !right) {
            FFHint.Active = 0;
            f.LeftX = f.MovingLeft ? f.LeftX - s : f.PixelPos.X - s;
            f.GlideLeft = 0;
            f.MovingLeft = 1;
            const int x = Round(f.LeftX);
            if (x != f.PixelPos.X) {
                const TSideStep moved = MoveFallFigureToColumn(ScreenToCell(x, 1), x);
                if (moved == TSideStep::Refused) f.LeftX += s;
                if (moved == TSideStep::Stopped) f.LeftX = f.PixelPos.X;
            }
            f.LeftTarget = CellToScreen(f.CellPos);
        } else {
            if (f.MovingLeft) {
                f.GlideLeft = 1;
                f.MovingLeft = 0;
            }
            OperateFFFreeMoving(dt);
        }

        if (right && !left) {
            FFHint.Active = 0;
            f.RightX = f.MovingRight ? f.RightX + s : f.PixelPos.X + s;
            f.GlideRight = 0;
            f.MovingRight = 1;
            const int x = Round(f.RightX);
            if (x != f.PixelPos.X) {
                const TSideStep moved = MoveFallFigureToColumn(ScreenToCell(x, 1) + 1, x);
                if (moved == TSideStep::Refused) f.RightX -= s;
                if (moved == TSideStep::Stopped) f.RightX = f.PixelPos.X;
            }
            f.RightTarget = CellToScreen(f.CellPos);
        } else {
            if (f.MovingRight) {
                f.GlideRight = 1;
                f.MovingRight = 0;
            }
            OperateFFFreeMoving(dt);
        }

        if (fall) FallFigureStep(keys, dt);
    });
}

void TCommon::FallFigureStep(std::uint8_t keys, double dt) {
    TFallFigure& f = FallFigure;
    double step = dt * f.FallSpeed;
    if ((keys & KeyDown) && Round(dt * f.FallSpeed) < Round(dt * FastDropSpeed)) step = dt * FastDropSpeed;
    f.PixelY += step;
    int y = Round(f.PixelY);
    // A long frame falls at most nine tenths of a cell, so that no row is ever passed unseen.
    if (y - f.PixelPos.Y >= CellHeight) {
        f.PixelY = f.PixelY - step + CellHeight * 0.9;
        y = Round(f.PixelY);
    }
    if (y == f.PixelPos.Y) return;
    const int r = ScreenToCell(y, 2) + 1;
    if (CanPlaceFallFigure(f, {f.CellPos.X, r})) {
        const int x = f.PixelPos.X;
        SetFallFigurePos({f.CellPos.X, r});
        f.PixelPos = {x, y};
    } else {
        f.PixelPos = CellToScreen(f.CellPos);
        FixFallFigure();
    }
}

// A glide goes column by column like a held key, so that a glide that has far to go cannot jump
// over a place the figure may not enter: it ends in the last column it could reach.
void TCommon::OperateFFFreeMoving(double dt) {
    Guarded(*this, "OperateFFFreeMoving", [&] {
        TFallFigure& f = FallFigure;
        const double a = dt * GlideSpeed;
        if (f.GlideLeft) {
            f.LeftX -= a;
            const int x = Round(f.LeftX);
            if (x != f.PixelPos.X) {
                if (f.LeftTarget.X < x) {
                    if (MoveFallFigureToColumn(ScreenToCell(x, 1), x) != TSideStep::Reached) {
                        f.PixelPos = CellToScreen(f.CellPos);
                        f.GlideLeft = 0;
                    }
                } else {
                    SetFallFigurePos(f.CellPos);
                    f.GlideLeft = 0;
                    CalcFallFigureHint();
                }
            }
        }
        if (f.GlideRight) {
            f.RightX += a;
            const int x = Round(f.RightX);
            if (x != f.PixelPos.X) {
                if (x < f.RightTarget.X) {
                    if (MoveFallFigureToColumn(ScreenToCell(x, 1) + 1, x) != TSideStep::Reached) {
                        f.PixelPos = CellToScreen(f.CellPos);
                        f.GlideRight = 0;
                    }
                } else {
                    SetFallFigurePos(f.CellPos);
                    f.GlideRight = 0;
                    CalcFallFigureHint();
                }
            }
        }
    });
}

void TCommon::WriteFallFigureRhombs() {
    for (int i = 1; i <= FigureGridSize; ++i)
        for (int j = 1; j <= FigureGridSize; ++j) {
            const TFallFigureCell& rhomb = FallFigure.Cell(i, j);
            if (rhomb.Present) WriteRhomb(FallFigure.BoardCell(i, j), rhomb.Kind, rhomb.Colour, false);
        }
}

// ----- Steering ----------------------------------------------------------------------------------

void TCommon::SteerFallFigure(double dt) {
    if (!FigureInPlay || !FallFigure.Active) return;
    // With keyboard control off the key states are not sampled any more; a key that was held when
    // it was switched off must not go on steering.
    const TDXInputStates states = KeyboardControl ? FormInputStates() : TDXInputStates{};
    if (!states.IsEmpty()) {
        const std::uint8_t keys = states.Directions();
        if (keys != 0) {
            if (KeyCtrlStat.Int3 == 0) {
                KeyCtrlStat.Int4 = std::int32_t(CurTime - 1);
                if ((keys & KeyDown) && !LevelStats.empty()) ++LevelStats.back().FFDownCount;
            }
            KeyCtrlStat.Int3 = std::int32_t(CurTime - std::uint32_t(KeyCtrlStat.Int4));
        }
        MoveFallFigure(keys, false, true, dt);
    } else {
        if (KeyCtrlStat.Int3 != 0) {
            SessionStat.KCtrlTime += std::uint32_t(KeyCtrlStat.Int3);
            KeyCtrlStat.Int3 = 0;
        }
        OperateMouseMove(dt);
    }
}

void TCommon::OperateMouseMove(double dt) {
    Guarded(*this, "OperateMouseMove", [&] {
        if (std::abs(MouseNow.X - MouseRef.X) > 1) MouseRef.X = MouseNow.X;
        if (std::abs(MouseNow.Y - MouseRef.Y) > 1) MouseRef.Y = MouseNow.Y;
        MouseNow = GetCursorPos();
        if (MouseControl) {
            MouseShift = MouseNow.X - MouseRef.X;
            if (MouseShift != 0) MouseMovingRight = MouseShift > 0 ? 1 : 0;
        }
        std::uint8_t keys = MouseButtonHeld ? KeyDown : 0;
        const int n = std::abs(MouseShift);
        if (n <= 1) {
            MoveFallFigure(keys, true, true, dt);
        } else {
            keys = MouseMovingRight ? KeyRight : KeyLeft;
            for (int step = 0; step < n; ++step)
                MoveFallFigure(keys, true, false, dt);
            MoveFallFigure(keys, true, true, dt);
        }
        if (keys != 0) {
            if (MouseCtrlStat.Int3 == 0) {
                MouseCtrlStat.Int4 = std::int32_t(CurTime - 1);
                if ((keys & KeyDown) && !LevelStats.empty()) ++LevelStats.back().FFDownCount;
            }
            MouseCtrlStat.Int3 = std::int32_t(CurTime - std::uint32_t(MouseCtrlStat.Int4));
        } else if (MouseCtrlStat.Int3 != 0) {
            SessionStat.MCtrlTime += std::uint32_t(MouseCtrlStat.Int3);
            MouseCtrlStat.Int3 = 0;
        }
        if (n >= 2) MouseRef = MouseNow;
        MouseShift = 0;
    });
}

// The cursor stays 20 pixels inside the frame while the game is played: in full screen and in a
// window alike, since the cursor is held in frame coordinates.
void TCommon::CorrectMousePos() {
    Guarded(*this, "CorrectMousePos", [&] {
        constexpr int Margin = 20;
        const TPoint p = GetCursorPos();
        const bool inside =
            p.X > Margin && p.X < FrameWidth - Margin && p.Y > Margin && p.Y < FrameHeight - Margin;
        if (inside) return;
        const TPoint centre{FrameWidth / 2, FrameHeight / 2};
        SetCursorPos(centre);
        MouseNow = centre;
        MouseRef.X = centre.X;
    });
}
