// Texts inside pictures: coverage of Liberation Sans from the font layer, with the outline, shadow,
// glow and gradient fill the game's lettering uses, and word-wrapped paragraphs.
#pragma once

#include <string>
#include <vector>

#include "tools/picgen/Canvas.h"

namespace picgen {

// A coverage mask (0..1 per pixel).
struct Mask {
    int W = 0, H = 0;
    std::vector<float> A;
    float At(int x, int y) const {
        return (x < 0 || y < 0 || x >= W || y >= H) ? 0.0f
                                                    : A[std::size_t(y) * std::size_t(W) + std::size_t(x)];
    }
    float& Ref(int x, int y) { return A[std::size_t(y) * std::size_t(W) + std::size_t(x)]; }
};

Mask Pad(const Mask& m, int pad);
// Grows a mask by a round brush of the radius (an outline).
Mask Dilate(const Mask& m, float radius);
// Soft mask: three box passes.
Mask Blur(const Mask& m, int radius);

enum class FontFace { Regular, Bold, BoldItalic };

struct TextStyle {
    FontFace Face = FontFace::Bold;
    int Size = 16; // pixel height of the em square
    Rgba Top = Rgb(236, 240, 248);
    Rgba Bottom = Rgb(236, 240, 248); // vertical gradient over the letters' height
    float Outline = 0;                // width of the dark outline, pixels
    Rgba OutlineColour = Rgb(8, 10, 20);
    float ShadowDx = 0, ShadowDy = 0;
    int ShadowBlur = 0;
    Rgba ShadowColour = Rgb(0, 0, 0, 0.0f); // alpha 0: no shadow
    int GlowRadius = 0;
    Rgba GlowColour = Rgb(0, 0, 0, 0.0f);
    float Tracking = 0; // extra pixels between letters
};

enum class Align { Left, Centre, Right };

// Width of a text line in pixels, and the line height of a style.
int TextWidth(const TextStyle& style, const std::string& text);
int LineHeight(const TextStyle& style);
int Ascent(const TextStyle& style);

// Draws one line; (x, y) is the left, centre or right end of the baseline.
void DrawText(Canvas& canvas, const TextStyle& style, const std::string& text, float x, float baseline,
              Align align = Align::Left);
// Draws a line centred in a box, vertically centred on the letters' cap height.
void DrawTextCentred(Canvas& canvas, const TextStyle& style, const std::string& text, float x0, float y0,
                     float x1, float y1);
// Word-wrapped paragraph inside the box's width from its top; "\n" breaks a line. Returns the
// baseline after the last line.
float DrawParagraph(Canvas& canvas, const TextStyle& style, const std::string& text, float x0, float top,
                    float x1, Align align = Align::Left, float lineSpacing = 1.2f);
std::vector<std::string> WrapText(const TextStyle& style, const std::string& text, float width);

} // namespace picgen
