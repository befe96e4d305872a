// Fuzz target: the options file ("config.txt") as the game reads it at start-up.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzGame& fuzz = FuzzGame();
    fuzz.Write("config.txt", data, size);
    fuzz.Game.LoadGameOptions();
    return 0;
}
