// The super disk: a landed super rhomb turns into a double disk that sinks straight down through
// the board, cutting the cells of its column and the two columns to its left row by row, and
// trailing exhaust puffs, until it has left the bottom of the board.
#include <exception>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "sound/SoundUnit.h"

namespace {

constexpr double SinkRate = 169;  // px per second
constexpr double Disk1Turn = 400; // of 256 per second
constexpr double Disk2Turn = 300; // of 256 per second, the other way
constexpr double FadeRate = 400;  // alpha per second, once low on the screen
constexpr int FadeFromY = 504;    // screen row where the disk starts to fade
constexpr int GoneY = FieldOrigin.Y + 684;
constexpr double PuffEvery = 5.6; // px sunk between two sets of puffs
constexpr int LastBoardRow = FieldRows - 1;

void StopSaw() {
    if (SoundSys) SoundSys->StopSound("Saw");
}

void TurnDisks(TEffectRecord& e, double dt) {
    e.Angle1 += Disk1Turn * dt;
    if (e.Angle1 > 256) e.Angle1 -= 256;
    if (e.Angle1 > 256) e.Angle1 = 0;
    e.Angle2 -= Disk2Turn * dt;
    if (e.Angle2 <= 0) e.Angle2 += 256;
    if (e.Angle2 <= 0) e.Angle2 = 256;
}

// Three puffs 27, 9 and 18 px left of the disk's centre and a cell above it.
void LeavePuffs(TCommon& game, TEffectRecord& e) {
    int q = Round(e.Frame);
    if (e.Mode == EM_HELP) {
        q = 0;
        e.Frame = 0;
    }
    const int y = e.Pos.Y + q - FieldOrigin.Y - CellPixels;
    const int x = e.Pos.X - FieldOrigin.X;
    const struct {
        int dx;
        std::uint8_t param;
    } puffs[] = {{-2 * CellPixels + 9, 0}, {-9, 2}, {-CellPixels, 1}};
    for (const auto& puff : puffs)
        game.AddEffect(game.ExhaustEffects, ET_EXHAUST, {0, 0}, {x + puff.dx, y}, 0, puff.param, "");
    e.PuffFrame = e.Frame;
}

} // namespace

// The disk's row is stepped through one board row at a time, so that however long a frame is,
// no row is left uncut and the floor of the board is always met. A cut may end the level, so the
// record is looked up again after every cell.
void TCommon::CutSuperDiskRows(std::size_t W, int row) {
    const auto present = [&] { return W < SuperRhombEffects.size(); };
    const int column = SuperRhombEffects[W].FStartPoint.X;
    const int first = SuperRhombEffects[W].StateFlag2 ? SuperRhombEffects[W].Target.Y + 1 : row;
    for (int r = first; r <= row && present(); ++r) {
        SuperRhombEffects[W].Target = {column, r};
        SuperRhombEffects[W].StateFlag2 = 1;
        if (r > LastBoardRow) continue;
        for (int c = column; c >= column - 2; --c)
            DestroyCell({c, r}, true, 0, true);
        if (!present() || SuperRhombEffects[W].StateFlag != 0 || !Cell(r, column).Wall) continue;
        SuperRhombEffects[W].StateFlag = 1;
        ReInitializeMTTRHombs();
        SuperRhombDone = 1;
        if (BombChains.empty()) FieldChanged = 1;
    }
}

bool TCommon::SuperDiskGone(std::size_t W) {
    TEffectRecord& e = SuperRhombEffects[W];
    if (e.Pos.Y + e.Frame < GoneY) return false;
    if (e.Mode == EM_HELP) {
        e.Frame = 0; // the help page's disk sinks again from where it began
        return false;
    }
    // Whatever happened on the way, the board may settle once the disk is gone.
    if (SuperRhombDone == 0) {
        SuperRhombDone = 1;
        if (BombChains.empty()) FieldChanged = 1;
    }
    StopSaw();
    return true;
}

bool TCommon::AdvanceSuperDisk(std::size_t W, double dt) {
    TEffectRecord& e = SuperRhombEffects[W];
    const double y = e.Pos.Y + e.Frame;
    e.Frame += SinkRate * dt;
    TurnDisks(e, dt);
    if (y >= FadeFromY) {
        e.Alpha -= FadeRate * dt;
        if (e.Alpha < 0) e.Alpha = 0;
    }
    if (e.Frame - e.PuffFrame >= PuffEvery) LeavePuffs(*this, e);
    const int row = ScreenToCell(Round(y), 2);
    if (e.Mode != EM_HELP)
        CutSuperDiskRows(W, row); // may end the level and empty this list
    else
        e.Target = {e.FStartPoint.X, row};
    return false;
}

void TCommon::CalcSuperRhombEffects(double dt) {
    Guarded(*this, "CalcEffects: SuperRhombEffects", [&] {
        WalkEffects(SuperRhombEffects, SuperRhombCount, TEffectVisibility::Standard,
                    {.Ended = [this](std::size_t w) { return SuperDiskGone(w); },
                     .Advance = [this](std::size_t w, double t) { return AdvanceSuperDisk(w, t); }},
                    dt);
    });
}

void TCommon::StopSuperRhombSaw() {
    StopSaw();
}

void TCommon::DrawSuperDisk(TSurface& target, const TEffectRecord& e) const {
    const TImageItem& disk1 = ImageListItem(ImageListPic::SUPERRHOMB_DISK1);
    const TImageItem& disk2 = ImageListItem(ImageListPic::SUPERRHOMB_DISK2);
    const TImageItem& glow = FlareItem(FlarePic::EXHAUST);
    const int y = Round(e.Pos.Y + e.Frame);
    if (y >= FadeFromY) {
        const int alpha = Round(e.Alpha);
        disk1.DrawRotateAlpha(target, e.Pos.X, y, disk1.FrameWidth(), disk1.FrameHeight(), 0, Round(e.Angle1),
                              alpha);
        disk2.DrawRotateAlpha(target, e.Pos.X, y, disk2.FrameWidth(), disk2.FrameHeight(), 0, Round(e.Angle2),
                              alpha);
        glow.DrawAdd(target,
                     Bounds(e.Pos.X - CellPixels, y - CellPixels, glow.FrameWidth(), glow.FrameHeight()), 0,
                     alpha);
        return;
    }
    const int s = e.Mode == EM_HELP ? 0 : Round(e.Frame);
    const int cy = e.Pos.Y + s;
    disk1.DrawRotate(target, e.Pos.X, cy, disk1.FrameWidth(), disk1.FrameHeight(), 0, Round(e.Angle1));
    disk2.DrawRotate(target, e.Pos.X, cy, disk2.FrameWidth(), disk2.FrameHeight(), 0, Round(e.Angle2));
    // Below the fade the glow pulses with the turn of the second disk.
    glow.DrawAdd(target, Bounds(e.Pos.X - CellPixels, cy - CellPixels, glow.FrameWidth(), glow.FrameHeight()),
                 0, Round(e.Angle2));
}

void TCommon::DrawClonerEffect(TSurface& target, const TEffectRecord& e) const {
    switch (e.EffType) {
    case ET_SUPERDISK:
        DrawSuperDisk(target, e);
        break;
    case ET_CLONEPULSE:
        DrawClonePulse(target, e);
        break;
    case ET_CLONEPIECE:
        DrawClonePiece(target, e);
        break;
    default:
        break;
    }
}
