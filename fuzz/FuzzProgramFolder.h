// The program folder a fuzz target's loader reads from: one temporary folder for the whole run
// (the tests' own TempAppFolder), made the program folder (AppPath) before the first input and
// removed when the run ends. Each input is written there as the file the loader opens, so the
// loader runs exactly as at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/CommonUnit.h"
#include "tests/support/TempFolder.h"
#include "windows/GameWindowsUnit.h"

// The folder and the game's objects, alive for the whole run and installed as the globals the
// loaders reach; each loader clears what it fills, so one game serves every input.
struct TFuzzGame {
    TFuzzGame() {
        ::Common = &Game;
        ::WinOperation = &Windows;
    }
    // Puts the input in place as the named file, replacing the last one; returns its path.
    std::string Write(const std::string& relative, const std::uint8_t* data, std::size_t size) const {
        Folder.Write(relative, std::string(reinterpret_cast<const char*>(data), size));
        return Folder.Path(relative);
    }

    TempAppFolder Folder;
    TCommon Game;
    TWinOperation Windows;
};

inline TFuzzGame& FuzzGame() {
    static TFuzzGame game;
    return game;
}
