/*
 * Drives a game through its turning points and checks the state left behind: new and continued
 * games, the curtain that covers a board no figure can enter, and the lost life or end of game
 * that follows. BeginGame sets up level and records, a blocked figure adds a curtain to
 * GameOverEffects, and OperateGameOverEffects advances it frame by frame until it hands over to
 * the level end or the main menu. The tests step time by hand, so the game clock and the frame
 * length must advance together. The curtain tests begin no game and add the effect themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CommonUnit.h"
#include "core/FlowTestFixture.h"
#include "support/BoardText.h"

namespace {

class GameFlow : public FlowFixture {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // Five levels make a stage, so 20 levels give stages 1 to 4: stage 3 begins at index 10,
        // and level 3.4 is index 13.
        game.Levels = Campaign(20);
        game.Player.Name = "Annabel";
        game.Player.Difficulty = DL_NORMAL;
        game.Player.Lives = 3;
        game.Player.MaxStage = 4;
        game.ScreenType = ST_LEVELPACK;
    }

    // One frame of the curtain; true when the game ended in it.
    bool CurtainFrame(double dt, TSurface& frame) {
        // The cast drops fractions of a millisecond: 0.002 s adds 2, but a dt under 0.001 would
        // leave the clock standing while the effect still receives its dt.
        game.CurTime += std::uint32_t(dt * 1000);
        return game.OperateGameOverEffects(frame, dt);
    }
    // Frames until the board is covered; the frames taken.
    int CoverBoard(double dt) {
        TSurface frame(800, 600);
        int frames = 0;
        // at(0) throws when there is no curtain, so one must be added, or a figure blocked, before
        // this is called.
        while (game.GameOverEffects.at(0).TargetYF < 504 && frames < 100000) {
            // Read before the frame, because the frame itself may set it. The delay and the
            // starting frame therefore stay out of the count.
            const bool started = game.GameOverEffects[0].Started;
            CurtainFrame(dt, frame);
            if (started) ++frames;
        }
        return frames;
    }
    // The next figure cannot enter: the throat of the board is taken.
    void FailTheNextFigure() {
        // Filling row 2, column 15 blocks the entering figure. The zero delay makes the timer due
        // at the current clock, so the single call below is enough.
        BoardText::Paint(game, 2, 15, "r");
        game.ScheduleNextFallFigure(0);
        game.OperateNextFigureTimer();
    }
};

TEST_F(GameFlow, ANewGameStartsAtTheStageWithTheDifficultyFactors) {
    struct Case {
        std::uint8_t difficulty;
        double speed, time;
        const char* text;
    };
    const Case cases[] = {
        {DL_EASY, 0.85, 1.45, "EASY"},
        {DL_NORMAL, 1.0, 1.0, "NORMAL"},
        {DL_HARD, 1.35, 0.7, "HARD"},
        {0, 0.5, 2.0, ""}, // an unknown difficulty leaves the factors as they were
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("difficulty ") + std::to_string(c.difficulty));
        // These values match no known difficulty, so a factor that BeginGame failed to set would
        // show. For the unknown difficulty 0 they must survive as 0.5 and 2.0.
        game.SpeedFactor = 0.5;
        game.TimeFactor = 2.0;
        game.Player.Difficulty = c.difficulty;
        game.Player.Lives = 5;
        game.Player.Name = "A name longer than twenty characters";
        // Leftovers of an earlier game, each unlike what is expected after the start. The screen
        // is put back too, since the previous case left it at ST_GAME.
        game.ScoreRecord.Score = 9999;
        game.ScoreRecord.EndLev = "2-4";
        game.LevelStats.push_back({});
        game.PauseEff.Running = 0;
        game.PauseEff.LevelPauseTime = 1234;
        game.ScreenType = ST_LEVELPACK;

        game.BeginGame(3, TCommon::BG_NEWGAME);

        EXPECT_EQ(game.SpeedFactor, c.speed);
        EXPECT_EQ(game.TimeFactor, c.time);
        EXPECT_EQ(game.ScoreRecord.DiffText, c.text);
        EXPECT_EQ(game.LevelNumberText(), "3.1");
        EXPECT_EQ(game.Player.Lives, 3);
        EXPECT_EQ(game.ScoreRecord.Score, 0u);
        // The record keeps 20 characters of the name, which cuts it after the first letter of
        // "twenty".
        EXPECT_EQ(game.ScoreRecord.Name, "A name longer than t");
        // ScoreRecord and SessionStat write a level with a dash, while LevelNumberText and
        // LevelStats use a dot.
        EXPECT_EQ(game.ScoreRecord.StartLev, "3-1");
        EXPECT_EQ(game.ScoreRecord.EndLev, "");
        EXPECT_EQ(game.SessionStat.StartLev, "3-1");
        // The earlier game's records are gone; the first level's own is open.
        ASSERT_EQ(game.LevelStats.size(), 1u);
        EXPECT_EQ(game.LevelStats.back().LevNo, "3.1");
        EXPECT_FALSE(game.LevelStats.back().Closed);
        EXPECT_EQ(game.ExtraLivesGiven, 0);
        EXPECT_EQ(game.PauseEff.Running, 1);
        EXPECT_EQ(game.PauseEff.LevelPauseTime, 0u);
        EXPECT_EQ(game.Finale.eff.Finished, 1);
        EXPECT_EQ(game.GameType, TCommon::BG_NEWGAME);
        EXPECT_EQ(game.ScreenType, ST_GAME);
        EXPECT_EQ(game.CursorKind, CK_NONE);
    }
}

TEST_F(GameFlow, BeforeAnyGameTheFactorsAreNormal) {
    const TCommon fresh;
    EXPECT_EQ(fresh.SpeedFactor, 1.0);
    EXPECT_EQ(fresh.TimeFactor, 1.0);
}

TEST_F(GameFlow, ANewGameAtAStageTheFileLacksDoesNotBegin) {
    // The 20 levels end with stage 4, so stage 5 has no first level to start from. The level pack
    // must stay on screen.
    game.BeginGame(5, TCommon::BG_NEWGAME);
    EXPECT_EQ(game.ScreenType, ST_LEVELPACK);
    EXPECT_TRUE(Logged("BeginGame, GameType: 0"));
}

TEST_F(GameFlow, AContinuedGameKeepsItsLivesAndScoreAndStartsWhereItResumed) {
    // The saved game itself is restored by the saved-game area: here the level and the records
    // stand as a resume would leave them.
    game.Level = game.Levels[13]; // 3.4
    game.Player.Lives = 4;
    game.ScoreRecord.Score = 60000;
    game.ScoreRecord.StartLev = "1-1";
    // The stage argument 1 has no effect for a saved game: play starts at the level already in
    // game.Level, and StartLev changes from 1-1 to 3-4.
    game.BeginGame(1, TCommon::BG_SAVEDGAME);
    EXPECT_EQ(game.Player.Lives, 4);
    EXPECT_EQ(game.ScoreRecord.Score, 60000u);
    EXPECT_EQ(game.ScoreRecord.StartLev, "3-4");
    EXPECT_EQ(game.SessionStat.StartLev, "3-4");
    // The test never sets this count. A new game with score 0 starts it at 0, and this one with
    // 60000 points starts it at 2.
    EXPECT_EQ(game.ExtraLivesGiven, 2);
    EXPECT_EQ(game.GameType, TCommon::BG_SAVEDGAME);
    EXPECT_EQ(game.ScreenType, ST_GAME);
}

TEST_F(GameFlow, TheCurtainGrowsAtMostFivePixelsAFrameAndByWholeLines) {
    struct Case {
        double dt;
        int frames; // from its start until the board is covered
    };
    // The curtain has 504 pixels to cover. At 0.1 s the limit of five applies, and 504 / 5 = 100.8
    // makes 101 frames. At 0.01 s the 168 frames average three pixels each. At 0.002 s the 1009
    // frames average just under half a pixel, so small steps must add up rather than be lost.
    for (const Case c : {Case{0.1, 101}, Case{0.01, 168}, Case{0.002, 1009}}) {
        SCOPED_TRACE("dt " + std::to_string(c.dt));
        // The checks read effect 0, so the previous case's curtain has to be gone before a new one
        // is added.
        game.InitVars();
        game.AddEffect(game.GameOverEffects, ET_GAMEOVER, {}, {}, 250, 2, "");
        const double begin = game.GameOverEffects[0].BeginTime;
        EXPECT_EQ(CoverBoard(c.dt), c.frames);
        EXPECT_GE(game.CurTime, begin) << "it waits 250 ms";
        EXPECT_EQ(game.GameOverEffects[0].LastStep, 504);
        EXPECT_EQ(game.GameOverEffects[0].Var1, 505) << "one line above the picture, then 504";
    }
}

TEST_F(GameFlow, TheCurtainIsADiamondOfTheDarkenedBoard) {
    game.AddEffect(game.GameOverEffects, ET_GAMEOVER, {}, {}, 250, 2, "");
    CoverBoard(0.05);
    const TPixel dark = MakePixel(100, 50, 25);
    // (x, y) in the board area, whose top-left is the board surface's (96, 47).
    struct Case {
        int x, y;
        TPixel colour;
    };
    // The left edge runs along x = 250 - y in the upper half and x = y - 251 in the lower one: row
    // 100 is dark from 150, row 252 from 1, row 503 from 252. The pixel just past an edge keeps
    // the board's colour. The black cases lie outside the picture, at y = -1, x = -1 and x = 505.
    const Case cases[] = {
        {252, -1, Black},      {251, -1, Black},        {250, -1, BoardColour}, {250, 0, dark},
        {249, 0, BoardColour}, {254, 0, dark},          {255, 0, BoardColour},  {0, 251, dark},
        {-1, 251, Black},      {505, 251, Black},       {-2, 251, BoardColour}, {506, 251, BoardColour},
        {0, 252, BoardColour}, {1, 252, dark},          {503, 252, dark},       {504, 252, BoardColour},
        {252, 503, dark},      {251, 503, BoardColour}, {150, 100, dark},       {149, 100, BoardColour},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game.FieldSurface->Pixel(96 + c.x, 47 + c.y), c.colour) << "(" << c.x << ", " << c.y << ")";
}

TEST_F(GameFlow, TheCurtainClearsTheBoardRowByRowForNothing) {
    // Paint and the two-number Cell take row then column, while TPoint holds the column in X: the
    // piece painted at 5, 15 is the point {15, 5} further down. The dot leaves column 15 of row 15
    // empty, so four cells are filled in all.
    BoardText::Paint(game, 5, 15, "rB");
    BoardText::Paint(game, 15, 14, "g . yT");
    BoardText::Paint(game, 26, 15, "b");
    game.ScoreRecord.Score = 700;
    game.AddEffect(game.GameOverEffects, ET_GAMEOVER, {}, {}, 0, 2, "");
    TSurface frame(800, 600);
    // Stops part-way, when row 5 has been cleared and row 15 has not. The two explosions counted
    // by then belong to the one cleared cell; four cells make the 8 expected at the end.
    while (game.GameOverEffects[0].Int4 < 10)
        CurtainFrame(0.02, frame);
    EXPECT_EQ(game.Cell(5, 15).Occupied, 0);
    EXPECT_EQ(game.Cell(15, 14).Occupied, 1) << "below the curtain";
    EXPECT_EQ(game.ExplodeCount, 2);

    CoverBoard(0.02);
    for (TPoint p : {TPoint{15, 5}, TPoint{14, 15}, TPoint{16, 15}, TPoint{15, 26}}) {
        EXPECT_EQ(game.Cell(p).Occupied, 0) << "row " << p.Y;
        EXPECT_EQ(game.Cell(p).RombT, 0) << "row " << p.Y;
    }
    // A bomb explosion and a big flash at each cell, silent: the cell was empty when they began.
    ASSERT_EQ(game.ExplodeEffects.size(), 8u);
    for (const TEffectRecord& e : game.ExplodeEffects)
        EXPECT_EQ(e.RhombType, RT_NONE);
    EXPECT_EQ(game.ScoreRecord.Score, 700u);
}

TEST_F(GameFlow, ALostLifeReplaysTheLevelWithOneLifeFewer) {
    game.BeginGame(2, TCommon::BG_NEWGAME);
    // Set after BeginGame, which resets the lives to 3.
    game.Player.Lives = 2;
    game.FallingRhombsEffects.clear(); // the start drop has landed
    // The count is a field apart from the list, so clearing the list does not reset it. The final
    // check for 1 needs it to start from 0.
    game.FallingRhombsCount = 0;
    const int level = game.LevelIndex;

    FailTheNextFigure();
    // The life is taken as soon as the figure fails, before the curtain has moved.
    EXPECT_EQ(game.Player.Lives, 1);
    ASSERT_EQ(game.GameOverCount, 1);
    EXPECT_EQ(game.GameOverEffects[0].Var2, 2);
    EXPECT_EQ(game.LevelEndDeceleration.Active, 0) << "the level end waits for the curtain";

    CoverBoard(0.02);
    TSurface frame(800, 600);
    // CoverBoard returns once the target reaches 504, and finishing may take a further frame, so
    // one is run before the checks.
    CurtainFrame(0.02, frame);
    EXPECT_EQ(game.GameOverEffects[0].Finished, 1);
    EXPECT_EQ(game.LevelEndDeceleration.Active, 1);
    EXPECT_EQ(game.LevelEndDeceleration.EndType, LE_LIFELOST);
    EXPECT_EQ(game.LevelEndDeceleration.eff.Pos.X, 274) << "the one-life picture";
    // The clock moves on 20 ms in the next frame, so a second start would show as a later
    // StartTime.
    const std::uint32_t started = game.LevelEndDeceleration.StartTime;
    CurtainFrame(0.02, frame);
    EXPECT_EQ(game.LevelEndDeceleration.StartTime, started) << "the level end starts once";

    TickLevelEnd([&] { return game.LevelEndDeceleration.eff.StateFlag == 1; });
    game.ContinueAfterLevelEnd();
    EXPECT_EQ(game.LevelIndex, level);
    EXPECT_EQ(game.LevelNumberText(), "2.1");
    EXPECT_EQ(game.Player.Lives, 1);
    EXPECT_EQ(game.GameOverCount, 0);
    EXPECT_EQ(game.FallingRhombsCount, 1) << "the level's board drops in again";
}

TEST_F(GameFlow, TheLastLifeEndsTheGameAndReturnsToTheMenu) {
    // The high-score window follows the menu only when the game's score got a place.
    struct Case {
        const char* name;
        std::uint32_t score;
        bool place;
    };
    for (const Case c : {Case{"a place in the table", 4200, true}, Case{"no score", 0, false}}) {
        SCOPED_TRACE(c.name);
        game.HighScores.clear();
        // Starts as the opposite of the expected value, so both outcomes need a write by the
        // ending: with score 0, true has to become false.
        windows.ShowNewHighScore = !c.place;
        windows.NewHighScoreIndex = -1;
        windows.MainMenu.eff.Var2 = 0;
        game.BeginGame(1, TCommon::BG_NEWGAME);
        // Lives and score must be set after BeginGame, which would put them back to 3 and 0.
        game.Player.Lives = 1;
        game.ScoreRecord.Score = c.score;
        FailTheNextFigure();
        // The last life is not counted down to 0; the end type is what tells this ending from a
        // lost life.
        EXPECT_EQ(game.Player.Lives, 1);
        EXPECT_EQ(game.LevelEndDeceleration.EndType, LE_GAMEOVER);
        EXPECT_EQ(game.ScoreRecord.EndLev, "1-1");

        CoverBoard(0.02);
        TSurface frame(800, 600, Black);
        int frames = 0;
        // The frame that ends the game is not counted, and the cap turns a game that never ends
        // into a failed check. 3.6 s is 180 frames of 0.02 s, and the tolerance admits 178 to 182.
        while (!CurtainFrame(0.02, frame) && frames < 10000)
            ++frames;
        EXPECT_NEAR(frames * 0.02, 3.6, 0.05) << "the game-over picture fades in first";
        // Faded in over the black frame, close to its own colour by now.
        const TPixel text = FlowPictures::Colour(0, 33);
        // One sample, 288 pixels right and down inside a picture whose corner is at (60, 11).
        const TPixel shown = frame.Pixel(60 + 288, 11 + 288);
        EXPECT_NEAR(PixelR(shown), PixelR(text), 2);
        EXPECT_NEAR(PixelG(shown), PixelG(text), 2);
        EXPECT_NEAR(PixelB(shown), PixelB(text), 2);
        EXPECT_EQ(game.LevelEndDeceleration.Active, 0) << "no life-lost picture";
        EXPECT_TRUE(game.GameOverEffects.empty());
        EXPECT_EQ(game.ConfineMouse, 0);
        EXPECT_EQ(windows.ShowNewHighScore, c.place);
        if (c.place) {
            // The table was emptied above, so the score of 4200 takes index 0.
            EXPECT_EQ(windows.NewHighScoreIndex, 0);
            EXPECT_EQ(windows.MainMenu.eff.Var2, 255);
        }
    }
}

} // namespace
