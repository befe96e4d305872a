// The fake platform bundle: the whole game runs on it headless, pass by pass, in tests.
//
//  - Clock: starts at Start and moves only when the game sleeps, when the application's loop
//    waits idle, or when a test calls Advance.
//  - Events: scripted; posted now, at a clock time, or at a numbered message pump (the main loop
//    pumps once per pass, so pump n is pass n of a loop run). OnPump runs at the start of every
//    pump and may post events or change state.
//  - Display: off-screen; keeps every flipped frame (or the last KeptFrameLimit of them) and can
//    save any of them as PNG; reports a scripted mode list and desktop depth.
//  - Dialog: an off-screen dialog window that keeps the pictures it was shown.
//  - Input: a set of held keys and a joystick.
//  - Cursor: a position in frame coordinates and the system cursor's visibility.
//  - Browser: the web pages asked for, recorded instead of opened.
//  - Program folder: a fresh temporary folder, removed at the end unless KeepFolder is set.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"

class TFakeClock final : public IClock {
  public:
    std::uint32_t Now = 1000;
    std::uint32_t SleptMs = 0; // total of the game's sleeps
    int Sleeps = 0;            // number of the game's sleeps

    // Runs after every sleep of the game (the main loop sleeps once at the end of each pass).
    std::function<void()> OnSleep;

    std::uint32_t NowMs() override { return Now; }
    void SleepMs(std::uint32_t ms) override {
        Now += ms;
        SleptMs += ms;
        ++Sleeps;
        if (OnSleep) OnSleep();
    }
    void Advance(std::uint32_t ms) { Now += ms; }
};

class TFakeEvents final : public IEventSource {
  public:
    explicit TFakeEvents(TFakeClock& clock) : clock_(clock) {}

    void Post(const TEvent& e) { queue_.push_back({Due::Now, 0, e}); }
    void PostAtTime(std::uint32_t ms, const TEvent& e) { queue_.push_back({Due::Time, ms, e}); }
    // Delivered in the pump numbered pump (the first pump is 1).
    void PostAtPump(int pump, const TEvent& e) { queue_.push_back({Due::Pump, std::uint32_t(pump), e}); }
    // Key helpers: a key-down with the key-press a character key sends, and the key-up.
    void PostKey(int vk, char ch = 0);
    void PostClick(TMouseButton b, int x, int y);

    int Pumps = 0;     // message pumps begun so far
    int Delivered = 0; // events handed out
    std::function<void(int pump)> OnPump;
    bool Empty() const { return queue_.empty(); }

    bool Poll(TEvent& event) override;
    void Wait(std::uint32_t ms) override { clock_.Advance(ms); }
    void BeginPump() override;

  private:
    enum class Due : std::uint8_t { Now, Time, Pump };
    struct TScripted {
        Due When;
        std::uint32_t At;
        TEvent Event;
    };
    bool IsDue(const TScripted& s) const;
    TFakeClock& clock_;
    std::deque<TScripted> queue_;
};

class TFakeDisplay final : public IDisplayBackend {
  public:
    // What the fake reports about the machine.
    std::vector<int> Modes = {8, 16, 24, 32};
    int DesktopBpp = 32;
    TPoint WindowPos{100, 80};

    // What the game did with it.
    bool Opened = false;
    TDisplayMode Mode;              // the last mode asked for
    int OpenCount = 0;              // Open calls (each initialisation asks again)
    int FlipCount = 0;              // frames presented
    int RaiseCount = 0;             // requests to come to the front
    std::size_t KeptFrameLimit = 0; // 0: keep every frame; otherwise only the latest ones
    std::vector<TSurface> Frames;   // the flipped frames kept, oldest first
    TPoint Cursor{400, 300};
    bool SystemCursorShown = true;

    // Fault injection: the next Present throws (a failing pass).
    bool FailNextPresent = false;

    const TSurface& LastFrame() const;
    // Saves a kept frame (negative index: from the end) as a PNG file.
    void SaveFramePng(int index, const std::string& path) const;

    void Open(const TDisplayMode& mode) override;
    void Close() override { Opened = false; }
    bool IsOpen() const override { return Opened; }
    void Present(const TSurface& frame) override;
    std::vector<int> ModeBitCounts() override { return Modes; }
    int DesktopBitsPerPixel() override { return DesktopBpp; }
    TPoint WindowPosition() override { return WindowPos; }
    void Raise() override { ++RaiseCount; }
    TPoint CursorPos() override { return Cursor; }
    void SetCursorPos(TPoint p) override { Cursor = p; }
    void ShowSystemCursor(bool show) override { SystemCursorShown = show; }
};

// The off-screen dialog window: keeps every picture shown (or the last KeptFrameLimit of them).
class TFakeDialog final : public IDialogBackend {
  public:
    bool Opened = false;
    std::string Caption;
    int ClientWidth = 0;
    int ClientHeight = 0;
    int OpenCount = 0;
    int RaiseCount = 0;
    std::size_t KeptFrameLimit = 0; // 0: keep every picture
    std::vector<TSurface> Frames;   // oldest first
    TPoint Cursor{-1, -1};          // outside the client area

    const TSurface& LastFrame() const;
    void SaveFramePng(int index, const std::string& path) const;

    void Open(const std::string& caption, int clientWidth, int clientHeight) override;
    void Close() override { Opened = false; }
    bool IsOpen() const override { return Opened; }
    void Present(const TSurface& picture) override;
    void Raise() override { ++RaiseCount; }
    TPoint CursorPos() override { return Cursor; }
};

class TFakeInput final : public IInputBackend {
  public:
    std::set<int> KeysDown;
    TJoystickState Joy;
    bool IsKeyDown(int vk) override { return KeysDown.count(vk) != 0; }
    TJoystickState Joystick() override { return Joy; }
};

class TFakeInstance final : public ISingleInstance {
  public:
    bool OtherRunning = false; // a running instance answers
    bool Registered = false;
    int ActivationsSent = 0;
    int PendingRequests = 0; // requests from "second starts" waiting to be taken

    bool ActivateRunningInstance() override;
    bool Register() override;
    bool TakeActivationRequest() override;
};

// Records the pages the game asked to open; no browser starts.
class TFakeBrowser final : public IWebBrowser {
  public:
    std::vector<std::string> Opened;
    bool Open(const std::string& address) override {
        Opened.push_back(address);
        return true;
    }
};

class TFakePlatform {
  public:
    TFakeClock Clock;
    TFakeEvents Events{Clock};
    TFakeDisplay Display;
    TFakeDialog Dialog;
    TFakeInput Input;
    TFakeInstance Instance;
    TFakeBrowser Browser;
    TPlatform Bundle;

    // The program folder, with a trailing '/'.
    std::string ProgramFolder;
    bool KeepFolder = false;

    // Creates the temporary program folder and installs the bundle as the platform in use.
    TFakePlatform();
    ~TFakePlatform();
    TFakePlatform(const TFakePlatform&) = delete;
    TFakePlatform& operator=(const TFakePlatform&) = delete;

    // Copies a file or a folder tree into the program folder (relative target path).
    void CopyIntoProgramFolder(const std::string& source, const std::string& target) const;
    std::string PathOf(const std::string& relative) const { return ProgramFolder + relative; }
};
