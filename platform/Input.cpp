/*
 * Polls the platform's input backend and rebuilds the state set from scratch on each update, so a
 * released key or button drops out without any explicit clearing.
 */
#include "platform/Input.h"

#include "platform/App.h"
#include "platform/Platform.h"

bool IsKeyDown(int vk) {
    return Platform().Input->IsKeyDown(vk);
}

void TDXInput::Update() {
    TDXInputStates states;
    // With no application object yet, input counts as active.
    const bool active = Application == nullptr || Application->Active;
    if (ActiveOnly && !active) {
        States = states;
        return;
    }
    IInputBackend& input = *Platform().Input;
    if (KeyboardEnabled)
        for (const TDXInputBinding& binding : Keyboard)
            for (int key : binding.Keys)
                if (key != 0 && input.IsKeyDown(key)) states.Include(binding.State);
    if (JoystickEnabled) {
        const TJoystickState joy = input.Joystick();
        if (joy.Present) {
            // With the defaults this is 1000 * 50 / 100 = 500; the comparisons are strict, so 500
            // is still centred and 501 counts as right.
            const int dead = JoystickRange * JoystickDeadZone / 100;
            if (joy.X < -dead) states.Include(isLeft);
            if (joy.X > dead) states.Include(isRight);
            if (joy.Y < -dead) states.Include(isUp);
            if (joy.Y > dead) states.Include(isDown);
            // Buttons 1 to 28 map to the button states that follow the four directions.
            for (int b = 0; b < 28; ++b)
                if ((joy.Buttons >> b) & 1u) states.Include(TDXInputState(isButton1 + b));
        }
    }
    States = states;
}
