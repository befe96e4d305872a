// Fuzz target: the saved games file ("sgames.sgx") as the game reads it at start-up.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzGame& fuzz = FuzzGame();
    fuzz.Write("sgames.sgx", data, size);
    fuzz.Game.LoadSavedGames();
    return 0;
}
