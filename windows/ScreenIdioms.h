// What the name entry and the level pack share beyond the framework's idioms: the level pack's
// digit pictures, which no accessor of the game core reaches.
#pragma once

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "shell/Main.h"
#include "windows/GameWindowsUnit.h"

inline TImageItem& DigitItem(int index) {
    if (!MainForm) throw GraphicsError("DigitsPngImageList does not exist");
    return MainForm->DigitsPngImageList[index];
}
