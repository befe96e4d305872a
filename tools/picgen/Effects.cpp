// Fire, light and glows. Everything here sits on black: additive draws add nothing there, and the
// keyed ones see black as transparent.
#include "tools/picgen/Painters.h"
#include "tools/picgen/Palette.h"
#include "tools/picgen/Shapes.h"

namespace picgen {

namespace {

// Heat 0..1 into fire: black, deep red, orange, yellow, white-hot.
Rgba Fire(float h) {
    // Callers pass sums that can go past 1, and these clamp to white-hot.
    h = Clamp01(h);
    // Each band starts on the colour where the one before it ended, so there is no step between
    // them. A heat of 0.64 is (0.64 - 0.5) / 0.28 = 0.5, halfway from orange to yellow.
    if (h < 0.25f) return Mix(Rgb(0, 0, 0), Rgb(120, 14, 4), h / 0.25f);
    if (h < 0.5f) return Mix(Rgb(120, 14, 4), Rgb(236, 96, 12), (h - 0.25f) / 0.25f);
    if (h < 0.78f) return Mix(Rgb(236, 96, 12), Rgb(255, 206, 60), (h - 0.5f) / 0.28f);
    return Mix(Rgb(255, 206, 60), Rgb(255, 252, 226), (h - 0.78f) / 0.22f);
}

Canvas Black(int w, int h) {
    return Canvas(w, h, Rgb(0, 0, 0));
}

// Light on black, with the faintest pixels cut to black so that keyed draws show no dark halo.
TSurface FinishLight(const Canvas& c, int cut = 6) {
    // A pixel is cut when its brightest channel is below the limit: at 6, (5, 5, 5) turns black
    // while (6, 0, 0) stays.
    TSurface s = ToLight(c);
    for (TPixel& p : s.Pixels())
        if (std::max({PixelR(p), PixelG(p), PixelB(p)}) < cut) p = KeyBlack;
    return s;
}

// Keyed-on-black sprites (drawn with alpha): painted pixels must not be exact black.
TSurface FinishKeyedOnBlack(const Canvas& c) {
    // ToKeyed turns pixels under half alpha into the key and moves painted black one step off it,
    // to (1, 1, 1).
    TSurface s = ToKeyed(c, KeyBlack, Rgb(0, 0, 0));
    return s;
}

// A soft glow: 1 at the centre falling to 0 at the radius.
float Glow(float x, float y, float cx, float cy, float rx, float ry, float power = 2.0f) {
    // Separate radii make the glow an ellipse. A higher power narrows it: halfway out, power 2
    // leaves 0.25 and power 1 would leave 0.5.
    const float d = Length((x - cx) / rx, (y - cy) / ry);
    return std::pow(Clamp01(1 - d), power);
}

// The strength becomes the alpha that AddLight multiplies by. Callers may pass sums above 1 or
// below 0, since both are clamped.
Rgba Light(Rgba colour, float k) {
    return {colour.r, colour.g, colour.b, Clamp01(k)};
}

// One frame of a fire burst: progress 0 (the flash) .. 1 (the last wisps).
TSurface FireBurst(int size, float p, bool fierce, int seed) {
    Canvas c = Black(size, size);
    const float cx = float(size) / 2, cy = float(size) / 2;
    const float reach = float(size) * 0.5f - 1;
    // The square root makes the burst grow fast and then slow down: 0.28 of the reach at p = 0,
    // 0.64 at p = 0.25 and all of it at p = 1.
    const float radius = reach * (0.28f + 0.72f * std::sqrt(p));
    // Heat falls from 1 to 0 over the burst. The fierce one cools more slowly: at p = 0.5 it still
    // has about 0.54, the other about 0.41.
    const float heatNow = std::pow(1 - p, fierce ? 0.9f : 1.3f);
    c.Shade(
        [&](float x, float y) {
            const float r = Length(x - cx, y - cy);
            // Beyond the reach the picture stays opaque black, which leaves a one-pixel margin
            // inside the frame.
            if (r > reach) return Rgba{0, 0, 0, 1};
            // The noise is read at the cosine and sine of this angle rather than at the angle
            // itself, so the flames show no seam where the angle wraps round.
            const float a = AngleOf(x, y, cx, cy);
            // Billowing flames: noise that drifts outwards as the burst grows.
            const float n =
                Fbm(std::cos(a) * 2.2f + r * 0.09f - p * 2.0f, std::sin(a) * 2.2f + p * 1.3f, seed, 4);
            // The noise makes the rim ragged: 0 puts it at 0.75 of the radius and 1 at 1.2.
            const float edge = radius * (0.75f + 0.45f * n);
            // The body is solid out to 55% of the rim and fades to nothing at it. The hollowing
            // that follows grows with p squared, and at p = 1 the centre keeps a tenth of its
            // body.
            float body = 1 - SmoothStep(edge * 0.55f, edge, r);
            // The burst hollows out as it burns: a ring of flame with smoke inside.
            body *= 1 - p * p * (1 - SmoothStep(0.0f, edge * 0.8f, r)) * 0.9f;
            float heat = body * (0.35f + 0.85f * heatNow) * (0.65f + 0.55f * n);
            heat += (1 - SmoothStep(0, radius * 0.45f, r)) * heatNow * 0.7f; // the white core
            // Has no effect up to p = 0.5 and leaves 3% of the heat at p = 1, so the strip ends
            // almost dark.
            heat *= 1 - 0.97f * SmoothStep(0.5f, 1.0f, p);                   // the last wisps die away
            Rgba k = Fire(heat * (fierce ? 1.1f : 1.0f));
            if (fierce) k = Mix(k, Rgb(255, 60, 20), 0.12f * body);
            k.a = 1;
            return k;
        },
        2);
    if (fierce) {
        // Sparks thrown out along rays.
        Rng rng{std::uint32_t(seed)};
        // The generator is seeded afresh for each frame, so a spark keeps its angle and speed
        // throughout the strip and only its distance changes. Adding or reordering draws would
        // change all the sparks after that point.
        for (int i = 0; i < 14; ++i) {
            const float a = rng.Range(0, 2 * Pi), speed = rng.Range(0.55f, 1.0f);
            // The fastest spark reaches the rim at p = 0.8 / 1.3, about 0.62, and is held there by
            // the clamp.
            const float dist = reach * Clamp01(0.2f + speed * p * 1.3f);
            const float sx = cx + std::cos(a) * dist, sy = cy + std::sin(a) * dist;
            const float tail = 4 + 5 * speed;
            const float k = (1 - p) * 0.9f;
            // Only a small box around the spark is shaded. The larger margin on the far side
            // allows for truncation to int and for the exclusive bound.
            c.Shade(
                int(sx - tail - 2), int(sy - tail - 2), int(sx + tail + 3), int(sy + tail + 3),
                [&](float x, float y) {
                    // The tail runs from the spark back towards the centre.
                    const float d = SdSegment(x, y, sx, sy, sx - std::cos(a) * tail, sy - std::sin(a) * tail);
                    return Light(Rgb(255, 210, 120), k * Clamp01(1 - d / 1.1f));
                },
                3, true);
        }
    }
    // The cut is higher than the default, so more of the dim fringe goes to black.
    return FinishLight(c, 10);
}

} // namespace

TSurface PaintExplosionStrip(bool fierce) {
    // Seventeen frames need a divisor of 16 for the last one, frame 16, to reach p = 1.
    return Strip(17, [&](int f) { return FireBurst(72, float(f) / 16.0f, fierce, fierce ? 211 : 97); });
}

TSurface PaintBigExplosionStrip() {
    return Strip(13, [](int f) {
        const float p = float(f) / 12.0f;
        Canvas c = Black(108, 108);
        const float cx = 54, cy = 54;
        // The fire runs 15% ahead of the other layers, so frames 11 and 12 both use its final
        // state, p = 1.
        TSurface fire = FireBurst(108, std::min(1.0f, p * 1.15f), true, 401);
        for (int y = 0; y < 108; ++y)
            for (int x = 0; x < 108; ++x) {
                // The burst comes back as a finished surface, so it is copied into the canvas for
                // the ring and the flash to be added on top.
                const TPixel px = fire.Row(y)[x];
                c.At(x, y) = Rgb(PixelR(px), PixelG(px), PixelB(px));
            }
        // The shock ring, white-blue, racing ahead of the fire.
        const float ring = 14 + 38 * std::sqrt(p);
        // The ring grows from radius 14 to 52, just inside the half width of 54, while it widens
        // and fades to nothing at p = 1.
        c.Shade(
            [&](float x, float y) {
                const float d = std::fabs(Length(x - cx, y - cy) - ring);
                return Light(Rgb(170, 210, 255), Clamp01(1 - d / (2.5f + 4 * p)) * (1 - p) * 0.9f);
            },
            3, true);
        // The first frames flash white.
        c.Shade(
            [&](float x, float y) {
                // The factor falls below zero after p = 0.4 and Light clamps it, so the flash
                // shows in frames 0 to 4 only.
                return Light(Rgb(255, 250, 236), Glow(x, y, cx, cy, 40, 40) * (1 - p * 2.5f));
            },
            2, true);
        return FinishLight(c);
    });
}

TSurface PaintFlash() {
    Canvas c = Black(160, 160);
    c.Shade(
        [](float x, float y) {
            const float cx = 80, cy = 80;
            const float a = AngleOf(x, y, cx, cy);
            // The absolute cosine of four times the angle peaks eight times a turn, giving eight
            // rays, and the power of 24 makes them thin.
            const float rays = std::pow(std::fabs(std::cos(a * 4)), 24.0f) * Glow(x, y, cx, cy, 78, 78, 1.5f);
            const float body = Glow(x, y, cx, cy, 70, 70, 2.2f);
            const float core = Glow(x, y, cx, cy, 22, 22, 1.2f);
            Rgba k = Mix(Rgb(255, 190, 90), Rgb(255, 252, 240), Clamp01(core * 1.5f));
            return Light(k, body * 0.85f + rays * 0.6f + core);
        },
        2, true);
    return FinishLight(c);
}

TSurface PaintLightning() {
    Canvas c = Black(36, 72);
    // A jagged bolt, 5 pixels right of centre (the game draws it 5 pixels left), striking down.
    Rng rng(17);
    // Ten points, 8 pixels apart, run from the top edge to the bottom at 72. The first and last
    // stay at x = 23 and the others stray by up to 5.5. The seed is fixed, so the bolt is the same
    // on each run.
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i <= 9; ++i) {
        const float y = float(i) * 8.0f;
        const float x = 23 + (i == 0 || i == 9 ? 0 : rng.Range(-5.5f, 5.5f));
        pts.emplace_back(x, y);
    }
    // The side branch leaves the bolt at its fifth point, at y = 32, and runs down to the left.
    const std::pair<float, float> branch[3] = {
        {pts[4].first, pts[4].second}, {pts[4].first - 8, 40}, {pts[4].first - 11, 50}};
    // Returns the distances to the bolt and to the branch separately, so that the branch can be
    // drawn thinner and dimmer.
    auto dist = [&](float x, float y) {
        float d = 1e9f;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            d = std::min(d,
                         SdSegment(x, y, pts[i].first, pts[i].second, pts[i + 1].first, pts[i + 1].second));
        float b = 1e9f;
        for (int i = 0; i < 2; ++i)
            b = std::min(b, SdSegment(x, y, branch[i].first, branch[i].second, branch[i + 1].first,
                                      branch[i + 1].second));
        return std::make_pair(d, b);
    };
    c.Shade(
        [&](float x, float y) {
            auto [d, b] = dist(x, y);
            const float core = Clamp01(1.2f - d) + 0.6f * Clamp01(0.8f - b);
            // An exponential never quite reaches zero, so the cut in FinishLight is what ends the
            // halo: 10 pixels from the bolt its share is about 0.006, under 2 steps of 255.
            const float glow = std::exp(-d * 0.45f) * 0.55f + std::exp(-b * 0.6f) * 0.25f;
            Rgba k = Mix(Rgb(110, 160, 255), Rgb(245, 248, 255), Clamp01(core));
            return Light(k, core + glow);
        },
        3, true);
    return FinishLight(c);
}

TSurface PaintLightningGlow() {
    Canvas c = Black(36, 72);
    // Centred on x = 23, the column in which PaintLightning starts and ends its bolt.
    c.Shade([](float x, float y) { return Light(Rgb(120, 170, 255), Glow(x, y, 23, 36, 16, 36) * 0.8f); }, 2,
            true);
    return FinishLight(c);
}

TSurface PaintLightningBigGlow() {
    Canvas c = Black(100, 130);
    c.Shade([](float x, float y) { return Light(Rgb(110, 160, 255), Glow(x, y, 57, 72, 46, 60, 1.8f)); }, 2,
            true);
    return FinishLight(c);
}

TSurface PaintGlassSplinter() {
    // Starts transparent rather than black, because the keyed finish tells shape from background
    // by alpha.
    Canvas c(12, 12);
    // A shard of clear glass, its lit edge towards the upper left.
    const float ax = 2.0f, ay = 3.0f, bx = 10.5f, by = 1.5f, qx = 6.0f, qy = 10.5f;
    c.Shade([&](float x, float y) {
        auto side = [](float px, float py, float x0, float y0, float x1, float y1) {
            // The sign of this cross product tells on which side of the line the point lies.
            return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
        };
        const float s1 = side(x, y, ax, ay, bx, by), s2 = side(x, y, bx, by, qx, qy),
                    s3 = side(x, y, qx, qy, ax, ay);
        // Accepting all positive or all negative makes the test independent of the order in which
        // the corners are listed. Points on a side count as inside.
        if (!((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0))) return Rgba{};
        const float edge = std::min({SdSegment(x, y, ax, ay, bx, by), SdSegment(x, y, bx, by, qx, qy),
                                     SdSegment(x, y, qx, qy, ax, ay)});
        Rgba k = Mix(Rgb(150, 200, 235), Rgb(60, 100, 150), Clamp01((y - 2) / 9));
        // The highlight is full within 0.3 pixels of the nearest side and gone at 1.3. It follows
        // all three sides.
        return Mix(k, Rgb(240, 250, 255), Clamp01(1.3f - edge));
    });
    return FinishKeyedOnBlack(c);
}

TSurface PaintSplinterGlow() {
    Canvas c = Black(28, 28);
    c.Shade(
        [](float x, float y) {
            const float dx = std::fabs(x - 14), dy = std::fabs(y - 14);
            // Two crossed bars, each fading out 1.4 pixels to the side and 13 pixels along its
            // length.
            const float rays =
                Clamp01(1 - dx / 1.4f) * Clamp01(1 - dy / 13) + Clamp01(1 - dy / 1.4f) * Clamp01(1 - dx / 13);
            return Light(Rgb(200, 230, 255), Glow(x, y, 14, 14, 13, 13) * 0.7f + rays * 0.6f);
        },
        3, true);
    return FinishLight(c);
}

TSurface PaintStarSplinter() {
    Canvas c = Black(14, 14);
    c.Shade(
        [](float x, float y) {
            const float dx = std::fabs(x - 7) / 6.5f, dy = std::fabs(y - 7) / 6.5f;
            // Adding square roots gives a star with four points and hollow sides: 2.2 in the
            // centre, before clamping, and 0.22 at dx = 1 on an axis.
            const float star = Clamp01(1 - (std::sqrt(dx) + std::sqrt(dy)) * 0.9f) * 2.2f;
            Rgba k = Mix(Rgb(255, 190, 60), Rgb(255, 250, 220), Clamp01(star - 0.4f));
            return Light(k, star + Glow(x, y, 7, 7, 7, 7) * 0.4f);
        },
        4, true);
    return FinishLight(c);
}

TSurface PaintArmourSplinters() {
    return Strip(4, [](int f) {
        const GemColours& g = Gem(f + 1);
        Canvas c(18, 18);
        // One seed per frame gives each colour its own plate, the same on each run.
        Rng rng{std::uint32_t(31 + f)};
        // An irregular bent plate: a quadrilateral about the centre, steel edged in its colour.
        float px[4], py[4];
        for (int i = 0; i < 4; ++i) {
            // Corners are a quarter turn apart and each shifts by at most 0.4 radians, so
            // neighbours stay at least 0.77 apart. They keep their order and the outline does not
            // cross itself.
            const float a = float(i) * Pi / 2 + rng.Range(-0.4f, 0.4f) + 0.6f;
            const float r = rng.Range(5.5f, 8.0f);
            px[i] = 9 + std::cos(a) * r;
            py[i] = 9 + std::sin(a) * r;
        }
        c.Shade([&](float x, float y) {
            bool inside = false;
            // Even-odd test: each side crossed by a ray going right from the point flips the flag.
            // The check on y also skips level sides, for which the division would be by zero.
            for (int i = 0, j = 3; i < 4; j = i++)
                if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
                    inside = !inside;
            if (!inside) return Rgba{};
            Rgba k = Mix(Rgb(210, 216, 226), Rgb(90, 96, 110), Clamp01((x + y - 6) / 20));
            k = Mix(k, g.Base, 0.45f);
            // A small pale disc in the middle overrides the plate's shading.
            if (Length(x - 9, y - 9) < 1.6f) k = Rgb(240, 242, 246);
            return k;
        });
        return FinishKeyedOnBlack(c);
    });
}

TSurface PaintCloningGlow(int colour) {
    const GemColours& g = Gem(colour);
    Canvas c = Black(36, 36);
    c.Shade(
        [&](float x, float y) {
            // The same core both whitens the colour and strengthens the light in the middle.
            const float core = Glow(x, y, 18, 18, 7, 7);
            return Light(Mix(g.Glow, Rgb(255, 255, 240), core),
                         Glow(x, y, 18, 18, 17.5f, 17.5f, 1.6f) + core * 0.5f);
        },
        2, true);
    return FinishLight(c);
}

TSurface PaintCloningCircle(int colour) {
    const GemColours& g = Gem(colour);
    Canvas c(36, 36);
    c.Shade([&](float x, float y) {
        // Distance from a circle of radius 15.5. With 1.6 either side the ring ends at 17.1,
        // inside the half width of 18.
        const float d = std::fabs(Length(x - 18, y - 18) - 15.5f);
        if (d > 1.6f) return Rgba{};
        return Mix(g.Light, g.Glow, Clamp01(d / 1.6f));
    });
    return FinishKeyedOnBlack(c);
}

TSurface PaintExhaust() {
    Canvas c = Black(36, 36);
    c.Shade(
        [](float x, float y) {
            const float n = Fbm(x * 0.18f, y * 0.18f, 77, 3);
            // The noise makes the glow patchy, scaling it by 0.6 where it is 0 and by 1.2 where it
            // is 1.
            const float k = Glow(x, y, 18, 18, 17, 17, 1.7f) * (0.6f + 0.6f * n);
            return Light(Mix(Rgb(255, 120, 40), Rgb(255, 236, 180), Glow(x, y, 18, 18, 9, 9)), k);
        },
        2, true);
    return FinishLight(c);
}

TSurface PaintProtectorGlowDot() {
    Canvas c = Black(14, 14);
    c.Shade(
        [](float x, float y) {
            // The radius of 6.8 is just under half the width, so the light dies out before the
            // edges and the square frame does not show.
            return Light(Mix(Rgb(140, 220, 255), Rgb(250, 254, 255), Glow(x, y, 7, 7, 3, 3)),
                         Glow(x, y, 7, 7, 6.8f, 6.8f, 1.5f));
        },
        3, true);
    return FinishLight(c);
}

TSurface PaintFireballTrail() {
    Canvas c = Black(18, 18);
    c.Shade(
        [](float x, float y) {
            // As with the protector dot, 8.8 of a possible 9 keeps the glow clear of the frame's
            // edges.
            return Light(Mix(Rgb(255, 90, 30), Rgb(255, 220, 140), Glow(x, y, 9, 9, 4, 4)),
                         Glow(x, y, 9, 9, 8.8f, 8.8f, 1.6f));
        },
        3, true);
    return FinishLight(c);
}

} // namespace picgen
