// The preferences dialog's pictures: the keyboard choice and the mouse choice, each a small
// glass panel of the game's windows showing the steering it stands for next to a falling figure,
// and the OK button in its three looks. The dialog's own face is money green, so the panels are
// straight-alpha pictures with soft rounded corners.
#include "shell/PreferencesPictures.h"
#include "tools/picgen/Lettering.h"
#include "tools/picgen/Painters.h"
#include "tools/picgen/Palette.h"
#include "tools/picgen/Shapes.h"
#include "tools/picgen/Windows.h"

namespace picgen {

namespace {

// The deep blue glass of the windows inside a thin gold rim.
void DrawPanel(Canvas& c) {
    const float w = float(c.Width()), h = float(c.Height());
    c.Shade([&](float x, float y) {
        const float d = SdRoundRect(x, y, 0.5f, 0.5f, w - 0.5f, h - 0.5f, 10);
        if (d > 0) return Rgba{};
        if (d > -3) {
            const float t = (d + 3) / 3;
            Rgba k = Mix(GoldLight, GoldDark, std::fabs(t - 0.4f) * 1.6f);
            if (t > 0.8f) k = Rgb(40, 24, 6);
            return k;
        }
        Rgba k = Mix(Rgb(38, 60, 114), Rgb(12, 20, 44), Clamp01(y / h));
        return Mix(k, Rgb(90, 130, 210), 0.06f * Fbm(x * 0.03f, y * 0.03f, 17, 3));
    });
}

// One rhomb of the falling figure, lit from the top left.
void DrawGem(Canvas& c, float cx, float cy, float r, int colour) {
    const GemColours& g = Gem(colour);
    c.Shade(int(cx - r) - 1, int(cy - r) - 1, int(cx + r) + 2, int(cy + r) + 2, [&](float x, float y) {
        const float d = DiamondDistance(x, y, cx, cy, r, r);
        if (d > 1) return Rgba{};
        if (d > 0.86f) return g.Rim;
        const bool upper = y < cy, left = x < cx;
        Rgba k = upper && left ? g.Light : (!upper && !left ? g.Dark : g.Base);
        k = Mix(k, g.Base, 0.35f * d);
        if (d < 0.3f) k = Mix(k, g.Light, 0.5f * (1 - d / 0.3f));
        return k;
    });
}

// Three rhombs in a slanting row, as a figure falls from the board's top tip.
void DrawFigure(Canvas& c, float cx, float cy, float r) {
    DrawGem(c, cx - r, cy - r, r, 1);
    DrawGem(c, cx, cy, r, 3);
    DrawGem(c, cx + r, cy + r, r, 2);
}

// A key cap with a dark rim and a light top edge, in the steel blue of the buttons.
void DrawKey(Canvas& c, float x0, float y0, float x1, float y1) {
    c.Shade(int(x0) - 1, int(y0) - 1, int(x1) + 2, int(y1) + 2, [&](float x, float y) {
        const float d = SdRoundRect(x, y, x0, y0, x1, y1, 4);
        if (d > 0) return Rgba{};
        if (d > -1.2f) return Rgb(6, 10, 26);
        const float t = Clamp01((y - y0) / (y1 - y0));
        // The cap's face stands above its darker sides.
        const bool face = SdRoundRect(x, y, x0 + 3, y0 + 2, x1 - 3, y1 - 5, 3) < 0;
        Rgba k =
            face ? Mix(Rgb(104, 136, 196), Rgb(58, 86, 146), t) : Mix(Rgb(40, 60, 110), Rgb(20, 32, 66), t);
        if (face && d > -3.2f && y < y0 + 4) k = Mix(k, Rgb(170, 200, 245), 0.6f);
        return k;
    });
}

// A filled triangle pointing in a direction (0 up, 1 right, 2 down, 3 left), gold like the rims.
void DrawArrowGlyph(Canvas& c, float cx, float cy, float s, int direction) {
    c.Shade(int(cx - s) - 2, int(cy - s) - 2, int(cx + s) + 3, int(cy + s) + 3, [&](float x, float y) {
        float u = cx - x, v = cy - y; // turned so that the arrow points up
        for (int i = 0; i < direction; ++i) {
            const float t = u;
            u = v;
            v = -t;
        }
        const float inside = std::max(v - s * 0.55f, std::fabs(u) * 1.1f - (s * 0.55f - v) * 0.62f);
        if (inside > 0.6f) return Rgba{};
        if (inside > -0.4f) return Rgb(30, 14, 2);
        return Mix(GoldLight, Gold, Clamp01((v + s) / (2 * s)));
    });
}

} // namespace

TSurface PaintPreferencesKeyboard() {
    const TPreferencesPicture& p = PreferencesPictures[PreferencesPic::Keyboard];
    Canvas c(p.Width, p.Height);
    DrawPanel(c);
    DrawFigure(c, 44, 40, 12);
    // The arrows that steer, drop and turn, and the space bar that drops at once.
    const float k = 30, gap = 3, left = 116, top = 14;
    DrawKey(c, left + k + gap, top, left + 2 * k + gap, top + k);
    DrawArrowGlyph(c, left + 1.5f * k + gap, top + k * 0.42f, 8, 0);
    for (int i = 0; i < 3; ++i) {
        const float x0 = left + float(i) * (k + gap), y0 = top + k + gap;
        DrawKey(c, x0, y0, x0 + k, y0 + k);
        DrawArrowGlyph(c, x0 + k / 2, y0 + k * 0.42f, 8, i == 0 ? 3 : (i == 1 ? 2 : 1));
    }
    DrawKey(c, 16, 72, 104, 92);
    DrawTextCentred(c, ButtonTextStyle(ButtonLook::Normal, 10), "SPACE", 16, 72, 104, 88);
    return ToAlpha(c);
}

TSurface PaintPreferencesMouse() {
    const TPreferencesPicture& p = PreferencesPictures[PreferencesPic::Mouse];
    Canvas c(p.Width, p.Height);
    DrawPanel(c);
    DrawFigure(c, 190, 40, 12);
    // The figure follows the mouse left and right.
    DrawArrowGlyph(c, 148, 44, 7, 3);
    DrawArrowGlyph(c, 232, 44, 7, 1);
    // The mouse: a rounded body in the buttons' steel blue, its left button lit gold (a click
    // drops the figure), a wheel between the buttons and a cord running off to the left.
    const float x0 = 72, y0 = 12, x1 = 112, y1 = 78, cx = (x0 + x1) / 2, split = 36;
    c.Shade(16, 20, int(x0) + 2, 46, [&](float x, float y) {
        const float cord = 28 + 6 * std::sin((x - 16) * 0.11f);
        const float d = std::fabs(y - cord);
        if (x > x0 + 1 || d > 1.8f) return Rgba{};
        return d > 0.8f ? Rgb(6, 10, 26) : Rgb(120, 150, 200);
    });
    c.Shade(int(x0) - 2, int(y0) - 2, int(x1) + 3, int(y1) + 3, [&](float x, float y) {
        const float d = SdRoundRect(x, y, x0, y0, x1, y1, 19);
        if (d > 0) return Rgba{};
        if (d > -1.4f) return Rgb(6, 10, 26);
        const float t = Clamp01((y - y0) / (y1 - y0));
        if (y < split && std::fabs(x - cx) < 1.0f) return Rgb(6, 10, 26); // between the buttons
        if (y < split && y > split - 1.4f) return Rgb(6, 10, 26);
        if (y < split && x < cx) return Mix(Rgb(255, 240, 170), Rgb(236, 160, 40), t * 2.5f);
        Rgba k = Mix(Rgb(104, 136, 196), Rgb(34, 54, 104), t);
        if (x < cx - 8) k = Lighten(k, 0.12f);
        return k;
    });
    c.Shade(int(cx) - 4, 18, int(cx) + 5, 32, [&](float x, float y) {
        const float d = SdRoundRect(x, y, cx - 2.5f, 19, cx + 2.5f, 30, 2.5f);
        if (d > 0) return Rgba{};
        return d > -1 ? Rgb(6, 10, 26) : Mix(Rgb(170, 190, 230), Rgb(60, 80, 130), Clamp01((y - 19) / 11));
    });
    return ToAlpha(c);
}

TSurface PaintPreferencesOkButton() {
    Canvas c(OkButtonWidth, OkButtonHeight * OkButtonLooks);
    const float w = float(OkButtonWidth), h = float(OkButtonHeight);
    DrawButton(c, 0, 0, w, h, "OK", ButtonLook::Normal, 15);
    DrawButton(c, 0, h, w, h, "OK", ButtonLook::Lit, 15);
    // Pressed: the lit plate, darker, its letters a pixel lower and to the right.
    Canvas pressed(OkButtonWidth, OkButtonHeight);
    DrawButton(pressed, 0, 0, w, h, "", ButtonLook::Lit, 15);
    pressed.Shade([&](float x, float y) {
        const float d = SdRoundRect(x, y, 0.5f, 0.5f, w - 0.5f, h - 0.5f, 9);
        return d > 0 ? Rgba{} : Rgb(60, 26, 2, 0.28f);
    });
    DrawTextCentred(pressed, ButtonTextStyle(ButtonLook::Lit, 15), "OK", 1, 1, w + 1, h + 1);
    c.Paste(pressed, 0, 2 * OkButtonHeight);
    return ToAlpha(c);
}

} // namespace picgen
