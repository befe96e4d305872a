// The cloner: a landed cloner rests as an ordinary rhomb of its colour and sends eight pieces to
// its eight neighbour cells; every neighbour of a cloneable kind takes the cloner's colour as its
// piece arrives, and once all of them have arrived the run search follows. The help page's
// pulsing cloner picture is here too.
#include <cmath>
#include <numbers>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "windows/GameWindowsUnit.h"

namespace {

constexpr std::uint8_t ClonedTag = 255; // the run search counts a cloned rhomb as new
constexpr double FrozenFrame = 315;     // a piece this far on stays where it is
constexpr double ReachDist = 31;        // px flown when a piece reaches its neighbour
constexpr double FullHalfSize = 18;     // the neighbour's new picture, fully grown
constexpr double GrowRate = 34;         // px per second of each half size
constexpr double CircleUntilFrame = 80;
constexpr int PulseTop = 11;
constexpr double PulseRate = 24;

// Piece k flies in direction k of a burst and serves neighbour k, at right angles to its flight.
constexpr TPoint Neighbours[8] = {{-2, 0}, {-1, -1}, {0, -2}, {1, -1}, {2, 0}, {1, 1}, {0, 2}, {-1, 1}};

// The red picture of a cloneable kind; the piece's colour is counted on from it.
std::int16_t ClonedPicture(std::uint8_t kind) {
    switch (kind) {
    case RT_BOMB:
        return ImageListPic::BOMB_RED;
    case RT_TRG:
        return ImageListPic::TRG_RHOMBRED;
    case RT_ARMOURED:
        return ImageListPic::ARMOUREDRHOMB_RED;
    case RT_PROTECTOR:
        return ImageListPic::PROTECTOR_RHOMB_RED;
    default:
        return ImageListPic::ROMB_RED;
    }
}

double SinDeg(double degrees) {
    return std::sin(degrees * std::numbers::pi / 180);
}

// The screen pixel of a cell's top-left: on the help page's board inside the help window, or on
// the game's board.
TPoint PieceCellPixel(const TCommon& game, TPoint cell, bool help) {
    if (!help || !WinOperation) return game.CellToScreen(cell);
    const TRect& r = WinOperation->CurWindow.Rect;
    return {r.Left + 211 + CellPixels * cell.X, r.Top - 70 + CellPixels * cell.Y};
}

} // namespace

void TCommon::SetNeighbourEffectImage(std::size_t piece, TPoint target, std::uint8_t kind) {
    TEffectRecord& e = CloneEffects[piece];
    e.StateFlag = 1;
    e.Target = target;
    e.ImageIndex = ClonedPicture(kind);
    if (kind == RT_BOMB || kind == RT_PROTECTOR) {
        const std::int32_t sprite = FindEffectByCell(RhombSpriteEffects, target);
        if (sprite >= 0) e.Step = std::int16_t(Round(RhombSpriteEffects[std::size_t(sprite)].Frame));
    }
}

void TCommon::StartRhombImpactEffect(TPoint cell, std::uint8_t colour) {
    Guarded(*this, "StartRhombImpactEffect", [&] {
        CloneEffects.clear();
        CloneCount = 0;
        ClonePiecesExpected = 0;
        ClonePiecesLanded = 0;
        const TPoint origin = PieceCellPixel(*this, cell, CurWindowName() == WN_HELP);
        const std::size_t first = CloneEffects.size();
        AddSplintersScatteringEffect(CloneEffects, ET_CLONEPIECE, colour, origin, 0);
        for (std::size_t k = 0; k < 8 && first + k < CloneEffects.size(); ++k) {
            const TPoint target{cell.X + Neighbours[k].X, cell.Y + Neighbours[k].Y};
            const TGameFieldCell& neighbour = Cell(target);
            TEffectRecord& e = CloneEffects[first + k];
            if (neighbour.Occupied && PlainKinds.Has(neighbour.RombT))
                SetNeighbourEffectImage(first + k, target, neighbour.RombT);
            else
                e.StateFlag = 0;
            e.Colour = colour;
            e.RhombType = neighbour.Occupied ? neighbour.RombT : std::uint8_t(RT_NONE);
            if (e.StateFlag == 1) ++ClonePiecesExpected;
        }
    });
}

// The neighbour takes the cloner's colour: its sprite or rotation record, or its picture on the
// board, and the cell itself. The kind is read as it is now: the cloner's own run search may
// have stripped an armoured neighbour while the piece was on its way.
void TCommon::CloneOntoTarget(const TEffectRecord& piece) {
    const TPoint target = piece.Target;
    TGameFieldCell& cell = Cell(target);
    const std::uint8_t kind = cell.RombT;
    if (!PlainKinds.Has(kind)) return;
    const std::uint8_t colour = piece.Colour;
    if (kind == RT_BOMB || kind == RT_PROTECTOR) {
        const std::int32_t sprite = FindEffectByCell(RhombSpriteEffects, target);
        if (sprite >= 0) {
            TEffectRecord& s = RhombSpriteEffects[std::size_t(sprite)];
            s.Colour = colour;
            s.ImageIndex = std::int16_t(ColourItem(ClonedPicture(kind), colour));
        }
    } else if (kind == RT_TRG && FindEffectByCell(TRGRotationEffects, target) >= 0) {
        TEffectRecord& r = TRGRotationEffects[std::size_t(FindEffectByCell(TRGRotationEffects, target))];
        r.Colour = colour;
        r.ImageIndex = std::int16_t(ColourItem(ImageListPic::TRG_RHOMBRED, colour));
    } else {
        WriteRhomb(target, kind, colour, false);
    }
    cell.Occupied = 1;
    cell.Colour = colour;
    cell.RombT = kind;
    cell.LandingTag = ClonedTag;
}

// Once every piece with a neighbour has arrived, the board is looked at as after a landing.
void TCommon::ClonePiecesArrived(const TEffectRecord& piece) {
    if (ClonePiecesExpected == 0 || ClonePiecesExpected != ClonePiecesLanded) return;
    ClonePiecesExpected = 0;
    if (piece.Mode == EM_HELP) return;
    if (!BombChains.empty() || !FreeBlocks.empty() || !LeftSlidBlocks.empty() || !RightSlidBlocks.empty())
        return;
    ReInitializeMTTRHombs();
    if (FoundAdjacentRhombs(true))
        DestroyAdjacentRhombs();
    else
        FieldChanged = 1;
}

bool TCommon::AdvanceClonePiece(std::size_t W, double dt) {
    TEffectRecord& e = CloneEffects[W];
    if (e.Frame >= FrozenFrame) return false;
    if (e.Frame > 45) {
        e.Frame += 45 * dt;
        e.Alpha += 400 * dt;
        e.Dist += 45 * dt;
    } else {
        e.Frame += 146 * dt;
        e.Dist += 90 * dt;
    }
    e.OffsetX = SinDeg(e.AngleA) * e.Dist;
    e.OffsetY = SinDeg(e.AngleB) * e.Dist;
    bool ended = false;
    if (e.StateFlag == 1 && e.Dist >= ReachDist) {
        if (Cell(e.Target).Occupied) {
            if (e.TargetXF < FullHalfSize) {
                e.TargetXF += GrowRate * dt;
                e.TargetYF += GrowRate * dt;
            }
            if (e.TargetXF >= FullHalfSize) {
                e.StateFlag = 0;
                if (e.Mode != EM_HELP) CloneOntoTarget(e);
                // The help's cloner example waits for its first piece to land.
                if (CurWindowName() == WN_HELP && WinOperation) WinOperation->Help.Anim.CloneStepDone = 1;
                ++ClonePiecesLanded;
                ended = true;
            }
        } else {
            // The neighbour went while the piece was on its way: nothing to colour, and a picture
            // that had begun to grow must not stay behind on the empty cell.
            e.StateFlag = 0;
            ++ClonePiecesLanded;
            ended = e.TargetXF > 0;
        }
    }
    ClonePiecesArrived(CloneEffects[W]);
    return ended;
}

bool TCommon::AdvanceClonePulse(std::size_t W, double dt) {
    TEffectRecord& e = ClonePulseEffects[W];
    if (e.Frame >= PulseTop)
        e.Var1 = -1;
    else if (Round(e.Frame) == 0)
        e.Var1 = 1;
    e.Frame += e.Var1 * PulseRate * dt;
    if (e.Frame < 0) e.Frame = 0;
    if (e.Frame > PulseTop) e.Frame = PulseTop;
    return false;
}

void TCommon::DrawClonePulse(TSurface& target, const TEffectRecord& e) const {
    ImageListItem(e.ImageIndex).Draw(target, e.Pos.X, e.Pos.Y, Round(e.Frame));
}

void TCommon::DrawClonePiece(TSurface& target, const TEffectRecord& e) const {
    const int x = Round(e.Pos.X + e.SignX * e.OffsetX);
    const int y = Round(e.Pos.Y + e.SignY * e.OffsetY);
    if (e.Frame <= CircleUntilFrame) {
        const TImageItem& circle = FlareItem(ColourItem(FlarePic::CIRCLE_RED, e.Var1 + RC_RED));
        circle.DrawAlpha(target, Bounds(x, y, circle.FrameWidth(), circle.FrameHeight()), 0,
                         std::max(0, 150 - Round(e.Alpha)));
        const TImageItem& glow = FlareItem(ColourItem(FlarePic::CloningGlow_RED, e.Var1 + RC_RED));
        glow.DrawAdd(target, Bounds(x, y, glow.FrameWidth(), glow.FrameHeight()), 0,
                     std::max(0, 255 - Round(e.Alpha)));
    }
    if (e.Dist < ReachDist) return;
    const int w = 2 * Round(e.TargetXF);
    const int h = 2 * Round(e.TargetYF);
    if (w <= 0 || h <= 0) return;
    const TPoint corner = PieceCellPixel(*this, {e.Target.X + 1, e.Target.Y + 1}, e.Mode == EM_HELP);
    ImageListItem(e.ImageIndex + e.Var1)
        .StretchDraw(target, Bounds(Round(corner.X - e.TargetXF), Round(corner.Y - e.TargetYF), w, h),
                     e.Step);
}
