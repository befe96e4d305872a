// The game's global objects pointed at a test's own for as long as a TGameGlobals lives:
//
//   TCommon game;
//   TWinOperation windows;
//   TGameGlobals globals(&game, &windows);   // ::Common and WinOperation; MainForm stays
//
// Each object given is installed as the global of its type (a TCommon* as ::Common, a TMainForm*
// as MainForm, a TWinOperation* as WinOperation, a std::string as the program folder AppPath).
// When the helper ends, all four get back the values they had before, whether the test ran to
// its end or a failed assertion left it early; a test may still set one by hand in between (to
// null, say, to see a step fail without it).
//
// As a fixture member, declare it after the objects it installs, so that the globals are put back
// before those objects go.
#pragma once

#include <string>

#include "core/CommonUnit.h"
#include "shell/Main.h"
#include "windows/GameWindowsUnit.h"

class TGameGlobals {
  public:
    template <class... Objects>
    explicit TGameGlobals(const Objects&... objects)
        : game_(::Common), form_(::MainForm), windows_(::WinOperation), programFolder_(::AppPath) {
        (Install(objects), ...);
    }
    ~TGameGlobals() {
        ::Common = game_;
        ::MainForm = form_;
        ::WinOperation = windows_;
        ::AppPath = programFolder_;
    }
    TGameGlobals(const TGameGlobals&) = delete;
    TGameGlobals& operator=(const TGameGlobals&) = delete;

  private:
    static void Install(TCommon* game) { ::Common = game; }
    static void Install(TMainForm* form) { ::MainForm = form; }
    static void Install(TWinOperation* windows) { ::WinOperation = windows; }
    static void Install(const std::string& programFolder) { ::AppPath = programFolder; }

    TCommon* game_;
    TMainForm* form_;
    TWinOperation* windows_;
    std::string programFolder_;
};
