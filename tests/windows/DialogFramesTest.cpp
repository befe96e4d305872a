// Frames of every dialog window over the screen it opens from, a button hovered, saved as PNG in
// the test's output folder for review (game/Windows-DialogFrames.Saved-<name>/<name>.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>

#include "windows/DialogHarness.h"

namespace {

// A case opens its windows in list order, then runs AfterOpen, then hovers the button, and the
// frame drawn after that is the one saved.
struct TFrameCase {
    const char* Name;
    std::uint8_t Screen;
    std::vector<std::uint8_t> Opened; // the first over the screen, the others nested
    // Zero skips the hover and leaves the mouse where it is.
    std::uint8_t Hovered;             // the button under the mouse
    // May be null. Otherwise it runs once all the listed windows are open, because it changes the
    // window that Show has just made current.
    std::function<void(TDialogHarness&)> AfterOpen;
};

// GoogleTest finds this by argument lookup and prints the case name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const TFrameCase& c, std::ostream* os) {
    *os << c.Name;
}

class DialogFrames : public ::testing::TestWithParam<TFrameCase> {};

// What the screen under the window shows: the menu's background, or the running game.
void ShowScreen(TDialogHarness& h, std::uint8_t screen) {
    // The game screen needs a real level behind the window, so one is entered and run for 40
    // passes of the main loop.
    if (screen == ST_GAME) {
        h.EnterLevel(1, 1);
        h.RunFor(40);
        return;
    }
    // No frame is run for the other screens, so the background is drawn straight onto the surface.
    // This has to happen before the first window opens, since that window takes its darkened copy
    // from what is there.
    h.Common().ScreenType = screen;
    h.Form().DXDraw.Surface.Draw(0, 0, *h.Windows().MenuBackSurface, false);
}

TEST_P(DialogFrames, Saved) {
    const TFrameCase& c = GetParam();
    TDialogHarness h;
    // Fixed scores, options and volumes give each run the same contents to draw.
    h.Common().HighScores = {
        {"ANNA", 48210, "HARD", "1-1", "9-4"},  {"BEN", 30950, "NORMAL", "3-1", "7-2"},
        {"CLARA", 12000, "EASY", "1-1", "4-5"}, {"DAVID", 9870, "NORMAL", "1-1", "3-3"},
        {"EVA", 560, "EASY", "1-1", "1-2"},
    };
    h.Common().ColorDepths = {"16", "32"};
    h.Common().ColorDepth = "32";
    h.Common().MusicVolume = 60;
    h.Common().SoundEffectsVolume = 25;
    h.Common().FullScreen = true;
    h.Common().KeyboardControl = true;
    h.Common().MouseControl = false;
    // Called once the volumes above are assigned directly, and before any window opens.
    h.Windows().PlaceOptionsKnobs();
    ShowScreen(h, c.Screen);
    bool first = true;
    for (std::uint8_t w : c.Opened) {
        // Just the first window takes the snapshot. For "game-menu-options" the calls are
        // Show(WN_GAMEMENU, true) and then Show(WN_OPTIONS, false).
        h.Show(w, first);
        first = false;
    }
    if (c.AfterOpen) c.AfterOpen(h);
    if (c.Hovered != 0) h.Hover(c.Hovered);
    h.Frame();
    const std::string path = h.SaveFrame(c.Name);
    // The picture is not compared with anything; the test checks that the file was written and
    // that nothing was logged under the name below.
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(h.Logged("RenderAndOperateWindows"));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DialogFrames,
    ::testing::Values(
        TFrameCase{"quit", ST_MAINMENU, {WN_AREYOUSUREQUIT}, 1, nullptr},
        TFrameCase{"delete-player", ST_NAMEENTRY, {WN_AREYOUSUREDELETETHISPLAYER}, 2, nullptr},
        TFrameCase{"list-full", ST_NAMEENTRY, {WN_UNABLETOCREATENEWPLAYER}, 3, nullptr},
        TFrameCase{"options-page-1", ST_MAINMENU, {WN_OPTIONS}, 4, nullptr},
        TFrameCase{"options-page-2", ST_MAINMENU, {WN_OPTIONS}, 17, [](TDialogHarness& h) { h.Press(17); }},
        TFrameCase{"high-scores", ST_MAINMENU, {WN_HIGHSCORES}, 9, nullptr},
        TFrameCase{"high-scores-new-entry",
                   ST_MAINMENU,
                   {WN_HIGHSCORES},
                   3,
                   [](TDialogHarness& h) {
                       // Set after the window is open, so the hover and the final frame draw the
                       // table with entry 2 as the new one.
                       h.Windows().ShowNewHighScore = true;
                       h.Windows().NewHighScoreIndex = 2;
                   }},
        TFrameCase{"clear-scores", ST_MAINMENU, {WN_HIGHSCORES, WN_DELETEHIGHSCORESLIST}, 1, nullptr},
        TFrameCase{"continue-saved-game", ST_NAMEENTRY, {WN_CONTINUESAVEDGAME}, 1, nullptr},
        TFrameCase{"game-menu", ST_GAME, {WN_GAMEMENU}, 12, nullptr},
        TFrameCase{"game-menu-options", ST_GAME, {WN_GAMEMENU, WN_OPTIONS}, 17, nullptr},
        TFrameCase{"game-menu-quit", ST_GAME, {WN_GAMEMENU, WN_AREYOUSUREQUIT}, 2, nullptr},
        TFrameCase{"congratulations-easy",
                   ST_GAME,
                   {WN_CONGRATULATIONS},
                   3,
                   [](TDialogHarness& h) { h.Windows().CurWindow.PageValue = DL_EASY; }},
        TFrameCase{"congratulations-normal",
                   ST_GAME,
                   {WN_CONGRATULATIONS},
                   0,
                   [](TDialogHarness& h) { h.Windows().CurWindow.PageValue = DL_NORMAL; }},
        TFrameCase{"congratulations-hard",
                   ST_GAME,
                   {WN_CONGRATULATIONS},
                   0,
                   [](TDialogHarness& h) { h.Windows().CurWindow.PageValue = DL_HARD; }}),
    [](const ::testing::TestParamInfo<TFrameCase>& p) {
        // GoogleTest accepts only letters, digits and underscores here, so "options-page-1" runs
        // as "options_page_1". The PNG keeps the hyphens, as SaveFrame gets the unchanged name.
        std::string name = p.param.Name;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

} // namespace
