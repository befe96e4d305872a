/*
 * Checks the way from a font request to pixels: point sizes and character codes, the search for a
 * font file, glyph rendering, text measurement, and blending onto a surface. Arial() builds the
 * request, GetFontFace turns it into a face, and Render returns a TCoverage with one byte per
 * pixel, from 0 for no ink to 255 for full ink. Most pixel checks use counts or bounds instead of
 * exact images, so they don't depend on the exact glyph shapes.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "platform/Font.h"

namespace {

TFontSpec Arial(int pixels, bool bold = false, bool italic = false, bool antiAliased = true) {
    TFontSpec spec;
    spec.PixelHeight = pixels;
    spec.Bold = bold;
    spec.Italic = italic;
    spec.AntiAliased = antiAliased;
    return spec;
}

// The predicate is a plain function pointer, so only lambdas without captures can be passed.
int CountIf(const TCoverage& c, bool (*pred)(std::uint8_t)) {
    return int(std::count_if(c.Values.begin(), c.Values.end(), pred));
}

TEST(Font, PointSizesBecomePixelsAt96Dpi) {
    // A point is 1/72 inch, so pixels = points * 96 / 72, rounded to the nearest: 8 gives 10.67
    // and becomes 11, 10 gives 13.33 and becomes 13.
    const std::pair<int, int> cases[] = {{8, 11}, {9, 12}, {10, 13}, {12, 16}, {18, 24}, {0, 0}};
    for (auto [points, pixels] : cases)
        EXPECT_EQ(PointsToPixels(points), pixels) << points;
}

TEST(Font, Windows1252BytesMapToTheirCharacters) {
    // 0x80 to 0x9F is where Windows-1252 departs from Latin-1, so those bytes need a table. 0xA0
    // and 0xE9 keep their value as the code point.
    const std::pair<unsigned char, char32_t> cases[] = {{'A', U'A'},       {0x80, U'\u20AC'},
                                                        {0x85, U'\u2026'}, {0x9F, U'\u0178'},
                                                        {0xE9, U'\u00E9'}, {0xA0, U'\u00A0'}};
    for (auto [byte, code] : cases)
        EXPECT_EQ(Cp1252ToUnicode(byte), code) << int(byte);
}

TEST(Font, EachStyleOfArialHasItsOwnFile) {
    std::vector<std::string> files;
    // The first element names its type so that the bare braces after it can become pairs too.
    for (auto [bold, italic] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        const std::string path = FindFontFile("Arial", bold, italic);
        ASSERT_FALSE(path.empty()) << bold << italic;
        EXPECT_NE(path.find("LiberationSans"), std::string::npos) << path;
        files.push_back(path);
    }
    // std::unique finds only neighbouring duplicates, hence the sort. It returns the end iterator
    // just when all four paths differ.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(std::unique(files.begin(), files.end()), files.end());
}

TEST(Font, GlyphsHaveSmoothOrHardEdges) {
    const TCoverage smooth = GetFontFace(Arial(24)).Render("O");
    const TCoverage hard = GetFontFace(Arial(24, false, false, false)).Render("O");
    auto partial = [](std::uint8_t v) { return v > 0 && v < 255; };
    auto full = [](std::uint8_t v) { return v == 255; };
    EXPECT_GT(CountIf(smooth, full), 10);
    EXPECT_GT(CountIf(smooth, partial), 10);
    EXPECT_GT(CountIf(hard, full), 10);
    EXPECT_EQ(CountIf(hard, partial), 0);
}

TEST(Font, WidthsAddUpAndBoldIsWider) {
    // This face is used again after other faces have been fetched, so it must outlive later
    // GetFontFace calls.
    const TFontFace& face = GetFontFace(Arial(16));
    EXPECT_GT(face.CharWidth('a'), 0);
    // Text width is the plain sum of the character widths, with no kerning between pairs.
    EXPECT_EQ(face.TextWidth("ab"), face.CharWidth('a') + face.CharWidth('b'));
    EXPECT_LT(face.TextWidth("Level"), face.TextWidth("Level 1"));
    EXPECT_EQ(face.TextWidth(""), 0);
    EXPECT_GT(GetFontFace(Arial(16, true)).TextWidth("Hello World"), face.TextWidth("Hello World"));
    EXPECT_GT(GetFontFace(Arial(32)).TextWidth("Hello"), face.TextWidth("Hello"));
}

TEST(Font, LineMetricsFitThePixelHeight) {
    for (int pixels : {11, 16, 40}) {
        const TFontFace& face = GetFontFace(Arial(pixels));
        EXPECT_GE(face.Height(), pixels) << pixels;
        // Allows 30% above the requested size plus one pixel, in whole numbers: 11 gives 143 / 10
        // + 1 = 15.
        EXPECT_LE(face.Height(), pixels * 13 / 10 + 1) << pixels;
        EXPECT_GT(face.Ascent(), face.Descent()) << pixels;
        const TCoverage c = face.Render("Hg");
        EXPECT_EQ(c.Width, face.TextWidth("Hg"));
        EXPECT_EQ(c.Height, face.Height());
    }
}

TEST(Font, Windows1252TextRenders) {
    const TFontFace& face = GetFontFace(Arial(20));
    const TCoverage euro = face.Render("\x80");
    EXPECT_GT(CountIf(euro, [](std::uint8_t v) { return v > 128; }), 5);
    // Windows-1252 assigns no character to 0x81, so an equal width would suggest that the euro
    // sign was drawn as a substitute too.
    EXPECT_NE(face.CharWidth(0x80), face.CharWidth(0x81));
}

TEST(Font, RenderingIntoACoverageClipsAtItsEdges) {
    const TFontFace& face = GetFontFace(Arial(20, false, true));
    // The draws add up in one 6 x 6 target. The first two overlap opposite corners, the last two
    // miss it altogether, and none may write outside the 36 values.
    TCoverage target{6, 6, std::vector<std::uint8_t>(36, 0)};
    for (auto [x, y] : {std::pair{-8, -8}, {4, 4}, {-100, 0}, {0, 100}})
        face.RenderInto(target, x, y, "WWW");
    EXPECT_GT(CountIf(target, [](std::uint8_t v) { return v > 0; }), 0);
}

TEST(Font, CoverageBlendsTheColourOverTheSurface) {
    const TCoverage c = GetFontFace(Arial(24, true)).Render("M");
    // Four columns wider than the text, which is drawn at x = 2, so background stays on both
    // sides.
    TSurface dest(c.Width + 4, c.Height, MakePixel(0, 0, 0));
    DrawCoverage(dest, 2, 0, c, MakePixel(255, 0, 0));
    int red = 0, mixed = 0;
    for (TPixel p : dest.Pixels()) {
        // Red over opaque black may change only the red channel.
        EXPECT_EQ(PixelG(p), 0);
        EXPECT_EQ(PixelA(p), 255);
        red += p == MakePixel(255, 0, 0);
        mixed += PixelR(p) > 0 && PixelR(p) < 255;
    }
    EXPECT_GT(red, 10);
    EXPECT_GT(mixed, 0);
    // On a clear surface the text keeps its colour and carries its coverage as alpha.
    TSurface clear(c.Width, c.Height, MakePixel(0, 0, 0, 0));
    DrawCoverage(clear, 0, 0, c, MakePixel(255, 0, 0));
    // The surface has the size of the coverage and the text sits at (0, 0), so one index serves
    // both.
    for (std::size_t i = 0; i < c.Values.size(); ++i) {
        if (c.Values[i] == 0) continue;
        EXPECT_EQ(clear.Pixels()[i], MakePixel(255, 0, 0, c.Values[i]));
    }
}

} // namespace
