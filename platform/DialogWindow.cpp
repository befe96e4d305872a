#include "platform/DialogWindow.h"

#include <stdexcept>

#include "platform/Platform.h"

namespace {
// The wait for the next event between two looks at the queue; an arriving event ends it at once.
constexpr std::uint32_t DialogWaitMs = 20;
} // namespace

void TDialogWindow::ShowModal() {
    TPlatform& platform = Platform();
    if (platform.Dialog == nullptr) throw std::logic_error("the platform has no dialog window");
    IDialogBackend& window = *platform.Dialog;
    IEventSource& events = *platform.Events;
    closing_ = false;
    window.Open(Caption, ClientWidth, ClientHeight);
    TSurface picture(ClientWidth, ClientHeight);
    TSurface shown;
    while (!closing_) {
        events.BeginPump();
        if (platform.Instance != nullptr && platform.Instance->TakeActivationRequest()) window.Raise();
        TEvent event;
        while (!closing_ && events.Poll(event))
            if (OnEvent) OnEvent(event);
        if (OnPaint) OnPaint(picture, window.CursorPos());
        if (shown.Width() == 0 || picture.Pixels() != shown.Pixels()) {
            window.Present(picture);
            shown = picture;
        }
        if (!closing_) events.Wait(DialogWaitMs);
    }
    // What the window system still holds for the dialog (the rest of a key's events) belongs to
    // no other window: the main window must not find it.
    TEvent rest;
    while (events.Poll(rest)) {
    }
    window.Close();
}
