// The game's rule for the operations it guards: a failure of the body is caught, logged under the
// operation's own name, and the game goes on, so one broken step never stops the game.
//
//     void TCommon::PauseGame() {
//         Guarded(*this, "PauseGame", [&] { ... });
//     }
//     if (!Guarded(*this, "LoadLevelsFromFile", [&] { ... })) Levels.clear(); // and undo what it left
//     return GuardedValue(*this, "AddNewHighScore", std::uint8_t(255), [&] { ...; return place; });
//
// A name is a text, or a function that makes one: a name that carries values ("AddEffect, EffType:
// 3") is put together only when there is a failure to log. What is caught is std::exception, the
// root of every failure the game and its platform layer raise; a `return` inside a body ends the
// body, not the operation around it. Code outside the game object (the form, the windows, the
// sound) logs through the global game object, and logs nothing while there is none.
#pragma once

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

class TCommon;

// TCommon::LogError for the failure being handled; these two keep CommonUnit.h out of this header.
void LogGuardedFailure(TCommon& game, const std::string& name);
void LogGuardedFailure(const std::string& name);

namespace guarded_detail {

template <class Name> std::string NameText(Name&& name) {
    if constexpr (std::is_invocable_v<Name&>)
        return std::string(name());
    else
        return std::string(std::forward<Name>(name));
}

} // namespace guarded_detail

// Runs body; true when it ran to its end, false when it failed and the failure was logged.
template <class Name, class Body> bool Guarded(TCommon& game, Name&& name, Body&& body) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const std::exception&) {
        LogGuardedFailure(game, guarded_detail::NameText(std::forward<Name>(name)));
        return false;
    }
}

// The same for code that reaches the game only through the global game object.
template <class Name, class Body> bool Guarded(Name&& name, Body&& body) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const std::exception&) {
        LogGuardedFailure(guarded_detail::NameText(std::forward<Name>(name)));
        return false;
    }
}

// Runs body for its result; onFailure when it failed and the failure was logged.
template <class T, class Name, class Body>
T GuardedValue(TCommon& game, Name&& name, T onFailure, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception&) {
        LogGuardedFailure(game, guarded_detail::NameText(std::forward<Name>(name)));
        return onFailure;
    }
}
