// Every effect list of the game in one table: its counter, the effect types its counter counts,
// and whether it runs on across a level start. The per-level reset, the counters of new records
// and the tests and benchmarks that fill, clear, save or count all lists read it.
#pragma once

#include <array>
#include <cstdint>

#include "core/CommonUnit.h"

struct TEffectListRef {
    const char* Name;
    TEffsArray TCommon::*List;
    std::int16_t TCommon::*Count; // null for the rhomb sprites, which live as long as their rhombs
    std::array<int, 3> Types;     // the effect types Count counts; -1 where there are fewer
    bool KeptAtLevelStart;        // splinters and puffs of the level before fly on
};

// clang-format off
inline constexpr TEffectListRef AllEffectLists[] = {
    {"RhombSpriteEffects", &TCommon::RhombSpriteEffects, nullptr, {-1, -1, -1}, false},
    {"ExplodeEffects", &TCommon::ExplodeEffects, &TCommon::ExplodeCount, {ET_RHOMBEXPLOSION, ET_BOMBEXPLOSION, ET_BIGEXPLOSION}, false},
    {"FallingRhombsEffects", &TCommon::FallingRhombsEffects, &TCommon::FallingRhombsCount, {ET_FIELDDROP, -1, -1}, false},
    {"DOWNAddRhombsEffects", &TCommon::DOWNAddRhombsEffects, &TCommon::DOWNAddRhombsCount, {ET_DOWNDROP, -1, -1}, false},
    {"LightningEffects", &TCommon::LightningEffects, &TCommon::LightningCount, {ET_LIGHTNING, -1, -1}, false},
    {"MTTSplinterEffects", &TCommon::MTTSplinterEffects, &TCommon::MTTSplinterCount, {ET_MTTSPLINTERS, -1, -1}, false},
    {"TRGSplinterEffects", &TCommon::TRGSplinterEffects, &TCommon::TRGSplinterCount, {ET_TRGSPLINTERS, -1, -1}, false},
    {"ArmouredSplinterEffects", &TCommon::ArmouredSplinterEffects, &TCommon::ArmouredSplinterCount, {ET_ARMOUREDSPLINTERS, -1, -1}, true},
    {"StageSplinterEffects", &TCommon::StageSplinterEffects, &TCommon::StageSplinterCount, {ET_STAGESPLINTERS, -1, -1}, true},
    {"GameOverEffects", &TCommon::GameOverEffects, &TCommon::GameOverCount, {ET_GAMEOVER, -1, -1}, false},
    {"TRGRotationEffects", &TCommon::TRGRotationEffects, &TCommon::TRGRotationCount, {ET_TRGROTATION, -1, -1}, false},
    {"CloneEffects", &TCommon::CloneEffects, &TCommon::CloneCount, {ET_CLONEPIECE, -1, -1}, false},
    {"SuperRhombEffects", &TCommon::SuperRhombEffects, &TCommon::SuperRhombCount, {ET_SUPERDISK, -1, -1}, false},
    {"ClonePulseEffects", &TCommon::ClonePulseEffects, &TCommon::ClonePulseCount, {ET_CLONEPULSE, -1, -1}, false},
    {"ProtectorGlowEffects", &TCommon::ProtectorGlowEffects, &TCommon::ProtectorGlowCount, {ET_PROTECTORGLOW, -1, -1}, false},
    {"ProtFBEffects", &TCommon::ProtFBEffects, &TCommon::ProtFBCount, {ET_PROTFB, -1, -1}, false},
    {"ProtFBExhaustEffects", &TCommon::ProtFBExhaustEffects, &TCommon::ProtFBExhaustCount, {ET_PROTFBEXHAUST, -1, -1}, false},
    {"ExhaustEffects", &TCommon::ExhaustEffects, &TCommon::ExhaustCount, {ET_EXHAUST, -1, -1}, true},
};
// clang-format on
