// Protector rhombs: how each keyed level configures them, their aimed, homing and proximity
// shots at a falling figure, hits that take one rhomb of the figure, and a figure shot empty.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/CommonUnit.h"
#include "core/EffectTestSupport.h"
#include "core/Random.h"
#include "support/ErrorLogCheck.h"

namespace {

// A test places a protector, lets InitProtectorRhombs give it the rules of LevelIndex, places a
// figure and then moves the clock. FireProtector makes fireballs in ProtFBEffects, and CalcEffects
// moves them, tests them for hits and removes them.
class Protectors : public EffectGameFixture {
  protected:
    void SetUp() override {
        EffectGameFixture::SetUp();
        // A fireball's size comes from its picture; with 14 by 14 pixels, taking 7 off a point
        // centres the ball on it.
        for (int i = 58; i <= 61; ++i)
            form_->ImageList[i].Picture.SetSize(14, 14);
        form_->ImageList[62].Picture.SetSize(14, 14);
        game.OpenErrorLog();
    }

    // Sets both the board cell and its sprite, since the level rules depend on colour and place.
    // The reference is to the stored record, so what InitProtectorRhombs sets later can be read
    // through it.
    TEffectRecord& Protector(TPoint cell, std::uint8_t colour) {
        game.Cell(cell) = TGameFieldCell{0, 1, colour, RT_PROTECTOR, 0};
        game.AddEffect(game.RhombSpriteEffects, ET_PROTECTORSPRITE, cell, {}, 0, colour, "");
        return game.RhombSpriteEffects.back();
    }

    // A V figure of three rhombs in grid cells (3, 3), (4, 2) and (4, 4), at a pixel.
    void Figure(TPoint pixel, std::uint8_t kind = RT_NORMAL) {
        // Starts from an empty figure, so rhombs shot from an earlier one do not carry over.
        game.FallFigure = TFallFigure{};
        const TGridCell cells[] = {{3, 3}, {4, 2}, {4, 4}};
        for (int k = 0; k < 3; ++k) {
            TFallFigureCell& c = game.FallFigure.Cell(cells[k].Row, cells[k].Col);
            c.Present = 1;
            c.Colour = RC_RED;
            c.Kind = k == 0 ? kind : std::uint8_t(RT_NORMAL);
            // Ordinals run from 1 to 3 and must agree with RhombSet: a hit clears the cell and
            // also takes its ordinal out of the set.
            c.Ordinal = std::uint8_t(k + 1);
            game.FallFigure.RhombSet.Include(k + 1);
        }
        game.FallFigure.RhombCount = 3;
        game.FallFigure.Active = 1;
        game.FallFigure.PixelPos = pixel;
        game.FallFigure.CellPos = {10, 5};
        game.FigureInPlay = 1;
    }

    // Ticks of the fireballs' section at a steady frame time, the figure moved by move each
    // tick, until no fireball is left; false when one still flies.
    bool Fly(double dt, TPoint move = {0, 0}, int maxTicks = 5000) {
        // The clock counts milliseconds and dt is in seconds, so 0.016 adds 16. Clock and figure
        // move before the effects, so that a tick tests the figure where it is now. The limit ends
        // the loop for a fireball that never goes.
        for (int tick = 0; tick < maxTicks; ++tick) {
            if (game.ProtFBEffects.empty()) return true;
            game.CurTime += std::uint32_t(std::lround(dt * 1000));
            game.FallFigure.PixelPos.X += move.X;
            game.FallFigure.PixelPos.Y += move.Y;
            game.CalcEffects(dt);
        }
        // The last tick may have removed the last fireball, after the check at the top of the
        // loop.
        return game.ProtFBEffects.empty();
    }

    TEffectRecord& Shoot(TEffectRecord& sprite) {
        // A protector fires only once its NextTime has come, so the clock jumps there; the maximum
        // keeps it from running backwards.
        game.CurTime = std::max(game.CurTime, sprite.NextTime);
        game.FireProtector(sprite);
        EXPECT_FALSE(game.ProtFBEffects.empty());
        return game.ProtFBEffects.back();
    }
};

// One row: the level and protector set up, then the ranges its settings must fall in. A range with
// equal ends means a fixed value.
struct Configured {
    int index;
    // Passed to InitProtectorRhombs. Some levels have different rules for true and false, others a
    // rule for only one of them.
    bool configure;
    std::int32_t addIndex;
    std::uint8_t colour;
    TPoint cell; // (column, row)
    // Found in Step: 0 shoots straight at the figure, 1 follows it, 2 shoots only when the figure
    // is near.
    std::int16_t mode;
    int speedLow, speedHigh; // the range of the speed
    // For mode 2 this is the distance within which it shoots. For mode 1 it is the length of path
    // below which the ball stops re-aiming.
    int reach;               // Var3 afterwards
    // The fixed part of the time between shots, in milliseconds; int2 is the size of the random
    // part added to it.
    int int1Low, int1High;
    int int2;
};

// Made as AddEffect makes them: aimed, speed 0, every 10 to 20 s.
constexpr int Default = 10000;

// The rows show what a rule can depend on: colour on level index 27, where yellow homes and red
// aims; the cell on 97, where (18, 5) aims and the others home; AddIndex on 138. The last row,
// index 5, has no rule and keeps the values AddEffect gave.
TEST_F(Protectors, EachKeyedLevelConfiguresItsProtectorsByColourRowAndCell) {
    // clang-format off
    const Configured cases[] = {
        {4,   true,  -1, RC_RED,    {15, 10}, 0, 50, 149,  0,   4000, 4000,  7000},
        {4,   false, -1, RC_RED,    {15, 10}, 0, 0, 0,     0,   Default, Default, Default},
        {19,  true,  -1, RC_BLUE,   {15, 10}, 0, 70, 70,   0,   2500, 2500,  4000},
        {21,  true,  -1, RC_GREEN,  {15, 10}, 0, 50, 149,  0,   4000, 4000,  7000},
        {27,  true,  -1, RC_YELLOW, {15, 10}, 1, 50, 99,   40,  2000, 6999,  6000},
        {27,  true,  -1, RC_RED,    {15, 10}, 0, 50, 149,  0,   4000, 4000,  6000},
        {29,  true,  -1, RC_GREEN,  {15, 10}, 0, 150, 150, 0,   2000, 2000,  4000},
        {29,  true,  -1, RC_BLUE,   {15, 10}, 2, 40, 99,   288, 2000, 7999,  5000},
        {30,  true,  -1, RC_RED,    {15, 10}, 0, 100, 100, 0,   2000, 2000,  4000},
        {50,  true,  -1, RC_RED,    {15, 10}, 0, 70, 70,   0,   2500, 2500,  4000},
        {93,  true,  -1, RC_RED,    {15, 10}, 1, 50, 99,   40,  6000, 6000,  4000},
        {95,  true,  -1, RC_RED,    {15, 10}, 0, 50, 50,   0,   6000, 6000,  4000},
        {97,  true,  -1, RC_RED,    {15, 20}, 1, 50, 149,  40,  6000, 6000,  12000},
        {97,  true,  -1, RC_RED,    {5, 18},  1, 50, 149,  40,  6000, 6000,  12000},
        {97,  true,  -1, RC_RED,    {25, 18}, 1, 50, 149,  40,  6000, 6000,  12000},
        {97,  true,  -1, RC_RED,    {18, 5},  0, 50, 99,   0,   5000, 5000,  15000},
        {126, true,  -1, RC_BLUE,   {15, 15}, 0, 40, 79,   0,   6000, 6000,  10000},
        {126, true,  -1, RC_BLUE,   {14, 16}, 0, 40, 79,   0,   6000, 6000,  10000},
        {126, true,  -1, RC_BLUE,   {15, 19}, 0, 50, 99,   0,   6000, 6000,  5000},
        {126, true,  -1, RC_BLUE,   {14, 20}, 0, 50, 99,   0,   6000, 6000,  5000},
        {126, true,  -1, RC_BLUE,   {15, 23}, 1, 100, 149, 30,  4000, 4000,  5000},
        {126, false, -1, RC_RED,    {15, 15}, 1, 100, 149, 30,  6000, 6000,  10000},
        {126, false, -1, RC_BLUE,   {15, 23}, 0, 0, 0,     0,   Default, Default, Default},
        {128, false, -1, RC_YELLOW, {15, 10}, 1, 50, 99,   30,  2000, 11999, 5000},
        {128, true,  -1, RC_BLUE,   {15, 24}, 2, 40, 99,   288, 2000, 7999,  5000},
        {128, true,  -1, RC_BLUE,   {15, 23}, 0, 40, 179,  0,   2000, 7999,  4000},
        {128, true,  -1, RC_GREEN,  {15, 26}, 0, 40, 179,  0,   2000, 7999,  4000},
        {129, true,  -1, RC_YELLOW, {15, 10}, 1, 100, 149, 30,  2000, 4999,  4000},
        {129, false, -1, RC_RED,    {15, 10}, 0, 140, 279, 0,   1000, 2999,  4000},
        {132, true,  -1, RC_YELLOW, {15, 10}, 1, 100, 149, 30,  3000, 12999, 5000},
        {132, true,  -1, RC_BLUE,   {15, 10}, 0, 40, 179,  0,   2000, 7999,  5000},
        {135, true,  -1, RC_GREEN,  {15, 10}, 1, 50, 149,  30,  1000, 8999,  4000},
        {135, true,  -1, RC_YELLOW, {15, 10}, 0, 40, 179,  0,   2000, 7999,  4000},
        {138, true,  -1, RC_GREEN,  {15, 10}, 1, 50, 149,  30,  1500, 4499,  1000},
        {138, false, 1,  RC_RED,    {15, 10}, 0, 40, 179,  0,   1500, 4499,  1000},
        {138, true,  2,  RC_RED,    {15, 10}, 1, 50, 149,  30,  2500, 5499,  2500},
        {138, true,  2,  RC_GREEN,  {15, 10}, 1, 50, 149,  30,  2500, 5499,  2500},
        {138, true,  2,  RC_BLUE,   {15, 10}, 0, 40, 179,  0,   2500, 5499,  2500},
        {138, true,  3,  RC_BLUE,   {15, 10}, 0, 0, 0,     0,   Default, Default, Default},
        {5,   true,  -1, RC_RED,    {15, 10}, 0, 0, 0,     0,   Default, Default, Default},
    };
    // clang-format on
    for (const Configured& c : cases) {
        // Speeds and times are partly random, so each row runs with several fixed seeds; a failure
        // can then be repeated.
        for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
            SCOPED_TRACE("index " + std::to_string(c.index) +
                         (c.configure ? " configure" : " not configure") + ", add " +
                         std::to_string(c.addIndex) + ", colour " + std::to_string(c.colour) + " at (" +
                         std::to_string(c.cell.X) + ", " + std::to_string(c.cell.Y) + ")");
            // Removes the sprite of the case before, so that just one protector is configured.
            game.RhombSpriteEffects.clear();
            game.LevelIndex = c.index;
            game.AddIndex = c.addIndex;
            RandomSeed(seed);
            TEffectRecord& e = Protector(c.cell, c.colour);
            game.InitProtectorRhombs(c.configure);
            // Set even where no rule applies and the default values stay.
            EXPECT_EQ(e.StateFlag, 1);
            EXPECT_EQ(e.Step, c.mode);
            EXPECT_GE(e.Var2, c.speedLow);
            EXPECT_LE(e.Var2, c.speedHigh);
            EXPECT_EQ(e.Var3, c.reach);
            EXPECT_GE(e.Int1, c.int1Low);
            EXPECT_LE(e.Int1, c.int1High);
            EXPECT_EQ(e.Int2, c.int2);
            // The first shot waits Int1 plus a random part below Int2: at index 4, with 4000 and
            // 7000, from 4000 to 10999 ms.
            EXPECT_GE(e.NextTime, game.CurTime + std::uint32_t(e.Int1));
            EXPECT_LT(e.NextTime, game.CurTime + std::uint32_t(e.Int1 + e.Int2));
            // Empties the board cell as well, since clearing the sprites does not touch it.
            game.Cell(c.cell) = TGameFieldCell{};
        }
    }
    TErrorLogCheck{}.Check(game);
}

// Index 30 would give speed 100, so 70 shows that the second call left the settings alone.
TEST_F(Protectors, AConfiguredProtectorKeepsItsSettingsAndIsOnlyRetimed) {
    game.LevelIndex = 19;
    TEffectRecord& e = Protector({15, 10}, RC_RED);
    game.InitProtectorRhombs(true);
    game.LevelIndex = 30;
    game.CurTime += 5000;
    game.InitProtectorRhombs(true);
    EXPECT_EQ(e.Var2, 70) << "still the first level's speed";
    // The first call set a time at most 6499 ms after its own clock, and this asks for at least
    // 7500 ms after it, so the old time cannot pass.
    EXPECT_GE(e.NextTime, game.CurTime + 2500);
}

TEST_F(Protectors, AnAimedShotHitsAStillFigureAndMissesOneThatMovedAway) {
    game.LevelIndex = 30; // aimed, 100 px/s
    TEffectRecord& sprite = Protector({15, 24}, RC_BLUE);
    game.InitProtectorRhombs(true);
    Figure({300, 150});
    Shoot(sprite);
    // The two records use these fields the other way round: the protector has its mode 0 in Step
    // and its speed 100 in Var2, the fireball has 0 in Var2 and 100 in Step.
    EXPECT_EQ(game.ProtFBEffects.back().Var2, 0);
    EXPECT_EQ(game.ProtFBEffects.back().Step, 100);
    ASSERT_TRUE(Fly(0.016));
    EXPECT_EQ(game.FallFigure.RhombCount, 2) << "one rhomb shot away";

    Figure({300, 150});
    // The list and its counter are separate, so both are reset before the second shot.
    game.ProtFBEffects.clear();
    game.ProtFBCount = 0;
    Shoot(sprite);
    // The figure jumps well aside once the shot is on its way; the fireball flies on past.
    game.FallFigure.PixelPos = {600, 150};
    // This time the fireball ends by leaving the frame, not by a hit, so the figure keeps its
    // three rhombs.
    ASSERT_TRUE(Fly(0.016));
    EXPECT_EQ(game.FallFigure.RhombCount, 3);
    TErrorLogCheck{}.Check(game);
}

// Both levels get the same figure, path and launch cell, so the way of aiming makes the
// difference.
TEST_F(Protectors, AHomingShotFollowsAFigureThatAnAimedShotMisses) {
    for (const int level : {30, 93}) { // aimed at 100 px/s; homing at 50 to 99 px/s
        SCOPED_TRACE(level);
        game.RhombSpriteEffects.clear();
        game.ProtFBEffects.clear();
        game.ProtFBCount = 0;
        game.LevelIndex = level;
        // Index 93 draws its speed at random, so a fixed seed makes the flight the same on each
        // run.
        RandomSeed(11);
        TEffectRecord& sprite = Protector({15, 28}, RC_RED);
        game.InitProtectorRhombs(true);
        Figure({200, 60});
        Shoot(sprite);
        // The figure slides right along a fixed path while the shot flies.
        int ticks = 0;
        while (!game.ProtFBEffects.empty() && ticks++ < 3000) {
            game.CurTime += 16;
            // One pixel per 16 ms tick is 62.5 pixels a second; from 200 the figure reaches 420
            // after 220 ticks and stays there. Fly cannot do this, as it moves the figure on every
            // tick.
            if (game.FallFigure.PixelPos.X < 420) game.FallFigure.PixelPos.X += 1;
            game.CalcEffects(0.016);
        }
        EXPECT_TRUE(game.ProtFBEffects.empty());
        EXPECT_EQ(game.FallFigure.RhombCount, level == 93 ? 2 : 3)
            << "the homing shot hits, the aimed one misses";
    }
}

// With the figure standing still, each new aim finds two thirds of the former path left: 300 would
// become 200, then about 133.
TEST_F(Protectors, AHomingShotReAimsAfterEachThirdOfThePathLeft) {
    game.LevelIndex = 93;
    TEffectRecord& sprite = Protector({15, 28}, RC_RED);
    game.InitProtectorRhombs(true);
    Figure({300, 100});
    TEffectRecord& ball = Shoot(sprite);
    const double first = ball.PathLeft;
    ASSERT_GT(first, 100);
    std::vector<double> left{first};
    for (int tick = 0; tick < 2000 && !game.ProtFBEffects.empty(); ++tick) {
        game.CurTime += 16;
        game.CalcEffects(0.016);
        // PathLeft changes only when the ball re-aims, so this collects one value for each aim and
        // not one for each tick.
        if (!game.ProtFBEffects.empty() && game.ProtFBEffects[0].PathLeft != left.back())
            left.push_back(game.ProtFBEffects[0].PathLeft);
    }
    ASSERT_GE(left.size(), 3u);
    for (std::size_t k = 1; k < left.size(); ++k)
        EXPECT_NEAR(left[k], left[k - 1] - left[k - 1] / 3, 1e-9);
    // The last re-aim started from the value before the last, so that one must be above 40. The
    // last value itself may be lower: 57 gives 38, and then the ball flies straight.
    EXPECT_GT(left[left.size() - 2], 40) << "it re-aims only while more than its floor is left";
}

// The reach is 288 pixels and must be undercut on both axes: 287 shoots and 288 does not, however
// close the other axis is.
TEST_F(Protectors, AProximityProtectorShootsOnlyAtAFigureWithinItsReachOnBothAxes) {
    game.LevelIndex = 29;
    TEffectRecord& sprite = Protector({15, 24}, RC_BLUE);
    game.InitProtectorRhombs(true);
    // Blue on this level must have come out as the proximity kind, or the places below would test
    // nothing.
    ASSERT_EQ(sprite.Step, 2);
    struct Place {
        TPoint figure;
        bool shoots;
    };
    const Place places[] = {
        {{sprite.Pos.X + 100, sprite.Pos.Y - 287}, true},
        {{sprite.Pos.X + 100, sprite.Pos.Y - 288}, false},
        {{sprite.Pos.X - 288, sprite.Pos.Y}, false},
        {{sprite.Pos.X + 287, sprite.Pos.Y - 100}, true},
    };
    for (const Place& p : places) {
        Figure(p.figure);
        game.ProtFBEffects.clear();
        // The protector is made due each time, so a missing shot can only come from the distance.
        game.CurTime = sprite.NextTime;
        game.FireProtector(sprite);
        EXPECT_EQ(game.ProtFBEffects.size(), p.shoots ? 1u : 0u) << p.figure.X << ", " << p.figure.Y;
        // 2000 ms is the shortest wait this rule can draw. A figure out of reach uses up the turn,
        // and the protector does not fire the moment it comes near.
        EXPECT_GE(sprite.NextTime, game.CurTime + 2000) << "the timer restarts either way";
    }
}

TEST_F(Protectors, AHitTakesOneRhombWithAnExplosionAndAGlowAndTheFigureGoesOn) {
    Figure({300, 150});
    TEffectRecord ball{.EffType = ET_PROTFB, .ImageIndex = 58};
    ball.Pos = {300 + 36 - 7, 150 + 36}; // over the centre of grid cell (3, 3)
    // The call does more than answer: on a hit it also removes the rhomb and adds the explosion
    // and the glow.
    ASSERT_TRUE(game.IsProtFBMeatGoal(ball));
    EXPECT_EQ(game.FallFigure.RhombCount, 2);
    EXPECT_EQ(game.FallFigure.Active, 1);
    EXPECT_EQ(game.FallFigure.Cell(3, 3).Present, 0);
    // Cell (3, 3) was given ordinal 1, which has to leave the set together with the cell.
    EXPECT_FALSE(game.FallFigure.RhombSet.Has(1));
    EXPECT_EQ(game.FallFigure.Cell(4, 2).Present, 1);
    ASSERT_EQ(game.ExplodeEffects.size(), 1u);
    // The explosion's position is 36 pixels left of and above the glow's, which starts at 18
    // pixels per column and row: 3 * 18 = 54.
    EXPECT_EQ(game.ExplodeEffects[0].Pos, (TPoint{300 + 18, 150 + 18}));
    EXPECT_EQ(game.ExplodeEffects[0].Started, 1);
    EXPECT_EQ(game.ProtectorGlowEffects.size(), 16u);
    EXPECT_EQ(game.ProtectorGlowEffects[0].Pos, (TPoint{300 + 54, 150 + 54}));

    // A rectangle in the corner of the cell's square but outside its diamond misses.
    ball.Pos = {300 + 36, 150 + 18 + 1};
    ball.ImageIndex = 58;
    // Shrinks the ball through its picture, as the record has no size of its own.
    form_->ImageList[58].Picture.SetSize(4, 4);
    EXPECT_FALSE(game.IsProtFBMeatGoal(ball)) << "beside grid cell (4, 4)'s diamond, above its tip";
    EXPECT_EQ(game.FallFigure.RhombCount, 2);
}

TEST_F(Protectors, AFigureShotEmptyLeavesPlayAtOnceAndIsReplacedAfterHalfASecond) {
    game.LevelIndex = 30;
    TEffectRecord& sprite = Protector({15, 24}, RC_BLUE);
    game.InitProtectorRhombs(true);
    Figure({300, 150});
    const TGridCell cells[] = {{3, 3}, {4, 2}, {4, 4}};
    for (const TGridCell c : cells) {
        TEffectRecord ball{.EffType = ET_PROTFB, .ImageIndex = 58};
        // Centres the ball on the rhomb: for cell (4, 2) that is (336, 222), less 7 on each axis.
        ball.Pos = {300 + 18 * c.Col - 7, 150 + 18 * c.Row - 7};
        ASSERT_TRUE(game.IsProtFBMeatGoal(ball)) << int(c.Row) << ", " << int(c.Col);
    }
    EXPECT_EQ(game.FallFigure.RhombCount, 0);
    EXPECT_EQ(game.FallFigure.Active, 0) << "no protector aims at an empty figure";
    // The clock has not moved since the last hit, so the next figure is due exactly 500 ms after
    // it.
    EXPECT_EQ(game.NextFigureTimer.BeginTime, game.CurTime + 500.0);
    EXPECT_EQ(game.ExplodeEffects.size(), 3u);
    // Each of the three hits adds a burst of 16.
    EXPECT_EQ(game.ProtectorGlowEffects.size(), 48u);
    // The protector is due, so the inactive figure alone keeps it from shooting.
    game.CurTime = sprite.NextTime;
    game.FireProtector(sprite);
    EXPECT_TRUE(game.ProtFBEffects.empty());
    TEffectRecord ball{};
    game.FallFigure.Active = 1; // even a caller that did not look finds nothing to aim at
    // With no rhomb to aim at there is no path, so PathLeft stays 0.
    game.CalcProtFBPath(ball, {100, 100}, true);
    EXPECT_EQ(ball.PathLeft, 0);
    TErrorLogCheck{}.Check(game);
}

// The limit itself is left out: 50 frames a second give no exhaust, 60 do.
TEST_F(Protectors, FireballsLeaveExhaustOnlyAtMoreThan50FramesASecond) {
    game.LevelIndex = 30;
    TEffectRecord& sprite = Protector({15, 28}, RC_BLUE);
    game.InitProtectorRhombs(true);
    for (const int fps : {50, 60}) {
        MainForm->FPS = fps;
        game.ProtFBExhaustEffects.clear();
        game.ProtFBExhaustCount = 0;
        Figure({300, 60});
        Shoot(sprite);
        // 30 ticks of 16 ms at 100 pixels a second carry the ball 48 pixels, so it is still flying
        // when the exhaust is checked.
        for (int tick = 0; tick < 30; ++tick) {
            game.CurTime += 16;
            game.CalcEffects(0.016);
        }
        EXPECT_EQ(game.ProtFBExhaustEffects.empty(), fps == 50) << fps;
    }
}

// On a level without a rule a protector has no speed: its fireball stands where it was made,
// is never tested and never removed, and the protector keeps only that one.
TEST_F(Protectors, AProtectorWithoutSpeedKeepsOneStandingFireball) {
    game.LevelIndex = 5;
    TEffectRecord& sprite = Protector({15, 24}, RC_BLUE);
    game.InitProtectorRhombs(true);
    // Placed where a tested fireball would hit at once, so the full count at the end shows that no
    // test took place.
    Figure({sprite.Pos.X + 9 - 36, sprite.Pos.Y + 9 - 36}); // right over the launch point
    for (int shot = 0; shot < 5; ++shot) {
        game.CurTime = sprite.NextTime;
        game.FireProtector(sprite);
        // The turn is used up even when no second fireball is made.
        EXPECT_GE(sprite.NextTime, game.CurTime + 10000) << "shoots every 10 to 20 s";
        for (int tick = 0; tick < 10; ++tick) {
            game.CurTime += 16;
            game.CalcEffects(0.016);
        }
    }
    // Five turns came due, but the standing fireball blocks the later four.
    ASSERT_EQ(game.ProtFBEffects.size(), 1u);
    EXPECT_EQ(game.ProtFBEffects[0].Dist, 0);
    EXPECT_EQ(game.FallFigure.RhombCount, 3) << "a standing fireball is never tested";

    game.LevelIndex = 30;
    TEffectRecord& moving = Protector({17, 24}, RC_RED);
    // The first protector is already set up and stays without speed; only the new one takes the
    // rule of index 30.
    game.InitProtectorRhombs(true);
    game.CurTime = moving.NextTime;
    game.FireProtector(moving);
    // The standing fireball and the new one.
    EXPECT_EQ(game.ProtFBEffects.size(), 2u) << "a moving protector's shots are not held back";
}

TEST_F(Protectors, FireballsLeavingTheFrameAreRemoved) {
    struct Edge {
        TPoint at;
        bool removed;
    };
    // Left and top allow 10 pixels outside the frame, right and bottom none beyond 800 and 600.
    // The limits themselves still count as inside: -10 and 800 stay, -11 and 801 go.
    const Edge edges[] = {{{-10, 100}, false}, {{-11, 100}, true}, {{100, -11}, true},
                          {{800, 100}, false}, {{801, 100}, true}, {{100, 601}, true}};
    for (const Edge& e : edges) {
        TEffectRecord ball{.EffType = ET_PROTFB};
        ball.Pos = e.at;
        EXPECT_EQ(game.ProtectorEffectEnded(ball), e.removed) << e.at.X << ", " << e.at.Y;
    }
}

TEST_F(Protectors, AGlowBurstRisesTurnsAndFadesOut) {
    game.AddSplintersScatteringEffect(game.ProtectorGlowEffects, ET_PROTECTORGLOW, 0, {300, 300}, 0);
    ASSERT_EQ(game.ProtectorGlowEffects.size(), 16u);
    int ticks = 0;
    // The limit on ticks ends the loop should the glow never fade.
    while (!game.ProtectorGlowEffects.empty() && ticks < 1000) {
        game.CurTime += 16;
        game.CalcEffects(0.016);
        ++ticks;
    }
    // 230 up and 210 down are 440 steps, and at 350 a second that takes 1.26 s, or about 79 ticks.
    // The margin of 0.08 s is five ticks.
    EXPECT_NEAR(ticks * 0.016, 1.26, 0.08) << "up past 230 and down to 20 at 350 a second";
    // The counter has to fall with the list, down to 0 when the last glow is gone.
    EXPECT_EQ(game.ProtectorGlowCount, 0);
}

} // namespace
