// Saved games played through: a game left in the middle of a level or at a level end, the program
// ended and started again, and the same player continuing where the game was captured.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/ByteCodec.h"
#include "game/GameHarness.h"
#include "platform/Files.h"
#include "support/BoardText.h"
#include "support/NewPlayer.h"
#include "tools/levelbot/ScriptedPlayer.h"

namespace {

constexpr std::uint32_t LongGameStepMs = 60;

TPlayerRecord Rhea() {
    return NewPlayer("Rhea");
}

void ListAndChoose(TCommon& g, const TPlayerRecord& player) {
    g.Players = {player};
    g.Player = player;
}

// Bytes 0..3 of every cell, the part of the board a saved game keeps.
std::vector<std::uint8_t> BoardBytes(const TGameField& field) {
    std::vector<std::uint8_t> bytes;
    for (const TGameFieldRow& row : field)
        for (const TGameFieldCell& cell : row)
            bytes.insert(bytes.end(), {cell.Wall, cell.Occupied, cell.Colour, cell.RombT});
    return bytes;
}

std::vector<TSavedGameRecord> ReadSavedGamesFile(const TGameHarness& h) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(h.Fake.PathOf("sgames.sgx"));
    std::vector<TSavedGameRecord> records;
    TByteReader in(bytes);
    while (in.Remaining() >= SavedGameRecordSize)
        records.push_back(ReadSavedGameRecord(in).Record);
    EXPECT_EQ(in.Remaining(), 0u);
    return records;
}

bool SomethingMoves(const TCommon& g) {
    return g.ExplodeCount != 0 || !g.FreeBlocks.empty() || !g.LeftSlidBlocks.empty() ||
           !g.RightSlidBlocks.empty();
}

// The quit confirmation's Yes: the saved games are written and the program closes.
void QuitTheProgram(TGameHarness& h) {
    h.Game().SaveGames();
    h.Form().Close();
}

} // namespace

TEST(SavedGameScripted, ContinuedAfterARestartResumesAtLevelOneThreeWithItsScoreAndLives) {
    TGameHarness::TProgramFiles files;
    TSavedGameRecord left;
    std::vector<std::uint8_t> board;
    {
        TGameHarness h;
        h.StepMs = LongGameStepMs;
        TScriptedPlayer player(h);
        player.GoesOn = true;
        TCommon& g = h.Game();
        ListAndChoose(g, Rhea());
        h.BeginGame(1);
        ASSERT_TRUE(h.RunUntil([&] { return g.LevelNumberText() == "1.3" && h.DropDone(); }, 60000))
            << "level 1.3 not reached; the player's figures:\n"
            << player.Log << BoardText::Print(g);
        const std::size_t before = player.Figures.size();
        ASSERT_TRUE(h.RunUntil(
            [&] { return player.Figures.size() >= before + 2 && h.FigureFalling() && h.BoardAtRest(); },
            5000));
        ASSERT_EQ(g.LevelNumberText(), "1.3");
        h.SaveFrame("left-at-1.3");

        // The figure now falling was just captured with the board it fell onto.
        left = g.SavedGame;
        ASSERT_EQ(left.Valid, 1);
        ASSERT_EQ(left.AtLevelEnd, 0);
        EXPECT_EQ(left.Score.Score, g.ScoreRecord.Score);
        EXPECT_GT(left.Score.Score, 0u);
        EXPECT_EQ(left.Player.Lives, g.Player.Lives);
        board = BoardBytes(g.GameField);
        EXPECT_EQ(BoardBytes(left.Field), board);
        QuitTheProgram(h);
        files = h.ProgramFiles({"sgames.sgx", "players.lst", "hs.lst"});
    }
    ASSERT_TRUE(files.count("sgames.sgx"));
    ASSERT_EQ(files["sgames.sgx"].size(), SavedGameRecordSize);

    TGameHarness h(files);
    TCommon& g = h.Game();
    ASSERT_EQ(g.Players.size(), 1u);
    // The name entry: the listed player chosen, the saved game found and continued.
    g.Player = g.Players[0];
    ASSERT_TRUE(g.FindSavedGame("Rhea"));
    EXPECT_EQ(g.SavedGame, left);
    h.ContinueSavedGame();
    EXPECT_EQ(g.ScreenType, ST_GAME);
    EXPECT_EQ(g.GameType, TCommon::BG_SAVEDGAME);
    EXPECT_EQ(g.LevelNumberText(), "1.3");
    EXPECT_EQ(g.ScoreRecord.Score, left.Score.Score);
    EXPECT_EQ(g.ScoreRecord.StartLev, "1-3");
    EXPECT_EQ(g.Player.Lives, left.Player.Lives);
    EXPECT_EQ(g.Player.Difficulty, DL_NORMAL);
    EXPECT_EQ(g.StageStat.RhombsDestroyed, left.RhombsDestroyed);
    EXPECT_EQ(g.StageStat.StageTime, left.StageTime);
    EXPECT_EQ(g.FigureInPlay, 0) << "the saved board drops in first";

    ASSERT_TRUE(h.RunUntil([&] { return h.DropDone(); }, 500));
    EXPECT_EQ(BoardBytes(g.GameField), board);
    EXPECT_EQ(g.Level.RhombsCount, left.Level.RhombsCount);
    ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 100)) << "play goes on";
    h.RunFor(10);
    h.SaveFrame("resumed-at-1.3");
    EXPECT_EQ(g.LevelNumberText(), "1.3");
}

// Left while the last landing's runs explode and blocks fall: the file keeps the game as it was
// captured when that figure appeared, and that is the game that comes back.
TEST(SavedGameScripted, AGameLeftWhileRhombsExplodeResumesAtItsLastCapture) {
    TGameHarness h;
    h.StepMs = LongGameStepMs;
    TScriptedPlayer player(h);
    TCommon& g = h.Game();
    ListAndChoose(g, Rhea());
    h.EnterLevel(1, 3);
    ASSERT_TRUE(h.RunUntil([&] { return h.DropDone(); }, 500));

    std::vector<std::uint8_t> captured;
    std::uint32_t capturedScore = 0;
    bool moving = false;
    for (int figure = 0; figure < 30 && !moving; ++figure) {
        ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling() && h.BoardAtRest(); }, 2000)) << player.Log;
        captured = BoardBytes(g.GameField);
        capturedScore = g.ScoreRecord.Score;
        ASSERT_TRUE(h.RunUntil([&] { return !h.FigureFalling(); }, 2000));
        moving = h.RunUntil([&] { return SomethingMoves(g) || h.FigureFalling(); }, 100) && SomethingMoves(g);
    }
    ASSERT_TRUE(moving) << "no landing made a run";
    ASSERT_EQ(g.LevelNumberText(), "1.3");
    h.SaveFrame("left-while-exploding");
    EXPECT_GT(g.ScoreRecord.Score, capturedScore) << "the runs have scored since the capture";

    // The game menu's Quit to main menu.
    g.SaveGames();
    g.InitVars();
    const std::vector<TSavedGameRecord> inFile = ReadSavedGamesFile(h);
    ASSERT_EQ(inFile.size(), 1u);
    EXPECT_EQ(inFile[0], g.SavedGame);
    EXPECT_EQ(BoardBytes(inFile[0].Field), captured);
    EXPECT_EQ(inFile[0].Score.Score, capturedScore);

    ASSERT_TRUE(g.FindSavedGame("Rhea"));
    // As if the play had used up a colour: the resumed level still has all of its own.
    g.SavedGame.Level.ColourSet = TByteSet::Of({RC_BLUE});
    h.ContinueSavedGame();
    EXPECT_EQ(g.ScoreRecord.Score, capturedScore);
    EXPECT_EQ(g.Level.ColourSet, TByteSet::Of({RC_BLUE}));
    EXPECT_EQ(g.LevelColourSet, g.Levels[std::size_t(g.LevelIndex)].ColourSet);
    ASSERT_TRUE(h.RunUntil([&] { return h.DropDone(); }, 500));
    EXPECT_FALSE(SomethingMoves(g));
    EXPECT_EQ(BoardBytes(g.GameField), captured);
    h.SaveFrame("resumed-at-the-capture");
}

// Left during a won level's end: the game resumes at the start of the next level with the score
// and the stage's counters of that moment.
TEST(SavedGameScripted, AGameLeftAtALevelEndResumesAtTheNextLevel) {
    TGameHarness h;
    h.StepMs = LongGameStepMs;
    TScriptedPlayer player(h);
    TCommon& g = h.Game();
    ListAndChoose(g, Rhea());
    h.EnterLevel(1, 2);
    ASSERT_TRUE(h.RunUntil([&] { return g.LevelEndDeceleration.Active != 0; }, 30000)) << player.Log;
    ASSERT_EQ(g.LevelEndDeceleration.EndType, LE_LEVELCOMPLETE);
    const TSavedGameRecord left = g.SavedGame;
    EXPECT_EQ(left.AtLevelEnd, 1);
    EXPECT_EQ(left.LevelIndex, g.LevelIndex + 1);
    const std::uint32_t score = g.ScoreRecord.Score;
    const std::int32_t destroyed = g.StageStat.RhombsDestroyed;
    ASSERT_GT(destroyed, 0);

    g.SaveGames();
    g.InitVars();
    g.ScreenType = ST_MAINMENU;
    ASSERT_TRUE(g.FindSavedGame("Rhea"));
    h.ContinueSavedGame();
    EXPECT_EQ(g.LevelNumberText(), "1.3");
    EXPECT_EQ(g.ScoreRecord.Score, score);
    EXPECT_EQ(g.StageStat.RhombsDestroyed, destroyed);
    EXPECT_EQ(g.StageTimerOn, 1) << "the resumed level's time counts";
    ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 500));
}

struct TLevelEndCase {
    const char* Name;
    std::uint8_t EndType;
    const char* Resumed;
    bool CountersKept;
};

void PrintTo(const TLevelEndCase& c, std::ostream* os) {
    *os << c.Name;
}

class SavedGameAtLevelEnd : public ::testing::TestWithParam<TLevelEndCase> {};

// A stage's counters belong to it: a game saved as stage 1 was completed begins stage 2 from
// nothing, as a game that goes straight on does; a lost life keeps them.
TEST_P(SavedGameAtLevelEnd, TheStageCountersGoWithTheirStage) {
    const TLevelEndCase& c = GetParam();
    TGameHarness h;
    TCommon& g = h.Game();
    ListAndChoose(g, Rhea());
    h.EnterLevel(1, 5);
    ASSERT_TRUE(h.RunUntil([&] { return h.DropDone(); }, 500));
    g.StageStat.RhombsDestroyed = 120;
    g.StageStat.StageTime = 95000;
    g.StageStat.StageScore = 4000;
    g.LevelEndDeceleration.Active = 1;
    g.LevelEndDeceleration.EndType = c.EndType;
    g.PrepareSavedGame();
    g.LevelEndDeceleration.Active = 0;

    h.ContinueSavedGame();
    EXPECT_EQ(g.LevelNumberText(), c.Resumed);
    EXPECT_EQ(g.StageStat.RhombsDestroyed, c.CountersKept ? 120 : 0);
    EXPECT_EQ(g.StageStat.StageTime, c.CountersKept ? 95000u : 0u);
    EXPECT_EQ(g.StageStat.StageScore, c.CountersKept ? 4000u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedGameAtLevelEnd,
                         ::testing::Values(TLevelEndCase{"StageComplete", LE_STAGECOMPLETE, "2.1", false},
                                           TLevelEndCase{"LifeLost", LE_LIFELOST, "1.5", true}),
                         [](const auto& p) { return std::string(p.param.Name); });

// A new game never saves the game left in the area by someone else, even when it is left before
// its first figure.
TEST(SavedGameScripted, ANewGameLeftBeforeItsFirstFigureSavesNothing) {
    TGameHarness h;
    TCommon& g = h.Game();
    TPlayerRecord ann = Rhea();
    ann.Name = "Ann";
    g.Players = {ann, Rhea()};
    g.Player = ann;
    h.EnterLevel(1, 2);
    ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 500));
    g.SaveGames();
    g.InitVars();
    ASSERT_EQ(ReadSavedGamesFile(h).size(), 1u);

    g.Player = Rhea();
    h.BeginGame(1);
    EXPECT_EQ(g.SavedGame.Valid, 0);
    h.RunFor(3); // the start drop
    g.SaveGames();
    const std::vector<TSavedGameRecord> inFile = ReadSavedGamesFile(h);
    ASSERT_EQ(inFile.size(), 1u);
    EXPECT_EQ(inFile[0].Player.Name, "Ann");
}

// A level with add levels, left while its second add level runs: the add levels come back from
// the levels file with the one in progress as it was.
TEST(SavedGameScripted, TheAddLevelInProgressResumesAsItWas) {
    TGameHarness h;
    TCommon& g = h.Game();
    ListAndChoose(g, Rhea());
    const int main = g.FindMainLevel(1, 2);
    ASSERT_GE(main, 0);
    TLevelRecord add;
    add.IsAddLevel = 1;
    add.Period = 9000;
    add.LayersPerAction = 1;
    g.Levels.insert(g.Levels.begin() + main + 1, {add, add});
    g.Levels[std::size_t(main)].AddLevelsCount = 2;
    h.EnterLevel(1, 2);
    ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 500));
    ASSERT_EQ(g.AddLevels.size(), 2u);
    g.AddIndex = 2;
    g.AddLevels[1].LayersPerAction = 3;
    g.AddLevels[1].Spare = 5; // a value of the moment
    const TLevelRecord inProgress = g.AddLevels[1];
    g.PrepareSavedGame();
    g.SaveGames();
    g.InitVars();

    ASSERT_TRUE(g.FindSavedGame("Rhea"));
    h.ContinueSavedGame();
    EXPECT_EQ(g.LevelNumberText(), "1.2");
    EXPECT_EQ(g.AddIndex, 2);
    ASSERT_EQ(g.AddLevels.size(), 2u);
    EXPECT_EQ(g.AddLevels[0], add);
    EXPECT_EQ(g.AddLevels[1], inProgress);
    EXPECT_EQ(g.SavedLayersPerAction, 3u);
}

// A game over removes the player's saved game from the file at once, so that a program ended by
// any way afterwards does not offer the lost game again.
TEST(SavedGameScripted, AGameOverDeletesTheSavedGameFromTheFileAtOnce) {
    TGameHarness h;
    h.StepMs = LongGameStepMs;
    TScriptedPlayer player(h);
    player.Losing = true;
    TCommon& g = h.Game();
    TPlayerRecord ann = Rhea();
    ann.Name = "Ann";
    g.Players = {ann, Rhea()};
    g.Player = ann;
    h.EnterLevel(1, 2);
    ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 500));
    g.SaveGames(); // Ann's game left and continued later
    g.InitVars();
    g.Player = Rhea();
    h.EnterLevel(1, 2);
    g.Player.Lives = 1;
    ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 500));
    g.SaveGames();
    ASSERT_EQ(ReadSavedGamesFile(h).size(), 2u);

    ASSERT_TRUE(h.RunUntil([&] { return g.LevelEndDeceleration.EndType == LE_GAMEOVER; }, 20000))
        << player.Log << BoardText::Print(g);
    EXPECT_EQ(g.SavedGame.Valid, 0);
    const std::vector<TSavedGameRecord> inFile = ReadSavedGamesFile(h);
    ASSERT_EQ(inFile.size(), 1u);
    EXPECT_EQ(inFile[0].Player.Name, "Ann");
}
