/*
 * Checks smooth text from its parts up to whole strings drawn on a canvas. Text is measured and
 * drawn from glyphs kept per font in numbered slots, goes through shared coverage and blend
 * buffers, and is mixed with the background by coverage. Slots and buffers are global state, so
 * the fixture resets them around each test, and the slot numbers expected here count from that
 * reset. The drawing tests compare the area of changed pixels with the measured width and height.
 */
#include <gtest/gtest.h>

#include "text/SmoothText.h"

namespace {

// The canvas keeps a pointer to the surface, so the surface must be declared first. Its plain blue
// background is what Changed compares with.
class SmoothText : public ::testing::Test {
  protected:
    void SetUp() override { ResetSmoothText(); }
    void TearDown() override { ResetSmoothText(); }

    TSurface surface{200, 60, MakePixel(0, 0, 255)};
    TCanvas canvas{&surface};

    void UseArial(int points, TFontStyles style = 0) {
        canvas.Font.Name = "Arial";
        canvas.Font.SetSize(points);
        canvas.Font.Style = style;
    }
    // The bounds of the pixels that differ from the background.
    TRect Changed(TPixel background = MakePixel(0, 0, 255)) const {
        // Starts inside out, so that the first differing pixel sets all four sides. Right and
        // Bottom are exclusive: a lone pixel at (10, 20) gives {10, 20, 11, 21}. If nothing
        // differs, the result stays {200, 60, 0, 0}, which tests use as the sign of no drawing.
        TRect r{surface.Width(), surface.Height(), 0, 0};
        for (int y = 0; y < surface.Height(); ++y)
            for (int x = 0; x < surface.Width(); ++x)
                if (surface.Pixel(x, y) != background)
                    r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1),
                         std::max(r.Bottom, y + 1)};
        return r;
    }
};

TEST(SmoothTextParts, FactorFollowsTheHeightOfX) {
    // Each pair of heights straddles a limit: up to 50 gives 16, 51 to 100 gives 8, and anything
    // larger tested gives 4. Small text is thus enlarged the most before it is reduced.
    const std::pair<int, int> cases[] = {{1, 16}, {50, 16}, {51, 8}, {100, 8}, {101, 4}, {400, 4}};
    for (auto [h, factor] : cases)
        EXPECT_EQ(GlyphRenderFactor(h), factor) << h;
}

TEST(SmoothTextParts, DownsampleAveragesBlocksPerChannel) {
    TFastBMP wide(4, 2), small(2, 1);
    const std::uint8_t values[2][4] = {{0, 255, 10, 20}, {255, 255, 30, 41}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            wide.Row(y)[x * 3] = wide.Row(y)[x * 3 + 1] = values[y][x];
    // Each 2 x 2 block becomes one pixel and the division drops the fraction: 0 + 255 + 255 + 255
    // = 765 gives 191, and 10 + 20 + 30 + 41 = 101 gives 25. The third channel was not written and
    // must stay 0.
    wide.Downsample(small, 2);
    EXPECT_EQ(small.Row(0)[0], 191); // 765 / 4
    EXPECT_EQ(small.Row(0)[3], 25);  // 101 / 4
    EXPECT_EQ(small.Row(0)[2], 0);
    EXPECT_EQ(wide.RowStride(), 12);
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and get 16, while 4
    // pixels fill 12 exactly.
    EXPECT_EQ(TFastBMP(5, 1).RowStride(), 16);
}

// Black on white: pure black at coverage 0, white kept at 255, (255 * c) shr 8 between; other
// colours are read as $00BBGGRR.
TEST(SmoothTextParts, BlendMixesBackgroundAndFontByCoverage) {
    struct Case {
        TColor font, background;
        int coverage;
        // Coverage runs backwards: 0 is all font and 255 all background. For red on blue at 64,
        // blue is 255 * 64 shr 8 = 63 ($3F) and red is 255 * 191 shr 8 = 190 ($BE), hence
        // 0x3F00BE.
        TColor expected;
    } cases[] = {{clBlack, clWhite, 0, clBlack},
                 {clBlack, clWhite, 255, clWhite},
                 {clBlack, clWhite, 100, 0x636363},
                 {clBlack, clWhite, 254, 0xFDFDFD},
                 {clAqua, clBlack, 0, clAqua},
                 {clAqua, clBlack, 128, 0x7E7E00},
                 {0x0000FF, 0xFF0000, 64, 0x3F00BE},
                 {clWindowText, clWhite, 0, clBlack},
                 // A system colour names its index in the low 31 bits: 0x80000005 is the window colour,
                 // while the class library's own coding of it (0xFF000005) names no index and is black.
                 {0x80000005, clBlack, 0, clWhite},
                 {clWindow, clWhite, 0, clBlack}};
    for (const Case& c : cases) {
        TFastBMP coverage(1, 1), background(1, 1);
        coverage.Row(0)[0] = coverage.Row(0)[1] = coverage.Row(0)[2] = std::uint8_t(c.coverage);
        background.FillRect({0, 0, 1, 1}, c.background);
        coverage.BlendTextColor(background, 1, 1, c.font);
        const std::uint8_t* p = background.Row(0);
        // The blend leaves its result in the background bitmap, whose bytes run blue, green, red.
        // They are put together with red lowest to match TColor.
        EXPECT_EQ(TColor(p[2] | p[1] << 8 | p[0] << 16), c.expected)
            << std::hex << c.font << " " << c.coverage;
    }
}

TEST_F(SmoothText, FontsDifferingOnlyInColourShareASlot) {
    UseArial(12);
    canvas.Font.Color = clAqua;
    SmoothTextWidth(canvas, "A");
    canvas.Font.Color = clLime;
    SmoothTextWidth(canvas, "A");
    // Slots count from 1, and 0 means that the font has none, as for Courier New below. Style and
    // PixelsPerInch do tell fonts apart, since both change the glyphs.
    EXPECT_EQ(FindFontSlot(canvas.Font), 1);
    TFont courier;
    courier.Name = "Courier New";
    EXPECT_EQ(FindFontSlot(courier), 0);

    TFont other = canvas.Font;
    other.Style = fsBold;
    EXPECT_FALSE(FontIsCached(other));
    other = canvas.Font;
    other.PixelsPerInch = 120;
    EXPECT_FALSE(FontIsCached(other));
    SmoothTextWidth(canvas, "B");
    EXPECT_FALSE(SmoothTextState().SlotUsed[2]);
}

TEST_F(SmoothText, CopiedFontsCompareEqual) {
    TFont bySize, byHeight, copy1, copy2;
    bySize.SetSize(12);
    byHeight.SetHeight(20);
    CopyFont(copy1, bySize);
    CopyFont(copy2, byHeight);
    EXPECT_TRUE(SameFont(copy1, bySize));
    EXPECT_TRUE(SameFont(copy2, byHeight));
    // A height set from points is negative: 12 points at 96 pixels per inch are 12 * 96 / 72 = 16
    // pixels. The other font has a positive height, so copying is checked for both signs.
    EXPECT_EQ(bySize.Height(), -16);
}

TEST_F(SmoothText, GlyphsAreRenderedOnceAndKept) {
    UseArial(12);
    SmoothTextOut(canvas, 5, 5, 0, "AA");
    const TGlyphEntry& a = SmoothTextState().FontSlots[1]->Glyphs['A'];
    ASSERT_GT(a.Width, 0);
    const std::uint8_t* data = a.Data.data();
    SmoothTextOut(canvas, 5, 25, 0, "BAB");
    // An unchanged data pointer shows that the second string reused the buffer of A. A width of -1
    // marks a glyph not rendered yet, and each rendered one counts one byte per pixel. B is
    // counted with the height of A because glyphs of a font share it.
    EXPECT_EQ(a.Data.data(), data);
    EXPECT_EQ(SmoothTextState().FontSlots[1]->Glyphs['C'].Width, -1);
    EXPECT_EQ(CachedGlyphBytes(),
              std::int64_t(a.Width) * a.Height +
                  std::int64_t(SmoothTextState().FontSlots[1]->Glyphs['B'].Width) * a.Height);
}

// A full cache evicts slots 1, 2, ... in turn; a glyph budget over its limit evicts one slot per
// new font, in the same round.
TEST_F(SmoothText, EvictionCyclesThroughTheSlots) {
    // Fonts that differ only in size, which is enough to need separate slots.
    auto font = [](int n) {
        TFont f;
        f.SetSize(n);
        return f;
    };
    for (int n = 1; n <= MaxFontSlots; ++n)
        ASSERT_EQ(AddFontSlot(font(n)), n);
    EXPECT_EQ(AddFontSlot(font(1001)), 1);
    EXPECT_EQ(AddFontSlot(font(1002)), 2);
    EXPECT_FALSE(FontIsCached(font(1)));
    EXPECT_FALSE(FontIsCached(font(2)));
    EXPECT_EQ(FindFontSlot(font(3)), 3);
    EXPECT_EQ(FindFontSlot(font(1002)), 2);

    // The reset also restarts the eviction round. After the two evictions above, the next one
    // would otherwise fall on slot 3.
    ResetSmoothText();
    for (int n = 1; n <= 3; ++n)
        AddFontSlot(font(n));
    // Only the byte count is raised, and in slot 2, so evicting slot 1 first does not help. The
    // total drops once slot 2 itself is replaced.
    SmoothTextState().FontSlots[2]->GlyphBytes = 1000001; // as if a few huge glyphs were rendered
    EXPECT_EQ(AddFontSlot(font(4)), 1);                   // over budget: the round starts at slot 1
    EXPECT_EQ(AddFontSlot(font(5)), 2);                   // still over: slot 2 goes, with its glyphs
    EXPECT_EQ(AddFontSlot(font(6)), 4);                   // within budget again: the first free slot
    EXPECT_EQ(CachedGlyphBytes(), 0);
}

TEST_F(SmoothText, WorkBuffersStartSmallAndOnlyGrow) {
    UseArial(12);
    SmoothTextOut(canvas, 0, 0, 0, "Hi");
    EXPECT_EQ(SmoothTextState().CoverageBuffer->Width(), 100);
    EXPECT_EQ(SmoothTextState().CoverageBuffer->Height(), 24);
    const std::string wide = "A rather wide line of text";
    const int w = SmoothTextWidth(canvas, wide);
    // Guards the premise: text no wider than the initial 100 pixels would not make the buffers
    // grow.
    ASSERT_GT(w, 100);
    SmoothTextOut(canvas, 0, 0, 0, wide);
    EXPECT_EQ(SmoothTextState().CoverageBuffer->Width(), w);
    EXPECT_EQ(SmoothTextState().BlendBuffer->Width(), w);
    EXPECT_EQ(SmoothTextState().CoverageBuffer->Height(), 24);
    // Short text after long must leave the width at w, so the buffers are not made anew for each
    // string.
    SmoothTextOut(canvas, 0, 0, 0, "Hi");
    EXPECT_EQ(SmoothTextState().CoverageBuffer->Width(), w);
}

TEST_F(SmoothText, MeasuresMatchTheDrawnRectangle) {
    UseArial(12, fsBold);
    // An opaque brush fills the whole text rectangle, so Changed can be compared exactly. The
    // colour must differ from the blue background.
    canvas.Brush.Color = clRed;
    const std::string text = "Score 123";
    const int w = SmoothTextWidth(canvas, text), h = SmoothTextHeight(canvas, text);
    int sum = 0;
    for (char c : text)
        sum += SmoothTextWidth(canvas, std::string(1, c));
    // Widths simply add up, with no kerning between neighbours.
    EXPECT_EQ(w, sum);
    // Close to the plain text's width: each glyph's width is its enlarged advance, reduced.
    EXPECT_NEAR(w, canvas.TextWidth(text), int(text.size()));
    EXPECT_EQ(h, canvas.TextHeight("X"));
    SmoothTextOut(canvas, 10, 20, 0, text);
    EXPECT_EQ(Changed(), Bounds(10, 20, w, h));
}

// Arial's bold advance widths (2048 units to the em) at 16 x 16 pixels, each reduced by
// Trunc(w / 16 + 0.9): S 1366 -> 11, c and e and the digits 1139 -> 9, o 1251 -> 10, r 797 -> 7,
// the blank 569 -> 5; the line height is 15 + 3 from the win ascent 1854 and descent 434.
TEST_F(SmoothText, KnownStringMeasuresAsWithArial) {
    UseArial(12, fsBold);
    // Score is 11 + 9 + 10 + 7 + 9 = 46, the blank adds 5 and the three digits 27, which makes 78.
    EXPECT_EQ(SmoothTextWidth(canvas, "Score 123"), 78);
    EXPECT_EQ(SmoothTextHeight(canvas, "Score 123"), 18);
    UseArial(12);
    EXPECT_EQ(SmoothTextHeight(canvas, ""), 18);
}

TEST_F(SmoothText, AlignmentPlacesTheTextRectangle) {
    UseArial(12);
    canvas.Brush.Color = clWhite;
    const std::string text = "Level 7";
    const int w = SmoothTextWidth(canvas, text), h = SmoothTextHeight(canvas, text);
    // Alignment 0 puts the top left corner at the point, 1 the top right corner, and 2 the centre
    // in both directions, with halves rounded down. An unknown value such as 9 acts as 0.
    const std::pair<std::uint8_t, TRect> cases[] = {{0, Bounds(100, 30, w, h)},
                                                    {1, Bounds(100 - w, 30, w, h)},
                                                    {2, Bounds(100 - w / 2, 30 - h / 2, w, h)},
                                                    {9, Bounds(100, 30, w, h)}};
    for (auto [align, rect] : cases) {
        // Wipes the previous rectangle, which would otherwise widen the bounds found for this one.
        surface.Fill(MakePixel(0, 0, 255));
        SmoothTextOut(canvas, 100, 30, align, text);
        EXPECT_EQ(Changed(), rect) << int(align);
    }
}

TEST_F(SmoothText, ClearBrushBlendsOverTheCanvasWithSmoothEdges) {
    UseArial(16);
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font.Color = clAqua;
    // With a clear brush only the glyphs touch the canvas. Aqua and blue differ only in green, so
    // a pixel that is neither colour is a blended edge.
    SmoothTextOut(canvas, 4, 4, 0, "Oslo");
    int ink = 0, edge = 0;
    for (TPixel p : surface.Pixels()) {
        EXPECT_GE(PixelB(p), 254); // blue full in both; the blend's shr 8 may take one off
        EXPECT_EQ(PixelR(p), 0);
        ink += p == MakePixel(0, 255, 255);
        edge += p != MakePixel(0, 255, 255) && p != MakePixel(0, 0, 255);
    }
    EXPECT_GT(ink, 20);
    EXPECT_GT(edge, 20);
    const TRect r = Changed();
    EXPECT_GE(r.Left, 4);
    EXPECT_LE(r.Right, 4 + SmoothTextWidth(canvas, "Oslo"));
}

TEST_F(SmoothText, EmptyTextDrawsNothingAndMeasuresAsX) {
    UseArial(12);
    SmoothTextOut(canvas, 10, 10, 0, "");
    // The untouched starting value of Changed, meaning that no pixel differs.
    EXPECT_EQ(Changed(), (TRect{200, 60, 0, 0}));
    EXPECT_EQ(SmoothTextWidth(canvas, ""), 0);
    EXPECT_EQ(SmoothTextHeight(canvas, ""), SmoothTextHeight(canvas, "X"));
    ASSERT_TRUE(SmoothTextState().CoverageBuffer);
}

TEST_F(SmoothText, TextCrossingTheCanvasEdgesIsClipped) {
    UseArial(12);
    canvas.Brush.Color = clWhite;
    const std::string text = "Clipped";
    const int w = SmoothTextWidth(canvas, text), h = SmoothTextHeight(canvas, text);
    // In turn: over the top left corner, over the bottom right corner, wholly left of the canvas,
    // and wholly below it.
    const TPoint at[] = {{-10, -5}, {200 - w / 2, 60 - h / 2}, {-w - 5, 0}, {0, 70}};
    for (TPoint p : at) {
        surface.Fill(MakePixel(0, 0, 255));
        SmoothTextOut(canvas, p.X, p.Y, 0, text);
        const TRect inside{std::max(0, p.X), std::max(0, p.Y), std::min(200, p.X + w), std::min(60, p.Y + h)};
        // Text wholly outside gives an inside-out rectangle, such as a right side of -5 for the
        // third point. Changed reports no drawing with its own starting value, so the two cannot
        // be compared directly.
        if (inside.Empty())
            EXPECT_EQ(Changed(), (TRect{200, 60, 0, 0}));
        else
            EXPECT_EQ(Changed(), inside) << p.X << "," << p.Y;
    }
}

TEST_F(SmoothText, CharactersAbove127HaveTheirOwnGlyphs) {
    UseArial(12);
    EXPECT_GT(SmoothTextWidth(canvas, "\xE9"), 0);
    EXPECT_NE(SmoothTextWidth(canvas, "\x80"), SmoothTextWidth(canvas, "\x81"));
    // The glyph table is indexed by the byte as unsigned: 0xE9 must land at 233, although a signed
    // char holds it as -23.
    EXPECT_GT(SmoothTextState().FontSlots[1]->Glyphs[0xE9].Width, 0);
}

} // namespace
