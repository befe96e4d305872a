// Fuzz target: the high-score table ("hs.lst") as the game reads it at start-up.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzGame& fuzz = FuzzGame();
    fuzz.Write("hs.lst", data, size);
    fuzz.Game.LoadHighScores();
    return 0;
}
