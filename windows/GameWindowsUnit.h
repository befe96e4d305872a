// The game windows: the screens (logo, main menu, name entry, level pack), the dialog windows,
// the help pages and the hint bubble.
#pragma once

#include <cstdint>

// Window ids (TWinInfo::NameVar); 0 means no window.
enum : std::uint8_t {
    WN_NONE = 0,
    WN_AREYOUSUREQUIT = 1,
    WN_AREYOUSUREDELETETHISPLAYER = 2,
    WN_UNABLETOCREATENEWPLAYER = 3,
    WN_OPTIONS = 4,
    WN_HIGHSCORES = 5,
    WN_DELETEHIGHSCORESLIST = 6,
    WN_CONTINUESAVEDGAME = 7,
    WN_GAMEMENU = 8,
    WN_HELP = 9,
    WN_CONGRATULATIONS = 11,
};

struct TWinInfo {
    std::uint8_t NameVar = WN_NONE;
    int PageValue = 0;
};

struct THelpState {
    bool ShowHelp = false; // the live help switch (option "ShowHelp")
};

class TWinOperation {
  public:
    bool WinExists = false;
    TWinInfo CurWindow;
    bool ClicksAllowed = true;
    bool ShowNewHighScore = false;
    int NewHighScoreIndex = -1;
    THelpState Help;
};

extern TWinOperation* WinOperation;
