// Sliding blocks: rhombs on the lowest line of a lower slope slide down it with what is connected
// to them; the right slope mirrors the left, the two meet at the bottom tip, and the run search
// waits for both.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/core/BlockTestFixture.h"

namespace {

struct TCellRhomb {
    int Row, Col;
    const char* Token;
};

class SlidingBlocksTest : public BlockGameFixture {
  protected:
    // Paints the rhombs, or their mirror images across the middle column.
    void PaintRhombs(const std::vector<TCellRhomb>& rhombs, bool mirrored = false) {
        for (const TCellRhomb& r : rhombs)
            Paint(r.Row, mirrored ? FieldCols - 1 - r.Col : r.Col, r.Token);
    }
    // A printed board seen in a mirror.
    static std::string Mirrored(const std::string& printed) {
        std::istringstream lines(printed);
        std::string out;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::vector<std::string> row;
            for (std::string w; words >> w;)
                row.push_back(w);
            std::reverse(row.begin(), row.end());
            out += BoardText::JoinRow(row) + "\n";
        }
        return out;
    }
    std::string Cells(const TFreeRhombs& rhombs) const {
        std::ostringstream text;
        for (const TRhombInfo& r : rhombs)
            text << '(' << r.Cell.Y << ',' << r.Cell.X << ')';
        return text.str();
    }
};

TEST_F(SlidingBlocksTest, TheRightSlopeMirrorsTheLeftWhateverTheFrameTime) {
    struct Case {
        const char* name;
        std::vector<TCellRhomb> rhombs; // on the left slope
        std::vector<TCellRhomb> landed; // after the left slide
    };
    const Case cases[] = {
        {"a pair slides down to the bottom tip",
         {{17, 4, "b"}, {16, 5, "g"}},
         {{28, 15, "b"}, {27, 16, "g"}}},
        {"a group held behind by a solid rhomb leaves its back part on the slope",
         {{15, 2, "nS"}, {16, 3, "r"}, {17, 4, "b"}, {16, 5, "g"}},
         {{15, 2, "nS"}, {16, 3, "r"}, {28, 15, "b"}, {27, 16, "g"}}},
    };
    for (const Case& c : cases)
        for (const double dt : {0.005, 0.1, 1.0}) {
            SCOPED_TRACE(std::string(c.name) + ", frame time " + std::to_string(dt));
            game.InitGameFieldCells();
            PaintRhombs(c.landed);
            const std::string expected = BoardText::Print(game);

            game.InitGameFieldCells();
            PaintRhombs(c.rhombs);
            game.FieldChanged = 1;
            game.CheckForFreeAndSlidingRhombs();
            ASSERT_EQ(game.LeftSlidBlocks.size(), 1u);
            ASSERT_TRUE(RunBlocks(dt));
            EXPECT_EQ(BoardText::Print(game), expected);

            game.InitGameFieldCells();
            PaintRhombs(c.rhombs, true);
            game.FieldChanged = 1;
            game.CheckForFreeAndSlidingRhombs();
            ASSERT_EQ(game.RightSlidBlocks.size(), 1u);
            EXPECT_TRUE(game.LeftSlidBlocks.empty());
            ASSERT_TRUE(RunBlocks(dt));
            EXPECT_EQ(BoardText::Print(game), Mirrored(expected));
        }
    EXPECT_EQ(Errors(), "");
}

TEST_F(SlidingBlocksTest, ABlockedGroupIsRetriedNarrowExceptOnTwoLevels) {
    // The red behind the blue touches the solid rhomb, so the whole group cannot slide; the
    // narrow search takes the blue with what lies to its right and below.
    struct Case {
        std::int32_t levelIndex;
        const char* lifted;
    };
    const Case cases[] = {{0, "(17,4)(16,5)"}, {19, ""}, {20, ""}, {21, "(17,4)(16,5)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level index " + std::to_string(c.levelIndex));
        game.InitGameFieldCells();
        PaintRhombs({{15, 2, "nS"}, {16, 3, "r"}, {17, 4, "b"}, {16, 5, "g"}});
        game.LevelIndex = c.levelIndex;
        EXPECT_EQ(game.FoundSlidingRhombs_L(), *c.lifted != '\0');
        EXPECT_EQ(Cells(game.LeftSlidRhombs), c.lifted);
        EXPECT_EQ(game.Cell(16, 3).Occupied, 1) << "the red stays";
        EXPECT_EQ(game.Cell(17, 4).Occupied, *c.lifted == '\0');
    }
}

TEST_F(SlidingBlocksTest, ARhombReachedFromTwoNarrowGroupsIsLiftedOnce) {
    // The wide group is held by the solid rhomb above the blue. In the narrow retry the red on
    // column 2 takes the green, the blue and the yellow; the red on column 4 reaches the same
    // yellow from below.
    PaintRhombs({{12, 5, "nS"}, {15, 2, "r"}, {14, 3, "g"}, {14, 5, "b"}, {16, 5, "y"}, {17, 4, "r"}});
    ASSERT_TRUE(game.FoundSlidingRhombs_L());
    std::set<std::pair<int, int>> cells;
    for (const TRhombInfo& r : game.LeftSlidRhombs)
        EXPECT_TRUE(cells.insert({r.Cell.Y, r.Cell.X}).second)
            << "(" << r.Cell.Y << "," << r.Cell.X << ") twice";
    EXPECT_EQ(cells.size(), 5u);
    ASSERT_TRUE(RunBlocks(0.02));
    EXPECT_EQ(RhombCount(), 6);
    EXPECT_EQ(RhombsOffTheirPlaces(), "");
}

TEST_F(SlidingBlocksTest, TwoGroupsMeetingAtTheBottomTipStopWithoutOverlapping) {
    for (const double dt : {0.005, 0.02, 0.1, 1.0}) {
        SCOPED_TRACE("frame time " + std::to_string(dt));
        game.InitGameFieldCells();
        Paint(17, 4, "b");
        Paint(17, 26, "y");
        SettleBoard(dt);
        EXPECT_EQ(BoardText::Print(game, {26, 13, 3, 5}), BoardText::Picture(R"(.  .  .  .  .
                                                                                .  b  .  y  .
                                                                                #  .  .  .  #)"));
        EXPECT_EQ(RhombCount(), 2);
        EXPECT_EQ(game.NextFigureTimer.Finished, 0) << "the board has come to rest";
    }
}

TEST_F(SlidingBlocksTest, OnlyTheLandingThatEmptiesTheSecondSlopeRunsTheSearch) {
    // The left red stops short on a solid rhomb and completes a row of reds resting on solid
    // rhombs; the right yellow still has a long way to the tip.
    Paint(23, 12, "r");
    Paint(23, 14, "r");
    Paint(24, 11, "nS");
    Paint(24, 13, "nS");
    Paint(17, 4, "r");
    Paint(17, 26, "y");
    game.FieldChanged = 1;
    game.CheckForFreeAndSlidingRhombs();
    ASSERT_EQ(game.LeftSlidBlocks.size(), 1u);
    ASSERT_EQ(game.RightSlidBlocks.size(), 1u);
    for (int tick = 0; tick < 2000 && !game.LeftSlidBlocks.empty(); ++tick) {
        game.CalcLeftSlidRhombsPos(0.02);
        game.CalcRightSlidRhombsPos(0.02);
    }
    EXPECT_EQ(game.Cell(23, 10).Colour, RC_RED) << "the left red is down";
    EXPECT_FALSE(game.RightSlidBlocks.empty());
    EXPECT_TRUE(game.ExplodeEffects.empty()) << "no search while the right slope moves";
    EXPECT_EQ(game.FieldChanged, 0);

    ASSERT_TRUE(RunBlocks(0.02));
    EXPECT_EQ(game.Cell(28, 15).Colour, RC_YELLOW);
    std::set<std::pair<int, int>> exploding;
    for (const TEffectRecord& e : game.ExplodeEffects)
        exploding.insert({e.FStartPoint.Y, e.FStartPoint.X});
    EXPECT_EQ(exploding, (std::set<std::pair<int, int>>{{23, 10}, {23, 12}, {23, 14}})) << "the row of reds";
    EXPECT_EQ(game.LeftBlocksStopped, 1);
    EXPECT_EQ(game.RightBlocksStopped, 1);
}

} // namespace
