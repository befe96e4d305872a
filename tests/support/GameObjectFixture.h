// A game object with its main form and game windows installed as the globals the game reads, and
// taken out again after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/CommonUnit.h"
#include "shell/Main.h"
#include "support/GameGlobals.h"
#include "windows/GameWindowsUnit.h"

class GameObjectFixture : public ::testing::Test {
  protected:
    std::unique_ptr<TCommon> owned_ = std::make_unique<TCommon>();
    TCommon& game = *owned_;
    std::unique_ptr<TMainForm> form_ = std::make_unique<TMainForm>();
    TWinOperation windows;
    TGameGlobals globals_{form_.get(), &windows};

    void OpenWindow(std::uint8_t name) {
        windows.WinExists = true;
        windows.CurWindow.NameVar = name;
    }
};
