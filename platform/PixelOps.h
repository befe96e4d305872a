// Per-pixel arithmetic shared by the blitters. Two colour channels are worked at a time in one
// 32-bit word (red and blue in the low bytes of each 16-bit lane, alpha and green likewise), so a
// blend or a saturating add costs a handful of integer operations per pixel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Graphics.h"

// The row kernels below also have AVX2 forms (PixelOpsWide.cpp), taken at run time where the
// processor has AVX2; each does the blocks of eight it can and leaves the rest to the SSE2 and
// scalar forms here.
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define VELTRIX_WIDE_BLOCKS 1
#else
#define VELTRIX_WIDE_BLOCKS 0
#endif

namespace pixelops {

#if VELTRIX_WIDE_BLOCKS
namespace wide {
// Set when the processor has AVX2; a test may clear it to run the narrower forms.
extern bool Enabled;
bool ProcessorHasWideBlocks();
// Each works the leading blocks of eight pixels of the run and returns how many pixels it did.
int KeyedCopy(TPixel* d, const TPixel* s, int n, TPixel key);
int Blend(TPixel* d, const TPixel* s, int n, std::uint32_t alpha, TPixel key, bool keyed);
int Add(TPixel* d, const TPixel* s, int n, std::uint32_t weight, TPixel key, bool keyed);
} // namespace wide
#endif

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

// Straight-alpha "over". Over an opaque destination this is Blend by the source's alpha; over a
// partly transparent one the colours are weighted by their coverages so that a picture drawn
// onto a clear surface keeps its own colours.
constexpr TPixel Over(TPixel s, TPixel d) {
    const std::uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    const std::uint32_t da = d >> 24;
    if (da == 255) return (Blend(s, d, a) & RgbMask) | 0xFF000000u;
    const std::uint32_t dw = da * (255 - a);    // destination weight, scaled by 255
    const std::uint32_t outA255 = a * 255 + dw; // result coverage, scaled by 255
    auto channel = [&](int shift) {
        const std::uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
        return ((sc * a * 255 + dc * dw + outA255 / 2) / outA255) << shift;
    };
    const std::uint32_t outA = (outA255 + 127) / 255;
    return channel(16) | channel(8) | channel(0) | (outA << 24);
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

// ----- Row kernels --------------------------------------------------------------------------
// Each kernel works one run of n destination pixels against n source pixels. The SSE2 forms
// compute exactly what the scalar forms compute, four pixels at a time.

struct CopyRow {
    void operator()(TPixel* d, const TPixel* s, int n) const {
        std::memmove(d, s, std::size_t(n) * sizeof(TPixel));
    }
};

#if defined(__SSE2__)
// round(x / 255) for 16-bit lanes up to 255 * 255: with t = x + 128, (t + (t >> 8)) >> 8 is the
// high half of t * 257, one multiply instead of two shifts and an add.
inline __m128i Div255Epi16(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}
// All ones in the pixels of s that match the key.
inline __m128i KeyMask(__m128i s, __m128i key) {
    return _mm_cmpeq_epi32(_mm_and_si128(s, _mm_set1_epi32(int(RgbMask))), key);
}
// Whether a key mask covers all four pixels, or none of them. Sprites and flares are keyed over
// large parts of their frames, so whole blocks are skipped or copied without reading the target.
inline bool AllKeyed(__m128i mask) {
    return _mm_movemask_epi8(mask) == 0xFFFF;
}
inline bool NoneKeyed(__m128i mask) {
    return _mm_movemask_epi8(mask) == 0;
}
inline __m128i Load(const TPixel* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store(TPixel* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
#endif

struct KeyedCopyRow {
    TPixel key;
    void operator()(TPixel* d, const TPixel* s, int n) const {
        int i = 0;
#if VELTRIX_WIDE_BLOCKS
        if (wide::Enabled && n >= 8) i = wide::KeyedCopy(d, s, n, key);
#endif
#if defined(__SSE2__)
        const __m128i k = _mm_set1_epi32(int(key & RgbMask));
        for (; i + 4 <= n; i += 4) {
            const __m128i vs = Load(s + i), m = KeyMask(vs, k);
            if (AllKeyed(m)) continue;
            Store(d + i,
                  NoneKeyed(m) ? vs : _mm_or_si128(_mm_and_si128(m, Load(d + i)), _mm_andnot_si128(m, vs)));
        }
#endif
        for (; i < n; ++i)
            if (!IsKey(s[i], key)) d[i] = s[i];
    }
};

template <bool Keyed> struct BlendRow {
    std::uint32_t alpha;
    TPixel key;
    void operator()(TPixel* d, const TPixel* s, int n) const {
        int i = 0;
#if VELTRIX_WIDE_BLOCKS
        if (wide::Enabled && n >= 8) i = wide::Blend(d, s, n, alpha, key, Keyed);
#endif
#if defined(__SSE2__)
        const __m128i k = _mm_set1_epi32(int(key & RgbMask)), zero = _mm_setzero_si128();
        const __m128i a = _mm_set1_epi16(short(alpha)), na = _mm_set1_epi16(short(255 - alpha));
        for (; i + 4 <= n; i += 4) {
            const __m128i vs = Load(s + i);
            __m128i m = zero;
            if constexpr (Keyed) {
                m = KeyMask(vs, k);
                if (AllKeyed(m)) continue;
            }
            const __m128i vd = Load(d + i);
            const __m128i lo = Div255Epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(vs, zero), a),
                                                         _mm_mullo_epi16(_mm_unpacklo_epi8(vd, zero), na)));
            const __m128i hi = Div255Epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(vs, zero), a),
                                                         _mm_mullo_epi16(_mm_unpackhi_epi8(vd, zero), na)));
            __m128i r = _mm_packus_epi16(lo, hi);
            if constexpr (Keyed) r = _mm_or_si128(_mm_and_si128(m, vd), _mm_andnot_si128(m, r));
            Store(d + i, r);
        }
#endif
        for (; i < n; ++i)
            if (!Keyed || !IsKey(s[i], key)) d[i] = Blend(s[i], d[i], alpha);
    }
};

template <bool Keyed> struct AddRow {
    std::uint32_t weight;
    TPixel key;
    void operator()(TPixel* d, const TPixel* s, int n) const {
        int i = 0;
#if VELTRIX_WIDE_BLOCKS
        if (wide::Enabled && n >= 8) i = wide::Add(d, s, n, weight, key, Keyed);
#endif
#if defined(__SSE2__)
        const __m128i k = _mm_set1_epi32(int(key & RgbMask)), zero = _mm_setzero_si128();
        const __m128i w = _mm_set1_epi16(short(weight));
        for (; i + 4 <= n; i += 4) {
            const __m128i vs = Load(s + i);
            __m128i m = zero;
            if constexpr (Keyed) {
                m = KeyMask(vs, k);
                if (AllKeyed(m)) continue;
            }
            __m128i add = vs;
            if (weight != 255) {
                const __m128i lo = Div255Epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(vs, zero), w));
                const __m128i hi = Div255Epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(vs, zero), w));
                add = _mm_packus_epi16(lo, hi);
            }
            if constexpr (Keyed) add = _mm_andnot_si128(m, add);
            Store(d + i, _mm_adds_epu8(Load(d + i), add));
        }
#endif
        for (; i < n; ++i)
            if (!Keyed || !IsKey(s[i], key))
                d[i] = AddSaturate(weight == 255 ? s[i] : Scale(s[i], weight), d[i]);
    }
};

struct OverRow {
    void operator()(TPixel* d, const TPixel* s, int n) const {
        for (int i = 0; i < n; ++i)
            d[i] = Over(s[i], d[i]);
    }
};

// A per-thread line of gathered source pixels, so stretched and rotated draws reuse the kernels.
inline TPixel* LineBuffer(int n) {
    thread_local std::vector<TPixel> line;
    if (line.size() < std::size_t(n)) line.resize(std::size_t(n));
    return line.data();
}

// Runs the row kernel over srcRect of src mapped onto destRect of dest (nearest sample when the
// sizes differ), clipped to dest. srcRect must lie inside src.
template <class Row>
void StretchBlit(TSurface& dest, const TRect& destRect, const TSurface& src, const TRect& srcRect, Row row) {
    const int rw = destRect.Width(), rh = destRect.Height();
    const int sw = srcRect.Width(), sh = srcRect.Height();
    if (rw <= 0 || rh <= 0 || sw <= 0 || sh <= 0) return;
    const Span span = ClipRect(destRect, dest.Width(), dest.Height());
    if (span.width == 0) return;
    const int offX = span.destX0 - destRect.Left, offY = span.destY0 - destRect.Top;
    if (rw == sw && rh == sh) {
        for (int y = 0; y < span.height; ++y)
            row(dest.Row(span.destY0 + y) + span.destX0,
                src.Row(srcRect.Top + offY + y) + srcRect.Left + offX, span.width);
        return;
    }
    thread_local std::vector<int> columns;
    columns.resize(std::size_t(span.width));
    for (int x = 0; x < span.width; ++x)
        columns[std::size_t(x)] = srcRect.Left + StretchIndex(offX + x, rw, sw);
    TPixel* line = LineBuffer(span.width);
    int lineRow = -1;
    for (int y = 0; y < span.height; ++y) {
        const int sy = srcRect.Top + StretchIndex(offY + y, rh, sh);
        if (sy != lineRow) {
            const TPixel* s = src.Row(sy);
            for (int x = 0; x < span.width; ++x)
                line[x] = s[columns[std::size_t(x)]];
            lineRow = sy;
        }
        row(dest.Row(span.destY0 + y) + span.destX0, line, span.width);
    }
}

} // namespace pixelops
