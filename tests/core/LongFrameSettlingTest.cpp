// Long frames: the main loop does not cap the frame time, and a frame of a quarter second or more
// is ordinary after a stall. Whatever falls or slides must come to rest exactly where it does at
// 16 ms frames, on rhomb places, with no rhomb lost, doubled or written over.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/core/BlockTestFixture.h"

namespace {

constexpr double FrameTimes[] = {0.016, 0.1, 0.268, 0.27, 0.3, 1.0, 2.0};

struct TCellRhomb {
    int Row, Col;
    const char* Token;
};

class LongFrameSettlingTest : public BlockGameFixture {
  protected:
    void PaintRhombs(const std::vector<TCellRhomb>& rhombs) {
        game.InitGameFieldCells();
        for (const TCellRhomb& r : rhombs)
            Paint(r.Row, r.Col, r.Token);
    }
    std::string Board(const std::vector<TCellRhomb>& rhombs) {
        PaintRhombs(rhombs);
        return BoardText::Print(game);
    }
    // The board after the rhombs have settled at frames of dt seconds.
    std::string Settled(const std::vector<TCellRhomb>& rhombs, double dt) {
        PaintRhombs(rhombs);
        SettleBoard(dt);
        EXPECT_TRUE(game.ExplodeEffects.empty()) << "the case forms a run";
        return BoardText::Print(game);
    }
};

TEST_F(LongFrameSettlingTest, SlidesEndWhereTheyEndAtShortFramesOnBothSlopes) {
    struct Case {
        const char* name;
        std::vector<TCellRhomb> rhombs;
        std::vector<TCellRhomb> ends; // at 16 ms frames
    };
    const Case cases[] = {
        {"the lowest line's cell of the right slope halfway down", {{19, 24, "b"}}, {{28, 15, "b"}}},
        {"one rhomb on each slope's lowest line, the right one first at the tip",
         {{18, 5, "r"}, {25, 18, "g"}},
         {{27, 14, "r"}, {28, 15, "g"}}},
        {"two rhombs fall on to the slopes, then slide to the tip",
         {{13, 6, "r"}, {16, 25, "b"}},
         {{28, 15, "r"}, {27, 16, "b"}}},
        {"a solid at the foot of the left slope holds a slide short of it",
         {{27, 14, "nS"}, {17, 4, "y"}},
         {{27, 14, "nS"}, {26, 13, "y"}}},
        {"a solid on the right slope holds a slide short of it",
         {{26, 17, "nS"}, {16, 27, "w"}},
         {{26, 17, "nS"}, {25, 18, "w"}}},
        {"the upper end of the left slope's lowest line", {{15, 2, "g"}}, {{28, 15, "g"}}},
        {"the upper end of the right slope's lowest line", {{15, 28, "y"}}, {{28, 15, "y"}}},
        {"the lower end of the left line, one cell from the tip", {{27, 14, "r"}}, {{28, 15, "r"}}},
        {"the lower end of the right line, one cell from the tip", {{27, 16, "b"}}, {{28, 15, "b"}}},
        {"the bottom tip itself stays", {{28, 15, "w"}}, {{28, 15, "w"}}},
        {"the two cells beside the tip hold each other",
         {{27, 14, "g"}, {27, 16, "y"}},
         {{27, 14, "g"}, {27, 16, "y"}}},
        {"two blocks queue on the left slope", {{15, 2, "r"}, {20, 7, "b"}}, {{27, 14, "r"}, {28, 15, "b"}}},
        {"an armoured pair slides down the right slope",
         {{17, 26, "rA"}, {16, 25, "bA"}},
         {{28, 15, "rA"}, {27, 14, "bA"}}},
        {"the two slopes meet on the way down",
         {{17, 4, "b"}, {17, 26, "y"}},
         {{27, 14, "b"}, {27, 16, "y"}}},
        {"the throat's left side falls, then slides", {{1, 14, "r"}}, {{28, 15, "r"}}},
        {"the throat's right side falls, then slides", {{1, 16, "b"}}, {{28, 15, "b"}}},
        {"the throat's lower left cell leans on the wall", {{2, 13, "g"}}, {{2, 13, "g"}}},
        {"the throat's lower right cell leans on the wall", {{2, 17, "y"}}, {{2, 17, "y"}}},
        {"the throat's tip falls down the middle", {{0, 15, "w"}}, {{28, 15, "w"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string atShortFrames = Settled(c.rhombs, FrameTimes[0]);
        EXPECT_EQ(atShortFrames, Board(c.ends));
        for (const double dt : FrameTimes) {
            SCOPED_TRACE("frame time " + std::to_string(dt));
            EXPECT_EQ(Settled(c.rhombs, dt), atShortFrames);
        }
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(LongFrameSettlingTest, ALandingNeverWritesOverARhombOrAWall) {
    // Blocks set by hand where the stop test fires on a cell that is already taken, as no move
    // of the game leads to: the rhomb goes back along its path to the last free rhomb place.
    enum class TMover { Fall, LeftSlide, RightSlide };
    struct Case {
        const char* name;
        TMover mover;
        TPoint from;   // column, row
        double offset; // down the board, in pixels
        std::vector<TCellRhomb> board;
        TCellRhomb landed;
        const char* error;
    };
    const Case cases[] = {
        {"a slide down the left slope on to a solid",
         TMover::LeftSlide,
         {4, 17},
         5 * 18 + 3,
         {{22, 9, "nS"}, {23, 10, "b"}},
         {21, 8, "r"},
         "FixSlidBlock_L: landing place taken"},
        {"a slide down the right slope on to a solid",
         TMover::RightSlide,
         {26, 17},
         5 * 18 + 3,
         {{22, 21, "nS"}, {23, 20, "b"}},
         {21, 22, "r"},
         "FixSlidBlock_R: landing place taken"},
        {"a fall on to a solid skips the row between rhomb places",
         TMover::Fall,
         {15, 4},
         5 * 18 + 10,
         {{10, 15, "nS"}, {11, 14, "b"}},
         {8, 15, "r"},
         "FixFreeBlock: landing place taken"},
        {"a fall into the floor",
         TMover::Fall,
         {15, 26},
         4 * 18 - 1,
         {},
         {28, 15, "r"},
         "FixFreeBlock: landing place taken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.ErrorLines.clear();
        PaintRhombs(c.board);
        std::vector<TCellRhomb> expected = c.board;
        expected.push_back(c.landed);

        TRhombBlock block;
        block.Rhombs.push_back({.Colour = RC_RED, .Kind = RT_NORMAL, .Cell = c.from, .InList = 1});
        block.Active = 1;
        block.OffsetY = block.PrevOffsetY = c.offset;
        block.OffsetX = block.PrevOffsetX = c.mover == TMover::RightSlide ? -c.offset : c.offset;
        switch (c.mover) {
        case TMover::Fall:
            game.FreeBlocks.push_back(block);
            game.FreeBlocksStopped = 0;
            break;
        case TMover::LeftSlide:
            game.LeftSlidBlocks.push_back(block);
            game.LeftBlocksStopped = 0;
            break;
        case TMover::RightSlide:
            game.RightSlidBlocks.push_back(block);
            game.RightBlocksStopped = 0;
            break;
        }
        game.CalcFreeRhombsPos(0.05);
        game.CalcLeftSlidRhombsPos(0.05);
        game.CalcRightSlidRhombsPos(0.05);

        EXPECT_FALSE(Moving()) << "the block stops at once";
        EXPECT_EQ(BoardText::Print(game), Board(expected));
        EXPECT_NE(Errors().find(c.error), std::string::npos) << Errors();
    }
}

// Random boards of ordinary, armoured and solid rhombs on rhomb places, from sparse to three
// quarters full, settled wave by wave at short and at long frames. The run search is told that
// no kind makes a run, so that every wave is followed by the next settling check instead of
// explosions and each board goes on until nothing falls or slides.
class RandomBoardSettlingTest : public LongFrameSettlingTest {
  protected:
    void SetUp() override {
        LongFrameSettlingTest::SetUp();
        game.NoRunKinds = TByteSet::Of({RT_NORMAL, RT_ARMOURED, RT_SOLID});
    }

    void PaintRandomBoard(std::mt19937& random, int percentFull) {
        game.InitGameFieldCells();
        const auto below = [&](std::uint32_t n) { return std::uint32_t(random() % n); };
        for (int r = 0; r < FieldRows; ++r)
            for (int c = 0; c < FieldCols; ++c) {
                TGameFieldCell& cell = game.Cell(r, c);
                if (cell.Wall || !TCommon::IsRhombCell(r, c) || below(100) >= std::uint32_t(percentFull))
                    continue;
                const std::uint32_t kind = below(10);
                cell.Occupied = 1;
                if (kind < 7) {
                    cell.RombT = RT_NORMAL;
                    cell.Colour = std::uint8_t(1 + below(5));
                } else if (kind < 9) {
                    cell.RombT = RT_ARMOURED;
                    cell.Colour = std::uint8_t(1 + below(4)); // white is for ordinary rhombs only
                } else {
                    cell.RombT = RT_SOLID;
                    cell.Colour = RC_NONE;
                }
            }
    }

    // Settling checks and block moves in turn until a check finds nothing to move; false when
    // the board was still moving after maxWaves.
    bool SettleRandomBoard(double dt, int maxWaves) {
        for (int wave = 0; wave < maxWaves; ++wave) {
            game.FieldChanged = 1;
            game.CheckForFreeAndSlidingRhombs();
            if (!Moving()) return true;
            if (!RunBlocks(dt)) return false;
        }
        return false;
    }

    // How many rhombs of each kind and colour the board holds.
    std::string Census() const {
        std::map<std::string, int> count;
        for (const TGameFieldRow& row : game.GameField)
            for (const TGameFieldCell& cell : row)
                if (cell.Occupied) ++count[BoardText::CellToken(cell)];
        std::string text;
        for (const auto& [token, n] : count)
            text += token + ":" + std::to_string(n) + " ";
        return text;
    }
};

TEST_F(RandomBoardSettlingTest, EveryBoardComesToRestWhereItDoesAtShortFrames) {
    constexpr int Boards = 300;
    constexpr int Fullness[] = {3, 10, 25, 40, 60, 75}; // per cent of the rhomb places
    for (int board = 0; board < Boards; ++board) {
        const int percentFull = Fullness[std::size_t(board) % std::size(Fullness)];
        std::string atShortFrames;
        for (const double dt : {0.016, 0.3, 1.0}) {
            SCOPED_TRACE("board " + std::to_string(board) + ", " + std::to_string(percentFull) +
                         "% full, frame time " + std::to_string(dt));
            std::mt19937 random(20261219u + std::uint32_t(board)); // the same board at every frame time
            PaintRandomBoard(random, percentFull);
            const std::string before = Census();
            ASSERT_TRUE(SettleRandomBoard(dt, 400)) << "the board never came to rest";
            EXPECT_EQ(Census(), before) << "rhombs lost or made";
            EXPECT_EQ(RhombsOffTheirPlaces(), "");
            if (atShortFrames.empty())
                atShortFrames = BoardText::Print(game);
            else
                EXPECT_EQ(BoardText::Print(game), atShortFrames);
        }
    }
    EXPECT_EQ(Errors(), "");
}

} // namespace
