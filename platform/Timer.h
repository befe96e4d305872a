// The millisecond clock and the display timer.
#pragma once

#include <cstdint>
#include <functional>

// Where time comes from: the system's steady clock in the game, an explicitly advanced clock in
// tests. Values wrap at 2^32 ms; take differences as unsigned 32-bit values.
class IClock {
  public:
    virtual ~IClock() = default;
    virtual std::uint32_t NowMs() = 0;
    virtual void SleepMs(std::uint32_t ms) = 0;
};

// The steady clock of the machine, counted from the start of the process.
class TSystemClock final : public IClock {
  public:
    std::uint32_t NowMs() override;
    void SleepMs(std::uint32_t ms) override;
};

// The millisecond clock of the current platform.
std::uint32_t GetTimeMs();
void SleepMs(std::uint32_t ms);

// The display timer: a one-shot entry into the main loop, fired only from the application's idle
// processing (never from a thread and never inside a message pump), and, with ActiveOnly, only
// while the application is active.
class TDXTimer {
  public:
    bool Enabled = false;
    std::uint32_t Interval = 1; // ms
    bool ActiveOnly = true;

    std::function<void()> OnTimer;
    std::function<void()> OnActivate;
    std::function<void()> OnDeactivate;

    // Idle processing: fires OnTimer once the interval has passed since it was switched on or
    // last fired. Returns whether it fired.
    bool Idle(bool applicationActive);
    void SetEnabled(bool on);

  private:
    bool armed_ = false;
    std::uint32_t since_ = 0;
};
