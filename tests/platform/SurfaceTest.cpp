/*
 * Checks an in-memory pixel surface: sizing, single pixels, fills, keyed and plain copies, and
 * alpha blending, above all at the edges. The clipping tests work out each destination pixel with
 * a plain formula and compare it with the drawn one, so an error of one pixel at an edge shows.
 * NumberedPicture gives source pixels that count up row by row in the blue channel, and Numbers
 * turns a surface back into such a list. New surfaces start black, which reads as 0.
 */
#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "platform/Graphics.h"

namespace {

constexpr TPixel White = MakePixel(255, 255, 255);

TEST(Surface, SetSizeFillsAndRejectsNonPositiveSizes) {
    TSurface s;
    s.SetSize(3, 2, White);
    EXPECT_EQ(s.Width(), 3);
    EXPECT_EQ(s.Height(), 2);
    EXPECT_EQ(s.Pixels(), std::vector<TPixel>(6, White));
    // The first pair is applied to a surface that still holds six pixels, so these must be dropped
    // and not just hidden by the new size.
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 4}}) {
        s.SetSize(w, h);
        EXPECT_TRUE(s.Empty());
        EXPECT_TRUE(s.Pixels().empty());
    }
}

TEST(Surface, PixelAccessOutsideTheSurfaceIsClipped) {
    TSurface s(2, 2);
    const TPoint outside[] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {-100, 100}};
    for (TPoint p : outside) {
        s.PutPixel(p.X, p.Y, White);
        EXPECT_EQ(s.Pixel(p.X, p.Y), 0u);
    }
    // Looking at the whole surface catches a write that wraps round: in a 2 x 2 row-by-row store,
    // x 2 in row 0 would land on the first pixel of row 1.
    EXPECT_EQ(s.Pixels(), std::vector<TPixel>(4, MakePixel(0, 0, 0)));
    s.PutPixel(1, 1, White);
    EXPECT_EQ(s.Pixel(1, 1), White);
    EXPECT_EQ(s.Row(1)[1], White);
}

// Fills clipped at each edge, inverted and empty rectangles: every pixel must be filled exactly
// when it lies inside both the rectangle and the surface.
TEST(Surface, FillRectClipsAtEveryEdge) {
    // The sides are left, top, right, bottom. The last three cases have no width, run backwards,
    // and lie wholly to the right of the surface, so they fill nothing.
    const TRect cases[] = {{-2, 1, 2, 3},  {2, -3, 3, 1}, {3, 2, 9, 3}, {1, 3, 2, 99},
                           {-9, -9, 9, 9}, {2, 2, 2, 4},  {3, 3, 1, 1}, {5, 0, 7, 4}};
    for (const TRect& r : cases) {
        TSurface s(4, 4);
        s.FillRect(r, White);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // Right and bottom are exclusive: {-2, 1, 2, 3} fills x 0 to 1 and y 1 to 2. A
                // backwards rectangle can satisfy no x, so the same test covers it.
                const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
                EXPECT_EQ(s.Pixel(x, y), inside ? White : MakePixel(0, 0, 0))
                    << "rect " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << " at " << x
                    << "," << y;
            }
    }
}

TEST(Surface, FillRectAlphaBlendsWithClampedWeight) {
    struct Case {
        int alpha;
        // The weight is held to 0..255, so -40 acts as 0 and 1000 as 255. At 128 the result is 100
        // + 100 * 128 / 255, about 150.
        int expected; // red channel over a red-100 background, colour red 200
    } cases[] = {{-40, 100}, {0, 100}, {128, 150}, {255, 200}, {1000, 200}};
    for (const Case& c : cases) {
        TSurface s(3, 1, MakePixel(100, 0, 0));
        // The rectangle runs past the right edge at 3: pixel 0 lies outside it and stays, pixels 1
        // and 2 are blended.
        s.FillRectAlpha({1, 0, 5, 1}, MakePixel(200, 0, 0), c.alpha);
        EXPECT_EQ(s.Pixel(0, 0), MakePixel(100, 0, 0)) << c.alpha;
        EXPECT_EQ(s.Pixel(1, 0), MakePixel(c.expected, 0, 0)) << c.alpha;
        EXPECT_EQ(s.Pixel(2, 0), MakePixel(c.expected, 0, 0)) << c.alpha;
    }
}

TEST(Surface, KeyedCopyLeavesKeyPixelsOut) {
    TSurface src = NumberedPicture(3, 1, 1);
    // The key belongs to the source and matches its middle pixel, so the destination's 9 shows
    // through there. The plain copy ignores the key although it is set.
    src.TransparentColor = MakePixel(0, 0, 2);
    TSurface keyed(3, 1, MakePixel(0, 0, 9)), plain(3, 1, MakePixel(0, 0, 9));
    keyed.Draw(0, 0, src, true);
    plain.Draw(0, 0, src, false);
    EXPECT_EQ(Numbers(keyed), (std::vector<int>{1, 9, 3}));
    EXPECT_EQ(Numbers(plain), (std::vector<int>{1, 2, 3}));
}

TEST(Surface, KeyIgnoresAlphaOfTheSourcePixel) {
    // The pixel is stored with an explicit alpha of 0 and the key is given by colour alone; they
    // must still match.
    TSurface src(1, 1, MakePixel(10, 20, 30, 0));
    src.TransparentColor = MakePixel(10, 20, 30);
    TSurface dest(1, 1, White);
    dest.Draw(0, 0, src, true);
    EXPECT_EQ(dest.Pixel(0, 0), White);
}

// A 3 x 3 picture copied onto a 4 x 4 surface at positions crossing each edge and corner.
TEST(Surface, CopyClipsAtEveryEdge) {
    const TPoint at[] = {{-1, -1}, {2, -2}, {3, 3}, {-2, 2}, {0, 0}, {1, 1}, {4, 0}, {0, -3}};
    const TSurface src = NumberedPicture(3, 3);
    for (TPoint p : at) {
        TSurface dest(4, 4);
        dest.Draw(p.X, p.Y, src, false);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // At (-1, -1) destination pixel (0, 0) comes from source (1, 1), which is number 1
                // + 1 + 3 = 5. Positions (4, 0) and (0, -3) miss the surface altogether.
                const int sx = x - p.X, sy = y - p.Y;
                const int expected = sx >= 0 && sx < 3 && sy >= 0 && sy < 3 ? 1 + sx + sy * 3 : 0;
                EXPECT_EQ(PixelB(dest.Pixel(x, y)), expected) << "at " << p.X << "," << p.Y;
            }
    }
}

TEST(Surface, SourceRectangleCopy) {
    const TSurface src = NumberedPicture(4, 4);
    struct Case {
        TRect from;
        TPoint to;
        // Row by row. In the third case only source pixel (0, 0) is inside the picture; it sits
        // one right and one down in the rectangle, so its 1 lands at (1, 1), the fifth entry.
        std::vector<int> expected; // 3 x 2 destination
    } cases[] = {
        {{1, 1, 3, 3}, {0, 0}, {6, 7, 0, 10, 11, 0}},
        {{2, 0, 4, 1}, {1, 1}, {0, 0, 0, 0, 3, 4}},
        // A source rectangle reaching outside the picture draws only its part inside it, where it
        // would have been drawn.
        {{-1, -1, 1, 1}, {0, 0}, {0, 0, 0, 0, 1, 0}},
        {{3, 3, 9, 9}, {2, 0}, {0, 0, 16, 0, 0, 0}},
        {{2, 2, 2, 4}, {0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        TSurface dest(3, 2);
        dest.Draw(c.to.X, c.to.Y, c.from, src, false);
        EXPECT_EQ(Numbers(dest), c.expected) << c.from.Left << "," << c.from.Top;
    }
}

TEST(Surface, CopyWithinOneSurfaceReadsTheOriginalPixels) {
    // The shifts go both ways because a simple copying order fails in one of them: moving 1 2 3 4
    // right by one, pixel by pixel from the left, would give 1 1 1 1 instead of 1 1 2 3.
    for (TPoint to : {TPoint{1, 1}, TPoint{-1, -1}, TPoint{1, 0}, TPoint{0, -1}}) {
        TSurface s = NumberedPicture(4, 4);
        s.Draw(to.X, to.Y, TRect{0, 0, 4, 4}, s, false);
        const TSurface original = NumberedPicture(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const int sx = x - to.X, sy = y - to.Y;
                const bool copied = sx >= 0 && sx < 4 && sy >= 0 && sy < 4;
                EXPECT_EQ(s.Pixel(x, y), copied ? original.Pixel(sx, sy) : original.Pixel(x, y))
                    << to.X << "," << to.Y << " at " << x << "," << y;
            }
    }
}

TEST(Surface, DrawingFromAnAbsentSurfaceThrows) {
    TSurface dest(2, 2), none;
    EXPECT_THROW(dest.Draw(0, 0, none, true), GraphicsError);
    EXPECT_THROW(dest.DrawAlphaPicture(0, 0, none), GraphicsError);
    // An empty destination is no error, unlike an empty source: everything is clipped away.
    TSurface emptyDest;
    EXPECT_NO_THROW(emptyDest.Draw(0, 0, NumberedPicture(2, 2), false));
}

TEST(Surface, AlphaPictureUsesEachPixelsOwnAlpha) {
    TSurface pic(4, 1);
    // Over red 100 these weights give 100, 150, 200 and 125 (100 + 100 * 64 / 255). The picture is
    // drawn at x 1, so destination pixel 0 keeps its colour.
    const int alphas[] = {0, 128, 255, 64};
    for (int x = 0; x < 4; ++x)
        pic.PutPixel(x, 0, MakePixel(200, 0, 0, alphas[x]));
    TSurface dest(5, 1, MakePixel(100, 0, 0));
    dest.DrawAlphaPicture(1, 0, pic);
    const std::vector<TPixel> expected = {MakePixel(100, 0, 0), MakePixel(100, 0, 0), MakePixel(150, 0, 0),
                                          MakePixel(200, 0, 0), MakePixel(125, 0, 0)};
    EXPECT_EQ(dest.Pixels(), expected);
}

TEST(Surface, AlphaPictureIntoARectangleIsStretchedAndClipped) {
    TSurface pic(2, 1);
    pic.PutPixel(0, 0, MakePixel(0, 0, 7, 255));
    pic.PutPixel(1, 0, MakePixel(0, 0, 9, 0));
    TSurface dest(4, 2);
    // Destination x takes source (x + 2) / 4: x 0 and 1 show the opaque 7, x 2 and 3 the fully
    // transparent 9, which leaves 0.
    dest.DrawAlphaPicture(TRect{-2, 0, 6, 2}, pic); // 8 wide: four pixels per source pixel
    EXPECT_EQ(Numbers(dest), (std::vector<int>{7, 7, 0, 0, 7, 7, 0, 0}));
    TSurface untouched(4, 2);
    // Left 3 and right 1 run backwards: nothing is drawn, and nothing is mirrored.
    untouched.DrawAlphaPicture(TRect{3, 0, 1, 2}, pic);
    EXPECT_EQ(Numbers(untouched), std::vector<int>(8, 0));
}

} // namespace
