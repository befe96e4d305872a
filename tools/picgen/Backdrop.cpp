/*
 * Paints scenery shared by several pictures. StageMood picks a set of tones, and the sky, the
 * panels and the label style mix their colours from it, while the wordmark takes its own from the
 * gems. PaintSky shades the whole canvas at full alpha, so it has to run before anything meant to
 * stay visible; panels and lettering go on top.
 */
#include "tools/picgen/Backdrop.h"

#include "tools/picgen/Palette.h"
#include "tools/picgen/Shapes.h"

namespace picgen {

// A group outside 0..3 gets the first mood. The reference is to a static table, so callers may
// keep it.
const Mood& StageMood(int group) {
    static const Mood moods[4] = {
        {Rgb(6, 10, 30), Rgb(22, 44, 100), Rgb(90, 150, 255), 11},
        {Rgb(2, 18, 20), Rgb(12, 70, 64), Rgb(70, 225, 180), 23},
        {Rgb(16, 6, 32), Rgb(70, 28, 96), Rgb(196, 120, 255), 37},
        {Rgb(26, 6, 6), Rgb(104, 30, 12), Rgb(255, 150, 50), 41},
    };
    return moods[group < 0 || group > 3 ? 0 : group];
}

void PaintSky(Canvas& c, const Mood& mood) {
    const float w = float(c.Width()), h = float(c.Height());
    c.Shade(
        [&](float x, float y) {
            Rgba k = Mix(mood.Deep, mood.Mid, Clamp01(y / h) * 0.8f);
            // A glow behind the middle of the screen.
            const float glow = Clamp01(1 - Length((x - w * 0.45f) / (w * 0.7f), (y - h * 0.5f) / (h * 0.8f)));
            k = Mix(k, Lighten(mood.Mid, 0.15f), glow * glow * 0.6f);
            // Drifting nebula.
            const float n = Fbm(x * 0.006f, y * 0.008f, mood.Seed, 5);
            k = Mix(k, mood.Accent, SmoothStep(0.45f, 0.85f, n) * 0.22f);
            k = Mix(k, mood.Deep, SmoothStep(0.55f, 0.2f, n) * 0.35f);
            k.a = 1;
            return k;
        },
        1);
    // Seeding from the mood gives the same stars on each run. An extra draw in the loop would move
    // the stars after it.
    Rng rng(std::uint32_t(mood.Seed) * 7u + 3u);
    // 800 x 600 gives 480000 / 2600, so 184 stars.
    const int stars = int(w * h / 2600);
    for (int i = 0; i < stars; ++i) {
        const float sx = rng.Range(0, w), sy = rng.Range(0, h);
        const float size = rng.Uniform() < 0.9f ? rng.Range(0.5f, 1.1f) : rng.Range(1.4f, 2.4f);
        const float bright = rng.Range(0.25f, 0.8f);
        // The box reaches at least 4 pixels from the star. For the largest size, 2.4, the falloff
        // there is exp(-4.17), about 1.5%, so the cut does not show.
        c.Shade(
            int(sx) - 4, int(sy) - 4, int(sx) + 5, int(sy) + 5,
            [&](float x, float y) {
                const float d = Length(x - sx, y - sy) / size;
                const float k = std::exp(-d * d * 1.5f) * bright;
                return Rgba{0.85f, 0.9f, 1.0f, Clamp01(k)};
            },
            2, true);
    }
}

void DrawGlassPanel(Canvas& c, const Mood& mood, float x0, float y0, float x1, float y1, float radius) {
    // The margin holds the rim, which reaches 2.5 pixels outside the panel. y1 must differ from
    // y0, as the shading divides by the height.
    c.Shade(int(x0) - 3, int(y0) - 3, int(x1) + 4, int(y1) + 4, [&](float x, float y) {
        const float d = SdRoundRect(x, y, x0, y0, x1, y1, radius);
        if (d > 2.5f) return Rgba{};
        if (d > 0) return WithAlpha(Lighten(mood.Accent, 0.35f - 0.35f * (y - y0) / (y1 - y0)), 1 - d / 2.5f);
        const float t = Clamp01((y - y0) / (y1 - y0));
        Rgba k = Mix(Mix(mood.Mid, mood.Deep, 0.3f), Darken(mood.Deep, 0.5f), t);
        k = Mix(k, Lighten(mood.Accent, 0.6f), 0.08f * Clamp01(1 - (y - y0) / 40));
        k.a = 0.86f;
        if (d > -2) k = Mix(k, Darken(mood.Deep, 0.7f), 0.8f);
        return k;
    });
}

TextStyle PanelLabelStyle(const Mood& mood, int size) {
    TextStyle s;
    s.Face = FontFace::Bold;
    s.Size = size;
    s.Top = Lighten(mood.Accent, 0.75f);
    s.Bottom = Lighten(mood.Accent, 0.25f);
    s.Outline = 1.5f;
    s.OutlineColour = Darken(mood.Deep, 0.5f);
    s.Tracking = 1.5f;
    return s;
}

void DrawVeltrixWordmark(Canvas& c, float cx, float baseline, int size) {
    const std::string word = "VELTRIX";
    TextStyle base;
    base.Face = FontFace::BoldItalic;
    base.Size = size;
    base.Outline = std::max(1.5f, float(size) / 12.0f);
    base.OutlineColour = Rgb(6, 8, 18);
    base.ShadowDx = float(size) / 18.0f;
    base.ShadowDy = float(size) / 12.0f;
    base.ShadowBlur = std::max(1, size / 20);
    base.ShadowColour = Rgb(0, 0, 0, 0.7f);
    base.Tracking = float(size) / 30.0f;
    const float total = float(TextWidth(base, word));
    float x = cx - total / 2;
    // One entry per letter of word; a longer word needs more.
    const int colours[7] = {1, 4, 3, 2, 1, 4, 3};
    for (std::size_t i = 0; i < word.size(); ++i) {
        const std::string letter(1, word[i]);
        const GemColours& g = Gem(colours[i]);
        TextStyle s = base;
        s.Top = Lighten(g.Light, 0.3f);
        s.Bottom = g.Base;
        DrawText(c, s, letter, x, baseline);
        // Advance as the whole word lays out, kerning included.
        const std::string head = word.substr(0, i + 1);
        // Measured from the start of the word each time, so rounding in the widths does not add up
        // from letter to letter.
        x = cx - total / 2 + float(TextWidth(base, head)) + base.Tracking;
    }
}

} // namespace picgen
