// The real platform bundle: a window through SDL2, its events, keyboard and joystick, the
// system clock and the single-instance guard of the program folder.
#pragma once

#include <memory>

#include "platform/Platform.h"

class TSdlPlatform {
  public:
    // Touches no window system yet: SDL starts when the display or its modes are first needed,
    // so that a second start can end before that.
    TSdlPlatform();
    ~TSdlPlatform();
    TSdlPlatform(const TSdlPlatform&) = delete;
    TSdlPlatform& operator=(const TSdlPlatform&) = delete;

    TPlatform Bundle;

  private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};
