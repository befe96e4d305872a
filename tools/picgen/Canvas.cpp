/*
 * Composites floating-point colour into a pixel grid and turns the finished grid into 8-bit
 * surfaces. Shade samples a shader over a rectangle, averages each pixel and hands the result to
 * Blend (paint) or AddLight (light), while Paste feeds another canvas through Blend. The finishing
 * functions then read the canvas without changing it. They flatten it over a colour, key it or
 * keep its alpha, and the keyed ones end with AvoidColour so that painted pixels do not match the
 * key.
 */
#include "tools/picgen/Canvas.h"

namespace picgen {

// The casts come before the product so that it is worked out in std::size_t and not in int.
Canvas::Canvas(int width, int height, Rgba fill)
    : w_(width), h_(height), px_(std::size_t(width) * std::size_t(height), fill) {}

void Canvas::Clear(Rgba c) {
    std::fill(px_.begin(), px_.end(), c);
}

void Canvas::Blend(int x, int y, Rgba c) {
    // Points off the canvas are dropped here, so Paste may hang over any edge without clipping
    // first.
    if (!Inside(x, y) || c.a <= 0) return;
    Rgba& d = At(x, y);
    const float a = Clamp01(c.a);
    const float outA = a + d.a * (1 - a);
    if (outA <= 0) {
        d = {};
        return;
    }
    // Colours are stored straight, so the weighted sum is divided by the new coverage. Red at
    // alpha 0.5 over blue at 0.5 gives outA 0.75, red 0.5 / 0.75 = 0.67 and blue 0.25 / 0.75 =
    // 0.33.
    d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    d.a = outA;
}

void Canvas::AddLight(int x, int y, Rgba c) {
    if (!Inside(x, y) || c.a <= 0) return;
    Rgba& d = At(x, y);
    // Light is kept premultiplied by coverage on an opaque black ground.
    const float a = Clamp01(c.a);
    // Multiplying by the old alpha flattens a translucent pixel onto black first: 0.8 at alpha 0.5
    // counts as 0.4. The alpha must be set to 1 only after all three channels have used the old
    // value.
    d.r = Clamp01(d.r * d.a + c.r * a);
    d.g = Clamp01(d.g * d.a + c.g * a);
    d.b = Clamp01(d.b * d.a + c.b * a);
    d.a = 1;
}

// x1 and y1 are exclusive, and the rectangle is cut to the canvas, so callers may pass bounds that
// reach outside it.
void Canvas::Shade(int x0, int y0, int x1, int y1, const Shader& shader, int samples, bool additive) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w_);
    y1 = std::min(y1, h_);
    const float step = 1.0f / float(samples);
    const float n = float(samples * samples);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Average premultiplied colour, so coverage and colour mix correctly at edges.
            float r = 0, g = 0, b = 0, a = 0;
            // At 1 or 2 samples the full grid costs at most four calls, so a four-point test first
            // would save nothing.
            if (samples > 2) {
                // Where four samples agree the pixel is smooth and needs no more: only edges and
                // fine detail pay for the full grid.
                Rgba q[4];
                float lo[4] = {1e9f, 1e9f, 1e9f, 1e9f}, hi[4] = {-1e9f, -1e9f, -1e9f, -1e9f};
                for (int i = 0; i < 4; ++i) {
                    // Bit 0 of i picks the column and bit 1 the row, giving the centres of the
                    // pixel's four quarters.
                    q[i] = shader(float(x) + 0.25f + 0.5f * float(i & 1),
                                  float(y) + 0.25f + 0.5f * float(i >> 1));
                    const float ca = Clamp01(q[i].a);
                    // Premultiplied values are compared, so fully transparent samples agree
                    // whatever colour they carry.
                    const float v[4] = {q[i].r * ca, q[i].g * ca, q[i].b * ca, ca};
                    for (int k = 0; k < 4; ++k) {
                        lo[k] = std::min(lo[k], v[k]);
                        hi[k] = std::max(hi[k], v[k]);
                    }
                }
                // The spread allowed in a channel is 1/96, about 2.7 steps of 255.
                bool smooth = true;
                for (int k = 0; k < 4; ++k)
                    smooth = smooth && hi[k] - lo[k] < 1.0f / 96.0f;
                if (smooth) {
                    for (const Rgba& c : q) {
                        const float ca = Clamp01(c.a);
                        r += c.r * ca;
                        g += c.g * ca;
                        b += c.b * ca;
                        a += ca;
                    }
                    // No coverage means nothing to draw, and the divisions by a below would fail.
                    if (a <= 0) continue;
                    const Rgba avg{r / a, g / a, b / a, a / 4};
                    if (additive)
                        AddLight(x, y, avg);
                    else
                        Blend(x, y, avg);
                    continue;
                }
            }
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit at the centres of their cells: with 4 per side the offsets are
                    // 0.125, 0.375, 0.625 and 0.875.
                    Rgba c =
                        shader(float(x) + (float(sx) + 0.5f) * step, float(y) + (float(sy) + 0.5f) * step);
                    const float ca = Clamp01(c.a);
                    r += c.r * ca;
                    g += c.g * ca;
                    b += c.b * ca;
                    a += ca;
                }
            }
            if (a <= 0) continue;
            // Colour is divided by the summed coverage but alpha by the sample count. With 8 of 16
            // samples opaque red, r is 8 / 8 = 1 and a is 8 / 16 = 0.5.
            Rgba avg{r / a, g / a, b / a, a / n};
            if (additive)
                AddLight(x, y, avg);
            else
                Blend(x, y, avg);
        }
    }
}

void Canvas::Paste(const Canvas& src, int x, int y, float opacity) {
    for (int sy = 0; sy < src.Height(); ++sy)
        for (int sx = 0; sx < src.Width(); ++sx) {
            Rgba c = src.At(sx, sy);
            c.a *= opacity;
            Blend(x + sx, y + sy, c);
        }
}

TPixel ToPixel(Rgba c) {
    // Rounds to nearest, so 0.5 becomes 128.
    auto q = [](float v) { return int(std::lround(Clamp01(v) * 255.0f)); };
    return MakePixel(q(c.r), q(c.g), q(c.b), q(c.a));
}

namespace {
// Treats beneath as opaque: its own alpha is ignored and the result is solid.
Rgba Over(Rgba top, Rgba beneath) {
    const float a = Clamp01(top.a);
    return {top.r * a + beneath.r * (1 - a), top.g * a + beneath.g * (1 - a), top.b * a + beneath.b * (1 - a),
            1};
}
TPixel Opaque(TPixel p) {
    return p | 0xFF000000u;
}
} // namespace

TSurface ToOpaque(const Canvas& c, Rgba beneath) {
    TSurface s(c.Width(), c.Height());
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            s.Row(y)[x] = Opaque(ToPixel(Over(c.At(x, y), beneath)));
    return s;
}

void AvoidColour(TSurface& s, TPixel forbidden, const std::function<bool(int, int)>& keep) {
    // Both sides of the comparison get full alpha, so only the colour decides a match.
    const TPixel f = Opaque(forbidden);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            TPixel& p = s.Row(y)[x];
            if (Opaque(p) != f || keep(x, y)) continue;
            // One step towards grey keeps the look and leaves the key alone.
            auto nudge = [](int v) { return v >= 128 ? v - 1 : v + 1; };
            // Each channel moves by one and stays within 0 to 255, so the result cannot equal the
            // key: (255, 0, 255) becomes (254, 1, 254).
            p = MakePixel(nudge(PixelR(p)), nudge(PixelG(p)), nudge(PixelB(p)));
        }
}

TSurface ToKeyedInside(const Canvas& c, TPixel key, Rgba matte, const std::function<bool(int, int)>& inside) {
    TSurface s(c.Width(), c.Height());
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            s.Row(y)[x] = inside(x, y) ? Opaque(ToPixel(Over(c.At(x, y), matte))) : Opaque(key);
    // The rule is asked again here, negated, so it must give the same answer for a pixel both
    // times.
    AvoidColour(s, key, [&](int x, int y) { return !inside(x, y); });
    return s;
}

TSurface ToKeyed(const Canvas& c, TPixel key, Rgba matte) {
    return ToKeyedInside(c, key, matte, [&](int x, int y) { return c.At(x, y).a >= 0.5f; });
}

TSurface ToLight(const Canvas& c) {
    return ToOpaque(c, Rgb(0, 0, 0));
}

TSurface ToAlpha(const Canvas& c) {
    TSurface s(c.Width(), c.Height());
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            Rgba p = c.At(x, y);
            // Wholly transparent pixels are written as four zeros, dropping any colour left in
            // them.
            s.Row(y)[x] = p.a <= 0 ? MakePixel(0, 0, 0, 0) : ToPixel(p);
        }
    return s;
}

} // namespace picgen
