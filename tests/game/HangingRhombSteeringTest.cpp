// A figure steered through the game's keys under a ceiling of hanging solid rhombs: held Left
// just below the ceiling it waits beside it, one row lower it slides under it, and it lands on
// free rhomb cells, at short and at long frames alike. Every pass is checked as the core's
// frame tests check theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/GameHarness.h"
#include "support/BoardText.h"
#include "tests/core/FigurePlayChecks.h"

namespace {

// Solid rhombs hanging on row 12, left of where the figures come down.
constexpr int CeilingRow = 12;
constexpr int CeilingColumns[] = {5, 7, 9, 11};

int TopRow(const TFallFigure& f) {
    for (int i = 1; i <= FigureGridSize; ++i)
        for (int j = 1; j <= FigureGridSize; ++j)
            if (f.Cell(i, j).Present) return f.CellPos.Y + i - 1;
    return -1;
}

// Whether a rhomb of the figure stands on the row at one of the columns.
bool RhombOn(const TFallFigure& f, int row, int fromCol, int toCol) {
    for (int i = 1; i <= FigureGridSize; ++i)
        for (int j = 1; j <= FigureGridSize; ++j) {
            const TPoint at = f.BoardCell(i, j);
            if (f.Cell(i, j).Present && at.Y == row && at.X >= fromCol && at.X <= toCol) return true;
        }
    return false;
}

class HangingRhombSteering : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(HangingRhombSteering, TheFigureWaitsBesideTheCeilingSlidesUnderItAndLandsOnRhombCells) {
    TGameHarness h;
    h.StepMs = GetParam();
    TCommon& g = h.Game();
    h.EnterLevel(1, 2);
    ASSERT_TRUE(h.RunUntil([&] { return h.DropDone(); }, 500));
    g.InitGameFieldCells();
    g.DeleteRhombs();
    for (int col : CeilingColumns)
        BoardText::Paint(g, CeilingRow, col, "nS");
    g.DeleteRhombs();
    ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 500));

    // Down to the row just below the ceiling, then Left with the fall slowed, so that the figure
    // spends many frames on each row, until it has slid under the ceiling; then Down again.
    h.PressKey(VK_DOWN);
    std::string fault;
    std::string besideFrame, underFrame;
    bool landed = false;
    TGameField board = g.GameField;
    h.EachPass = [&] {
        if (!fault.empty() || landed) return;
        const TFallFigure& f = g.FallFigure;
        if (!f.Active) {
            fault = FigurePlay::LandingFault(board, f, g);
            landed = true;
            return;
        }
        fault = FigurePlay::OverlapFault(g);
        board = g.GameField;
        const bool sliding = h.Held(VK_LEFT);
        if (!sliding && underFrame.empty() && TopRow(f) >= CeilingRow + 1) {
            h.ReleaseKey(VK_DOWN);
            h.PressKey(VK_LEFT);
        }
        if (sliding) g.FallFigure.FallSpeed = 12;
        if (sliding && besideFrame.empty() &&
            RhombOn(f, CeilingRow + 1, CeilingColumns[3] + 1, CeilingColumns[3] + 1))
            besideFrame = h.SaveFrame("1-beside-the-ceiling");
        if (sliding && underFrame.empty() && RhombOn(f, CeilingRow + 2, 0, CeilingColumns[1])) {
            underFrame = h.SaveFrame("2-under-the-ceiling");
            h.ReleaseKey(VK_LEFT);
            h.PressKey(VK_DOWN);
        }
    };
    ASSERT_TRUE(h.RunUntil([&] { return landed || !fault.empty(); }, 20000));
    h.EachPass = nullptr;
    h.ReleaseAllKeys();
    EXPECT_EQ(fault, "") << BoardText::Print(g, {}, &g.FallFigure);
    EXPECT_FALSE(besideFrame.empty()) << "the figure never waited beside the ceiling";
    EXPECT_FALSE(underFrame.empty()) << "the figure never slid under the ceiling";
    h.SaveFrame("3-landed");
    for (int col : CeilingColumns)
        EXPECT_EQ(g.Cell(CeilingRow, col).RombT, RT_SOLID);
}

INSTANTIATE_TEST_SUITE_P(Frames, HangingRhombSteering, ::testing::Values(16u, 300u),
                         [](const auto& p) { return std::to_string(p.param) + "ms"; });

} // namespace
