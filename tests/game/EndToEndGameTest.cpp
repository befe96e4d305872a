// Whole games from their beginning, played through the keys: stage 1 won level by level on each
// difficulty into the stage tally and on into stage 2; and a game let go until it is over.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/GameHarness.h"
#include "support/BoardText.h"
#include "tools/levelbot/ScriptedPlayer.h"

namespace {

struct TDifficultyCase {
    const char* Name;
    std::uint8_t Difficulty;
    double SpeedFactor;
    double TimeFactor;
    const char* DiffText;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter, where it
// would otherwise dump the struct's bytes.
void PrintTo(const TDifficultyCase& c, std::ostream* os) {
    *os << c.Name;
}

class EndToEndGame : public ::testing::TestWithParam<TDifficultyCase> {};

// Whole games take longer steps than the other scripted games, at 16 passes a second.
constexpr std::uint32_t LongGameStepMs = 60;

// True while a won level or a lost life waits to be passed. It stays false when the game is over,
// although EndType is set then too.
bool LevelEndWaits(const TCommon& g) {
    return g.LevelEndDeceleration.Active != 0;
}

TEST_P(EndToEndGame, StageOneWonThroughTheKeysTalliedAndStageTwoBegun) {
    const TDifficultyCase& c = GetParam();
    TGameHarness h;
    h.StepMs = LongGameStepMs;
    TScriptedPlayer player(h);
    player.GoesOn = true;
    TCommon& g = h.Game();
    g.Player.Difficulty = c.Difficulty;
    // Lives and score start at values a new game does not have, so the checks for 3 and 0 below
    // prove that BeginGame resets them.
    g.Player.Lives = 1;
    g.ScoreRecord.Score = 777;
    h.BeginGame(1);

    EXPECT_DOUBLE_EQ(g.SpeedFactor, c.SpeedFactor);
    EXPECT_DOUBLE_EQ(g.TimeFactor, c.TimeFactor);
    EXPECT_EQ(g.Player.Lives, 3);
    EXPECT_EQ(g.ScoreRecord.Score, 0u);
    EXPECT_EQ(g.ScoreRecord.DiffText, c.DiffText);
    EXPECT_EQ(g.ScoreRecord.StartLev, "1-1");
    EXPECT_EQ(g.ScreenType, ST_GAME);
    EXPECT_EQ(g.LevelNumberText(), "1.1");

    int goals = 0;
    for (int levelNo = 1; levelNo <= 5; ++levelNo) {
        const std::string level = "1." + std::to_string(levelNo);
        SCOPED_TRACE("level " + level);
        ASSERT_EQ(g.LevelNumberText(), level);
        // Added up before the level is played, because g.Level describes the next level once this
        // one is passed. The sum is compared with the tally after level 5.
        goals += g.Level.RhombsCount;
        ASSERT_TRUE(h.RunUntil([&] { return LevelEndWaits(g); }, 30000))
            << "level " << level << " not won; the player's figures:\n"
            << player.Log << BoardText::Print(g);
        EXPECT_EQ(g.LevelEndDeceleration.EndType, levelNo < 5 ? LE_LEVELCOMPLETE : LE_STAGECOMPLETE);
        EXPECT_EQ(g.Player.Lives, 3) << "the player lost no life";
        // Level 5 is left out: its end leads to the stage window, which is awaited after the loop.
        if (levelNo < 5) {
            // The picture arrives, a key goes on, and the next level starts.
            ASSERT_TRUE(h.RunUntil([&] { return g.LevelEndDeceleration.eff.StateFlag != 0; }, 1000));
            if (levelNo == 1) h.SaveFrame("level-" + level + "-complete");
            ASSERT_TRUE(h.RunUntil([&] { return !LevelEndWaits(g); }, 200));
        }
        // Keeps the log in a failure message to the figures of the level that failed.
        player.Log.clear();
    }

    // The stage window counts the stage up line by line and grants the time bonus.
    ASSERT_TRUE(h.RunUntil([&] { return g.StageStat.eff.Var1 == 255; }, 2000)) << "the tally does not end";
    h.SaveFrame("stage-1-tallied");
    EXPECT_EQ(g.StageStat.TargetsDestroyed, goals);
    EXPECT_GT(g.StageStat.RhombsDestroyed, goals);
    EXPECT_GT(g.StageStat.TimeBonus, 0) << "stage 1 played in well under its six minutes";
    // Five points for each second left of 360, with the stage time cut to whole seconds. A stage
    // of 200999 ms counts as 200 seconds and gives 5 * 160 = 800.
    EXPECT_EQ(g.StageStat.TimeBonus, 5 * (360 - int(g.StageStat.StageTime / 1000)));
    // The two are equal because the score began at 0 and a single stage has been played.
    EXPECT_EQ(g.ScoreRecord.Score, g.StageStat.StageScore);
    EXPECT_GE(g.Player.MaxStage, 2);

    ASSERT_TRUE(h.RunUntil([&] { return g.Level.Stage == 2 && h.DropDone(); }, 1000))
        << "stage 2 did not begin after the tally";
    h.RunFor(2);
    h.SaveFrame("stage-2-begins");
    EXPECT_EQ(g.LevelNumberText(), "2.1");
    EXPECT_EQ(g.Player.Lives, 3);
    EXPECT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 200)) << "stage 2 is played on";
}

// The last argument names each instance after its case, so a failing run shows Easy, Normal or
// Hard instead of an index.
INSTANTIATE_TEST_SUITE_P(Game, EndToEndGame,
                         ::testing::Values(TDifficultyCase{"Easy", DL_EASY, 0.85, 1.45, "EASY"},
                                           TDifficultyCase{"Normal", DL_NORMAL, 1.0, 1.0, "NORMAL"},
                                           TDifficultyCase{"Hard", DL_HARD, 1.35, 0.7, "HARD"}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST(EndToEndGameOver, APlayerWhoStacksFiguresUpLosesEveryLifeAndTheGame) {
    TGameHarness h;
    h.StepMs = LongGameStepMs;
    TScriptedPlayer player(h);
    player.Losing = true;
    // Needed along with Losing: the keys it gives pass the level end after each lost life, without
    // which the level would not be played again.
    player.GoesOn = true;
    TCommon& g = h.Game();
    g.Player.Difficulty = DL_NORMAL;
    h.BeginGame(1);

    // Two lives are lost: each time the curtain covers the board and the level is played again
    // from its board in the levels file.
    for (int lives = 2; lives >= 1; --lives) {
        SCOPED_TRACE(std::to_string(lives) + " lives left");
        ASSERT_TRUE(h.RunUntil([&] { return g.GameOverCount != 0; }, 10000)) << "the board never filled up\n"
                                                                             << BoardText::Print(g);
        const std::string level = g.LevelNumberText();
        // The life is already taken when the curtain starts, so the count reads 2 and then 1.
        EXPECT_EQ(g.Player.Lives, lives);
        EXPECT_EQ(g.GameOverEffects.front().Var2, 2) << "the curtain of a lost life";
        ASSERT_TRUE(
            h.RunUntil([&] { return LevelEndWaits(g) && g.LevelEndDeceleration.eff.StateFlag != 0; }, 1000));
        EXPECT_EQ(g.LevelEndDeceleration.EndType, LE_LIFELOST);
        h.SaveFrame("life-lost-" + std::to_string(lives) + "-left");
        // Both conditions are needed: the level end must be passed and the new board fully dropped
        // in before its cells can be compared with the record.
        ASSERT_TRUE(h.RunUntil([&] { return !LevelEndWaits(g) && h.DropDone(); }, 1000));
        EXPECT_EQ(g.LevelNumberText(), level) << "the level is played again";
        // Looked up after the restart, through the index of the level now in play. Just the
        // occupied cells are compared, not the kinds of rhomb.
        const TLevelRecord& record = g.Levels.at(std::size_t(g.LevelIndex));
        for (int r = 0; r < FieldRows; ++r)
            for (int c = 0; c < FieldCols; ++c)
                ASSERT_EQ(g.Cell(r, c).Occupied, record.Board[std::size_t(r)][std::size_t(c)].Occupied)
                    << "the board is the level's own again, row " << r << ", column " << c;
    }

    // The last life: the game-over curtain instead of a level end, the score entered among the
    // high scores, the game-over picture.
    ASSERT_TRUE(h.RunUntil([&] { return g.GameOverCount != 0; }, 10000)) << BoardText::Print(g);
    // The score record writes levels with a dash, so "1.1" on the screen is "1-1" there.
    std::string endLevel = g.LevelNumberText();
    endLevel[endLevel.find('.')] = '-';
    // The last life is not counted down: the game ends with Lives still at 1.
    EXPECT_EQ(g.Player.Lives, 1);
    EXPECT_EQ(g.GameOverEffects.front().Var2, 4) << "the curtain of the game's end";
    EXPECT_EQ(g.LevelEndDeceleration.EndType, LE_GAMEOVER);
    EXPECT_FALSE(LevelEndWaits(g));
    EXPECT_EQ(g.SaveAllowed, 0);
    EXPECT_EQ(g.ScoreRecord.EndLev, endLevel);
    // The first game-over effect carries the score's place in the table in Mode. The check that
    // follows must stop the test when the place is outside the table, since it is used as an index
    // right after.
    const int place = g.GameOverEffects.front().Mode;
    ASSERT_LT(place, int(g.HighScores.size())) << "the first game's score gets a place in an empty table";
    EXPECT_EQ(g.HighScores[std::size_t(place)].Score, g.ScoreRecord.Score);
    EXPECT_EQ(g.HighScores[std::size_t(place)].EndLev, endLevel);
    ASSERT_TRUE(h.RunUntil([&] { return g.GameOverEffects.front().Alpha > 120; }, 1000));
    h.SaveFrame("game-over");
    // The list is tested for empty first because front() may not be called on an empty vector, and
    // the effect may be gone by then.
    EXPECT_TRUE(
        h.RunUntil([&] { return g.GameOverEffects.empty() || g.GameOverEffects.front().Finished; }, 1000))
        << "the game-over picture fades in and the game ends";
    EXPECT_FALSE(h.FigureFalling());
}

} // namespace
