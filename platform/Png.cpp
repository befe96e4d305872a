// PNG pictures through libpng's simplified interface. Pixels are read and written as straight
// (not premultiplied) 8-bit BGRA, which on a little-endian machine is exactly TPixel's layout.
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <png.h>

#include "platform/Files.h"
#include "platform/Graphics.h"

static_assert(std::endian::native == std::endian::little, "TPixel is stored as B, G, R, A bytes");

namespace {

// The destructor releases whatever libpng still holds, so each throw in the functions below leaks
// nothing. Copies are deleted because two of them would free the same libpng state.
struct PngImage {
    png_image image{};
    PngImage() {
        image.version = PNG_IMAGE_VERSION;
        image.format = PNG_FORMAT_BGRA;
    }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    std::string Message() const { return image.message[0] ? image.message : "unknown libpng failure"; }
};

// Large enough for any picture the game uses, small enough that a damaged header cannot
// make us allocate gigabytes.
constexpr png_uint_32 MaxPngSide = 16384;

} // namespace

TSurface LoadPngBytes(const std::vector<std::uint8_t>& bytes) {
    PngImage png;
    // This step reads only the header. Empty input is refused before libpng is called, so its
    // error carries the fallback message.
    if (bytes.empty() || !png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()))
        throw GraphicsError("not a PNG picture: " + png.Message());
    // Beginning the read replaced the format with the file's own, so BGRA has to be requested
    // again before the pixels are decoded.
    png.image.format = PNG_FORMAT_BGRA;
    // The sides are checked before the surface allocates its pixels; a side of exactly 16384 still
    // passes.
    if (png.image.width == 0 || png.image.height == 0 || png.image.width > MaxPngSide ||
        png.image.height > MaxPngSide)
        throw GraphicsError("PNG picture of unsupported size");
    TSurface s(int(png.image.width), int(png.image.height));
    // A row stride of 0 means tightly packed rows, which is how the surface stores its pixels.
    if (!png_image_finish_read(&png.image, nullptr, s.Pixels().data(), 0, nullptr))
        throw GraphicsError("damaged PNG picture: " + png.Message());
    return s;
}

TSurface LoadPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw GraphicsError("cannot open PNG picture " + path);
    return LoadPngBytes(ReadStreamBytes(in));
}

std::vector<std::uint8_t> EncodePng(const TSurface& s) {
    if (s.Empty()) throw GraphicsError("cannot write an empty surface as PNG");
    PngImage png;
    png.image.width = png_uint_32(s.Width());
    png.image.height = png_uint_32(s.Height());
    png_alloc_size_t size = 0;
    // This libpng macro takes the image and the size without an address-of sign. It only measures
    // the encoded length, so the buffer can be allocated before the real write.
    if (!png_image_write_get_memory_size(png.image, size, 0, s.Pixels().data(), 0, nullptr))
        throw GraphicsError("PNG encoding failed: " + png.Message());
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png.image, bytes.data(), &size, 0, s.Pixels().data(), 0, nullptr))
        throw GraphicsError("PNG encoding failed: " + png.Message());
    bytes.resize(size);
    return bytes;
}

void SavePng(const TSurface& s, const std::string& path) {
    // Encoding comes first, so a surface that cannot be encoded throws before an existing file is
    // truncated.
    const std::vector<std::uint8_t> bytes = EncodePng(s);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffered bytes, so a late write error shows in the check below, as does
    // a failed open.
    out.close();
    if (!out) throw GraphicsError("cannot write PNG picture " + path);
}
