// The error log "Log\errorlog.txt": four lines per failure, kept whole in ErrorLines and written
// back whole after each entry.
#include <cxxabi.h>

#include <algorithm>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>
#include <utility>

#include "core/CommonUnit.h"
#include "core/Guarded.h"
#include "platform/Files.h"

namespace {

const char* const ErrorLogFolder = "Log";
const char* const ErrorLogFile = "Log\\errorlog.txt";
const std::string EntrySeparator(38, '-');

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// The kind of the failure being handled and its message; empty when none is being handled, as
// for the checks that log a broken state without a failure.
std::string CurrentFailureText() {
    std::exception_ptr failure = std::current_exception();
    if (!failure) return {};
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return DemangledName(typeid(e)) + ": " + e.what();
    } catch (...) {
        std::type_info* type = abi::__cxa_current_exception_type();
        return type ? DemangledName(*type) + ": (no message)" : std::string("unknown failure");
    }
}

// Day, month and year, then the time of day, in the local time zone.
std::string DateTimeText(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local);
    return text;
}

} // namespace

void TCommon::OpenErrorLog() {
    try {
        ErrorLines.clear();
        std::string path = ResolvePath(AppPath, ErrorLogFile);
        if (FileSize(path) > 0) ErrorLines = ReadTextLines(path);
        ErrorLogActive = true;
    } catch (const std::exception&) {
        // A log that cannot be read stays off rather than be replaced by a shorter one.
        ErrorLines.clear();
        ErrorLogActive = false;
    }
}

void TCommon::LogError(const std::string& message) {
    try {
        if (!ErrorLogActive) return;
        if (JoinedLength(ErrorLines) > std::size_t(ErrorLogLimit)) return;

        const std::time_t now = ErrorLogClock ? ErrorLogClock() : std::time(nullptr);
        LastErrorMsg = message.substr(0, ErrorMsgLength);
        LastErrorText = CurrentFailureText().substr(0, ErrorTextLength);
        LastErrorAddr = nullptr; // there is no portable way to learn where a C++ failure was raised
        LastErrorLevel =
            (std::to_string(Level.Stage) + "-" + std::to_string(Level.LevelNo)).substr(0, ErrorLevelLength);

        // The same message within the same second is recorded once; the heading looked for is the
        // one stored, so one clock reading makes both.
        std::string heading = DateTimeText(now) + " -> " + LastErrorMsg;
        if (std::find(ErrorLines.begin(), ErrorLines.end(), heading) != ErrorLines.end()) return;

        ErrorLines.push_back(EntrySeparator);
        ErrorLines.push_back(std::move(heading));
        ErrorLines.push_back(LastErrorText);
        ErrorLines.push_back(LastErrorLevel);

        CreateDirectory(ResolvePath(AppPath, ErrorLogFolder));
        std::string path = ResolvePath(AppPath, ErrorLogFile);
        if (FileSize(path) > ErrorLogLimit) {
            // Stopped for the rest of the run; the file is not touched again.
            ErrorLines.clear();
            ErrorLogActive = false;
            return;
        }
        WriteTextLinesAtomic(path, ErrorLines);
    } catch (...) {
        // The end of every failure path: nothing may escape from here.
    }
}

void LogGuardedFailure(TCommon& game, const std::string& name) {
    game.LogError(name);
}

void LogGuardedFailure(const std::string& name) {
    if (Common) Common->LogError(name);
}
