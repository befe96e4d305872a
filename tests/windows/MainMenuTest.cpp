// The main menu's choices: the hover through the item masks, the arrow keys' tour and Enter, and
// presses that must do nothing while the menu loads or fades.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/Input.h"
#include "windows/WindowsFixture.h"

namespace {

// Calls the menu's hover, key, press and drawing routines directly and reads back the highlighted
// item, the menu's state and the window that opened. Mouse and keyboard change the same
// Highlighted record, so the tests can mix them and check which one wins. Hover and StayStill only
// prepare the mouse; the highlight follows once CalcHighlightedMenuItem or
// RenderAndOperateMainMenu has run. The parameterized suites add their cases to this fixture, and
// the last two tests compare pixels of the drawn menu.
class MainMenu : public WindowsFixture {
  protected:
    std::uint8_t Lit() const { return windows.MainMenu.Highlighted.Id; }
    void Key(int vk) { windows.OperateMainMenuKeyDown(vk); }
    // Copies the whole item, not just its id. The id is cleared first, so an id that no item has,
    // such as MI_NONE, leaves nothing highlighted.
    void Choose(std::uint8_t id) {
        windows.MainMenu.Highlighted.Id = MI_NONE;
        for (const TMenuItem& item : windows.MainMenu.Items)
            if (item.Id == id) windows.MainMenu.Highlighted = item;
    }
};

struct THoverCase {
    const char* Name;
    TPoint Mouse;
    std::uint8_t Expected;
    std::uint8_t WhiteMaskOf = 0; // this item's mask is white under the mouse
};

void PrintTo(const THoverCase& c, std::ostream* os) {
    *os << c.Name;
}

// WithParamInterface adds the parameter beside the fixture, so MainMenu itself stays usable by
// plain TEST_F tests.
class MenuHover : public MainMenu, public ::testing::WithParamInterface<THoverCase> {};

TEST_P(MenuHover, FindsTheLastItemWhoseRectangleAndBlackMaskHoldTheMouse) {
    const THoverCase& c = GetParam();
    // The mask is changed at the mouse's own pixel, so the item is refused there although its
    // rectangle holds the point.
    if (c.WhiteMaskOf != 0) SetMask(c.WhiteMaskOf, c.Mouse.X, c.Mouse.Y, White);
    Hover(c.Mouse);
    windows.CalcHighlightedMenuItem();
    EXPECT_EQ(Lit(), c.Expected);
}

// Rectangles include their left and top edges but not the right and bottom ones: Play holds x =
// 550 and not 551. At (545, 70) Play and Quit overlap and Quit wins, until its mask is white there
// and Play gets the point.
INSTANTIATE_TEST_SUITE_P(
    Windows, MenuHover,
    ::testing::Values(THoverCase{"PlayTopLeft", {233, 9}, MI_PLAY},
                      THoverCase{"PlayLastPixel", {550, 63}, MI_PLAY},
                      THoverCase{"PlayRightEdgeIsOutside", {551, 40}, MI_NONE},
                      THoverCase{"PlayBottomEdgeIsOutside", {400, 93}, MI_NONE},
                      THoverCase{"LeftOfPlay", {232, 40}, MI_NONE},
                      THoverCase{"WhiteMaskPixelIsNotClickable", {400, 40}, MI_NONE, MI_PLAY},
                      THoverCase{"QuitWinsOverPlay", {545, 70}, MI_QUIT},
                      THoverCase{"QuitWinsAtTheOverlapsCorner", {550, 92}, MI_QUIT},
                      THoverCase{"PlayWhereQuitsMaskIsWhite", {545, 70}, MI_PLAY, MI_QUIT},
                      THoverCase{"HelpWinsOverPlay", {240, 80}, MI_HELP},
                      THoverCase{"PlayWhereHelpsMaskIsWhite", {240, 80}, MI_PLAY, MI_HELP},
                      THoverCase{"OptionsLastPixel", {685, 553}, MI_OPTIONS},
                      THoverCase{"OptionsRightEdgeIsOutside", {686, 400}, MI_NONE},
                      THoverCase{"HighScoresBottomEdgeIsOutside", {150, 554}, MI_NONE},
                      THoverCase{"HighScoresTopLeft", {99, 315}, MI_HIGHSCORES},
                      THoverCase{"Nothing", {400, 300}, MI_NONE}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(MainMenu, AStillMouseKeepsTheKeyboardsChoiceAndAMoveReplacesIt) {
    Hover({400, 40});
    windows.CalcHighlightedMenuItem();
    ASSERT_EQ(Lit(), MI_PLAY);
    // The key moves the highlight to Quit while the mouse still lies over Play, so a new search at
    // the same position would wrongly bring Play back.
    Key(VK_RIGHT);
    StayStill();
    windows.CalcHighlightedMenuItem();
    EXPECT_EQ(Lit(), MI_QUIT);
    Hover({400, 300});
    windows.CalcHighlightedMenuItem();
    EXPECT_EQ(Lit(), MI_NONE);
}

TEST_F(MainMenu, AShownWindowTakesTheHighlight) {
    Choose(MI_PLAY);
    // The highlight goes even though the mouse does not move, unlike a choice made with the keys.
    windows.WinExists = true;
    StayStill();
    windows.CalcHighlightedMenuItem();
    EXPECT_EQ(Lit(), MI_NONE);
}

TEST_F(MainMenu, AMissingMaskIsLoggedAndLeavesTheHighlight) {
    Choose(MI_QUIT);
    // An empty TDIB takes the place of a mask while the mouse is over Play. Quit is highlighted
    // beforehand, so a kept highlight differs from both Play and none.
    windows.MainMenu.Items[0].Mask = std::make_shared<TDIB>();
    Hover({400, 40});
    windows.CalcHighlightedMenuItem();
    EXPECT_EQ(Lit(), MI_QUIT);
    logCheck.Expect("CalcHighlightedMenuItem");
}

// With nothing highlighted, either key starts at Play. The sixth press comes back to Play, which
// shows the wrap in both directions.
TEST_F(MainMenu, TheArrowKeysTourTheItemsBothWays) {
    const std::vector<std::uint8_t> right = {MI_PLAY, MI_QUIT, MI_OPTIONS, MI_HIGHSCORES, MI_HELP, MI_PLAY};
    const std::vector<std::uint8_t> left = {MI_PLAY, MI_HELP, MI_HIGHSCORES, MI_OPTIONS, MI_QUIT, MI_PLAY};
    for (const auto& [vk, tour] : {std::pair{VK_RIGHT, right}, std::pair{VK_LEFT, left}}) {
        windows.MainMenu.Highlighted.Id = MI_NONE;
        std::vector<std::uint8_t> seen;
        for (std::size_t i = 0; i < tour.size(); ++i) {
            Key(vk);
            seen.push_back(Lit());
        }
        EXPECT_EQ(seen, tour) << "key " << vk;
    }
    Key(VK_UP);
    EXPECT_EQ(Lit(), MI_PLAY) << "other keys leave the highlight";
}

TEST_F(MainMenu, TheArrowKeysDoNothingUnderAWindowOrOffTheMenu) {
    windows.MainMenu.Highlighted.Id = MI_NONE;
    windows.WinExists = true;
    Key(VK_RIGHT);
    EXPECT_EQ(Lit(), MI_NONE);
    // The window is taken away again, so that the second check depends on the screen type alone.
    windows.WinExists = false;
    game.ScreenType = ST_NAMEENTRY;
    Key(VK_RIGHT);
    EXPECT_EQ(Lit(), MI_NONE);
}

struct TChoiceCase {
    const char* Name;
    std::int16_t MenuState;
    std::uint8_t Item;
    // Expected:
    std::int16_t StateAfter;
    std::uint8_t Window;
};

void PrintTo(const TChoiceCase& c, std::ostream* os) {
    *os << c.Name;
}

class MenuChoice : public MainMenu, public ::testing::WithParamInterface<TChoiceCase> {};

// Enter goes the way of a left press and must choose the same; unlike a press it holds no
// button afterwards, or the options window's sliders would follow the mouse unpressed.
TEST_P(MenuChoice, EnterAndALeftPressChooseTheHighlightedItemOnlyOnceTheMenuIsActive) {
    const TChoiceCase& c = GetParam();
    // Each round sets up everything anew, because the round before may have opened a window or
    // started the fade-out.
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Enter" : "left press");
        windows.WinExists = false;
        windows.CurWindow = TWinInfo{};
        windows.MainMenu.eff.Var1 = c.MenuState;
        // Set so that the high-scores case can show that the choice clears it.
        windows.ShowNewHighScore = true;
        // The 2 is a marker: a left press replaces it with 1, while Enter must leave it alone.
        MouseButtonState = 2;
        Choose(c.Item);
        if (byKey)
            Key(VK_RETURN);
        else
            windows.OperateMouseDown(0, 0, MB_LEFT);
        EXPECT_EQ(windows.MainMenu.eff.Var1, c.StateAfter);
        EXPECT_EQ(windows.WinExists, c.Window != WN_NONE);
        EXPECT_EQ(windows.CurWindow.NameVar, c.Window);
        EXPECT_EQ(MouseButtonState, byKey ? 2 : 1);
        if (c.Window == WN_HIGHSCORES) {
            EXPECT_FALSE(windows.ShowNewHighScore) << "the menu's high scores mark no new entry";
        }
    }
}

// Play opens no window but starts the fade-out; the choices that open a window leave the menu
// active. In the loading and fading states even a highlighted item changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Windows, MenuChoice,
    ::testing::Values(TChoiceCase{"Play", MM_ACTIVE, MI_PLAY, MM_FADEOUT, WN_NONE},
                      TChoiceCase{"Quit", MM_ACTIVE, MI_QUIT, MM_ACTIVE, WN_AREYOUSUREQUIT},
                      TChoiceCase{"HighScores", MM_ACTIVE, MI_HIGHSCORES, MM_ACTIVE, WN_HIGHSCORES},
                      TChoiceCase{"Options", MM_ACTIVE, MI_OPTIONS, MM_ACTIVE, WN_OPTIONS},
                      TChoiceCase{"NoHighlight", MM_ACTIVE, MI_NONE, MM_ACTIVE, WN_NONE},
                      TChoiceCase{"WhileLoading", MM_LOADING, MI_PLAY, MM_LOADING, WN_NONE},
                      TChoiceCase{"DuringTheFadeIn", MM_FADEIN, MI_OPTIONS, MM_FADEIN, WN_NONE},
                      TChoiceCase{"DuringTheFadeOut", MM_FADEOUT, MI_QUIT, MM_FADEOUT, WN_NONE}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(MainMenu, TheActiveMenuDrawsTheHighlightOverItsBackdropAndShowsTheHoverCursor) {
    Hover({400, 40});
    windows.RenderAndOperateMainMenu(0.016);
    EXPECT_EQ(Screen().Pixel(400, 40), form.WinImagesList[6].Picture.Pixel(0, 0));
    EXPECT_EQ(Screen().Pixel(150, 400), MakePixel(0, 90, 0))
        << "the backdrop, whose buttons are drawn once loaded";
    EXPECT_EQ(game.CursorKind, CK_HOVER);
    // Once the mouse is off the item, the backdrop's colour must return at (400, 40), which shows
    // that the highlight was drawn on the screen only and not into the backdrop.
    Hover({400, 300});
    windows.RenderAndOperateMainMenu(0.016);
    EXPECT_EQ(Screen().Pixel(400, 40), MakePixel(0, 90, 0));
    EXPECT_EQ(game.CursorKind, CK_ARROW);
}

// The backdrop is drawn explicitly here, and the top-left pixel of each item's rectangle must then
// match that of its normal picture.
TEST_F(MainMenu, TheLoadedMenusBackdropCarriesTheFiveButtons) {
    windows.DrawMainMenuBackground();
    for (const TMenuItem& item : windows.MainMenu.Items)
        EXPECT_EQ(windows.MenuBackSurface->Pixel(item.Rect.Left, item.Rect.Top),
                  form.WinImagesList[item.NormalImage].Picture.Pixel(0, 0))
            << "item " << int(item.Id);
}

} // namespace
