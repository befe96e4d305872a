/*
 * Turns a surface into a 24-bit bitmap whose first two bytes the caller chooses, and turns such
 * bytes back into a surface. The encoder lays out the headers itself, while the decoder restores
 * the standard signature and leaves all parsing to TDIB. The checker looks at headers and sizes
 * only and is not called by the decoder, so a caller who wants its tests has to run it first.
 */
#include "platform/DtxFormat.h"

#include <fstream>
#include <stdexcept>

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = std::uint8_t(v & 255);
    out[at + 1] = std::uint8_t((v >> 8) & 255);
}
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    PutU16(out, at, v & 0xFFFF);
    PutU16(out, at + 2, v >> 16);
}
// Does no bounds check: IsDtxFile makes sure of 54 bytes before its first read.
std::uint32_t GetU16(const std::vector<std::uint8_t>& in, std::size_t at) {
    return std::uint32_t(in[at]) | (std::uint32_t(in[at + 1]) << 8);
}
std::uint32_t GetU32(const std::vector<std::uint8_t>& in, std::size_t at) {
    return GetU16(in, at) | (GetU16(in, at + 2) << 16);
}

} // namespace

TDtxSignature DtxLetters(int first, int second) {
    auto letter = [](int n) {
        // The second modulo brings negative numbers into range: -1 gives -1, then 19, the letter
        // T.
        return std::uint8_t('A' + ((n % DtxLetterCount) + DtxLetterCount) % DtxLetterCount);
    };
    return {letter(first), letter(second)};
}

std::vector<std::uint8_t> EncodeDtx(const TSurface& picture, TDtxSignature letters) {
    const int w = picture.Width();
    const int h = picture.Height();
    const std::size_t stride = (std::size_t(w) * 3 + 3) & ~std::size_t(3);
    const std::size_t offset = FileHeaderSize + InfoHeaderSize;
    const std::size_t size = offset + stride * std::size_t(h);
    // The zero fill also supplies the reserved fields, the colour counts and the row padding, none
    // of which is written below.
    std::vector<std::uint8_t> out(size, 0);

    out[0] = letters[0];
    out[1] = letters[1];
    PutU32(out, 2, std::uint32_t(size));
    PutU32(out, 10, std::uint32_t(offset));
    PutU32(out, 14, std::uint32_t(InfoHeaderSize));
    PutU32(out, 18, std::uint32_t(w));
    PutU32(out, 22, std::uint32_t(h)); // positive height: rows bottom-up
    PutU16(out, 26, 1);                // planes
    PutU16(out, 28, 24);               // bits per pixel
    PutU32(out, 30, 0);                // uncompressed
    PutU32(out, 34, std::uint32_t(stride * std::size_t(h)));
    PutU32(out, 38, 3780); // 96 pixels per inch
    PutU32(out, 42, 3780);

    for (int y = 0; y < h; ++y) {
        const TPixel* row = picture.Row(y);
        std::size_t at = offset + stride * std::size_t(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            out[at++] = std::uint8_t(PixelB(row[x]));
            out[at++] = std::uint8_t(PixelG(row[x]));
            out[at++] = std::uint8_t(PixelR(row[x]));
        }
    }
    return out;
}

bool IsDtxFile(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < FileHeaderSize + InfoHeaderSize) return false;
    if (!IsDtxLetter(bytes[0]) || !IsDtxLetter(bytes[1])) return false;
    if (GetU32(bytes, 2) != bytes.size()) return false;
    const std::uint32_t offset = GetU32(bytes, 10);
    const std::uint32_t infoSize = GetU32(bytes, 14);
    const auto width = std::int32_t(GetU32(bytes, 18));
    const auto height = std::int32_t(GetU32(bytes, 22));
    const std::uint32_t bits = GetU16(bytes, 28);
    const std::uint32_t compression = GetU32(bytes, 30);
    if (infoSize < InfoHeaderSize || GetU16(bytes, 26) != 1) return false;
    if (width <= 0 || height == 0 || compression != 0) return false;
    if (bits != 24 && bits != 32) return false;
    // In 64 bits even the largest width and height a header can hold do not wrap the product.
    const std::uint64_t stride = (std::uint64_t(width) * (bits / 8) + 3) & ~std::uint64_t(3);
    const std::uint64_t rows = std::uint64_t(height < 0 ? -std::int64_t(height) : height);
    // Here the last row must be present with its padding, which LoadFromBmpBytes does not ask for.
    return offset >= FileHeaderSize + infoSize && std::uint64_t(offset) + stride * rows <= bytes.size();
}

// Taken by value, so a caller's vector that is copied in keeps its own signature.
TSurface DecodeDtx(std::vector<std::uint8_t> bytes) {
    if (bytes.size() < 2) throw GraphicsError("picture file too short");
    bytes[0] = BitmapSignature[0];
    bytes[1] = BitmapSignature[1];
    TDIB dib;
    dib.LoadFromBmpBytes(bytes);
    return std::move(dib.Surface);
}

void WriteFileSignature(const std::string& path, TDtxSignature signature) {
    // Opening for reading as well as writing keeps the contents; writing alone would truncate the
    // file. A missing file is not created.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!file) throw std::runtime_error("cannot open " + path + " for writing");
    file.seekp(0);
    file.write(reinterpret_cast<const char*>(signature.data()), std::streamsize(signature.size()));
    // Pushes the buffered bytes out now, so a failed write shows in the check below.
    file.flush();
    if (!file) throw std::runtime_error("cannot write the signature of " + path);
}
