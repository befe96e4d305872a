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
    // The message of every entry of game's error log, in order.
    static std::vector<std::string> LoggedMessages(const TCommon& game) {
        std::vector<std::string> messages;
        for (const std::string& line : game.ErrorLines)
            if (auto arrow = line.find(" -> "); arrow != std::string::npos)
                messages.push_back(line.substr(arrow + 4));
        return messages;
    }

    TempAppFolder Folder;
    std::unique_ptr<TCommon> Game = std::make_unique<TCommon>();
};
