/*
 * Checks how a TImageItem picks a frame from its picture and draws it: copied, stretched, alpha
 * blended, added or rotated. Most tests draw a numbered picture onto a small surface and read the
 * numbers back, so each result tells which source pixel landed where. The blending tests use
 * single colours instead, to pin down rounding and clamping. The last test covers items without a
 * picture and list indexes out of range.
 */
#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "platform/Graphics.h"

namespace {

// A 6 x 4 picture cut into 2 x 2 frames: three frames to a row, two rows.
TImageItem StripItem() {
    // The pixels are numbered 1 to 24, six to a row, so frame 0 holds 1, 2, 7, 8 and frame 1 holds
    // 3, 4, 9, 10. Transparency is off so that no number is skipped as the key colour.
    TImageItem item;
    item.Picture = NumberedPicture(6, 4);
    item.PatternWidth = 2;
    item.PatternHeight = 2;
    item.Transparent = false;
    return item;
}

TEST(ImageItem, FramesRunLeftToRightThenTopToBottomAndAreClamped) {
    const TImageItem item = StripItem();
    EXPECT_EQ(item.PatternCount(), 6);
    struct Case {
        int frame;
        // Frame 3 is column 3 % 3 = 0 of row 3 / 3 = 1, which starts at (0, 2). Numbers past the
        // end give the last frame, 5, and negative ones give frame 0.
        TRect rect;
    } cases[] = {{0, {0, 0, 2, 2}}, {2, {4, 0, 6, 2}},  {3, {0, 2, 2, 4}}, {5, {4, 2, 6, 4}},
                 {6, {4, 2, 6, 4}}, {99, {4, 2, 6, 4}}, {-1, {0, 0, 2, 2}}};
    for (const Case& c : cases)
        EXPECT_EQ(item.FrameRect(c.frame), c.rect) << c.frame;
}

TEST(ImageItem, PatternSizeZeroOrTooLargeMeansTheWholePicture) {
    // 10 exceeds both the width of 6 and the height of 4. With a single frame left, asking for
    // frame 3 is clamped to it.
    for (int pattern : {0, 10}) {
        TImageItem item = StripItem();
        item.PatternWidth = item.PatternHeight = pattern;
        EXPECT_EQ(item.PatternCount(), 1);
        EXPECT_EQ(item.FrameRect(3), (TRect{0, 0, 6, 4}));
    }
}

TEST(ImageItem, DrawCopiesOneFrameAtItsTopLeftPoint) {
    const TImageItem item = StripItem();
    // Frame 4 starts at (2, 2), where the number is 1 + 2 + 2 * 6 = 15, and its second row starts
    // six higher at 21. Frame 42 is clamped to frame 5.
    struct Case {
        int frame;
        std::vector<int> expected; // 3 x 3 destination, frame drawn at (1, 1)
    } cases[] = {{0, {0, 0, 0, 0, 1, 2, 0, 7, 8}},
                 {4, {0, 0, 0, 0, 15, 16, 0, 21, 22}},
                 {42, {0, 0, 0, 0, 17, 18, 0, 23, 24}}};
    for (const Case& c : cases) {
        TSurface dest(3, 3);
        item.Draw(dest, 1, 1, c.frame);
        EXPECT_EQ(Numbers(dest), c.expected) << c.frame;
    }
}

TEST(ImageItem, TransparentItemUsesItsOwnKey) {
    TImageItem item = StripItem();
    item.Transparent = true;
    // Frame 0 holds 1, 2, 7, 8. Pixel 8 is skipped and the 99 beneath it shows; had the surface's
    // key been used, pixel 1 would be missing instead.
    item.TransparentColor = MakePixel(0, 0, 8);
    item.Picture.TransparentColor = MakePixel(0, 0, 1); // the surface's key plays no part
    TSurface dest(2, 2, MakePixel(0, 0, 99));
    item.Draw(dest, 0, 0, 0);
    EXPECT_EQ(Numbers(dest), (std::vector<int>{1, 2, 7, 99}));
}

TEST(ImageItem, StretchDrawSamplesTheNearestSourcePixel) {
    const TImageItem item = StripItem();
    TSurface big(4, 4);
    item.StretchDraw(big, {0, 0, 4, 4}, 1);
    EXPECT_EQ(Numbers(big), (std::vector<int>{3, 3, 4, 4, 3, 3, 4, 4, 9, 9, 10, 10, 9, 9, 10, 10}));
    TSurface clipped(2, 1);
    // Clipping must not change the scale. Destination column 0 is column 3 of the 4 wide target,
    // which maps to source column 3 * 2 / 4 = 1, the pixel numbered 4. Column 1 lies outside the
    // rectangle and stays 0.
    item.StretchDraw(clipped, {-3, 0, 1, 2}, 1); // 4 x 2: the last quarter of the top row shows
    EXPECT_EQ(Numbers(clipped), (std::vector<int>{4, 0}));
}

// Source red 200 over destination red 100, one pixel.
TEST(ImageItem, AlphaDrawBlendsWithClampedWeight) {
    // The weight is clamped to 0..255 and the result rounded: 128 gives 100 + 100 * 128 / 255 =
    // 150.2, so 150, while 254 gives 199.6, so 200. Cutting off the fraction would give 199.
    struct Case {
        int alpha;
        int red;
    } cases[] = {{-5, 100}, {0, 100}, {1, 100}, {128, 150}, {254, 200}, {255, 200}, {256, 200}, {9999, 200}};
    TImageItem item;
    item.Picture.SetSize(1, 1, MakePixel(200, 0, 0));
    item.Transparent = false;
    for (const Case& c : cases) {
        TSurface dest(1, 1, MakePixel(100, 0, 0));
        item.DrawAlpha(dest, {0, 0, 1, 1}, 0, c.alpha);
        EXPECT_EQ(dest.Pixel(0, 0), MakePixel(c.red, 0, 0)) << c.alpha;
    }
}

TEST(ImageItem, AdditiveDrawSaturatesEachChannel) {
    // Each channel becomes dest + src * weight / 255, held at 255. With weight 128 the red is 200
    // + 50 = 250, the green 10 + 25 = 35, and the blue 250 + 5 = 255. Weight -7 acts as 0 and 700
    // as 255.
    struct Case {
        TPixel src, dest;
        int weight;
        TPixel expected;
    } cases[] = {
        {MakePixel(100, 50, 10), MakePixel(200, 10, 250), 255, MakePixel(255, 60, 255)},
        {MakePixel(100, 50, 10), MakePixel(200, 10, 250), 128, MakePixel(250, 35, 255)},
        {MakePixel(255, 255, 255), MakePixel(1, 2, 3), 1, MakePixel(2, 3, 4)},
        {MakePixel(100, 50, 10), MakePixel(200, 10, 240), 0, MakePixel(200, 10, 240)},
        {MakePixel(100, 50, 10), MakePixel(200, 10, 240), -7, MakePixel(200, 10, 240)},
        {MakePixel(100, 50, 10), MakePixel(200, 10, 240), 700, MakePixel(255, 60, 250)},
    };
    for (const Case& c : cases) {
        TImageItem item;
        // One colour throughout, so it makes no difference which source pixel is sampled for the
        // single destination pixel.
        item.Picture.SetSize(2, 2, c.src);
        item.Transparent = false;
        TSurface dest(1, 1, c.dest);
        item.DrawAdd(dest, {0, 0, 1, 1}, 0, c.weight);
        EXPECT_EQ(dest.Pixel(0, 0), c.expected) << c.weight;
    }
}

TEST(ImageItem, BlendedDrawsSkipKeyPixels) {
    TImageItem item;
    // The two pixels are 50, which is the key, and 51. Transparent is left at its default, which
    // has to be on for the 50 to be skipped. Full alpha then replaces 10 with 51, and full
    // addition gives 10 + 51 = 61.
    item.Picture = NumberedPicture(2, 1, 50);
    item.TransparentColor = MakePixel(0, 0, 50);
    TSurface alpha(2, 1, MakePixel(0, 0, 10)), add(2, 1, MakePixel(0, 0, 10));
    item.DrawAlpha(alpha, {0, 0, 2, 1}, 0, 255);
    item.DrawAdd(add, {0, 0, 2, 1}, 0, 255);
    EXPECT_EQ(Numbers(alpha), (std::vector<int>{10, 51}));
    EXPECT_EQ(Numbers(add), (std::vector<int>{10, 61}));
}

TEST(ImageItem, EmptyOrInvertedRectanglesDrawNothing) {
    const TImageItem item = StripItem();
    // Zero width, zero height, and both negative at -2. All five draws share one surface, so a
    // single stray pixel from any of them fails the check.
    const TRect rects[] = {{1, 1, 1, 3}, {1, 1, 3, 1}, {3, 3, 1, 1}};
    for (const TRect& r : rects) {
        TSurface dest(4, 4);
        item.DrawAlpha(dest, r, 0, 255);
        item.DrawAdd(dest, r, 0, 255);
        item.StretchDraw(dest, r, 0);
        dest.DrawAlphaPicture(r, item.Picture);
        item.DrawRotate(dest, 2, 2, r.Width(), r.Height(), 0, 0);
        EXPECT_EQ(Numbers(dest), std::vector<int>(16, 0));
    }
}

// A 2 x 2 frame  1 2   turned a quarter clockwise reads  3 1
//                3 4                                     4 2
TEST(ImageItem, RotatedDrawTurnsClockwiseWithAnglesModulo256) {
    TImageItem item;
    item.Picture = NumberedPicture(2, 2);
    item.Transparent = false;
    // A full turn is 256 units, so 64 is a quarter. 320 and -192 both come down to 64, and -64 to
    // 192. A slight excess such as 64.2 must still sample the same four pixels.
    struct Case {
        double angle;
        std::vector<int> expected; // the 2 x 2 square the frame covers
    } cases[] = {
        {0, {1, 2, 3, 4}},   {64, {3, 1, 4, 2}},   {128, {4, 3, 2, 1}},
        {192, {2, 4, 1, 3}}, {256, {1, 2, 3, 4}},  {320, {3, 1, 4, 2}},
        {-64, {2, 4, 1, 3}}, {-192, {3, 1, 4, 2}}, {64.2, {3, 1, 4, 2}},
    };
    for (const Case& c : cases) {
        TSurface dest(4, 4);
        // The point is the centre of the target, not its corner: a 2 x 2 frame around (2, 2)
        // covers columns and rows 1 and 2.
        item.DrawRotate(dest, 2, 2, 2, 2, 0, c.angle);
        std::vector<int> square;
        for (int y = 1; y < 3; ++y)
            for (int x = 1; x < 3; ++x)
                square.push_back(PixelB(dest.Pixel(x, y)));
        EXPECT_EQ(square, c.expected) << c.angle;
        // Counts the coloured pixels of the whole surface. The square already accounts for four,
        // so a total of 4 means that nothing was drawn around it.
        int outside = 0;
        for (int v : Numbers(dest))
            outside += v != 0;
        EXPECT_EQ(outside, 4) << c.angle;
    }
}

// A 2 x 1 frame drawn 4 x 2: unturned it is stretched; a quarter turn stands it upright, its left
// half on top.
TEST(ImageItem, RotatedDrawScalesToTheTargetSize) {
    TImageItem item;
    item.Picture = NumberedPicture(2, 1);
    item.Transparent = false;
    // The size applies before the turn: 4 x 2 covers columns 0 to 3 of rows 1 and 2 when flat, and
    // columns 1 and 2 of all four rows when upright.
    TSurface flat(4, 4), upright(4, 4);
    item.DrawRotate(flat, 2, 2, 4, 2, 0, 0);
    item.DrawRotate(upright, 2, 2, 4, 2, 0, 64);
    EXPECT_EQ(Numbers(flat), (std::vector<int>{0, 0, 0, 0, 1, 1, 2, 2, 1, 1, 2, 2, 0, 0, 0, 0}));
    EXPECT_EQ(Numbers(upright), (std::vector<int>{0, 1, 1, 0, 0, 1, 1, 0, 0, 2, 2, 0, 0, 2, 2, 0}));
}

TEST(ImageItem, RotatedDrawsClipAndBlend) {
    TImageItem item;
    item.Picture.SetSize(4, 4, MakePixel(200, 0, 0));
    item.Transparent = false;
    TSurface dest(3, 3, MakePixel(100, 0, 0));
    item.DrawRotateAlpha(dest, 0, 0, 4, 4, 0, 64, 128); // centred on the corner: a 2 x 2 quarter shows
    // Centred on the opposite corner, so only pixel (2, 2) is reached. The weight of 1000 is
    // clamped to 255, and 100 + 200 saturates at 255.
    item.DrawRotateAdd(dest, 3, 3, 2, 2, 0, 128, 1000);
    const TPixel b = MakePixel(150, 0, 0), o = MakePixel(100, 0, 0), s = MakePixel(255, 0, 0);
    EXPECT_EQ(dest.Pixels(), (std::vector<TPixel>{b, b, o, b, b, o, o, o, s}));
}

TEST(ImageItem, RotatedDrawOfAnyAngleStaysInsideItsCircle) {
    TImageItem item;
    item.Picture.SetSize(8, 8, MakePixel(0, 0, 1));
    item.Transparent = false;
    // 1e300 fits no integer type, so the angle has to be reduced to one turn while it is still a
    // floating-point number.
    for (double angle : {13.0, 37.5, 100.0, 250.9, -1e9, 1e300}) {
        TSurface dest(20, 20);
        item.DrawRotate(dest, 10, 10, 8, 8, 0, angle);
        int covered = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                if (!PixelB(dest.Pixel(x, y))) continue;
                ++covered;
                // Distances are taken from pixel centres, hence the 0.5. The corners of an 8 x 8
                // square lie at a squared distance of 4 * 4 + 4 * 4 = 32 from its middle, and no
                // angle can carry a pixel farther out.
                const double dx = x + 0.5 - 10, dy = y + 0.5 - 10;
                EXPECT_LE(dx * dx + dy * dy, 32.0 + 1e-9) << angle;
            }
        // Turning keeps the area of 64, but which edge pixels count as inside varies with the
        // angle.
        EXPECT_NEAR(covered, 64, 8) << angle;
    }
}

TEST(ImageItem, MissingPicturesAndItemsThrow) {
    // A newly made item has no picture, and each kind of draw must report that instead of quietly
    // drawing nothing.
    TImageItem none;
    TSurface dest(2, 2);
    EXPECT_THROW(none.Draw(dest, 0, 0, 0), GraphicsError);
    EXPECT_THROW(none.DrawAlpha(dest, {0, 0, 1, 1}, 0, 255), GraphicsError);
    EXPECT_THROW(none.DrawAdd(dest, {0, 0, 1, 1}, 0, 255), GraphicsError);
    EXPECT_THROW(none.DrawRotate(dest, 1, 1, 2, 2, 0, 0), GraphicsError);
    EXPECT_THROW(none.StretchDraw(dest, {0, 0, 1, 1}, 0), GraphicsError);

    TImageList list;
    list.Resize(2);
    EXPECT_NO_THROW(list[1]);
    for (int index : {-1, 2, 1000})
        EXPECT_THROW(list[index], GraphicsError) << index;
    // Repeats the range check through a const reference, as a const list may use a different
    // operator.
    const TImageList& constList = list;
    EXPECT_THROW(constList[2], GraphicsError);
}

} // namespace
