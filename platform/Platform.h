// The platform bundle: every service of the window system the game uses, in one place. The game
// runs on the SDL bundle (platform/sdl/SdlPlatform.h) or, in tests, on the fake one
// (platform/fake/FakePlatform.h).
#pragma once

#include <string>

#include "platform/App.h"
#include "platform/DialogWindow.h"
#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/Timer.h"
#include "platform/WebPage.h"

struct TPlatform {
    IClock* Clock = nullptr;
    IEventSource* Events = nullptr;
    IDisplayBackend* Display = nullptr;
    IDialogBackend* Dialog = nullptr; // a small window of its own, before the display exists
    IInputBackend* Input = nullptr;
    ISingleInstance* Instance = nullptr;
    IWebBrowser* Browser = nullptr;
    // The program folder (the executable's folder), with a trailing '/'.
    std::string ProgramFolder;
};

// The bundle in use; set once by the program entry or by a test fixture.
void SetPlatform(TPlatform* platform);
TPlatform& Platform();
bool HasPlatform();
