// What the X window system needs beyond SDL. Kept apart because Xlib's headers define macros
// (None, True, Success, KeyPress...) that would clash with the rest of the SDL layer.
#pragma once

struct SDL_Window;

// Full screen is the window manager's to grant. On an X server that runs none (a bare server, a
// kiosk session), nobody does: the window keeps its windowed size and place while SDL reports
// the screen's size, so the scaled frame would be cut off. There the window is laid over the
// whole screen here, at the size SDL reports; elsewhere nothing changes.
void CoverScreenWithoutWindowManager(SDL_Window* window);
