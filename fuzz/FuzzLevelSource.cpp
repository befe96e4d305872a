// Fuzz target: a level source file as the level compiler reads it.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/FuzzProgramFolder.h"
#include "tools/levelc/LevelSource.h"

// Carries the input through the whole level compiler: the bytes go to disk and come back as one
// source text, are compiled alone, and the resulting records are encoded only when compilation
// reported success.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzGame& fuzz = FuzzGame();
    const std::string path = fuzz.Write("stage01.lvl", data, size);
    std::ifstream in(path, std::ios::binary);
    TLevelSource source{"stage01.lvl", std::string(std::istreambuf_iterator<char>(in), {})};
    const TCompiledLevels compiled = CompileLevels({source});
    if (compiled.Ok()) (void)EncodeLevelFile(compiled.Records);
    return 0;
}
