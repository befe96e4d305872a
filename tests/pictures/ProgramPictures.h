// Reading the pictures the build wrote into the program folder, without changing them (the
// game's own loader rewrites a picture file's first two bytes at every load).
#pragma once

#include <string>

#include "platform/DtxFormat.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "shell/PictureCatalogue.h"

inline std::string ProgramFolder() {
    return std::string(VELTRIX_PROGRAM_DIR) + "/";
}

// The file of an entry, relative to the program folder, as the game names it.
inline std::string PictureFileName(const TPictureEntry& e) {
    return e.DataFile == FromForm ? FormPictureFileName(e) : DataFileName(e.DataFile);
}

inline TSurface ReadProgramPicture(const TPictureEntry& e) {
    const std::string path = ResolvePath(ProgramFolder(), PictureFileName(e));
    if (e.DataFile == FromForm || e.IsPng()) return LoadPngFile(path);
    return DecodeDtx(ReadFileBytes(path));
}

inline std::string Describe(const TPictureEntry& e) {
    return std::string(ContainerName(e.Container)) + " " + std::to_string(e.Index) + " " + e.Name;
}

constexpr TPixel Rgb24(TPixel p) {
    return p & 0xFFFFFFu;
}
