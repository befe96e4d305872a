// The AVX2 forms of the keyed copy, blend and additive row kernels: eight pixels a block, the
// same arithmetic as the SSE2 and scalar forms in PixelOps.h. Only these functions are compiled
// for AVX2 (by their target attribute, not for the whole file), and they run only when the
// processor has it, so the rest of the program stays runnable on any x86-64.
//
// The byte unpacks and the pack work within each 128-bit half, so unpacking and packing again
// leaves every pixel where it was.
#include "platform/PixelOps.h"

#if VELTRIX_WIDE_BLOCKS
#include <immintrin.h>

namespace pixelops::wide {

namespace {

bool ProcessorHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

const bool Available = ProcessorHasAvx2();

#define VELTRIX_AVX2 __attribute__((target("avx2")))

VELTRIX_AVX2 inline __m256i Load8(const TPixel* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
VELTRIX_AVX2 inline void Store8(TPixel* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
VELTRIX_AVX2 inline __m256i KeyMask8(__m256i s, __m256i key) {
    return _mm256_cmpeq_epi32(_mm256_and_si256(s, _mm256_set1_epi32(int(RgbMask))), key);
}
VELTRIX_AVX2 inline __m256i Div255Epi16x16(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

} // namespace

bool Enabled = Available;

bool ProcessorHasWideBlocks() {
    return Available;
}

VELTRIX_AVX2 int KeyedCopy(TPixel* d, const TPixel* s, int n, TPixel key) {
    const __m256i k = _mm256_set1_epi32(int(key & RgbMask));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i vs = Load8(s + i), m = KeyMask8(vs, k);
        const int keyed = _mm256_movemask_epi8(m);
        if (keyed == -1) continue;
        Store8(d + i, keyed == 0 ? vs : _mm256_blendv_epi8(vs, Load8(d + i), m));
    }
    return i;
}

namespace {

template <bool Keyed>
VELTRIX_AVX2 int BlendBlocks(TPixel* d, const TPixel* s, int n, std::uint32_t alpha, TPixel key) {
    const __m256i k = _mm256_set1_epi32(int(key & RgbMask)), zero = _mm256_setzero_si256();
    const __m256i a = _mm256_set1_epi16(short(alpha)), na = _mm256_set1_epi16(short(255 - alpha));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i vs = Load8(s + i);
        __m256i m = zero;
        if constexpr (Keyed) {
            m = KeyMask8(vs, k);
            if (_mm256_movemask_epi8(m) == -1) continue;
        }
        const __m256i vd = Load8(d + i);
        const __m256i lo =
            Div255Epi16x16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(vs, zero), a),
                                            _mm256_mullo_epi16(_mm256_unpacklo_epi8(vd, zero), na)));
        const __m256i hi =
            Div255Epi16x16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(vs, zero), a),
                                            _mm256_mullo_epi16(_mm256_unpackhi_epi8(vd, zero), na)));
        __m256i r = _mm256_packus_epi16(lo, hi);
        if constexpr (Keyed) r = _mm256_blendv_epi8(r, vd, m);
        Store8(d + i, r);
    }
    return i;
}

template <bool Keyed>
VELTRIX_AVX2 int AddBlocks(TPixel* d, const TPixel* s, int n, std::uint32_t weight, TPixel key) {
    const __m256i k = _mm256_set1_epi32(int(key & RgbMask)), zero = _mm256_setzero_si256();
    const __m256i w = _mm256_set1_epi16(short(weight));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i vs = Load8(s + i);
        __m256i m = zero;
        if constexpr (Keyed) {
            m = KeyMask8(vs, k);
            if (_mm256_movemask_epi8(m) == -1) continue;
        }
        __m256i add = vs;
        if (weight != 255) {
            const __m256i lo = Div255Epi16x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(vs, zero), w));
            const __m256i hi = Div255Epi16x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(vs, zero), w));
            add = _mm256_packus_epi16(lo, hi);
        }
        if constexpr (Keyed) add = _mm256_andnot_si256(m, add);
        Store8(d + i, _mm256_adds_epu8(Load8(d + i), add));
    }
    return i;
}

} // namespace

VELTRIX_AVX2 int Blend(TPixel* d, const TPixel* s, int n, std::uint32_t alpha, TPixel key, bool keyed) {
    return keyed ? BlendBlocks<true>(d, s, n, alpha, key) : BlendBlocks<false>(d, s, n, alpha, key);
}

VELTRIX_AVX2 int Add(TPixel* d, const TPixel* s, int n, std::uint32_t weight, TPixel key, bool keyed) {
    return keyed ? AddBlocks<true>(d, s, n, weight, key) : AddBlocks<false>(d, s, n, weight, key);
}

#undef VELTRIX_AVX2

} // namespace pixelops::wide

#endif
