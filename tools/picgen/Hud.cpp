// The game screen's lettering and gauges: score digits, the level-end and game-over banners,
// the lives line, the pause sign and the counter bar.
#include "tools/picgen/Lettering.h"
#include "tools/picgen/Painters.h"
#include "tools/picgen/Palette.h"
#include "tools/picgen/Shapes.h"

namespace picgen {

namespace {

constexpr Rgba OutlineBrown = Rgb(40, 18, 4);

TextStyle GoldLettering(int size, FontFace face = FontFace::BoldItalic) {
    TextStyle s;
    s.Face = face;
    s.Size = size;
    s.Top = Rgb(255, 246, 196);
    s.Bottom = Rgb(236, 142, 22);
    s.Outline = std::max(1.5f, float(size) / 14.0f);
    s.OutlineColour = OutlineBrown;
    return s;
}

// The largest size not above `size` at which the text fits the width.
int FitSize(TextStyle style, const std::string& text, float width) {
    while (style.Size > 8 && float(TextWidth(style, text)) + style.Outline * 2 + 4 > width)
        --style.Size;
    return style.Size;
}

TSurface Finish(const Canvas& c, bool keyed, Rgba matte) {
    return keyed ? ToKeyed(c, KeyMagenta, matte) : ToAlpha(c);
}

// One digit (or the plus sign) centred in a cell of the strip.
void DigitCell(Canvas& c, const TextStyle& style, const std::string& glyph, int cellX, int cellW, int cellH) {
    DrawTextCentred(c, style, glyph, float(cellX), 0, float(cellX + cellW), float(cellH));
}

} // namespace

TSurface PaintScoreDigits() {
    // Drawn into a white-filled surface that is then keyed white: the see-through colour is white
    // and the digits never are.
    Canvas c(160, 23);
    TextStyle style = GoldLettering(21, FontFace::Bold);
    style.Outline = 1.6f;
    const char* order = "1234567890";
    for (int i = 0; i < 10; ++i)
        DigitCell(c, style, std::string(1, order[i]), i * 16, 16, 23);
    return ToKeyed(c, KeyWhite, OutlineBrown);
}

TSurface PaintPlusChar() {
    Canvas c(16, 23);
    TextStyle style = GoldLettering(21, FontFace::Bold);
    style.Outline = 1.6f;
    DigitCell(c, style, "+", 0, 16, 23);
    return ToKeyed(c, KeyWhite, OutlineBrown);
}

TSurface PaintBigBanner(const std::string& text, int width, int height, bool keyed) {
    Canvas c(width, height);
    TextStyle style = GoldLettering(height * 2 / 3);
    if (text == "GAME OVER") {
        style.Top = Rgb(255, 214, 190);
        style.Bottom = Rgb(200, 24, 20);
        style.OutlineColour = Rgb(34, 4, 4);
    }
    style.Size = FitSize(style, text, float(width) - 8);
    style.Outline = std::max(2.0f, float(style.Size) / 13.0f);
    if (!keyed) {
        // The sharp version may glow softly: it is drawn with its own alpha.
        style.GlowRadius = 4;
        style.GlowColour = Rgb(255, 170, 40, 0.55f);
    } else {
        style.ShadowDx = 2;
        style.ShadowDy = 3;
        style.ShadowColour = Rgb(0, 0, 0, 0.85f);
    }
    DrawTextCentred(c, style, text, 0, 0, float(width), float(height));
    return Finish(c, keyed, style.OutlineColour);
}

TSurface PaintLivesText(const std::string& text, int width, bool keyed) {
    // The digit stands at its left; the words start right after it, so they sit at the left.
    Canvas c(width, 32);
    TextStyle style = GoldLettering(24);
    style.Top = Rgb(220, 246, 255);
    style.Bottom = Rgb(60, 150, 240);
    style.OutlineColour = Rgb(4, 16, 40);
    style.Outline = 2;
    DrawText(c, style, text, 6, 25);
    return Finish(c, keyed, style.OutlineColour);
}

TSurface PaintLivesDigits(bool keyed, int digit) {
    TextStyle style = GoldLettering(30, FontFace::Bold);
    style.Top = Rgb(220, 246, 255);
    style.Bottom = Rgb(60, 150, 240);
    style.OutlineColour = Rgb(4, 16, 40);
    style.Outline = 1.8f;
    if (!keyed) {
        Canvas c(16, 32);
        DigitCell(c, style, std::to_string(digit), 0, 16, 32);
        return ToAlpha(c);
    }
    Canvas c(80, 32);
    for (int d = 1; d <= 5; ++d)
        DigitCell(c, style, std::to_string(d), (d - 1) * 16, 16, 32);
    return ToKeyed(c, KeyMagenta, style.OutlineColour);
}

TSurface PaintPause() {
    Canvas c(146, 62);
    // A dark glass plate behind the word, so it reads over any frozen game.
    c.Shade([](float x, float y) {
        const float d = SdRoundRect(x, y, 3, 5, 143, 57, 14);
        if (d > 0) return Rgba{};
        Rgba k = Mix(Rgb(30, 46, 90), Rgb(8, 14, 34), Clamp01(y / 60));
        k.a = 0.82f;
        if (d > -2) k = Rgb(150, 186, 240, 0.95f);
        return k;
    });
    TextStyle style = GoldLettering(38);
    style.Size = FitSize(style, "PAUSE", 128);
    style.GlowRadius = 3;
    style.GlowColour = Rgb(255, 190, 60, 0.5f);
    DrawTextCentred(c, style, "PAUSE", 0, 2, 146, 62);
    return ToAlpha(c);
}

TSurface PaintCounterBar(bool full) {
    // A glass tube. Full, it glows with a liquid that shifts from green at the bottom to gold at
    // the top; every row reads on its own, as the bar is uncovered row by row.
    Canvas c(40, 315);
    const float x0 = 8, x1 = 32, top = 4, bottom = 311;
    c.Shade([&](float x, float y) {
        if (SdRoundRect(x, y, x0, top, x1, bottom, 11) > 0) return Rgba{};
        const float u = (x - (x0 + x1) / 2) / ((x1 - x0) / 2); // -1 .. 1 across the tube
        const float rim = SdRoundRect(x, y, x0, top, x1, bottom, 11);
        const float t = Clamp01((bottom - y) / (bottom - top)); // 0 bottom .. 1 top
        Rgba k;
        if (full) {
            const Rgba low = Rgb(40, 200, 90), high = Rgb(255, 214, 60);
            k = Mix(low, high, t);
            k = Mix(k, Darken(k, 0.55f), std::pow(std::fabs(u), 2.2f));
            k = Mix(k, Rgb(250, 252, 236), Clamp01(1 - std::fabs(u + 0.45f) / 0.18f) * 0.65f);
        } else {
            k = Mix(Rgb(16, 22, 40), Rgb(34, 46, 76), 1 - std::fabs(u));
            k = Mix(k, Rgb(150, 180, 220), Clamp01(1 - std::fabs(u + 0.5f) / 0.14f) * 0.45f);
            // Marks every tenth of the way.
            const float mark = std::fmod(bottom - y, (bottom - top) / 10);
            if (mark < 1.2f && u > 0.1f) k = Mix(k, Rgb(120, 140, 180), 0.8f);
        }
        if (rim > -2) k = Mix(k, Rgb(170, 190, 220), 0.75f); // the glass wall
        k.a = 1;
        return k;
    });
    return ToKeyed(c, KeyMagenta, Rgb(20, 26, 44));
}

} // namespace picgen
