// A test with a fresh, empty program folder and a game object of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/CommonUnit.h"
#include "tests/support/ErrorLogCheck.h" // LoggedMessages
#include "tests/support/TempFolder.h"

class ProgramFolderTest : public ::testing::Test {
  protected:
    bool Exists(const std::string& name) const { return Folder.Exists(name); }
    std::vector<std::string> FolderEntries() const { return Folder.List(); }

    void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        Folder.Write(name, std::string(bytes.begin(), bytes.end()));
    }
    std::vector<std::uint8_t> ReadBytes(const std::string& name) const {
        const std::string content = Folder.Read(name);
        return {content.begin(), content.end()};
    }

    // Starts game's error log afresh, so that LoggedMessages shows only what follows.
    void OpenEmptyErrorLog(TCommon& game) const {
        std::filesystem::remove_all(Folder.Path("Log"));
        game.OpenErrorLog();
    }

    TempAppFolder Folder;
    std::unique_ptr<TCommon> Game = std::make_unique<TCommon>();
};
