// Dialog windows and their buttons: framed glass panels with a gold rim, buttons whose lit look
// (warm gold, dark letters) differs plainly from the normal one (steel blue, light letters).
// Window pictures are keyed white outside their frame and hold no pure white inside.
#include "tools/picgen/Windows.h"

#include "tools/picgen/Lettering.h"
#include "tools/picgen/Painters.h"
#include "tools/picgen/Palette.h"
#include "tools/picgen/Shapes.h"

namespace picgen {

namespace {

// The shared matte for the window pictures, a dark blue near the lower body colour that
// DrawWindowFrame paints.
constexpr Rgba WindowMatte = Rgb(12, 18, 36);

// Each window painter ends here, after everything is drawn, so the windows share one key and one
// matte. Buttons are keyed by PaintButton instead, and PaintMessage and PaintWord return alpha
// pictures.
TSurface FinishWindow(const Canvas& c) {
    return ToKeyed(c, KeyWhite, WindowMatte);
}

} // namespace

// Sets the face, size, tracking and colours and leaves the other fields at their TextStyle
// defaults. Lit letters are dark and go without an outline, lifted only by a pale shadow one pixel
// down; normal letters are light and need the dark outline.
TextStyle ButtonTextStyle(ButtonLook look, int size) {
    TextStyle s;
    s.Face = FontFace::Bold;
    s.Size = size;
    if (look == ButtonLook::Lit) {
        s.Top = Rgb(60, 26, 2);
        s.Bottom = Rgb(30, 12, 0);
        s.Outline = 0;
        s.ShadowColour = Rgb(255, 250, 200, 0.5f);
        s.ShadowDy = 1;
    } else {
        s.Top = Rgb(240, 244, 250);
        s.Bottom = Rgb(184, 204, 236);
        s.Outline = 1.2f;
        s.OutlineColour = Rgb(8, 14, 34);
    }
    s.Tracking = 0.5f;
    return s;
}

void DrawButton(Canvas& c, float x0, float y0, float w, float h, const std::string& label, ButtonLook look,
                int fontSize) {
    // The radius stays below half the plate's height, so the straight part of the sides never
    // turns negative in SdRoundRect. A height of 29 gives the full 9, a height of 16 gives 7.
    const float x1 = x0 + w, y1 = y0 + h, radius = std::min(h / 2 - 1, 9.0f);
    const bool lit = look == ButtonLook::Lit;
    c.Shade(int(x0), int(y0), int(x1) + 1, int(y1) + 1, [&](float x, float y) {
        const float d = SdRoundRect(x, y, x0 + 0.5f, y0 + 0.5f, x1 - 0.5f, y1 - 0.5f, radius);
        if (d > 0) return Rgba{};
        const float t = Clamp01((y - y0) / h);
        Rgba k;
        if (lit) {
            // Each half has its own gradient, and the colours jump at t = 0.5, which gives the
            // plate its glassy crease. At t = 0.25 the lit colour is halfway between the first
            // pair.
            k = t < 0.5f ? Mix(Rgb(255, 246, 188), Rgb(252, 206, 84), t * 2)
                         : Mix(Rgb(240, 170, 40), Rgb(252, 214, 96), (t - 0.5f) * 2);
        } else {
            k = t < 0.5f ? Mix(Rgb(84, 116, 176), Rgb(46, 72, 130), t * 2)
                         : Mix(Rgb(30, 50, 100), Rgb(48, 76, 136), (t - 0.5f) * 2);
        }
        // Rim: dark outside edge, a light inner line on top.
        if (d > -1.2f) return lit ? Rgb(110, 56, 6) : Rgb(10, 16, 36);
        // Covers only depths from 1.2 to 2.4 pixels, because the rim test above has already
        // returned for anything nearer the edge. This order matters: the condition here would also
        // match the rim.
        if (d > -2.4f && t < 0.5f) return Mix(k, lit ? Rgb(255, 252, 230) : Rgb(160, 190, 240), 0.7f);
        return k;
    });
    if (lit) {
        // A warm glow round the letters.
        c.Shade(int(x0), int(y0), int(x1) + 1, int(y1) + 1, [&](float x, float y) {
            // An elliptical falloff: 1 at the centre, 0 at 45% of the width sideways or half the
            // height up and down.
            const float g =
                Clamp01(1 - Length((x - (x0 + x1) / 2) / (w * 0.45f), (y - (y0 + y1) / 2) / (h * 0.5f)));
            // The comparison counts as 0 or 1 and cuts the glow off two pixels inside the plate.
            // Alpha peaks at 0.35, so halfway out it is 0.175. The glow is drawn before the label
            // and so lies under the letters.
            return Rgba{1.0f, 0.98f, 0.85f,
                        g * 0.35f * (SdRoundRect(x, y, x0 + 2, y0 + 2, x1 - 2, y1 - 2, radius) < 0)};
        });
    }
    // A font size of 0 or less means it is derived from the height: half of it, cut to a whole
    // number and capped at 15. A height of 29 gives 14.
    TextStyle style = ButtonTextStyle(look, fontSize > 0 ? fontSize : std::min(15, int(h * 0.5f)));
    // Shrinks the label until it leaves about 5 pixels free on each side. The loop stops at size 8
    // even if the label is still wider.
    while (style.Size > 8 && float(TextWidth(style, label)) > w - 10)
        --style.Size;
    DrawTextCentred(c, style, label, x0, y0, x1, y1);
}

// Fills the canvas from edge to edge, so it has to run before any text or button is drawn on the
// same window.
void DrawWindowFrame(Canvas& c, const std::string& title, int titleSize) {
    const float w = float(c.Width()), h = float(c.Height());
    c.Shade([&](float x, float y) {
        // The frame is inset by one pixel with corners of radius 16; what lies beyond gets no
        // colour here and becomes the keyed surround.
        const float d = SdRoundRect(x, y, 1, 1, w - 1, h - 1, 16);
        if (d > 0) return Rgba{};
        // The gold rim, bevelled.
        if (d > -5) {
            const float t = (d + 5) / 5; // 0 inner .. 1 outer
            // The gold is lightest at t = 0.35, about 3.25 pixels inside the edge, and darkens
            // towards both sides, which makes the rim look rounded.
            Rgba k = Mix(GoldLight, GoldDark, std::fabs(t - 0.35f) * 1.6f);
            if (y > h * 0.5f) k = Darken(k, 0.2f);
            // Dark lines bound the rim on both sides: the outer 0.75 pixel and the inner half
            // pixel. They replace the gold, so this must follow the shading above.
            if (t > 0.85f || t < 0.1f) k = Rgb(40, 24, 6);
            return k;
        }
        // The body: deep blue glass, lighter under the title.
        const float ty = Clamp01(y / h);
        Rgba k = Mix(Rgb(34, 54, 104), Rgb(14, 22, 48), ty);
        // The light falls off linearly over the top 46 pixels: a 0.35 mix at y = 0, 0.175 at y =
        // 23, none from 46 down.
        k = Mix(k, Rgb(70, 100, 170), 0.35f * Clamp01(1 - y / 46));
        // At most 5% of cloudy variation. The fixed seed keeps the picture identical from run to
        // run.
        k = Mix(k, Rgb(90, 130, 210), 0.05f * Fbm(x * 0.02f, y * 0.02f, 61, 3));
        return k;
    });
    // Without a title neither the text nor the rule is drawn and titleSize is not used, which is
    // why untitled windows can pass 0.
    if (!title.empty()) {
        TextStyle s;
        s.Face = FontFace::BoldItalic;
        s.Size = titleSize;
        s.Top = Rgb(255, 248, 206);
        s.Bottom = Rgb(242, 168, 40);
        s.Outline = 2;
        s.OutlineColour = Rgb(30, 14, 2);
        s.Tracking = 1;
        DrawTextCentred(c, s, title, 0, 6, w, 6 + float(titleSize) * 1.5f);
        // A thin gold rule under the title.
        const float ry = 10 + float(titleSize) * 1.5f;
        // The rule sits 4 pixels below the title's box: size 24 puts the box at y 6 to 42 and the
        // rule at 46. Window contents must start below that.
        c.Shade(20, int(ry) - 1, int(w) - 20, int(ry) + 2, [&](float x, float y) {
            // Fades the rule in over 60 pixels from each end.
            const float fade = Clamp01(std::min(x - 20, w - 20 - x) / 60);
            return WithAlpha(Gold, Clamp01(1 - std::fabs(y - ry) / 1.0f) * fade * 0.8f);
        });
    }
}

// The button fills the whole picture. The matte repeats the rim colour DrawButton uses for the
// same look, so the two must be changed together.
TSurface PaintButton(const std::string& label, int width, int height, ButtonLook look, int fontSize) {
    Canvas c(width, height);
    DrawButton(c, 0, 0, float(width), float(height), label, look, fontSize);
    return ToKeyed(c, KeyMagenta, look == ButtonLook::Lit ? Rgb(110, 56, 6) : Rgb(10, 16, 36));
}

// Has the same 81 by 29 plate as the buttons drawn into the options window.
TSurface PaintHelpButton(const std::string& label, ButtonLook look) {
    // Drawn on the white-keyed help surface: nothing in it may be pure white.
    return PaintButton(label, 81, 29, look, 13);
}

TSurface PaintDialogWindow() {
    Canvas c(296, 180);
    DrawWindowFrame(c, "", 0);
    return FinishWindow(c);
}

TSurface PaintOptionsWindow() {
    Canvas c(300, 345);
    DrawWindowFrame(c, "OPTIONS", 24);
    // The longer label gets a smaller size, and DrawButton may reduce it further to fit the 81
    // pixel plate.
    DrawButton(c, 65, 293, 81, 29, "NEXT PAGE", ButtonLook::Normal, 11);
    DrawButton(c, 155, 293, 81, 29, "DONE", ButtonLook::Normal, 13);
    return FinishWindow(c);
}

TSurface PaintHighScoresWindow() {
    Canvas c(540, 490);
    DrawWindowFrame(c, "HIGH SCORES", 28);
    // Faint bands behind the ten rows (centred on y 150 + 27 i) keep the table easy to follow.
    c.Shade(40, 130, 500, 420, [](float x, float y) {
        // Rows start half a step above their centres: 150 - 13.5 = 136.5. So y = 150 gives 0.5 and
        // row 0, y = 177 gives 1.5 and row 1. The floor matters above the table, where a plain
        // cast would turn -0.2 into row 0.
        const int row = int(std::floor((y - 136.5f) / 27));
        // Only the even rows get a band, so shaded and plain rows alternate.
        if (row < 0 || row > 9 || (row & 1)) return Rgba{};
        // Each band is 26 pixels high in a step of 27, and row 2 runs from 191 to 217.
        const float d = SdRoundRect(x, y, 44, 137 + 27.0f * float(row), 496, 163 + 27.0f * float(row), 6);
        return Rgba{0.45f, 0.6f, 0.95f, d < 0 ? 0.1f : 0.0f};
    });
    TextStyle head;
    head.Face = FontFace::Bold;
    head.Size = 13;
    head.Top = Rgb(250, 220, 130);
    head.Bottom = Rgb(230, 170, 60);
    head.Tracking = 1;
    const std::pair<const char*, float> columns[] = {
        {"NAME", 136}, {"SCORE", 248}, {"DIFFICULTY", 338}, {"START", 422}, {"END", 480}};
    // Each x is the centre of its column heading, not the left edge.
    for (auto [text, x] : columns)
        DrawText(c, head, text, x, 126, Align::Centre);
    // The two buttons lie symmetrically about x = 270, the middle of the canvas.
    DrawButton(c, 167, 436, 89, 31, "OK", ButtonLook::Normal, 14);
    DrawButton(c, 284, 436, 89, 31, "CLEAR", ButtonLook::Normal, 14);
    return FinishWindow(c);
}

namespace {

// The text of the message windows: bold, light on dim, thinly outlined.
TextStyle MessageTextStyle() {
    TextStyle s;
    s.Face = FontFace::Bold;
    s.Size = 16;
    s.Top = TextLight;
    s.Bottom = TextDim;
    s.Outline = 1;
    s.OutlineColour = Ink;
    return s;
}

} // namespace

TSurface PaintContinueWindow() {
    Canvas c(296, 155);
    DrawWindowFrame(c, "", 0);
    // One style serves both lines, centred on x = 148, half the window's width. The buttons below
    // mirror each other about the same axis.
    const TextStyle s = MessageTextStyle();
    DrawText(c, s, "You have a saved game.", 148, 44, Align::Centre);
    DrawText(c, s, "Do you want to continue it?", 148, 72, Align::Centre);
    DrawButton(c, 79, 105, 61, 28, "YES", ButtonLook::Normal, 14);
    DrawButton(c, 156, 105, 61, 28, "NO", ButtonLook::Normal, 14);
    return FinishWindow(c);
}

TSurface PaintGameMenuWindow() {
    Canvas c(244, 244);
    DrawWindowFrame(c, "GAME MENU", 20);
    const char* labels[5] = {"HELP", "OPTIONS", "QUIT TO MAIN MENU", "QUIT GAME", "CONTINUE"};
    // A step of 33 with plates 31 high leaves 2 pixels between buttons. The fifth starts at 182
    // and ends at 213, inside the 244 pixel window.
    for (int i = 0; i < 5; ++i)
        DrawButton(c, 32, 50 + 33.0f * float(i), 181, 31, labels[i], ButtonLook::Normal, 14);
    return FinishWindow(c);
}

TSurface PaintStageCompleteWindow() {
    // The title ("Stage N complete") is written by the game in the top band, the values at x 260
    // and the cups at (247..317, 270..320): those places stay plain.
    Canvas c(376, 350);
    DrawWindowFrame(c, "", 0);
    TextStyle s;
    s.Face = FontFace::Bold;
    s.Size = 15;
    s.Top = Rgb(200, 220, 250);
    s.Bottom = Rgb(150, 176, 220);
    const std::pair<const char*, float> lines[] = {{"Rhombs destroyed:", 76}, {"Goal rhombs destroyed:", 103},
                                                   {"Combos:", 131},          {"Longest combo:", 159},
                                                   {"Stage time:", 187},      {"Time bonus:", 215},
                                                   {"Stage score:", 251}};
    // Labels end at x 248, leaving 12 pixels before the values that start at 260.
    for (auto [text, top] : lines)
        DrawText(c, s, text, 248, top + 15, Align::Right);
    // A fading rule that sets the stage score apart from the lines above. It is centred on y 241.5
    // and reaches one pixel either way, so the shaded strip can be this narrow.
    c.Shade(30, 239, 346, 244, [](float x, float y) {
        const float fade = Clamp01(std::min(x - 30, 346 - x) / 50);
        return WithAlpha(Gold, Clamp01(1 - std::fabs(y - 241.5f)) * fade * 0.7f);
    });
    return FinishWindow(c);
}

TSurface PaintHelpWindow() {
    Canvas c(686, 506);
    DrawWindowFrame(c, "HELP", 28);
    // The page area, a slightly recessed pane the pages and examples are drawn on.
    c.Shade(17, 64, 669, 440, [](float x, float y) {
        const float d = SdRoundRect(x, y, 19, 66, 667, 438, 8);
        if (d > 0) return Rgba{};
        if (d > -1.5f) return Rgb(70, 96, 150, 0.9f);
        // Partly transparent, so the glass of the frame still shows through the pane.
        return Rgb(8, 14, 30, 0.55f);
    });
    return FinishWindow(c);
}

TSurface PaintCongratulationsWindow() {
    Canvas c(364, 335);
    DrawWindowFrame(c, "CONGRATULATIONS!", 24);
    const TextStyle s = MessageTextStyle();
    DrawParagraph(c, s, "You have completed all 16 stages of Veltrix!", 40, 76, 324, Align::Centre, 1.35f);
    // Copies the message style, so colours and outline stay the same and only face and size
    // change.
    TextStyle small = s;
    small.Face = FontFace::Regular;
    small.Size = 14;
    DrawText(c, small, "Well played, champion.", 182, 160, Align::Centre);
    DrawButton(c, 137, 280, 89, 31, "OK", ButtonLook::Normal, 14);
    return FinishWindow(c);
}

TSurface PaintMessage(const std::string& text, int width, int height, int size) {
    Canvas c(width, height);
    TextStyle s;
    s.Face = FontFace::Bold;
    s.Size = size;
    s.Top = TextLight;
    s.Bottom = Rgb(190, 206, 236);
    s.Outline = 1.2f;
    s.OutlineColour = Ink;
    // The largest size at which the wrapped text fits.
    while (s.Size > 9) {
        // The text is wrapped again at each size, since smaller letters can change the line
        // breaks. For a height of 60, three lines at size 16 need 60 against a limit of 58; at
        // size 15 they need 56.25 and fit.
        const auto lines = WrapText(s, text, float(width) - 6);
        if (float(lines.size()) * float(s.Size) * 1.25f <= float(height) - 2) break;
        --s.Size;
    }
    // Wraps once more at the final size, which also covers size 9, where the loop ends without
    // testing the fit.
    const auto lines = WrapText(s, text, float(width) - 6);
    const float step = float(s.Size) * 1.25f;
    // Centres the block of lines. If it is still too tall at size 9, top becomes negative and the
    // overflow is shared between both edges.
    const float top = (float(height) - step * float(lines.size())) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i)
        DrawText(c, s, lines[i], float(width) / 2, top + step * float(i) + float(s.Size) * 0.95f,
                 Align::Centre);
    return ToAlpha(c);
}

TSurface PaintWord(const std::string& text, int width, int height, int size, bool accent) {
    Canvas c(width, height);
    TextStyle s;
    s.Face = accent ? FontFace::BoldItalic : FontFace::Bold;
    s.Size = size;
    s.Top = accent ? Rgb(255, 244, 190) : TextLight;
    s.Bottom = accent ? Rgb(240, 166, 40) : TextDim;
    s.Outline = 1.5f;
    s.OutlineColour = accent ? Rgb(40, 18, 2) : Ink;
    // Only the width is checked here, and the word stays on one line; the caller has to choose a
    // size that suits the height.
    while (s.Size > 9 && float(TextWidth(s, text)) > float(width) - 6)
        --s.Size;
    DrawTextCentred(c, s, text, 0, 0, float(width), float(height));
    return ToAlpha(c);
}

} // namespace picgen
