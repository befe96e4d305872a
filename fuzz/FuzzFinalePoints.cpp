// Fuzz target: the finale's point list ("epf.dtx") as the game reads it when the last level is won.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = FuzzGame().Write("epf.dtx", data, size);
    std::string problem;
    (void)TCommon::ReadFinalePoints(path, problem);
    return 0;
}
