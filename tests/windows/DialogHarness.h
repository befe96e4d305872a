// The game on the fake platform with a dialog window shown, pressed and drawn as a player would.
//
//   TDialogHarness h;                    // program folder, form created, display up
//   h.Common().ScreenType = ST_MAINMENU;
//   h.Show(WN_OPTIONS);                  // opened from a screen: over a darkened copy of it
//   h.Press(5);                          // the mouse over button 5, a frame, a left click
//   h.Frame();                           // one frame of the shown window
//   h.SaveFrame("options-page-1");
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/GameHarness.h"
#include "platform/fake/AudioFake.h"

class TDialogHarness : public TGameHarness {
  public:
    // Opens the window as a screen opens it (snapshot) or as a shown window opens another.
    void Show(std::uint8_t window, bool snapshot = true);
    const TWinInfo& Shown() { return Windows().CurWindow; }
    std::uint8_t ShownId() {
        return Windows().WinExists ? Windows().CurWindow.NameVar : std::uint8_t(WN_NONE);
    }

    // The centre of the shown window's button (a failure of the test when it has none).
    TPoint ButtonCentre(std::uint8_t button);
    // The mouse moves onto the button and a frame sees it there.
    void Hover(std::uint8_t button);
    // Hover, then a left click (press and release) through the main form.
    void Press(std::uint8_t button);
    // The mouse to a point of the screen, seen by the next frame.
    void MoveMouse(TPoint p);
    // The left button goes down or up where the mouse is, through the main form.
    void LeftDown();
    void LeftUp();
    // A character key through the main form.
    void Key(char c);
    // One pass of the main loop: the shown window or screen drawn, the display flipped.
    void Frame();
};

// The silent audio backend for one test, put back after the game objects are gone.
struct TFakeAudioInstalled {
    std::shared_ptr<audio::FakeAudio> Fake = audio::FakeAudio::Install();
    ~TFakeAudioInstalled() { audio::FakeAudio::Uninstall(); }
};
