// Add levels on small text boards: layers pushed up from below with what rests on them, rhombs at
// the top that explode, drop waves, the conditional rules and the timer, and the rising sound
// that ends with the action or with the level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Random.h"
#include "platform/fake/AudioFake.h"
#include "sound/SoundUnit.h"
#include "support/ErrorLogCheck.h"
#include "tests/core/BlockTestFixture.h"

namespace {

class AddLevelsTest : public BlockGameFixture {
  protected:
    void SetUp() override {
        BlockGameFixture::SetUp();
        game.TimeFactor = 1;
        game.MainIndex = 0;
        game.Level.AddLevelsCount = 1;
        game.Level.ColourSet = TByteSet::Of({RC_RED, RC_BLUE, RC_GREEN});
        game.AddLevels.assign(1, TLevelRecord{});
        Add().IsAddLevel = 1;
        Add().AddUp = 1;
        Add().LayersPerAction = 1;
        Add().ColourSet = TByteSet::Of({RC_YELLOW});
        game.AddIndex = 1;
        game.SavedLayersPerAction = 1;
    }

    // A new game object for the next case of a table.
    void Restart() {
        *owned_ = TCommon{};
        SetUp();
    }
    // The one entry the game logged starts so.
    void ExpectLogged(const std::string& start) const {
        const auto messages = LoggedMessages(game);
        ASSERT_EQ(messages.size(), 1u) << Errors();
        EXPECT_EQ(messages[0].rfind(start, 0), 0u) << messages[0];
    }

    TLevelRecord& Add(int n = 1) { return game.AddLevels[std::size_t(n - 1)]; }
    // Rhombs of an add level's pattern, painted as board pictures are ("." leaves a cell empty).
    void Pattern(int top, int left, std::string_view text, int n = 1) {
        const auto rows = BoardText::Tokens(text);
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = 0; j < rows[i].size(); ++j)
                if (rows[i][j] != ".")
                    Add(n).Board[std::size_t(top) + i][std::size_t(left) + j] =
                        BoardText::ParseCell(rows[i][j]);
    }
    int PatternRhombs(int n = 1) {
        int count = 0;
        for (const TGameFieldRow& row : Add(n).Board)
            for (const TGameFieldCell& cell : row)
                count += cell.Occupied;
        return count;
    }

    // The per-tick rise until the action is over; false when it was still rising.
    bool Rise(double dt, int maxTicks = 20000) {
        for (int tick = 0; tick < maxTicks; ++tick) {
            if (game.MoveUpBlocks.empty()) return true;
            game.CurTime += std::uint32_t(dt * 1000);
            game.CalcMoveUPAddRhombsPos(dt);
        }
        return game.MoveUpBlocks.empty();
    }
    bool Drop(double dt, int maxTicks = 20000) {
        for (int tick = 0; tick < maxTicks; ++tick) {
            if (game.DOWNAddRhombsCount == 0) return true;
            game.CurTime += std::uint32_t(dt * 1000);
            game.CalcDOWNAddRhombsEffects(dt);
        }
        return game.DOWNAddRhombsCount == 0;
    }
    std::string Window(int top, int left, int rows, int cols) const {
        return BoardText::Print(game, {top, left, rows, cols});
    }
    std::vector<TPoint> ExplodedCells() const {
        std::vector<TPoint> cells;
        for (const TEffectRecord& e : game.ExplodeEffects)
            cells.push_back(e.FStartPoint);
        return cells;
    }
    void ExpectNoErrors() { EXPECT_TRUE(game.ErrorLines.empty()) << Errors(); }
};

// ----- Pushing up ----------------------------------------------------------------------------------

TEST_F(AddLevelsTest, PushesAsManyLayersAsAnActionAsks) {
    struct Case {
        const char* name;
        int layers;
        const char* after;
        int left; // rhombs still in the pattern
    };
    const Case cases[] = {
        {"one layer", 1, R"(
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  b  .  .  .  .  .
            #  .  .  .  r  .  .  .  #
            #  #  .  .  .  .  .  #  #
            #  #  #  .  g  .  #  #  #)",
         2},
        {"three layers", 3, R"(
            .  .  .  .  r  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  g  .  .  .  .
            .  .  .  .  .  .  .  .  .
            #  .  .  .  y  .  .  .  #
            #  #  .  .  .  .  .  #  #
            #  #  #  .  w  .  #  #  #)",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Paint(27, 14, "b");
        Paint(28, 15, "r");
        // The pattern's top row comes in first: this column enters one rhomb a layer.
        Pattern(24, 15, R"(
            g
            .
            y
            .
            w)");
        Add().LayersPerAction = std::uint16_t(c.layers);
        ASSERT_TRUE(game.CheckForUPAddRhombs());
        ASSERT_TRUE(Rise(0.016));
        EXPECT_EQ(Window(22, 11, 7, 9), BoardText::Picture(c.after));
        EXPECT_EQ(BoardText::CellToken(game.Cell(c.layers == 1 ? 25 : 21, 14)), "b")
            << "the board went up with them";
        EXPECT_EQ(PatternRhombs(), c.left);
        EXPECT_EQ(game.UpLayersDone, 0);
        EXPECT_EQ(game.Level.ColourSet, TByteSet::Of({RC_YELLOW})) << "the add level's colours come next";
        EXPECT_EQ(RhombsOffTheirPlaces(), "");
        ExpectNoErrors();
    }
}

TEST_F(AddLevelsTest, WhatRestsOnARisingRhombRisesWithItButSolidRhombsStay) {
    Paint(25, 14, "b");
    Paint(26, 13, "g . y");
    Paint(27, 14, "nS");
    Paint(28, 15, "r");
    Pattern(28, 15, "w");
    ASSERT_TRUE(game.CheckForUPAddRhombs());
    // The block holds the pattern's rhomb and, pass by pass, what leans on it.
    std::vector<TPoint> cells;
    for (const TRhombInfo& r : game.MoveUpBlocks.at(0).Rhombs)
        cells.push_back(r.Cell);
    EXPECT_EQ(cells, (std::vector<TPoint>{{15, 30}, {15, 28}, {15, 26}, {14, 25}}));
    ASSERT_TRUE(Rise(0.016));
    // The green rhomb rests on the solid one only and stays with it.
    EXPECT_EQ(Window(22, 12, 7, 5), BoardText::Picture(R"(
        .  .  .  .  .
        .  .  b  .  .
        .  .  .  y  .
        .  .  .  .  .
        .  g  .  r  .
        #  .  nS .  .
        #  #  .  w  .)"));
    ExpectNoErrors();
}

TEST_F(AddLevelsTest, ARisingBlockStepsAFewPixelsATickFasterWithMoreLayers) {
    struct Case {
        double dt;
        int layers;
        double offset;
    };
    // 39 px/s, times 1.2 at three layers, never more than 4 px a tick; no layers counts as one.
    for (const Case c : {Case{0.016, 1, 0.624}, Case{0.05, 3, 2.34}, Case{0.05, 0, 1.95}, Case{1.0, 1, 4},
                         Case{1.0, 11, 4}}) {
        SCOPED_TRACE(testing::Message() << c.dt << " s, " << c.layers << " layers");
        game.MoveUpBlocks.clear();
        Pattern(28, 15, "w");
        Add().LayersPerAction = std::uint16_t(c.layers);
        ASSERT_TRUE(game.CheckForUPAddRhombs());
        game.CalcMoveUPAddRhombsPos(c.dt);
        ASSERT_EQ(game.MoveUpBlocks.size(), 1u);
        EXPECT_NEAR(game.MoveUpBlocks[0].OffsetY, c.offset, 1e-9);
        EXPECT_EQ(game.MoveUpBlocks[0].PrevOffsetY, 0);
        EXPECT_EQ(game.Cell(28, 15).Occupied, 0) << "nothing lands before two rows are done";
    }
}

TEST_F(AddLevelsTest, NoFigureComesWhileAnActionIsUnderWay) {
    Pattern(28, 15, "w");
    ASSERT_TRUE(game.CheckForUPAddRhombs());
    game.FieldChanged = 1; // an explosion at the top ended meanwhile
    game.CheckForFreeAndSlidingRhombs();
    EXPECT_EQ(game.NextFigureTimer.Finished, 1);
    ASSERT_TRUE(Rise(0.016));
    EXPECT_EQ(game.FieldChanged, 1) << "the landing asks for the next check";
    game.CheckForFreeAndSlidingRhombs();
    EXPECT_EQ(game.NextFigureTimer.Finished, 0);
}

// A random stack on the lower half of the board and a random pattern: a push of every layer ends
// on the same board at 16 ms, 300 ms and 1 s frames, every rhomb on a rhomb place, none lost but
// those that exploded at the top.
TEST_F(AddLevelsTest, RandomPushesEndOnWholeRowsWhateverTheFrameTime) {
    for (int board = 0; board < 150; ++board) {
        SCOPED_TRACE(testing::Message() << "board " << board);
        RandomSeed(7000 + std::uint64_t(board));
        TGameField field = game.GameField;
        TGameField pattern{};
        for (int r = 4; r <= LowestRhombRow; ++r)
            for (int c = 0; c < FieldCols; ++c) {
                if (TCommon::IsWallCell(r, c) || !TCommon::IsRhombCell(r, c)) continue;
                if (r >= 14 && Random(100) < 55)
                    field[std::size_t(r)][std::size_t(c)] = {0, 1, std::uint8_t(1 + Random(4)), RT_NORMAL, 0};
                if (r >= 22 && Random(100) < 40)
                    pattern[std::size_t(r)][std::size_t(c)] = {0, 1, RC_WHITE, RT_NORMAL, 0};
            }
        std::vector<std::string> results;
        for (const double dt : {0.016, 0.3, 1.0}) {
            game.GameField = field;
            game.ExplodeEffects.clear();
            game.ExplodeCount = 0;
            game.MoveUpBlocks.clear();
            Add().Board = pattern;
            Add().LayersPerAction = 40;
            game.AddIndex = 1;
            const int before = RhombCount() + PatternRhombs();
            if (before == RhombCount()) break;
            ASSERT_TRUE(game.CheckForUPAddRhombs());
            ASSERT_TRUE(Rise(dt));
            EXPECT_EQ(RhombsOffTheirPlaces(), "");
            EXPECT_EQ(RhombCount() + PatternRhombs() + int(game.ExplodeEffects.size()), before);
            results.push_back(BoardText::Print(game));
        }
        for (std::size_t i = 1; i < results.size(); ++i)
            EXPECT_EQ(results[i], results[0]) << "frame time " << i;
        ExpectNoErrors();
    }
}

TEST_F(AddLevelsTest, RisingRhombsPushedOutAlongTheUpperEdgesExplode) {
    // Beside the upper-left edge a rhomb would leave the diamond; the one in the middle rises on.
    TRhombBlock block;
    block.Rhombs = {TRhombInfo{RC_RED, RT_NORMAL, {9, 8}, 1}, TRhombInfo{RC_BLUE, RT_NORMAL, {15, 12}, 1},
                    TRhombInfo{RC_GREEN, RT_TRG, {21, 8}, 1}};
    block.Active = 1;
    game.MoveUpBlocks = {block};
    game.Level.RhombsCount = 5;
    ASSERT_TRUE(Rise(0.05));
    EXPECT_EQ(ExplodedCells(), (std::vector<TPoint>{{9, 8}, {21, 8}}));
    EXPECT_EQ(game.Cell(8, 9).Occupied, 0) << "it explodes where it was";
    EXPECT_EQ(game.Cell(8, 21).Occupied, 0);
    EXPECT_EQ(BoardText::CellToken(game.Cell(10, 15)), "b");
    EXPECT_EQ(game.Level.RhombsCount, 4) << "a goal rhomb counts, for no points";
    EXPECT_EQ(game.ScoreRecord.Score, 0u);
    ExpectNoErrors();
}

TEST_F(AddLevelsTest, ARisingRhombOnAWallIsDroppedInsteadOfLeftThereUnseen) {
    TRhombBlock block;
    block.Rhombs = {TRhombInfo{RC_RED, RT_NORMAL, {8, 6}, 1}}; // (6, 8) lies outside the diamond
    block.Active = 1;
    game.MoveUpBlocks = {block};
    ASSERT_TRUE(Rise(0.05));
    for (int r = 0; r < FieldRows; ++r)
        for (int c = 0; c < FieldCols; ++c)
            EXPECT_FALSE(game.Cell(r, c).Wall && game.Cell(r, c).Occupied) << r << ", " << c;
    ExpectLogged("CheckForSpareRhombs: no free cell");
}

TEST_F(AddLevelsTest, APatternThatCanNeverEnterCountsAsUsedUp) {
    game.Level.AddLevelsCount = 2;
    game.AddLevels.resize(2);
    Add(2).LayersPerAction = 4;
    // A pattern rhomb in the outermost column: no shift ever brings it under an open cell.
    Add().Board[27][0] = TGameFieldCell{0, 1, RC_RED, RT_NORMAL, 0};
    EXPECT_FALSE(game.CheckForUPAddRhombs());
    EXPECT_EQ(PatternRhombs(), 0);
    EXPECT_TRUE(game.MoveUpBlocks.empty());
    EXPECT_EQ(game.AddIndex, 2);
    EXPECT_EQ(game.SavedLayersPerAction, 4u);
    ExpectLogged("CheckForUPAddRhombs: the pattern");
}

// ----- Dropping down -------------------------------------------------------------------------------

TEST_F(AddLevelsTest, ADropWaveLandsOnAnUnevenStack) {
    Paint(25, 16, "b");
    Paint(26, 15, "y . r");
    Paint(27, 14, "b . g");
    Paint(28, 15, "r");
    Add().AddUp = 0;
    // One drop a column, its lowest pattern rhomb; the rest waits for the next wave.
    Pattern(3, 13, R"(
        g  .  r  .  g
        .  .  .  .  .
        bB y  w  gT rA)");
    ASSERT_TRUE(game.CheckForDOWNAddRhombs());
    EXPECT_EQ(game.DOWNAddRhombsCount, 5);
    EXPECT_EQ(PatternRhombs(), 3);
    ASSERT_TRUE(Drop(0.016));
    EXPECT_EQ(Window(22, 12, 7, 7), BoardText::Picture(R"(
        .  .  .  .  .  .  .
        .  .  .  .  gT .  .
        .  .  .  w  .  rA .
        .  .  y  .  b  .  .
        .  bB .  y  .  r  .
        #  .  b  .  g  .  #
        #  #  .  r  .  #  #)"));
    EXPECT_EQ(game.DownLayersDone, 0);
    EXPECT_EQ(game.FieldChanged, 1) << "no run: the board is looked at again";
    EXPECT_EQ(RhombsOffTheirPlaces(), "");
    ExpectNoErrors();
}

TEST_F(AddLevelsTest, ADropKnowsItsObstacleItsDelayAndItsPicture) {
    Paint(12, 5, "r");
    Add().AddUp = 0;
    Pattern(20, 3, "rB");  // column 3: the lower-left edge at row 17, three rows above it inside
    Pattern(20, 5, "yT");  // column 5: the red rhomb at row 12, with a wall three rows above it
    Pattern(20, 15, "bA"); // column 15: nothing until the walls under the lower tip
    Pattern(20, 16, "wB"); // a white bomb comes as a yellow one
    ASSERT_TRUE(game.CheckForDOWNAddRhombs());
    ASSERT_EQ(game.DOWNAddRhombsEffects.size(), 4u);
    const auto& d = game.DOWNAddRhombsEffects;
    EXPECT_EQ(d[0].StateFlag, 1);
    EXPECT_EQ(d[0].TargetYF, 17 * 18);
    EXPECT_EQ(d[1].StateFlag, 0) << "it falls at full speed to the end";
    EXPECT_EQ(d[2].StateFlag, 1);
    EXPECT_EQ(d[2].TargetYF, 29 * 18);
    EXPECT_EQ(d[0].ImageIndex, 12);
    EXPECT_EQ(d[1].ImageIndex, 23);
    EXPECT_EQ(d[2].ImageIndex, 29);
    EXPECT_EQ(d[3].ImageIndex, 15);
    EXPECT_EQ(d[3].Colour, RC_YELLOW);
    for (const TEffectRecord& e : d) {
        EXPECT_EQ(e.BeginTime, game.CurTime + 100.0);
        EXPECT_EQ(e.Pos, game.CellToScreen({e.FStartPoint.X, 0}));
    }

    game.DOWNAddRhombsEffects.clear();
    game.DOWNAddRhombsCount = 0;
    Add().RandomDropDelay = 1;
    for (int c = 2; c <= 28; ++c)
        Add().Board[20][std::size_t(c)] = TGameFieldCell{0, 1, RC_RED, RT_NORMAL, 0};
    ASSERT_TRUE(game.CheckForDOWNAddRhombs());
    std::set<double> delays;
    for (const TEffectRecord& e : game.DOWNAddRhombsEffects) {
        const double delay = e.BeginTime - game.CurTime;
        EXPECT_EQ(std::fmod(delay, 80.0), 0.0);
        EXPECT_LE(delay, 720.0);
        delays.insert(delay);
    }
    EXPECT_GT(delays.size(), 3u);
}

TEST_F(AddLevelsTest, ADropBrakesBeforeItsObstacleOrFallsAtFullSpeed) {
    Add().AddUp = 0;
    Pattern(20, 15, "r");
    ASSERT_TRUE(game.CheckForDOWNAddRhombs());
    TEffectRecord& drop = game.DOWNAddRhombsEffects.at(0);
    drop.Started = 1;
    game.CalcDOWNAddRhombsEffects(0.016);
    EXPECT_NEAR(drop.Frame, 675 * 0.016, 1e-9);
    // Over the last 72 px it slows with the distance left, but never below 30 px/s.
    drop.Frame = drop.TargetYF - 36;
    game.CalcDOWNAddRhombsEffects(0.004);
    EXPECT_NEAR(drop.Frame, drop.TargetYF - 36 + 36.0 / 36 * 3 * 80 * 0.004, 1e-9);
    drop.Frame = drop.TargetYF - 0.1;
    game.CalcDOWNAddRhombsEffects(0.004);
    EXPECT_NEAR(drop.Frame, drop.TargetYF - 0.1 + 30 * 0.004, 1e-9);
}

TEST_F(AddLevelsTest, ADropCrushesRhombsPiledUpToTheTopAndFallsOn) {
    Paint(8, 9, "b");
    Paint(9, 8, "g");
    Paint(11, 8, "r");
    Add().AddUp = 0;
    Pattern(20, 8, "y");
    ASSERT_TRUE(game.CheckForDOWNAddRhombs());
    ASSERT_TRUE(Drop(0.3));
    EXPECT_EQ(ExplodedCells(), (std::vector<TPoint>{{8, 9}, {9, 8}}));
    EXPECT_EQ(Window(7, 7, 5, 3), BoardText::Picture(R"(
        #  #  .
        #  .  .
        .  y  .
        .  .  .
        .  r  .)"));
    ExpectNoErrors();
}

TEST_F(AddLevelsTest, LongFramesLandDropsWhereShortOnesDo) {
    std::vector<std::string> boards;
    for (const double dt : {0.016, 0.3, 1.0}) {
        Restart();
        Paint(24, 13, "r . . . g");
        Paint(26, 15, "b");
        Add().AddUp = 0;
        Add().LayersPerAction = 3;
        for (int c = 11; c <= 19; ++c)
            for (int r = 0; r < 3; ++r)
                Add().Board[std::size_t(r)][std::size_t(c)] =
                    TGameFieldCell{0, 1, std::uint8_t(1 + (c + r) % 4), RT_NORMAL, 0};
        ASSERT_TRUE(game.CheckForDOWNAddRhombs());
        ASSERT_TRUE(Drop(dt));
        EXPECT_EQ(PatternRhombs(), 0) << "three waves in one action";
        EXPECT_EQ(RhombsOffTheirPlaces(), "");
        boards.push_back(BoardText::Print(game));
        ExpectNoErrors();
    }
    EXPECT_EQ(boards[1], boards[0]);
    EXPECT_EQ(boards[2], boards[0]);
}

// A dropping rhomb leaves its exhaust puffs at the same places of its path at any frame time,
// and every puff fades out on its own.
TEST_F(AddLevelsTest, ADropLeavesItsPuffsAlongItsPathAtAnyFrameTime) {
    std::vector<std::vector<TPoint>> paths;
    for (const double dt : {0.016, 0.3, 1.0}) {
        Restart();
        RandomSeed(7);
        Add().AddUp = 0;
        Add().Board[0][15] = TGameFieldCell{0, 1, RC_RED, RT_NORMAL, 0};
        ASSERT_TRUE(game.CheckForDOWNAddRhombs());
        ASSERT_TRUE(Drop(dt));
        std::vector<TPoint> puffs;
        for (const TEffectRecord& e : game.ExhaustEffects)
            puffs.push_back(e.Pos);
        ASSERT_GT(puffs.size(), 5u) << "a drop down the whole board";
        for (std::size_t k = 1; k < puffs.size(); ++k) {
            EXPECT_EQ(puffs[k].X, puffs[0].X) << "straight down";
            EXPECT_GT(puffs[k].Y, puffs[k - 1].Y) << "in the order of the path";
        }
        paths.push_back(puffs);
        for (int tick = 0; tick < 100 && !game.ExhaustEffects.empty(); ++tick) {
            game.CurTime += std::uint32_t(dt * 1000);
            game.CalcEffects(dt);
        }
        EXPECT_TRUE(game.ExhaustEffects.empty()) << "the puffs fade out";
        EXPECT_EQ(game.ExhaustCount, 0);
        ExpectNoErrors();
    }
    EXPECT_EQ(paths[1], paths[0]);
    EXPECT_EQ(paths[2], paths[0]);
}

// ----- Schedule and rules --------------------------------------------------------------------------

TEST_F(AddLevelsTest, ATimedAddLevelActsAfterItsDelayThenOncePerPeriod) {
    game.TimeFactor = 0.7; // hard
    Add().FirstDelay = 10000;
    Add().Period = 20000;
    Pattern(24, 15, R"(
        r
        .
        g
        .
        b)");
    Paint(20, 15, "r");                       // a stack this high keeps the layers loaded
    game.AddTimerStart = game.CurTime = 1000; // the level's start drop ended
    const auto actsAt = [&](std::uint32_t ms) {
        game.CurTime = ms;
        const bool acted = game.CheckForAddRhombs();
        if (acted) {
            EXPECT_TRUE(Rise(0.05));
        }
        return acted;
    };
    EXPECT_FALSE(actsAt(7999));
    EXPECT_TRUE(actsAt(8000));
    const std::uint32_t last = game.LastAddTime;
    EXPECT_FALSE(actsAt(last + 14000));
    EXPECT_TRUE(actsAt(last + 14001));
    EXPECT_EQ(PatternRhombs(), 1);
}

TEST_F(AddLevelsTest, ATimedActionSetsTheLayersByTheStackItFound) {
    struct Case {
        const char* name;
        int top;
        int stage, levelNo;
        int layers;
    };
    const Case cases[] = {
        {"a low stack gives more layers", 27, 3, 1, 8},
        {"a high one the loaded value", 24, 3, 1, 2},
        {"stage 16 level 2 keeps its layers", 27, 16, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        game.Level.Stage = std::uint16_t(c.stage);
        game.Level.LevelNo = std::uint16_t(c.levelNo);
        game.Cell(c.top, c.top % 2 == 0 ? 15 : 14) = TGameFieldCell{0, 1, RC_RED, RT_NORMAL, 0};
        Pattern(20, 15, "r . . . . . . . g");
        Pattern(22, 15, "b");
        Add().LayersPerAction = 5;
        game.SavedLayersPerAction = 2;
        game.AddTimerStarted = 1;
        game.LastAddTime = game.CurTime - 1;
        ASSERT_TRUE(game.CheckForAddRhombs());
        EXPECT_EQ(Add().LayersPerAction, c.layers);
    }
}

TEST_F(AddLevelsTest, UsedUpPatternsMoveOnToTheNextAddLevelThenToNone) {
    game.Level.AddLevelsCount = 2;
    game.AddLevels.resize(2);
    Add().FirstDelay = 5000;
    Add(2).LayersPerAction = 3;
    Add(2).FirstDelay = 2000;
    Pattern(28, 15, "r");
    Paint(20, 15, "r"); // a stack this high keeps the layers loaded
    game.AddTimerStarted = 1;
    game.LastAddTime = game.CurTime - 1;
    ASSERT_TRUE(game.CheckForAddRhombs());
    ASSERT_TRUE(Rise(0.05));
    // The pattern is used up: the next settled board moves on at once.
    EXPECT_EQ(game.AddTimerStarted, 0);
    game.CurTime += 10;
    EXPECT_FALSE(game.CheckForAddRhombs());
    EXPECT_EQ(game.AddIndex, 2);
    EXPECT_EQ(game.SavedLayersPerAction, 3u);
    EXPECT_EQ(game.AddTimerStart, game.CurTime);
    game.CurTime += 2000;
    EXPECT_FALSE(game.CheckForAddRhombs()) << "its own pattern is empty";
    EXPECT_EQ(game.AddIndex, -1);
    EXPECT_FALSE(game.CheckForAddRhombs());
    ExpectNoErrors();
}

// Every line of the rule table on a board that meets its condition and one that does not: the
// action that follows (or none) and the layers it leaves for the next action.
TEST_F(AddLevelsTest, EachRuleActsOnlyWhenItsConditionHolds) {
    enum Act { None, Push, Drop };
    struct Case {
        int main, add;
        int top; // the top rhomb's row, 0 for an empty board
        bool target;
        int addUp;
        Act act;
        int layers; // afterwards; loaded with 2
    };
    const Case cases[] = {
        {14, 1, 20, false, 1, Push, 2},
        {14, 1, 20, true, 1, None, 2},
        {33, 1, 12, false, 1, Drop, 1},
        {33, 2, 20, false, 1, Drop, 4},
        {33, 2, 11, false, 1, None, 2},
        {33, 3, 11, false, 1, Drop, 1},
        {33, 3, 16, false, 1, Drop, 3},
        {33, 3, 10, false, 0, None, 2},
        {39, 2, 11, false, 0, Push, 1},
        {39, 2, 14, false, 0, Push, 2},
        {39, 2, 10, false, 0, None, 2},
        {43, 2, 10, false, 0, Push, 1},
        {43, 2, 12, false, 0, Push, 2},
        {43, 2, 9, false, 0, None, 2},
        {43, 3, 11, false, 1, Drop, 1},
        {43, 3, 18, false, 1, Drop, 3},
        {43, 3, 10, false, 1, None, 2},
        {48, 5, 3, true, 0, Drop, 2},
        {48, 1, 3, false, 1, Push, 2},
        {62, 1, 16, false, 0, Push, 5},
        {62, 2, 0, false, 0, Push, 11},
        {62, 1, 15, false, 0, None, 2},
        {71, 1, 10, false, 0, Drop, 1},
        {71, 3, 14, false, 1, Push, 3},
        {71, 1, 9, false, 1, None, 2},
        {82, 2, 12, false, 1, Push, 2},
        {82, 1, 9, false, 1, None, 2},
        {88, 1, 20, false, 1, Push, 6},
        {88, 1, 20, true, 1, None, 2},
        {88, 1, 8, false, 0, Drop, 1},
        {88, 2, 10, false, 1, Push, 1},
        {88, 2, 12, false, 0, Drop, 2},
        {88, 2, 9, false, 1, None, 2},
        {103, 1, 16, false, 1, Push, 4},
        {103, 1, 9, false, 1, None, 2},
        {103, 2, 13, false, 1, Drop, 1},
        {103, 4, 22, false, 1, Drop, 5},
        {103, 3, 10, false, 1, None, 2},
        {108, 2, 9, false, 1, Push, 1},
        {108, 2, 15, false, 1, Push, 4},
        {108, 2, 10, false, 1, Push, 1},
        {108, 2, 16, false, 0, Drop, 4},
        {108, 2, 8, false, 1, None, 2},
        {108, 2, 7, false, 1, None, 2},
        {108, 3, 10, false, 1, Push, 2},
        {108, 3, 9, false, 1, None, 2},
        {132, 1, 10, false, 1, Drop, 1},
        {132, 2, 20, false, 1, Drop, 6},
        {132, 2, 9, false, 1, None, 2},
        {135, 1, 14, false, 1, Push, 3},
        {135, 2, 10, false, 0, Drop, 1},
        {135, 1, 9, false, 1, None, 2},
        {138, 2, 20, false, 1, Push, 2},
        {138, 2, 20, true, 1, None, 2},
        // Combinations the table does not name never act.
        {138, 1, 20, false, 1, None, 2},
        {33, 4, 20, false, 1, None, 2},
        {40, 1, 20, false, 1, None, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "main " << c.main << ", add " << c.add << ", top " << c.top
                                        << (c.target ? ", a target" : ""));
        Restart();
        game.MainIndex = c.main;
        game.Level.AddLevelsCount = std::uint16_t(c.add + 1);
        game.AddLevels.assign(std::size_t(c.add) + 1, TLevelRecord{});
        game.AddIndex = c.add;
        Add(c.add).Conditional = 1;
        Add(c.add).AddUp = std::uint8_t(c.addUp);
        Add(c.add).LayersPerAction = 2;
        Pattern(28, 15, "w", c.add);
        Pattern(26, 15, "w", c.add);
        if (c.top != 0)
            game.Cell(c.top, c.top % 2 == 0 ? 15 : 14) = TGameFieldCell{0, 1, RC_RED, RT_NORMAL, 0};
        if (c.target) Paint(22, 5, "rT");
        EXPECT_EQ(game.CheckForAddRhombs(), c.act != None);
        EXPECT_EQ(!game.MoveUpBlocks.empty(), c.act == Push);
        EXPECT_EQ(game.DOWNAddRhombsCount != 0, c.act == Drop);
        EXPECT_EQ(Add(c.add).LayersPerAction, c.layers);
        ExpectNoErrors();
    }
}

TEST_F(AddLevelsTest, OneRuleDropsAndPushesInTurn) {
    game.MainIndex = 39;
    game.Level.AddLevelsCount = 3;
    game.AddLevels.resize(3);
    game.AddIndex = 3;
    Add(3).Conditional = 1;
    Add(3).LayersPerAction = 2;
    for (int row = 10; row <= 24; row += 2)
        Pattern(row, 15, "w", 3);
    game.Cell(20, 15) = TGameFieldCell{0, 1, RC_RED, RT_NORMAL, 0};
    game.AddAlternate = 0;
    ASSERT_TRUE(game.CheckForAddRhombs());
    EXPECT_NE(game.DOWNAddRhombsCount, 0) << "first a drop";
    EXPECT_EQ(Add(3).LayersPerAction, 4);
    ASSERT_TRUE(Drop(0.05));
    EXPECT_EQ(PatternRhombs(3), 4) << "four waves";
    game.FieldChanged = 0;
    const int top = game.FindTopRhombRow(0);
    ASSERT_TRUE(game.CheckForAddRhombs());
    EXPECT_FALSE(game.MoveUpBlocks.empty()) << "then a push";
    EXPECT_EQ(Add(3).LayersPerAction, top / 2 - 5);
    EXPECT_EQ(game.AddAlternate, 0);
}

TEST_F(AddLevelsTest, TheRulesRefuseAnAddLevelOfNone) {
    game.AddIndex = 0;
    EXPECT_FALSE(game.RunOnConditionAddLevel());
    ExpectLogged("RunOnConditionAddLevel:AddIndex=0");
}

// ----- The rising sound ----------------------------------------------------------------------------

class AddLevelSoundTest : public AddLevelsTest {
  protected:
    void SetUp() override {
        AddLevelsTest::SetUp();
        fake_ = audio::FakeAudio::Install();
        TSoundEffect rise;
        rise.Name = "RhombBlockMoveUp";
        std::vector<std::uint8_t> wav(64, 0);
        std::memcpy(wav.data(), "RIFF", 4);
        std::memcpy(wav.data() + 8, "WAVE", 4);
        rise.Source = audio::SampleSource::FromBytes(wav, "rise.wav");
        AudioDevice = audio::OpenDevice();
        rise.Stream = AudioDevice->OpenSound(rise.Source);
        rise.Stream->SetRepeat(true);
        rise.Kind = SK_STREAM;
        Effects.assign(1, rise);
        SoundSys = &sound_;
    }
    void TearDown() override {
        SoundSys = nullptr;
        sound_.FreeResources();
        Effects.clear();
        AudioDevice.reset();
        audio::FakeAudio::Uninstall();
        AddLevelsTest::TearDown();
    }
    bool Rising() const { return fake_->IsPlaying("rise.wav"); }

    std::shared_ptr<audio::FakeAudio> fake_;
    TSoundSystem sound_;
    TGameGlobals common_{&game}; // the sound reads its volumes from the game
};

TEST_F(AddLevelSoundTest, SoundsWhileAnActionPushesAndStopsWhenItEnds) {
    Pattern(24, 15, R"(
        r
        .
        g)");
    Add().LayersPerAction = 2;
    ASSERT_TRUE(game.CheckForUPAddRhombs());
    EXPECT_TRUE(Rising());
    game.CurTime += 16;
    for (int tick = 0; tick < 70; ++tick)
        game.CalcMoveUPAddRhombsPos(0.016);
    EXPECT_EQ(game.UpLayersDone, 1);
    EXPECT_TRUE(Rising()) << "between the layers of one action";
    ASSERT_TRUE(Rise(0.016));
    EXPECT_FALSE(Rising());
}

TEST_F(AddLevelSoundTest, APushThatFindsNothingStaysSilent) {
    Add().Board[27][30] = TGameFieldCell{0, 1, RC_RED, RT_NORMAL, 0};
    EXPECT_FALSE(game.CheckForUPAddRhombs());
    EXPECT_FALSE(Rising());
    ExpectLogged("CheckForUPAddRhombs: the pattern");
}

TEST_F(AddLevelSoundTest, APushGoesOnThroughALevelEndAndEndsWithTheLevel) {
    Pattern(24, 15, R"(
        r
        .
        g)");
    Add().LayersPerAction = 2;
    game.LevelEndDeceleration.Active = 1;
    ASSERT_TRUE(game.CheckForUPAddRhombs());
    for (int tick = 0; tick < 20; ++tick)
        game.CalcMoveUPAddRhombsPos(0.016);
    EXPECT_GT(game.MoveUpBlocks.at(0).OffsetY, 0) << "no figure is in play: the layer rises on";
    EXPECT_TRUE(Rising());
    // The player goes on to the next level while the layer still rises.
    game.InitVars();
    EXPECT_TRUE(game.MoveUpBlocks.empty());
    EXPECT_EQ(game.UpLayersDone, 0);
    EXPECT_FALSE(Rising());
}

} // namespace
