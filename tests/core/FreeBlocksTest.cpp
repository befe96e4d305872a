// Free blocks: which rhombs hang free, how they group into blocks, where they land whatever the
// frame time, what they carry through the fall and when the run search follows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/core/BlockTestFixture.h"

namespace {

class FreeBlocksTest : public BlockGameFixture {
  protected:
    std::vector<TPoint> FreeCells() const {
        std::vector<TPoint> cells;
        for (const TRhombInfo& r : game.FreeRhombs)
            cells.push_back(r.Cell);
        return cells;
    }
    // The cells of each block, one text per block: "(row,col) (row,col)".
    std::vector<std::string> Blocks() const {
        std::vector<std::string> blocks;
        for (const TRhombBlock& b : game.FreeBlocks) {
            std::ostringstream text;
            for (const TRhombInfo& r : b.Rhombs)
                text << (&r == &b.Rhombs.front() ? "" : " ") << '(' << r.Cell.Y << ',' << r.Cell.X << ')';
            blocks.push_back(text.str());
        }
        return blocks;
    }
};

TEST_F(FreeBlocksTest, OnlyUnsupportedRhombsAreCandidates) {
    struct Case {
        const char* name;
        bool openBoard; // no walls at all: rows 29 and 30 can hold rhombs
        int top, left;
        const char* board;
        const char* free; // the rhombs of the blocks found, as marks over the same window
    };
    const Case cases[] = {
        {"a rhomb in the open hangs", false, 10, 14, R"(. r .
                                                         . . .
                                                         . . .)",
         R"(. 1 .
            . . .
            . . .)"},
        {"a rhomb on another's tip rests on it", false, 10, 14, R"(. r .
                                                                   . . .
                                                                   . nS .)",
         R"(. . .
            . . .
            . . .)"},
        {"a rhomb resting on a free one falls with it", false, 10, 14, R"(. r .
                                                                          b . .
                                                                          . . .)",
         R"(. 1 .
            1 . .
            . . .)"},
        {"a solid rhomb never falls", false, 10, 14, R"(. nS .
                                                       . .  .
                                                       . .  .)",
         R"(. . .
            . . .
            . . .)"},
        {"the floor holds a rhomb on the slope's lowest line", false, 26, 12, R"(. r .
                                                                                 # . .
                                                                                 # # .)",
         R"(. . .
            . . .
            . . .)"},
        {"rows 29 and 30 never fall", true, 28, 8, R"(. . . r . . .
                                                     . . . . . . r
                                                     . r . . . . .)",
         R"(. . . 1 . . .
            . . . . . . .
            . . . . . . .)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.openBoard)
            BoardText::Clear(game);
        else
            game.InitGameFieldCells();
        Paint(c.top, c.left, c.board);
        const auto rows = BoardText::Tokens(c.board);
        const BoardText::TWindow window{c.top, c.left, int(rows.size()), int(rows.front().size())};
        const bool found = game.FoundFreeRhombs();
        EXPECT_EQ(RunsText::Marks(FreeCells(), window), RunsText::MarksPicture(c.free));
        EXPECT_EQ(found, !game.FreeRhombs.empty());
    }
}

TEST_F(FreeBlocksTest, AFloatingGroupIsOneBlockAndAnAnchoredGroupLetsOnlyItsLooseEndFall) {
    struct Case {
        const char* name;
        const char* board; // painted at (10, 12)
        std::vector<std::string> blocks;
    };
    const Case cases[] = {
        {"a floating group, found from its first candidate",
         R"(. b . g . .
                                                                 . . r . . .
                                                                 . . . y . .
                                                                 . . . . . .)",
         {"(12,15) (11,14) (10,15) (10,13)"}},
        {"a group whose top rests on a solid rhomb",
         R"(. . . . . .
                                                        . . r . . .
                                                        . . . y . .
                                                        . . nS . b .
                                                        . . . . . .)",
         {"(13,16)"}},
        {"two floating groups, each its own block",
         R"(. r . . . b
                                                       g . . . y .
                                                       . . . . . .)",
         {"(11,12) (10,13)", "(11,16) (10,17)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.InitGameFieldCells();
        Paint(10, 12, c.board);
        EXPECT_TRUE(game.FoundFreeRhombs());
        EXPECT_EQ(Blocks(), c.blocks);
    }
}

TEST_F(FreeBlocksTest, ARhombThatHungOnAFallingOneFallsAtTheNextCheck) {
    // The red stands on the solid and holds the yellow; the blue hangs free from the yellow, and
    // the green rests on the blue alone. The group is anchored, so only the blue falls at first,
    // and the green once the blue has gone.
    Paint(11, 13, R"(. y . g
                     r . b .
                     . . . .
                     nS . . .)");
    game.FieldChanged = 1;
    game.CheckForFreeAndSlidingRhombs();
    ASSERT_EQ(Blocks(), std::vector<std::string>{"(12,15)"});
    EXPECT_EQ(game.Cell(12, 15).Occupied, 0) << "the blue is lifted";
    EXPECT_EQ(game.Cell(11, 16).Occupied, 1) << "the green stays until the next check";
    ASSERT_TRUE(RunBlocks(0.02));
    EXPECT_EQ(game.FieldChanged, 1) << "a landing without a run asks for another look";
    game.CheckForFreeAndSlidingRhombs();
    EXPECT_EQ(Blocks(), std::vector<std::string>{"(11,16)"});
}

// A column resting on the bottom tip, and a floating group of four above it.
constexpr const char* ColumnBoard = R"(. g . b .
                                       . . y . .
                                       . . . b .
                                       . . . . .
                                       . . . . .
                                       . . . . .
                                       . . . . .
                                       . . . . .
                                       . . . . .
                                       . . . . .
                                       . . . . .
                                       . . . . .
                                       . . . . .
                                       . . . . .
                                       . . . . .
                                       . . r . .
                                       . . . . .
                                       . . b . .
                                       . . . . .
                                       # . r . #)";
constexpr const char* LandedColumn = R"(. . . . .
                                        . . . . .
                                        . . . . .
                                        . . . . .
                                        . . . . .
                                        . . . . .
                                        . . . . .
                                        . . . . .
                                        . . . . .
                                        . . . . .
                                        . . . . .
                                        . . . . .
                                        . g . b .
                                        . . y . .
                                        . . . b .
                                        . . r . .
                                        . . . . .
                                        . . b . .
                                        . . . . .
                                        # . r . #)";

TEST_F(FreeBlocksTest, TheGroupLandsOnTheSameRowsWhateverTheFrameTime) {
    for (const double dt : {0.005, 0.1, 0.11, 1.0}) {
        SCOPED_TRACE("frame time " + std::to_string(dt));
        game.InitGameFieldCells();
        Paint(9, 13, ColumnBoard);
        game.FieldChanged = 1;
        game.CheckForFreeAndSlidingRhombs();
        ASSERT_EQ(game.FreeBlocks.size(), 1u);
        ASSERT_TRUE(RunBlocks(dt));
        EXPECT_EQ(BoardText::Print(game, {9, 13, 20, 5}), BoardText::Picture(LandedColumn));
        EXPECT_EQ(RhombCount(), 7);
        EXPECT_EQ(RhombsOffTheirPlaces(), "");
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(FreeBlocksTest, AStepThatTheAccelerationCarriesPastACellStillStopsOnTheRightRow) {
    // At a tenth of a second a speed of 17 px/s passes the step limit test, and the acceleration
    // then makes the step longer than a cell: from just below a cell boundary it would cross two
    // rows in one tick and skip the row where the rhomb must stop.
    Paint(13, 14, "b");
    TRhombBlock block;
    block.Rhombs.push_back({.Colour = RC_RED, .Kind = RT_NORMAL, .Cell = {15, 10}, .InList = 1});
    block.Active = 1;
    block.OffsetY = block.PrevOffsetY = 17.9;
    block.Speed = 17;
    game.FreeBlocks.push_back(block);
    game.FreeBlocksStopped = 0;
    ASSERT_TRUE(RunBlocks(0.1, 10));
    EXPECT_EQ(BoardText::Print(game, {11, 14, 3, 2}), BoardText::Picture(R"(. .
                                                                             . r
                                                                             b .)"));
}

TEST_F(FreeBlocksTest, EachLandedBlockTakesTheNextWaveTag) {
    // The red has the shorter way down, to the lower-left slope; the blue is still falling.
    Paint(10, 13, "r");
    Paint(8, 17, "b");
    game.WaveTag = 2;
    game.FieldChanged = 1;
    game.CheckForFreeAndSlidingRhombs();
    ASSERT_EQ(game.FreeBlocks.size(), 2u);
    for (int tick = 0; tick < 2000 && !game.Cell(26, 13).Occupied; ++tick)
        game.CalcFreeRhombsPos(0.02);
    EXPECT_EQ(game.Cell(26, 13).Colour, RC_RED);
    EXPECT_EQ(game.Cell(26, 13).LandingTag, 3);
    EXPECT_EQ(game.WaveTag, 3);
    EXPECT_EQ(game.FreeBlocksStopped, 0);
    EXPECT_EQ(game.FreeBlocks.size(), 2u) << "the set lives until its last block is down";
}

// Two reds rest at the foot of the lower-left slope; a red falling on to the slope's line above
// them makes a run. A blue further up on the right has a longer way down.
constexpr const char* RunBoard = R"(. . . . . . . . .
                                    . . . . . . . . b)";
constexpr const char* RunFloor = R"(r . .
                                    . r .)";

TEST_F(FreeBlocksTest, TheRunSearchWaitsForTheLastBlockOfTheWave) {
    struct Case {
        const char* name;
        bool run;            // the red makes a run
        std::uint8_t clones; // clone pieces in flight
        bool exploded;
        std::uint8_t fieldChanged;
    };
    const Case cases[] = {
        {"a run explodes", true, 0, true, 0},
        {"no run asks for the next check", false, 0, false, 1},
        {"clone pieces in flight hold the search back", true, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.InitGameFieldCells();
        game.ExplodeEffects.clear();
        game.ExplodeCount = 0;
        Paint(6, 12, RunBoard);
        Paint(12, 13, "r");
        Paint(27, 14, RunFloor);
        if (!c.run) game.Cell(27, 14).Colour = RC_GREEN;
        game.FieldChanged = 1;
        game.CheckForFreeAndSlidingRhombs();
        ASSERT_EQ(game.FreeBlocks.size(), 2u);
        game.ClonePiecesExpected = c.clones;

        for (int tick = 0; tick < 2000 && !game.Cell(26, 13).Occupied; ++tick)
            game.CalcFreeRhombsPos(0.02);
        EXPECT_EQ(game.Cell(26, 13).Colour, RC_RED) << "the red is down";
        EXPECT_TRUE(game.ExplodeEffects.empty()) << "no search while the blue falls";
        EXPECT_EQ(game.FieldChanged, 0);

        ASSERT_TRUE(RunBlocks(0.02));
        EXPECT_EQ(game.Cell(23, 20).Colour, RC_BLUE);
        EXPECT_EQ(!game.ExplodeEffects.empty(), c.exploded);
        EXPECT_EQ(game.FieldChanged, c.fieldChanged);
        EXPECT_EQ(game.FreeBlocksStopped, 1);
    }
}

TEST_F(FreeBlocksTest, AnAnimatedRhombKeepsItsAnimationThroughTheFall) {
    // Up to six lifted rhombs are erased one by one, more repaint the board once; either way the
    // bomb's sprite leaves with it and a new one at its landing place takes over the animation.
    struct Case {
        const char* name;
        const char* board; // painted at (8, 11); the bomb first
    };
    const Case cases[] = {
        {"erased alone", R"(. . . . rB . . . .)"},
        {"among seven", R"(r . g . rB . b . y
                           . . . . .  . . . .
                           . . . . .  . . . .
                           . . . g .  b . . .)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.InitGameFieldCells();
        game.RhombSpriteEffects.clear();
        Paint(8, 11, c.board);
        for (int r = 0; r < FieldRows; ++r)
            for (int col = 0; col < FieldCols; ++col)
                if (const TGameFieldCell& cell = game.Cell(r, col); cell.Occupied)
                    game.WriteRhomb({col, r}, cell.RombT, cell.Colour, false);
        ASSERT_EQ(game.RhombSpriteEffects.size(), 1u);
        TEffectRecord& sprite = game.RhombSpriteEffects[0];
        sprite.Frame = 5;
        sprite.Var1 = -1;
        sprite.Int1 = 77;
        sprite.NextTime = 4321;

        game.FieldChanged = 1;
        game.CheckForFreeAndSlidingRhombs();
        EXPECT_TRUE(game.RhombSpriteEffects.empty()) << "the sprite leaves with the rhomb";
        ASSERT_TRUE(RunBlocks(0.02));

        int bombRow = -1;
        for (int r = 0; r < FieldRows; ++r)
            if (game.Cell(r, 15).RombT == RT_BOMB) bombRow = r;
        ASSERT_GT(bombRow, 8);
        ASSERT_EQ(game.RhombSpriteEffects.size(), 1u);
        const TEffectRecord& landed = game.RhombSpriteEffects[0];
        EXPECT_EQ(landed.FStartPoint, (TPoint{15, bombRow}));
        EXPECT_EQ(landed.EffType, ET_BOMBSPRITE);
        EXPECT_EQ(landed.Frame, 5);
        EXPECT_EQ(landed.Var1, -1);
        EXPECT_EQ(landed.Int1, 77);
        EXPECT_EQ(landed.NextTime, 4321u);
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(FreeBlocksTest, NothingFallsWhileAFigureIsInPlay) {
    Paint(10, 15, "r");
    game.FieldChanged = 1;
    game.CheckForFreeAndSlidingRhombs();
    ASSERT_EQ(game.FreeBlocks.size(), 1u);
    game.FigureInPlay = 1;
    game.CalcFreeRhombsPos(0.1);
    EXPECT_EQ(game.FreeBlocks[0].OffsetY, 0);
    EXPECT_EQ(game.FreeBlocksStarted, 1) << "the tick of the fall did not run at all";
    game.FigureInPlay = 0;
    game.CalcFreeRhombsPos(0.1);
    EXPECT_GT(game.FreeBlocks[0].OffsetY, 0);
    EXPECT_EQ(game.FreeBlocksStarted, 0);
}

} // namespace
