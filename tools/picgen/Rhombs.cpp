// Rhomb sprites: glossy gems lit from the upper left, in one family of colours each.
#include "tools/picgen/Painters.h"
#include "tools/picgen/Palette.h"
#include "tools/picgen/Shapes.h"

namespace picgen {

namespace {

constexpr int Tile = 36;
constexpr float Half = 18.0f;

// Light from the upper left, somewhat in front of the board.
constexpr float LightX = -0.45f, LightY = -0.55f, LightZ = 0.70f;

// Facet brightness 0 (shadow) .. 1 (body colour) .. 1.5 (fully lit) into the family's colours.
Rgba Tone(const GemColours& g, float s) {
    if (s < 1) return Mix(g.Dark, g.Base, Clamp01(s));
    return Mix(g.Base, g.Light, Clamp01((s - 1) * 2));
}

float Lambert(float nx, float ny, float nz) {
    const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    return std::max(0.0f, (nx * LightX + ny * LightY + nz * LightZ) / len);
}

// A soft round spot: 1 at the centre, 0 beyond the radius.
float Spot(float u, float v, float cu, float cv, float ru, float rv) {
    const float du = (u - cu) / ru, dv = (v - cv) / rv;
    return Clamp01(1 - (du * du + dv * dv));
}

struct GemStyle {
    float Table = 0.56f; // size of the flat top, as a share of the rhomb
    float Gloss = 1.0f;  // strength of the highlight
    float Glow = 0.0f;   // inner light, for the colourless rhomb
};

// The gem in unit coordinates: u, v in -1..1, the outline at |u| + |v| = 1.
Rgba GemColour(const GemColours& g, float u, float v, const GemStyle& style = {}) {
    const float d = std::fabs(u) + std::fabs(v);
    if (d > 1) return {};
    float s;
    if (d > style.Table) {
        // Bevel facets: planes falling away from the table towards each edge.
        const float sx = u < 0 ? -1.0f : 1.0f, sy = v < 0 ? -1.0f : 1.0f;
        s = 0.3f + 1.05f * Lambert(sx * 1.05f, sy * 1.05f, 1.0f);
        // A little gradient within each facet keeps it from looking flat.
        s += 0.12f * (style.Table - d) / (1 - style.Table) + 0.06f;
    } else {
        s = 0.92f + 0.32f * (-(u + v) * 0.5f) - 0.18f * (d / style.Table);
    }
    Rgba c = Tone(g, s);
    if (d <= style.Table) {
        const float gloss = Spot(u, v, -0.16f, -0.2f, 0.34f, 0.22f) * 0.55f * style.Gloss;
        const float diagonal = Spot(u + v, u - v, -0.45f, 0.0f, 0.22f, 0.55f) * 0.35f * style.Gloss;
        c = Mix(c, g.Light, Clamp01(gloss + diagonal));
        c = Mix(c, Rgb(255, 255, 250), Spot(u, v, -0.22f, -0.26f, 0.09f, 0.07f) * 0.85f * style.Gloss);
    }
    // The table's edge catches light on its upper sides and shades on its lower ones.
    const float ridge = 1 - Clamp01(std::fabs(d - style.Table) / 0.045f);
    if (ridge > 0) c = (u + v < 0) ? Mix(c, g.Light, ridge * 0.6f) : Mix(c, g.Dark, ridge * 0.35f);
    if (style.Glow > 0) c = Mix(c, g.Light, style.Glow * Clamp01(1 - d * 1.1f));
    // A dark outline so every rhomb reads crisply on any background.
    c = Mix(c, g.Rim, SmoothStep(0.9f, 1.0f, d) * 0.75f);
    c.a = 1;
    return c;
}

float U(float x) {
    return (x - Half) / Half;
}

Shader GemShader(const GemColours& g, GemStyle style = {}) {
    return [&g, style](float x, float y) { return GemColour(g, U(x), U(y), style); };
}

TSurface FinishRhomb(const Canvas& c, const GemColours& g) {
    return ToKeyedInside(c, KeyMagenta, g.Rim, InRhomb);
}

// A round plate or ball with a soft highlight, for bombs and sockets.
Rgba Sphere(float x, float y, float cx, float cy, float r, Rgba base, Rgba light, Rgba dark) {
    const float dx = (x - cx) / r, dy = (y - cy) / r;
    const float dd = dx * dx + dy * dy;
    if (dd > 1) return {};
    const float nz = std::sqrt(1 - dd);
    const float s = Lambert(dx, dy, nz);
    Rgba c = s < 0.7f ? Mix(dark, base, s / 0.7f) : Mix(base, light, (s - 0.7f) / 0.3f);
    c = Mix(c, Rgb(250, 250, 250), Spot(dx, dy, -0.38f, -0.42f, 0.28f, 0.2f) * 0.8f);
    c = Mix(c, dark, SmoothStep(0.8f, 1.0f, std::sqrt(dd)) * 0.5f);
    c.a = 1;
    return c;
}

// A four-pointed sparkle: bright centre and thin rays.
float Sparkle(float x, float y, float cx, float cy, float size) {
    const float dx = std::fabs(x - cx) / size, dy = std::fabs(y - cy) / size;
    const float core = Clamp01(1 - Length(dx, dy) * 2.2f);
    const float rays = Clamp01(1 - dx * 7) * Clamp01(1 - dy) + Clamp01(1 - dy * 7) * Clamp01(1 - dx);
    return Clamp01(core + rays * 0.9f);
}

// The bomb: a dark iron ball banded in its colour, with a burning fuse.
void PaintBomb(Canvas& c, const GemColours& g, float heat) {
    c.Shade([&](float x, float y) {
        Rgba tile = GemColour(g, U(x), U(y), {0.5f, 0.6f, 0});
        return tile.a > 0 ? Darken(tile, 0.18f) : tile;
    });
    const float cx = 17.5f, cy = 20.0f, r = 9.5f;
    c.Shade([&](float x, float y) {
        Rgba ball = Sphere(x, y, cx, cy, r, Rgb(52, 54, 64), Rgb(150, 156, 172), Rgb(10, 10, 16));
        if (ball.a <= 0) return ball;
        // A band in the bomb's colour that glows as the fuse burns down.
        const float band = 1 - Clamp01(std::fabs((y - cy) + (x - cx) * 0.25f) / 2.2f);
        Rgba bandColour = Mix(g.Base, g.Glow, heat);
        ball = Mix(ball, bandColour, band * (0.75f + 0.25f * heat));
        return ball;
    });
    // The fuse: a brass cap on the ball and a short cord curling up to the right.
    c.Shade([&](float x, float y) {
        if (Length(x - 23.5f, y - 13.5f) < 2.3f)
            return Mix(Rgb(250, 220, 140), Rgb(150, 100, 30), Clamp01((x - 21.5f) / 4));
        const float t = Clamp01((x - 24.0f) / 4.0f);
        const float fy = 12.5f - 3.5f * t - 1.0f * t * t;
        if (x < 24.0f || x > 28.2f || std::fabs(y - fy) > 0.9f) return Rgba{};
        return Rgb(226, 200, 150);
    });
    // The spark at the fuse's end: a glow and a star that grow with the heat.
    const float sx = 28.0f, sy = 8.0f;
    c.Shade(
        [&](float x, float y) {
            const float glow = std::pow(Clamp01(1 - Length(x - sx, y - sy) / (4.0f + 3.5f * heat)), 2.0f);
            const float k = Sparkle(x, y, sx, sy, 4.5f + 4.5f * heat) * (0.7f + 0.3f * heat) +
                            glow * (0.5f + 0.5f * heat);
            return Rgba{1.0f, 0.78f + 0.2f * heat, 0.35f + 0.4f * heat, Clamp01(k)};
        },
        4, true);
}

// Glass rhomb: pale body in its colour, bright edges and a shine band that travels with the frame.
Rgba GlassColour(const GemColours& g, float u, float v, float tint, float shine) {
    const float d = std::fabs(u) + std::fabs(v);
    if (d > 1) return {};
    const GemColours& clear = Gem(0);
    const Rgba body = Mix(clear.Base, g.Base, tint);
    const Rgba deep = Mix(clear.Dark, g.Dark, tint);
    // Refraction: the body darkens towards the middle like thick glass.
    Rgba c = Mix(body, deep, 0.55f * Clamp01(1 - d * 1.2f) + 0.25f * Clamp01((u + v) * 0.5f + 0.3f));
    // Inner facet lines of a cut crystal.
    const float facet = 1 - Clamp01(std::fabs(d - 0.52f) / 0.04f);
    c = Mix(c, Lighten(body, 0.6f), facet * (u + v < 0 ? 0.7f : 0.25f));
    const float cross = (1 - Clamp01(std::fabs(u) / 0.035f)) + (1 - Clamp01(std::fabs(v) / 0.035f));
    c = Mix(c, Lighten(body, 0.4f), Clamp01(cross) * 0.25f * Clamp01(0.52f - d) * 2);
    // The travelling shine across the diagonal.
    const float band = 1 - Clamp01(std::fabs((u - v) * 0.5f - shine) / 0.16f);
    c = Mix(c, Rgb(250, 252, 255), band * band * 0.7f);
    // Glass edges: lit on the upper left, a thin dark line outside.
    const float edge = SmoothStep(0.8f, 0.93f, d) * (1 - SmoothStep(0.95f, 1.0f, d));
    c = Mix(c, Lighten(body, 0.75f), edge * (u + v < 0 ? 0.9f : 0.45f));
    c = Mix(c, Mix(clear.Rim, g.Rim, tint), SmoothStep(0.95f, 1.0f, d) * 0.8f);
    c = Mix(c, Rgb(255, 255, 252), Spot(u, v, -0.3f, -0.34f, 0.12f, 0.08f) * 0.9f);
    c.a = 1;
    return c;
}

TSurface GlassFrame(const GemColours& g, float tint, float shine) {
    Canvas c(Tile, Tile);
    c.Shade([&](float x, float y) { return GlassColour(g, U(x), U(y), tint, shine); });
    return FinishRhomb(c, g);
}

} // namespace

bool InRhomb(int x, int y) {
    return std::fabs(float(x) + 0.5f - Half) + std::fabs(float(y) + 0.5f - Half) <= Half;
}

TSurface Strip(int frames, const std::function<TSurface(int frame)>& frame) {
    TSurface first = frame(0);
    const int fw = first.Width(), fh = first.Height();
    TSurface strip(fw * frames, fh);
    for (int f = 0; f < frames; ++f) {
        TSurface s = f == 0 ? first : frame(f);
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x)
                strip.Row(y)[f * fw + x] = s.Row(y)[x];
    }
    return strip;
}

TSurface PaintRhomb(int colour) {
    const GemColours& g = Gem(colour);
    Canvas c(Tile, Tile);
    GemStyle style;
    if (colour == 0) style = {0.56f, 1.2f, 0.45f}; // the colourless rhomb glows from within
    c.Shade(GemShader(g, style));
    return FinishRhomb(c, g);
}

TSurface PaintTargetRhomb(int colour) {
    const GemColours& g = Gem(colour);
    Canvas c(Tile, Tile);
    c.Shade(GemShader(g));
    // A gold ring with a star inside: the goal mark, centred so it reads while the rhomb turns.
    c.Shade([&](float x, float y) {
        const float r = Length(x - Half, y - Half);
        const float ring = std::fabs(r - 6.6f);
        if (ring > 2.6f) return Rgba{};
        if (ring > 1.5f) return Rgb(30, 20, 6, 0.85f);
        return Mix(Rgb(255, 236, 150), Rgb(214, 150, 30), Clamp01((y - Half + 7) / 14));
    });
    c.Shade([&](float x, float y) {
        const float k = Sparkle(x, y, Half, Half, 4.6f);
        return Rgba{1.0f, 0.96f, 0.78f, k};
    });
    return FinishRhomb(c, g);
}

TSurface PaintArmouredRhomb(int colour) {
    const GemColours& g = Gem(colour);
    static const GemColours steel{Rgb(128, 136, 150), Rgb(226, 232, 240), Rgb(46, 50, 60), Rgb(20, 22, 28),
                                  Rgb(200, 210, 230)};
    Canvas c(Tile, Tile);
    c.Shade([&](float x, float y) {
        const float u = U(x), v = U(y), d = std::fabs(u) + std::fabs(v);
        if (d > 1) return Rgba{};
        if (d < 0.5f) return GemColour(g, u / 0.5f * 0.92f, v / 0.5f * 0.92f, {0.5f, 1.0f, 0});
        // The frame: brushed steel with its own bevels.
        Rgba m = GemColour(steel, u, v, {0.62f, 0.4f, 0});
        const float brush = Fbm(x * 0.9f, y * 0.15f + x * 0.15f, 7, 3) - 0.5f;
        m = Scale(m, 1 + brush * 0.18f);
        // The seam where the frame meets the gem.
        const float seam = 1 - Clamp01(std::fabs(d - 0.52f) / 0.03f);
        m = Mix(m, Rgb(16, 16, 20), seam * 0.8f);
        m.a = 1;
        return m;
    });
    // Rivets on the four frame faces.
    const float rivet[4][2] = {{-0.38f, -0.38f}, {0.38f, -0.38f}, {0.38f, 0.38f}, {-0.38f, 0.38f}};
    for (const auto& rv : rivet) {
        const float cx = Half + rv[0] * Half * 1.02f, cy = Half + rv[1] * Half * 1.02f;
        c.Shade([&](float x, float y) {
            return Sphere(x, y, cx, cy, 1.9f, Rgb(150, 156, 168), Rgb(245, 246, 248), Rgb(40, 42, 50));
        });
    }
    return FinishRhomb(c, g);
}

TSurface PaintSolidRhomb() {
    static const GemColours stone{Rgb(74, 72, 80), Rgb(132, 128, 138), Rgb(26, 24, 30), Rgb(10, 10, 12),
                                  Rgb(120, 120, 130)};
    Canvas c(Tile, Tile);
    c.Shade([&](float x, float y) {
        const float u = U(x), v = U(y);
        Rgba s = GemColour(stone, u, v, {0.5f, 0.15f, 0});
        if (s.a <= 0) return s;
        const float grain = Fbm(x * 0.35f, y * 0.35f, 31, 4);
        s = Scale(s, 0.78f + 0.45f * grain);
        // Fine cracks along the noise's ridges.
        const float crack = 1 - Clamp01(std::fabs(Fbm(x * 0.16f, y * 0.16f, 57, 3) - 0.5f) / 0.025f);
        s = Mix(s, Rgb(12, 10, 14), crack * 0.6f * Clamp01(1 - (std::fabs(u) + std::fabs(v))) * 1.6f);
        s.a = 1;
        return s;
    });
    return FinishRhomb(c, stone);
}

TSurface PaintBombStrip(int colour) {
    const GemColours& g = Gem(colour);
    return Strip(8, [&](int f) {
        Canvas c(Tile, Tile);
        PaintBomb(c, g, float(f) / 7.0f);
        return FinishRhomb(c, g);
    });
}

TSurface PaintMttStrip(int colour) {
    const GemColours& g = Gem(colour);
    return Strip(10, [&](int f) { return GlassFrame(g, 0.85f, -0.9f + 1.8f * float(f) / 9.0f); });
}

TSurface PaintMttClear() {
    return GlassFrame(Gem(0), 0.0f, -0.25f);
}

TSurface PaintMttBombStrip(int colour) {
    const GemColours& g = Gem(colour);
    return Strip(8, [&](int f) {
        const float t = float(f) / 7.0f;
        Canvas c(Tile, Tile);
        // Frame 0 is nearly clear glass: it also stands for a bomb that has no colour yet.
        c.Shade(
            [&](float x, float y) { return GlassColour(g, U(x), U(y), 0.2f + 0.7f * t, -0.9f + 1.8f * t); });
        c.Shade([&](float x, float y) {
            Rgba ball =
                Sphere(x, y, Half, Half + 1, 6.5f, Rgb(46, 48, 58), Rgb(150, 156, 170), Rgb(8, 8, 14));
            if (ball.a <= 0) return ball;
            const float band = 1 - Clamp01(std::fabs(y - Half - 1) / 1.6f);
            return Mix(ball, Mix(g.Base, g.Glow, t), band * 0.8f);
        });
        c.Shade(
            [&](float x, float y) {
                return Rgba{1.0f, 0.85f, 0.5f, Sparkle(x, y, 22.5f, 12.5f, 2.5f + 3.0f * t)};
            },
            4, true);
        return FinishRhomb(c, g);
    });
}

TSurface PaintClonerStrip(int colour) {
    const GemColours& g = Gem(colour);
    return Strip(12, [&](int f) {
        const float t = float(f) / 11.0f;
        Canvas c(Tile, Tile);
        c.Shade(GemShader(g, {0.62f, 0.7f, 0}));
        // The crystal core: a small bright rhomb that swells and glows.
        const float core = 0.24f + 0.16f * t;
        c.Shade([&](float x, float y) {
            const float u = U(x), v = U(y), d = std::fabs(u) + std::fabs(v);
            const float glow = Clamp01(1 - d / (core * 2.0f)) * (0.45f + 0.5f * t);
            if (d > core) return Rgba{g.Glow.r, g.Glow.g, g.Glow.b, glow};
            // A faceted crystal: lit upper half, the colour below, a white-hot heart.
            Rgba k = u + v < 0 ? Lighten(g.Light, 0.3f) : Mix(g.Light, g.Base, 0.5f);
            k = Mix(k, Rgb(255, 255, 248), Clamp01(1 - d / (core * 0.6f)) * (0.5f + 0.5f * t));
            if (d > core * 0.85f) k = g.Rim;
            return k;
        });
        // Four echoes of the core near the tips: the copies it will make.
        const float tips[4][2] = {{0, -0.64f}, {0.64f, 0}, {0, 0.64f}, {-0.64f, 0}};
        for (const auto& tp : tips) {
            c.Shade(
                [&](float x, float y) {
                    const float d = std::fabs(U(x) - tp[0]) + std::fabs(U(y) - tp[1]);
                    const float k = Clamp01(1 - d / 0.13f) * (0.25f + 0.6f * t);
                    return Rgba{g.Light.r, g.Light.g, g.Light.b, k};
                },
                4, true);
        }
        return FinishRhomb(c, g);
    });
}

TSurface PaintProtector(int colour) {
    const GemColours& g = Gem(colour);
    Canvas c(Tile, Tile);
    c.Shade([&](float x, float y) {
        Rgba plate = GemColour(g, U(x), U(y), {0.7f, 0.5f, 0});
        if (plate.a <= 0) return plate;
        // A metal finish: the colour greyed and brushed.
        const float grey = (plate.r + plate.g + plate.b) / 3;
        plate = Mix(plate, Rgba{grey, grey, grey, 1}, 0.35f);
        plate = Scale(plate, 0.92f + 0.12f * (Fbm(x * 0.8f, y * 0.2f, 11, 2) - 0.5f));
        plate.a = 1;
        return plate;
    });
    // The turret socket the disks turn in.
    c.Shade([&](float x, float y) {
        const float r = Length(x - Half, y - Half);
        if (r > 9.0f) return Rgba{};
        if (r > 7.8f) return Mix(g.Dark, Rgb(10, 10, 14), 0.5f);
        return Mix(Rgb(12, 12, 18), g.Dark, Clamp01(r / 7.8f) * 0.7f);
    });
    return FinishRhomb(c, g);
}

TSurface PaintProtectorBigDisk(int colour) {
    const GemColours& g = Gem(colour);
    const float cx = 14, cy = 14;
    Canvas c(28, 28);
    c.Shade([&](float x, float y) {
        const float r = Length(x - cx, y - cy);
        if (r > 13.2f || r < 8.6f) return Rgba{};
        // Six notches so the turning is visible.
        const float a = AngleOf(x, y, cx, cy) * 6 / (2 * Pi);
        const float notch = std::fabs(a - std::floor(a) - 0.5f);
        if (notch < 0.08f && r > 11.0f) return Rgba{};
        const float nx = (x - cx) / r, ny = (y - cy) / r;
        const float mid = (r - 10.9f) / 2.3f; // -1 inner edge .. 1 outer edge
        const float s = 0.35f + 0.9f * Lambert(nx * mid, ny * mid, 0.9f);
        Rgba k = Tone(g, s + 0.15f);
        k = Mix(k, Rgb(235, 238, 244), 0.18f);
        k.a = 1;
        return k;
    });
    return ToKeyed(c, KeyMagenta, g.Rim);
}

TSurface PaintProtectorSmallDisk(int colour) {
    const GemColours& g = Gem(colour);
    Canvas c(18, 18);
    c.Shade([&](float x, float y) {
        const float r = Length(x - 9, y - 9) / 8.6f;
        if (r > 1) return Rgba{};
        // White-hot core, the colour, a darker edge: a disk at rest and a fireball in flight.
        Rgba k = r < 0.35f ? Mix(Rgb(255, 250, 235), g.Light, r / 0.35f)
                           : Mix(g.Light, g.Base, (r - 0.35f) / 0.45f);
        if (r > 0.8f) k = Mix(g.Base, g.Dark, (r - 0.8f) / 0.2f);
        k.a = 1;
        return k;
    });
    return ToKeyed(c, KeyMagenta, g.Dark);
}

TSurface PaintDiskShadow() {
    Canvas c(18, 18);
    c.Shade([&](float x, float y) {
        const float r = Length(x - 9, y - 9) / 8.2f;
        if (r > 1) return Rgba{};
        return Mix(Rgb(6, 6, 10), Rgb(30, 30, 40), r);
    });
    return ToKeyed(c, KeyMagenta, Rgb(30, 30, 40));
}

TSurface PaintSawDisk() {
    Canvas c(Tile, Tile);
    const float cx = Half, cy = Half;
    c.Shade([&](float x, float y) {
        const float r = Length(x - cx, y - cy);
        const float a = AngleOf(x, y, cx, cy) * 14 / (2 * Pi);
        const float phase = a - std::floor(a); // sawtooth teeth, raked clockwise
        const float outer = 14.0f + 3.6f * phase;
        if (r > outer) return Rgba{};
        Rgba k;
        if (r > 13.6f) {
            k = Mix(Rgb(240, 242, 246), Rgb(150, 156, 166), phase); // bright, sharpened tooth edges
        } else {
            // Brushed steel in rings, with a light streak across.
            const float rings = 0.5f + 0.5f * std::sin(r * 2.2f);
            k = Mix(Rgb(110, 116, 128), Rgb(196, 202, 214), rings * 0.5f + 0.25f);
            const float streak = Clamp01(1 - std::fabs((x - cx) + (y - cy)) / 6.0f);
            k = Mix(k, Rgb(236, 240, 246), streak * 0.45f);
            if (r > 12.6f) k = Mix(k, Rgb(40, 44, 52), 0.6f);
        }
        // Expansion slots cut into the blade.
        const float slot = std::fabs(std::fmod(AngleOf(x, y, cx, cy) * 4 / (2 * Pi) + 0.125f, 1.0f) - 0.5f);
        if (r > 6.5f && r < 10.5f && slot < 0.035f) k = Rgb(26, 28, 34);
        k.a = 1;
        return k;
    });
    return ToKeyed(c, KeyMagenta, Rgb(40, 44, 52));
}

TSurface PaintSawHub() {
    Canvas c(24, 24);
    const float cx = 12, cy = 12;
    c.Shade([&](float x, float y) {
        const float r = Length(x - cx, y - cy);
        if (r > 10.8f) return Rgba{};
        Rgba k = Sphere(x, y, cx, cy, 10.8f, Rgb(70, 74, 86), Rgb(200, 206, 220), Rgb(20, 22, 28));
        // Three bolts, and a glowing core in the middle.
        for (int i = 0; i < 3; ++i) {
            const float a = float(i) * 2 * Pi / 3 - Pi / 2;
            const float bx = cx + std::cos(a) * 6.2f, by = cy + std::sin(a) * 6.2f;
            Rgba bolt = Sphere(x, y, bx, by, 1.8f, Rgb(170, 176, 190), Rgb(250, 250, 252), Rgb(40, 42, 50));
            if (bolt.a > 0) k = bolt;
        }
        if (r < 3.2f) k = Mix(Rgb(255, 210, 110), Rgb(230, 90, 20), r / 3.2f);
        k.a = 1;
        return k;
    });
    return ToKeyed(c, KeyMagenta, Rgb(20, 22, 28));
}

TSurface PaintRhombMask() {
    TSurface s(Tile, Tile, KeyWhite);
    for (int y = 0; y < Tile; ++y)
        for (int x = 0; x < Tile; ++x)
            if (InRhomb(x, y)) s.Row(y)[x] = KeyBlack;
    return s;
}

TSurface PaintExplosionMask() {
    // A ragged burst: at least the disc of radius 24 about the centre, up to 29 at its flames.
    TSurface s(60, 60, KeyWhite);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const float dx = float(x) - 29.5f, dy = float(y) - 29.5f;
            const float a = AngleOf(float(x), float(y), 29.5f, 29.5f);
            const float ragged = 0.6f * ValueNoise(a * 1.9f, 0.5f, 5) + 0.4f * ValueNoise(a * 5.1f, 2.5f, 9);
            const float reach = 24.6f + 4.2f * ragged;
            if (Length(dx, dy) <= reach) s.Row(y)[x] = KeyBlack;
        }
    return s;
}

} // namespace picgen
