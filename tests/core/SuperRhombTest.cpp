// The super disk: it cuts its three columns row by row down to the floor whatever the frame time,
// lets the board settle once it is there, and the saw sounds only while a super rhomb is about.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/BlockTestFixture.h"

namespace {

class SuperDiskTest : public BlockGameFixture {
  protected:
    void SetUp() override {
        BlockGameFixture::SetUp();
        game.NextFigureTimer.Finished = 1;
        game.Level.RhombsCount = 5;
        BoardText::Paint(game, 20, 3, "rT"); // a target far off keeps the level going
    }

    // The disk of a super rhomb that landed with its centre on cell.
    void LandDisk(TPoint centre) {
        game.AddEffect(game.SuperRhombEffects, ET_SUPERDISK, centre, {0, 0}, 0, 0, "");
        ASSERT_EQ(game.SuperRhombDone, 0);
    }

    // The cells the disk has destroyed so far, one entry per destruction.
    std::vector<TPoint> Cut() const {
        std::vector<TPoint> cells;
        for (const TEffectRecord& e : game.ExplodeEffects)
            if (e.EffType == ET_RHOMBEXPLOSION) cells.push_back(e.FStartPoint);
        return cells;
    }
};

// Columns 13 to 15 from row 10 down; the disk's column is the right one.
constexpr const char* MixedColumn = R"(
    rA .  b
    .  gM .
    nS .  yP
    .  r  .
    bT .  g
    .  rA .
    y  .  bA
    .  nS .
    gP .  r
    .  yM .
    b  .  gT
    .  r  .
    rA .  y
    .  b  .
    g  .  nS
    .  yA .
    r  .  bT
)";
constexpr BoardText::TWindow ColumnWindow{10, 13, 17, 3};
constexpr const char* EachOnce = R"(
    1  .  1
    .  1  .
    1  .  1
    .  1  .
    1  .  1
    .  1  .
    1  .  1
    .  1  .
    1  .  1
    .  1  .
    1  .  1
    .  1  .
    1  .  1
    .  1  .
    1  .  1
    .  1  .
    1  .  1
)";
constexpr std::size_t ColumnRhombs = 9 * 2 + 8;

class SuperDiskFrames : public SuperDiskTest, public testing::WithParamInterface<double> {};

TEST_P(SuperDiskFrames, CutEveryRowOnceAndTheNextFigureComesAfterwards) {
    const double dt = GetParam();
    {
        BoardText::Paint(game, ColumnWindow.Top, ColumnWindow.Left, MixedColumn);
        ASSERT_EQ(RhombsOffTheirPlaces(), "");
        LandDisk({15, 9});

        std::size_t cutWhenAsked = 0;
        for (int tick = 0; tick < 2000 && game.SuperRhombCount != 0; ++tick) {
            game.CurTime += std::uint32_t(dt * 1000);
            game.CalcSuperRhombEffects(dt);
            game.CheckForFreeAndSlidingRhombs();
            if (game.NextFigureTimer.Finished == 0 && cutWhenAsked == 0) cutWhenAsked = Cut().size();
        }
        EXPECT_TRUE(game.SuperRhombEffects.empty());
        EXPECT_EQ(game.SuperRhombCount, 0);
        EXPECT_EQ(RunsText::Marks(Cut(), ColumnWindow), RunsText::MarksPicture(EachOnce));
        EXPECT_EQ(RhombCount(), 1) << "only the target off the disk's path is left";
        EXPECT_EQ(game.SuperRhombDone, 1);
        EXPECT_EQ(game.NextFigureTimer.Finished, 0) << "the next figure never came";
        EXPECT_EQ(cutWhenAsked, ColumnRhombs) << "the next figure came before the disk was through";
        EXPECT_EQ(game.Cell(20, 3).RombT, RT_TRG) << "nothing off the disk's path";
        EXPECT_EQ(Errors(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, SuperDiskFrames, testing::Values(0.016, 0.1, 1.0));

} // namespace
