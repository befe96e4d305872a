// The scripted player's keys reach the falling figure the way a player's do, through the main
// form: each Up press turns the figure a quarter, a held Left or Right moves it, a held Down drops
// it, and it lands on the cell the player aimed at, turned as the player meant: the cell each
// case states, read off its landed frame, not one the game or the player works out.
#include <gtest/gtest.h>

#include <ostream>

#include "game/GameHarness.h"
#include "support/BoardText.h"
#include "tools/levelbot/ScriptedPlayer.h"

namespace {

struct TAimCase {
    const char* Name;
    std::uint8_t Stage;
    std::uint8_t LevelNo;
    int Turns;       // Up presses that take effect
    int ColumnShift; // columns from where the figure enters
    TPoint Landing;  // the cell (CellPos) it comes to rest on, on top of the level's rhombs
};

void PrintTo(const TAimCase& c, std::ostream* os) {
    *os << c.Name;
}

class ScriptedSteering : public ::testing::TestWithParam<TAimCase> {};

constexpr int EntryColumn = 13;

TEST_P(ScriptedSteering, TheFigureLandsWhereItWasSteered) {
    const TAimCase& c = GetParam();
    TGameHarness h;
    TScriptedPlayer player(h);
    h.EnterLevel(c.Stage, c.LevelNo);
    player.NextAim = std::pair{std::uint8_t(c.Turns % 4 + 1), EntryColumn + c.ColumnShift};

    ASSERT_TRUE(h.RunUntil([&] { return !player.Figures.empty() && !h.FigureFalling(); }, 3000))
        << player.Log;
    h.SaveFrame("landed");
    const TScriptedPlayer::TSteeredFigure& steered = player.Figures.front();
    EXPECT_EQ(steered.Plan.Rotation, c.Turns % 4 + 1) << "the aim is reachable on this board";
    EXPECT_EQ(steered.Plan.Column, EntryColumn + c.ColumnShift) << "the aim is reachable on this board";
    EXPECT_EQ(steered.Rotation, steered.Plan.Rotation) << player.Log;
    EXPECT_EQ(steered.Landed, c.Landing) << player.Log;
    EXPECT_EQ(steered.Plan.Landing, c.Landing) << "the player's prediction; " << player.Log;

    // The landing wrote the figure's rhombs into the board at the cells it stopped on.
    const TCommon& g = h.Game();
    for (int i = 1; i <= FigureGridSize; ++i)
        for (int j = 1; j <= FigureGridSize; ++j) {
            const TFallFigureCell& rhomb = g.FallFigure.Cell(i, j);
            if (!rhomb.Present) continue;
            const TGameFieldCell& cell = g.Cell(g.FallFigure.BoardCell(i, j));
            EXPECT_EQ(cell.Occupied, 1) << "grid cell " << i << "," << j;
            EXPECT_EQ(cell.Colour, rhomb.Colour) << "grid cell " << i << "," << j;
        }
}

INSTANTIATE_TEST_SUITE_P(Game, ScriptedSteering,
                         ::testing::Values(TAimCase{"StraightDown", 1, 2, 0, 0, {13, 18}},
                                           TAimCase{"TurnedOnceAndMovedLeft", 1, 3, 1, -5, {8, 17}},
                                           TAimCase{"TurnedTwiceAndMovedRight", 1, 4, 2, 6, {19, 16}},
                                           TAimCase{"TurnedThriceToTheFarLeft", 1, 5, 3, -8, {5, 14}}),
                         [](const auto& p) { return std::string(p.param.Name); });

} // namespace
