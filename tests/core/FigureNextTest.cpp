// The timed step that brings the next figure, or takes a life when it cannot enter.
#include "FigureTestFixture.h"

namespace {

// Each test schedules a figure, sets the clock by hand and calls the timer step, so nothing
// depends on real time. The clock starts at 10000 with the timer idle, and one level record is in
// place because the life-loss test reopens the last one.
class FigureNext : public FigureTest {
  protected:
    void SetUp() override {
        FigureTest::SetUp();
        g.CurTime = 10000;
        g.LevelStats.emplace_back();
        g.NextFigureTimer.Finished = 1;
    }
    // A rhomb on this one cell is enough to refuse the entering figure.
    void BlockTheThroat() { g.Cell(3, 14) = {0, 1, RC_BLUE, RT_NORMAL, 0}; }
};

TEST_F(FigureNext, TheFigureComesWhenItIsDueAndOnlyOnce) {
    g.ScheduleNextFallFigure(50);
    // Due at 10000 + 50 = 10050, so this is one tick short.
    g.CurTime = 10049;
    g.OperateNextFigureTimer();
    EXPECT_EQ(g.FallFigure.Active, 0);
    g.CurTime = 10050;
    g.OperateNextFigureTimer();
    EXPECT_EQ(g.FallFigure.Active, 1);
    EXPECT_EQ(g.FigureInPlay, 1);
    EXPECT_EQ(g.NextFigureTimer.Finished, 1);
    // Cleared by hand so that a second firing would show.
    g.FallFigure.Active = 0;
    g.OperateNextFigureTimer();
    EXPECT_EQ(g.FallFigure.Active, 0); // fired: nothing until the next scheduling
}

TEST_F(FigureNext, AFigureThatCannotEnterCostsALife) {
    const struct {
        int Lives;
        int LivesAfter;
        int Curtain; // parameter of the curtain effect
    } cases[] = {{3, 2, 2}, {2, 1, 2}, {1, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE("lives " + std::to_string(c.Lives));
        // The cases share one game, so the previous case's effect must go or the count below would
        // be 2.
        g.GameOverEffects.clear();
        g.GameOverCount = 0;
        g.LevelStats.back().Closed = false;
        g.Player.Lives = std::uint8_t(c.Lives);
        BlockTheThroat();
        g.FigureInPlay = 1;
        g.ScheduleNextFallFigure(0);
        g.OperateNextFigureTimer();
        EXPECT_EQ(g.FigureInPlay, 0);
        EXPECT_EQ(g.Player.Lives, c.LivesAfter);
        ASSERT_EQ(g.GameOverEffects.size(), 1u);
        EXPECT_EQ(g.GameOverEffects[0].EffType, ET_GAMEOVER);
        EXPECT_EQ(g.GameOverEffects[0].Var2, c.Curtain);
        // With the clock still at 10000 the curtain begins at 10250.
        EXPECT_EQ(g.GameOverEffects[0].BeginTime, g.CurTime + 250.0);
    }
}

TEST_F(FigureNext, ALevelEndUnderWayLeavesTheFigureInPlayWithoutAFigure) {
    // The throat is free here, so only the level end holds the figure back.
    g.LevelEndDeceleration.Active = 1;
    g.ScheduleNextFallFigure(0);
    g.OperateNextFigureTimer();
    EXPECT_EQ(g.FigureInPlay, 1);
    EXPECT_EQ(g.FallFigure.Active, 0);
}

} // namespace
