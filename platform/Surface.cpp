// Surfaces: storage, pixel access, fills and surface-to-surface copies.
#include <algorithm>

#include "platform/Graphics.h"
#include "platform/PixelOps.h"

using namespace pixelops;

namespace {

void RequireSource(const TSurface& src) {
    if (src.Empty()) throw GraphicsError("drawing from a surface that holds no picture");
}

// Clips srcRect to the source, moving the destination point along with the part cut away.
bool ClipSource(const TSurface& src, TRect& srcRect, int& x, int& y) {
    // With Left = -3 and x = 10, x becomes 13 and Left becomes 0, so the remaining pixels land
    // where they would have without clipping. Cutting the right or bottom side needs no such
    // shift.
    if (srcRect.Left < 0) x -= srcRect.Left, srcRect.Left = 0;
    if (srcRect.Top < 0) y -= srcRect.Top, srcRect.Top = 0;
    srcRect.Right = std::min(srcRect.Right, src.Width());
    srcRect.Bottom = std::min(srcRect.Bottom, src.Height());
    return !srcRect.Empty();
}

} // namespace

TSurface::TSurface(int width, int height, TPixel fill) {
    SetSize(width, height, fill);
}

void TSurface::SetSize(int width, int height, TPixel fill) {
    // One non-positive side makes both zero, so the stored sides always agree with the pixel count
    // and no negative value reaches the size_t product.
    if (width <= 0 || height <= 0) width = height = 0;
    width_ = width;
    height_ = height;
    // Every pixel is overwritten with the fill, so nothing of the old picture survives a resize.
    pixels_.assign(std::size_t(width) * std::size_t(height), fill);
}

TPixel TSurface::Pixel(int x, int y) const {
    // A read outside the surface gives 0, which a caller cannot tell from a stored pixel of 0.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return Row(y)[x];
}

void TSurface::PutPixel(int x, int y, TPixel p) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Row(y)[x] = p;
}

void TSurface::Fill(TPixel p) {
    std::fill(pixels_.begin(), pixels_.end(), p);
}

void TSurface::FillRect(const TRect& r, TPixel p) {
    const Span span = ClipRect(r, width_, height_);
    for (int y = 0; y < span.height; ++y) {
        TPixel* d = Row(span.destY0 + y) + span.destX0;
        std::fill(d, d + span.width, p);
    }
}

void TSurface::FillRectAlpha(const TRect& r, TPixel p, int alpha) {
    const std::uint32_t a = std::uint32_t(ClampByte(alpha));
    if (a == 0) return;
    // Full alpha needs no blending and becomes a plain fill.
    if (a == 255) return FillRect(r, p);
    const Span span = ClipRect(r, width_, height_);
    if (span.width == 0) return;
    // One row of solid colour stands in for a source picture, so the row blender can be reused for
    // every line of the rectangle.
    TPixel* colour = LineBuffer(span.width);
    std::fill(colour, colour + span.width, p);
    const BlendRow<false> blend{a, 0};
    for (int y = 0; y < span.height; ++y)
        blend(Row(span.destY0 + y) + span.destX0, colour, span.width);
}

void TSurface::Draw(int x, int y, const TSurface& src, bool transparent) {
    Draw(x, y, src.ClientRect(), src, transparent);
}

void TSurface::Draw(int x, int y, const TRect& srcRect, const TSurface& src, bool transparent) {
    RequireSource(src);
    TRect from = srcRect;
    if (!ClipSource(src, from, x, y)) return;
    if (&src == this) {
        // A copy within one surface reads from a snapshot, so overlapping rows are never read
        // after they were written.
        TSurface part(from.Width(), from.Height());
        // The second Draw below takes its key colour from the snapshot, so the key has to travel
        // with it.
        part.TransparentColor = TransparentColor;
        // This copy is opaque so that key-coloured pixels reach the snapshot unchanged; keying
        // happens once, in the next call. Both calls have different source and target surfaces, so
        // neither enters this branch again.
        part.Draw(0, 0, from, src, false);
        Draw(x, y, part, transparent);
        return;
    }
    // The target has the size of the clipped source, so the stretch copies pixels one to one.
    const TRect to = Bounds(x, y, from.Width(), from.Height());
    if (transparent)
        StretchBlit(*this, to, src, from, KeyedCopyRow{src.TransparentColor});
    else
        StretchBlit(*this, to, src, from, CopyRow{});
}

void TSurface::DrawAlphaPicture(int x, int y, const TSurface& src) {
    RequireSource(src);
    DrawAlphaPicture(Bounds(x, y, src.Width(), src.Height()), src);
}

void TSurface::DrawAlphaPicture(const TRect& dest, const TSurface& src) {
    RequireSource(src);
    StretchBlit(*this, dest, src, src.ClientRect(), OverRow{});
}

void TSurface::DrawAlpha(const TRect& dest, const TSurface& src, int alpha) {
    RequireSource(src);
    const std::uint32_t a = std::uint32_t(ClampByte(alpha));
    if (a == 0) return;
    // Unlike Draw, this takes no snapshot and refuses its own surface. An alpha of 0 has already
    // returned by then, without an error.
    if (&src == this) throw GraphicsError("blending a surface into itself");
    StretchBlit(*this, dest, src, src.ClientRect(), BlendRow<false>{a, 0});
}

void Darken(TSurface& picture, int amount) {
    // Takes amount/256 off each channel: amount 128 turns 200 into 100, and 256 gives 0. The
    // quotient is truncated, so amount 64 leaves a channel of 3 unchanged. For amounts from 0 to
    // 256 the result stays between 0 and v.
    auto dim = [amount](int v) { return v - amount * v / 256; };
    for (TPixel& p : picture.Pixels())
        p = MakePixel(dim(PixelR(p)), dim(PixelG(p)), dim(PixelB(p)), PixelA(p));
}
