// Board settling and the drawing of moving blocks.
//
// The board settles in waves: once per frame, when something changed and nothing moves any more,
// the settling check lifts the hanging rhombs, or else slides the rhombs on the lower slopes, or
// else lets the level add rhombs, and only on a board where none of that happens asks for the
// next figure. Blocks in flight are drawn here at their offsets, and the animated kinds among
// their rhombs keep moving while they are off the board.
#include <cmath>
#include <cstdlib>
#include <exception>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"

namespace {

// Halves to the even neighbour, as every drawn double in the game.
// A bomb, a colour-taking rhomb or a colour-taking bomb pulses between frame 0 and top. The
// colour-taking bomb alone is not held within its strip; the drawing clamps its pattern.
void Pulse(TEffectRecord& e, double top, double rate, bool clamp, double dt) {
    if (e.Frame >= top)
        e.Var1 = -1;
    else if (Round(e.Frame) <= 0)
        e.Var1 = 1;
    e.Frame += e.Var1 * rate * dt;
    if (!clamp) return;
    if (Round(e.Frame) < 0) e.Frame = 0;
    if (Round(e.Frame) > top) e.Frame = top;
}

// Some late levels hold their protectors' glow back.
bool ProtectorGlows(const TCommon& game) {
    if (game.IsLevel(15, 5)) return Random(100) < 30;
    if (game.Level.Stage == 16 && game.Level.LevelNo != 3) return Random(100) % 2 == 1;
    return true;
}

// A protector carried in a block keeps turning its disks, pulses its small disk, glows when the
// pulse closes and fires when its time has come.
void AnimateProtector(TCommon& game, TEffectRecord& e, TPoint pixel, double dt) {
    e.Angle2 += 200 * dt;
    if (e.Angle2 > 256) e.Angle2 -= 256;
    e.Angle1 -= 100 * dt;
    if (e.Angle1 <= 0) e.Angle1 += 256;

    const int half = ImageListItem(ImageListPic::PROTECTOR_RHOMB_RED_smalldisk).FrameWidth() / 2;
    if (e.Var1 == -1 && e.Frame <= 0)
        e.Var1 = 1;
    else if (e.Var1 == 1 && e.Frame >= half)
        e.Var1 = -1;
    e.Frame += e.Var1 * 15 * dt;
    if (e.Frame > half) e.Frame = half;

    const TPoint from{FieldOrigin.X + pixel.X - 2 * game.CellWidth - 4,
                      FieldOrigin.Y + pixel.Y + game.CellHeight - 8};
    if (e.Frame <= 0) {
        e.Frame = 0;
        if (ProtectorGlows(game))
            game.AddSplintersScatteringEffect(game.ProtectorGlowEffects, ET_PROTECTORGLOW, e.Colour, from, 0);
    }

    if (game.CurTime < e.NextTime) return;
    // A block's protector fires at a figure level with it on either axis.
    if (e.Step == SM_AIMED || e.Step == SM_HOMING) {
        e.NextTime = game.NextAimedShotTime(e);
        game.LaunchProtectorBall(e, from, true);
    } else if (e.Step == SM_PROXIMITY) {
        e.NextTime = std::uint32_t(std::int64_t(game.CurTime) + e.Int1 + Random(e.Int2));
        const TPoint figure = game.FallFigure.PixelPos;
        if (std::abs(e.Pos.X - figure.X) < e.Var3 || std::abs(e.Pos.Y - figure.Y) < e.Var3)
            game.LaunchProtectorBall(e, from, false);
    }
}

void Animate(TCommon& game, const TRhombInfo& rhomb, TEffectRecord& e, TPoint pixel, double dt) {
    switch (rhomb.Kind) {
    case RT_BOMB:
        Pulse(e, 7, 12, true, dt);
        return;
    case RT_MTT:
        if (e.Colour != RC_NONE) {
            Pulse(e, 9, 14, true, dt);
        } else {
            e.ImageIndex = ImageListPic::MTTRHOMB_CLEAR; // the clear colour-taking rhomb
            e.Frame = 0;
        }
        return;
    case RT_MTTBOMB:
        if (rhomb.Colour != RC_NONE)
            Pulse(e, 7, 14, false, dt);
        else
            e.Frame = 0;
        return;
    default:
        if (e.RhombType == RT_PROTECTOR) AnimateProtector(game, e, pixel, dt);
        return;
    }
}

} // namespace

void TCommon::CheckForFreeAndSlidingRhombs() {
    Guarded(*this, "CheckForFreeAndSlidingRhombs", [&] {
        if (FieldChanged == 0) return;
        // The request is used up even when something still moving ends the check: whatever
        // moves requests the next check itself when it is done.
        FieldChanged = 0;
        // Blocks wait while a figure falls (their steps stand still meanwhile), so none may lift
        // out from under it: the rhombs a late super disk's cut leaves hanging are looked at once
        // the figure has landed, whose landing asks for the next check itself.
        if (FigureInPlay != 0) return;
        if (ClonePiecesExpected != 0 || SuperRhombDone == 0) return;
        if (!FreeBlocks.empty() || !LeftSlidBlocks.empty() || !RightSlidBlocks.empty()) return;
        if (!BombChains.empty()) return;
        // An add action under way asks for the next check itself once its rhombs have come to
        // rest; a crush or an explosion at the top meanwhile must not bring the next figure.
        if (!MoveUpBlocks.empty() || DOWNAddRhombsCount != 0) return;

        if (FoundFreeRhombs()) {
            InitFreeRBlocks();
            return;
        }
        // Both slopes are searched, so that their blocks slide together.
        const bool left = FoundSlidingRhombs_L();
        const bool right = FoundSlidingRhombs_R();
        bool settled = !left && !right;
        if (settled && CheckForAddRhombs()) settled = false;
        // While the finale runs the level end may already be cleared, and no figure may come.
        if (settled && !LevelEndDeceleration.Active && Finale.eff.Finished) ScheduleNextFallFigure(0);
    });
}

void TCommon::ShowBlock(TRhombBlock& block, std::int8_t XSign, double dt, std::int8_t YSign) {
    Guarded(*this, "ShowBlock", [&] {
        for (TRhombInfo& rhomb : block.Rhombs) {
            const TPoint corner = CellToScreen(rhomb.Cell);
            const TPoint pixel{corner.X + Round(XSign * block.OffsetX),
                               corner.Y + Round(YSign * block.OffsetY)};
            if (AnimatedKinds.Has(rhomb.Kind)) Animate(*this, rhomb, rhomb.eff, pixel, dt);
            DrawBlockRhomb(rhomb.Colour, rhomb.Kind, pixel, rhomb.eff);
        }
    });
}

void TCommon::DrawBlockRhomb(std::uint8_t colour, std::uint8_t kind, TPoint pixel, const TEffectRecord& eff) {
    if (!MainFormExists()) throw GraphicsError("the main form does not exist");
    TSurface& target = BackBuffer();
    const auto still = [&](int item) { ImageListItem(item).Draw(target, pixel.X, pixel.Y, 0); };
    const auto pulsing = [&](int item) {
        ImageListItem(item).Draw(target, pixel.X, pixel.Y, Round(eff.Frame));
    };
    switch (kind) {
    case RT_NORMAL:
        still(ColourItem(ImageListPic::ROMB_RED, colour));
        return;
    case RT_BOMB:
        pulsing(ColourItem(ImageListPic::BOMB_RED, colour));
        return;
    case RT_MTT:
        if (colour == RC_NONE)
            still(ImageListPic::MTTRHOMB_CLEAR);
        else
            pulsing(ColourItem(ImageListPic::MTT_RHOMBRED, colour));
        return;
    case RT_TRG:
        still(ColourItem(ImageListPic::TRG_RHOMBRED, colour));
        return;
    case RT_MTTBOMB:
        if (colour == RC_NONE)
            still(ImageListPic::MTTBOMBRHOMBRED);
        else
            pulsing(ColourItem(ImageListPic::MTTBOMBRHOMBRED, colour));
        return;
    case RT_ARMOURED:
        still(ColourItem(ImageListPic::ARMOUREDRHOMB_RED, colour));
        return;
    case RT_SOLID:
        still(ImageListPic::SOLIDRHOMB);
        return;
    case RT_PROTECTOR: {
        still(eff.ImageIndex);
        const int cx = pixel.X + CellWidth, cy = pixel.Y + CellHeight;
        const TImageItem& bigDisk =
            ImageListItem(ColourItem(ImageListPic::PROTECTOR_RHOMB_RED_bigdisk, colour));
        bigDisk.DrawRotate(target, cx, cy, bigDisk.FrameWidth(), bigDisk.FrameHeight(), 0, Round(eff.Angle1));
        const TImageItem& smallDisk =
            ImageListItem(ColourItem(ImageListPic::PROTECTOR_RHOMB_RED_smalldisk, colour));
        const int shrink = Round(eff.Frame);
        smallDisk.DrawRotate(target, cx, cy, smallDisk.FrameWidth() - shrink,
                             smallDisk.FrameHeight() - shrink, 0, Round(eff.Angle2));
        return;
    }
    default: // the empty cell, the cloner and the super rhomb never ride in a block
        return;
    }
}
