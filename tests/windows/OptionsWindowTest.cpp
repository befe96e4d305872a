// The options window: its sliders, toggles, pages and Done, pressed as a player presses them.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/Files.h"
#include "windows/DialogHarness.h"

namespace {

// Drives the options window on a fake display and checks what its controls write to the shared
// options and when the display follows. SetUp opens the window over the main menu with known
// volumes; the tests then move the mouse, run frames and press buttons by id. Sliders and toggles
// change Common() at once, while a new display mode waits for Done, and config.txt is read back
// after the form's Close. Next and Done stand on both pages, the two control buttons on page 2
// alone.
enum : std::uint8_t {
    Done = 4,
    FullScreen = 5,
    Music = 6,
    Sound = 7,
    Depth = 8,
    Next = 17,
    Keys = 81,
    Mouse = 82
};

class OptionsWindow : public ::testing::Test {
  protected:
    TDialogHarness h;
    void SetUp() override {
        h.Common().ScreenType = ST_MAINMENU;
        // The volumes must be set before PlaceOptionsKnobs: 60 puts the music knob at offset 66
        // (60 * 110 / 100) and 80 the sound knob at 88.
        h.Common().MusicVolume = 60;
        h.Common().SoundEffectsVolume = 80;
        h.Windows().PlaceOptionsKnobs();
        h.Show(WN_OPTIONS);
    }
    const TRect& Window() { return h.Shown().Rect; }
    // A knob's position is its left edge, so half the width of picture 9 is taken off where its
    // centre belongs on the track.
    int KnobHalf() { return h.Form().PngImageCollection[9].Picture.Width() / 2; }
};

// A press on a slider at window x, as the player clicks on the slider's row.
struct TSliderCase {
    // X counts from the window's left edge. Offset is X - 138 held within 0 to 110, and Volume is
    // Offset * 100 / 110 rounded: x 149 gives 11, then 10.
    int X;
    int Offset;
    int Volume;
};

void PrintTo(const TSliderCase& c, std::ostream* os) {
    *os << "x " << c.X;
}

class OptionsSlider : public OptionsWindow, public ::testing::WithParamInterface<TSliderCase> {};

TEST_P(OptionsSlider, APressPutsTheKnobThereAndTheVolumeFollows) {
    const TSliderCase& c = GetParam();
    for (std::uint8_t slider : {Music, Sound}) {
        const TPoint centre = h.ButtonCentre(slider);
        // Press takes only a button id, so the x under test is set beforehand, with a frame for
        // the window to take in the mouse's new place.
        h.MoveMouse({Window().Left + c.X, centre.Y});
        h.Frame();
        h.Press(slider);
        TWinOperation& w = h.Windows();
        if (slider == Music) {
            EXPECT_EQ(w.MusicKnobOffset, c.Offset);
            EXPECT_EQ(h.Common().MusicVolume, c.Volume);
            EXPECT_EQ(w.MusicKnobPos,
                      (TPoint{Window().Left + 138 + c.Offset - KnobHalf(), Window().Top + 123}));
        } else {
            EXPECT_EQ(w.SoundKnobOffset, c.Offset);
            EXPECT_EQ(h.Common().SoundEffectsVolume, c.Volume);
            EXPECT_EQ(w.SoundKnobPos,
                      (TPoint{Window().Left + 138 + c.Offset - KnobHalf(), Window().Top + 169}));
        }
    }
}

// The slider's rectangle runs from x 128 to 256 of the window; the knob only from 138 to 248.
INSTANTIATE_TEST_SUITE_P(Windows, OptionsSlider,
                         ::testing::Values(TSliderCase{128, 0, 0}, TSliderCase{137, 0, 0},
                                           TSliderCase{138, 0, 0}, TSliderCase{139, 1, 1},
                                           TSliderCase{149, 11, 10}, TSliderCase{193, 55, 50},
                                           TSliderCase{247, 109, 99}, TSliderCase{248, 110, 100},
                                           TSliderCase{250, 110, 100}, TSliderCase{256, 110, 100}));

TEST_F(OptionsWindow, TheKnobFollowsAHeldButtonOnlyWhileTheMouseStaysOnTheSlider) {
    const int y = h.ButtonCentre(Music).Y;
    h.MoveMouse({Window().Left + 150, y});
    h.Frame();
    h.LeftDown();
    h.Frame();
    EXPECT_EQ(h.Windows().MusicKnobOffset, 12);
    h.MoveMouse({Window().Left + 200, y});
    h.Frame();
    EXPECT_EQ(h.Windows().MusicKnobOffset, 62);
    // 62 * 100 / 110 is 56.4, so the volume becomes 56.
    EXPECT_EQ(h.Common().MusicVolume, 56);
    // Off the slider's row the knob stays where it was left.
    h.MoveMouse({Window().Left + 230, y + 40});
    h.Frame();
    // On the slider's row, x 230 would have given 92.
    EXPECT_EQ(h.Windows().MusicKnobOffset, 62);
    h.LeftUp();
    h.MoveMouse({Window().Left + 240, y});
    h.Frame();
    EXPECT_EQ(h.Windows().MusicKnobOffset, 62) << "a released button drags nothing";
    EXPECT_EQ(h.Common().MusicVolume, 56);
}

TEST_F(OptionsWindow, AButtonHeldSinceBeforeTheWindowOpenedDragsNothing) {
    h.Windows().CurWindow.ClicksAllowed = false; // what the opening press leaves until its release
    const int y = h.ButtonCentre(Music).Y;
    h.MoveMouse({Window().Left + 150, y});
    h.Frame();
    // Sets the held state without sending a press, so only dragging is tried. x 200 would give
    // offset 62 and volume 56; SetUp's 66 and 60 must remain.
    MouseButtonState = 1;
    h.MoveMouse({Window().Left + 200, y});
    h.Frame();
    EXPECT_EQ(h.Windows().MusicKnobOffset, 66);
    EXPECT_EQ(h.Common().MusicVolume, 60);
}

// Keyboard and mouse control from each start, pressed once.
struct TControlCase {
    bool Keyboard, Mouse;
    std::uint8_t Button;
    bool KeyboardAfter, MouseAfter;
};

void PrintTo(const TControlCase& c, std::ostream* os) {
    *os << "keyboard " << c.Keyboard << " mouse " << c.Mouse << " button " << int(c.Button);
}

class OptionsControls : public OptionsWindow, public ::testing::WithParamInterface<TControlCase> {};

// A press flips its own control, and if that would leave both off, the other is turned on: from
// keyboard only, Keys gives mouse only.
TEST_P(OptionsControls, AreNeverBothOff) {
    const TControlCase& c = GetParam();
    h.Common().KeyboardControl = c.Keyboard;
    h.Common().MouseControl = c.Mouse;
    h.Press(Next);
    // Keys and Mouse are buttons of page 2, so the test stops here if the page did not change.
    ASSERT_EQ(h.Shown().PageValue, 2);
    h.Press(c.Button);
    EXPECT_EQ(h.Common().KeyboardControl, c.KeyboardAfter);
    EXPECT_EQ(h.Common().MouseControl, c.MouseAfter);
}

INSTANTIATE_TEST_SUITE_P(Windows, OptionsControls,
                         ::testing::Values(TControlCase{true, true, Keys, false, true},
                                           TControlCase{true, false, Keys, false, true},
                                           TControlCase{false, true, Keys, true, true},
                                           TControlCase{true, true, Mouse, true, false},
                                           TControlCase{false, true, Mouse, true, false},
                                           TControlCase{true, false, Mouse, true, true}));

TEST_F(OptionsWindow, NextPageSwapsTheButtonsAndBackPlacesTheKnobsFromTheVolumes) {
    EXPECT_EQ(h.Shown().PageValue, 1);
    h.Press(Next);
    EXPECT_EQ(h.Shown().PageValue, 2);
    std::vector<int> ids;
    for (const TWinButton& b : h.Shown().Buttons)
        ids.push_back(b.Id);
    EXPECT_EQ(ids, (std::vector<int>{Keys, Mouse, Next, Done}));
    // A press on a page-1 place does nothing on page 2.
    const bool full = h.Common().FullScreen;
    // Page 2 has no such button to aim at, so the id goes straight to the window's handler.
    h.Windows().OperateWindowButton(FullScreen);
    EXPECT_EQ(h.Common().FullScreen, full);

    // Changed while page 2 is shown: the knobs would still stand at 66 and 88 if going back did
    // not work them out again.
    h.Common().MusicVolume = 25;
    h.Common().SoundEffectsVolume = 100;
    h.Press(Next);
    EXPECT_EQ(h.Shown().PageValue, 1);
    EXPECT_EQ(h.Windows().MusicKnobOffset, 28); // 27.5 to the even neighbour
    EXPECT_EQ(h.Windows().SoundKnobOffset, 110);
    EXPECT_EQ(h.Windows().MusicKnobPos, (TPoint{Window().Left + 138 + 28 - KnobHalf(), Window().Top + 123}));
}

TEST_F(OptionsWindow, FullScreenAndColourDepthChangeTheOptionsOnly) {
    h.Common().FullScreen = false;
    h.Common().ColorDepths = {"16", "24", "32"};
    // The last entry of the list, so the first press wraps round to 16 and the second moves on to
    // 24.
    h.Common().ColorDepth = "32";
    const int opens = h.Fake.Display.OpenCount;
    h.Press(FullScreen);
    EXPECT_TRUE(h.Common().FullScreen);
    h.Press(Depth);
    EXPECT_EQ(h.Common().ColorDepth, "16");
    h.Press(Depth);
    EXPECT_EQ(h.Common().ColorDepth, "24");
    EXPECT_EQ(h.Fake.Display.OpenCount, opens) << "the display waits for Done";
}

// Done in a window, with each colour depth the options can hold.
struct TDoneCase {
    const char* Depth;
    bool FullScreen; // the option as Done finds it
    int DisplayBits;
    bool Reopens; // the display is set up again
    int BitsAfter;
};

void PrintTo(const TDoneCase& c, std::ostream* os) {
    *os << c.Depth << (c.FullScreen ? " full screen" : " window") << " on " << c.DisplayBits;
}

class OptionsDone : public OptionsWindow, public ::testing::WithParamInterface<TDoneCase> {};

TEST_P(OptionsDone, AppliesAChangedModeAndCloses) {
    const TDoneCase& c = GetParam();
    h.Common().ColorDepth = c.Depth;
    h.Common().FullScreen = c.FullScreen;
    h.Form().DXDraw.BitCount = c.DisplayBits;
    // Counted after the depth is set up, so that only what Done itself opens makes a difference.
    const int opens = h.Fake.Display.OpenCount;
    h.Press(Done);
    EXPECT_EQ(h.Fake.Display.OpenCount > opens, c.Reopens);
    EXPECT_EQ(h.Form().DXDraw.BitCount, c.BitsAfter);
    EXPECT_EQ(h.Form().DXDraw.HasOption(doFullScreen), c.FullScreen);
    EXPECT_EQ(h.ShownId(), WN_NONE) << "Done closes the window";
    // An error inside a frame or a press ends up in the log and not in the test, so the log has to
    // be asked.
    EXPECT_FALSE(h.Logged("RenderAndOperateWindows")) << "nothing failed";
    EXPECT_FALSE(h.Logged("OperateMouseDown"));
}

// DEFAULT and abc hold no number and leave the display at 32 bits. 32 matches what is already set,
// so nothing reopens, while 16 differs and does.
INSTANTIATE_TEST_SUITE_P(Windows, OptionsDone,
                         ::testing::Values(TDoneCase{"DEFAULT", false, 32, false, 32},
                                           TDoneCase{"32", false, 32, false, 32},
                                           TDoneCase{"16", false, 32, true, 16},
                                           TDoneCase{"abc", false, 32, false, 32},
                                           // The full-screen change comes first and applies the depth.
                                           TDoneCase{"16", true, 32, true, 16}));

TEST_F(OptionsWindow, EscKeepsWhatChangedAndLeavesFullScreenForTheNextDone) {
    h.Common().FullScreen = false;
    h.Common().KeyboardControl = true;
    h.Common().MouseControl = true;
    h.Press(FullScreen);
    // x 138 is the left end of the knob's track: offset 0, hence volume 0.
    h.MoveMouse({Window().Left + 138, h.ButtonCentre(Sound).Y});
    h.Frame();
    h.Press(Sound);
    h.Press(Next);
    h.Press(Keys);
    const int opens = h.Fake.Display.OpenCount;
    h.Key(27);
    EXPECT_EQ(h.ShownId(), WN_NONE);
    EXPECT_EQ(h.Fake.Display.OpenCount, opens);
    EXPECT_FALSE(h.Form().DXDraw.HasOption(doFullScreen));
    EXPECT_TRUE(h.Common().FullScreen);
    EXPECT_EQ(h.Common().SoundEffectsVolume, 0);
    EXPECT_FALSE(h.Common().KeyboardControl);

    h.Show(WN_OPTIONS);
    EXPECT_EQ(h.Shown().PageValue, 1) << "every opening starts on page 1";
    // The option has been on since before Esc while the display is still in a window. Done goes by
    // that difference, so it applies the mode although nothing was pressed since the window
    // reopened.
    h.Press(Done);
    EXPECT_TRUE(h.Form().DXDraw.HasOption(doFullScreen));
}

TEST_F(OptionsWindow, TheChangedOptionsAreInConfigTxtAtExit) {
    h.Common().FullScreen = false;
    h.Common().KeyboardControl = true;
    h.Common().MouseControl = false;
    h.Press(FullScreen);
    // x 193 is offset 55 and volume 50; x 149 for the sound below is offset 11 and volume 10.
    h.MoveMouse({Window().Left + 193, h.ButtonCentre(Music).Y});
    h.Frame();
    h.Press(Music);
    h.MoveMouse({Window().Left + 149, h.ButtonCentre(Sound).Y});
    h.Frame();
    h.Press(Sound);
    h.Press(Next);
    // The order matters: from keyboard only, Mouse turns both on and Keys then leaves the mouse
    // alone. The other way round would end with keyboard only.
    h.Press(Mouse);
    h.Press(Keys);
    h.Key(27);
    h.Form().Close();
    const TStringList lines = ReadTextLines(h.Fake.PathOf("config.txt"));
    // Compares whole lines wherever they stand, so the order in the file is free but the spelling
    // of True and False is not.
    auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("FullScreen=True"));
    EXPECT_TRUE(has("MusicVolume=50"));
    EXPECT_TRUE(has("SoundEffectsVolume=10"));
    EXPECT_TRUE(has("KeyboardControl=False"));
    EXPECT_TRUE(has("MouseControl=True"));
}

} // namespace
