// The painter's canvas: floating-point colour with straight alpha, anti-aliased shapes drawn as
// supersampled shaders, and the conversions into the keyed, opaque or alpha pictures the game
// loads.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Graphics.h"

namespace picgen {

constexpr float Pi = 3.14159265358979f;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

constexpr Rgba Rgb(int r, int g, int b, float a = 1.0f) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, a};
}
inline Rgba WithAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Rgba Mix(Rgba a, Rgba b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
inline Rgba Scale(Rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
inline Rgba Lighten(Rgba c, float t) {
    return Mix(c, Rgba{1, 1, 1, c.a}, t);
}
inline Rgba Darken(Rgba c, float t) {
    return Mix(c, Rgba{0, 0, 0, c.a}, t);
}
inline float SmoothStep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// A shader gives the colour of a continuous point; a shape's coverage is part of its alpha.
using Shader = std::function<Rgba(float x, float y)>;

class Canvas {
  public:
    Canvas(int width, int height, Rgba fill = {});

    int Width() const { return w_; }
    int Height() const { return h_; }
    Rgba& At(int x, int y) { return px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]; }
    const Rgba& At(int x, int y) const { return px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

    void Clear(Rgba c);
    // Source-over composite of one colour (straight alpha) into a pixel.
    void Blend(int x, int y, Rgba c);
    // Additive light: the colour times its alpha is added and saturates at white.
    void AddLight(int x, int y, Rgba c);

    // Supersamples the shader (n x n samples per pixel) over the pixels of the rectangle and
    // composites the averaged result; additive draws light instead of paint.
    void Shade(int x0, int y0, int x1, int y1, const Shader& shader, int samples = 4, bool additive = false);
    void Shade(const Shader& shader, int samples = 4, bool additive = false) {
        Shade(0, 0, w_, h_, shader, samples, additive);
    }
    // Composites another canvas at (x, y).
    void Paste(const Canvas& src, int x, int y, float opacity = 1.0f);

  private:
    int w_, h_;
    std::vector<Rgba> px_;
};

// ----- Finishing: canvas into the picture the game loads -----

// Every pixel composited over the colour beneath: no transparency left.
TSurface ToOpaque(const Canvas& c, Rgba beneath = Rgb(0, 0, 0));
// Keyed picture: pixels of alpha below half become the key; the rest are composited over
// `matte` (the colour a hard keyed edge should fade to). A painted pixel that happens to equal
// the key is moved off it by one step, so only intended pixels are see-through.
TSurface ToKeyed(const Canvas& c, TPixel key, Rgba matte);
// Keyed picture whose see-through pixels are chosen by a rule (the rhomb outline) rather than
// by alpha; pixels inside are composited over `matte`.
TSurface ToKeyedInside(const Canvas& c, TPixel key, Rgba matte, const std::function<bool(int, int)>& inside);
// Light on black for additive draws; pure black stays black (it adds nothing).
TSurface ToLight(const Canvas& c);
// Straight-alpha picture for PNG items.
TSurface ToAlpha(const Canvas& c);
// Replaces every pixel equal to `forbidden` that is not meant to be see-through by a neighbour
// colour one step away.
void AvoidColour(TSurface& s, TPixel forbidden, const std::function<bool(int, int)>& keep);

TPixel ToPixel(Rgba c);

} // namespace picgen
