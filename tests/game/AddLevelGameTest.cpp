// Add levels in whole games: the two test stages of tests/levels compiled into the levels file,
// played by the scripted player. Layers rise from below on a timer, rhombs drop in by the rule of
// their record, frames are saved while they move, and play goes on with runs on the new board.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameHarness.h"
#include "support/BoardText.h"
#include "tools/levelbot/ScriptedPlayer.h"
#include "tools/levelc/LevelSource.h"

namespace {

std::string TestStage(const std::string& name) {
    std::ifstream in(std::string(VELTRIX_SOURCE_DIR) + "/tests/levels/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

// Main levels numbered from main level number first on, each with one goal rhomb on a small pile.
std::string PlainLevels(int first, int count) {
    std::string text;
    for (int n = first; n < first + count; ++n) {
        text += "level " + std::to_string((n + 4) / 5) + "." + std::to_string((n - 1) % 5 + 1) +
                "\nColourSet red blue\nboard\n";
        for (int r = 0; r < FieldRows; ++r) {
            std::string row(2 * FieldCols, ' ');
            if (r == 27) row.replace(2 * 14, 6, "b . b ");
            if (r == 28) row.replace(2 * 15, 2, "r@");
            text += row + "\n";
        }
        text += "end\n";
    }
    return text;
}

// The push-up stage as level 1.1 and its add level (records 0 and 1), then plain levels, then the
// drop stage as level 3.4: record 14, whose rule drops while no goal rhomb is on the board.
std::vector<std::uint8_t> LevelsFile() {
    const TCompiledLevels out = CompileLevels({{"push-up.lvl", TestStage("push-up.lvl")},
                                               {"plain", PlainLevels(2, 12)},
                                               {"drop-by-rule.lvl", TestStage("drop-by-rule.lvl")}});
    EXPECT_TRUE(out.Ok()) << (out.Errors.empty() ? "" : out.Errors.front());
    EXPECT_EQ(out.Records.size(), 16u);
    if (out.Records.size() > 15) {
        EXPECT_EQ(out.Records[14].LevelNo, 4);
        EXPECT_EQ(out.Records[15].Conditional, 1);
    }
    return EncodeLevelFile(out.Records);
}

int Rhombs(const TCommon& g, std::uint8_t kind) {
    return g.CountRhombsOfType(kind);
}

TEST(AddLevelGame, LayersRiseFromBelowOnTheirTimerAndPlayGoesOnOnTheRaisedBoard) {
    TGameHarness h({{"levels.lvx", LevelsFile()}});
    TScriptedPlayer player(h);
    TCommon& g = h.Game();
    h.EnterLevel(1, 1);
    ASSERT_TRUE(h.RunUntil([&] { return h.DropDone(); }, 500));
    h.RunFor(10);
    h.PassTheHintBox();
    const std::uint32_t dropEnded = g.AddTimerStart;
    EXPECT_EQ(Rhombs(g, RT_TRG), 0) << "the goal rhomb comes with the layers";

    ASSERT_TRUE(h.RunUntil([&] { return !g.MoveUpBlocks.empty(); }, 2000)) << player.Log;
    EXPECT_GE(g.CurTime - dropEnded, 3000u) << "not before the first delay";
    EXPECT_EQ(g.FigureInPlay, 0);
    ASSERT_TRUE(h.RunUntil([&] { return g.MoveUpBlocks.empty() || g.MoveUpBlocks[0].OffsetY > 20; }, 200));
    h.SaveFrame("first-layer-rising");
    ASSERT_TRUE(h.RunUntil([&] { return g.UpLayersDone == 1 && g.MoveUpBlocks[0].OffsetY > 12; }, 400));
    h.SaveFrame("second-layer-rising");
    EXPECT_EQ(g.NextFigureTimer.Finished, 1) << "no figure while the layers rise";
    ASSERT_TRUE(h.RunUntil([&] { return g.MoveUpBlocks.empty(); }, 400));
    h.RunFor(1);
    h.SaveFrame("risen");
    // The pattern lies at the bottom as it was drawn; the pile stands on it.
    EXPECT_EQ(BoardText::Print(g, {26, 13, 3, 5}), BoardText::Picture(R"(
        r  .  bT .  r
        .  g  .  g  .
        #  .  b  .  #)"));
    EXPECT_EQ(g.AddIndex, 1) << "its pattern is used up: the next due action moves on";
    EXPECT_EQ(Rhombs(g, RT_TRG), 1);

    const std::int32_t destroyed = g.StageStat.RhombsDestroyed;
    ASSERT_TRUE(h.RunUntil([&] { return g.StageStat.RhombsDestroyed > destroyed; }, 6000)) << player.Log;
    h.RunFor(3);
    h.SaveFrame("run-on-the-raised-board");
}

TEST(AddLevelGame, RhombsDropInByTheRuleOfTheirRecordAndPlayGoesOn) {
    TGameHarness h({{"levels.lvx", LevelsFile()}});
    TScriptedPlayer player(h);
    TCommon& g = h.Game();
    h.EnterLevel(3, 4);
    ASSERT_EQ(g.MainIndex, 14);
    ASSERT_TRUE(h.RunUntil([&] { return h.DropDone(); }, 500));
    EXPECT_EQ(Rhombs(g, RT_TRG), 0) << "no goal rhomb on the board: the rule holds";

    // The first settled board is the one after the first figure.
    ASSERT_TRUE(h.RunUntil([&] { return g.DOWNAddRhombsCount != 0; }, 2000)) << player.Log;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            for (const TEffectRecord& e : g.DOWNAddRhombsEffects)
                if (e.Started && e.Frame > 150) return true;
            return g.DOWNAddRhombsCount == 0;
        },
        400));
    h.SaveFrame("dropping");
    EXPECT_EQ(g.FigureInPlay, 0) << "no figure while rhombs drop";
    ASSERT_TRUE(h.RunUntil([&] { return g.DOWNAddRhombsCount == 0; }, 400));
    h.RunFor(1);
    h.SaveFrame("dropped");
    EXPECT_EQ(Rhombs(g, RT_TRG), 2);
    EXPECT_EQ(g.AddIndex, 1);

    // With goal rhombs on the board the rule waits: the next figures come, and runs are found.
    const std::int32_t destroyed = g.StageStat.RhombsDestroyed;
    ASSERT_TRUE(h.RunUntil([&] { return g.StageStat.RhombsDestroyed > destroyed; }, 6000)) << player.Log;
    h.RunFor(3);
    h.SaveFrame("run-after-the-drop");
    EXPECT_EQ(g.DOWNAddRhombsCount, 0);
}

} // namespace
