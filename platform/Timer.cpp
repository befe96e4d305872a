/*
 * Supplies milliseconds from a steady clock and a timer that is polled through Idle, which reads
 * time from the installed platform's clock.
 */
#include "platform/Timer.h"

#include <chrono>
#include <thread>

#include "platform/Platform.h"

std::uint32_t TSystemClock::NowMs() {
    using namespace std::chrono;
    static const auto origin = steady_clock::now();
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now() - origin).count());
}

void TSystemClock::SleepMs(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::uint32_t GetTimeMs() {
    return Platform().Clock->NowMs();
}
void SleepMs(std::uint32_t ms) {
    Platform().Clock->SleepMs(ms);
}

void TDXTimer::SetEnabled(bool on) {
    Enabled = on;
}

bool TDXTimer::Idle(bool applicationActive) {
    if (!Enabled || (ActiveOnly && !applicationActive)) {
        // Disarming makes a resumed timer wait a full interval again.
        armed_ = false;
        return false;
    }
    const std::uint32_t now = GetTimeMs();
    if (!armed_) {
        armed_ = true;
        since_ = now;
    }
    // Unsigned subtraction survives the wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (std::uint32_t(now - since_) < Interval) return false;
    since_ = now;
    if (OnTimer) OnTimer();
    return true;
}
