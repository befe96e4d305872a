/*
 * Defines the shared window and mouse state.
 */
#include "windows/GameWindowsUnit.h"

TWinOperation* WinOperation = nullptr;
// RefreshMousePos stores the cursor's X minus one.
TPoint MousePos;
TPoint PrevMousePos;
bool MouseMoved = false;
std::uint8_t MouseButtonState = 0;
