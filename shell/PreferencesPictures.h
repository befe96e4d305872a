// The pictures of the preferences dialog, as the dialog reads them from the program folder and
// the picture generator paints them: the keyboard choice, the mouse choice and the OK button,
// whose three looks (normal, lit, pressed) lie one under the other.
// Header-only, so the generator can use it without linking the game.
#pragma once

#include <array>

struct TPreferencesPicture {
    const char* Name;
    int Width;
    int Height;
    const char* File; // in the program folder
};

namespace PreferencesPic {
inline constexpr int Keyboard = 0;
inline constexpr int Mouse = 1;
inline constexpr int OkButton = 2;
} // namespace PreferencesPic

inline constexpr int OkButtonWidth = 89;
inline constexpr int OkButtonHeight = 30;
enum class TOkButtonLook { Normal, Lit, Pressed };
inline constexpr int OkButtonLooks = 3;

inline constexpr auto PreferencesPictures = std::to_array<TPreferencesPicture>({
    {"Keyboard", 225, 101, "Form\\Preferences\\Image1-Keyboard.png"},
    {"Mouse", 265, 90, "Form\\Preferences\\Image2-Mouse.png"},
    {"OkButton", OkButtonWidth, OkButtonHeight* OkButtonLooks, "Form\\Preferences\\PngBitBtn1-OK.png"},
});
