// Destruction: what the run search picked out becomes explosions and points, each explosion
// clears its cell when it starts, and destroyed target rhombs count down the level's goal.
//
// The score rises at once when the destruction is scheduled; the cells empty only as their
// explosions start, bomb chains spreading outwards ring by ring. The board is handed to the
// settling check once the last of those explosions has started.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "sound/SoundUnit.h"

namespace {

constexpr int PointsPerRhomb = 10;
constexpr int ChainRingDelay = 48;       // ms from one ring of a bomb chain to the next
constexpr double RhombExplosionEnd = 16; // last frame of the rhomb and bomb explosions
constexpr double BigExplosionEnd = 12;

TCommon::TPlayStatRecord* CurrentLevelStat(TCommon& game) {
    return game.LevelStats.empty() ? nullptr : &game.LevelStats.back();
}

void Play(const char* sound) {
    if (SoundSys) SoundSys->PlaySound(sound);
}

// Edge neighbours of the chain's first bomb go off with it, tip neighbours one ring later.
std::uint32_t ChainDelay(TPoint bomb, TPoint member) {
    const auto ring = [](int cells) { return cells > 0 ? ChainRingDelay * cells - ChainRingDelay : 0; };
    return std::uint32_t(std::max(ring(std::abs(member.X - bomb.X)), ring(std::abs(member.Y - bomb.Y))));
}

TRect ItemRect(const TImageItem& item, int left, int top) {
    return {left, top, left + item.FrameWidth(), top + item.FrameHeight()};
}

} // namespace

// Points of one destroyed rhomb, and where the rising text for them goes.
struct TCommon::TScoreTally {
    long long SumX = 0;
    int MinY = FieldRows * CellPixels;
    int Points = 0;
    int Count = 0;
};

void TCommon::ScoreDestroyedCell(TScoreTally& tally, TPoint p) {
    tally.SumX += CellPixels * p.X;
    tally.MinY = std::min(tally.MinY, CellPixels * p.Y);
    ScoreRecord.Score += PointsPerRhomb;
    tally.Points += PointsPerRhomb;
    ++tally.Count;
    ++StageStat.RhombsDestroyed;
}

void TCommon::DestroyAdjacentRhombs() {
    Guarded(*this, "DestroyAdjacentRhombs", [&] {
        TScoreTally tally;
        TPlayStatRecord* stat = CurrentLevelStat(*this);
        // The runs: a rhomb in two crossing runs explodes once but scores for both.
        for (std::size_t i = 0; i < DestroyList.size(); ++i) {
            const TPoint p = DestroyList[i];
            const std::uint8_t kind = Cell(p).RombT;
            // Colour-taking rhombs of a column run have their own effects already; chain members
            // are taken by their chain.
            if (NoRunKinds.Has(kind) || IsInBombChains(p)) continue;
            if (!IsInDestroyList(int(i), p)) {
                if (stat) ++stat->TotalRDestr;
                AddEffect(ExplodeEffects, ET_RHOMBEXPLOSION, p, {0, 0}, 0, 0, "");
                if (kind == RT_PROTECTOR)
                    AddEffect(ExplodeEffects, ET_BIGEXPLOSION, p, {0, 0}, double(CurTime), 0, "");
                ++ExplosionsExpected;
            }
            ScoreDestroyedCell(tally, p);
        }
        // The chains, ring by ring from the bomb that started each.
        for (const TBombChain& chain : BombChains) {
            if (chain.empty()) continue;
            const TPoint bomb = chain.front().Cell;
            for (const TRhombInfo& member : chain) {
                const TPoint p = member.Cell;
                const TGameFieldCell& cell = Cell(p);
                if (NoRunKinds.Has(cell.RombT)) continue;
                if (stat) ++stat->TotalRDestr;
                const std::uint32_t delay = ChainDelay(bomb, p);
                if (cell.Occupied) {
                    ++ExplosionsExpected;
                    const std::uint8_t kind = cell.RombT;
                    AddEffect(ExplodeEffects, kind == RT_BOMB ? ET_BOMBEXPLOSION : ET_RHOMBEXPLOSION, p,
                              {0, 0}, delay, 0, "");
                    // The big explosion takes its time as a begin time, so its flash comes at once.
                    if (kind == RT_PROTECTOR)
                        AddEffect(ExplodeEffects, ET_BIGEXPLOSION, p, {0, 0}, delay, 0, "");
                    ScoreDestroyedCell(tally, p);
                } else {
                    AddEffect(ExplodeEffects, ET_BOMBEXPLOSION, p, {0, 0}, delay, 0, "");
                }
            }
        }
        BombChains.clear();
        DestroyList.clear();
        if (tally.Count > 0) {
            UpdateStat(std::to_string(ScoreRecord.Score), 3);
            RunTextEffect(tally.Points, {Round(double(tally.SumX) / tally.Count) + FieldOrigin.X,
                                         tally.MinY + FieldOrigin.Y});
        }
        ReInitializeMTTRHombs();
        FigureJustLanded = 0;
    });
}

void TCommon::DestroyCell(TPoint p, bool erase, std::uint32_t delay, bool chainBomb) {
    Guarded(*this, "DestroyCell", [&] {
        const TGameFieldCell& cell = Cell(p);
        if (IsInBombChains(p) || cell.Wall || !cell.Occupied) return;
        const std::uint8_t colour = cell.Colour;
        const std::uint8_t kind = cell.RombT;
        if (!LevelEndDeceleration.Active && DecrementRhombsCount(kind, 1)) {
            ReInitializeMTTRHombs();
            StartLevelEndDeceleration(1);
        }
        if (erase) WriteRhomb(p, kind, colour, true);
        ClearFieldCell(p);

        const TPoint centre = CellToScreen({p.X + 1, p.Y + 1});
        const auto explode = [&](std::uint8_t type) {
            AddEffect(ExplodeEffects, type, p, {0, 0}, delay, 0, "");
        };
        switch (kind) {
        case RT_ARMOURED:
            AddSplintersScatteringEffect(ArmouredSplinterEffects, ET_ARMOUREDSPLINTERS, colour, centre,
                                         delay);
            explode(ET_RHOMBEXPLOSION);
            Play("RhombExplosion");
            break;
        case RT_TRG:
            AddSplintersScatteringEffect(TRGSplinterEffects, ET_TRGSPLINTERS, colour, centre, delay);
            explode(ET_RHOMBEXPLOSION);
            Play("RhombExplosion");
            break;
        case RT_MTT:
        case RT_MTTBOMB:
            AddSplintersScatteringEffect(MTTSplinterEffects, ET_MTTSPLINTERS, colour, centre, delay);
            explode(ET_RHOMBEXPLOSION);
            Play("RhombExplosion");
            break;
        case RT_BOMB:
            Play("BombExplosion");
            if (chainBomb) {
                ExplodeChainOf(p);
            } else {
                explode(ET_BOMBEXPLOSION);
            }
            break;
        default:
            if (kind == RT_PROTECTOR)
                AddEffect(ExplodeEffects, ET_BIGEXPLOSION, p, {0, 0}, double(CurTime), 0, "");
            explode(ET_RHOMBEXPLOSION);
            Play("RhombExplosion");
            break;
        }
    });
}

// Only the new chain explodes: while a figure falls, DestroyList holds the landing hint's cells,
// which must neither explode nor score, and the hint keeps them.
void TCommon::ExplodeChainOf(TPoint bomb) {
    std::vector<TPoint> hint;
    hint.swap(DestroyList);
    PrepareBombExplosion(bomb);
    DestroyAdjacentRhombs();
    DestroyList.swap(hint);
}

bool TCommon::DecrementRhombsCount(std::uint8_t kind, std::uint16_t n) {
    return GuardedValue(*this, "DecrementRhombsCount", false, [&] {
        if (kind != RT_TRG) return false;
        std::uint16_t& left = Level.RhombsCount;
        if (left > 0) {
            left = left > n ? std::uint16_t(left - n) : 0;
            StageStat.TargetsDestroyed += n;
            if (left == 0) {
                // The target being destroyed is still on the board: any other keeps the goal open.
                const int onBoard = CountRhombsOfType(RT_TRG);
                if (onBoard != n) left = std::uint16_t(left + std::abs(onBoard - n));
            }
            UpdateRhombsCounterBar();
        }
        bool reached = left == 0;
        if (!reached) reached = CountTargetRhombs() == 0 && AddIndex == -1;
        if (!reached) return false;
        FigureInPlay = 0;
        FallFigure.Active = 0;
        SpeedUpTimer.Finished = 1;
        return true;
    });
}

int TCommon::CountRhombsOfType(std::uint8_t kind) const {
    int count = 0;
    for (const TGameFieldRow& row : GameField)
        for (const TGameFieldCell& cell : row)
            if (cell.Occupied && cell.RombT == kind) ++count;
    return count;
}

// Counts a target's kind even on a cell that is no longer occupied.
int TCommon::CountTargetRhombs() const {
    int count = 0;
    for (const TGameFieldRow& row : GameField)
        for (const TGameFieldCell& cell : row)
            if (cell.RombT == RT_TRG) ++count;
    return count;
}

// ----- The explosion step ------------------------------------------------------------------------

bool TCommon::ExplosionEnded(std::size_t W) {
    const TEffectRecord& e = ExplodeEffects[W];
    if (!e.Started) return false;
    return e.Frame >= (e.EffType == ET_BIGEXPLOSION ? BigExplosionEnd : RhombExplosionEnd);
}

void TCommon::StartExplosion(std::size_t W) {
    const TEffectRecord e = ExplodeEffects[W]; // the list may grow below
    if (e.EffType != ET_RHOMBEXPLOSION && e.EffType != ET_BOMBEXPLOSION) return;
    if (e.RhombType == RT_NONE) return; // an empty chain cell, or a cell already cleared
    const TPoint p = e.FStartPoint;
    TGameFieldCell& cell = Cell(p);
    // An expected explosion counts even when its rhomb has gone meanwhile (a super disk or a
    // level-end blast got there first): the settling waits for this count and must not stall.
    if (cell.RombT != RT_NONE) DestroyExplodingRhomb(e, cell);
    ++ExplosionsStarted;
    if (ExplosionsStarted >= ExplosionsExpected) {
        ReInitializeMTTRHombs();
        FieldChanged = 1;
    }
}

void TCommon::DestroyExplodingRhomb(const TEffectRecord& e, TGameFieldCell& cell) {
    const TPoint p = e.FStartPoint;
    const std::uint8_t kind = cell.RombT;
    if (kind != e.RhombType)
        LogError("CalcEffects:ExplodeEffects: RhombType<>GameField[FStartPoint.Y,FStartPoint.X].RombT");
    if (e.EffType == ET_BOMBEXPLOSION)
        Play("BombExplosion");
    else if (Random(100) % 2 == 1)
        Play("RhombExplosion");
    if (!LevelEndDeceleration.Active && DecrementRhombsCount(kind, 1)) {
        ReInitializeMTTRHombs();
        StartLevelEndDeceleration(1);
    }
    const TPoint centre = CellToScreen({p.X + 1, p.Y + 1});
    if (kind == RT_ARMOURED) {
        cell.RombT = RT_NORMAL;
        WriteRhomb(p, RT_NORMAL, cell.Colour, false);
        AddSplintersScatteringEffect(ArmouredSplinterEffects, ET_ARMOUREDSPLINTERS, e.Colour, centre, 0);
        return;
    }
    if (kind == RT_TRG)
        AddSplintersScatteringEffect(TRGSplinterEffects, ET_TRGSPLINTERS, e.Colour, centre, 0);
    WriteRhomb(p, kind, cell.Colour, true);
    ClearFieldCell(p);
}

bool TCommon::AdvanceExplosion(std::size_t W, double dt) {
    TEffectRecord& e = ExplodeEffects[W];
    const auto fadeBy = [&](double rate) {
        if (e.Alpha + rate * dt < 255) e.Alpha += rate * dt;
    };
    if (e.EffType == ET_BIGEXPLOSION) {
        if (e.Frame > 5) {
            e.Frame += 9 * dt;
            fadeBy(400);
        } else {
            e.Frame += 20 * dt;
            e.Alpha = 0;
        }
    } else {
        e.Frame += 23 * dt;
        if (e.Frame > 7)
            fadeBy(295);
        else
            e.Alpha = 0;
    }
    return false;
}

// ----- Explosion drawing -------------------------------------------------------------------------

// The explosions of the frame: started, not finished, and moving now (the finale's and those
// under the level-start hint box too).
void TCommon::DrawExplodeEffects(TSurface& target) const {
    for (const TEffectRecord& e : ExplodeEffects)
        if (!e.Finished && e.Started && EffectAdvances(e, TEffectVisibility::StandardOrFinale))
            DrawExplosion(target, e);
}

void TCommon::DrawExplosion(TSurface& target, const TEffectRecord& e) const {
    const int frame = Round(e.Frame);
    switch (e.EffType) {
    case ET_RHOMBEXPLOSION:
        ImageListItem(e.ExplosionImage).Draw(target, e.Pos.X, e.Pos.Y, frame);
        break;
    case ET_BOMBEXPLOSION: {
        const TImageItem& item = ImageListItem(e.ExplosionImage);
        item.DrawAlpha(target, ItemRect(item, e.Pos.X, e.Pos.Y), frame, 180 - Round(e.Alpha));
        break;
    }
    case ET_BIGEXPLOSION: {
        const TImageItem& blast = FlareItem(FlarePic::MTTBOMBRHOMB_EXPLOSION);
        blast.DrawAdd(target, ItemRect(blast, e.Pos.X, e.Pos.Y), frame, 255 - Round(e.Alpha));
        if (e.Frame <= 8) {
            const TImageItem& flash = FlareItem(FlarePic::Flare0);
            // Integer division truncates toward zero, as the flash's centring always has.
            const int dx = (flash.FrameWidth() - blast.FrameWidth()) / 2;
            const int dy = (flash.FrameHeight() - blast.FrameHeight()) / 2;
            flash.DrawAdd(target, ItemRect(flash, e.Pos.X - dx, e.Pos.Y - dy), 0, 200 - Round(e.Alpha));
        }
        break;
    }
    default:
        break;
    }
}
