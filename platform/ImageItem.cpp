// Image-list items: frames of a pattern strip drawn plain, blended, added, stretched or rotated.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Graphics.h"
#include "platform/PixelOps.h"

using namespace pixelops;

namespace {

// Row kernels by keying: Keyed leaves out the source pixels that match the item's key.
template <bool Keyed> struct CopyKernel {
    // Takes the place of the alpha or weight, so that WithKeying can build every kernel from the
    // same two values.
    std::uint32_t unused;
    TPixel key;
    void operator()(TPixel* d, const TPixel* s, int n) const {
        if constexpr (Keyed)
            KeyedCopyRow{key}(d, s, n);
        else
            CopyRow{}(d, s, n);
    }
};

// Calls blit with the kernel Row for the item's transparency and the given alpha or weight.
template <template <bool> class Row, class Blit>
void WithKeying(const TImageItem& item, std::uint32_t amount, Blit blit) {
    // The choice is made once per draw, so the row loops carry no test for it; blit must accept
    // both kernel types, which is why callers pass generic lambdas.
    if (item.Transparent)
        blit(Row<true>{amount, item.TransparentColor});
    else
        blit(Row<false>{amount, item.TransparentColor});
}

// C++ division rounds towards zero, while the run limits need rounding down: -7 / 2 gives -3 and
// is corrected to -4.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0))) --q;
    return q;
}

// Narrows [lo, hi) to the steps k for which 0 <= start + k * step < limit.
void NarrowToInside(std::int64_t start, std::int64_t step, std::int64_t limit, std::int64_t& lo,
                    std::int64_t& hi) {
    // With no movement along this axis, either all steps are inside or none are.
    if (step == 0) {
        if (start < 0 || start >= limit) hi = lo;
    } else if (step > 0) {
        // The negated floor is a division rounded up, giving the first step at or above 0 and the
        // first at or beyond limit. Start -5, step 2, limit 10 gives lo 3 (value 1) and hi 8
        // (value 11, excluded).
        lo = std::max(lo, -FloorDiv(start, step));
        hi = std::min(hi, -FloorDiv(start - limit, step));
    } else {
        // Walking down, the run begins after the last step still at or above limit and ends after
        // the last one not below 0. Start 12, step -2, limit 10 gives lo 2 (value 8) and hi 7, as
        // step 6 lands on 0.
        lo = std::max(lo, FloorDiv(start - limit, -step) + 1);
        hi = std::min(hi, FloorDiv(start, -step) + 1);
    }
}

// Angle in 1/256 turns, taken modulo 256; quarter turns come out exact.
void AngleSinCos(double angle, double& sine, double& cosine) {
    // An infinite or NaN angle would turn every later coordinate into NaN, so it counts as no
    // rotation.
    if (!std::isfinite(angle)) angle = 0;
    angle = std::fmod(angle, 256.0);
    // fmod keeps the sign of its input, so -64 must be lifted to 192.
    if (angle < 0) angle += 256.0;
    // std::sin and std::cos leave tiny remainders at quarter turns, which could move edge pixels;
    // the tables give exact values. 192 picks entry 3, sine -1 and cosine 0.
    if (angle == 0 || angle == 64 || angle == 128 || angle == 192) {
        static constexpr double QuarterSin[] = {0, 1, 0, -1};
        static constexpr double QuarterCos[] = {1, 0, -1, 0};
        const int q = int(angle) / 64;
        sine = QuarterSin[q];
        cosine = QuarterCos[q];
        return;
    }
    const double radians = angle * (2 * std::numbers::pi / 256.0);
    sine = std::sin(radians);
    cosine = std::cos(radians);
}

// Draws frame fr of src scaled to w x h and turned clockwise by angle about (cx, cy). Each
// destination pixel centre is mapped back into the frame with 16.16 fixed-point steps; per row the
// run of pixels that land inside the frame is solved exactly, gathered and handed to the kernel.
template <class Row>
void RotateBlit(TSurface& dest, int cx, int cy, int w, int h, const TSurface& src, const TRect& fr,
                double angle, Row row) {
    // Must come before the divisions by w and h below.
    if (w <= 0 || h <= 0 || dest.Empty()) return;
    double sine, cosine;
    AngleSinCos(angle, sine, cosine);
    const int fw = fr.Width(), fh = fr.Height();
    // Source pixels per destination pixel: a 64-wide frame drawn 32 wide gives 2.
    const double kx = double(fw) / w, ky = double(fh) / h;
    // Half the size of the box around the turned picture: 40 x 20 at a quarter turn gives ex 10
    // and ey 20. Only this box, cut to dest, is visited.
    const double ex = std::abs(cosine) * w / 2.0 + std::abs(sine) * h / 2.0;
    const double ey = std::abs(sine) * w / 2.0 + std::abs(cosine) * h / 2.0;
    const int x0 = int(std::max(0.0, std::floor(cx - ex)));
    const int x1 = int(std::min(double(dest.Width()), std::ceil(cx + ex)));
    const int y0 = int(std::max(0.0, std::floor(cy - ey)));
    const int y1 = int(std::min(double(dest.Height()), std::ceil(cy + ey)));
    if (x1 <= x0 || y1 <= y0) return;

    constexpr double One = 65536.0;
    const std::int64_t limitU = std::int64_t(fw) << 16, limitV = std::int64_t(fh) << 16;
    // One pixel to the right on screen moves the source position by this much, using the inverse
    // rotation. Either step can be negative or zero, which NarrowToInside allows for.
    const std::int64_t du = std::llround(cosine * kx * One), dv = std::llround(-sine * ky * One);
    const double dx0 = x0 + 0.5 - cx;
    TPixel* line = LineBuffer(x1 - x0);
    // The frame's first pixel and the source's row length, read once: the gathered line is of
    // the same type as the surface's size fields, so the compiler cannot keep them over a store.
    const TPixel* const origin = src.Row(fr.Top) + fr.Left;
    const std::int64_t pitch = src.Width();
    for (int y = y0; y < y1; ++y) {
        const double dy = y + 0.5 - cy;
        // Each row starts afresh from its exact position, so the rounding of du and dv cannot
        // build up from row to row. The 0.5 terms aim at pixel centres, and fw / 2 moves the
        // origin from the frame's centre to its corner.
        const std::int64_t u0 = std::llround(((dx0 * cosine + dy * sine) * kx + fw / 2.0) * One);
        const std::int64_t v0 = std::llround(((-dx0 * sine + dy * cosine) * ky + fh / 2.0) * One);
        std::int64_t lo = 0, hi = x1 - x0;
        // Both axes narrow the same run, so what remains lies inside the frame on both. This is
        // what keeps reads within the picture and out of neighbouring frames.
        NarrowToInside(u0, du, limitU, lo, hi);
        NarrowToInside(v0, dv, limitV, lo, hi);
        if (hi <= lo) continue;
        std::int64_t u = u0 + lo * du, v = v0 + lo * dv;
        const int n = int(hi - lo);
        // No bounds test is needed here: u and v stay at or above 0 and below their limits, so the
        // shifts give valid columns and rows of the frame.
        for (int k = 0; k < n; ++k, u += du, v += dv)
            line[k] = origin[(v >> 16) * pitch + (u >> 16)];
        row(dest.Row(y) + x0 + lo, line, n);
    }
}

} // namespace

int TImageItem::FrameWidth() const {
    const int w = Picture.Width();
    // A pattern wider than the picture is cut to it, so a frame never reaches past the edge.
    return PatternWidth > 0 ? std::min(PatternWidth, w) : w;
}

int TImageItem::FrameHeight() const {
    const int h = Picture.Height();
    return PatternHeight > 0 ? std::min(PatternHeight, h) : h;
}

int TImageItem::PatternCount() const {
    const int fw = FrameWidth(), fh = FrameHeight();
    if (fw <= 0 || fh <= 0) return 0;
    // Only whole frames count; a remainder at the right or bottom is ignored. A 100 x 64 picture
    // with 32 x 32 frames has 3 * 2 = 6.
    return (Picture.Width() / fw) * (Picture.Height() / fh);
}

TRect TImageItem::FrameRect(int frame) const {
    const int count = PatternCount();
    // Leaving early avoids a division by zero below and a clamp whose upper limit would be -1.
    if (count == 0) return {};
    frame = std::clamp(frame, 0, count - 1);
    const int fw = FrameWidth(), fh = FrameHeight();
    const int perRow = Picture.Width() / fw;
    // With 3 frames of 32 x 32 per row, frame 4 is column 1 of row 1 and starts at (32, 32).
    return Bounds((frame % perRow) * fw, (frame / perRow) * fh, fw, fh);
}

void TImageItem::RequirePicture() const {
    if (Picture.Empty()) throw GraphicsError("image item \"" + Name + "\" holds no picture");
}

void TImageItem::Draw(TSurface& dest, int x, int y, int frame) const {
    RequirePicture();
    const TRect fr = FrameRect(frame);
    WithKeying<CopyKernel>(*this, 0, [&](auto row) {
        // The target has the frame's own size, so the stretching blit copies it unscaled.
        StretchBlit(dest, Bounds(x, y, fr.Width(), fr.Height()), Picture, fr, row);
    });
}

void TImageItem::StretchDraw(TSurface& dest, const TRect& r, int frame) const {
    RequirePicture();
    WithKeying<CopyKernel>(*this, 0, [&](auto row) { StretchBlit(dest, r, Picture, FrameRect(frame), row); });
}

void TImageItem::DrawPart(TSurface& dest, int x, int y, const TRect& srcRect) const {
    RequirePicture();
    const TRect part{std::max(srcRect.Left, 0), std::max(srcRect.Top, 0),
                     std::min(srcRect.Right, Picture.Width()), std::min(srcRect.Bottom, Picture.Height())};
    if (part.Empty()) return;
    // Moves the target by what was cut off at the left and top, so the rest lands where it would
    // have been: a Left of -5 shifts x by 5.
    x += part.Left - srcRect.Left;
    y += part.Top - srcRect.Top;
    WithKeying<CopyKernel>(*this, 0, [&](auto row) {
        StretchBlit(dest, Bounds(x, y, part.Width(), part.Height()), Picture, part, row);
    });
}

void TImageItem::DrawAlpha(TSurface& dest, const TRect& r, int frame, int alpha) const {
    RequirePicture();
    const std::uint32_t a = std::uint32_t(ClampByte(alpha));
    // Nothing would show at alpha 0. The picture check comes first, so an empty item throws even
    // then.
    if (a == 0) return;
    WithKeying<BlendRow>(*this, a, [&](auto row) { StretchBlit(dest, r, Picture, FrameRect(frame), row); });
}

void TImageItem::DrawAdd(TSurface& dest, const TRect& r, int frame, int weight) const {
    RequirePicture();
    const std::uint32_t w = std::uint32_t(ClampByte(weight));
    if (w == 0) return;
    WithKeying<AddRow>(*this, w, [&](auto row) { StretchBlit(dest, r, Picture, FrameRect(frame), row); });
}

// Unlike Draw, the position is the centre and not the top-left corner; a w or h of zero or less
// draws nothing.
void TImageItem::DrawRotate(TSurface& dest, int cx, int cy, int w, int h, int frame, double angle) const {
    RequirePicture();
    WithKeying<CopyKernel>(
        *this, 0, [&](auto row) { RotateBlit(dest, cx, cy, w, h, Picture, FrameRect(frame), angle, row); });
}

void TImageItem::DrawRotateAlpha(TSurface& dest, int cx, int cy, int w, int h, int frame, double angle,
                                 int alpha) const {
    RequirePicture();
    const std::uint32_t a = std::uint32_t(ClampByte(alpha));
    if (a == 0) return;
    WithKeying<BlendRow>(
        *this, a, [&](auto row) { RotateBlit(dest, cx, cy, w, h, Picture, FrameRect(frame), angle, row); });
}

void TImageItem::DrawRotateAdd(TSurface& dest, int cx, int cy, int w, int h, int frame, double angle,
                               int weight) const {
    RequirePicture();
    // Clamped before the conversion, so a negative weight becomes 0 and not a huge unsigned
    // number.
    const std::uint32_t wt = std::uint32_t(ClampByte(weight));
    if (wt == 0) return;
    WithKeying<AddRow>(
        *this, wt, [&](auto row) { RotateBlit(dest, cx, cy, w, h, Picture, FrameRect(frame), angle, row); });
}

// The reference points into Items, so a later Resize can leave it dangling.
TImageItem& TImageList::operator[](int index) {
    if (index < 0 || index >= Count())
        throw GraphicsError("image list index " + std::to_string(index) + " outside 0.." +
                            std::to_string(Count() - 1));
    return Items[std::size_t(index)];
}

const TImageItem& TImageList::operator[](int index) const {
    // Casting const away is sound because the other overload only checks the index and looks up
    // the item, changing nothing.
    return const_cast<TImageList&>(*this)[index];
}
