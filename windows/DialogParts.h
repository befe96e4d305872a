// What the dialog windows share: their pictures drawn at places relative to the shown window,
// the answer buttons drawn as pictures and the hovered button's highlight.
#pragma once

#include <cstdint>

#include "core/GameDrawing.h"
#include "platform/Display.h"
#include "windows/GameWindowsUnit.h"

namespace dialogs {

// A PngImageCollection picture at its own size with its top-left at (x, y) of the screen.
inline void DrawPng(int index, int x, int y) {
    BackBuffer().DrawAlphaPicture(x, y, PngCollectionItem(index).Picture);
}

inline void DrawWinImage(int index, TPoint at) {
    WinImagesItem(index).Draw(BackBuffer(), at.X, at.Y, 0);
}

// The hovered button's highlight over it, as the last hover scan found it.
inline void DrawHoverHighlight(const TWinInfo& window) {
    if (!window.ButtonHovered) return;
    DrawWinImage(window.HoverButton.HighlightImage,
                 {window.HoverButton.Rect.Left, window.HoverButton.Rect.Top});
}

inline TPoint TopLeft(const TRect& r) {
    return {r.Left, r.Top};
}

// The shown window's button with this id; a failure when the window has none, so that a missing
// row is logged rather than drawn somewhere.
inline const TWinButton& ButtonOf(const TWinInfo& window, std::uint8_t id) {
    for (const TWinButton& b : window.Buttons)
        if (b.Id == id) return b;
    throw GraphicsError("window " + std::to_string(window.NameVar) + " has no button " + std::to_string(id));
}

} // namespace dialogs
