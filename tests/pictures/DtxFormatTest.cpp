// The disguised picture file: a bitmap whose "BM" is two letters from "A" to "T".
#include <gtest/gtest.h>

#include "platform/DtxFormat.h"
#include "platform/Files.h"
#include "support/TempFolder.h"

namespace {

TSurface Pattern(int w, int h) {
    TSurface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.Row(y)[x] = MakePixel(x * 37 % 256, y * 53 % 256, (x + y) * 11 % 256);
    return s;
}

std::vector<std::uint8_t> With(std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
    if (at < bytes.size()) bytes[at] = value;
    return bytes;
}

} // namespace

TEST(DtxFormat, RoundTripKeepsEveryPixelWhateverTheRowPadding) {
    // Widths 1 to 4 cover every amount of row padding; 97 x 96 is the stage picture's frame.
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {3, 2}, {4, 1}, {36, 36}, {97, 96}};
    for (auto [w, h] : sizes) {
        const TSurface picture = Pattern(w, h);
        const auto bytes = EncodeDtx(picture, DtxLetters(3, 19));
        ASSERT_TRUE(IsDtxFile(bytes)) << w << "x" << h;
        EXPECT_EQ(bytes[0], 'D');
        EXPECT_EQ(bytes[1], 'T');
        const TSurface back = DecodeDtx(bytes);
        ASSERT_EQ(back.Width(), w);
        ASSERT_EQ(back.Height(), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(back.Row(y)[x] & 0xFFFFFF, picture.Row(y)[x] & 0xFFFFFF)
                    << w << "x" << h << " at " << x << "," << y;
    }
}

TEST(DtxFormat, WritesAnUncompressedBottomUpTwentyFourBitBitmap) {
    TSurface picture(2, 2, MakePixel(0, 0, 0));
    picture.Row(0)[0] = MakePixel(10, 20, 30); // top-left is stored in the last row
    const auto bytes = EncodeDtx(picture, DtxLetters(0, 0));
    ASSERT_EQ(bytes.size(), 14u + 40u + 2u * 8u);
    EXPECT_EQ(bytes[28], 24);      // bits per pixel
    EXPECT_EQ(bytes[30], 0);       // no compression
    EXPECT_EQ(bytes[22], 2);       // positive height
    EXPECT_EQ(bytes[54 + 8], 30);  // blue of the top-left pixel, first byte of the top row
    EXPECT_EQ(bytes[54 + 10], 10); // red
}

TEST(DtxFormat, LettersStayWithinAToT) {
    for (int n = -45; n <= 45; ++n) {
        const auto sig = DtxLetters(n, n * 7);
        EXPECT_TRUE(IsDtxLetter(sig[0]) && IsDtxLetter(sig[1])) << n;
    }
    EXPECT_EQ(DtxLetters(0, 19), (TDtxSignature{'A', 'T'}));
    EXPECT_EQ(DtxLetters(20, 21), (TDtxSignature{'A', 'B'}));
    EXPECT_FALSE(IsDtxLetter('U'));
    EXPECT_FALSE(IsDtxLetter('@'));
}

TEST(DtxFormat, RejectsFilesThatAreNotDisguisedBitmaps) {
    const auto good = EncodeDtx(Pattern(5, 4), DtxLetters(1, 2));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"a letter after T", With(good, 1, 'U')},
        {"a cut-off file", std::vector<std::uint8_t>(good.begin(), good.end() - 3)},
        {"only the headers", std::vector<std::uint8_t>(good.begin(), good.begin() + 54)},
        {"a palette depth without a palette", With(good, 28, 8)},
        {"a compressed bitmap", With(good, 30, 1)},
        {"nothing", {}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(IsDtxFile(c.bytes)) << c.what;
    EXPECT_TRUE(IsDtxFile(good));
    // "BM" is two letters of the range too: a file whose load failed half-way keeps it and
    // still loads next time.
    EXPECT_TRUE(IsDtxFile(With(With(good, 0, 'B'), 1, 'M')));
    EXPECT_THROW(DecodeDtx({'A'}), GraphicsError);
    EXPECT_THROW(DecodeDtx(std::vector<std::uint8_t>(good.begin(), good.begin() + 20)), GraphicsError);
}

TEST(DtxFormat, SignatureIsRewrittenInPlaceAndTheRestIsKept) {
    TempFolder folder;
    const auto bytes = EncodeDtx(Pattern(7, 3), DtxLetters(4, 5));
    const std::string path = folder.Path("data12.dtx");
    WriteFileAtomic(path, bytes);

    WriteFileSignature(path, BitmapSignature);
    auto now = ReadFileBytes(path);
    ASSERT_EQ(now.size(), bytes.size());
    EXPECT_EQ(now[0], 'B');
    EXPECT_EQ(now[1], 'M');
    EXPECT_TRUE(std::equal(now.begin() + 2, now.end(), bytes.begin() + 2));

    WriteFileSignature(path, DtxLetters(17, 2));
    now = ReadFileBytes(path);
    EXPECT_TRUE(IsDtxFile(now));
    EXPECT_EQ(now[0], 'R');
    EXPECT_EQ(now[1], 'C');

    EXPECT_THROW(WriteFileSignature(folder.Path("missing.dtx"), BitmapSignature), std::runtime_error);
}
