// The per-tick update: everything that moves advances once per frame of the game screen, in a
// fixed order, and the effect lists are walked with the rule of who may move while a window is
// open.
#include <cmath>
#include <exception>

#include "core/CommonUnit.h"
#include "core/Guarded.h"
#include "windows/GameWindowsUnit.h"

bool TCommon::EffectAdvances(const TEffectRecord& e, TEffectVisibility visibility) const {
    // The window id is read even when no window is open: the help window leaves it behind.
    const bool standard =
        (DialogWindowOpen() && e.Mode == EM_HELP) || (CurWindowName() != WN_HELP && e.Mode == EM_GAME);
    switch (visibility) {
    case TEffectVisibility::Standard:
        return standard;
    case TEffectVisibility::StandardOrHint:
        return standard || HintBox.Active;
    case TEffectVisibility::StandardOrFinale:
        return standard || e.Name == EffNameFinal || HintBox.Active;
    case TEffectVisibility::NoDialog:
        return !DialogWindowOpen();
    case TEffectVisibility::Always:
        return true;
    }
    return false;
}

void TCommon::RemoveEndedEffect(TEffsArray& Effs, std::int16_t& Count, std::size_t W) {
    Effs[W].Finished = 1;
    --Count;
    DeleteEffect(Effs, Effs[W].ID);
}

void TCommon::WalkEffects(TEffsArray& Effs, std::int16_t& Count, TEffectVisibility visibility,
                          const TEffectSteps& steps, double dt) {
    // The walk's end is read at the start and again after every removal only, so records that
    // a step adds to this list wait for the next tick. A step may also remove records of this
    // list itself, so every access is checked against the list as it is now.
    std::size_t high = Effs.size();
    std::size_t w = 0;
    while (w < high && w < Effs.size()) {
        if (Effs[w].Finished == 1 || !EffectAdvances(Effs[w], visibility)) {
            ++w;
            continue;
        }
        bool ended = steps.Ended && steps.Ended(w);
        if (!ended && w < Effs.size()) {
            if (Effs[w].Started == 1) {
                ended = steps.Advance && steps.Advance(w, dt);
            } else {
                if (steps.Waiting) steps.Waiting(w);
                if (w < Effs.size() && double(CurTime) >= Effs[w].BeginTime) {
                    Effs[w].Started = 1;
                    if (steps.Started) steps.Started(w);
                }
            }
        }
        if (ended && w < Effs.size()) {
            RemoveEndedEffect(Effs, Count, w);
            high = Effs.size();
            continue; // the record that followed now stands at w
        }
        ++w;
    }
}

void TCommon::CalcEffects(double dt) {
    using V = TEffectVisibility;
    const bool helpCurrent = CurWindowName() == WN_HELP;
    auto ran = [this](TEffectSection section) {
        if (EffectSectionLog) EffectSectionLog->push_back(section);
    };

    if (ExplodeCount != 0) {
        ran(CE_EXPLOSIONS);
        Guarded(*this, "CalcEffects: ExplodeEffects", [&] {
            WalkEffects(ExplodeEffects, ExplodeCount, V::StandardOrFinale,
                        {.Ended = [this](std::size_t w) { return ExplosionEnded(w); },
                         .Advance = [this](std::size_t w, double t) { return AdvanceExplosion(w, t); },
                         .Started = [this](std::size_t w) { StartExplosion(w); }},
                        dt);
        });
    }
    ran(CE_TEXTS);
    CalcTextEffects(dt);
    if (FallingRhombsCount != 0 && !helpCurrent) {
        ran(CE_FIELDDROP);
        CalcFallingRhombsEffects(dt);
    }
    if (!helpCurrent) {
        ran(CE_SPEEDUPTIMER);
        OperateSpeedUpTimer();
    }
    if (DOWNAddRhombsCount != 0 && !helpCurrent) {
        ran(CE_DOWNDROP);
        CalcDOWNAddRhombsEffects(dt);
    }
    if (!helpCurrent) {
        ran(CE_LEVELEND);
        CalcLevelEndDeceleration(dt);
        ran(CE_COUNTERBAR);
        CalcRhombsCounterBar(dt);
    }

    // The steps of these lists read and move the record of the list being walked.
    auto splinterSteps = [this](TEffsArray& list) {
        return TEffectSteps{
            .Ended = [this, &list](std::size_t w) { return SplinterEffectEnded(list[w]); },
            .Advance = [this, &list](std::size_t w, double t) { return AdvanceSplinterEffect(list[w], t); }};
    };
    if (LightningCount != 0) {
        ran(CE_LIGHTNING);
        TEffectSteps lightningSteps = splinterSteps(LightningEffects);
        lightningSteps.Waiting = [this](std::size_t w) { LightningWaiting(w); };
        WalkEffects(LightningEffects, LightningCount, V::StandardOrHint, lightningSteps, dt);
    }
    if (MTTSplinterCount != 0) {
        ran(CE_MTTSPLINTERS);
        WalkEffects(MTTSplinterEffects, MTTSplinterCount, V::StandardOrHint,
                    splinterSteps(MTTSplinterEffects), dt);
    }
    if (StageSplinterCount != 0) {
        ran(CE_STAGESPLINTERS);
        WalkEffects(StageSplinterEffects, StageSplinterCount, V::NoDialog,
                    splinterSteps(StageSplinterEffects), dt);
    }
    if (TRGSplinterCount != 0) {
        ran(CE_TRGSPLINTERS);
        WalkEffects(TRGSplinterEffects, TRGSplinterCount, V::StandardOrHint,
                    splinterSteps(TRGSplinterEffects), dt);
    }
    if (ArmouredSplinterCount != 0) {
        ran(CE_ARMOUREDSPLINTERS);
        WalkEffects(ArmouredSplinterEffects, ArmouredSplinterCount, V::Standard,
                    splinterSteps(ArmouredSplinterEffects), dt);
    }

    auto protectorSteps = [this](TEffsArray& list) {
        return TEffectSteps{
            .Ended = [this, &list](std::size_t w) { return ProtectorEffectEnded(list[w]); },
            .Advance = [this, &list](std::size_t w, double t) { return AdvanceProtectorEffect(list[w], t); }};
    };
    if (ProtectorGlowCount != 0) {
        ran(CE_PROTECTORGLOW);
        WalkEffects(ProtectorGlowEffects, ProtectorGlowCount, V::NoDialog,
                    protectorSteps(ProtectorGlowEffects), dt);
    }
    if (ProtFBCount != 0) {
        ran(CE_PROTFB);
        WalkEffects(ProtFBEffects, ProtFBCount, V::NoDialog, protectorSteps(ProtFBEffects), dt);
    }
    if (ProtFBExhaustCount != 0) {
        ran(CE_PROTFBEXHAUST);
        WalkEffects(ProtFBExhaustEffects, ProtFBExhaustCount, V::NoDialog,
                    protectorSteps(ProtFBExhaustEffects), dt);
    }

    if (TRGRotationCount != 0 && !helpCurrent) {
        ran(CE_TRGROTATION);
        // The rotation records leave only with their rhombs; this walk never removes any.
        WalkEffects(TRGRotationEffects, TRGRotationCount, V::Always,
                    {.Advance = [this](std::size_t w, double t) { return AdvanceTRGRotation(w, t); }}, dt);
    }
    if (!helpCurrent) {
        ran(CE_TRGROTATIONTIMER);
        OperateTRGRotationTimer();
    }

    if (CloneCount != 0) {
        ran(CE_CLONEPIECES);
        Guarded(*this, "CalcEffects: CloneEffects", [&] {
            WalkEffects(CloneEffects, CloneCount, V::Standard,
                        {.Advance = [this](std::size_t w, double t) { return AdvanceClonePiece(w, t); }}, dt);
        });
    }
    if (ClonePulseCount != 0) {
        ran(CE_CLONEPULSE);
        WalkEffects(ClonePulseEffects, ClonePulseCount, V::Standard,
                    {.Advance = [this](std::size_t w, double t) { return AdvanceClonePulse(w, t); }}, dt);
    }
    if (SuperRhombCount != 0) {
        ran(CE_SUPERRHOMB);
        CalcSuperRhombEffects(dt);
    }
    if (ExhaustCount != 0) {
        ran(CE_EXHAUST);
        WalkEffects(ExhaustEffects, ExhaustCount, V::Standard, splinterSteps(ExhaustEffects), dt);
    }

    if (!helpCurrent) {
        ran(CE_LINECHECKTIMER);
        OperateLineCheckTimer();
        ran(CE_NEXTFIGURETIMER);
        OperateNextFigureTimer();
        ran(CE_FPSSTAT);
        OperateFPSStat();
    }
    if (HintBox.Active) {
        ran(CE_HINTBOX);
        OperateHintBox(dt);
    }
    ran(CE_FINALE);
    OperateFinale(dt);
}

namespace {

// Rounds to the nearest whole number, a half to the even neighbour, as the game always has.
std::int16_t RoundFrame(double x) {
    return std::int16_t(std::nearbyint(x));
}

// A bomb or cloner of the figure pulses back and forth between 0 and top.
void Pulse(TFallFigureCell& rhomb, double rate, double top, bool turnsDown, double dt) {
    if (turnsDown)
        rhomb.Dir = -1;
    else if (rhomb.Frame == 0)
        rhomb.Dir = 1;
    rhomb.Phase += rhomb.Dir * rate * dt;
    if (rhomb.Phase < 0) rhomb.Phase = 0;
    if (rhomb.Phase > top) rhomb.Phase = top;
    rhomb.Frame = RoundFrame(rhomb.Phase);
}

// The super rhomb's two disks turn against each other, each wrapping at a full turn.
void TurnDisks(TFallFigureCell& rhomb, double dt) {
    if (rhomb.Phase >= 256)
        rhomb.Phase -= 256;
    else
        rhomb.Phase += 400 * dt;
    if (rhomb.SecondPhase > 0)
        rhomb.SecondPhase -= 300 * dt;
    else
        rhomb.SecondPhase += 256;
    rhomb.Frame = RoundFrame(rhomb.Phase);
    rhomb.SecondFrame = RoundFrame(rhomb.SecondPhase);
}

} // namespace

void TCommon::AnimateFallFigureRhombs(double dt) {
    for (auto& row : FallFigure.Cells)
        for (TFallFigureCell& rhomb : row) {
            if (rhomb.Present != 1) continue;
            switch (rhomb.Kind) {
            case RT_BOMB:
                Pulse(rhomb, 12, 7, rhomb.Frame >= 7, dt);
                break;
            case RT_CLONER:
                Pulse(rhomb, 24, 11, rhomb.Frame > 10, dt);
                break;
            case RT_SUPER:
                TurnDisks(rhomb, dt);
                break;
            default:
                break;
            }
        }
}

void TCommon::UpdateObjects(double dt) {
    Guarded(*this, "UpdateObjects", [&] {
        SteerFallFigure(dt);
        AnimateBoardRhombs(dt);
        if (FallFigure.Active == 1) AnimateFallFigureRhombs(dt);
        CalcFreeRhombsPos(dt);
        CalcLeftSlidRhombsPos(dt);
        CalcRightSlidRhombsPos(dt);
        try {
            CalcMoveUPAddRhombsPos(dt);
        } catch (const std::exception&) {
            // It has logged its failure itself; the rest of the tick still runs.
        }
        CalcEffects(dt);
    });
}
