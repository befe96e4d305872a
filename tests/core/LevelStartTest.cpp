/*
 * Checks how a level is started: which record is chosen, which add levels come with it, how the
 * rhombs drop in, and what holds play back. The tests fill the level list in memory, call
 * GotoLevel or GotoStageLevel, and then advance the clock and the drop by hand, so the timing does
 * not depend on the machine. When the drop ends, either play begins or a hint box appears first;
 * with the help window switched on, the drop itself may have to wait.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/CommonUnit.h"
#include "support/GameGlobals.h"
#include "support/TempFolder.h"
#include "windows/GameWindowsUnit.h"

namespace {

// Points are given as column and row, while the board is indexed row first, so {15, 28} fills
// Board[28][15]. RhombsCount is taken from the same list and so agrees with the board as long as
// no point is repeated.
TLevelRecord MainRecord(std::initializer_list<TPoint> rhombs = {{15, 28}}) {
    TLevelRecord r;
    r.Stage = 1;
    r.LevelNo = 1;
    r.ColourSet = TByteSet::Of({RC_RED, RC_BLUE});
    r.FallSpeedFactor = 1;
    for (auto p : rhombs)
        r.Board[std::size_t(p.Y)][std::size_t(p.X)] = TGameFieldCell{0, 1, RC_RED, RT_TRG, 0};
    r.RhombsCount = std::uint16_t(rhombs.size());
    return r;
}

// The layer count has no effect on the board here; it serves as a mark by which a test can tell
// one add level from another.
TLevelRecord AddRecord(std::uint16_t layers = 1) {
    auto r = MainRecord();
    r.IsAddLevel = 1;
    r.LayersPerAction = layers;
    return r;
}

// Main levels numbered by file order carry their own stage and level fields as the game
// shows them.
std::vector<TLevelRecord> Campaign(int mains) {
    std::vector<TLevelRecord> levels;
    for (int n = 1; n <= mains; ++n) {
        auto r = MainRecord();
        // Five levels make a stage: n = 5 gives stage 9 / 5 = 1, level 5, and n = 6 gives stage 10
        // / 5 = 2, level 1.
        r.Stage = std::uint16_t((n + 4) / 5);
        r.LevelNo = std::uint16_t((n - 1) % 5 + 1);
        levels.push_back(r);
    }
    return levels;
}

struct LevelStart : ::testing::Test {
    TempAppFolder folder;
    std::unique_ptr<TCommon> common = std::make_unique<TCommon>();
    TWinOperation windows;
    // Holds the address of windows, so windows must be declared before it and is destroyed after
    // it.
    TGameGlobals globals_{&windows};

    LevelStart() { common->CurTime = 100000; }

    // Runs the start drop tick by tick until it ends; returns the ticks it took.
    int RunDrop(std::uint32_t stepMs = 10) {
        int ticks = 0;
        // The clock moves first and in milliseconds, while the effects take the step in seconds.
        // The tick limit ends the loop if a drop never finishes, so the checks after it fail
        // instead of the test hanging.
        while (!common->FallingRhombsEffects.empty() && ticks < 100000) {
            common->CurTime += stepMs;
            common->CalcFallingRhombsEffects(stepMs / 1000.0);
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(LevelStart, StartsTheFirstMainLevelAtOrAfterTheIndex) {
    auto second = MainRecord();
    second.Stage = 2;
    common->Levels = {MainRecord(), AddRecord(), second, AddRecord()};
    common->Levels[0].AddLevelsCount = 1;
    common->Levels[2].AddLevelsCount = 1;
    struct Case {
        int start, index;
    };
    // Records 1 and 3 are add levels. Start 1 therefore moves on to the main level at 2, while 3
    // has no main level after it and goes back to 0, as do indexes outside the list.
    for (auto [start, index] :
         {Case{0, 0}, Case{1, 2}, Case{2, 2}, Case{3, 0}, Case{4, 0}, Case{99, 0}, Case{-5, 0}}) {
        common->GotoLevel(start, 1);
        EXPECT_EQ(common->LevelIndex, index) << "start " << start;
        EXPECT_EQ(common->MainIndex, index) << "start " << start;
        EXPECT_EQ(common->Level.Stage, common->Levels[std::size_t(index)].Stage) << "start " << start;
    }
}

TEST_F(LevelStart, WithoutLevelsNothingHappens) {
    // An arbitrary mark: if either call chose a level, the 7 would be overwritten.
    common->LevelIndex = 7;
    common->GotoLevel(0, 1);
    common->GotoStageLevel(1, 1);
    EXPECT_EQ(common->LevelIndex, 7);
    EXPECT_TRUE(common->FallingRhombsEffects.empty());
}

TEST_F(LevelStart, CopiesTheAddLevelsThatFollowTheMainLevel) {
    // The layer counts 3 and 5 tell the two add levels apart; the saved 3 below comes from the
    // first. Record 3 has no add levels, so starting it must also drop the two copied before.
    common->Levels = {MainRecord(), AddRecord(3), AddRecord(5), MainRecord()};
    common->Levels[0].AddLevelsCount = 2;
    common->GotoLevel(0, 1);
    ASSERT_EQ(common->AddLevels.size(), 2u);
    EXPECT_EQ(common->AddIndex, 1);
    EXPECT_EQ(common->SavedLayersPerAction, 3u);

    common->GotoLevel(3, 0);
    EXPECT_TRUE(common->AddLevels.empty());
    EXPECT_EQ(common->AddIndex, -1);
}

TEST_F(LevelStart, AFileCutShortKeepsTheAddLevelsItHas) {
    common->Levels = {MainRecord(), AddRecord(4)};
    // The main level announces three add levels but only one record follows it, so copying has to
    // stop at the end of the list.
    common->Levels[0].AddLevelsCount = 3;
    common->GotoLevel(0, 1);
    EXPECT_EQ(common->AddLevels.size(), 1u);
    EXPECT_EQ(common->AddIndex, 1);
}

TEST_F(LevelStart, RaisesTheMaximumLevelOnlyWithAHigherStage) {
    common->Levels = Campaign(20);
    struct Case {
        int maxStage, maxLevel, stage, level;
        int expectStage, expectLevel;
    };
    const Case cases[] = {
        {1, 1, 2, 1, 2, 1}, // a new stage takes its level
        {4, 1, 4, 3, 4, 1}, // a later level of the same stage does not
        {4, 5, 2, 2, 4, 5}, // an earlier stage changes nothing
    };
    for (const auto& c : cases) {
        // All cases run on one game, so both maxima are set again before each start.
        common->Player.MaxStage = std::uint8_t(c.maxStage);
        common->Player.MaxLevel = std::uint8_t(c.maxLevel);
        common->GotoStageLevel(std::uint8_t(c.stage), std::uint8_t(c.level));
        EXPECT_EQ(common->Player.MaxStage, c.expectStage) << c.stage << "." << c.level;
        EXPECT_EQ(common->Player.MaxLevel, c.expectLevel) << c.stage << "." << c.level;
    }
}

TEST_F(LevelStart, RowsDropFromTheBottomSeventyMillisecondsApart) {
    // Rhombs in rows 28 and 20 only: the empty rows between still take their time.
    common->Levels = {MainRecord({{15, 28}, {14, 20}})};
    common->GotoLevel(0, 1);
    // Effects are listed from the bottom row up. A row starts 70 * (30 - row) - 1 ms after the
    // level does: 139 ms for row 28 and 699 ms for row 20.
    ASSERT_EQ(common->FallingRhombsEffects.size(), 2u);
    const auto& low = common->FallingRhombsEffects[0];
    const auto& high = common->FallingRhombsEffects[1];
    EXPECT_EQ(low.FStartPoint, (TPoint{15, 28}));
    EXPECT_DOUBLE_EQ(low.BeginTime, 100000 + 70 * 2 - 1);
    EXPECT_DOUBLE_EQ(high.BeginTime, 100000 + 70 * 10 - 1);
    EXPECT_EQ(high.Pos, (TPoint{60 + 18 * 14, 31}));
    EXPECT_EQ(common->FallingRhombsCount, 2);
}

TEST_F(LevelStart, ADroppedRhombLandsOnItsCellAndTheLastOneStartsPlay) {
    // In a new game, level 1.1 would end its drop with the hint box instead of starting play.
    common->GameType = TCommon::BG_SAVEDGAME;
    common->Levels = {MainRecord({{15, 28}, {14, 27}})};
    common->GotoLevel(0, 1);
    const std::uint32_t start = common->CurTime;
    RunDrop();
    EXPECT_TRUE(common->Cell(28, 15).Occupied);
    EXPECT_EQ(common->Cell(28, 15).RombT, RT_TRG);
    EXPECT_EQ(common->Cell(27, 14).Colour, RC_RED);
    EXPECT_EQ(common->FallingRhombsCount, 0);
    // The row-27 rhomb starts 209 ms in and falls from pixel 31 to 497 at 1688 px/s.
    const double landedAfter = common->CurTime - start;
    // The fall takes 466 / 1688 s, about 276 ms, so the landing is due near 485 ms. The drop
    // advances in 10 ms ticks and can end a little later, which the tolerance of 15 covers.
    EXPECT_NEAR(landedAfter, 209 + (497.0 - 31.0) / 1688.0 * 1000, 15);
    EXPECT_EQ(common->LevelDropDone, 1);
    EXPECT_EQ(common->FigureInPlay, 1);
    EXPECT_EQ(common->SaveAllowed, 1);
    EXPECT_FALSE(common->HintBox.Active);
}

TEST_F(LevelStart, TheHintBoxWaitsOnlyAtOnePointOneAndThreePointOneOfANewGame) {
    struct Case {
        int stage, level;
        std::uint8_t gameType;
        int hint;
        TPoint cell;
    };
    const Case cases[] = {
        {1, 1, TCommon::BG_NEWGAME, 1, {8, 21}}, {3, 1, TCommon::BG_NEWGAME, 2, {15, 12}},
        {1, 2, TCommon::BG_NEWGAME, 0, {}},      {2, 1, TCommon::BG_NEWGAME, 0, {}},
        {1, 1, TCommon::BG_SAVEDGAME, 0, {}},    {3, 1, TCommon::BG_SAVEDGAME, 0, {}},
    };
    for (const auto& c : cases) {
        // A new game for each case keeps a hint box or a destroy list of the previous case from
        // being mistaken for this one's.
        common = std::make_unique<TCommon>();
        common->CurTime = 5000;
        common->Levels = Campaign(15);
        common->GameType = c.gameType;
        common->GotoStageLevel(std::uint8_t(c.stage), std::uint8_t(c.level));
        RunDrop();
        const std::string what = std::to_string(c.stage) + "." + std::to_string(c.level);
        EXPECT_EQ(common->HintBox.Active, c.hint != 0) << what;
        EXPECT_EQ(common->FigureInPlay, c.hint == 0) << what;
        if (c.hint) {
            EXPECT_EQ(common->HintBox.eff.Var1, c.hint) << what;
            EXPECT_EQ(common->DestroyList, std::vector<TPoint>{c.cell}) << what;
        }
    }
}

TEST_F(LevelStart, TheHintBoxFadesInThenLightsTheCellAndAKeyEndsIt) {
    common->Levels = Campaign(1);
    common->GameType = TCommon::BG_NEWGAME;
    common->GotoLevel(0, 1);
    RunDrop();
    ASSERT_TRUE(common->HintBox.Active);
    // 119 ticks make 1.19 s and the next three bring it to 1.22 s, so the cell must light up at
    // about 1.2 s, when the fade has reached 240. Checking on both sides leaves room for rounding
    // in the summed time.
    for (int tick = 0; tick < 119; ++tick)
        common->OperateHintBox(0.01);
    EXPECT_FALSE(common->FFHint.Active);
    for (int tick = 0; tick < 3; ++tick)
        common->OperateHintBox(0.01);
    EXPECT_TRUE(common->FFHint.Active);
    EXPECT_EQ(common->HintBox.eff.Alpha, 240);

    common->ContinueAfterLevelEnd(); // what every key and click in the game calls
    EXPECT_FALSE(common->HintBox.Active);
    EXPECT_FALSE(common->FFHint.Active);
    EXPECT_EQ(common->FigureInPlay, 1);
    EXPECT_EQ(common->SaveAllowed, 1);
}

TEST_F(LevelStart, TheHelpWindowHoldsTheDropAtTheFirstLevelOfANewGame) {
    windows.Help.ShowHelp = true;
    struct Case {
        int stage;
        bool dropsAtOnce;
    };
    for (auto [stage, dropsAtOnce] : {Case{1, false}, Case{2, false}, Case{3, true}, Case{9, true}}) {
        // Replacing the pointer destroys the previous case's game, so the global must be set to
        // the new one before a level is started.
        common = std::make_unique<TCommon>();
        ::Common = common.get(); // the help window opens over this game
        common->Levels = Campaign(45);
        common->GameJustBegun = 1;
        common->GotoStageLevel(std::uint8_t(stage), 1);
        EXPECT_EQ(!common->FallingRhombsEffects.empty(), dropsAtOnce) << "stage " << stage;
        // The flag stays set while the drop is held and is cleared once the drop begins.
        EXPECT_EQ(common->GameJustBegun, dropsAtOnce ? 0 : 1) << "stage " << stage;
    }
}

} // namespace
