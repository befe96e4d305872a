// The game logs a failure and goes on, so a test that only looks at the screen passes over a
// failure it never sees. A harness keeps a TErrorLogCheck: a test names the entries it provokes
// on purpose, and at its end every other entry fails it, as does an expected one that is missing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CommonUnit.h"

// The message of every entry of the game's error log (the text after " -> " in its second line),
// in order.
inline std::vector<std::string> LoggedMessages(const TCommon& game) {
    std::vector<std::string> messages;
    for (const std::string& line : game.ErrorLines)
        if (const std::size_t arrow = line.find(" -> "); arrow != std::string::npos)
            messages.push_back(line.substr(arrow + 4));
    return messages;
}

class TErrorLogCheck {
  public:
    // An entry whose message starts with this is expected, once or more.
    void Expect(const std::string& messageStart) { expected_.push_back(messageStart); }

    void Check(const TCommon& game) const {
        const std::vector<std::string> logged = LoggedMessages(game);
        const auto startsWith = [](const std::string& message, const std::string& start) {
            return message.compare(0, start.size(), start) == 0;
        };
        for (const std::string& message : logged)
            if (std::none_of(expected_.begin(), expected_.end(),
                             [&](const std::string& start) { return startsWith(message, start); }))
                ADD_FAILURE() << "the game logged \"" << message << "\"";
        for (const std::string& start : expected_)
            if (std::none_of(logged.begin(), logged.end(),
                             [&](const std::string& message) { return startsWith(message, start); }))
                ADD_FAILURE() << "the game did not log \"" << start << "\"";
    }

  private:
    std::vector<std::string> expected_;
};
