// Device-independent bitmaps: BMP decoding (8, 24 and 32 bits, either row order) and a plain
// 24-bit writer. Every field is read by offset and checked against the bytes present, so a damaged
// file is an error and never a read past the end.
#include <bit>
#include <fstream>
#include <iterator>

#include "platform/Files.h"
#include "platform/Graphics.h"

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
constexpr int MaxBmpSide = 16384;
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;

// Reads little-endian values by offset from the start of the data, whatever the byte order of the
// machine. It keeps a reference, so the vector must outlive it.
class ByteReader {
  public:
    explicit ByteReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    std::uint32_t U8(std::size_t at) const { return Need(at, 1), Byte(at); }
    std::uint32_t U16(std::size_t at) const { return Need(at, 2), Byte(at) | (Byte(at + 1) << 8); }
    std::uint32_t U32(std::size_t at) const {
        Need(at, 4);
        return Byte(at) | (Byte(at + 1) << 8) | (Byte(at + 2) << 16) | (Byte(at + 3) << 24);
    }
    std::int32_t I32(std::size_t at) const { return std::int32_t(U32(at)); }
    // Compares by subtraction because at + count could wrap for a huge offset taken from a file.
    // With 60 bytes, a read of 4 at 58 fails since only 2 are left.
    void Need(std::size_t at, std::size_t count) const {
        if (at > bytes_.size() || count > bytes_.size() - at)
            throw GraphicsError("bitmap data ends too early");
    }

  private:
    std::uint32_t Byte(std::size_t at) const { return bytes_[at]; }
    const std::vector<std::uint8_t>& bytes_;
};

// One channel of a bit-field pixel, widened to 8 bits.
struct ChannelMask {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // The mask's lowest set bit gives the shift and its set bits the width: 0xF800 gives shift 11
    // and 5 bits. Get relies on the set bits being contiguous.
    explicit ChannelMask(std::uint32_t m) : mask(m) {
        if (m == 0) return;
        shift = std::countr_zero(m);
        bits = std::popcount(m);
    }
    // A channel without a mask takes the value absent. Wider channels keep their top 8 bits;
    // narrower ones are scaled so that full stays full: in 5 bits, 31 gives 255 and 16 gives 16 *
    // 255 / 31 = 131.
    int Get(std::uint32_t value, int absent) const {
        if (mask == 0) return absent;
        const std::uint32_t v = (value & mask) >> shift;
        // The cap keeps the shift below the 32 bits of the type, where it would be undefined; top
        // only matters for channels under 8 bits.
        const std::uint32_t top = (1u << std::min(bits, 31)) - 1;
        return bits >= 8 ? int(v >> (bits - 8)) : int(v * 255 / top);
    }
};

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

// Surface and BitCount are assigned only after the whole picture is decoded, so a throw on the way
// leaves the previous picture in place.
void TDIB::LoadFromBmpBytes(const std::vector<std::uint8_t>& bytes) {
    const ByteReader in(bytes);
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') throw GraphicsError("not a BMP bitmap");
    const std::uint32_t dataOffset = in.U32(10);
    const std::uint32_t headerSize = in.U32(14);
    if (headerSize < InfoHeaderSize) throw GraphicsError("unsupported BMP header");
    const std::int32_t width = in.I32(18);
    const std::int32_t rawHeight = in.I32(22);
    const int bitCount = int(in.U16(28));
    const std::uint32_t compression = in.U32(30);
    const std::uint32_t colorsUsed = in.U32(46);
    const bool topDown = rawHeight < 0;
    // Negated in 64 bits, because the lowest 32-bit value has no positive counterpart; the size
    // check then rejects it.
    const std::int64_t height = topDown ? -std::int64_t(rawHeight) : rawHeight;
    if (width <= 0 || height <= 0 || width > MaxBmpSide || height > MaxBmpSide)
        throw GraphicsError("BMP bitmap of unsupported size");
    if (bitCount != 8 && bitCount != 24 && bitCount != 32)
        throw GraphicsError("unsupported BMP depth " + std::to_string(bitCount));
    if (!(compression == BI_RGB || (compression == BI_BITFIELDS && bitCount == 32)))
        throw GraphicsError("compressed BMP bitmaps are not supported");

    const std::size_t paletteAt = FileHeaderSize + headerSize;
    std::vector<TPixel> palette;
    if (bitCount == 8) {
        const std::uint32_t entries = colorsUsed == 0 || colorsUsed > 256 ? 256 : colorsUsed;
        in.Need(paletteAt, std::size_t(entries) * 4);
        for (std::uint32_t i = 0; i < entries; ++i) {
            const std::size_t at = paletteAt + i * 4;
            palette.push_back(MakePixel(int(in.U8(at + 2)), int(in.U8(at + 1)), int(in.U8(at))));
        }
        // Padding a short palette with black gives every index byte an entry, so the pixel loop
        // needs no check.
        palette.resize(256, MakePixel(0, 0, 0));
    }
    // Bit-field masks follow a plain info header, or sit inside the larger headers.
    std::uint32_t masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
    if (compression == BI_BITFIELDS) {
        const std::size_t maskAt = FileHeaderSize + InfoHeaderSize;
        for (int i = 0; i < 3; ++i)
            masks[i] = in.U32(maskAt + std::size_t(i) * 4);
        // The alpha mask occupies bytes 66 to 69, which belong to the header only from 56 bytes on
        // (14 + 56 = 70). After a 40-byte header, pixels may already start there.
        if (headerSize >= 56) masks[3] = in.U32(maskAt + 12);
    }
    const ChannelMask red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);

    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, so rowBytes is
    // 15 and stride 16.
    const std::size_t stride = ((std::size_t(width) * std::size_t(bitCount) + 31) / 32) * 4;
    const std::size_t rowBytes = (std::size_t(width) * std::size_t(bitCount) + 7) / 8;
    // This one check covers all the unchecked reads in the loop. The last row counts without its
    // padding, so a file that ends right after its last pixel still loads.
    in.Need(dataOffset, stride * std::size_t(height - 1) + rowBytes);

    TSurface surface(width, int(height));
    for (int row = 0; row < int(height); ++row) {
        const std::uint8_t* src = bytes.data() + dataOffset + stride * std::size_t(row);
        TPixel* dst = surface.Row(topDown ? row : int(height) - 1 - row);
        switch (bitCount) {
        case 8:
            for (int x = 0; x < width; ++x)
                dst[x] = palette[src[x]];
            break;
        case 24:
            for (int x = 0; x < width; ++x, src += 3)
                dst[x] = MakePixel(src[2], src[1], src[0]);
            break;
        default:
            for (int x = 0; x < width; ++x, src += 4) {
                const std::uint32_t v = std::uint32_t(src[0]) | (std::uint32_t(src[1]) << 8) |
                                        (std::uint32_t(src[2]) << 16) | (std::uint32_t(src[3]) << 24);
                // Without bit fields the alpha mask is 0, so the fourth byte is ignored and the
                // pixel comes out opaque.
                dst[x] = MakePixel(red.Get(v, 0), green.Get(v, 0), blue.Get(v, 0), alpha.Get(v, 255));
            }
        }
    }
    Surface = std::move(surface);
    BitCount = bitCount;
}

void TDIB::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw GraphicsError("cannot open bitmap " + path);
    LoadFromBmpBytes(ReadStreamBytes(in));
}

std::vector<std::uint8_t> TDIB::SaveToBmpBytes() const {
    if (Surface.Empty()) throw GraphicsError("cannot write an empty bitmap");
    const std::size_t stride = (std::size_t(Width()) * 3 + 3) & ~std::size_t(3);
    const std::size_t imageSize = stride * std::size_t(Height());
    std::vector<std::uint8_t> out;
    out.reserve(FileHeaderSize + InfoHeaderSize + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, std::uint32_t(FileHeaderSize + InfoHeaderSize + imageSize));
    Put32(out, 0);
    Put32(out, FileHeaderSize + InfoHeaderSize);
    Put32(out, InfoHeaderSize);
    Put32(out, std::uint32_t(Width()));
    Put32(out, std::uint32_t(Height()));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, BI_RGB);
    Put32(out, std::uint32_t(imageSize));
    Put32(out, 3780); // 96 dpi
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = Height() - 1; y >= 0; --y) {
        const TPixel* row = Surface.Row(y);
        for (int x = 0; x < Width(); ++x) {
            out.push_back(std::uint8_t(PixelB(row[x])));
            out.push_back(std::uint8_t(PixelG(row[x])));
            out.push_back(std::uint8_t(PixelR(row[x])));
        }
        // Fills the row to the stride with 0 to 3 zero bytes; without them each later row would be
        // read shifted.
        out.resize(out.size() + stride - std::size_t(Width()) * 3, 0);
    }
    return out;
}
