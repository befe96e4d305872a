// Fuzz target: the levels file ("levels.lvx") as the game reads it at start-up.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzGame& fuzz = FuzzGame();
    fuzz.Write("levels.lvx", data, size);
    fuzz.Game.LoadLevelsFromFile();
    return 0;
}
