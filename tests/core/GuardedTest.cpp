/*
 * Checks the wrappers that run a body, catch what it throws and log it under an operation name.
 * Guarded returns whether the body ran to its end, and GuardedValue returns the body's value or a
 * given fallback. The log belongs to a game passed in or, for the shorter form of Guarded, to the
 * one behind the global Common.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/CommonUnit.h"
#include "core/Guarded.h"
#include "support/ErrorLogCheck.h"
#include "support/GameGlobals.h"
#include "support/TempFolder.h"

namespace {

void Fail() {
    throw std::out_of_range("index 40");
}
int FailForAValue() {
    throw std::out_of_range("index 40");
}

class GuardedTest : public ::testing::Test {
  protected:
    void SetUp() override { game.OpenErrorLog(); }

    // Order matters: globals takes the address of game, and game keeps its log in the folder, so
    // destruction must run globals, game, folder.
    TempAppFolder folder;
    TCommon game;
    TGameGlobals globals{&game};
};

TEST_F(GuardedTest, ABodyThatRunsToItsEndLogsNothingAndNeverMakesItsName) {
    int made = 0;
    auto name = [&] {
        ++made;
        return std::string("never");
    };
    EXPECT_TRUE(Guarded(game, name, [] {}));
    EXPECT_TRUE(Guarded(name, [] {}));
    EXPECT_EQ(GuardedValue(game, name, 0, [] { return 7; }), 7);
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(game.ErrorLines.empty());
}

// Each form catches the failure, logs it under the operation's own name with the failure's text,
// and hands back that it failed.
TEST_F(GuardedTest, AFailureIsLoggedUnderTheOperationsName) {
    struct Case {
        const char* name;
        bool (*run)(TCommon&, const char*);
    };
    // GuardedValue has no bool to return, so its fallback 255 is compared away to give all three
    // forms the same false on failure.
    const Case cases[] = {
        {"OnTheGame", [](TCommon& g, const char* n) { return Guarded(g, n, Fail); }},
        {"ThroughTheGlobal", [](TCommon&, const char* n) { return Guarded(n, Fail); }},
        {"ForAValue",
         [](TCommon& g, const char* n) { return GuardedValue(g, n, 255, FailForAValue) != 255; }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.run(game, c.name)) << c.name;
        EXPECT_EQ(game.LastErrorMsg, c.name);
        EXPECT_EQ(game.LastErrorText, "std::out_of_range: index 40");
    }
    // The cases share one log, so it holds an entry for each in the order they ran.
    EXPECT_EQ(LoggedMessages(game), (std::vector<std::string>{"OnTheGame", "ThroughTheGlobal", "ForAValue"}));
}

TEST_F(GuardedTest, ANameThatCarriesValuesIsMadeAtTheFailure) {
    int length = 1;
    Guarded(
        game, [&] { return "CalcEffects, length=" + std::to_string(length); },
        [&] {
            // Changed before the throw: the name is built afterwards and reads 5, where a name
            // built up front would read 1.
            length = 5;
            throw std::runtime_error("broken");
        });
    EXPECT_EQ(LoggedMessages(game), std::vector<std::string>{"CalcEffects, length=5"});
}

TEST_F(GuardedTest, WithoutAGameObjectTheGlobalFormLogsNothing) {
    ::Common = nullptr;
    // The game still exists with its log open; only the global pointer is null, so the failure is
    // caught but has nowhere to be logged.
    EXPECT_FALSE(Guarded("StopSound", Fail));
    EXPECT_TRUE(game.ErrorLines.empty());
}

} // namespace
