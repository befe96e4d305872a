/*
 * Checks the canvas layer by drawing on small in-memory surfaces and reading their pixels back. A
 * canvas is given a pointer to its surface, so the surface is declared first and outlives it;
 * font, brush and pen are set before the call that uses them. The rounding, font size and system
 * colour rules are tested by themselves, then text, lines and pictures are compared with exact
 * pixels or, where glyph shapes are involved, with bounds on the count of lit pixels.
 */
#include <gtest/gtest.h>

#include "platform/Canvas.h"

namespace {

TEST(Canvas, MulDivRoundsHalfAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    } cases[] = {{12, 96, 72, 16}, {14, 96, 72, 19}, {-16, 72, 96, -12},
                 {3, 1, 2, 2},     {-3, 1, 2, -2},   {5, 5, 0, -1}};
    // 14 * 96 / 72 is 18.67 and gives 19; 3 / 2 and -3 / 2 are exact halves and go to 2 and -2. A
    // zero divisor gives -1 instead of a fault.
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Canvas, FontSizeAndHeightAreOneValue) {
    TFont f;
    for (int points : {8, 10, 12, 14, 18, 72}) {
        f.SetSize(points);
        // The height is negative: 8 points give -11 (10.67 rounded), and 11 * 72 / 96 = 8.25
        // rounds back to 8.
        EXPECT_EQ(f.Height(), -MulDiv(points, 96, 72));
        EXPECT_EQ(f.Size(), points);
    }
    f.PixelsPerInch = 120;
    // Set after PixelsPerInch, so that the new resolution is used: 12 * 120 / 72 = 20.
    f.SetSize(12);
    EXPECT_EQ(f.Height(), -20);
}

TEST(Canvas, SystemColoursComeFromTheTable) {
    EXPECT_EQ(ColorToRGB(clAqua), clAqua);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(0x80000005), clWhite);
    // A system colour index outside the table gives black. The next check shows that the whole
    // number is the index, not just its low byte, which would have given white.
    EXPECT_EQ(ColorToRGB(0xFF0000FE), clBlack);
    EXPECT_EQ(GetSysColor(0x7F000005), clBlack);
}

TEST(Canvas, PlainTextHasHardEdgesOnItsBrush) {
    TSurface s(80, 30, MakePixel(0, 0, 0));
    TCanvas canvas(&s);
    canvas.Font.SetSize(12);
    canvas.Font.Style = fsBold;
    canvas.Font.Color = clAqua;
    canvas.Brush.Color = clNavy;
    canvas.TextOut(2, 3, "Text");
    const TPoint extent = canvas.TextExtent("Text");
    int ink = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            const TPixel p = s.Pixel(x, y);
            const bool inside = x >= 2 && x < 2 + extent.X && y >= 3 && y < 3 + extent.Y;
            if (!inside)
                EXPECT_EQ(p, MakePixel(0, 0, 0)) << x << "," << y;
            else if (p == ColorToPixel(clAqua))
                ++ink;
            else
                EXPECT_EQ(p, ColorToPixel(clNavy)) << x << "," << y;
        }
    EXPECT_GT(ink, 30);
}

TEST(Canvas, ClearBrushAndUnderline) {
    TSurface s(60, 30, MakePixel(0, 0, 0));
    TCanvas canvas(&s);
    canvas.Font.Color = clWhite;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font.Style = fsUnderline;
    canvas.TextOut(0, 0, "  ");
    const int w = canvas.TextWidth("  ");
    int lit = 0;
    for (TPixel p : s.Pixels())
        lit += p == ColorToPixel(clWhite);
    // Blanks have no ink of their own, so the white pixels are the underline: at least one full
    // row and at most three.
    EXPECT_GE(lit, w); // the underline of two blanks and nothing else
    EXPECT_LE(lit, w * 3);
    EXPECT_EQ(s.Pixel(w, 0), MakePixel(0, 0, 0));
    // A canvas without a surface can still measure text, and drawing on it does nothing harmful.
    TCanvas measuring;
    EXPECT_NO_THROW(measuring.TextOut(0, 0, "no surface"));
    EXPECT_GT(measuring.TextWidth("abc"), 0);
}

// The name entry's caret: a 2-pixel pen from (x, y0) down to (x, y1), its end point left out.
TEST(Canvas, LinesStampThePenAlongTheWay) {
    struct Case {
        TPoint from, to;
        int width;
        std::vector<TPoint> lit;
    } cases[] = {
        {{2, 1}, {2, 4}, 2, {{1, 0}, {2, 0}, {1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}}},
        {{0, 0}, {3, 0}, 1, {{0, 0}, {1, 0}, {2, 0}}},
        {{0, 0}, {3, 3}, 1, {{0, 0}, {1, 1}, {2, 2}}},
        {{3, 2}, {3, 2}, 1, {}},
        {{-2, 5}, {9, 5}, 1, {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}},
    };
    for (const Case& c : cases) {
        TSurface s(6, 6);
        TCanvas canvas(&s);
        canvas.Pen.Color = clGreen;
        // A pen of width 2 covers x - 1 to x and y - 1 to y at each step: at (2, 1) it lights (1,
        // 0), (2, 0), (1, 1) and (2, 1).
        canvas.Pen.Width = c.width;
        canvas.MoveTo(c.from.X, c.from.Y);
        canvas.LineTo(c.to.X, c.to.Y);
        // The pen position moves to the end point although that pixel is not drawn, even when it
        // lies off the surface.
        EXPECT_EQ(canvas.PenPos, c.to);
        TSurface expected(6, 6);
        for (TPoint p : c.lit)
            expected.PutPixel(p.X, p.Y, ColorToPixel(clGreen));
        EXPECT_EQ(s.Pixels(), expected.Pixels())
            << c.from.X << "," << c.from.Y << " to " << c.to.X << "," << c.to.Y;
    }
}

TEST(Canvas, XorPenTogglesPixels) {
    TSurface s(4, 1, MakePixel(0x10, 0x20, 0x30));
    TCanvas canvas(&s);
    canvas.Pen.Mode = TPenMode::pmXor;
    canvas.Pen.Color = clWhite;
    canvas.MoveTo(0, 0);
    canvas.LineTo(2, 0);
    // Each channel is flipped by 0xFF, so 0x10 becomes 0xEF. Pixel 2 is the line's end point and
    // keeps its colour.
    EXPECT_EQ(s.Pixel(0, 0), MakePixel(0xEF, 0xDF, 0xCF));
    EXPECT_EQ(s.Pixel(2, 0), MakePixel(0x10, 0x20, 0x30));
}

TEST(Canvas, PicturesDrawOpaqueOrByTheirAlpha) {
    TSurface s(4, 2, MakePixel(100, 0, 0));
    TCanvas canvas(&s);
    TDIB dib;
    dib.Surface.SetSize(2, 1, MakePixel(0, 0, 0));
    // Starting at -1, only the second of the two columns lands on the surface, at x = 0.
    canvas.Draw(-1, 0, dib);
    // At alpha 128 over 100 the red becomes (200 * 128 + 100 * 127) / 255 = 150.
    TSurface png(1, 1, MakePixel(200, 0, 0, 128));
    canvas.DrawPicture(2, 0, png);
    canvas.StretchDraw({0, 1, 4, 2}, png);
    EXPECT_EQ(s.Pixels(),
              (std::vector<TPixel>{MakePixel(0, 0, 0), MakePixel(100, 0, 0), MakePixel(150, 0, 0),
                                   MakePixel(100, 0, 0), MakePixel(150, 0, 0), MakePixel(150, 0, 0),
                                   MakePixel(150, 0, 0), MakePixel(150, 0, 0)}));
}

} // namespace
