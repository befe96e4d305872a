/*
 * Checks pausing from two sides: direct calls on a game object with a fake clock and cursor, then
 * key presses through a harness that runs the game pass by pass. Pausing keeps a darkened copy of
 * the screen, clears Running and starts the pause timer; the pause screen is later drawn from that
 * copy. LevelPauseTime gets the clock's difference between the timer's start and its stop.
 */
#include <gtest/gtest.h>

#include "core/CommonUnit.h"
#include "core/FlowTestFixture.h"
#include "game/GameHarness.h"
#include "platform/Input.h"

namespace {

class Pause : public FlowFixture {
  protected:
    // The timer counts nothing on other screens, so the game screen must be current before a test
    // starts a pause.
    void SetUp() override {
        FlowFixture::SetUp();
        game.ScreenType = ST_GAME;
    }
};

TEST_F(Pause, PausingTakesADarkenedPictureOfTheScreen) {
    // Each channel v becomes v - floor(164 v / 256).
    form_->DXDraw.Surface.Fill(MakePixel(255, 128, 1));
    form_->DXDraw.Surface.PutPixel(10, 10, MakePixel(100, 200, 0));
    fake.Display.Cursor = {123, 456};
    game.PauseGame();
    ASSERT_NE(game.PauseEff.PauseDIB, nullptr);
    const TSurface& shot = game.PauseEff.PauseDIB->Surface;
    EXPECT_EQ(shot.Pixel(0, 0), MakePixel(92, 46, 1));
    EXPECT_EQ(shot.Pixel(10, 10), MakePixel(36, 72, 0));
    EXPECT_EQ(game.PauseEff.Running, 0);
    EXPECT_EQ(game.PauseEff.PauseTiming, 1);
    EXPECT_EQ(game.CursorKind, CK_ARROW);
    EXPECT_EQ(SavedCursorPos, (TPoint{123, 456}));

    // The pause screen: that picture with the word PAUSE over the middle.
    form_->DXDraw.Surface.Fill(Black);
    game.RenderPauseScreen();
    EXPECT_EQ(form_->DXDraw.Surface.Pixel(0, 0), MakePixel(92, 46, 1));
    // The word covers x 327 to 472 and y 269 to 330, which is 146 by 62 pixels around (400, 300).
    // At x 473 the darkened screen shows again.
    EXPECT_EQ(form_->DXDraw.Surface.Pixel(327, 269), FlowPictures::Colour(2, 18));
    EXPECT_EQ(form_->DXDraw.Surface.Pixel(472, 330), FlowPictures::Colour(2, 18));
    EXPECT_EQ(form_->DXDraw.Surface.Pixel(473, 330), MakePixel(92, 46, 1));
}

TEST_F(Pause, ThePauseClockCountsOnceFromItsStartToItsStop) {
    fake.Clock.Now = 5000;
    game.StartPauseTimer();
    fake.Clock.Advance(300);
    // Counted from 5000 to 6200 the pause is 1200 ms; a restart here, at 5300, would give only
    // 900.
    game.StartPauseTimer(); // already running: the first start holds
    fake.Display.Cursor = {1, 1};
    SavedCursorPos = {640, 200};
    fake.Clock.Advance(900);
    game.StopPauseTimer();
    EXPECT_EQ(game.PauseEff.LevelPauseTime, 1200u);
    EXPECT_EQ(fake.Display.Cursor, (TPoint{640, 200})) << "the cursor goes back where it was";
    fake.Clock.Advance(500);
    // A stop without a running timer adds nothing, so the 500 ms since the first stop stay out.
    game.StopPauseTimer();
    EXPECT_EQ(game.PauseEff.LevelPauseTime, 1200u);
}

TEST_F(Pause, ThePauseClockRunsOnlyOnTheGameScreen) {
    // Time counts only when the game screen is current at both ends of the pause.
    struct Case {
        std::uint8_t atStart, atStop;
        std::uint32_t counted;
    };
    for (const Case c :
         {Case{ST_GAME, ST_GAME, 700}, Case{ST_MAINMENU, ST_GAME, 0}, Case{ST_GAME, ST_MAINMENU, 0}}) {
        // One game object serves all three cases, so the count and the timing flag are cleared by
        // hand.
        game.PauseEff.LevelPauseTime = 0;
        game.PauseEff.PauseTiming = 0;
        game.ScreenType = c.atStart;
        game.StartPauseTimer();
        fake.Clock.Advance(700);
        game.ScreenType = c.atStop;
        game.StopPauseTimer();
        EXPECT_EQ(game.PauseEff.LevelPauseTime, c.counted) << int(c.atStart) << " to " << int(c.atStop);
    }
}

TEST(PauseGame, SpaceFreezesTheBoardWhileTheClockRunsAndCountsThePause) {
    TGameHarness h;
    h.EnterLevel(1, 2);
    ASSERT_TRUE(h.RunUntil([&] { return h.DropDone() && h.FigureFalling(); }, 1000));
    h.RunFor(5);
    TCommon& game = h.Game();
    const TPoint figure = game.FallFigure.PixelPos;
    const std::uint32_t stageTime = game.StageStat.StageTime;
    // What the screen shows when Space is pressed, whatever the frame held.
    TSurface& screen = h.Form().DXDraw.Surface;
    // Neighbouring pixels differ, so a shifted or evenly coloured picture could not pass the
    // comparison below.
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x)
            screen.PutPixel(x, y, MakePixel(x % 256, y % 256, (x + y) % 256));
    const TSurface before = screen;
    const std::uint32_t clockBefore = game.CurTime;

    h.PressKey(VK_SPACE);
    h.ReleaseKey(VK_SPACE);
    h.RunFor(50);
    EXPECT_EQ(game.PauseEff.Running, 0);
    EXPECT_EQ(game.FallFigure.PixelPos, figure) << "nothing moves while paused";
    EXPECT_GE(game.CurTime - clockBefore, 50 * TGameHarness::PassMs) << "the game's clock runs on";
    h.SaveFrame("paused");
    // The screen as it was, darkened, around the word PAUSE.
    const TSurface& shown = h.Fake.Display.LastFrame();
    // Same integer formula as the direct test; the comparison masks with 0xFFFFFF to look at the
    // three colour channels only.
    const auto darkened = [](TPixel p) {
        auto dim = [](int v) { return v - 164 * v / 256; };
        return MakePixel(dim(PixelR(p)), dim(PixelG(p)), dim(PixelB(p)));
    };
    for (TPoint p : {TPoint{10, 10}, TPoint{200, 300}, TPoint{700, 500}, TPoint{400, 100}})
        EXPECT_EQ(shown.Pixel(p.X, p.Y) & 0xFFFFFF, darkened(before.Pixel(p.X, p.Y)) & 0xFFFFFF)
            << "(" << p.X << ", " << p.Y << ")";
    EXPECT_NE(shown.Pixel(327 + 73, 269 + 31), darkened(before.Pixel(327 + 73, 269 + 31)))
        << "the word PAUSE";

    h.PressKey(VK_SPACE);
    h.ReleaseKey(VK_SPACE);
    h.RunFor(20);
    EXPECT_EQ(game.PauseEff.Running, 1);
    EXPECT_GT(game.FallFigure.PixelPos.Y, figure.Y) << "the figure falls on";
    // 50 passes ran between the two presses; the margin of two passes covers the ones in which the
    // keys take effect.
    EXPECT_NEAR(double(game.PauseEff.LevelPauseTime), 51.0 * TGameHarness::PassMs,
                2.0 * TGameHarness::PassMs);
    // The stage clock counts the pause as play.
    game.UpdatePlayTime();
    EXPECT_GE(game.StageStat.StageTime - stageTime, game.PauseEff.LevelPauseTime);
}

TEST(PauseGame, SpaceAtALevelEndContinuesAndPausesTheNextLevel) {
    TGameHarness h;
    h.EnterLevel(1, 2);
    ASSERT_TRUE(h.RunUntil([&] { return h.DropDone() && h.FigureFalling(); }, 1000));
    TCommon& game = h.Game();
    game.StartLevelEndDeceleration(LE_LEVELCOMPLETE);
    ASSERT_TRUE(h.RunUntil([&] { return game.LevelEndDeceleration.eff.StateFlag == 1; }, 1000));
    h.SaveFrame("level-complete");

    // One press does two things: it ends the level-end sequence, moving from level 1.2 to 1.3, and
    // leaves the new level paused with its timer running.
    h.PressKey(VK_SPACE);
    h.ReleaseKey(VK_SPACE);
    h.RunFor(2);
    EXPECT_EQ(game.LevelNumberText(), "1.3");
    EXPECT_EQ(game.LevelEndDeceleration.Active, 0);
    EXPECT_EQ(game.PauseEff.Running, 0);
    EXPECT_EQ(game.PauseEff.PauseTiming, 1);
}

} // namespace
