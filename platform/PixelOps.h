// Per-pixel arithmetic shared by the blitters. Two colour channels are worked at a time in one
// 32-bit word (red and blue in the low bytes of each 16-bit lane, alpha and green likewise), so a
// blend or a saturating add costs a handful of integer operations per pixel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Graphics.h"

namespace pixelops {

constexpr std::uint32_t LaneMask = 0x00FF00FFu;
constexpr std::uint32_t RgbMask = 0x00FFFFFFu;

// round(x / 255) in both 16-bit lanes at once, exact for lane values up to 255 * 255.
constexpr std::uint32_t Div255Lanes(std::uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & LaneMask)) >> 8) & LaneMask;
}

constexpr int ClampByte(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// round((s * a + d * (255 - a)) / 255) per channel, alpha channel included.
constexpr TPixel Blend(TPixel s, TPixel d, std::uint32_t a) {
    const std::uint32_t na = 255 - a;
    const std::uint32_t rb = Div255Lanes((s & LaneMask) * a + (d & LaneMask) * na);
    const std::uint32_t ag = Div255Lanes(((s >> 8) & LaneMask) * a + ((d >> 8) & LaneMask) * na);
    return rb | (ag << 8);
}

// Each channel of s scaled by w / 255, rounded.
constexpr TPixel Scale(TPixel s, std::uint32_t w) {
    return Div255Lanes((s & LaneMask) * w) | (Div255Lanes(((s >> 8) & LaneMask) * w) << 8);
}

// Channel-wise d + s, each channel saturating at 255.
constexpr TPixel AddSaturate(TPixel s, TPixel d) {
    std::uint32_t rb = (s & LaneMask) + (d & LaneMask);
    std::uint32_t ag = ((s >> 8) & LaneMask) + ((d >> 8) & LaneMask);
    rb |= (rb & 0x01000100u) - ((rb & 0x01000100u) >> 8);
    ag |= (ag & 0x01000100u) - ((ag & 0x01000100u) >> 8);
    return (rb & LaneMask) | ((ag & LaneMask) << 8);
}

// Straight-alpha "over": colour blended by the source's own alpha, coverage accumulated.
constexpr TPixel Over(TPixel s, TPixel d) {
    const std::uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    const TPixel rgb = Blend(s, d, a) & RgbMask;
    const std::uint32_t da = d >> 24;
    const std::uint32_t outA = a + ((da * (255 - a) + 127) / 255);
    return rgb | (outA << 24);
}

inline bool IsKey(TPixel s, TPixel key) {
    return ((s ^ key) & RgbMask) == 0;
}

// A destination span after clipping, with the source sample for each of its pixels.
struct Span {
    int destX0 = 0, destY0 = 0; // first visible destination pixel
    int width = 0, height = 0;  // visible size; 0 when nothing is visible
};

// Clips a destination rectangle to a target of the given size.
inline Span ClipRect(const TRect& r, int targetW, int targetH) {
    Span s;
    const int l = std::max(r.Left, 0), t = std::max(r.Top, 0);
    const int rr = std::min(r.Right, targetW), b = std::min(r.Bottom, targetH);
    if (rr <= l || b <= t) return s;
    s.destX0 = l;
    s.destY0 = t;
    s.width = rr - l;
    s.height = b - t;
    return s;
}

// Nearest-sample source index for destination offset i of n pixels mapped onto m source pixels:
// the source pixel under the destination pixel's centre.
inline int StretchIndex(int i, int n, int m) {
    return int(((2 * std::int64_t(i) + 1) * m) / (2 * std::int64_t(n)));
}

// Runs op(sourcePixel, destinationPixel&) over srcRect of src mapped onto destRect of dest
// (nearest sample when the sizes differ), clipped to dest. srcRect must lie inside src.
template <class Op>
void StretchBlit(TSurface& dest, const TRect& destRect, const TSurface& src, const TRect& srcRect, Op op) {
    const int rw = destRect.Width(), rh = destRect.Height();
    const int sw = srcRect.Width(), sh = srcRect.Height();
    if (rw <= 0 || rh <= 0 || sw <= 0 || sh <= 0) return;
    const Span span = ClipRect(destRect, dest.Width(), dest.Height());
    if (span.width == 0) return;
    const int offX = span.destX0 - destRect.Left, offY = span.destY0 - destRect.Top;
    if (rw == sw && rh == sh) {
        for (int y = 0; y < span.height; ++y) {
            const TPixel* s = src.Row(srcRect.Top + offY + y) + srcRect.Left + offX;
            TPixel* d = dest.Row(span.destY0 + y) + span.destX0;
            for (int x = 0; x < span.width; ++x)
                op(s[x], d[x]);
        }
        return;
    }
    thread_local std::vector<int> columns;
    columns.resize(std::size_t(span.width));
    for (int x = 0; x < span.width; ++x)
        columns[std::size_t(x)] = srcRect.Left + StretchIndex(offX + x, rw, sw);
    for (int y = 0; y < span.height; ++y) {
        const TPixel* s = src.Row(srcRect.Top + StretchIndex(offY + y, rh, sh));
        TPixel* d = dest.Row(span.destY0 + y) + span.destX0;
        for (int x = 0; x < span.width; ++x)
            op(s[columns[std::size_t(x)]], d[x]);
    }
}

} // namespace pixelops
