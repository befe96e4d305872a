/*
 * Tests reading and writing of PNG and BMP pictures, in memory and through files. PNG is checked
 * by round trips, since the encoder and decoder belong together. For BMP, MakeBmp writes the bytes
 * itself and Expected gives the colour of each pixel, so an error shared by TDIB's reader and
 * writer can't hide. Damaged input must throw GraphicsError, and a TDIB must then still hold its
 * earlier picture.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "platform/Graphics.h"

namespace {

TSurface ColourfulPicture() {
    TSurface s(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            s.PutPixel(x, y, MakePixel(x * 60, y * 120, 255 - x * 50, x * 63 + y));
    return s;
}

TEST(Png, RoundTripKeepsEveryPixelAndItsAlpha) {
    const TSurface original = ColourfulPicture();
    const TSurface back = LoadPngBytes(EncodePng(original));
    EXPECT_EQ(back.Width(), 5);
    EXPECT_EQ(back.Height(), 3);
    EXPECT_EQ(back.Pixels(), original.Pixels());
}

TEST(Png, FileRoundTrip) {
    // Makes missing parent folders too and accepts a folder that already exists, so the test can
    // be run again.
    std::filesystem::create_directories(VELTRIX_TEST_OUTPUT_DIR);
    const std::string path = std::string(VELTRIX_TEST_OUTPUT_DIR) + "/png-round-trip.png";
    SavePng(ColourfulPicture(), path);
    EXPECT_EQ(LoadPngFile(path).Pixels(), ColourfulPicture().Pixels());
}

TEST(Png, DamagedOrMissingPicturesThrow) {
    std::vector<std::uint8_t> good = EncodePng(ColourfulPicture());
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    std::vector<std::uint8_t> garbage(64, 0x5A);
    for (const auto& bytes : {std::vector<std::uint8_t>{}, truncated, garbage})
        EXPECT_THROW(LoadPngBytes(bytes), GraphicsError);
    EXPECT_THROW(LoadPngFile("/nonexistent/picture.png"), GraphicsError);
    EXPECT_THROW(EncodePng(TSurface{}), GraphicsError);
    EXPECT_THROW(SavePng(ColourfulPicture(), "/nonexistent/folder/out.png"), GraphicsError);
}

// A BMP file written field by field, independently of the decoder.
struct BmpSpec {
    int bits;
    // Stored in the file as a negative height.
    bool topDown;
    int width = 3;
    int height = 2;
};

// Writes the low byte first, as BMP requires: 40 in four bytes becomes 28 00 00 00 in hex.
void Put(std::vector<std::uint8_t>& v, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        v.push_back(std::uint8_t(value >> (8 * i)));
}

// Pixel (x, y) of the test bitmaps, as the decoder must return it.
TPixel Expected(int x, int y) {
    // The channels differ from each other and depend on x and y in different ways, so swapped
    // channels or flipped rows show up: (2, 1) gives 12, 21, 32.
    return MakePixel(10 + x, 20 + y, 30 + x * y);
}

std::vector<std::uint8_t> MakeBmp(const BmpSpec& spec) {
    const int paletteEntries = spec.bits == 8 ? 256 : 0;
    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32
    // = 3 words, so 12 bytes for 9 bytes of colour.
    const int stride = ((spec.width * spec.bits + 31) / 32) * 4;
    // The file header takes 14 bytes, the info header 40, and each palette entry 4, so 8-bit
    // pixels start at 54 + 1024 = 1078.
    const int dataOffset = 14 + 40 + paletteEntries * 4;
    std::vector<std::uint8_t> v;
    v.push_back('B');
    v.push_back('M');
    Put(v, std::uint32_t(dataOffset + stride * spec.height), 4);
    Put(v, 0, 4);
    Put(v, std::uint32_t(dataOffset), 4);
    Put(v, 40, 4);
    Put(v, std::uint32_t(spec.width), 4);
    Put(v, std::uint32_t(spec.topDown ? -spec.height : spec.height), 4);
    Put(v, 1, 2);
    Put(v, std::uint32_t(spec.bits), 2);
    // The first of these six fields is the compression, where 0 means plain pixels. A colour count
    // of 0 means the full palette, 256 entries at 8 bits.
    for (int i = 0; i < 6; ++i)
        Put(v, 0, 4);
    // Palette entry i is the expected colour of pixel i (x = i % width, y = i / width).
    for (int i = 0; i < paletteEntries; ++i) {
        const TPixel p = Expected(i % spec.width, i / spec.width);
        Put(v, std::uint32_t(PixelB(p) | PixelG(p) << 8 | PixelR(p) << 16), 4);
    }
    for (int row = 0; row < spec.height; ++row) {
        // Without topDown the file starts with the bottom row, so row 0 holds y = height - 1.
        const int y = spec.topDown ? row : spec.height - 1 - row;
        const std::size_t start = v.size();
        for (int x = 0; x < spec.width; ++x) {
            const TPixel p = Expected(x, y);
            // The index matches the palette order above, so looking it up yields Expected(x, y).
            if (spec.bits == 8)
                v.push_back(std::uint8_t(x + y * spec.width));
            else
                Put(v, std::uint32_t(PixelB(p) | PixelG(p) << 8 | PixelR(p) << 16), spec.bits / 8);
        }
        v.resize(start + std::size_t(stride), 0);
    }
    return v;
}

TEST(Dib, DecodesEachDepthInEitherRowOrder) {
    // The last two shapes change the padding: one 24-bit pixel needs 1 byte, and five 8-bit pixels
    // need 3. In the 32-bit files the fourth byte is 0 while the expected pixels are opaque, so it
    // must not be taken as alpha.
    const BmpSpec specs[] = {{8, false},  {8, true},  {24, false},       {24, true},
                             {32, false}, {32, true}, {24, false, 1, 1}, {8, true, 5, 3}};
    for (const BmpSpec& spec : specs) {
        TDIB dib;
        dib.LoadFromBmpBytes(MakeBmp(spec));
        EXPECT_EQ(dib.BitCount, spec.bits);
        ASSERT_EQ(dib.Width(), spec.width);
        ASSERT_EQ(dib.Height(), spec.height);
        for (int y = 0; y < spec.height; ++y)
            for (int x = 0; x < spec.width; ++x)
                EXPECT_EQ(dib.Surface.Pixel(x, y), Expected(x, y))
                    << spec.bits << " bits, top-down " << spec.topDown << " at " << x << "," << y;
    }
}

TEST(Dib, SavedBitmapReadsBackAs24Bits) {
    TDIB dib;
    dib.Surface = NumberedPicture(5, 3);
    // Gives one pixel three different channels, since the numbered picture has only blue and would
    // not reveal a mix-up of red and green.
    dib.Surface.PutPixel(4, 2, MakePixel(1, 2, 3));
    TDIB back;
    back.LoadFromBmpBytes(dib.SaveToBmpBytes());
    EXPECT_EQ(back.BitCount, 24);
    EXPECT_EQ(back.Surface.Pixels(), dib.Surface.Pixels());
}

TEST(Dib, MalformedBitmapsThrowAndKeepThePreviousPicture) {
    const std::vector<std::uint8_t> good = MakeBmp({24, false});
    // Returns a copy of the good file with one little-endian field overwritten. An offset past the
    // end makes at() throw instead of writing outside the copy.
    auto with = [&](std::size_t at, std::uint32_t value, int bytes) {
        std::vector<std::uint8_t> v = good;
        for (int i = 0; i < bytes; ++i)
            v.at(at + std::size_t(i)) = std::uint8_t(value >> (8 * i));
        return v;
    };
    // Each 24-bit row has 9 bytes of colour and 3 of padding, so cutting 4 bytes loses one byte of
    // real data; losing padding alone would be a weaker case.
    const std::vector<std::uint8_t> bad[] = {
        {},
        std::vector<std::uint8_t>(good.begin(), good.end() - 4), // last row cut short, past its padding
        with(0, 'X', 1),                                         // signature
        with(28, 16, 2),                                         // 16-bit depth
        with(30, 1, 4),                                          // run-length compressed
        with(18, 0, 4),                                          // zero width
        with(18, 0x7FFFFFFF, 4),                                 // absurd width
        with(10, 0xFFFFFFF0, 4),                                 // data offset past the end
        with(14, 12, 4),                                         // old core header
    };
    TDIB dib;
    // Loaded at 8 bits while the bad files derive from a 24-bit one, so a decoder that set
    // BitCount before it failed would be caught.
    dib.LoadFromBmpBytes(MakeBmp({8, false}));
    for (const auto& bytes : bad) {
        EXPECT_THROW(dib.LoadFromBmpBytes(bytes), GraphicsError);
        EXPECT_EQ(dib.BitCount, 8);
        EXPECT_EQ(dib.Surface.Pixel(2, 1), Expected(2, 1));
    }
    EXPECT_THROW(dib.LoadFromFile("/nonexistent/picture.bmp"), GraphicsError);
    EXPECT_THROW(TDIB{}.SaveToBmpBytes(), GraphicsError);
}

} // namespace
