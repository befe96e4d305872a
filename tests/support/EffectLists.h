// Every effect list of the game with its counter, for the tests and benchmarks that fill, clear,
// save or count all of them. The rhomb sprites are the one list without a counter.
#pragma once

#include <cstdint>

#include "core/CommonUnit.h"

struct TEffectListRef {
    TEffsArray TCommon::*List;
    std::int16_t TCommon::*Count; // null for the rhomb sprites
};

inline constexpr TEffectListRef AllEffectLists[] = {
    {&TCommon::RhombSpriteEffects, nullptr},
    {&TCommon::ExplodeEffects, &TCommon::ExplodeCount},
    {&TCommon::FallingRhombsEffects, &TCommon::FallingRhombsCount},
    {&TCommon::DOWNAddRhombsEffects, &TCommon::DOWNAddRhombsCount},
    {&TCommon::LightningEffects, &TCommon::LightningCount},
    {&TCommon::MTTSplinterEffects, &TCommon::MTTSplinterCount},
    {&TCommon::TRGSplinterEffects, &TCommon::TRGSplinterCount},
    {&TCommon::ArmouredSplinterEffects, &TCommon::ArmouredSplinterCount},
    {&TCommon::StageSplinterEffects, &TCommon::StageSplinterCount},
    {&TCommon::GameOverEffects, &TCommon::GameOverCount},
    {&TCommon::TRGRotationEffects, &TCommon::TRGRotationCount},
    {&TCommon::CloneEffects, &TCommon::CloneCount},
    {&TCommon::SuperRhombEffects, &TCommon::SuperRhombCount},
    {&TCommon::ClonePulseEffects, &TCommon::ClonePulseCount},
    {&TCommon::ProtectorGlowEffects, &TCommon::ProtectorGlowCount},
    {&TCommon::ProtFBEffects, &TCommon::ProtFBCount},
    {&TCommon::ProtFBExhaustEffects, &TCommon::ProtFBExhaustCount},
    {&TCommon::ExhaustEffects, &TCommon::ExhaustCount},
};
