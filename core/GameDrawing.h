// What the drawing parts of the game core share: the game's rounding, and the main form as the
// game core reaches it: its picture containers, the display with its back buffer, and its side of
// a screen mode change. The form is the shell's (shell/FormAccess.cpp), so the core never sees
// its declaration. A missing form, container or surface is a failure that the caller's guard
// logs, so every accessor throws rather than hand out nothing.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "core/BoardTypes.h"
#include "core/PictureItems.h"
#include "platform/Display.h"
#include "platform/Graphics.h"
#include "platform/Input.h"

// Halves go to the even neighbour, as everywhere in the game's arithmetic.
inline int Round(double x) {
    return int(std::nearbyint(x));
}

// The items of the form's containers, by their names in core/PictureItems.h.
TImageItem& ImageListItem(int index);
TImageItem& FlareItem(int index);
TImageItem& WinImagesItem(int index);
TImageItem& PngCollectionItem(int index);

// The display and its back buffer, which every frame is drawn onto.
bool MainFormExists();
TDXDraw& FormDisplay();
TSurface& BackBuffer();
// Frames the main loop showed in the last whole second; 0 without a form.
int FormFramesLastSecond();
// The keyboard state the form's input component sampled last.
TDXInputStates FormInputStates();

// The form's side of a screen mode change: the window it leaves or takes up, and the suspension
// of its loop while the display is rebuilt.
void SuspendMainForm();
void FormToWindow();     // the saved window placement, with a border, centred
void FormToFullScreen(); // the window placement saved, no border

template <class T> T& Require(const std::unique_ptr<T>& p, const char* name) {
    if (!p) throw GraphicsError(std::string(name) + " does not exist");
    return *p;
}

// The item of a colour in a run of items laid out red, blue, green, yellow from the red one on.
constexpr int ColourItem(int redItem, int colour) {
    return redItem + colour - RC_RED;
}
