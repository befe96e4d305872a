// The input-state set: keyboard keys and joystick directions folded into a few game states.
#pragma once

#include <cstdint>

// Bit positions of the state set; the first four give the direction key set (1 Up, 2 Down,
// 4 Left, 8 Right) that the falling figure reads.
enum TDXInputState : std::uint8_t {
    isUp = 0,
    isDown = 1,
    isLeft = 2,
    isRight = 3,
    isButton1 = 4,
    isButton2 = 5,
    isButton9 = 12,
};

struct TDXInputStates {
    std::uint32_t Bits = 0;
    bool Has(TDXInputState s) const { return (Bits >> s) & 1u; }
    void Include(TDXInputState s) { Bits |= 1u << s; }
    void Exclude(TDXInputState s) { Bits &= ~(1u << s); }
    bool IsEmpty() const { return Bits == 0; }
    // The direction key set: 1 Up, 2 Down, 4 Left, 8 Right.
    std::uint8_t Directions() const { return std::uint8_t(Bits & 0x0Fu); }
};

// Sampled by the main loop from the keyboard and joystick; the backend that fills it lives with
// the application layer.
class TDXInput {
  public:
    TDXInputStates States;
};
