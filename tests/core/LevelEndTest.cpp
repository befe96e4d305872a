/*
 * Plays the end of a level: StartLevelEndDeceleration picks the kind of ending, ticks slide a
 * picture or the stage window into place and explode the board, and ContinueAfterLevelEnd moves
 * on. A plain ending keeps its state in LevelEndDeceleration, while a completed stage uses the
 * window record in StageStat, which also drives the tally. Most tests therefore start a level, end
 * it, tick until a condition holds and then look at the result. The drawing tests skip the ticks
 * and set opacity and position by hand, after the ending has been started.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CommonUnit.h"
#include "core/FlowTestFixture.h"
#include "support/BoardText.h"

namespace {

class LevelEnd : public FlowFixture {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // Eighty levels make sixteen stages of five, so 16.5 is the last level of the game.
        game.Levels = Campaign(80);
        game.Player.Lives = 3;
        game.Player.MaxStage = 1;
        game.Player.MaxLevel = 1;
    }

    // Goes to a level and confirms its number, such as "3.4". The drop effects and their count are
    // cleared, so a count of 1 later on belongs to the level that follows.
    void StartLevel(int stage, int levelNo) {
        game.GotoStageLevel(std::uint8_t(stage), std::uint8_t(levelNo));
        ASSERT_EQ(game.LevelNumberText(), std::to_string(stage) + "." + std::to_string(levelNo));
        game.FallingRhombsEffects.clear(); // the start drop plays no part here
        game.FallingRhombsCount = 0;
    }

    // The picture (or the window) has arrived and a key now continues.
    bool Arrived() const { return game.LevelEndDeceleration.eff.StateFlag == 1; }
    // Returned by reference, so tests can both read and set the window. Var1 holds the tally line
    // being worked on and Int2 the number that line has counted to.
    TEffectRecord& Window() { return game.StageStat.eff; }
};

TEST_F(LevelEnd, EndTypeAndProgressByHowAndWhereTheLevelEnded) {
    struct Case {
        const char* name;
        std::uint8_t type;
        int stage, levelNo, maxStage, lives;
        int endType, maxStageAfter, maxLevelAfter;
        bool window;
    };
    // Completing 4.5 with stage 4 as the furthest moves the progress to 5.1; replaying 2.5 with
    // the progress at 6.3 leaves it there. After 16.5 no stage follows, so the progress stops at
    // 16.5 and the end type is 255. A life lost at a fifth level opens no window.
    const Case cases[] = {
        {"a level within its stage", 1, 2, 3, 2, 3, LE_LEVELCOMPLETE, 2, 3, false},
        {"the furthest stage completed", 1, 4, 5, 4, 3, LE_STAGECOMPLETE, 5, 1, true},
        {"an earlier stage replayed", 1, 2, 5, 6, 3, LE_STAGECOMPLETE, 6, 3, true},
        {"a life lost at a fifth level", 2, 3, 5, 3, 2, LE_LIFELOST, 3, 3, false},
        {"the last level of the game", 1, 16, 5, 16, 3, 255, 16, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.Player.MaxStage = std::uint16_t(c.maxStage);
        game.Player.MaxLevel = 3;
        game.Player.Lives = std::uint8_t(c.lives);
        StartLevel(c.stage, c.levelNo);
        // These three are switched on first, so that finding them off afterwards shows the level
        // end cleared them.
        game.FigureInPlay = 1;
        game.FFHint.Active = 1;
        game.StageTimerOn = 1;

        game.StartLevelEndDeceleration(c.type);

        const auto& le = game.LevelEndDeceleration;
        EXPECT_EQ(le.Active, 1);
        EXPECT_EQ(le.StartTime, game.CurTime);
        EXPECT_EQ(le.EndType, c.endType);
        EXPECT_EQ(game.Player.MaxStage, c.maxStageAfter);
        EXPECT_EQ(game.Player.MaxLevel, c.maxLevelAfter);
        // The window exists only at a stage's fifth level, and the finale has none to show.
        // Finished is 0 while the window is on view.
        if (c.levelNo == 5 && c.stage != 16) {
            EXPECT_EQ(Window().Finished == 0, c.window);
        }
        EXPECT_EQ(game.FigureInPlay, 0);
        EXPECT_EQ(game.FFHint.Active, 0);
        EXPECT_EQ(game.StageTimerOn, 0);
        EXPECT_EQ(le.eff.StateFlag, 0);
        EXPECT_EQ(le.eff.OffsetY, 0);
    }
}

TEST_F(LevelEnd, ThePictureSlidesFromTheBoardTopToItsMiddle) {
    // Level complete: 340 x 64; two lives: 200 x 32; one life: the singular, 180 x 32, beside a
    // 16-pixel digit.
    struct Case {
        std::uint8_t type;
        int lives;
        TPoint pos, target;
    };
    // Both heights end on the same middle line: 267 + 32 and 283 + 16 are 299. The wide picture is
    // centred on 178 + 170 = 348. The two with a digit start 16 pixels to the right of their
    // centred place, at 348 - 100 + 16 = 264 and 348 - 90 + 16 = 274.
    const Case cases[] = {
        {LE_LEVELCOMPLETE, 3, {178, 11}, {178, 267}},
        {LE_LIFELOST, 2, {264, 11}, {264, 283}},
        {LE_LIFELOST, 1, {274, 11}, {274, 283}},
    };
    StartLevel(1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", lives " + std::to_string(c.lives));
        game.Player.Lives = std::uint8_t(c.lives);
        game.StartLevelEndDeceleration(c.type);
        EXPECT_EQ(game.LevelEndDeceleration.eff.Pos, c.pos);
        EXPECT_EQ(game.LevelEndDeceleration.eff.Target, c.target);
    }
}

TEST_F(LevelEnd, TheBoardExplodesAfterTwoSecondsWithoutPoints) {
    StartLevel(1, 2);
    // Three rhombs on row 24, in columns 13, 15 and 17; the last is a bomb.
    BoardText::Paint(game, 24, 13, R"(
        r  .  b  .  gB
    )");
    game.ScoreRecord.Score = 500;
    game.StartLevelEndDeceleration(LE_LEVELCOMPLETE);

    // Stops just short of the two seconds, when the board must still be whole.
    TickLevelEnd([&] { return game.CurTime - game.LevelEndDeceleration.StartTime >= 1990; });
    EXPECT_EQ(game.Cell(24, 13).Occupied, 1) << "nothing moves in the first two seconds";

    TickLevelEnd([&] { return game.LevelEndDeceleration.AllExploded == 1; });
    for (int col : {13, 15, 17})
        EXPECT_EQ(game.Cell(24, col).Occupied, 0) << "column " << col;
    EXPECT_EQ(game.ExplodeCount, 3);
    // The starts are spread over a short time, so each one is compared with a limit instead of an
    // exact moment.
    for (const TEffectRecord& e : game.ExplodeEffects)
        EXPECT_LT(e.BeginTime - game.CurTime, 50.0) << "explosions start within 50 ms";
    // Explosions at the end of a level must leave the score as it was, unlike runs the player
    // makes.
    EXPECT_EQ(game.ScoreRecord.Score, 500u);
}

TEST_F(LevelEnd, RhombsComingToRestLaterExplodeOnlyUnderAPicture) {
    // The picture explodes the board again on every tick from its arrival; the stage window only
    // once, when it arrives.
    struct Case {
        const char* name;
        int levelNo;
        bool cleared;
    };
    // Both cases pass the same type; ending level 5 is what turns the second into a completed
    // stage.
    for (const Case c : {Case{"level complete", 2, true}, Case{"stage complete", 5, false}}) {
        SCOPED_TRACE(c.name);
        StartLevel(1, c.levelNo);
        game.StartLevelEndDeceleration(LE_LEVELCOMPLETE);
        TickLevelEnd([&] { return Arrived(); });
        // Painted only after the arrival, so the explosion that belongs to the arrival itself
        // cannot account for its removal.
        BoardText::Paint(game, 24, 13, "y");
        // The condition never holds, so the run ends at the tick limit given here.
        TickLevelEnd([] { return false; }, 10, 3);
        EXPECT_EQ(game.Cell(24, 13).Occupied == 0, c.cleared);
    }
}

// ContinueAfterLevelEnd is tried twice: once while the picture is still sliding, where it must do
// nothing, and once after the arrival. A completed level leads to the next index, a lost life to
// the same one, and the finale to none.
TEST_F(LevelEnd, AKeyContinuesOnlyOnceThePictureHasArrived) {
    struct Case {
        const char* name;
        int stage, levelNo;
        std::uint8_t type;
        int indexStep; // the level that follows, from the one that ended; -1: none
    };
    const Case cases[] = {
        {"level complete", 1, 2, LE_LEVELCOMPLETE, 1},
        {"life lost", 1, 2, LE_LIFELOST, 0},
        {"stage complete", 2, 5, LE_LEVELCOMPLETE, 1},
        {"the finale", 16, 5, LE_LEVELCOMPLETE, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.Player.Lives = 2;
        StartLevel(c.stage, c.levelNo);
        // Remembered before continuing, because LevelIndex changes when the next level starts.
        const int ended = game.LevelIndex;
        game.StartLevelEndDeceleration(c.type);

        // Past the two seconds after which the board explodes, but still before the arrival, so
        // the explosion alone does not allow the player to go on.
        TickLevelEnd([&] { return game.CurTime - game.LevelEndDeceleration.StartTime >= 2100; });
        game.ContinueAfterLevelEnd();
        ASSERT_EQ(game.LevelEndDeceleration.Active, 1) << "before the picture has arrived";

        TickLevelEnd([&] { return Arrived(); });
        game.ContinueAfterLevelEnd();
        EXPECT_EQ(game.LevelIndex, c.indexStep < 0 ? ended : ended + c.indexStep);
        if (c.indexStep >= 0) {
            EXPECT_EQ(game.FallingRhombsCount, 1) << "the level starts with its drop";
            // Starting a level resets the end type to 255, the value the finale also has.
            EXPECT_EQ(game.LevelEndDeceleration.EndType, 255);
        }
        EXPECT_EQ(game.LevelEndDeceleration.Active, 0);
    }
}

TEST_F(LevelEnd, TheStageWindowIsMadeAtTheFifthLevelAndTheCountersResetAtTheFirst) {
    StartLevel(3, 4);
    game.StageStat.RhombsDestroyed = 120;
    game.StageStat.Combos = 4;
    game.StageStat.StageTime = 90000;
    // Stopped by hand, so that the running clock found at 4.1 shows that a new stage starts it.
    game.StageTimerOn = 0;
    StartLevel(3, 5);
    EXPECT_EQ(game.StageStat.RhombsDestroyed, 120) << "the stage goes on";
    ASSERT_NE(game.StageWindowPicture, nullptr);
    // The window record only points at the picture's surface, so the picture must live as long as
    // the record refers to it.
    EXPECT_EQ(Window().Surface, &game.StageWindowPicture->Picture);
    EXPECT_EQ(Window().Finished, 1) << "hidden until the stage ends";
    EXPECT_EQ(Window().Alpha, 10);
    // Centred over the 504-pixel board area, from just above the screen to its middle.
    EXPECT_EQ(Window().Pos, (TPoint{148, -330}));
    // A start at -330 hides a window 330 pixels high, and 135 + 165 = 300 is the middle of a
    // screen 600 high.
    EXPECT_EQ(Window().Target, (TPoint{148, 135}));

    StartLevel(4, 1);
    EXPECT_EQ(game.StageStat.RhombsDestroyed, 0);
    EXPECT_EQ(game.StageStat.Combos, 0);
    EXPECT_EQ(game.StageStat.StageTime, 0u);
    EXPECT_EQ(game.StageTimerOn, 1);
    EXPECT_EQ(game.StageWindowPicture, nullptr);
    // Must be dropped together with the picture, or the record would point into a surface that is
    // gone.
    EXPECT_EQ(Window().Surface, nullptr);
}

TEST_F(LevelEnd, ThePlayClockCountsOnlyWhileTheStageClockRuns) {
    StartLevel(1, 2);
    // Sets the moment from which UpdatePlayTime measures, so the time spent setting up does not
    // count.
    game.ResetPlayTimeBase();
    const std::uint32_t stageBefore = game.StageStat.StageTime;
    game.CurTime += 1500;
    game.UpdatePlayTime();
    EXPECT_EQ(game.StageStat.StageTime, stageBefore + 1500);
    EXPECT_EQ(game.LevelPlayTime, 1500u);

    // Time in the game menu: brought up to date when it opens, restarted when it closes.
    game.CurTime += 700;
    game.UpdatePlayTime();
    game.CurTime += 60000;
    // Moves the base past the minute in the menu without adding it: 1500 + 700 + 300 gives the
    // 2500 expected below.
    game.ResetPlayTimeBase();
    game.CurTime += 300;
    game.UpdatePlayTime();
    EXPECT_EQ(game.LevelPlayTime, 2500u);

    // With the stage clock off, UpdatePlayTime adds nothing, although the game clock has moved on
    // by 5000.
    game.StageTimerOn = 0;
    game.CurTime += 5000;
    game.UpdatePlayTime();
    EXPECT_EQ(game.LevelPlayTime, 2500u);
}

// The bonus is 5 points for each second left, with the time used cut to whole seconds: at stage 1,
// 359999 ms counts as 359 of 360 seconds and still pays 5. At stage 2, 100500 ms leaves 500 of 600
// seconds, or 2500 points. At or beyond the limit, and for stages outside 1 to 16, it is 0.
TEST_F(LevelEnd, TimeBonusAgainstTheStageLimit) {
    struct Case {
        int stage;
        std::uint32_t ms;
        int bonus;
    };
    const Case cases[] = {
        {1, 359000, 5},     {1, 359999, 5}, {1, 360000, 0},    {1, 900000, 0}, {7, 2399000, 5},
        {7, 240000, 10800}, {16, 0, 8000},  {2, 100500, 2500}, {0, 0, 0},      {17, 0, 0},
    };
    for (const Case& c : cases) {
        game.Level.Stage = std::uint16_t(c.stage);
        game.StageStat.StageTime = c.ms;
        EXPECT_EQ(game.CalcTimeBonus(), c.bonus) << "stage " << c.stage << ", " << c.ms << " ms";
    }
}

TEST_F(LevelEnd, ATallyLineCountsInTenthsAndShowsItsValue) {
    struct Case {
        std::int32_t target;
        int steps;
    };
    // Each step adds a tenth of the target, rounded down, and the last is cut to fit. For 25 that
    // is 2 a step: twelve steps reach 24 and the thirteenth gives 25. For 99 it is 9 a step, so
    // eleven steps. The targets 0, 7 and 327680 are reached in a single step.
    const Case cases[] = {{0, 1}, {7, 1}, {10, 10}, {25, 13}, {99, 11}, {327680, 1}};
    StartLevel(1, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE("counting to " + std::to_string(c.target));
        Window().Var1 = 3; // the combos line: its value stays once written
        game.StartTallyLine(c.target);
        // Both waiting times are set to now, so the first call counts at once.
        Window().NextTime = Window().NextTime2 = game.CurTime;
        int steps = 0;
        // The line is finished when Var1 moves on; the limit of 1000 keeps a line that never ends
        // from hanging the test.
        while (Window().Var1 == 3 && steps < 1000) {
            game.RunStageTally();
            ++steps;
            game.CurTime += 50;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(Window().Int2, c.target);
    }
}

// A completed stage 1 with known counters, left at the moment the window starts to slide in. The
// ending must be started last, after the counters and the score are in place.
class StageTally : public LevelEnd {
  protected:
    void SetUp() override {
        LevelEnd::SetUp();
        StartLevel(1, 5);
        game.StageStat.RhombsDestroyed = 45;
        game.StageStat.TargetsDestroyed = 7;
        game.StageStat.Combos = 3;
        game.StageStat.MaxCombo = 2;
        game.StageStat.StageTime = 350400; // 350 s of a 360 s limit: 50 points
        game.ScoreRecord.Score = 1000;
        // Keeps the stage time at 350400 ms while the clock advances, so the bonus stays at 50.
        game.StageTimerOn = 0;
        game.StartLevelEndDeceleration(LE_LEVELCOMPLETE);
        ASSERT_EQ(game.LevelEndDeceleration.EndType, LE_STAGECOMPLETE);
    }
};

TEST_F(StageTally, RunsLineByLineThenPaysTheBonusAndShowsTheCup) {
    TickLevelEnd([&] { return Arrived(); });
    EXPECT_EQ(Window().OffsetY, Window().Target.Y - Window().Pos.Y);
    EXPECT_EQ(Window().Var1, 1);
    const std::uint32_t arrival = game.CurTime;

    std::vector<std::int16_t> states;
    // The condition also records each new value of Var1, so a line that was skipped or run twice
    // would show in the list.
    TickLevelEnd([&] {
        if (states.empty() || states.back() != Window().Var1) states.push_back(Window().Var1);
        return Window().Var1 == 255;
    });
    EXPECT_EQ(states, (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 255}));
    EXPECT_GE(game.CurTime - arrival, 7u * 300) << "at most one line every 300 ms";
    EXPECT_EQ(game.StageStat.TimeBonus, 50);
    // The 1000 points from before plus the bonus of 50; the stage's total and the player's score
    // must agree.
    EXPECT_EQ(game.StageStat.StageScore, 1050u);
    EXPECT_EQ(game.ScoreRecord.Score, 1050u);
    EXPECT_EQ(game.StageSplinterCount, 8) << "splinters burst from the cup";
    EXPECT_EQ(Window().Alpha, 255);

    game.ContinueAfterLevelEnd();
    EXPECT_EQ(game.LevelNumberText(), "2.1");
}

TEST_F(StageTally, ContinuingBeforeTheBonusLineForfeitsTheBonus) {
    TickLevelEnd([&] { return Window().Var1 == 4; });
    game.ContinueAfterLevelEnd();
    EXPECT_EQ(game.LevelNumberText(), "2.1");
    EXPECT_EQ(game.ScoreRecord.Score, 1000u);
    // Runs on in the new level, long enough for a tally left active to reach the bonus and change
    // the score.
    TickLevelEnd([] { return false; }, 10, 200);
    EXPECT_EQ(game.ScoreRecord.Score, 1000u) << "the tally does not run on into the next stage";
}

TEST_F(LevelEnd, TheLivesPictureShowsTheLivesLeft) {
    // Far from its target the image-list pictures are blended; near it the sharp ones drawn:
    // the digit first, then the words beside it.
    struct Case {
        int lives;
        bool far;
        TPixel digit, words;
    };
    const Case cases[] = {
        {2, true, DigitColour(2), FlowPictures::Colour(0, 45)},
        {1, true, DigitColour(1), FlowPictures::Colour(0, 46)},
        {2, false, FlowPictures::Colour(2, 4), FlowPictures::Colour(2, 1)},
        {1, false, FlowPictures::Colour(2, 3), FlowPictures::Colour(2, 2)},
    };
    StartLevel(1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE("lives " + std::to_string(c.lives) + (c.far ? ", far" : ", near"));
        game.Player.Lives = std::uint8_t(c.lives);
        // Starting the ending sets opacity and position afresh, so both can only be adjusted after
        // this call.
        game.StartLevelEndDeceleration(LE_LIFELOST);
        TEffectRecord& p = game.LevelEndDeceleration.eff;
        p.Alpha = 255;
        // The whole way is 283 - 11 = 272 pixels: 100 leaves 172 to go and counts as far, while
        // the other value leaves 10 and counts as near.
        p.OffsetY = c.far ? 100 : p.Target.Y - p.Pos.Y - 10;
        TSurface frame(800, 600, Black);
        game.DrawLevelEndDeceleration(frame);
        const int y = p.Pos.Y + int(p.OffsetY) + 5;
        // The samples lie 8 pixels into the 16-pixel digit, 8 pixels into the words after it, and
        // one pixel left of the picture, where the frame must stay black.
        EXPECT_EQ(frame.Pixel(p.Pos.X + 8, y), c.digit);
        EXPECT_EQ(frame.Pixel(p.Pos.X + 16 + 8, y), c.words);
        EXPECT_EQ(frame.Pixel(p.Pos.X - 1, y), Black);
    }
}

TEST_F(LevelEnd, TheStageWindowFadesInThenShowsWithItsWhiteKeyedOut) {
    StartLevel(1, 5);
    game.StartLevelEndDeceleration(LE_LEVELCOMPLETE);
    TSurface& picture = game.StageWindowPicture->Picture;
    // One white pixel inside the picture; where it would be drawn, the black frame has to show
    // through at either opacity.
    picture.PutPixel(5, 5, MakePixel(255, 255, 255));
    const TPixel colour = FlowPictures::Colour(1, 60);
    // Puts the window at the end of its slide without running any ticks.
    Window().OffsetY = Window().Target.Y - Window().Pos.Y;
    const TPoint at{Window().Pos.X, Window().Target.Y};
    struct Case {
        double alpha;
        TPixel inside, keyed;
    };
    // An opacity of 51 is a fifth of 255, so over black each colour part comes out at a fifth of
    // its value.
    const Case cases[] = {
        {255, colour, Black},
        {51, MakePixel(PixelR(colour) / 5, PixelG(colour) / 5, PixelB(colour) / 5), Black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("alpha " + std::to_string(c.alpha));
        Window().Alpha = c.alpha;
        TSurface frame(800, 600, Black);
        game.DrawLevelEndDeceleration(frame);
        EXPECT_EQ(frame.Pixel(at.X + 5, at.Y + 200), c.inside);
        EXPECT_EQ(frame.Pixel(at.X + 5, at.Y + 5), c.keyed);
        EXPECT_EQ(frame.Pixel(at.X - 1, at.Y + 200), Black);
    }
}

TEST_F(LevelEnd, TheRunningCountIsShownWhileALineCounts) {
    // On the screen beside the window's line, only while the count means something: lines 1-3
    // and 7 once above zero, the bonus line above 10.
    struct Case {
        std::int16_t state;
        std::int32_t value;
        bool shown;
    };
    const Case cases[] = {{1, 37, true},  {1, 0, false}, {3, 4, true},   {4, 37, false},
                          {6, 10, false}, {6, 11, true}, {7, 900, true}, {255, 900, false}};
    StartLevel(1, 5);
    game.StartLevelEndDeceleration(LE_LEVELCOMPLETE);
    Window().Alpha = 255;
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + ", " + std::to_string(c.value));
        Window().Var1 = c.state;
        Window().Int2 = c.value;
        // The count goes to the form's own surface, not to the frame passed in, so that surface is
        // blackened before each case.
        TSurface& screen = form_->DXDraw.Surface;
        screen.Fill(Black);
        TSurface frame(800, 600, Black);
        game.DrawLevelEndDeceleration(frame);
        int inked = 0;
        for (TPixel p : screen.Pixels())
            inked += (p & 0xFFFFFF) != 0;
        EXPECT_EQ(inked > 0, c.shown);
    }
}

TEST_F(LevelEnd, NothingIsDrawnForTheFinaleOrUnderTheHelpWindow) {
    StartLevel(16, 5);
    game.StartLevelEndDeceleration(LE_LEVELCOMPLETE);
    // Fully opaque, so an empty frame cannot be explained by a picture that has not faded in yet.
    game.LevelEndDeceleration.eff.Alpha = 255;
    TSurface frame(800, 600, Black);
    game.DrawLevelEndDeceleration(frame);
    EXPECT_EQ(frame.Pixels(), TSurface(800, 600, Black).Pixels());

    StartLevel(1, 2);
    game.StartLevelEndDeceleration(LE_LEVELCOMPLETE);
    game.LevelEndDeceleration.eff.Alpha = 255;
    windows.CurWindow.NameVar = WN_HELP;
    // Draws onto the same frame, which must still be entirely black.
    game.DrawLevelEndDeceleration(frame);
    EXPECT_EQ(frame.Pixels(), TSurface(800, 600, Black).Pixels());
    // With the help window gone the same call draws the picture, so nothing else was holding it
    // back.
    windows.CurWindow.NameVar = WN_NONE;
    game.DrawLevelEndDeceleration(frame);
    EXPECT_EQ(frame.Pixel(game.LevelEndDeceleration.eff.Pos.X + 5, 11 + 5), FlowPictures::Colour(0, 44));
}

} // namespace
