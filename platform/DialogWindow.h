// A small window of its own beside the game's display, for a dialog the program shows before its
// main window exists: a fixed client size, a caption, centred on the screen, not resizable, the
// system cursor shown. The dialog draws its whole client area in software, as the game draws its
// frame; the window only shows the picture and brings the events.
#pragma once

#include <functional>
#include <string>

#include "platform/App.h"
#include "platform/Graphics.h"

// Shows a dialog's picture: a real window, or an off-screen one in tests. Its events come through
// the bundle's event source, mouse positions in the dialog's own client coordinates.
class IDialogBackend {
  public:
    virtual ~IDialogBackend() = default;
    virtual void Open(const std::string& caption, int clientWidth, int clientHeight) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual void Present(const TSurface& picture) = 0;
    virtual void Raise() = 0;
    // The cursor in client coordinates (outside the client area when the mouse is elsewhere).
    virtual TPoint CursorPos() = 0;
};

// A modal dialog window: ShowModal opens the window, hands every event to OnEvent, redraws the
// picture through OnPaint and shows it whenever it changed, and returns once Close was called.
// A second start of the program meanwhile raises the dialog, as it would raise the main window.
class TDialogWindow {
  public:
    std::string Caption;
    int ClientWidth = 0;
    int ClientHeight = 0;

    std::function<void(const TEvent&)> OnEvent;
    // Draws the whole client area; the cursor (client coordinates) is there for hover looks.
    std::function<void(TSurface& picture, TPoint cursor)> OnPaint;

    void ShowModal();
    void Close() { closing_ = true; }

  private:
    bool closing_ = false;
};
