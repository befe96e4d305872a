// The application object: the event pump, the idle processing that drives the display timer,
// activation, termination and the failure event; and the single-instance guard.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "platform/Input.h"
#include "platform/Timer.h"

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// Modifier keys held with a key or button event.
struct TShiftState {
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
};

// One event of the window system, already translated to the game's terms: keys as virtual-key
// codes (VK_*), characters as 8-bit Windows-1252 codes, mouse positions in frame coordinates.
struct TEvent {
    enum TKind : std::uint8_t {
        KeyDown,          // Key, Shift (auto-repeat sends more key-downs)
        KeyUp,            // Key, Shift
        KeyPress,         // Char: Enter 13, Esc 27, Backspace 8 and printable characters
        MouseDown,        // Button, Shift, X, Y
        MouseUp,          // Button, Shift, X, Y
        FocusGained,      // the application becomes active
        FocusLost,        // the application loses activation
        CloseRequest,     // the window manager asks the window to close
        InstanceActivate, // a second start asked this instance to come to the front
    };
    TKind Kind = KeyDown;
    int Key = 0;
    char Char = 0;
    TMouseButton Button = TMouseButton::mbLeft;
    TShiftState Shift;
    int X = 0;
    int Y = 0;

    static TEvent Of(TKind kind) {
        TEvent e;
        e.Kind = kind;
        return e;
    }
    static TEvent KeyDownEvent(int vk) { return WithKey(KeyDown, vk); }
    static TEvent KeyUpEvent(int vk) { return WithKey(KeyUp, vk); }
    static TEvent KeyPressEvent(char c) {
        TEvent e = Of(KeyPress);
        e.Char = c;
        return e;
    }
    static TEvent MouseDownEvent(TMouseButton b, int x, int y) { return WithMouse(MouseDown, b, x, y); }
    static TEvent MouseUpEvent(TMouseButton b, int x, int y) { return WithMouse(MouseUp, b, x, y); }

  private:
    static TEvent WithKey(TKind kind, int vk) {
        TEvent e = Of(kind);
        e.Key = vk;
        return e;
    }
    static TEvent WithMouse(TKind kind, TMouseButton b, int x, int y) {
        TEvent e = Of(kind);
        e.Button = b;
        e.X = x;
        e.Y = y;
        return e;
    }
};

// Where events come from: the window system, or a script in tests.
class IEventSource {
  public:
    virtual ~IEventSource() = default;
    // Takes the next pending event without waiting.
    virtual bool Poll(TEvent& event) = 0;
    // Waits at most ms for an event to arrive (the idle wait of the application's loop).
    virtual void Wait(std::uint32_t ms) = 0;
    // A message pump (ProcessMessages) begins: the source gathers what the window system has.
    virtual void BeginPump() {}
};

// One running instance per program folder. The first start registers and listens; a second
// start finds it, asks it to come to the front and ends without touching any file.
class ISingleInstance {
  public:
    virtual ~ISingleInstance() = default;
    // True when another instance runs: it has then been asked to raise its window.
    virtual bool ActivateRunningInstance() = 0;
    // Claims the instance for this process; false when another process won the race.
    virtual bool Register() = 0;
    // True once for every activation request that arrived since the last call.
    virtual bool TakeActivationRequest() = 0;
};

// Receivers of the dispatched events: the main form binds its handlers here.
struct TAppEvents {
    std::function<void(int& key, TShiftState shift)> OnKeyDown;
    std::function<void(int& key, TShiftState shift)> OnKeyUp;
    std::function<void(char& key)> OnKeyPress;
    std::function<void(TMouseButton button, TShiftState shift, int x, int y)> OnMouseDown;
    std::function<void(TMouseButton button, TShiftState shift, int x, int y)> OnMouseUp;
    std::function<void()> OnCloseRequest;
    std::function<void()> OnInstanceActivate;
};

class TApplication {
  public:
    std::string Title;
    // Counts as active from the start: dummy and virtual displays send no focus event.
    bool Active = true;
    bool Terminated = false;

    TAppEvents Events;
    TDXTimer* Timer = nullptr; // the timer driven by the idle processing
    // The failure event: a failure that escapes a handler during dispatch or idle work.
    std::function<void(const std::exception&)> OnException;

    void Initialize() { Terminated = false; }
    // The application's own loop: dispatches events and, when none is pending, fires the timer;
    // returns once Terminate was called.
    void Run();
    // Dispatches every pending event; never fires the timer.
    void ProcessMessages();
    // Ends the run for good: the timer never fires again.
    void Terminate();

    // Dispatches one event (the pump's work; public so that a test can deliver an event directly).
    void Dispatch(const TEvent& event);

  private:
    void DispatchGuarded(const TEvent& event);
    void HandleFailure(const std::exception& e);
    void PollInstanceRequests();
};

extern TApplication* Application;
