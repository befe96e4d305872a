// The dialog window mechanism: the windows' places and buttons, the backdrop a window opens over,
// nesting one window over another and back, the hover scan, the dispatch of presses and keys,
// and the main menu's loading steps that pass pictures through the work picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>

#include "platform/Input.h"
#include "shell/Main.h"
#include "windows/WindowsFixture.h"

namespace {

// Tests the window mechanism directly on the window operation object, with plain-coloured pictures
// so that single pixels tell which layer is on top. Opening a window copies its entry to CurWindow
// and prepares a backdrop in WinBackSurface; a frame draws both and scans for the hovered button;
// closing goes back to PrevWindow or to the bare screen. Presses and keys are routed by whether a
// window is open and which screen is behind it. Mouse position, button state and frame time are
// globals shared with the code under test, so the tests set them in a fixed order.
constexpr TPixel ScreenColour = MakePixel(200, 100, 50);
// The screen colour after darkening, each channel losing 164/256 of itself in whole numbers: 200
// loses 128, 100 loses 64 and 50 loses 32, which leaves 72, 36 and 18.
constexpr TPixel DarkScreen = MakePixel(200 - 200 * 164 / 256, 100 - 100 * 164 / 256, 50 - 50 * 164 / 256);

// The expected colour of one pixel laid over another, with alpha out of 255 and each channel
// rounded to the nearest whole number. Black at alpha 60 over a channel of 200 gives 200 * 195 /
// 255 = 152.9, so 153.
TPixel Blend(TPixel over, TPixel under, int alpha) {
    const auto mix = [alpha](int s, int d) {
        return int(std::lround((s * alpha + d * (255 - alpha)) / 255.0));
    };
    return MakePixel(mix(PixelR(over), PixelR(under)), mix(PixelG(over), PixelG(under)),
                     mix(PixelB(over), PixelB(under)));
}

class WindowFramework : public WindowsFixture {
  protected:
    // Dereferences the search result at once, so the id must be that of a listed window.
    const TWinInfo& Entry(std::uint8_t id) { return *windows.FindWindow(id); }
    void Frame() { windows.RenderAndOperateWindows(0.016); }
    // Returns its own copy of the key after the handler has run, so a test can see whether the
    // handler changed it.
    char Press(char key) {
        windows.OperateKeyPress(key);
        return key;
    }
};

struct TPlaceCase {
    std::uint8_t Window;
    std::uint8_t Picture;
    std::size_t Buttons;
    // Left empty for a window without buttons, where it is not compared.
    TWinButton First; // its rectangle relative to the window
};

void PrintTo(const TPlaceCase& c, std::ostream* os) {
    *os << "window " << int(c.Window);
}

class WindowPlaces : public WindowFramework, public ::testing::WithParamInterface<TPlaceCase> {};

// The fixture's pictures are 301 + index wide and 181 + index high, so each index has its own size
// and a window measured by the wrong picture lands elsewhere. The options use picture 47, which is
// 348 by 228 and starts at (226, 186); their first button, at (71, 77) in the window, is therefore
// expected at (297, 263).
TEST_P(WindowPlaces, AreTheirPicturesCentredWithTheButtonRowsMovedAlong) {
    const TPlaceCase& c = GetParam();
    const TWinInfo& w = Entry(c.Window);
    const int width = 301 + c.Picture, height = 181 + c.Picture;
    EXPECT_EQ(w.ImageIndex, c.Picture);
    // Whole-number division: an odd remainder, as with the 355 wide game menu, puts the window at
    // 222 and not 222.5.
    EXPECT_EQ(w.Rect, Bounds((800 - width) / 2, (600 - height) / 2, width, height));
    ASSERT_EQ(w.Buttons.size(), c.Buttons);
    // The help window has no buttons, and front() on an empty list is undefined.
    if (c.Buttons == 0) return;
    const TWinButton& b = w.Buttons.front();
    EXPECT_EQ(b.Id, c.First.Id);
    EXPECT_EQ(b.HighlightImage, c.First.HighlightImage);
    EXPECT_EQ(b.Rect, (TRect{w.Rect.Left + c.First.Rect.Left, w.Rect.Top + c.First.Rect.Top,
                             w.Rect.Left + c.First.Rect.Right, w.Rect.Top + c.First.Rect.Bottom}));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowPlaces,
    ::testing::Values(TPlaceCase{WN_AREYOUSUREQUIT, 77, 2, {1, {79, 130, 139, 157}, false, 42}},
                      TPlaceCase{WN_AREYOUSUREDELETETHISPLAYER, 77, 2, {1, {79, 130, 139, 157}, false, 42}},
                      TPlaceCase{WN_UNABLETOCREATENEWPLAYER, 77, 1, {3, {118, 130, 178, 157}, false, 45}},
                      TPlaceCase{WN_OPTIONS, 47, 6, {5, {71, 77, 96, 100}, false, 8}},
                      TPlaceCase{WN_HIGHSCORES, 49, 2, {3, {167, 436, 255, 466}, false, 50}},
                      TPlaceCase{WN_DELETEHIGHSCORESLIST, 77, 2, {1, {79, 130, 139, 157}, false, 42}},
                      TPlaceCase{WN_CONTINUESAVEDGAME, 53, 2, {1, {79, 105, 139, 132}, false, 42}},
                      TPlaceCase{WN_GAMEMENU, 54, 5, {10, {32, 50, 212, 80}, false, 55}},
                      TPlaceCase{WN_HELP, 61, 0, {}},
                      TPlaceCase{WN_CONGRATULATIONS, 76, 1, {3, {137, 280, 227, 310}, false, 50}}),
    [](const auto& p) { return "Window" + std::to_string(p.param.Window); });

TEST_F(WindowFramework, AWindowOpenedFromAScreenShowsOverADarkenedCopyOfIt) {
    for (bool buttonHeld : {false, true}) {
        SCOPED_TRACE(buttonHeld ? "opened by a press still held" : "button up");
        // Makes the second round open from a bare screen again, and not as a nested window.
        windows.WinExists = false;
        Screen().Fill(ScreenColour);
        // A press that opened the window must not also work a button in it, so clicks stay barred
        // while the button is held.
        game.MouseButtonHeld = buttonHeld;
        fake.Display.Cursor = {300, 200};
        windows.Hint.Visible = true;
        windows.DisplayWindow(WN_HIGHSCORES, true);

        EXPECT_TRUE(windows.WinExists);
        EXPECT_EQ(windows.CurWindow.NameVar, WN_HIGHSCORES);
        EXPECT_EQ(windows.CurWindow.Rect, Entry(WN_HIGHSCORES).Rect);
        EXPECT_FALSE(windows.HasPrevWindow);
        EXPECT_EQ(windows.CurWindow.ClicksAllowed, !buttonHeld);
        EXPECT_FALSE(windows.Hint.Visible);
        EXPECT_TRUE(windows.Hint.Rebuild);
        // One pixel left of the real cursor, so that the button under a mouse at rest is still
        // found when the window opens.
        EXPECT_EQ(MousePos, (TPoint{299, 200})) << "the next frame sees a movement";
        EXPECT_EQ(windows.WinBackSurface->Pixel(0, 0), DarkScreen);

        Frame();
        const TRect& r = windows.CurWindow.Rect;
        // The corner pixel belongs to the window and its left neighbour to the backdrop, which
        // pins down the edge as well as both colours.
        EXPECT_EQ(Screen().Pixel(r.Left, r.Top), WindowColour(49));
        EXPECT_EQ(Screen().Pixel(r.Left - 1, r.Top), DarkScreen);
    }
}

TEST_F(WindowFramework, AnUnknownWindowOpensNothingButStillRefreshesTheMouseAndHint) {
    fake.Display.Cursor = {50, 60};
    windows.Hint.Visible = true;
    windows.DisplayWindow(10, true);
    EXPECT_FALSE(windows.WinExists);
    EXPECT_EQ(windows.CurWindow.NameVar, WN_NONE);
    EXPECT_FALSE(windows.Hint.Visible);
    // The mouse is set one pixel off the cursor here too, although no window came of the call.
    EXPECT_EQ(MousePos, (TPoint{49, 60}));
}

// The clear-scores question over the high scores, off the game screen: the high-score window's
// place is dimmed; closing the question brings the high scores back, closing those the menu.
TEST_F(WindowFramework, ANestedWindowOffTheGameDimsTheFirstAndGivesItBackWhenClosed) {
    Screen().Fill(ScreenColour);
    windows.DisplayWindow(WN_HIGHSCORES, true);
    // The nested window's backdrop is made from what is on the screen, so the high scores have to
    // be drawn before the question opens.
    Frame();
    // A copy, not a reference: the next DisplayWindow replaces CurWindow and its rectangle.
    const TRect first = windows.CurWindow.Rect;
    windows.DisplayWindow(WN_DELETEHIGHSCORESLIST, false);

    EXPECT_EQ(windows.CurWindow.NameVar, WN_DELETEHIGHSCORESLIST);
    EXPECT_TRUE(windows.HasPrevWindow);
    EXPECT_EQ(windows.PrevWindow.NameVar, WN_HIGHSCORES);
    const TSurface& back = *windows.WinBackSurface;
    // Black at alpha 60 over the first window leaves 195/255 of its colour, about three quarters.
    EXPECT_EQ(back.Pixel(first.Left, first.Top), Blend(MakePixel(0, 0, 0), WindowColour(49), 60));
    EXPECT_EQ(back.Pixel(first.Left - 1, first.Top), DarkScreen) << "the rest stays as the frame was";

    const std::uint32_t before = fake.Clock.Now;
    windows.CloseWindow(WN_DELETEHIGHSCORESLIST);
    EXPECT_TRUE(windows.WinExists);
    EXPECT_EQ(windows.CurWindow.NameVar, WN_HIGHSCORES);
    EXPECT_FALSE(windows.HasPrevWindow);
    // Going back to the first window waits 100 ms on the fake clock. LastFrameTime is moved along
    // with it, or the next frame would count the wait as time played.
    EXPECT_EQ(fake.Clock.Now - before, 100u);
    EXPECT_EQ(LastFrameTime, fake.Clock.Now - 5) << "the pause is no frame time";

    windows.CloseWindow(WN_HIGHSCORES);
    EXPECT_FALSE(windows.WinExists);
    EXPECT_EQ(windows.CurWindow.NameVar, WN_NONE);
    EXPECT_EQ(game.CursorKind, CK_ARROW);
    EXPECT_EQ(Screen().Pixel(first.Left - 1, first.Top), DarkScreen) << "the backdrop is back on the screen";
}

// The options over the game menu: the game menu's picture at alpha 180 over the darkened game.
TEST_F(WindowFramework, ANestedWindowInTheGameShowsTheFirstWindowFadedOverTheDarkenedGame) {
    // Must be set before the windows open: on the game screen the backdrop is blended differently
    // from the menu's.
    game.ScreenType = ST_GAME;
    Screen().Fill(ScreenColour);
    windows.DisplayWindow(WN_GAMEMENU, true);
    Frame();
    const TRect first = windows.CurWindow.Rect;
    windows.DisplayWindow(WN_OPTIONS, false);

    EXPECT_EQ(windows.CurWindow.NameVar, WN_OPTIONS);
    EXPECT_EQ(windows.PrevWindow.NameVar, WN_GAMEMENU);
    // At alpha 180 the game menu gives about 71 percent of the colour and the darkened game the
    // rest. Outside the menu's rectangle only the darkened game is left.
    EXPECT_EQ(windows.WinBackSurface->Pixel(first.Left, first.Top), Blend(WindowColour(54), DarkScreen, 180));
    EXPECT_EQ(windows.WinBackSurface->Pixel(first.Left - 1, first.Top), DarkScreen);
    EXPECT_TRUE(windows.WinExists);

    windows.CloseWindow(WN_OPTIONS);
    EXPECT_EQ(windows.CurWindow.NameVar, WN_GAMEMENU);
    windows.CloseWindow(WN_GAMEMENU);
    EXPECT_FALSE(windows.WinExists);
    EXPECT_EQ(game.CursorKind, CK_NONE) << "the game shows no cursor";
}

struct THoverCase {
    const char* Name;
    TPoint Mouse; // relative to the game menu's top-left corner
    bool Moved;
    // 0 can mean none because no button of the game menu has that id.
    std::uint8_t Expected; // button id, 0 for none
};

void PrintTo(const THoverCase& c, std::ostream* os) {
    *os << c.Name;
}

class WindowHover : public WindowFramework, public ::testing::WithParamInterface<THoverCase> {};

TEST_P(WindowHover, TakesTheFirstButtonWhoseRectangleWithItsEdgesHoldsTheMouse) {
    const THoverCase& c = GetParam();
    windows.DisplayWindow(WN_GAMEMENU, true);
    const TRect& r = windows.CurWindow.Rect;
    // Every case begins with a hovered button, so an expected 0 shows that the old hover was
    // cleared and not just that none was found.
    Hover({r.Left + 100, r.Top + 60}); // over Continue first
    Frame();
    ASSERT_TRUE(windows.CurWindow.ButtonHovered);
    Hover({r.Left + c.Mouse.X, r.Top + c.Mouse.Y});
    // Set after Hover, so that the case's own value is what the frame sees. The hover scan runs
    // only when this is true.
    MouseMoved = c.Moved;
    Frame();
    const std::uint8_t hovered = windows.CurWindow.ButtonHovered ? windows.CurWindow.HoverButton.Id : 0;
    EXPECT_EQ(hovered, c.Expected);
    EXPECT_EQ(game.CursorKind, c.Expected ? CK_HOVER : CK_ARROW);
    // The flag on each button has to agree with HoverButton, so that no earlier button stays lit.
    for (const TWinButton& b : windows.CurWindow.Buttons)
        EXPECT_EQ(b.Hovered, b.Id == c.Expected) << "button " << int(b.Id);
}

// Continue covers 32 to 212 across and 50 to 80 down, edges included: (212, 80) still hits it and
// (213, 60) does not. 81 falls in the gap before the next row at 83. The still mouse is at (100,
// 200), well below Continue, yet button 10 stays hovered because no scan runs.
INSTANTIATE_TEST_SUITE_P(Windows, WindowHover,
                         ::testing::Values(THoverCase{"LeftTopCorner", {32, 50}, true, 10},
                                           THoverCase{"RightBottomCorner", {212, 80}, true, 10},
                                           THoverCase{"JustRightOfIt", {213, 60}, true, 0},
                                           THoverCase{"JustAboveIt", {100, 49}, true, 0},
                                           THoverCase{"BetweenTwoRows", {100, 81}, true, 0},
                                           THoverCase{"NextRowsTopEdge", {100, 83}, true, 11},
                                           THoverCase{"LastRowsBottomEdge", {212, 212}, true, 14},
                                           THoverCase{"AStillMouseKeepsTheLastHover", {100, 200}, false, 10}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(WindowFramework, APressUnderAWindowGoesToNoScreen) {
    game.ScreenType = ST_GAME;
    // With mouse control on, a left press on the bare game screen would set MouseButtonHeld; only
    // the open window prevents it here.
    game.MouseControl = true;
    windows.DisplayWindow(WN_GAMEMENU, true);
    Hover({0, 0});
    Frame();
    ASSERT_FALSE(windows.CurWindow.ButtonHovered);
    windows.OperateMouseDown(0, 0, MB_LEFT);
    EXPECT_EQ(MouseButtonState, 1);
    EXPECT_EQ(game.MouseButtonHeld, 0) << "the game's held button is not the window's press";
    EXPECT_TRUE(windows.WinExists);
}

struct TGamePressCase {
    const char* Name;
    std::uint8_t Button;
    // ButtonState is the general left-button state, set under either control. Held is the game's
    // own and also needs mouse control.
    bool MouseControl;
    // Expected:
    std::uint8_t ButtonState;
    std::uint8_t Held;
};

void PrintTo(const TGamePressCase& c, std::ostream* os) {
    *os << c.Name;
}

class GamePress : public WindowFramework, public ::testing::WithParamInterface<TGamePressCase> {};

TEST_P(GamePress, HoldsTheDropOnlyForTheLeftButtonUnderMouseControl) {
    const TGamePressCase& c = GetParam();
    game.ScreenType = ST_GAME;
    game.MouseControl = c.MouseControl;
    windows.OperateMouseDown(0, 0, c.Button);
    EXPECT_EQ(MouseButtonState, c.ButtonState);
    EXPECT_EQ(game.MouseButtonHeld, c.Held);
}

INSTANTIATE_TEST_SUITE_P(Windows, GamePress,
                         ::testing::Values(TGamePressCase{"LeftUnderMouseControl", MB_LEFT, true, 1, 1},
                                           TGamePressCase{"LeftUnderKeyboardControl", MB_LEFT, false, 1, 0},
                                           TGamePressCase{"Right", MB_RIGHT, true, 0, 0},
                                           TGamePressCase{"Middle", MB_MIDDLE, true, 0, 0}),
                         [](const auto& p) { return std::string(p.param.Name); });

struct TKeyCase {
    const char* Name;
    std::uint8_t Screen;
    std::uint8_t Window; // shown before the key, 0 none
    char Key;
    bool FinaleRuns;
    // Expected:
    std::uint8_t WindowAfter;
    bool PauseClock; // the pause clock runs afterwards
};

void PrintTo(const TKeyCase& c, std::ostream* os) {
    *os << c.Name;
}

class KeyDispatch : public WindowFramework, public ::testing::WithParamInterface<TKeyCase> {};

TEST_P(KeyDispatch, EscClosesTheWindowOrOpensTheGameMenu) {
    const TKeyCase& c = GetParam();
    game.ScreenType = c.Screen;
    // Finished is 0 while the finale runs, and Esc must then not open the game menu.
    game.Finale.eff.Finished = c.FinaleRuns ? 0 : 1;
    game.HintBox.Active = 1; // a level-start wait
    fake.Display.Cursor = {123, 456};
    if (c.Window != WN_NONE) windows.DisplayWindow(c.Window, true);
    // The menu was opened directly and not by Esc, so the test starts the pause clock itself to
    // have something for the closing key to stop.
    if (c.Window == WN_GAMEMENU) game.StartPauseTimer();

    EXPECT_EQ(Press(c.Key), c.Key) << "the key is passed on unchanged";
    EXPECT_EQ(windows.WinExists, c.WindowAfter != WN_NONE);
    EXPECT_EQ(windows.CurWindow.NameVar, c.WindowAfter);
    EXPECT_EQ(game.PauseEff.PauseTiming != 0, c.PauseClock);
    // Holds during the finale as well, where Esc opens no menu.
    if (c.Screen == ST_GAME && c.Window == WN_NONE && c.Key == 27) {
        EXPECT_EQ(game.HintBox.Active, 0) << "Esc ends the level-start wait in any case";
    }
    if (c.WindowAfter == WN_GAMEMENU && c.Window == WN_NONE) {
        // The player's cursor place is kept before the cursor is moved to the middle of the menu,
        // which for a 355 by 235 window at (222, 182) is (399, 299).
        EXPECT_EQ(SavedCursorPos, (TPoint{123, 456}));
        const TRect& r = windows.CurWindow.Rect;
        EXPECT_EQ(fake.Display.Cursor, (TPoint{r.Left + r.Width() / 2, r.Top + r.Height() / 2}));
    }
}

// Esc closes an open window whatever the screen, and opens one only on the game screen. Enter and
// letters do neither. The pause clock runs afterwards only in the case where Esc opened the game
// menu.
INSTANTIATE_TEST_SUITE_P(
    Windows, KeyDispatch,
    ::testing::Values(
        TKeyCase{"EscClosesAWindow", ST_MAINMENU, WN_HIGHSCORES, 27, false, WN_NONE, false},
        TKeyCase{"OtherKeysLeaveAWindow", ST_MAINMENU, WN_HIGHSCORES, 'x', false, WN_HIGHSCORES, false},
        TKeyCase{"EnterLeavesAWindow", ST_MAINMENU, WN_OPTIONS, 13, false, WN_OPTIONS, false},
        TKeyCase{"EscOnTheGameMenuStopsThePauseClock", ST_GAME, WN_GAMEMENU, 27, false, WN_NONE, false},
        TKeyCase{"EscInTheGameOpensTheGameMenu", ST_GAME, WN_NONE, 27, false, WN_GAMEMENU, true},
        TKeyCase{"EscDuringTheFinaleOpensNothing", ST_GAME, WN_NONE, 27, true, WN_NONE, false},
        TKeyCase{"OtherKeysInTheGame", ST_GAME, WN_NONE, 'p', false, WN_NONE, false},
        TKeyCase{"EscOnTheMainMenu", ST_MAINMENU, WN_NONE, 27, false, WN_NONE, false}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(WindowFramework, AFailingFrameIsLoggedWithTheWindowOrTheHelpPage) {
    windows.DisplayWindow(WN_HIGHSCORES, true);
    // An empty picture makes drawing the window fail. The frame must catch that and name the
    // window, here number 5, in the log.
    form.WinImagesList[49].Picture = TSurface{};
    Frame();
    logCheck.Expect("RenderAndOperateWindows, NameVar: 5");
    // Only the id is changed, without opening the help properly, so that the failing frame takes
    // the help branch and logs the page in place of the window's number.
    windows.CurWindow.NameVar = WN_HELP;
    windows.Help.PageNdx = 3;
    Frame(); // the help window without its picture
    logCheck.Expect("RenderAndOperateWindows, WN_HELP, PageNdx: 3");
}

// The work, load and snapshot pictures and the menu masks are released, while the two back
// surfaces must still be there afterwards.
TEST_F(WindowFramework, FreeResourcesReleasesThePicturesButNotTheDisplaysSurfaces) {
    windows.FreeResources();
    EXPECT_FALSE(windows.WorkDIB);
    EXPECT_FALSE(windows.LoadDIB);
    EXPECT_FALSE(windows.SnapshotDIB);
    EXPECT_FALSE(windows.MainMenu.Items.front().Mask);
    EXPECT_TRUE(windows.MenuBackSurface);
    EXPECT_TRUE(windows.WinBackSurface);
}

// The pictures step of the menu's loading passes data6 and data5 through the work picture: a file
// that fails must not hand on the picture of the file before it.
TEST_F(WindowFramework, AMissingPictureAtTheMenusLoadingLeavesItsTargetAsItWas) {
    // The loading frame draws its bar from pictures 3 and 4, so both are needed before it runs.
    SetPicture(3, 273, 70, MakePixel(255, 0, 0)); // the loading bar
    SetPicture(4, 273, 70, MakePixel(0, 0, 255));
    for (int missing : {5, 6}) {
        SCOPED_TRACE("data" + std::to_string(missing) + " missing");
        // Starts each round with an empty folder, so that the file copied for the round before
        // cannot stand in for the missing one.
        std::filesystem::remove_all(fake.PathOf("data"));
        std::filesystem::create_directories(fake.PathOf("data"));
        const int present = missing == 5 ? 6 : 5;
        const std::string name = "data" + std::to_string(present) + ".dtx";
        fake.CopyIntoProgramFolder(std::string(VELTRIX_PROGRAM_DIR) + "/data/" + name, "data/" + name);
        for (auto& background : game.Backgrounds)
            background = std::make_unique<TDIB>();
        // A small marker picture: a width of 7 afterwards means the target was left alone, a
        // greater one that data6 was loaded into it.
        const TSurface levelImages(7, 7, MakePixel(1, 2, 3));
        form.WinImagesList[39].Picture = levelImages;

        TEffectRecord& e = windows.MainMenu.eff;
        // Puts the menu straight at step 3 with its wait over, so one frame does the picture
        // loading without the earlier steps or any clock time.
        e = TEffectRecord{};
        e.Var1 = MM_LOADING;
        e.Started = 1;
        e.Frame = 3;
        e.StateFlag = 1; // the wait has passed: this frame loads
        windows.RenderAndOperateMainMenu(0.016);
        // The step moves on to 7 even with files missing; a failed load must not hold up the menu.
        ASSERT_EQ(e.Frame, 7);

        if (missing == 6) {
            EXPECT_EQ(form.WinImagesList[39].Picture.Pixels(), levelImages.Pixels());
            EXPECT_EQ(windows.WorkDIB->Width(), 800) << "the level pack's backdrop";
        } else {
            EXPECT_GT(form.WinImagesList[39].Picture.Width(), 7);
            EXPECT_TRUE(windows.WorkDIB->Surface.Empty()) << "not the level images instead of the backdrop";
        }
    }
    // The common start of the messages, which fits every file that failed to load in either round.
    logCheck.Expect("LoadDIBFromFile, data\\data"); // the stage backgrounds and the missing file
}

} // namespace
