// A board that settles in waves, played through the keys: the figure's landing explodes a run,
// the rhomb that hung on it falls, lands on the lower-left slope and slides down it, its landing
// explodes a second run, and the next figure comes only once the board has come to rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "game/GameHarness.h"
#include "support/BoardText.h"
#include "tools/levelbot/ScriptedPlayer.h"

namespace {

// Rows 15 to 28. A green rhomb hangs at (15, 8) on the red one below it to the right; the reds
// at (16, 9) and (16, 11) wait for a third; the cavity below the green leads down to the
// lower-left slope, which runs down to the greens at (24, 13) and (24, 15). The rest is filler
// of colours that make no run.
constexpr const char* WaveBoard = R"(
#  .  .  .  .  .  .  .  g  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  #
#  #  .  .  .  .  .  .  .  r  .  r  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  #  #
#  #  #  .  .  .  .  .  .  .  b  .  b  .  y  .  b  .  b  .  y  .  b  .  b  .  y  .  #  #  #
#  #  #  #  .  .  .  .  .  .  .  b  .  b  .  y  .  b  .  b  .  y  .  b  .  b  .  #  #  #  #
#  #  #  #  #  .  .  .  .  .  y  .  y  .  w  .  w  .  y  .  y  .  w  .  y  .  #  #  #  #  #
#  #  #  #  #  #  .  .  .  .  .  b  .  b  .  y  .  b  .  b  .  y  .  b  .  #  #  #  #  #  #
#  #  #  #  #  #  #  .  .  .  .  .  b  .  b  .  y  .  b  .  b  .  w  .  #  #  #  #  #  #  #
#  #  #  #  #  #  #  #  .  .  .  .  .  y  .  w  .  w  .  y  .  w  .  #  #  #  #  #  #  #  #
#  #  #  #  #  #  #  #  #  .  .  .  .  .  b  .  b  .  y  .  b  .  #  #  #  #  #  #  #  #  #
#  #  #  #  #  #  #  #  #  #  .  .  .  g  .  g  .  b  .  b  .  #  #  #  #  #  #  #  #  #  #
#  #  #  #  #  #  #  #  #  #  #  .  b  .  y  .  b  .  y  .  #  #  #  #  #  #  #  #  #  #  #
#  #  #  #  #  #  #  #  #  #  #  #  .  b  .  w  .  b  .  #  #  #  #  #  #  #  #  #  #  #  #
#  #  #  #  #  #  #  #  #  #  #  #  #  .  y  .  yT .  #  #  #  #  #  #  #  #  #  #  #  #  #
#  #  #  #  #  #  #  #  #  #  #  #  #  #  .  b  .  #  #  #  #  #  #  #  #  #  #  #  #  #  #
)";

// The same rows at rest after both waves: the hanging green, the two reds and the greens on
// the slope's foot are gone; nothing else moved.
constexpr const char* SettledBoard = R"(
#  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  #
#  #  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  #  #
#  #  #  .  .  .  .  .  .  .  b  .  b  .  y  .  b  .  b  .  y  .  b  .  b  .  y  .  #  #  #
#  #  #  #  .  .  .  .  .  .  .  b  .  b  .  y  .  b  .  b  .  y  .  b  .  b  .  #  #  #  #
#  #  #  #  #  .  .  .  .  .  y  .  y  .  w  .  w  .  y  .  y  .  w  .  y  .  #  #  #  #  #
#  #  #  #  #  #  .  .  .  .  .  b  .  b  .  y  .  b  .  b  .  y  .  b  .  #  #  #  #  #  #
#  #  #  #  #  #  #  .  .  .  .  .  b  .  b  .  y  .  b  .  b  .  w  .  #  #  #  #  #  #  #
#  #  #  #  #  #  #  #  .  .  .  .  .  y  .  w  .  w  .  y  .  w  .  #  #  #  #  #  #  #  #
#  #  #  #  #  #  #  #  #  .  .  .  .  .  b  .  b  .  y  .  b  .  #  #  #  #  #  #  #  #  #
#  #  #  #  #  #  #  #  #  #  .  .  .  .  .  .  .  b  .  b  .  #  #  #  #  #  #  #  #  #  #
#  #  #  #  #  #  #  #  #  #  #  .  b  .  y  .  b  .  y  .  #  #  #  #  #  #  #  #  #  #  #
#  #  #  #  #  #  #  #  #  #  #  #  .  b  .  w  .  b  .  #  #  #  #  #  #  #  #  #  #  #  #
#  #  #  #  #  #  #  #  #  #  #  #  #  .  y  .  yT .  #  #  #  #  #  #  #  #  #  #  #  #  #
#  #  #  #  #  #  #  #  #  #  #  #  #  #  .  b  .  #  #  #  #  #  #  #  #  #  #  #  #  #  #
)";

// What one pass showed, seen at the start of the next.
struct TPassView {
    bool Falling = false;   // a free block is in the air
    bool Sliding = false;   // a block slides down a slope
    bool Unsettled = false; // a block moves, a run search is due or an explosion has yet to begin
    bool FigureFalls = false;
    std::vector<TPoint> ExplosionsBegun; // cells whose explosion began in that pass
    std::vector<TPoint> BlockCells;      // the cells the moving blocks' rhombs were taken from
};

bool Holds(const std::vector<TPoint>& cells, TPoint cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Pixels of the 8 x 8 middle of the block's first rhomb, where the last frame drew it, that differ
// from the board surface (which no longer holds the rhomb).
int DrawnOverTheBoard(TGameHarness& h, const TRhombBlock& block) {
    const TSurface& frame = h.Fake.Display.LastFrame();
    const TSurface& board = *h.Game().FieldSurface;
    const TPoint corner = h.Game().CellToScreen(block.Rhombs.front().Cell);
    const int x0 = corner.X + int(std::lround(block.OffsetX)) + 14;
    const int y0 = corner.Y + int(std::lround(block.OffsetY)) + 14;
    int n = 0;
    for (int y = y0; y < y0 + 8; ++y)
        for (int x = x0; x < x0 + 8; ++x)
            if (frame.Pixel(x, y) != board.Pixel(x, y)) ++n;
    return n;
}

TEST(SettlingWave, ALandingSetsOffAFallASlideAndASecondRunBeforeTheNextFigure) {
    TGameHarness h;
    TScriptedPlayer player(h);
    player.Playing = false;
    TCommon& g = h.Game();
    h.EnterLevel(1, 2);
    ASSERT_TRUE(h.RunUntil([&] { return h.DropDone(); }, 500));
    // The level's own board gives way to the prepared one before the first figure comes: first
    // emptied, so that the repaint drops the sprites of its bombs, then painted.
    g.InitGameFieldCells();
    g.DeleteRhombs();
    BoardText::Paint(g, 15, 0, WaveBoard);
    g.DeleteRhombs();
    ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 100));
    // An all-red figure, so that it can finish the reds' run whichever way it is shaped.
    for (auto& row : g.FallFigure.Cells)
        for (TFallFigureCell& cell : row)
            if (cell.Present) {
                cell.Colour = RC_RED;
                cell.Kind = RT_NORMAL;
            }
    player.Playing = true;

    std::vector<TPassView> passes;
    std::set<std::pair<int, int>> begun;
    std::vector<std::string> frames;
    int fallingDrawn = -1;
    int slidingDrawn = -1;
    h.EachPass = [&, steer = h.EachPass] {
        steer();
        TPassView v;
        v.Falling = !g.FreeBlocks.empty();
        v.Sliding = !g.LeftSlidBlocks.empty() || !g.RightSlidBlocks.empty();
        v.FigureFalls = h.FigureFalling();
        bool waiting = false;
        for (const TEffectRecord& e : g.ExplodeEffects) {
            if (!e.Started) waiting = true;
            if (e.Started && begun.insert({e.FStartPoint.Y, e.FStartPoint.X}).second)
                v.ExplosionsBegun.push_back(e.FStartPoint);
        }
        for (const auto* blocks : {&g.FreeBlocks, &g.LeftSlidBlocks, &g.RightSlidBlocks})
            for (const TRhombBlock& b : *blocks)
                for (const TRhombInfo& r : b.Rhombs)
                    v.BlockCells.push_back(r.Cell);
        v.Unsettled = v.Falling || v.Sliding || waiting || g.LineCheckTimer.Finished == 0;
        // A frame at the first explosion, the slide and the second run.
        const char* moment = !v.ExplosionsBegun.empty() ? (frames.empty() ? "1-first-run" : "3-second-run")
                             : (v.Sliding && frames.size() == 1) ? "2-sliding"
                                                                 : nullptr;
        if (moment) frames.push_back(h.SaveFrame(moment));
        // The last frame was drawn with the offsets the blocks have now.
        if (v.Sliding && slidingDrawn < 0 && !g.LeftSlidBlocks.empty() && g.LeftSlidBlocks[0].OffsetX > 9)
            slidingDrawn = DrawnOverTheBoard(h, g.LeftSlidBlocks[0]);
        if (v.Falling && fallingDrawn < 0 && g.FreeBlocks[0].OffsetY > 9)
            fallingDrawn = DrawnOverTheBoard(h, g.FreeBlocks[0]);
        passes.push_back(v);
    };
    ASSERT_TRUE(h.RunUntil([&] { return player.Figures.size() == 2; }, 3000))
        << "no second figure came\n"
        << player.Log << BoardText::Print(g);
    h.EachPass = nullptr;

    // The waves in their order: the first run, the fall, the slide, the second run.
    const auto firstRun = std::find_if(passes.begin(), passes.end(), [](const TPassView& v) {
        return Holds(v.ExplosionsBegun, {9, 16}) && Holds(v.ExplosionsBegun, {11, 16});
    });
    ASSERT_NE(firstRun, passes.end()) << "the figure did not finish the reds' run\n" << player.Log;
    const auto fall = std::find_if(firstRun, passes.end(), [](const TPassView& v) { return v.Falling; });
    ASSERT_NE(fall, passes.end()) << "nothing fell after the first run";
    EXPECT_EQ(fall->BlockCells, (std::vector<TPoint>{{8, 15}}))
        << "the green that hung on the red falls alone";
    const auto slide = std::find_if(fall, passes.end(), [](const TPassView& v) { return v.Sliding; });
    ASSERT_NE(slide, passes.end()) << "nothing slid after the fall";
    EXPECT_EQ(slide->BlockCells, (std::vector<TPoint>{{8, 21}}))
        << "it slides from where it landed, the slope";
    const auto secondRun = std::find_if(slide, passes.end(), [](const TPassView& v) {
        return Holds(v.ExplosionsBegun, {11, 24}) && Holds(v.ExplosionsBegun, {13, 24}) &&
               Holds(v.ExplosionsBegun, {15, 24});
    });
    ASSERT_NE(secondRun, passes.end()) << "the slide's landing made no run with the greens\n"
                                       << BoardText::Print(g);

    // No figure from the first landing until the board is at rest; then one comes.
    const auto landing =
        std::find_if(passes.begin(), passes.end(), [](const TPassView& v) { return !v.FigureFalls; });
    const auto nextFigure =
        std::find_if(landing, passes.end(), [](const TPassView& v) { return v.FigureFalls; });
    ASSERT_NE(nextFigure, passes.end());
    EXPECT_LE(landing, firstRun);
    EXPECT_LT(secondRun, nextFigure) << "the second run explodes before the next figure comes";
    for (auto v = nextFigure; v != passes.end(); ++v)
        EXPECT_FALSE(v->Falling || v->Sliding) << "a block still moved after the next figure came";
    const auto lastUnsettled =
        std::find_if(passes.rbegin(), passes.rend(), [](const TPassView& v) { return v.Unsettled; });
    EXPECT_LT(lastUnsettled.base() - 1, nextFigure) << "the next figure came before the board was at rest";

    EXPECT_EQ(BoardText::Print(g, {15, 0, 14, FieldCols}), BoardText::Picture(SettledBoard));
    EXPECT_EQ(frames.size(), 3u);
    EXPECT_GT(fallingDrawn, 16) << "the falling rhomb is drawn where it has got to";
    EXPECT_GT(slidingDrawn, 16) << "the sliding rhomb is drawn where it has got to";
}

} // namespace
