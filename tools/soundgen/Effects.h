// The game's sound effects, synthesised from noise, partials and envelopes.
#pragma once

#include "Dsp.h"

namespace soundgen {

constexpr int EffectRate = 44100;

Signal LandingBump(Rng& rng);  // a soft thump of a rhomb settling on another
Signal WoodenCrack(Rng& rng);  // a rhomb bursting like a dry block of wood
Signal BombBlast(Rng& rng);    // a deep, short explosion
Signal FinaleBlast(Rng& rng);  // a longer, heavier blast with falling debris
Signal Glow(Rng& rng);         // a shimmering chord under the lightning
Signal RisingRumble(Rng& rng); // an endlessly rising rumble; loops seamlessly
Signal BuzzingSaw(Rng& rng);   // a spinning saw blade; loops seamlessly

} // namespace soundgen
