// One frame of the game screen: the board surface first, then everything that moves, each family
// at its fixed place. The order of the steps is the layering, so a later step paints over an
// earlier one.
//
// The frame is drawn in three guarded blocks around the game-over curtain, so that a fault in one
// family of effects costs at most the rest of its block and never the whole frame.
#include <cmath>
#include <exception>
#include <string>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "platform/PixelOps.h"
#include "windows/GameWindowsUnit.h"

namespace {

constexpr int GlowItem = ImageListPic::ROMB_NIL; // the landing-hint glow
constexpr int GlowMin = 50;
constexpr int GlowMax = 160;
constexpr double GlowRate = 300; // alpha per second
// A rhomb's picture spans two cell steps, so its centre lies one step right of and below its
// corner.
constexpr int RhombSize = 2 * CellPixels;
constexpr int BarBottomRow = 314; // the bar's lowest row, filled first
constexpr int BarAlpha = 190;
constexpr int ExhaustSpawnFall = 4; // px the figure falls between two sets of puffs
// Where the board-up mask covers rising blocks, relative to FieldOrigin.
constexpr TPoint BoardUpMaskOffset{36, 288};

// Draws the records of a list that pass the step's test, one by one, in list order.
template <class Passes, class Draw>
void DrawRecords(TCommon& game, TRenderStep step, const TEffsArray& effs, Passes passes, Draw draw) {
    for (std::size_t w = 0; w < effs.size(); ++w)
        if (passes(effs[w])) {
            game.TraceRender(step, int(w));
            draw(effs[w]);
        }
}

// The common record test: started, not finished, and visible by the rule given.
auto StartedAndVisible(const TCommon& game, TCommon::TEffectVisibility visibility) {
    // The test holds game by reference and must not outlive it.
    return [&game, visibility](const TEffectRecord& e) {
        return !e.Finished && e.Started && game.EffectAdvances(e, visibility);
    };
}

// For lists whose caller decides by itself, from helpCurrent or dialogOpen, whether to draw at
// all.
bool StartedUnfinished(const TEffectRecord& e) {
    return !e.Finished && e.Started;
}

} // namespace

// Notes which step drew which record, in drawing order, when RenderTrace is set; otherwise it
// costs one null test.
void TCommon::TraceRender(TRenderStep step, int record) {
    if (RenderTrace) RenderTrace->push_back({step, record});
}

// Swings the glow's alpha between 50 and 160, about 0.37 s each way, with Var1 keeping the
// direction between frames. From 158 a dt of 0.02 gives 164, which is cut to 160, and the next
// call then turns downward.
void TCommon::AdvanceHintGlow(double dt) {
    double& glow = FFHint.eff.Alpha;
    std::int16_t& direction = FFHint.eff.Var1;
    if (glow >= GlowMax) direction = -1;
    if (glow <= GlowMin) direction = 1;
    glow += direction == 1 ? GlowRate * dt : -GlowRate * dt;
    // The clamps keep a long frame from overshooting and leave the value exactly on the limit that
    // turns it.
    if (glow > GlowMax) glow = GlowMax;
    if (glow < GlowMin) glow = GlowMin;
}

// Frame means two things: for other sprites the picture to show, for a protector the number of
// pixels its small disk shrinks by. A protector is built from a still base and two disks, turned
// about one centre by Angle1 and Angle2 and painted in that order.
void TCommon::DrawRhombSprite(TSurface& target, const TEffectRecord& e) const {
    if (e.RhombType != RT_PROTECTOR) {
        ImageListItem(e.ImageIndex).Draw(target, e.Pos.X, e.Pos.Y, Round(e.Frame));
        return;
    }
    ImageListItem(e.ImageIndex).Draw(target, e.Pos.X, e.Pos.Y, 0);
    const TPoint centre{e.Pos.X + CellWidth, e.Pos.Y + CellHeight};
    const TImageItem& bigDisk =
        ImageListItem(ColourItem(ImageListPic::PROTECTOR_RHOMB_RED_bigdisk, e.Colour));
    bigDisk.DrawRotate(target, centre.X, centre.Y, bigDisk.FrameWidth(), bigDisk.FrameHeight(), 0,
                       Round(e.Angle1));
    // The small disk breathes: Frame is how much smaller than its picture it is drawn.
    const TImageItem& smallDisk =
        ImageListItem(ColourItem(ImageListPic::PROTECTOR_RHOMB_RED_smalldisk, e.Colour));
    // A 20 px picture with a Frame of 4.2 is drawn 16 px wide about the same centre.
    const int shrink = Round(e.Frame);
    smallDisk.DrawRotate(target, centre.X, centre.Y, smallDisk.FrameWidth() - shrink,
                         smallDisk.FrameHeight() - shrink, 0, Round(e.Angle2));
}

void TCommon::DrawMovingBlocks(TSurface& target, double dt) {
    for (std::vector<TRhombBlock>* blocks : {&FreeBlocks, &LeftSlidBlocks, &RightSlidBlocks})
        for (TRhombBlock& block : *blocks)
            if (block.Active) ShowBlock(block, 1, dt, 1);
    // A rising block comes up through the board's lower tip: the mask hides what is still below.
    for (TRhombBlock& block : MoveUpBlocks) {
        if (!block.Active) continue;
        // The mask goes on after the block, as it could hide nothing if it were drawn first.
        ShowBlock(block, 1, dt, -1);
        target.Draw(FieldOrigin.X + BoardUpMaskOffset.X, FieldOrigin.Y + BoardUpMaskOffset.Y,
                    Require(BoardUpMaskSurface, "BoardUpMaskSurface"), true);
    }
}

// A target still waiting to turn is drawn upright at angle 0; the caller lets unstarted records
// through for this.
void TCommon::DrawTargetRotation(TSurface& target, const TEffectRecord& e) const {
    const double angle = e.Started ? e.Angle1 : 0;
    ImageListItem(e.ImageIndex).DrawRotate(target, e.Pos.X, e.Pos.Y, RhombSize, RhombSize, 0, Round(angle));
}

// Lights each cell of DestroyList with the one alpha that AdvanceHintGlow has just set.
void TCommon::DrawHintGlow(TSurface& target) const {
    const TImageItem& glow = ImageListItem(GlowItem);
    const int alpha = Round(FFHint.eff.Alpha);
    for (const TPoint cell : DestroyList) {
        const TPoint p{FieldOrigin.X + cell.X * CellWidth, FieldOrigin.Y + cell.Y * CellHeight};
        // A target that is turning takes its glow with it.
        if (Cell(cell).RombT == RT_TRG) {
            // A target without a running rotation, whether r is negative or the record is not
            // started or already finished, falls through to the plain glow.
            const std::int32_t r = FindEffectByCell(TRGRotationEffects, cell);
            if (r >= 0) {
                const TEffectRecord& rotation = TRGRotationEffects[std::size_t(r)];
                if (rotation.Started && !rotation.Finished) {
                    glow.DrawRotateAlpha(target, p.X + CellWidth, p.Y + CellHeight, RhombSize, RhombSize, 0,
                                         Round(rotation.Angle1), alpha);
                    // Without this the cell would get an upright glow on top of the turned one.
                    continue;
                }
            }
        }
        glow.DrawAlpha(target, Bounds(p.X, p.Y, RhombSize, RhombSize), 0, alpha);
    }
}

void TCommon::DrawFallFigure(TSurface& target) {
    const TFallFigureCell* super = nullptr;
    int superRow = 0;
    int superCol = 0;
    for (int i = 1; i <= FigureGridSize; ++i)
        for (int j = 1; j <= FigureGridSize; ++j) {
            const TFallFigureCell& c = FallFigure.Cell(i, j);
            if (c.Present != 1) continue;
            const int x = FallFigure.PixelPos.X + (j - 1) * CellWidth;
            const int y = FallFigure.PixelPos.Y + (i - 1) * CellHeight;
            switch (c.Kind) {
            case RT_NORMAL:
                ImageListItem(ColourItem(ImageListPic::ROMB_RED, c.Colour)).Draw(target, x, y, 0);
                break;
            case RT_BOMB:
                ImageListItem(ColourItem(ImageListPic::BOMB_RED, c.Colour)).Draw(target, x, y, c.Frame);
                break;
            case RT_CLONER:
                ImageListItem(ColourItem(ImageListPic::CLONERRHOMB_RED, c.Colour))
                    .Draw(target, x, y, c.Frame);
                break;
            case RT_SUPER:
                // Rhombs drawn later in the loop could paint over its disks and exhaust, so only
                // its place is noted here and it is drawn last.
                super = &c;
                superRow = i;
                superCol = j;
                break;
            default:
                break;
            }
        }
    if (super) DrawFallingSuperRhomb(target, *super, superRow, superCol);
}

void TCommon::DrawFallingSuperRhomb(TSurface& target, const TFallFigureCell& c, int i, int j) {
    // The rhomb's corner is j - 1 steps from the figure's left edge and its centre one step
    // further, hence plain j, and likewise i.
    const TPoint centre{FallFigure.PixelPos.X + j * CellWidth, FallFigure.PixelPos.Y + i * CellHeight};
    ImageListItem(ImageListPic::SUPERRHOMB_DISK1)
        .DrawRotate(target, centre.X, centre.Y, RhombSize, RhombSize, 0, c.Frame);
    const TImageItem& disk2 = ImageListItem(ImageListPic::SUPERRHOMB_DISK2);
    disk2.DrawRotate(target, centre.X, centre.Y, disk2.FrameWidth(), disk2.FrameHeight(), 0, c.SecondFrame);
    const TImageItem& exhaust = FlareItem(FlarePic::EXHAUST);
    exhaust.DrawAdd(
        target,
        Bounds(centre.X - CellWidth, centre.Y - CellHeight, exhaust.FrameWidth(), exhaust.FrameHeight()), 0,
        c.SecondFrame);

    // Ties the puffs to the distance fallen and not to the frame rate. With ExhaustLastY at 100
    // nothing is added at 104, while at 105 four puffs are, and 105 becomes the new mark.
    if (FallFigure.PixelPos.Y - FallFigure.ExhaustLastY <= ExhaustSpawnFall) return;
    // Puffs are placed relative to the board's origin, unlike the screen positions above, and
    // start half a cell above the rhomb.
    const int x0 = FallFigure.PixelPos.X + (j - 1) * CellWidth - FieldOrigin.X;
    const int y0 = FallFigure.PixelPos.Y + (i - 1) * CellHeight - FieldOrigin.Y - CellHeight / 2;
    const int half = Round(CellWidth / 2.0);
    const int third = Round(CellWidth / 3.0);
    const struct {
        int dx;
        std::uint8_t param;
    } puffs[] = {{-half, 0}, {half, 2}, {third, 0}, {-third, 2}};
    // These join a list that RenderAfterGameOver draws, so puffs lie over the game-over curtain.
    for (const auto& puff : puffs)
        AddEffect(ExhaustEffects, ET_EXHAUST, {0, 0}, {x0 + puff.dx, y0}, 0, puff.param, "");
    FallFigure.ExhaustLastY = FallFigure.PixelPos.Y;
}

void TCommon::DrawRisingTexts(TSurface& target) {
    for (std::size_t w = 0; w < TextEffects.size(); ++w) {
        const TTextEffect& text = TextEffects[w];
        if (!text.Active || !text.Started || text.Finished) continue;
        TraceRender(RS_RISINGTEXTS, int(w));
        target.Draw(text.X, text.Y - Round(text.Rise), Require(text.Surface, "TextEffects surface"), true);
    }
}

// Paints one row of the bar per call, straight onto the board surface, where it stays. A level of
// 0 gives row 314, a level of 10 row 304. The board has already been copied to the target by then,
// so a new row shows from the next frame.
void TCommon::DrawCounterBarRow() {
    const int current = Round(RhombsCounterBar.Current);
    // Painting the same row again would blend it a second time and make it denser, so nothing
    // happens until the rounded level changes.
    if (current == Round(RhombsCounterBar.LastDrawn)) return;
    const TImageItem& full = ImageListItem(ImageListPic::SCALE_FULL);
    TSurface& field = Require(FieldSurface, "FieldSurface");
    const TRect pattern = full.FrameRect(0);
    const int width = full.FrameWidth();
    const int row = BarBottomRow - current;
    const int destY = CounterBarOrigin.Y + row;
    // Rows outside the bar's picture or the board surface are clipped away by the pixel access.
    for (int x = 0; x < width; ++x) {
        const TPixel s = full.Picture.Pixel(pattern.Left + x, pattern.Top + row);
        // Pixels in the key colour are left out, so the board shows through them.
        if (full.Transparent && pixelops::IsKey(s, full.TransparentColor)) continue;
        const int destX = CounterBarOrigin.X + x;
        field.PutPixel(destX, destY, pixelops::Blend(s, field.Pixel(destX, destY), BarAlpha));
    }
    RhombsCounterBar.LastDrawn = RhombsCounterBar.Current;
}

// Draws the layers below the game-over curtain, from the board up to the protectors' fire. With
// the help window current the board, blocks, figure and texts are left out, while sprites, cloner
// effects, explosions and splinters still go by their own visibility tests.
void TCommon::RenderBeforeGameOver(TSurface& target, double dt, bool helpCurrent, bool dialogOpen) {
    using V = TEffectVisibility;
    if (!helpCurrent) {
        TraceRender(RS_BOARD);
        target.Draw(ShakeOffset.X, ShakeOffset.Y, Require(FieldSurface, "FieldSurface"), false);
    }
    // Sprites are not asked whether they have started or finished; the visibility rule alone
    // decides.
    DrawRecords(
        *this, RS_RHOMBSPRITES, RhombSpriteEffects,
        [this](const TEffectRecord& e) { return EffectAdvances(e, V::Standard); },
        [&](const TEffectRecord& e) { DrawRhombSprite(target, e); });
    if (!helpCurrent) {
        TraceRender(RS_MOVINGBLOCKS);
        DrawMovingBlocks(target, dt);
        DrawRecords(
            *this, RS_TRGROTATION, TRGRotationEffects, [](const TEffectRecord& e) { return !e.Finished; },
            [&](const TEffectRecord& e) { DrawTargetRotation(target, e); });
        // The glow advances only while the hint is drawn, and before it is drawn, so the frame
        // shows the new alpha.
        if (FFHint.Active) {
            TraceRender(RS_HINTGLOW);
            AdvanceHintGlow(dt);
            DrawHintGlow(target);
        }
        if (FallFigure.Active && FigureInPlay) {
            TraceRender(RS_FALLFIGURE);
            DrawFallFigure(target);
        }
    }
    auto cloner = [&](const TEffectRecord& e) { DrawClonerEffect(target, e); };
    DrawRecords(
        *this, RS_CLONEPULSE, ClonePulseEffects,
        [this](const TEffectRecord& e) { return !e.Finished && EffectAdvances(e, V::Standard); }, cloner);
    DrawRecords(*this, RS_SUPERRHOMB, SuperRhombEffects, StartedAndVisible(*this, V::Standard), cloner);
    if (HintBox.Active) {
        TraceRender(RS_HINTBOX);
        DrawHintBox(target, dt);
    }
    DrawRecords(*this, RS_EXPLOSIONS, ExplodeEffects, StartedAndVisible(*this, V::StandardOrFinale),
                [&](const TEffectRecord& e) { DrawExplosion(target, e); });
    if (!helpCurrent && TextEffectsCount != 0) DrawRisingTexts(target);
    if (!helpCurrent) {
        TraceRender(RS_FIELDDROP);
        DrawFieldDrops(target);
        DrawRecords(*this, RS_DOWNDROP, DOWNAddRhombsEffects, StartedUnfinished,
                    [&](const TEffectRecord& e) { DrawDownAddDrop(target, e); });
        if (RhombsCounterBar.Visible) {
            TraceRender(RS_COUNTERBAR);
            DrawCounterBarRow();
        }
    }
    auto splinter = [&](const TEffectRecord& e) { DrawSplinterEffect(target, e); };
    DrawRecords(*this, RS_LIGHTNING, LightningEffects, StartedAndVisible(*this, V::StandardOrHint), splinter);
    DrawRecords(*this, RS_MTTSPLINTERS, MTTSplinterEffects, StartedAndVisible(*this, V::StandardOrHint),
                splinter);
    DrawRecords(*this, RS_TRGSPLINTERS, TRGSplinterEffects, StartedAndVisible(*this, V::StandardOrHint),
                splinter);
    DrawRecords(*this, RS_ARMOUREDSPLINTERS, ArmouredSplinterEffects, StartedAndVisible(*this, V::Standard),
                splinter);
    // StartedUnfinished knows nothing of windows, so this test is what keeps protector fire off an
    // open dialog.
    if (!dialogOpen) {
        auto protector = [&](const TEffectRecord& e) { DrawProtectorEffect(target, e); };
        DrawRecords(*this, RS_PROTECTORGLOW, ProtectorGlowEffects, StartedUnfinished, protector);
        DrawRecords(*this, RS_PROTFB, ProtFBEffects, StartedUnfinished, protector);
        DrawRecords(*this, RS_PROTFBEXHAUST, ProtFBExhaustEffects, StartedUnfinished, protector);
    }
}

// Paints what has to lie over the game-over curtain: clone pieces, exhaust, the level end, stage
// splinters and the finale, in this order.
void TCommon::RenderAfterGameOver(TSurface& target, bool helpCurrent, bool dialogOpen) {
    using V = TEffectVisibility;
    DrawRecords(*this, RS_CLONEPIECES, CloneEffects, StartedAndVisible(*this, V::Standard),
                [&](const TEffectRecord& e) { DrawClonerEffect(target, e); });
    auto splinter = [&](const TEffectRecord& e) { DrawSplinterEffect(target, e); };
    DrawRecords(*this, RS_EXHAUST, ExhaustEffects, StartedAndVisible(*this, V::Standard), splinter);
    if (LevelEndDeceleration.Active && !LevelEndDeceleration.eff.Finished && !helpCurrent) {
        TraceRender(RS_LEVELEND);
        DrawLevelEndDeceleration(target);
    }
    if (!dialogOpen) DrawRecords(*this, RS_STAGESPLINTERS, StageSplinterEffects, StartedUnfinished, splinter);
    if (!Finale.eff.Finished && !helpCurrent) {
        TraceRender(RS_FINALEEND);
        OperateFinaleEnd();
    }
}

// Reads the window state once, so that both halves of the frame go by the same answers, and then
// runs the three guarded blocks in their layering order.
void TCommon::RenderObjects(double dt) {
    // The help window leaves its id behind when it closes, so the id is read on its own.
    const bool helpCurrent = CurWindowName() == WN_HELP;
    const bool dialogOpen = DialogWindowOpen();
    Guarded(*this, "RenderObjects: before GameOverEffects",
            [&] { RenderBeforeGameOver(BackBuffer(), dt, helpCurrent, dialogOpen); });
    // The fallback is false, so a curtain that fails still lets the last block run.
    const bool gameEnded = GuardedValue(*this, "RenderObjects: GameOverEffects", false, [&] {
        // The curtain is neither drawn nor advanced here while the help window is current.
        if (GameOverEffects.empty() || helpCurrent) return false;
        TraceRender(RS_GAMEOVER);
        return OperateGameOverEffects(BackBuffer(), dt);
    });
    // The end of a game empties the effect lists: nothing of this frame is left to draw.
    if (gameEnded) return;
    Guarded(*this, "RenderObjects: after GameOverEffects",
            [&] { RenderAfterGameOver(BackBuffer(), helpCurrent, dialogOpen); });
}
