// Fuzz target: a sound file of the program folder opened as the player opens it; its format is
// told from its first bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzProgramFolder.h"
#include "platform/Audio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzGame& fuzz = FuzzGame();
    const std::string path = fuzz.Write("Sound/sound.ogg", data, size);
    (void)audio::SampleSource::Open(path);
    return 0;
}
