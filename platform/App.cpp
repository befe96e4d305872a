/*
 * Moves events from the platform's queue to the handlers bound in Events, and gives the display
 * timer its turn when the queue is empty. Run and ProcessMessages both pass polled events through
 * DispatchGuarded, so a standard exception from a handler goes to HandleFailure. Active and
 * Terminated carry state between the handlers and the loop: focus events switch the first, while
 * Terminate sets the second, which ends Run at its next check.
 */
#include "platform/App.h"

#include <cstdio>

#include "platform/Platform.h"

TApplication* Application = nullptr;

namespace {
// The idle wait between two looks at the queue: short while the timer may fire, longer while it
// cannot (off, or the application inactive); an arriving event ends either wait at once.
constexpr std::uint32_t TimerWaitMs = 1;
constexpr std::uint32_t IdleWaitMs = 20;
} // namespace

void TApplication::Run() {
    IEventSource& events = *Platform().Events;
    while (!Terminated) {
        PollInstanceRequests();
        TEvent event;
        if (events.Poll(event)) {
            DispatchGuarded(event);
            // Going straight back for the next event keeps the timer waiting until the queue is
            // empty, and has Terminated checked between events.
            continue;
        }
        bool fired = false;
        if (Timer != nullptr) {
            try {
                fired = Timer->Idle(Active);
            } catch (const std::exception& e) {
                HandleFailure(e);
            }
        }
        // After a fired timer the queue is looked at again without a wait, and a Terminate from a
        // timer handler ends the loop without one.
        if (fired || Terminated) continue;
        // A timer with ActiveOnly set cannot fire while the application is inactive, so the loop
        // then waits up to 20 ms a round instead of 1.
        const bool timerMayFire = Timer != nullptr && Timer->Enabled && (Active || !Timer->ActiveOnly);
        events.Wait(timerMayFire ? TimerWaitMs : IdleWaitMs);
    }
}

void TApplication::ProcessMessages() {
    IEventSource& events = *Platform().Events;
    events.BeginPump();
    PollInstanceRequests();
    TEvent event;
    while (events.Poll(event))
        DispatchGuarded(event);
}

void TApplication::Terminate() {
    Terminated = true;
    if (Timer != nullptr) Timer->SetEnabled(false);
}

void TApplication::PollInstanceRequests() {
    ISingleInstance* instance = Platform().Instance;
    if (instance != nullptr && instance->TakeActivationRequest())
        Dispatch(TEvent::Of(TEvent::InstanceActivate));
}

void TApplication::HandleFailure(const std::exception& e) {
    // The game logs nothing here; a line on stderr keeps such failures visible to a developer.
    std::fprintf(stderr, "veltrix: unhandled failure: %s\n", e.what());
    if (OnException) OnException(e);
}

void TApplication::DispatchGuarded(const TEvent& event) {
    try {
        Dispatch(event);
    } catch (const std::exception& e) {
        HandleFailure(e);
    }
}

void TApplication::Dispatch(const TEvent& event) {
    switch (event.Kind) {
    case TEvent::KeyDown: {
        // The handler takes the key by reference and may change it; the copy keeps the const event
        // untouched.
        int key = event.Key;
        if (Events.OnKeyDown) Events.OnKeyDown(key, event.Shift);
        break;
    }
    case TEvent::KeyUp: {
        int key = event.Key;
        if (Events.OnKeyUp) Events.OnKeyUp(key, event.Shift);
        break;
    }
    case TEvent::KeyPress: {
        char c = event.Char;
        if (Events.OnKeyPress) Events.OnKeyPress(c);
        break;
    }
    case TEvent::MouseDown:
        if (Events.OnMouseDown) Events.OnMouseDown(event.Button, event.Shift, event.X, event.Y);
        break;
    case TEvent::MouseUp:
        if (Events.OnMouseUp) Events.OnMouseUp(event.Button, event.Shift, event.X, event.Y);
        break;
    case TEvent::FocusGained:
        // A repeated focus event is dropped, so OnActivate runs once per change. Active starts out
        // true, so a first FocusGained with no FocusLost before it does nothing.
        if (Active) break;
        Active = true;
        if (Timer != nullptr && Timer->OnActivate) Timer->OnActivate();
        break;
    case TEvent::FocusLost:
        if (!Active) break;
        Active = false;
        if (Timer != nullptr && Timer->OnDeactivate) Timer->OnDeactivate();
        break;
    case TEvent::CloseRequest:
        if (Events.OnCloseRequest) Events.OnCloseRequest();
        break;
    case TEvent::InstanceActivate:
        if (Events.OnInstanceActivate) Events.OnInstanceActivate();
        break;
    }
}
