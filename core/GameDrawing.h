// What the drawing parts of the game core share: the game's rounding, and access to the main
// form's picture containers and the display's back buffer. A missing container or surface is a
// failure that the caller's guard logs, so every accessor throws rather than hand out nothing.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "platform/Graphics.h"
#include "shell/Main.h"

// Halves go to the even neighbour, as everywhere in the game's arithmetic.
inline int Round(double x) {
    return int(std::nearbyint(x));
}

inline TImageItem& ImageListItem(int index) {
    if (!MainForm) throw GraphicsError("ImageList does not exist");
    return MainForm->ImageList[index];
}

inline TImageItem& FlareItem(int index) {
    if (!MainForm) throw GraphicsError("Flare does not exist");
    return MainForm->Flare[index];
}

inline TSurface& BackBuffer() {
    if (!MainForm) throw GraphicsError("DXDraw does not exist");
    return MainForm->DXDraw.Surface;
}

template <class T> T& Require(const std::unique_ptr<T>& p, const char* name) {
    if (!p) throw GraphicsError(std::string(name) + " does not exist");
    return *p;
}
