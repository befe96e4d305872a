// Every blit against a pixel-by-pixel model of the rules written in platform/Graphics.h, on
// random pictures whose pixels hit the colour key often, for runs a few pixels either side of
// the vector blocks (4 and 8 pixels) and rectangles cut by each edge of the target. The fast
// paths of the drawing layer must give exactly what the model gives, with the eight-pixel forms
// of the kernels and without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/PixelOps.h"

namespace {

constexpr TPixel Key = MakePixel(0, 0, 0);
constexpr int TargetW = 40, TargetH = 12;

// Runs of 1 to 10 pixels of the key's colour (with any alpha) between random pixels, so vector
// blocks come wholly keyed, partly keyed and clear; some channels sit at 0 or 255 to reach the
// saturation and rounding edges.
TSurface RandomPicture(int w, int h, unsigned seed) {
    std::mt19937 g(seed);
    std::uniform_int_distribution<int> byte(0, 255), pick(0, 7), run(1, 10);
    auto channel = [&] {
        const int k = pick(g);
        return k == 0 ? 0 : k == 1 ? 255 : byte(g);
    };
    TSurface s(w, h);
    int keyRun = 0;
    for (TPixel& p : s.Pixels()) {
        if (keyRun == 0 && pick(g) < 2) keyRun = run(g);
        if (keyRun > 0) {
            --keyRun;
            p = (Key & 0x00FFFFFFu) | (TPixel(byte(g)) << 24);
        } else {
            p = MakePixel(channel(), channel(), channel(), channel());
        }
    }
    return s;
}

// round(x / 255) for a non-negative whole x, halves up.
int Div255(int x) {
    return (2 * x + 255) / 510;
}

TPixel PerChannel(TPixel s, TPixel d, const std::function<int(int, int)>& f) {
    TPixel out = 0;
    for (int shift : {0, 8, 16, 24})
        out |= TPixel(f(int(s >> shift) & 255, int(d >> shift) & 255)) << shift;
    return out;
}

TPixel ModelBlend(TPixel s, TPixel d, int a) {
    return PerChannel(s, d, [a](int sc, int dc) { return Div255(sc * a + dc * (255 - a)); });
}

TPixel ModelAdd(TPixel s, TPixel d, int w) {
    return PerChannel(s, d, [w](int sc, int dc) { return std::min(255, dc + Div255(sc * w)); });
}

bool IsKeyColour(TPixel p) {
    return ((p ^ Key) & 0x00FFFFFFu) == 0;
}

// The model of a draw of frame fr of src into rect r of dest: the source pixel under each
// visible destination pixel's centre, combined by op unless keyed out.
TSurface ModelDraw(const TSurface& before, const TSurface& src, const TRect& fr, const TRect& r, bool keyed,
                   const std::function<TPixel(TPixel, TPixel)>& op) {
    TSurface out = before;
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, out.Height()); ++y)
        for (int x = std::max(r.Left, 0); x < std::min(r.Right, out.Width()); ++x) {
            const int sx = fr.Left + int((2 * std::int64_t(x - r.Left) + 1) * fr.Width() /
                                         (2 * std::int64_t(r.Width())));
            const int sy = fr.Top + int((2 * std::int64_t(y - r.Top) + 1) * fr.Height() /
                                        (2 * std::int64_t(r.Height())));
            const TPixel s = src.Pixel(sx, sy);
            if (keyed && IsKeyColour(s)) continue;
            out.PutPixel(x, y, op(s, out.Pixel(x, y)));
        }
    return out;
}

// The first differing pixel, for a readable failure.
std::string FirstDifference(const TSurface& got, const TSurface& want) {
    for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < want.Width(); ++x)
            if (got.Pixel(x, y) != want.Pixel(x, y))
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + "): got " +
                       std::to_string(got.Pixel(x, y)) + ", model " + std::to_string(want.Pixel(x, y));
    return "";
}

// The draw roles under test, each with its model.
struct Role {
    const char* name;
    bool keyed;
    std::function<void(const TImageItem&, TSurface&, const TRect&)> draw;
    std::function<TPixel(TPixel, TPixel)> model;
};

std::vector<Role> Roles() {
    const auto copy = [](TPixel s, TPixel) { return s; };
    std::vector<Role> roles;
    for (bool keyed : {false, true}) {
        roles.push_back({"stretch draw", keyed,
                         [](const TImageItem& i, TSurface& d, const TRect& r) { i.StretchDraw(d, r, 1); },
                         copy});
        for (int a : {1, 128, 254, 255})
            roles.push_back(
                {"alpha draw", keyed,
                 [a](const TImageItem& i, TSurface& d, const TRect& r) { i.DrawAlpha(d, r, 1, a); },
                 [a](TPixel s, TPixel d) { return ModelBlend(s, d, a); }});
        for (int w : {1, 100, 254, 255})
            roles.push_back({"additive draw", keyed,
                             [w](const TImageItem& i, TSurface& d, const TRect& r) { i.DrawAdd(d, r, 1, w); },
                             [w](TPixel s, TPixel d) { return ModelAdd(s, d, w); }});
    }
    return roles;
}

// Destination rectangles of the given size: inside the target, and cut by its left, right, top
// and bottom edges.
std::vector<TRect> Placements(int w, int h) {
    return {Bounds(3, 2, w, h), Bounds(-3, 1, w, h), Bounds(TargetW - w + 3, 4, w, h), Bounds(5, -2, w, h),
            Bounds(1, TargetH - h + 2, w, h)};
}

// Runs each test with the eight-pixel kernels (where the processor has them) and without.
class BlitModel : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
#if VELTRIX_WIDE_BLOCKS
        saved_ = pixelops::wide::Enabled;
        if (GetParam() && !pixelops::wide::ProcessorHasWideBlocks()) GTEST_SKIP() << "no AVX2 here";
        pixelops::wide::Enabled = GetParam();
#else
        if (GetParam()) GTEST_SKIP() << "no eight-pixel kernels on this processor";
#endif
    }
    void TearDown() override {
#if VELTRIX_WIDE_BLOCKS
        pixelops::wide::Enabled = saved_;
#endif
    }

  private:
    bool saved_ = false;
};

constexpr int RunWidths[] = {1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 16, 17, 23, 33};

TEST_P(BlitModel, ItemDrawsMatchTheModelAtEveryWidthScaleAndEdge) {
    const std::vector<Role> roles = Roles();
    unsigned seed = 1;
    for (int w : RunWidths) {
        // The frame is the item's second one; a frame of the rectangle's size takes the direct
        // path, a narrower or wider or lower one the stretched path.
        struct FrameSize {
            int w, h;
        };
        for (const FrameSize size :
             {FrameSize{w, 6}, FrameSize{std::max(1, w / 2), 6}, FrameSize{w + w / 2 + 1, 4}}) {
            const int frameW = size.w, frameH = size.h;
            TImageItem item;
            item.Picture = RandomPicture(2 * frameW, frameH, seed++);
            item.PatternWidth = frameW;
            item.PatternHeight = frameH;
            const TRect fr = item.FrameRect(1);
            for (const Role& role : roles) {
                item.Transparent = role.keyed;
                item.TransparentColor = Key;
                for (const TRect& r : Placements(w, 6)) {
                    const TSurface before = RandomPicture(TargetW, TargetH, seed++);
                    TSurface got = before;
                    role.draw(item, got, r);
                    const TSurface want = ModelDraw(before, item.Picture, fr, r, role.keyed, role.model);
                    ASSERT_EQ(got.Pixels(), want.Pixels())
                        << role.name << (role.keyed ? " keyed" : "") << ", frame " << frameW << " wide into "
                        << r.Width() << " x " << r.Height() << " at (" << r.Left << ", " << r.Top << "); "
                        << FirstDifference(got, want);
                }
            }
        }
    }
}

TEST_P(BlitModel, PlainDrawsAndSurfaceCopiesMatchTheModelAtEveryWidthAndEdge) {
    const auto copy = [](TPixel s, TPixel) { return s; };
    unsigned seed = 500;
    for (int w : RunWidths)
        for (bool keyed : {false, true})
            for (const TRect& r : Placements(w, 6)) {
                TImageItem item;
                item.Picture = RandomPicture(2 * w, 6, seed++);
                item.PatternWidth = w;
                item.Transparent = keyed;
                item.TransparentColor = Key;
                const TSurface before = RandomPicture(TargetW, TargetH, seed++);
                const TSurface want = ModelDraw(before, item.Picture, item.FrameRect(1), r, keyed, copy);

                TSurface drawn = before;
                item.Draw(drawn, r.Left, r.Top, 1);
                ASSERT_EQ(drawn.Pixels(), want.Pixels())
                    << "item draw " << w << " wide at (" << r.Left << ", " << r.Top << ")"
                    << (keyed ? " keyed" : "") << "; " << FirstDifference(drawn, want);

                TSurface copied = before;
                item.Picture.TransparentColor = Key;
                copied.Draw(r.Left, r.Top, item.FrameRect(1), item.Picture, keyed);
                ASSERT_EQ(copied.Pixels(), want.Pixels())
                    << "surface copy " << w << " wide at (" << r.Left << ", " << r.Top << ")"
                    << (keyed ? " keyed" : "") << "; " << FirstDifference(copied, want);
            }
}

TEST_P(BlitModel, AlphaFillsMatchTheModelAtEveryWidthAndEdge) {
    const TPixel colour = MakePixel(200, 17, 255, 90);
    unsigned seed = 900;
    for (int w : RunWidths)
        for (int a : {1, 127, 254})
            for (const TRect& r : Placements(w, 6)) {
                const TSurface before = RandomPicture(TargetW, TargetH, seed++);
                TSurface got = before;
                got.FillRectAlpha(r, colour, a);
                TSurface solid(1, 1, colour);
                const TSurface want = ModelDraw(before, solid, solid.ClientRect(), r, false,
                                                [a](TPixel s, TPixel d) { return ModelBlend(s, d, a); });
                ASSERT_EQ(got.Pixels(), want.Pixels())
                    << w << " wide, alpha " << a << " at (" << r.Left << ", " << r.Top << "); "
                    << FirstDifference(got, want);
            }
}

// Quarter turns of a frame drawn at its own size move whole pixels: unturned it is the plain
// draw, turned a quarter clockwise its top row becomes the right-hand column.
TEST_P(BlitModel, QuarterTurnsMoveWholePixelsAtEveryWidthAndEdge) {
    unsigned seed = 1300;
    for (int n : {2, 4, 6, 8, 10, 12, 16, 18, 34})
        for (bool keyed : {false, true})
            for (const TRect& r : Placements(n, n)) {
                TImageItem item;
                item.Picture = RandomPicture(n, n, seed++);
                item.Transparent = keyed;
                item.TransparentColor = Key;
                const TSurface& src = item.Picture;
                const int cx = r.Left + n / 2, cy = r.Top + n / 2;
                const TSurface before = RandomPicture(TargetW, TargetH, seed++);
                struct Turn {
                    double angle;
                    std::function<TPixel(int i, int j)> source; // the source pixel at (i, j) of the square
                } turns[] = {
                    {0, [&](int i, int j) { return src.Pixel(i, j); }},
                    {64, [&](int i, int j) { return src.Pixel(j, n - 1 - i); }},
                    {128, [&](int i, int j) { return src.Pixel(n - 1 - i, n - 1 - j); }},
                    {192, [&](int i, int j) { return src.Pixel(n - 1 - j, i); }},
                };
                for (const Turn& t : turns) {
                    TSurface want = before;
                    for (int j = 0; j < n; ++j)
                        for (int i = 0; i < n; ++i) {
                            const TPixel s = t.source(i, j);
                            if (!(keyed && IsKeyColour(s))) want.PutPixel(r.Left + i, r.Top + j, s);
                        }
                    TSurface got = before;
                    item.DrawRotate(got, cx, cy, n, n, 0, t.angle);
                    ASSERT_EQ(got.Pixels(), want.Pixels())
                        << n << " x " << n << " turned " << t.angle << " at (" << r.Left << ", " << r.Top
                        << ")" << (keyed ? " keyed" : "") << "; " << FirstDifference(got, want);
                }
            }
}

INSTANTIATE_TEST_SUITE_P(KernelWidth, BlitModel, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& width) {
                             return width.param ? "EightPixelBlocks" : "FourPixelBlocks";
                         });

} // namespace
