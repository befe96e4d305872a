// The display: an 800 x 600 frame drawn in software and shown in a window or full screen, with
// its life cycle (initialise, finalise, restore), the colour depths it offers, and the cursor.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"

constexpr int FrameWidth = 800;
constexpr int FrameHeight = 600;

// How the frame is to be shown. Full screen is the desktop resolution with the frame scaled to
// fit, aspect kept, black borders; a window is 800 x 600, bordered or not, optionally centred.
struct TDisplayMode {
    bool FullScreen = false;
    bool Bordered = true;
    bool Centered = true;
    bool HasPosition = false; // a saved window position to go back to
    TPoint Position;
    int BitCount = 32; // nominal: the frame is always 32-bit
    std::string Caption;
};

// Shows finished frames: a real window, or an off-screen display in tests.
class IDisplayBackend {
  public:
    virtual ~IDisplayBackend() = default;
    // Creates the window, or changes the one that exists, to the given mode.
    virtual void Open(const TDisplayMode& mode) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Shows the frame (with vsync where offered).
    virtual void Present(const TSurface& frame) = 0;
    // Bits per pixel of each display mode offered, in the display's own order.
    virtual std::vector<int> ModeBitCounts() = 0;
    virtual int DesktopBitsPerPixel() = 0;
    // Where the window's client area is on the desktop (for the saved window placement).
    virtual TPoint WindowPosition() = 0;
    virtual void Raise() = 0;

    // The cursor in frame coordinates (0..799, 0..599 while over the frame).
    virtual TPoint CursorPos() = 0;
    virtual void SetCursorPos(TPoint p) = 0;
    virtual void ShowSystemCursor(bool show) = 0;
};

enum TDXDrawOption : std::uint32_t {
    doFullScreen = 1u << 0,
    doFlip = 1u << 1,
    doAllowReboot = 1u << 2,
    do3D = 1u << 3,
    doDirectX7Mode = 1u << 4,
    doHardware = 1u << 5,
    doSelectDriver = 1u << 6,
    doZBuffer = 1u << 7,
};

enum class TBorderStyle : std::uint8_t { bsNone, bsSingle };

// The display component. Surface is the back surface every frame is drawn into; Flip shows it.
// Initialize raises OnInitialize and then OnRestoreSurface; Finalize raises OnFinalize.
class TDXDraw {
  public:
    TSurface Surface{FrameWidth, FrameHeight};
    // The back surface's canvas: its font, brush and pen stay set from one use to the next.
    TCanvas Canvas{&Surface};
    std::uint32_t Options = 0;
    int BitCount = 32;
    bool AutoInitialize = true;
    bool Initialized = false;

    std::function<void()> OnInitialize;
    std::function<void()> OnFinalize;
    std::function<void()> OnRestoreSurface;
    std::function<void(TMouseButton, TShiftState, int, int)> OnMouseDown;
    std::function<void(TMouseButton, TShiftState, int, int)> OnMouseUp;

    bool HasOption(TDXDrawOption o) const { return (Options & o) != 0; }
    void AddOption(TDXDrawOption o) { Options |= o; }
    void RemoveOption(TDXDrawOption o) { Options &= ~std::uint32_t(o); }

    // Applies the form's mode to the window and raises the initialise and restore events.
    void Initialize();
    void Finalize();
    // Initialised and able to show a frame.
    bool CanDraw() const;
    void BeginScene() {}
    void EndScene() {}
    void Flip();
    // Shows the desktop instead of the game (the failure handler's way out of full screen).
    void FlipToGDI();

    // The display's mode list, as bits per pixel of each mode.
    std::vector<int> ModeBitCounts() const;

    // Set by the form: what Initialize asks the window to be.
    std::function<TDisplayMode()> ModeRequest;
};

// Desktop colour depth; 24-bit desktops whose pixels take four bytes count as 32, as a Windows
// desktop of the same kind reports.
int DesktopBitsPerPixel();

// The cursor, in frame coordinates.
TPoint GetCursorPos();
void SetCursorPos(TPoint p);
void ShowSystemCursor(bool show);
