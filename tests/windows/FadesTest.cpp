// The fade clock every screen fades by, and the main menu's fades: in from a finished game, with
// the high scores after a new entry, and out to the name entry on Play.
#include <gtest/gtest.h>

#include <ostream>

#include "windows/WindowsFixture.h"

namespace {

struct TFadeCase {
    const char* Name;
    std::uint32_t FrameMs;
};

void PrintTo(const TFadeCase& c, std::ostream* os) {
    *os << c.Name;
}

class FadeClock : public ::testing::TestWithParam<TFadeCase> {
  protected:
    TCommon game;
    void SetUp() override { ::Common = &game; }
    void TearDown() override { ::Common = nullptr; }
};

// At most one move in each 15 ms period, of 900 x the frame time, clamped at the goal; a fade
// whose every frame takes the whole period still moves and ends.
TEST_P(FadeClock, MovesAtMostOncePerPeriodByTheFramesShareAndEndsAtItsGoal) {
    const std::uint32_t f = GetParam().FrameMs;
    TEffectRecord fade;
    game.CurTime = 1000;
    fade.Alpha = 255;
    fade.StateFlag = 1;
    fade.NextTime = game.CurTime + 200;
    int frames = 0;
    std::uint32_t lastMove = 0;
    while (fade.Alpha > 0 && frames < 100000) {
        game.CurTime += f;
        ++frames;
        const double before = fade.Alpha;
        RunFadeClock(fade, f / 1000.0, 0);
        if (fade.Alpha == before) continue;
        EXPECT_GE(game.CurTime, 1200u) << "the fade waits for its start";
        EXPECT_DOUBLE_EQ(fade.Alpha, std::max(0.0, before - 900.0 * f / 1000.0));
        if (lastMove != 0) {
            EXPECT_GE(game.CurTime - lastMove, std::min<std::uint32_t>(15, f)) << "one move in a period";
        }
        lastMove = game.CurTime;
    }
    EXPECT_EQ(fade.Alpha, 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, FadeClock,
                         ::testing::Values(TFadeCase{"1ms", 1}, TFadeCase{"5ms", 5}, TFadeCase{"15ms", 15},
                                           TFadeCase{"16ms", 16}, TFadeCase{"300ms", 300},
                                           TFadeCase{"1s", 1000}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(FadeClock, ClampsUpwardsAtFullAlpha) {
    TEffectRecord fade;
    fade.Alpha = 250;
    game.CurTime = 500;
    RunFadeClock(fade, 0.1, 255);
    EXPECT_EQ(fade.Alpha, 255);
}

class MenuFades : public WindowsFixture {
  protected:
    // Frames of 16 ms until done, at most a few seconds' worth.
    void FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            game.CurTime += 16;
            fake.Clock.Now = game.CurTime;
            StayStill();
            windows.RenderAndOperateMainMenu(0.016);
        }
    }
};

TEST_F(MenuFades, TheFadeInFromAGameStartsAtFiftyAndEndsActiveWithTheArrow) {
    game.ConfineMouse = 1;
    Screen().Fill(MakePixel(255, 255, 255));
    windows.StartMainMenuFadeIn();
    EXPECT_EQ(game.ScreenType, ST_MAINMENU);
    EXPECT_EQ(game.ConfineMouse, 0);
    EXPECT_EQ(game.CursorKind, CK_NONE);
    windows.RenderAndOperateMainMenu(0.016);
    // The backdrop (0, 90, 0) at alpha 50 over white.
    EXPECT_EQ(Screen().Pixel(5, 5), MakePixel(205, 223, 205));
    FramesUntil([&] { return windows.MainMenu.eff.Var1 == MM_ACTIVE; });
    EXPECT_EQ(windows.MainMenu.eff.Var1, MM_ACTIVE);
    EXPECT_EQ(game.CursorKind, CK_ARROW);
    EXPECT_FALSE(windows.WinExists);
}

TEST_F(MenuFades, AfterANewHighScoreTheFadeInOpensTheHighScoresWithTheirJitterFromTheStart) {
    windows.StartMainMenuFadeIn();
    windows.MainMenu.eff.Var2 = 255;
    FramesUntil([&] { return windows.MainMenu.eff.Var1 == MM_ACTIVE; });
    ASSERT_TRUE(windows.WinExists);
    EXPECT_EQ(windows.CurWindow.NameVar, WN_HIGHSCORES);
    EXPECT_EQ(windows.CurWindow.eff.Var1, 0);
    EXPECT_EQ(windows.CurWindow.eff.NextTime, game.CurTime + 30);
}

TEST_F(MenuFades, PlayHoldsTheMenuOnTheScreenAndHandsOverToTheNameEntry) {
    windows.RenderAndOperateMainMenu(0.016);
    const TSurface shown = Screen();
    windows.StartMainMenuFadeOut();
    EXPECT_EQ(game.CursorKind, CK_NONE);
    FramesUntil([&] { return windows.MainMenu.eff.Alpha == 0; });
    EXPECT_EQ(game.ScreenType, ST_MAINMENU);
    EXPECT_EQ(Screen().Pixels(), shown.Pixels()) << "blended over itself the menu stays as it was";
    FramesUntil([&] { return game.ScreenType == ST_NAMEENTRY; });
    EXPECT_EQ(game.ScreenType, ST_NAMEENTRY);
    EXPECT_EQ(windows.MainMenu.eff.Finished, 1);
    logCheck.Expect("CreateAndStartEnterNameBlock"); // its pictures are not in this fixture
}

} // namespace
