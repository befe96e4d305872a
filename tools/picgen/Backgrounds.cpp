// The four game-screen backgrounds (one mood per group of four stages), the board-up mask and
// the finale picture. All in screen coordinates: the board diamond has its tips at (348, 47),
// (96, 299), (600, 299) and (348, 551).
#include "tools/picgen/Backdrop.h"
#include "tools/picgen/Lettering.h"
#include "tools/picgen/Painters.h"
#include "tools/picgen/Palette.h"
#include "tools/picgen/Shapes.h"

namespace picgen {

namespace {

constexpr float BoardCx = 348, BoardCy = 299, BoardR = 252;

// Distance outside the board diamond's outline in pixels (negative inside).
float BoardEdgeDistance(float x, float y) {
    return (std::fabs(x - BoardCx) + std::fabs(y - BoardCy) - BoardR) * 0.70710678f;
}

// The score panel's boxes; their insides are plain black, the panel texts are pasted there.
struct Box {
    const char* Label;
    int Left, Top, Right, Bottom; // inclusive
};
constexpr Box PanelBoxes[3] = {
    {"LEVEL", 661, 117, 771, 160},
    {"SCORE", 661, 220, 771, 263},
    {"LIVES", 661, 333, 771, 376},
};

void PaintBoard(Canvas& c, const Mood& mood) {
    const int x0 = 90, y0 = 40, x1 = 607, y1 = 558;
    c.Shade(
        x0, y0, x1, y1,
        [&](float x, float y) {
            const float e = BoardEdgeDistance(x, y);
            if (e > 7.5f) return Rgba{};
            if (e > 0) {
                // The frame: a bevelled band, lit from above.
                const float t = e / 7.5f;
                const float lit = (y < BoardCy ? 0.25f : -0.2f) + (x < BoardCx ? 0.1f : -0.1f);
                Rgba k = Mix(Lighten(mood.Accent, 0.55f), Darken(mood.Accent, 0.55f), t);
                k = lit > 0 ? Lighten(k, lit) : Darken(k, -lit);
                if (t > 0.82f) k = Darken(mood.Deep, 0.4f);
                if (t < 0.16f) k = Rgb(10, 12, 20);
                return k;
            }
            // The playing surface: dark smoked glass with a faint lattice of rhomb places.
            const float r = Length(x - BoardCx, y - BoardCy) / BoardR;
            Rgba k = Mix(Mix(mood.Deep, mood.Mid, 0.35f), Darken(mood.Deep, 0.55f), Clamp01(r * 0.9f));
            k = Mix(k, mood.Accent, 0.05f * Fbm(x * 0.012f, y * 0.012f, mood.Seed + 5, 3));
            const float a = std::fmod(x + y - 107 + 3600, 36.0f), b = std::fmod(x - y - 13 + 3600, 36.0f);
            const float line =
                std::max(Clamp01(1 - std::min(a, 36 - a) / 0.9f), Clamp01(1 - std::min(b, 36 - b) / 0.9f));
            k = Mix(k, Lighten(mood.Accent, 0.2f), line * 0.13f);
            // A soft sheen across the upper left of the glass.
            k = Mix(k, Lighten(mood.Accent, 0.5f),
                    0.06f * Clamp01(1 - std::fabs((x - BoardCx) + (y - 180)) / 140));
            return k;
        },
        3);
}

void PaintCounterSlot(Canvas& c, const Mood& mood) {
    // The bar is drawn at (45, 128), 40 x 315, over a plain recess.
    c.Shade(32, 90, 98, 458, [&](float x, float y) {
        const float d = SdRoundRect(x, y, 37, 121, 93, 450, 12);
        if (d > 2.5f) return Rgba{};
        if (d > 0) return Mix(Lighten(mood.Accent, 0.3f), Darken(mood.Accent, 0.5f), d / 2.5f);
        return Mix(Darken(mood.Deep, 0.6f), Darken(mood.Deep, 0.3f), Clamp01(-d / 10));
    });
    TextStyle label = PanelLabelStyle(mood, 15);
    DrawText(c, label, "GOAL", 65, 112, Align::Centre);
}

void PaintScorePanel(Canvas& c, const Mood& mood) {
    DrawGlassPanel(c, mood, 644, 18, 788, 404, 16);
    DrawVeltrixWordmark(c, 716, 62, 25);
    TextStyle label = PanelLabelStyle(mood, 16);
    for (const Box& b : PanelBoxes) {
        // A bevelled frame around the box, the inside exact black.
        c.Shade(b.Left - 6, b.Top - 6, b.Right + 7, b.Bottom + 7, [&](float x, float y) {
            const float d = SdRoundRect(x, y, float(b.Left) - 4, float(b.Top) - 4, float(b.Right) + 5,
                                        float(b.Bottom) + 5, 6);
            if (d > 0) return Rgba{};
            const float t = Clamp01((y - float(b.Top)) / float(b.Bottom - b.Top));
            return Mix(Lighten(mood.Accent, 0.4f), Darken(mood.Accent, 0.45f), t);
        });
        for (int y = b.Top; y <= b.Bottom; ++y)
            for (int x = b.Left; x <= b.Right; ++x)
                c.At(x, y) = Rgb(0, 0, 0);
        DrawText(c, label, b.Label, float(b.Left + b.Right) / 2, float(b.Top) - 11, Align::Centre);
    }
}

} // namespace

TSurface PaintBackground(int group) {
    const Mood& mood = StageMood(group);
    Canvas c(800, 600);
    PaintSky(c, mood);
    PaintBoard(c, mood);
    PaintCounterSlot(c, mood);
    PaintScorePanel(c, mood);
    TSurface s = ToOpaque(c);
    // The lower corners are pasted over rising rhombs through a magenta-keyed surface: keep
    // magenta out of the whole picture.
    AvoidColour(s, KeyMagenta, [](int, int) { return false; });
    return s;
}

TSurface PaintBoardUpMask() {
    // Black hides a rising rhomb: below the diamond's two lower edges. Magenta lets it show.
    TSurface s(504, 301, KeyMagenta);
    for (int y = 0; y < 301; ++y)
        for (int x = 0; x < 504; ++x)
            if (y > x || x + y >= 504) s.Row(y)[x] = KeyBlack;
    return s;
}

TSurface PaintFinalePicture() {
    // Stamped onto the cleared board: rings of the four colours round a golden star, and the
    // word the player has earned. White is "never painted", so the motif holds none.
    Canvas c(800, 600, Rgb(255, 255, 255));
    c.Shade(96, 47, 601, 552, [](float x, float y) {
        const float d = (std::fabs(x - BoardCx) + std::fabs(y - BoardCy)) / (BoardR - 6);
        if (d > 1) return Rgba{};
        const int ring = int(d * 7);
        const GemColours& g = Gem(1 + (ring % 4));
        const float within = d * 7 - float(ring);
        Rgba k = Mix(g.Light, g.Dark, within);
        if (within < 0.08f || within > 0.94f) k = Rgb(20, 16, 30);
        // Rays from the middle, lighter on every other sector.
        const float a = AngleOf(x, y, BoardCx, BoardCy);
        if (std::fmod(a * 16 / (2 * Pi), 2.0f) < 1.0f) k = Lighten(k, 0.18f);
        // A five-pointed star, one point up.
        const float sector = (a - 1.5f * Pi + 4 * Pi) / (2 * Pi / 5);
        const float tri = std::fabs(sector - std::floor(sector) - 0.5f) * 2;
        const float edge = 48 + 70 * std::pow(tri, 1.6f);
        const float star = 1 - Clamp01((Length(x - BoardCx, y - BoardCy) - edge) / 1.5f);
        Rgba gold = Mix(Rgb(255, 238, 140), Rgb(224, 130, 16), Clamp01((y - BoardCy + 110) / 220));
        if (x + y < BoardCx + BoardCy) gold = Lighten(gold, 0.12f); // a lit half on each point
        k = Mix(k, gold, star);
        const float rim = 1 - Clamp01(std::fabs(Length(x - BoardCx, y - BoardCy) - edge) / 1.8f);
        k = Mix(k, Rgb(60, 30, 6), rim * 0.9f);
        return k;
    });
    TextStyle style;
    style.Face = FontFace::BoldItalic;
    style.Size = 46;
    style.Top = Rgb(254, 250, 226);
    style.Bottom = Rgb(250, 190, 40);
    style.Outline = 4;
    style.OutlineColour = Rgb(40, 16, 4);
    DrawTextCentred(c, style, "CHAMPION", 120, 270, 576, 328);
    TSurface s = ToOpaque(c);
    // Anything near-white inside the motif must not read as "never painted".
    AvoidColour(s, KeyWhite, [&](int x, int y) {
        return std::fabs(float(x) - BoardCx) + std::fabs(float(y) - BoardCy) > BoardR - 6;
    });
    return s;
}

} // namespace picgen
