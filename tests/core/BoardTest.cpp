/*
 * Checks the diamond-shaped board of TCommon: which cells are walls, what a rebuild and a clear
 * reset, how access outside the board behaves, how cells map to pixels and back, and how the
 * highest occupied row is found. Tests that depend on walls get a fresh board from NewBoard, while
 * the two pixel tests use a bare TCommon because the conversion needs no cells. Cells are
 * addressed row first but TPoint holds the column first, so the numbers swap places between the
 * two forms.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "core/CommonUnit.h"

namespace {

struct CellCase {
    int row;
    int col;
};

std::unique_ptr<TCommon> NewBoard() {
    auto common = std::make_unique<TCommon>();
    common->InitGameFieldCells();
    return common;
}

TEST(Board, WallsAndTheThroatAtTheTopTip) {
    auto common = NewBoard();
    // The listed cells fit the rule |row - 15| + |col - 15| <= 14, except that rows 0 to 2 are
    // also open at distance 15, which makes the throat: (2, 13) is 13 + 2 = 15 and open, while (3,
    // 12) is 12 + 3 = 15 and a wall.
    const CellCase open[] = {{0, 15}, {1, 14},  {1, 16},  {2, 13},  {2, 17},  {1, 15}, {2, 15},
                             {15, 1}, {15, 29}, {29, 15}, {15, 15}, {28, 15}, {14, 2}, {16, 28}};
    const CellCase walls[] = {{0, 14}, {0, 16},  {1, 13},  {1, 17}, {2, 12},  {2, 18},  {0, 0},   {0, 30},
                              {15, 0}, {15, 30}, {30, 15}, {30, 0}, {30, 30}, {29, 14}, {29, 16}, {3, 12}};
    for (const CellCase& c : open) {
        EXPECT_EQ(common->Cell(c.row, c.col).Wall, 0) << "open (" << c.row << ", " << c.col << ")";
        EXPECT_FALSE(TCommon::IsWallCell(c.row, c.col)) << c.row << ", " << c.col;
    }
    for (const CellCase& c : walls) {
        EXPECT_EQ(common->Cell(c.row, c.col).Wall, 1) << "wall (" << c.row << ", " << c.col << ")";
        EXPECT_TRUE(TCommon::IsWallCell(c.row, c.col)) << c.row << ", " << c.col;
    }
    EXPECT_TRUE(common->GameFieldAllocated);
}

TEST(Board, DiamondIsMirroredAboutTheMiddleColumnAndHoldsNoRhombBelowRow28) {
    auto common = NewBoard();
    for (int row = 0; row < FieldRows; ++row)
        for (int col = 0; col < FieldCols; ++col) {
            EXPECT_EQ(common->Cell(row, col).Wall, common->Cell(row, FieldCols - 1 - col).Wall)
                << row << ", " << col;
            // (29, 15) is open by the test above, so this can hold only if IsRhombCell is false
            // there.
            if (row > LowestRhombRow && TCommon::IsRhombCell(row, col)) {
                EXPECT_EQ(common->Cell(row, col).Wall, 1) << row << ", " << col;
            }
        }
}

TEST(Board, RebuildingClearsEveryRhombButKeepsLandingTags) {
    auto common = NewBoard();
    // The last member, 7 here and 255 below, must survive the rebuild, while the other four are
    // set anew.
    common->GameField[20][15] = TGameFieldCell{0, 1, RC_RED, RT_BOMB, 7};
    common->GameField[0][0] = TGameFieldCell{0, 1, RC_BLUE, RT_NORMAL, 255}; // a wall cell overwritten
    common->InitGameFieldCells();
    EXPECT_EQ(common->GameField[20][15], (TGameFieldCell{0, 0, RC_NONE, RT_NONE, 7}));
    EXPECT_EQ(common->GameField[0][0], (TGameFieldCell{1, 0, RC_NONE, RT_NONE, 255}));
}

TEST(Board, ClearFieldCellKeepsWallAndLandingTag) {
    auto common = NewBoard();
    common->GameField[21][16] = TGameFieldCell{0, 1, RC_GREEN, RT_ARMOURED, 3};
    common->ClearFieldCell({16, 21}); // X is the column, Y the row
    EXPECT_EQ(common->GameField[21][16], (TGameFieldCell{0, 0, RC_NONE, RT_NONE, 3}));
    common->ClearFieldCell({-1, 40}); // off the board: nothing happens
}

TEST(Board, OffBoardCellsReadAsWallsAndIgnoreWrites) {
    auto common = NewBoard();
    const TGameField before = common->GameField;
    const CellCase outside[] = {{-1, 15}, {31, 15}, {15, -1}, {15, 31}, {-2, -2}, {INT_MIN, 0}, {0, INT_MAX}};
    for (const CellCase& c : outside) {
        common->Cell(c.row, c.col) = TGameFieldCell{0, 1, RC_RED, RT_NORMAL, 1};
        // The write has to be absorbed: the next read of the same place must give a plain wall
        // again, not the red rhomb.
        EXPECT_EQ(common->Cell(c.row, c.col), (TGameFieldCell{1, 0, 0, 0, 0})) << c.row << ", " << c.col;
        const TCommon& constCommon = *common;
        EXPECT_EQ(constCommon.Cell(TPoint{c.col, c.row}).Wall, 1);
    }
    // Comparing the whole board catches a write that spilled over, as (15, 31) would reach (16, 0)
    // in rows of 31 cells.
    EXPECT_EQ(common->GameField, before);
}

TEST(Board, CellToScreenAndBack) {
    TCommon common{};
    struct Case {
        TPoint cell;
        TPoint pixel;
    };
    // A cell is 18 pixels in each direction and cell (0, 0) starts at (60, 11), so column 1, row
    // 15 gives 60 + 18 = 78 and 11 + 15 * 18 = 281.
    const Case cases[] = {
        {{0, 0}, {60, 11}}, {{15, 0}, {330, 11}}, {{1, 15}, {78, 281}}, {{30, 30}, {600, 551}}};
    for (const Case& c : cases)
        EXPECT_EQ(common.CellToScreen(c.cell), c.pixel) << c.cell.X << ", " << c.cell.Y;
    for (int i = 0; i < FieldCols; ++i) {
        TPoint pixel = common.CellToScreen({i, i});
        EXPECT_EQ(common.ScreenToCell(pixel.X, 1), i);
        EXPECT_EQ(common.ScreenToCell(pixel.Y, 2), i);
        // Pixel + 17 is the last one of an 18-pixel cell and must still give the same cell.
        EXPECT_EQ(common.ScreenToCell(pixel.X + 17, 1), i);
        EXPECT_EQ(common.ScreenToCell(pixel.Y + 17, 2), i);
    }
}

TEST(Board, ScreenToCellTruncatesTowardZero) {
    TCommon common{};
    struct Case {
        int pixel;
        int mode;
        int cell;
    };
    // Rounding toward zero makes cell 0 also take the 17 pixels before the board: (43 - 60) / 18
    // is 0, (42 - 60) / 18 is -1. A result of 0 therefore does not prove that the pixel is on the
    // board.
    const Case cases[] = {
        {59, 1, 0}, {78, 1, 1}, {77, 1, 0}, {43, 1, 0}, {42, 1, -1}, {41, 1, -1}, {60, 1, 0},
        {10, 2, 0}, {29, 2, 1}, {28, 2, 0}, {-6, 2, 0}, {-7, 2, -1}, {-8, 2, -1}, {11, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common.ScreenToCell(c.pixel, c.mode), c.cell) << "pixel " << c.pixel << " mode " << c.mode;
}

TEST(Board, FindTopRhombRow) {
    struct Rhomb {
        int row;
        int col;
    };
    struct Case {
        const char* label;
        std::vector<Rhomb> rhombs;
        int start;
        int expected;
    };
    // The search covers columns start to 30 - start: 10 gives 10..20, 15 gives column 15 alone and
    // 16 gives none. 28 is the answer when nothing is found, yet a rhomb in row 30 is still
    // reported as 30.
    const Case cases[] = {
        {"empty board", {}, 10, 28},
        {"empty board, start 0", {}, 0, 28},
        {"a rhomb in row 0", {{0, 15}}, 10, 0},
        {"the highest of several", {{20, 15}, {12, 12}, {25, 9}}, 10, 12},
        {"column left of the range is ignored", {{12, 9}, {20, 15}}, 10, 20},
        {"column right of the range is ignored", {{12, 21}, {20, 15}}, 10, 20},
        {"both ends of the range count", {{14, 10}, {13, 20}}, 10, 13},
        {"start 15 looks at column 15 only", {{10, 14}, {11, 15}}, 15, 11},
        {"start 16 finds nothing", {{0, 15}, {10, 16}}, 16, 28},
        {"start 30 finds nothing", {{0, 15}}, 30, 28},
        {"a rhomb in row 30", {{30, 15}}, 0, 30},
        {"a negative start looks at every column", {{9, 0}}, -3, 9},
    };
    for (const Case& c : cases) {
        auto common = NewBoard();
        for (const Rhomb& r : c.rhombs)
            common->GameField[std::size_t(r.row)][std::size_t(r.col)].Occupied = 1;
        EXPECT_EQ(common->FindTopRhombRow(c.start), c.expected) << c.label;
    }
}

} // namespace
