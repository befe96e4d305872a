// Small pictures for pixel-exact drawing tests: each source pixel carries its own number in the
// blue channel, so a destination can be read back as "which source pixel landed here".
#pragma once

#include <vector>

#include "platform/Graphics.h"

// Pixel (x, y) of a w x h picture is numbered first + x + y * w (blue channel, opaque).
inline TSurface NumberedPicture(int w, int h, int first = 1) {
    TSurface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.PutPixel(x, y, MakePixel(0, 0, first + x + y * w));
    return s;
}

// The numbers of a surface row by row (0 where the black background shows).
inline std::vector<int> Numbers(const TSurface& s) {
    std::vector<int> out;
    for (TPixel p : s.Pixels())
        out.push_back(PixelB(p));
    return out;
}
