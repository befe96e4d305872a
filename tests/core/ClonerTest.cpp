// The cloner's pieces: which neighbours they colour, what they leave on the board when they land,
// and what happens when a neighbour changes or goes while a piece is on its way.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/core/BlockTestFixture.h"

namespace {

class ClonerTest : public BlockGameFixture {
  protected:
    static constexpr TPoint Cloner{14, 15};
    static constexpr BoardText::TWindow Around{13, 12, 5, 5};

    void SetUp() override {
        BlockGameFixture::SetUp();
        game.NextFigureTimer.Finished = 1;
        game.Level.RhombsCount = 5;
    }

    // The cloner as a landing leaves it: an ordinary rhomb of its colour, tagged as the cloner.
    void LandCloner(std::uint8_t colour) {
        TGameFieldCell& cell = game.Cell(Cloner);
        cell = {0, 1, colour, RT_NORMAL, 255};
        game.StartRhombImpactEffect(Cloner, colour);
    }

    // Ticks of the clone pieces alone; false when pieces with a neighbour were still flying.
    bool FlyPieces(double dt, int maxTicks = 1000) {
        for (int tick = 0; tick < maxTicks && game.ClonePiecesExpected != 0; ++tick) {
            game.CurTime += std::uint32_t(dt * 1000);
            game.WalkEffects(
                game.CloneEffects, game.CloneCount, TCommon::TEffectVisibility::Standard,
                {.Advance = [&](std::size_t w, double t) { return game.AdvanceClonePiece(w, t); }}, dt);
        }
        return game.ClonePiecesExpected == 0;
    }
};

// Around the cloner: empty on the left, ordinary up-left, armoured above, a wall up-right, a
// target on the right, solid down-right, colour-taking below and a bomb down-left.
constexpr const char* Neighbourhood = R"(
    .  .  gA .  .
    .  b  .  #  .
    .  .  .  .  yT
    .  gB .  nS .
    .  .  bM .  .
)";

TEST_F(ClonerTest, ColoursEveryCloneableNeighbourAndNoOtherAtAnyFrameTime) {
    for (const double dt : {0.016, 0.3}) {
        SCOPED_TRACE("frame " + std::to_string(dt));
        game.InitGameFieldCells();
        BoardText::Paint(game, Around.Top, Around.Left, Neighbourhood);
        LandCloner(RC_RED);
        EXPECT_EQ(game.CloneCount, 8);
        EXPECT_EQ(game.ClonePiecesExpected, 4) << "ordinary, armoured, target and bomb";
        ASSERT_TRUE(FlyPieces(dt)) << "the pieces never arrived";
        EXPECT_EQ(BoardText::Print(game, Around), BoardText::Picture(R"(
            .  .  rA .  .
            .  r  .  #  .
            .  .  r  .  rT
            .  rB .  nS .
            .  .  bM .  .
        )"));
        EXPECT_EQ(game.CloneCount, 4) << "the pieces without a neighbour fly on";
        EXPECT_EQ(game.FieldChanged, 1) << "no run: the settling check is asked for";
        EXPECT_EQ(Errors(), "");
    }
}

TEST_F(ClonerTest, ARunMadeByTheCloningIsDestroyed) {
    BoardText::Paint(game, 15, 16, "b  .  r");
    LandCloner(RC_RED);
    ASSERT_TRUE(FlyPieces(0.016));
    EXPECT_GT(game.ExplodeCount, 0) << "the row of three reds explodes";
}

TEST_F(ClonerTest, NoNeighbourToCloneChangesNothingAndAsksNothing) {
    LandCloner(RC_BLUE);
    EXPECT_EQ(game.ClonePiecesExpected, 0);
    game.FieldChanged = 0;
    for (int tick = 0; tick < 100; ++tick) {
        game.CurTime += 16;
        game.WalkEffects(game.CloneEffects, game.CloneCount, TCommon::TEffectVisibility::Standard,
                         {.Advance = [&](std::size_t w, double t) { return game.AdvanceClonePiece(w, t); }},
                         0.016);
    }
    EXPECT_EQ(game.CloneCount, 8);
    EXPECT_EQ(game.FieldChanged, 0);
}

TEST_F(ClonerTest, ANeighbourThatChangesOrGoesOnTheWayIsTakenAsItIsNow) {
    BoardText::Paint(game, 13, 14, "gA");
    BoardText::Paint(game, 15, 16, "y");
    LandCloner(RC_RED);
    ASSERT_EQ(game.ClonePiecesExpected, 2);
    // The armour is stripped before its piece arrives, and the right neighbour goes while its
    // new picture is growing.
    game.Cell(13, 14).RombT = RT_NORMAL;
    const auto rightPiece = [&]() -> const TEffectRecord& {
        for (const TEffectRecord& e : game.CloneEffects)
            if (e.Target == TPoint{16, 15}) return e;
        throw std::logic_error("no piece for the right neighbour");
    };
    while (rightPiece().TargetXF <= 0) {
        game.CurTime += 16;
        game.WalkEffects(game.CloneEffects, game.CloneCount, TCommon::TEffectVisibility::Standard,
                         {.Advance = [&](std::size_t w, double t) { return game.AdvanceClonePiece(w, t); }},
                         0.016);
    }
    game.ClearFieldCell({16, 15});
    ASSERT_TRUE(FlyPieces(0.016));
    EXPECT_EQ(BoardText::Print(game, {13, 14, 3, 3}), BoardText::Picture(R"(
        r  .  .
        .  .  .
        r  .  .
    )")) << "the stripped neighbour stays stripped";
    for (const TEffectRecord& e : game.CloneEffects)
        EXPECT_NE(e.Target, (TPoint{16, 15})) << "no picture is left growing on the empty cell";
    EXPECT_EQ(Errors(), "");
}

} // namespace
