// The special rhombs of the board between landings: the animated kinds move their sprites every
// tick, the colour-taking rhombs take the colour of the rhomb below them after every change of
// the board, and the targets turn once around at intervals that shrink as fewer remain.
#include <algorithm>
#include <vector>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"

namespace {

constexpr int LastRow = FieldRows - 1;
constexpr int MTTPoints = 10;
constexpr double TurnRate = 200; // of 256 per second: one turn in 1.28 s

// A sprite's pattern runs up to top and back down to 0.
void Pulse(TEffectRecord& e, double top, double rate, double dt) {
    if (e.Frame >= top)
        e.Var1 = -1;
    else if (Round(e.Frame) == 0)
        e.Var1 = 1;
    e.Frame += e.Var1 * rate * dt;
}

void AnimateBomb(TEffectRecord& e, double dt) {
    Pulse(e, 7, 12, dt);
    e.Frame = std::clamp(e.Frame, 0.0, 7.0);
}

void AnimateMTT(TEffectRecord& e, double dt) {
    if (e.Colour == RC_NONE) {
        e.ImageIndex = ImageListPic::MTTRHOMB_CLEAR;
        e.Frame = 0;
        return;
    }
    Pulse(e, 9, 14, dt);
    if (Round(e.Frame) < 0) e.Frame = 0;
    if (Round(e.Frame) > 9) e.Frame = 9;
}

void AnimateMTTBomb(TEffectRecord& e, double dt) {
    if (e.Colour == RC_NONE) {
        e.Frame = 0; // the picture it had is kept
        return;
    }
    Pulse(e, 7, 14, dt);
    e.Frame = std::clamp(e.Frame, 0.0, 7.0);
}

// Some late levels hold their protectors' glow back to every second time.
bool BoardProtectorGlows(const TCommon& game) {
    const bool held = game.IsLevel(15, 5) || (game.Level.Stage == 16 && game.Level.LevelNo != 3);
    return !held || Random(100) % 2 == 1;
}

// The big disk turns one way, the small one the other way and breathes; when the small disk is
// at its fullest the protector glows.
void AnimateProtector(TCommon& game, TEffectRecord& e, double dt) {
    e.Angle2 += 200 * dt;
    if (e.Angle2 > 256) e.Angle2 -= 256;
    e.Angle1 -= 100 * dt;
    if (e.Angle1 <= 0) e.Angle1 += 256;
    const int most =
        ImageListItem(ImageListPic::PROTECTOR_RHOMB_RED_smalldisk).FrameWidth() / 2; // whole pixels
    if (e.Var1 == -1 && e.Frame <= 0)
        e.Var1 = 1;
    else if (e.Var1 == 1 && e.Frame >= most)
        e.Var1 = -1;
    e.Frame += e.Var1 * 15 * dt;
    if (e.Frame > most) e.Frame = most;
    if (e.Frame > 0) return;
    e.Frame = 0;
    if (!BoardProtectorGlows(game)) return;
    const TPoint at{FieldOrigin.X + e.Pos.X - 2 * CellPixels - 6, FieldOrigin.Y + e.Pos.Y + 6};
    game.AddSplintersScatteringEffect(game.ProtectorGlowEffects, ET_PROTECTORGLOW, e.Colour, at, 0);
}

// The picture of a colour-taking rhomb or bomb that has taken the colour; other colours keep the
// picture it has.
std::int16_t TakenColourPicture(std::uint8_t kind, std::uint8_t colour, std::int16_t current) {
    if (colour == RC_NONE)
        return kind == RT_MTT ? ImageListPic::MTTRHOMB_CLEAR : ImageListPic::MTTBOMBRHOMBRED;
    if (colour < RC_RED || colour > RC_YELLOW) return current;
    return std::int16_t(
        ColourItem(kind == RT_MTT ? ImageListPic::MTT_RHOMBRED : ImageListPic::MTTBOMBRHOMBRED, colour));
}

} // namespace

void TCommon::AnimateBoardRhombs(double dt) {
    for (TEffectRecord& e : RhombSpriteEffects) {
        switch (e.RhombType) {
        case RT_BOMB:
            AnimateBomb(e, dt);
            break;
        case RT_MTT:
            AnimateMTT(e, dt);
            break;
        case RT_MTTBOMB:
            AnimateMTTBomb(e, dt);
            break;
        case RT_PROTECTOR:
            AnimateProtector(*this, e, dt);
            FireProtector(e);
            break;
        default:
            break;
        }
    }
}

// Whether the colour-taking rhomb at cell rests on the floor of the board or on a solid rhomb.
bool TCommon::MTTRhombGrounded(TPoint cell) const {
    const int x = cell.X, y = cell.Y;
    if (y + 2 > LastRow || Cell(y + 2, x).Wall) return true;
    return Cell(y + 2, x).RombT == RT_SOLID || Cell(y + 1, x + 1).RombT == RT_SOLID ||
           Cell(y + 1, x - 1).RombT == RT_SOLID;
}

void TCommon::ReInitializeMTTRHombs() {
    struct {
        int Count = 0;
        int Points = 0;
        int SumX = 0;
        int MinY = CellPixels * FieldRows;
    } destroyed;
    Guarded(*this, "ReInitializeMTTRHombs", [&] {
        // Five passes carry a colour up a column of five; a removal starts its pass again.
        for (int pass = 0; pass < 5; ++pass) {
            std::size_t length = RhombSpriteEffects.size();
            for (std::size_t i = 0; i < RhombSpriteEffects.size(); ++i) {
                if (RhombSpriteEffects.size() != length) {
                    length = RhombSpriteEffects.size();
                    i = std::size_t(-1);
                    continue;
                }
                TEffectRecord& e = RhombSpriteEffects[i];
                // The help page's rhombs stand on a board of their own.
                if (e.Mode != EM_GAME || !MTTKinds.Has(e.RhombType)) continue;
                const TPoint p = e.FStartPoint;
                TGameFieldCell& cell = Cell(p);
                if (MTTRhombGrounded(p)) {
                    const std::uint8_t kind = e.RhombType;
                    AddSplintersScatteringEffect(MTTSplinterEffects, ET_MTTSPLINTERS, e.Colour,
                                                 CellToScreen({p.X + 1, p.Y + 1}), 0);
                    ScoreRecord.Score += MTTPoints;
                    destroyed.Points += MTTPoints;
                    ++StageStat.RhombsDestroyed;
                    ++destroyed.Count;
                    destroyed.SumX += CellPixels * p.X;
                    destroyed.MinY = std::min(destroyed.MinY, CellPixels * p.Y);
                    cell.Colour = RC_NONE;
                    cell.RombT = RT_NONE;
                    cell.Occupied = 0;
                    WriteRhomb(p, kind, RC_NONE, true); // takes its sprite away
                    continue;
                }
                const TGameFieldCell& below = Cell(p.Y + 2, p.X);
                // White is for ordinary rhombs only: over a white rhomb it stays clear.
                const std::uint8_t colour =
                    below.Occupied && below.Colour != RC_WHITE ? below.Colour : std::uint8_t(RC_NONE);
                cell.RombT = e.RhombType;
                cell.Colour = colour;
                e.Colour = colour;
                if (below.Occupied) e.ImageIndex = TakenColourPicture(e.RhombType, colour, e.ImageIndex);
            }
        }
    });
    if (destroyed.Count > 0)
        RunTextEffect(destroyed.Points, {Round(double(destroyed.SumX) / destroyed.Count) + FieldOrigin.X,
                                         destroyed.MinY + FieldOrigin.Y});
    UpdateStat(std::to_string(ScoreRecord.Score), StatScore);
}

bool TCommon::AdvanceTRGRotation(std::size_t W, double dt) {
    TEffectRecord& e = TRGRotationEffects[W];
    e.Angle1 = std::min(e.Angle1 + TurnRate * dt, 256.0);
    return false;
}

void TCommon::StartTRGRhombsRotation() {
    Guarded(*this, "StartTRGRhombsRotation", [&] {
        // The targets without a record yet leave the board picture, to be drawn turning.
        std::vector<std::pair<TPoint, TGameFieldCell>> newTargets;
        for (int row = 0; row < FieldRows; ++row)
            for (int col = 0; col < FieldCols; ++col) {
                TGameFieldCell& cell = Cell(row, col);
                if (!cell.Occupied || cell.RombT != RT_TRG) continue;
                if (FindEffectAtCell(TRGRotationEffects, {col, row}) != -1) continue;
                newTargets.emplace_back(TPoint{col, row}, cell);
                cell.Occupied = 0;
                cell.Colour = RC_NONE;
                cell.RombT = RT_NONE;
            }
        if (!newTargets.empty()) DeleteRhombs();
        for (const auto& [at, cell] : newTargets) {
            TGameFieldCell& restored = Cell(at);
            restored.Occupied = 1;
            restored.Colour = cell.Colour;
            restored.RombT = cell.RombT;
            AddEffect(TRGRotationEffects, ET_TRGROTATION, at, {0, 0}, 0, cell.Colour, "");
        }
        for (TEffectRecord& e : TRGRotationEffects) {
            e.Angle1 = 0;
            e.Started = 0;
            e.BeginTime = double(CurTime) + Random(1000);
        }
        const int left = Level.RhombsCount;
        TRGRotationTimer.NextTime2 = left < 2    ? 3000u
                                     : left == 2 ? 9000u
                                                 : std::uint32_t(left * (1000 + Random(500)));
        TRGRotationTimer.NextTime3 = CurTime;
    });
}

void TCommon::OperateTRGRotationTimer() {
    TEffectRecord& timer = TRGRotationTimer;
    if (timer.Started) {
        if (CurTime - timer.NextTime3 < timer.NextTime2) return;
        timer.NextTime3 = CurTime;
        StartTRGRhombsRotation();
        return;
    }
    if (Level.RhombsCount == 0) return;
    timer.Started = 1;
    timer.NextTime2 = std::uint32_t((Random(500) + 1000) * Level.RhombsCount);
    timer.NextTime3 = CurTime;
}
