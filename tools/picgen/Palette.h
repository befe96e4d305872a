// The game's colours: one family per rhomb colour, used by every picture of that colour, and the
// shared tones of panels, buttons and texts.
#pragma once

#include "tools/picgen/Canvas.h"

namespace picgen {

// Rhomb colour numbers as the board stores them: 0 colourless, 1 red, 2 blue, 3 green,
// 4 yellow, 5 white.
struct GemColours {
    Rgba Base;  // the body colour
    Rgba Light; // lit facets and highlights
    Rgba Dark;  // shaded facets
    Rgba Rim;   // the outline every sprite fades to at its edge
    Rgba Glow;  // light the colour gives off (glows, flares, clone pieces)
};

inline const GemColours& Gem(int colour) {
    static const GemColours colours[6] = {
        {Rgb(196, 226, 250), Rgb(250, 253, 254), Rgb(110, 150, 200), Rgb(34, 52, 84), Rgb(170, 220, 255)},
        {Rgb(214, 30, 48), Rgb(255, 140, 130), Rgb(110, 8, 24), Rgb(48, 4, 12), Rgb(255, 70, 60)},
        {Rgb(34, 104, 226), Rgb(130, 190, 255), Rgb(12, 40, 120), Rgb(6, 14, 50), Rgb(70, 150, 255)},
        {Rgb(36, 180, 64), Rgb(150, 245, 140), Rgb(10, 90, 34), Rgb(4, 34, 14), Rgb(90, 255, 110)},
        {Rgb(246, 196, 22), Rgb(255, 246, 160), Rgb(160, 100, 4), Rgb(64, 36, 2), Rgb(255, 220, 70)},
        {Rgb(222, 226, 236), Rgb(254, 254, 252), Rgb(140, 146, 166), Rgb(44, 48, 62), Rgb(240, 240, 255)},
    };
    return colours[colour < 0 || colour > 5 ? 0 : colour];
}

// Panels and buttons.
inline constexpr Rgba PanelDeep = Rgb(14, 22, 44);
inline constexpr Rgba PanelMid = Rgb(28, 44, 82);
inline constexpr Rgba PanelEdge = Rgb(120, 150, 200);
inline constexpr Rgba Gold = Rgb(250, 200, 70);
inline constexpr Rgba GoldLight = Rgb(254, 238, 170);
inline constexpr Rgba GoldDark = Rgb(150, 96, 20);
inline constexpr Rgba TextLight = Rgb(236, 240, 248); // never pure white: white is a key
inline constexpr Rgba TextDim = Rgb(170, 186, 214);
inline constexpr Rgba Ink = Rgb(10, 14, 26);

constexpr TPixel KeyMagenta = MakePixel(255, 0, 255);
constexpr TPixel KeyBlack = MakePixel(0, 0, 0);
constexpr TPixel KeyWhite = MakePixel(255, 255, 255);

} // namespace picgen
