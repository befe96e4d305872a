// Lightning, splinters and exhaust puffs: their lifetimes and fades at short and long frames,
// their clamps, the thresholds read before or after a tick's advance, and what their makers give
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/CommonUnit.h"
#include "core/EffectLists.h"
#include "core/EffectTestSupport.h"
#include "support/ErrorLogCheck.h"

namespace {

class SplinterEffects : public EffectGameFixture {
  protected:
    // Walks the game's effects at a steady frame time until the list is empty; the play time
    // it took in seconds, or -1 when it never emptied.
    double LifeOf(const TEffsArray& list, double dt) {
        for (int tick = 1; tick < 100000; ++tick) {
            game.CurTime += std::uint32_t(std::lround(dt * 1000));
            game.CalcEffects(dt);
            if (list.empty()) return tick * dt;
        }
        return -1;
    }
};

struct Lifetime {
    const char* what;
    TEffsArray TCommon::*list;
    std::uint8_t type;
    int records;    // one burst or one record
    double seconds; // at a steady short frame
};

// A burst of eight splinters, or one flash or puff, lives as long as its rates make it at any
// frame time; a long frame ends it on the first tick past its end.
TEST_F(SplinterEffects, EachKindLivesItsTimeAtShortAndLongFrames) {
    const Lifetime kinds[] = {
        {"lightning", &TCommon::LightningEffects, ET_LIGHTNING, 1, 1.0 / 6},
        {"colour-taking splinters", &TCommon::MTTSplinterEffects, ET_MTTSPLINTERS, 8, 68.0 / 33},
        {"target splinters", &TCommon::TRGSplinterEffects, ET_TRGSPLINTERS, 8, 68.0 / 33},
        // fast to frame 45 at 146/s, then the fade reaches 155 at 300/s
        {"armoured splinters", &TCommon::ArmouredSplinterEffects, ET_ARMOUREDSPLINTERS, 8,
         45.0 / 146 + 155.0 / 300},
        {"stage splinters", &TCommon::StageSplinterEffects, ET_STAGESPLINTERS, 8, 68.0 / 66},
        // frame 9 at 33/s, then the fade of 105 at 250/s
        {"exhaust puff", &TCommon::ExhaustEffects, ET_EXHAUST, 1, 9.0 / 33 + 105.0 / 250},
    };
    for (const Lifetime& k : kinds) {
        for (const double dt : {0.004, 0.016, 0.3, 1.0}) {
            SCOPED_TRACE(std::string(k.what) + " at " + std::to_string(dt) + " s frames");
            TEffsArray& list = game.*k.list;
            list.clear();
            for (const TEffectListRef& l : AllEffectLists)
                if (l.Count) game.*l.Count = 0;
            if (k.type == ET_LIGHTNING)
                game.AddEffect(list, k.type, {10, 10}, {0, 0}, game.CurTime, 1, "");
            else if (k.type == ET_EXHAUST)
                game.AddEffect(list, k.type, {0, 0}, {100, 100}, 0, 1, "");
            else
                game.AddSplintersScatteringEffect(list, k.type, RC_BLUE, {300, 300}, 0);
            ASSERT_EQ(int(list.size()), k.records);
            const double life = LifeOf(list, dt);
            ASSERT_GT(life, 0);
            // One tick to start a waiting record, one to find the end, one more where a long
            // frame overshoots a phase: never more than three frames past the steady lifetime.
            EXPECT_GE(life + 1e-9, std::min(k.seconds, 2 * dt));
            EXPECT_LE(life, k.seconds + 3 * dt + 1e-9);
        }
    }
    TErrorLogCheck{}.Check(game);
}

TEST_F(SplinterEffects, ATargetSplinterFadingPast255IsClampedAndGoesOnTheNextTick) {
    game.AddSplintersScatteringEffect(game.TRGSplinterEffects, ET_TRGSPLINTERS, RC_RED, {300, 300}, 0);
    TEffectRecord& e = game.TRGSplinterEffects[0];
    e.Frame = 60;
    e.Alpha = 250;
    EXPECT_FALSE(game.AdvanceSplinterEffect(e, 0.1));
    EXPECT_EQ(e.Alpha, 255) << "250 + 30 clamped";
    EXPECT_TRUE(game.SplinterEffectEnded(e));
}

TEST_F(SplinterEffects, ArmouredSplintersAndPuffsReadTheirThresholdBeforeTheAdvance) {
    TEffectRecord armoured{.EffType = ET_ARMOUREDSPLINTERS, .Frame = 45, .AngleA = 30, .AngleB = 60};
    game.AdvanceSplinterEffect(armoured, 0.1);
    EXPECT_DOUBLE_EQ(armoured.Frame, 45 + 14.6) << "still fast at 45";
    EXPECT_DOUBLE_EQ(armoured.Dist, 9);
    EXPECT_EQ(armoured.Alpha, 0);
    game.AdvanceSplinterEffect(armoured, 0.1);
    EXPECT_DOUBLE_EQ(armoured.Dist, 9 + 4.5) << "slow once past 45";
    EXPECT_DOUBLE_EQ(armoured.Alpha, 30);
    EXPECT_NEAR(armoured.OffsetX, std::sin(30 * 3.14159265358979 / 180) * 13.5, 1e-9);
    EXPECT_NEAR(armoured.OffsetY, std::sin(60 * 3.14159265358979 / 180) * 13.5, 1e-9);

    TEffectRecord colourTaking{.EffType = ET_MTTSPLINTERS, .Frame = 44};
    game.AdvanceSplinterEffect(colourTaking, 0.1);
    EXPECT_DOUBLE_EQ(colourTaking.Alpha, 30) << "reads frame 47.3 after the advance";

    TEffectRecord puff{.EffType = ET_EXHAUST, .Frame = 9, .Alpha = 105};
    game.AdvanceSplinterEffect(puff, 0.1);
    EXPECT_EQ(puff.Alpha, 105) << "frame 9 is not past 9";
    game.AdvanceSplinterEffect(puff, 0.1);
    EXPECT_DOUBLE_EQ(puff.Alpha, 80);
    EXPECT_TRUE(game.AdvanceSplinterEffect(puff, 0.4)) << "80 - 100 would be no fade left";
}

TEST_F(SplinterEffects, SpinningSplintersWrapOnceAFullTurnIsPassed) {
    TEffectRecord e{.EffType = ET_TRGSPLINTERS, .Angle1 = 250};
    game.AdvanceSplinterEffect(e, 0.05);
    EXPECT_DOUBLE_EQ(e.Angle1, 250 + 20 - 256);
}

TEST_F(SplinterEffects, AHelpSplinterStandsStillInPlayAndStageSplintersUnderAnyWindow) {
    game.AddSplintersScatteringEffect(game.MTTSplinterEffects, ET_MTTSPLINTERS, RC_RED, {300, 300}, 0);
    for (TEffectRecord& e : game.MTTSplinterEffects)
        e.Mode = EM_HELP;
    game.AddSplintersScatteringEffect(game.StageSplinterEffects, ET_STAGESPLINTERS, 0, {440, 420}, 0);
    OpenWindow(WN_GAMEMENU);
    game.CalcEffects(0.1);
    EXPECT_EQ(game.StageSplinterEffects[0].Frame, 0) << "a window holds them";
    const double helpFrame = game.MTTSplinterEffects[0].Frame;
    windows.WinExists = false;
    windows.CurWindow.NameVar = WN_NONE;
    game.CalcEffects(0.1);
    EXPECT_EQ(game.MTTSplinterEffects[0].Frame, helpFrame) << "a help splinter waits for its window";
    EXPECT_GT(game.StageSplinterEffects[0].Frame, 0);
}

TEST_F(SplinterEffects, ALightningSoundsGlowOnceAsItStarts) {
    game.AddEffect(game.LightningEffects, ET_LIGHTNING, {10, 10}, {0, 0}, game.CurTime, 1, "");
    ASSERT_EQ(game.LightningEffects.size(), 1u);
    game.CalcEffects(0.016);
    EXPECT_EQ(game.LightningEffects[0].Started, 1);
    EXPECT_DOUBLE_EQ(game.LightningEffects[0].Frame, 0) << "it starts on this tick and moves on the next";
}

} // namespace
