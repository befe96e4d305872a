// The sounds the generator makes: the item of "config.txt" that names each, its file below the
// program folder and how long it plays.
#pragma once

#include <array>

namespace soundgen {

struct GeneratedSound {
    const char* Item;
    const char* File; // as the item's value names it
    int LengthMs;     // one pass; the looping effects loop over exactly this length
};

inline constexpr std::array<GeneratedSound, 7> GeneratedEffects{{
    {"RhombXRhomb", "\\Sound\\bump4b.ogg", 180},
    {"RhombExplosion", "\\Sound\\wood1f.ogg", 420},
    {"BombExplosion", "\\Sound\\explosive2.wav", 1700},
    {"Glow", "\\Sound\\glow.ogg", 1300},
    {"RhombBlockMoveUp", "\\Sound\\moveup3.ogg", 3000},
    {"Saw", "\\Sound\\saw2.ogg", 1000},
    {"BombExplosion2", "\\Sound\\explosive3.ogg", 2800},
}};

inline constexpr std::array<GeneratedSound, 3> GeneratedMusic{{
    {"BackgroundMusic1", "\\Sound\\dunes.xm", 230000},
    {"BackgroundMusic2", "\\Sound\\lagoon.xm", 404000},
    {"BackgroundMusic3", "\\Sound\\ember.xm", 130000},
}};

} // namespace soundgen
