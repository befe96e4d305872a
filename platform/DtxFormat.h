// Picture data files (".dtx"): Windows bitmap files whose two-byte signature "BM" is replaced by
// two capital letters from "A" to "T". Nothing else differs from the bitmap format. The game's
// picture loader writes "BM" back, reads the bitmap and then writes two new letters, so a file
// changes at every load; the asset generator writes the files in the first place. Both use the
// byte layout kept here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Graphics.h"

using TDtxSignature = std::array<std::uint8_t, 2>;

constexpr int DtxLetterCount = 20; // "A" to "T"

constexpr bool IsDtxLetter(std::uint8_t c) {
    return c >= 'A' && c < 'A' + DtxLetterCount;
}
// The signature of two letters "A" + first and "A" + second (each taken modulo 20).
TDtxSignature DtxLetters(int first, int second);
inline constexpr TDtxSignature BitmapSignature{'B', 'M'};

// A picture as a disguised file: an uncompressed 24-bit bottom-up bitmap with the given letters
// in place of "BM". The alpha of the picture is dropped.
std::vector<std::uint8_t> EncodeDtx(const TSurface& picture, TDtxSignature letters);

// True when the bytes start with two letters "A".."T" and the rest is a well-formed bitmap
// (consistent headers, pixel rows inside the file).
bool IsDtxFile(const std::vector<std::uint8_t>& bytes);

// Reads a disguised file's bytes (any signature) as a bitmap. Throws GraphicsError when the rest
// is not a bitmap the drawing layer reads.
TSurface DecodeDtx(std::vector<std::uint8_t> bytes);

// Overwrites the first two bytes of a file in place, as the loader does before and after it
// reads a picture. Throws std::runtime_error when the file cannot be opened or written.
void WriteFileSignature(const std::string& path, TDtxSignature signature);
