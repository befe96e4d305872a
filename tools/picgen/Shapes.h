// Distance functions and small helpers the painters build their shaders from. Signed distances
// are negative inside a shape; supersampling of the canvas turns hard tests into smooth edges.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/picgen/Canvas.h"

namespace picgen {

inline float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Normalised diamond distance: 0 at the centre, 1 on the outline.
inline float DiamondDistance(float x, float y, float cx, float cy, float rx, float ry) {
    return std::fabs(x - cx) / rx + std::fabs(y - cy) / ry;
}

inline float SdCircle(float x, float y, float cx, float cy, float r) {
    return Length(x - cx, y - cy) - r;
}

inline float SdRoundRect(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance from a point to the segment (ax, ay)-(bx, by).
inline float SdSegment(float x, float y, float ax, float ay, float bx, float by) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float h = std::clamp((px * dx + py * dy) / std::max(dx * dx + dy * dy, 1e-6f), 0.0f, 1.0f);
    return Length(px - dx * h, py - dy * h);
}

// Angle of a point about a centre, 0..2 pi, growing clockwise on screen.
inline float AngleOf(float x, float y, float cx, float cy) {
    float a = std::atan2(y - cy, x - cx);
    return a < 0 ? a + 2 * Pi : a;
}

// Deterministic hash noise: the same inputs give the same pictures on every machine.
inline std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
inline float Hash01(int x, int y, int seed) {
    return float(Hash(std::uint32_t(x) * 73856093U ^ std::uint32_t(y) * 19349663U ^
                      std::uint32_t(seed) * 83492791U) &
                 0xFFFFFF) /
           float(0xFFFFFF);
}
// Smooth value noise, about one feature per unit.
inline float ValueNoise(float x, float y, int seed) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - float(ix), fy = y - float(iy);
    const float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    const float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    const float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return Mix(Mix(a, b, ux), Mix(c, d, ux), uy);
}
// Fractal noise, 0..1.
inline float Fbm(float x, float y, int seed, int octaves = 4) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(x, y, seed + i * 101);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

// A small deterministic generator for layouts (sparks, stars, splinters).
class Rng {
  public:
    explicit Rng(std::uint32_t seed) : state_(seed * 2654435761U + 1U) {}
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float Uniform() { return float(Next() & 0xFFFFFF) / float(0xFFFFFF); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

  private:
    std::uint32_t state_;
};

} // namespace picgen
