// Image-list items: frames of a pattern strip drawn plain, blended, added, stretched or rotated.
#include <cmath>
#include <numbers>

#include "platform/Graphics.h"
#include "platform/PixelOps.h"

using namespace pixelops;

namespace {

// Source pixels that match the item's key are left out when the item is transparent.
template <class Op> auto Keyed(bool transparent, TPixel key, Op op) {
    return [=](TPixel s, TPixel& d) {
        if (!transparent || !IsKey(s, key)) op(s, d);
    };
}

struct CopyOp {
    void operator()(TPixel s, TPixel& d) const { d = s; }
};
struct BlendOp {
    std::uint32_t alpha;
    void operator()(TPixel s, TPixel& d) const { d = Blend(s, d, alpha); }
};
struct AddOp {
    std::uint32_t weight;
    void operator()(TPixel s, TPixel& d) const { d = AddSaturate(weight == 255 ? s : Scale(s, weight), d); }
};

// Angle in 1/256 turns, taken modulo 256; quarter turns come out exact.
void AngleSinCos(double angle, double& sine, double& cosine) {
    if (!std::isfinite(angle)) angle = 0;
    angle = std::fmod(angle, 256.0);
    if (angle < 0) angle += 256.0;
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
// destination pixel inside the turned rectangle's bounds is mapped back into the frame with
// fixed-point steps, so the inner loop is two additions and a bounds test per pixel.
template <class Op>
void RotateBlit(TSurface& dest, int cx, int cy, int w, int h, const TSurface& src, const TRect& fr,
                double angle, Op op) {
    if (w <= 0 || h <= 0 || dest.Empty()) return;
    double sine, cosine;
    AngleSinCos(angle, sine, cosine);
    const int fw = fr.Width(), fh = fr.Height();
    const double kx = double(fw) / w, ky = double(fh) / h;
    const double ex = std::abs(cosine) * w / 2.0 + std::abs(sine) * h / 2.0;
    const double ey = std::abs(sine) * w / 2.0 + std::abs(cosine) * h / 2.0;
    const int x0 = std::max(0, int(std::floor(cx - ex)));
    const int x1 = std::min(dest.Width(), int(std::ceil(cx + ex)));
    const int y0 = std::max(0, int(std::floor(cy - ey)));
    const int y1 = std::min(dest.Height(), int(std::ceil(cy + ey)));
    if (x1 <= x0 || y1 <= y0) return;

    constexpr double One = 65536.0;
    const std::int64_t stepUx = std::llround(cosine * kx * One), stepVx = std::llround(-sine * ky * One);
    const double dx0 = x0 + 0.5 - cx;
    for (int y = y0; y < y1; ++y) {
        const double dy = y + 0.5 - cy;
        std::int64_t u = std::llround(((dx0 * cosine + dy * sine) * kx + fw / 2.0) * One);
        std::int64_t v = std::llround(((-dx0 * sine + dy * cosine) * ky + fh / 2.0) * One);
        TPixel* d = dest.Row(y);
        for (int x = x0; x < x1; ++x, u += stepUx, v += stepVx) {
            const std::int64_t sx = u >> 16, sy = v >> 16;
            if (std::uint64_t(sx) < std::uint64_t(fw) && std::uint64_t(sy) < std::uint64_t(fh))
                op(src.Row(fr.Top + int(sy))[fr.Left + int(sx)], d[x]);
        }
    }
}

} // namespace

int TImageItem::FrameWidth() const {
    const int w = Picture.Width();
    return PatternWidth > 0 ? std::min(PatternWidth, w) : w;
}

int TImageItem::FrameHeight() const {
    const int h = Picture.Height();
    return PatternHeight > 0 ? std::min(PatternHeight, h) : h;
}

int TImageItem::PatternCount() const {
    const int fw = FrameWidth(), fh = FrameHeight();
    if (fw <= 0 || fh <= 0) return 0;
    return (Picture.Width() / fw) * (Picture.Height() / fh);
}

TRect TImageItem::FrameRect(int frame) const {
    const int count = PatternCount();
    if (count == 0) return {};
    frame = std::clamp(frame, 0, count - 1);
    const int fw = FrameWidth(), fh = FrameHeight();
    const int perRow = Picture.Width() / fw;
    return Bounds((frame % perRow) * fw, (frame / perRow) * fh, fw, fh);
}

void TImageItem::RequirePicture() const {
    if (Picture.Empty()) throw GraphicsError("image item \"" + Name + "\" holds no picture");
}

void TImageItem::Draw(TSurface& dest, int x, int y, int frame) const {
    RequirePicture();
    const TRect fr = FrameRect(frame);
    StretchBlit(dest, Bounds(x, y, fr.Width(), fr.Height()), Picture, fr,
                Keyed(Transparent, TransparentColor, CopyOp{}));
}

void TImageItem::StretchDraw(TSurface& dest, const TRect& r, int frame) const {
    RequirePicture();
    StretchBlit(dest, r, Picture, FrameRect(frame), Keyed(Transparent, TransparentColor, CopyOp{}));
}

void TImageItem::DrawAlpha(TSurface& dest, const TRect& r, int frame, int alpha) const {
    RequirePicture();
    const std::uint32_t a = std::uint32_t(ClampByte(alpha));
    if (a == 0) return;
    StretchBlit(dest, r, Picture, FrameRect(frame), Keyed(Transparent, TransparentColor, BlendOp{a}));
}

void TImageItem::DrawAdd(TSurface& dest, const TRect& r, int frame, int weight) const {
    RequirePicture();
    const std::uint32_t w = std::uint32_t(ClampByte(weight));
    if (w == 0) return;
    StretchBlit(dest, r, Picture, FrameRect(frame), Keyed(Transparent, TransparentColor, AddOp{w}));
}

void TImageItem::DrawRotate(TSurface& dest, int cx, int cy, int w, int h, int frame, double angle) const {
    RequirePicture();
    RotateBlit(dest, cx, cy, w, h, Picture, FrameRect(frame), angle,
               Keyed(Transparent, TransparentColor, CopyOp{}));
}

void TImageItem::DrawRotateAlpha(TSurface& dest, int cx, int cy, int w, int h, int frame, double angle,
                                 int alpha) const {
    RequirePicture();
    const std::uint32_t a = std::uint32_t(ClampByte(alpha));
    if (a == 0) return;
    RotateBlit(dest, cx, cy, w, h, Picture, FrameRect(frame), angle,
               Keyed(Transparent, TransparentColor, BlendOp{a}));
}

void TImageItem::DrawRotateAdd(TSurface& dest, int cx, int cy, int w, int h, int frame, double angle,
                               int weight) const {
    RequirePicture();
    const std::uint32_t wt = std::uint32_t(ClampByte(weight));
    if (wt == 0) return;
    RotateBlit(dest, cx, cy, w, h, Picture, FrameRect(frame), angle,
               Keyed(Transparent, TransparentColor, AddOp{wt}));
}

TImageItem& TImageList::operator[](int index) {
    if (index < 0 || index >= Count())
        throw GraphicsError("image list index " + std::to_string(index) + " outside 0.." +
                            std::to_string(Count() - 1));
    return Items[std::size_t(index)];
}

const TImageItem& TImageList::operator[](int index) const {
    return const_cast<TImageList&>(*this)[index];
}
