// Level 1.1 of a new game played through the keys by the scripted player: past the hint box,
// figure after figure, until a run explodes, and on until the level's goal rhomb has gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "game/GameHarness.h"
#include "support/BoardText.h"
#include "tools/levelbot/ScriptedPlayer.h"

namespace {

// The board cell of the first rhomb explosion that has begun, if any.
std::optional<TPoint> StartedExplosion(const TCommon& g) {
    for (const TEffectRecord& e : g.ExplodeEffects)
        if (e.Started && !e.Finished && e.EffType == ET_RHOMBEXPLOSION) return e.FStartPoint;
    return std::nullopt;
}

// Pixels of the 8 x 8 middle of the cell's sprite that differ from the stage background.
int DifferingFromBackground(TGameHarness& h, const TSurface& frame, TPoint cell) {
    const TPoint p = h.Game().CellToScreen(cell);
    const TSurface& background = h.Form().ImageList[ImageListPic::GameField].Picture;
    if (background.Empty()) return -1; // no stage background to compare with
    int n = 0;
    for (int y = 14; y < 22; ++y)
        for (int x = 14; x < 22; ++x)
            if (frame.Pixel(p.X + x, p.Y + y) != background.Pixel(p.X + x, p.Y + y)) ++n;
    return n;
}

TEST(FirstRun, LevelOnePlayedThroughTheKeysUntilARunExplodesAndTheGoalFalls) {
    TGameHarness h;
    TScriptedPlayer player(h);
    h.EnterLevel(1, 1);
    ASSERT_TRUE(h.RunUntil([&] { return h.DropDone(); }, 500));
    ASSERT_EQ(h.Game().HintBox.Active, 1) << "level 1.1 of a new game waits under its hint box";
    h.RunFor(10);
    h.PassTheHintBox();
    ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 100)) << "no figure came after the hint box";
    const std::uint16_t goal = h.Game().Level.RhombsCount;
    ASSERT_GT(goal, 0);

    ASSERT_TRUE(h.RunUntil([&] { return StartedExplosion(h.Game()).has_value(); }, 6000))
        << "no run exploded; the player's figures:\n"
        << player.Log << BoardText::Print(h.Game());
    const TPoint exploding = *StartedExplosion(h.Game());
    EXPECT_FALSE(h.Game().Cell(exploding).Occupied) << "an exploding rhomb has left its cell";
    EXPECT_GE(h.Game().ScoreRecord.Score, 30u) << "a run is three rhombs or more, 10 points each";
    EXPECT_EQ(h.Game().ScoreRecord.Score % 10, 0u);
    h.RunFor(2);
    h.SaveFrame("1-explosion-begins");
    EXPECT_GT(DifferingFromBackground(h, h.Fake.Display.LastFrame(), exploding), 16)
        << "the explosion is drawn over its empty cell";
    h.RunFor(6);
    h.SaveFrame("2-explosion-grows");

    ASSERT_TRUE(h.RunUntil([&] { return h.Game().Level.RhombsCount < goal; }, 12000))
        << "the goal rhomb was never destroyed; the player's figures:\n"
        << player.Log << BoardText::Print(h.Game());
    h.RunFor(3);
    h.SaveFrame("3-goal-rhomb-destroyed");
    EXPECT_EQ(h.Game().CountRhombsOfType(RT_TRG), 0) << "the goal rhomb has gone from the board";
    EXPECT_GE(h.Game().ScoreRecord.Score, 30u);
}

} // namespace
