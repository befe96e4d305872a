// Fuzz target: a PNG picture of the program folder, read as the windows and forms read theirs.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzProgramFolder.h"
#include "platform/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzGame& fuzz = FuzzGame();
    const std::string path = fuzz.Write("Form/picture.png", data, size);
    try {
        (void)LoadPngFile(path);
    } catch (const GraphicsError&) {
        // the refusal every caller handles
    }
    return 0;
}
