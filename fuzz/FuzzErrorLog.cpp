// Fuzz target: the error log ("Log\errorlog.txt") as the game reads it back at start-up, then an
// entry added to what was read and the whole log written back, as the next failure does.
#include <cstddef>
#include <cstdint>
#include <ctime>

#include "fuzz/FuzzProgramFolder.h"

namespace {

std::time_t FixedClock() {
    return 1766100000;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzGame& fuzz = FuzzGame();
    fuzz.Write("Log/errorlog.txt", data, size);
    fuzz.Game.ErrorLogClock = FixedClock;
    fuzz.Game.OpenErrorLog();
    fuzz.Game.LogError("a failure after the log was read");
    return 0;
}
