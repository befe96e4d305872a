// The input-state set: keyboard keys and joystick directions folded into a few game states.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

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

// Virtual-key codes of the keys the game names (letters and digits are their ASCII capitals).
enum : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18, // Alt
    VK_PAUSE = 19,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_LWIN = 91,
    VK_RWIN = 92,
    VK_NUMPAD0 = 96, // VK_NUMPAD0 + n for numeric-pad n
    VK_MULTIPLY = 106,
    VK_ADD = 107,
    VK_SUBTRACT = 109,
    VK_DECIMAL = 110,
    VK_DIVIDE = 111,
    VK_F1 = 112, // VK_F1 + n - 1 for Fn
    VK_F2 = 113,
};

// Joystick 0 as the input component sees it: axes scaled to -Range..Range, buttons by number.
struct TJoystickState {
    bool Present = false;
    int X = 0;
    int Y = 0;
    std::uint32_t Buttons = 0; // bit n: button n + 1
};

// Where the key and joystick states come from: the window system, or a test.
class IInputBackend {
  public:
    virtual ~IInputBackend() = default;
    virtual bool IsKeyDown(int vk) = 0;
    virtual TJoystickState Joystick() = 0;
};

// The state of one key right now, as the old platform's asynchronous key-state query.
bool IsKeyDown(int vk);

struct TDXInputBinding {
    TDXInputState State;
    std::array<int, 3> Keys; // 0: no key
};

// The keyboard bindings stored with the main form, up to three keys per state.
inline const std::vector<TDXInputBinding>& DefaultKeyBindings() {
    static const std::vector<TDXInputBinding> bindings = {
        {isUp, {'K', VK_UP, VK_NUMPAD0 + 8}},
        {isDown, {'J', VK_DOWN, VK_NUMPAD0 + 2}},
        {isLeft, {'H', VK_LEFT, VK_NUMPAD0 + 4}},
        {isRight, {'L', VK_RIGHT, VK_NUMPAD0 + 6}},
        {isButton1, {'Z', VK_SPACE, 0}},
        {isButton2, {'X', VK_RETURN, 0}},
        {isButton9, {VK_F2, 0, 0}},
    };
    return bindings;
}

// Sampled by the main loop from the keyboard and joystick 0 (Update); between two updates the
// state set keeps its value.
class TDXInput {
  public:
    TDXInputStates States;
    std::vector<TDXInputBinding> Keyboard = DefaultKeyBindings();
    bool KeyboardEnabled = true;
    bool JoystickEnabled = true;
    bool ActiveOnly = true;
    int JoystickRange = 1000;  // axes are scaled to -Range..Range
    int JoystickDeadZone = 50; // percent of the range inside which an axis counts as centred

    // Refreshes the state set; with ActiveOnly it is empty while the application is inactive.
    void Update();
};
