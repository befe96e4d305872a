/*
 * Drives dialog windows by moving the fake cursor and posting fake mouse and key events, which are
 * pumped through the form at once. Press builds on Hover, which runs a frame so that the window
 * notices the mouse before the click arrives. Clicks land wherever the cursor was last put.
 */
#include "windows/DialogHarness.h"

void TDialogHarness::Show(std::uint8_t window, bool snapshot) {
    Windows().DisplayWindow(window, snapshot);
    ASSERT_EQ(ShownId(), window) << "the window opens";
}

TPoint TDialogHarness::ButtonCentre(std::uint8_t button) {
    // Integer division rounds the centre: edges 10 and 21 give 15.
    for (const TWinButton& b : Shown().Buttons)
        if (b.Id == button) return {(b.Rect.Left + b.Rect.Right) / 2, (b.Rect.Top + b.Rect.Bottom) / 2};
    ADD_FAILURE() << "window " << int(Shown().NameVar) << " has no button " << int(button);
    return {};
}

void TDialogHarness::MoveMouse(TPoint p) {
    Fake.Display.Cursor = p;
}

void TDialogHarness::Hover(std::uint8_t button) {
    // A point already on the button stays: a slider is pressed where the player points.
    const TPoint p = Fake.Display.Cursor;
    bool on = false;
    for (const TWinButton& b : Shown().Buttons)
        if (b.Id == button) on = PointInRectInclusive(p, b.Rect);
    if (!on) MoveMouse(ButtonCentre(button));
    Frame();
    ASSERT_TRUE(Shown().ButtonHovered && Shown().HoverButton.Id == button)
        << "button " << int(button) << " hovered";
}

// A failed ASSERT in Hover returns from Hover alone, so the click is still sent.
void TDialogHarness::Press(std::uint8_t button) {
    Hover(button);
    LeftDown();
    LeftUp();
}

void TDialogHarness::LeftDown() {
    const TPoint p = Fake.Display.Cursor;
    Fake.Events.Post(TEvent::MouseDownEvent(TMouseButton::mbLeft, p.X, p.Y));
    PumpOutsideLoop();
}

void TDialogHarness::LeftUp() {
    const TPoint p = Fake.Display.Cursor;
    Fake.Events.Post(TEvent::MouseUpEvent(TMouseButton::mbLeft, p.X, p.Y));
    PumpOutsideLoop();
}

void TDialogHarness::Key(char c) {
    Fake.Events.Post(TEvent::KeyPressEvent(c));
    PumpOutsideLoop();
}

void TDialogHarness::Frame() {
    RunFor(1);
}
