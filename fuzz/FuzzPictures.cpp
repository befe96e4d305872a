// Fuzz target: a picture data file (".dtx", a bitmap under two letters) through the game's picture
// loader, which writes "BM" back, decodes the bitmap and writes new letters; then the same bytes
// through the format check and decoder the asset tools share.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzProgramFolder.h"
#include "platform/DtxFormat.h"
#include "platform/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzGame& fuzz = FuzzGame();
    fuzz.Write("data/data7.dtx", data, size);
    TDIB picture;
    fuzz.Game.LoadDIBFromFile(&picture, "data\\data7.dtx");

    const std::vector<std::uint8_t> bytes(data, data + size);
    if (IsDtxFile(bytes)) {
        try {
            (void)DecodeDtx(bytes);
        } catch (const GraphicsError&) {
            // a file the check passes may still hold a bitmap the drawing layer does not read
        }
    }
    return 0;
}
