#include "platform/Display.h"

#include "platform/Platform.h"

void TDXDraw::Initialize() {
    if (Initialized) Finalize();
    IDisplayBackend& display = *Platform().Display;
    TDisplayMode mode = ModeRequest ? ModeRequest() : TDisplayMode{};
    mode.FullScreen = HasOption(doFullScreen);
    mode.BitCount = BitCount;
    display.Open(mode);
    Initialized = true;
    if (OnInitialize) OnInitialize();
    if (OnRestoreSurface) OnRestoreSurface();
}

void TDXDraw::Finalize() {
    if (!Initialized) return;
    Initialized = false;
    if (OnFinalize) OnFinalize();
}

bool TDXDraw::CanDraw() const {
    return Initialized && Platform().Display->IsOpen();
}

void TDXDraw::Flip() {
    if (!CanDraw()) return;
    Platform().Display->Present(Surface);
}

void TDXDraw::FlipToGDI() {
    // Nothing to do: full screen is a desktop-sized window over a composing desktop, never an
    // exclusive mode that could hide a message or the desktop behind it.
}

std::vector<int> TDXDraw::ModeBitCounts() const {
    return Platform().Display->ModeBitCounts();
}

int DesktopBitsPerPixel() {
    return Platform().Display->DesktopBitsPerPixel();
}

TPoint GetCursorPos() {
    return Platform().Display->CursorPos();
}
void SetCursorPos(TPoint p) {
    Platform().Display->SetCursorPos(p);
}
void ShowSystemCursor(bool show) {
    Platform().Display->ShowSystemCursor(show);
}
