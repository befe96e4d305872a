/*
 * Checks when effect records move, how a list is walked while it changes, and which effect
 * sections a frame runs. The tests build up in layers: EffectAdvances answers for one record,
 * WalkEffects applies that answer to a list through step callbacks, and CalcEffects runs the
 * sections in order, with UpdateObjects on top. A list and its counter are separate members, so
 * the tests set both by hand. Window, hint box and clock state lives in the fixture, and table
 * loops set it again for each row. The falling figure's rhombs are animated and checked apart from
 * the lists.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/EffectLists.h"
#include "tests/core/EffectTestSupport.h"

namespace {

using V = TCommon::TEffectVisibility;

// Read the table by owner. Under Standard a game record stops when the window id is WN_HELP,
// whether or not a window exists, while a help record needs an existing window of either id.
// StandardOrHint also lets both kinds move while the hint box is active. StandardOrFinale gives
// the same answers here, plus a record named "final". NoDialog ignores the owner and asks just
// whether a window exists.
TEST_F(EffectGameFixture, VisibilityByWindowHintBoxAndOwner) {
    struct Case {
        const char* what;
        bool winExists;
        std::uint8_t window;
        bool hintBox;
        std::int16_t mode;
        const char* name;
        bool standard, standardOrHint, standardOrFinale, noDialog;
    };
    const Case cases[] = {
        {"play, game record", false, WN_NONE, false, EM_GAME, "", true, true, true, true},
        {"play, help record", false, WN_NONE, false, EM_HELP, "", false, false, false, true},
        {"play, finale explosion", false, WN_NONE, false, EM_HELP, "final", false, false, true, true},
        {"hint box, game record", false, WN_NONE, true, EM_GAME, "", true, true, true, true},
        {"hint box, hint record", false, WN_NONE, true, EM_HELP, "", false, true, true, true},
        {"help open, help record", true, WN_HELP, false, EM_HELP, "", true, true, true, false},
        {"help open, game record", true, WN_HELP, false, EM_GAME, "", false, false, false, false},
        {"help open over the hint box, game record", true, WN_HELP, true, EM_GAME, "", false, true, true,
         false},
        {"game menu open, game record", true, WN_GAMEMENU, false, EM_GAME, "", true, true, true, false},
        {"game menu open, help record", true, WN_GAMEMENU, false, EM_HELP, "", true, true, true, false},
        // The help window's id outlives the window: nothing of either owner moves by the rule.
        {"help id left behind, game record", false, WN_HELP, false, EM_GAME, "", false, false, false, true},
        {"help id left behind, help record", false, WN_HELP, false, EM_HELP, "", false, false, false, true},
    };
    for (const Case& c : cases) {
        windows.WinExists = c.winExists;
        windows.CurWindow.NameVar = c.window;
        game.HintBox.Active = c.hintBox;
        TEffectRecord e;
        e.Mode = c.mode;
        e.Name = c.name;
        EXPECT_EQ(game.EffectAdvances(e, V::Standard), c.standard) << c.what;
        EXPECT_EQ(game.EffectAdvances(e, V::StandardOrHint), c.standardOrHint) << c.what;
        EXPECT_EQ(game.EffectAdvances(e, V::StandardOrFinale), c.standardOrFinale) << c.what;
        EXPECT_EQ(game.EffectAdvances(e, V::NoDialog), c.noDialog) << c.what;
        EXPECT_TRUE(game.EffectAdvances(e, V::Always)) << c.what;
    }
}

// ----- The walk -----------------------------------------------------------------------------------

// A list of numbered records and steps that record which record each step saw.
class Walk : public EffectGameFixture {
  protected:
    // The walk works on this list and its counter together. Add raises the counter with each push,
    // and the walk lowers it with each removal, so a test that clears the list by hand must reset
    // the counter too.
    TEffsArray list;
    std::int16_t count = 0;
    std::set<std::int32_t> endAtStart; // IDs whose end test holds
    // IDs for which Advance returns true, which removes the record after it has moved. An ID in
    // endAtStart is removed without moving.
    std::set<std::int32_t> endInAdvance;
    std::vector<std::int32_t> advanced, waited, started;

    // Records are already started by default, so a tick moves them at once. Pass isStarted 0 with
    // a beginTime to test waiting.
    void Add(std::int32_t id, std::uint8_t isStarted = 1, double beginTime = 0) {
        TEffectRecord e;
        e.ID = id;
        e.Started = isStarted;
        e.BeginTime = beginTime;
        list.push_back(e);
        ++count;
    }
    // The callbacks capture this and look up list[w] on each call, so they hold no reference that
    // a growing list could invalidate. They log IDs instead of indexes because a removal shifts
    // the indexes of later records.
    TCommon::TEffectSteps Steps() {
        return {
            .Ended = [this](std::size_t w) { return endAtStart.count(list[w].ID) != 0; },
            .Advance =
                [this](std::size_t w, double) {
                    advanced.push_back(list[w].ID);
                    return endInAdvance.count(list[w].ID) != 0;
                },
            .Waiting = [this](std::size_t w) { waited.push_back(list[w].ID); },
            .Started = [this](std::size_t w) { started.push_back(list[w].ID); },
        };
    }
    std::vector<std::int32_t> IDs() const {
        std::vector<std::int32_t> ids;
        for (const TEffectRecord& e : list)
            ids.push_back(e.ID);
        return ids;
    }
    void Tick(double dt = 0.02) { game.WalkEffects(list, count, V::Standard, Steps(), dt); }
};

// Neighbours are the hard case. When 2 is erased from {1, 2, 3, 4, 5}, 3 slides into its index; a
// walk that still stepped on would go straight to 4 and leave 3 in the list. The expected result
// {1, 4, 5} also shows that the order survives. Record 3 in "one ends in its advance" is logged as
// advanced and then gone.
TEST_F(Walk, RemovalsVisitEveryOtherRecordExactlyOnce) {
    struct Case {
        const char* what;
        std::set<std::int32_t> endAtStart, endInAdvance;
        std::vector<std::int32_t> advanced, left;
    };
    const Case cases[] = {
        {"nothing ends", {}, {}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {"two neighbours end", {2, 3}, {}, {1, 4, 5}, {1, 4, 5}},
        {"the first ends", {1}, {}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {"the last ends", {5}, {}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"every record ends", {1, 2, 3, 4, 5}, {}, {}, {}},
        {"one ends in its advance", {}, {3}, {1, 2, 3, 4, 5}, {1, 2, 4, 5}},
        {"both kinds of end in a row", {2}, {3, 4}, {1, 3, 4, 5}, {1, 5}},
    };
    for (const Case& c : cases) {
        // The fixture lasts for the whole table, so the list, counter and log start again for each
        // row. Add counts up from the reset value to 5.
        list.clear();
        count = 0;
        advanced.clear();
        for (std::int32_t id = 1; id <= 5; ++id)
            Add(id);
        endAtStart = c.endAtStart;
        endInAdvance = c.endInAdvance;
        Tick();
        EXPECT_EQ(advanced, c.advanced) << c.what;
        EXPECT_EQ(IDs(), c.left) << c.what;
        EXPECT_EQ(count, std::int16_t(c.left.size())) << c.what << ": the counter falls with every removal";
    }
}

// A record is due when BeginTime is at or before CurTime, so 900 and 1000 start at 1000 and 1001
// does not. Waiting is called for a record on the very tick it starts, which is why the first tick
// logs all three, and the second just record 3.
TEST_F(Walk, AWaitingRecordStartsOnItsTickAndMovesFromTheNext) {
    game.CurTime = 1000;
    Add(1, 0, 900);  // due in the past
    Add(2, 0, 1000); // due now
    Add(3, 0, 1001); // not yet
    Tick();
    EXPECT_EQ(started, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(waited, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_TRUE(advanced.empty()) << "a record does not move on the tick it starts";

    game.CurTime = 1001;
    waited.clear();
    Tick();
    EXPECT_EQ(advanced, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(started, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(waited, (std::vector<std::int32_t>{3}));
}

// A zero time step must not cut the walk short: record 1 is due and starts, and record 2 passes
// its end test and is removed.
TEST_F(Walk, WithNoTimePassingRecordsStillStartAndEnd) {
    game.CurTime = 500;
    Add(1, 0, 500);
    Add(2);
    Add(3);
    endAtStart = {2};
    Tick(0.0);
    EXPECT_EQ(list[0].Started, 1);
    EXPECT_EQ(IDs(), (std::vector<std::int32_t>{1, 3}));
}

// Both IDs are in endAtStart, so either record would be removed if its end test were reached.
// Finished and visibility are therefore checked first, and a finished record keeps its place in
// the list and in the counter.
TEST_F(Walk, FinishedAndHiddenRecordsAreLeftAlone) {
    Add(1);
    Add(2);
    list[0].Finished = 1;
    list[1].Mode = EM_HELP; // the help window is not shown
    endAtStart = {1, 2};
    Tick();
    EXPECT_EQ(IDs(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(advanced.empty());
    EXPECT_EQ(count, 2);
}

// Record 10 is appended already started, so its absence from the first tick comes from the walk
// stopping at the records it began with, not from a wait. The push may reallocate, so the walk
// cannot keep a reference to a record across a step.
TEST_F(Walk, RecordsAddedDuringTheWalkWaitForTheNextTick) {
    Add(1);
    Add(2);
    TCommon::TEffectSteps steps = Steps();
    steps.Advance = [this](std::size_t w, double) {
        advanced.push_back(list[w].ID);
        if (list[w].ID == 1) Add(10); // may move the whole list in memory
        return false;
    };
    game.WalkEffects(list, count, V::Standard, steps, 0.02);
    EXPECT_EQ(advanced, (std::vector<std::int32_t>{1, 2}));
    advanced.clear();
    game.WalkEffects(list, count, V::Standard, Steps(), 0.02);
    EXPECT_EQ(advanced, (std::vector<std::int32_t>{1, 2, 10}));
}

// After record 2 clears the list, indexes 2 and 3 are out of range, so the walk must look at the
// list's size again and not rely on the counter, which still says 4.
TEST_F(Walk, AStepThatEmptiesTheListEndsTheWalk) {
    for (std::int32_t id = 1; id <= 4; ++id)
        Add(id);
    TCommon::TEffectSteps steps = Steps();
    steps.Advance = [this](std::size_t w, double) {
        advanced.push_back(list[w].ID);
        if (list[w].ID == 2) list.clear(); // another operation emptied the list
        return false;
    };
    game.WalkEffects(list, count, V::Standard, steps, 0.02);
    EXPECT_EQ(advanced, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(count, 4) << "the counter stays up until the lists' owner resets it";
}

// ----- CalcEffects ------------------------------------------------------------------------------

class Frame : public EffectGameFixture {
  protected:
    std::vector<int> sections;

    void SetUp() override {
        EffectGameFixture::SetUp();
        // CalcEffects appends the number of each section it runs to this vector. The log grows
        // across frames, so a test that runs several frames clears it in between.
        game.EffectSectionLog = &sections;
    }
    void FillEveryList() {
        for (const TEffectListRef& l : AllEffectLists) {
            // Entries without a counter are skipped, since there is no member to raise. The late
            // BeginTime of 1e9 keeps the records waiting, so they put their sections in use
            // without moving.
            if (!l.Count) continue;
            (game.*l.List).push_back(TEffectRecord{.ID = 1, .BeginTime = 1e9});
            game.*l.Count = 1;
        }
        game.HintBox.Active = 1;
    }
};

TEST_F(Frame, SectionsRunInTheirFixedOrder) {
    struct Case {
        const char* what;
        bool fill;
        std::uint8_t window;
        std::vector<int> sections;
    };
    // The last two rows show the sections that need no list in use: nine of them in play, but just
    // 2 and 27 under the help window. No row expects 22.
    const Case cases[] = {
        {"every list in use", true, WN_NONE, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                              14, 15, 16, 17, 18, 19, 20, 21, 23, 24, 25, 26, 27}},
        {"every list in use, help window shown",
         true,
         WN_HELP,
         {1, 2, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 26, 27}},
        {"nothing in the lists", false, WN_NONE, {2, 4, 6, 7, 17, 23, 24, 25, 27}},
        {"nothing in the lists, help window shown", false, WN_HELP, {2, 27}},
    };
    for (const Case& c : cases) {
        // Lists and counters are emptied together, because a counter left up would make its
        // section run in the next row.
        for (const TEffectListRef& l : AllEffectLists) {
            if (!l.Count) continue;
            (game.*l.List).clear();
            game.*l.Count = 0;
        }
        game.HintBox.Active = 0;
        if (c.fill) FillEveryList();
        windows.WinExists = c.window != WN_NONE;
        windows.CurWindow.NameVar = c.window;
        sections.clear();
        game.CalcEffects(0.02);
        EXPECT_EQ(sections, c.sections) << c.what;
    }
}

// The counter, not the list's size, decides whether a section runs. The section must then cope
// with finding no records.
TEST_F(Frame, ASectionRunsWhileItsCounterIsUpEvenWithAnEmptyList) {
    game.LightningCount = 1;
    game.CalcEffects(0.02);
    EXPECT_NE(std::find(sections.begin(), sections.end(), CE_LIGHTNING), sections.end());
    EXPECT_TRUE(game.LightningEffects.empty());
}

// Each walked list gets a waiting game record and a waiting help record, both due; the frame
// shows which of them the list's section lets start.
TEST_F(Frame, EachListMovesTheRecordsItsRuleAllows) {
    struct Walked {
        const char* name;
        TEffsArray TCommon::*list;
        std::int16_t TCommon::*count;
        // started {game record, help record} in play, under the help window, under the hint box
        bool playGame, playHelp, helpGame, helpHelp, hintGame, hintHelp;
    };
    // The rows follow three patterns. Clone pieces, 1 0 0 1 1 0, match the Standard column of the
    // visibility test; explosions, 1 0 0 1 1 1, add the help record under the hint box; stage
    // splinters, 1 1 0 0 1 1, match NoDialog, moving for both owners until a window opens.
    const Walked walked[] = {
        {"explosions", &TCommon::ExplodeEffects, &TCommon::ExplodeCount, 1, 0, 0, 1, 1, 1},
        {"lightning", &TCommon::LightningEffects, &TCommon::LightningCount, 1, 0, 0, 1, 1, 1},
        {"MTT splinters", &TCommon::MTTSplinterEffects, &TCommon::MTTSplinterCount, 1, 0, 0, 1, 1, 1},
        {"stage splinters", &TCommon::StageSplinterEffects, &TCommon::StageSplinterCount, 1, 1, 0, 0, 1, 1},
        {"target splinters", &TCommon::TRGSplinterEffects, &TCommon::TRGSplinterCount, 1, 0, 0, 1, 1, 1},
        {"armoured splinters", &TCommon::ArmouredSplinterEffects, &TCommon::ArmouredSplinterCount, 1, 0, 0, 1,
         1, 0},
        {"protector glow", &TCommon::ProtectorGlowEffects, &TCommon::ProtectorGlowCount, 1, 1, 0, 0, 1, 1},
        {"fireballs", &TCommon::ProtFBEffects, &TCommon::ProtFBCount, 1, 1, 0, 0, 1, 1},
        {"fireball exhaust", &TCommon::ProtFBExhaustEffects, &TCommon::ProtFBExhaustCount, 1, 1, 0, 0, 1, 1},
        {"target rotation", &TCommon::TRGRotationEffects, &TCommon::TRGRotationCount, 1, 1, 0, 0, 1, 1},
        {"clone pieces", &TCommon::CloneEffects, &TCommon::CloneCount, 1, 0, 0, 1, 1, 0},
        {"clone pulse", &TCommon::ClonePulseEffects, &TCommon::ClonePulseCount, 1, 0, 0, 1, 1, 0},
        {"exhaust puffs", &TCommon::ExhaustEffects, &TCommon::ExhaustCount, 1, 0, 0, 1, 1, 0},
    };
    enum Where { Play, Help, Hint };
    for (Where where : {Play, Help, Hint}) {
        windows.WinExists = where == Help;
        windows.CurWindow.NameVar = where == Help ? WN_HELP : WN_NONE;
        game.HintBox.Active = where == Hint;
        for (const Walked& w : walked) {
            TEffsArray& list = game.*w.list;
            // Fresh records replace those of the previous pass, whose Started flags would
            // otherwise carry over. The game record is at index 0 and the help record at index 1,
            // and the checks below rely on that order.
            list = {TEffectRecord{.ID = 1, .Mode = EM_GAME}, TEffectRecord{.ID = 2, .Mode = EM_HELP}};
            game.*w.count = 2;
        }
        game.CalcEffects(0.02);
        for (const Walked& w : walked) {
            const TEffsArray& list = game.*w.list;
            const bool wantGame = where == Play ? w.playGame : where == Help ? w.helpGame : w.hintGame;
            const bool wantHelp = where == Play ? w.playHelp : where == Help ? w.helpHelp : w.hintHelp;
            const char* whereName = where == Play ? "play" : where == Help ? "help window" : "hint box";
            EXPECT_EQ(list[0].Started == 1, wantGame) << w.name << ", game record, " << whereName;
            EXPECT_EQ(list[1].Started == 1, wantHelp) << w.name << ", help record, " << whereName;
        }
    }
}

// The figure's special rhombs, run at a steady 200 frames a second: how long each takes to come
// round, and that its frames stay in range.
TEST_F(EffectGameFixture, FigureRhombsPulseAndTurn) {
    struct Case {
        const char* what;
        std::uint8_t kind;
        bool second; // the counter-turning disk of a super rhomb
        int low, high;
        double period; // seconds from one return to the low end to the next
    };
    // The pulses turn round when the rounded frame reaches an end, half a frame before the
    // phase does; a disk may overshoot its wrap by one step before it is brought back.
    const Case cases[] = {
        {"bomb", RT_BOMB, false, 0, 7, 1.01},
        {"cloner", RT_CLONER, false, 0, 11, 0.84},
        {"super rhomb disk", RT_SUPER, false, 0, 258, 0.645},
        {"super rhomb second disk", RT_SUPER, true, -2, 256, 0.86},
    };
    // At this step a disk that turns 256 frames in 0.645 seconds moves about 2 frames a tick,
    // hence the upper limit of 258. The second disk, at 0.86 seconds, moves about 1.5 and can dip
    // to -2.
    constexpr double dt = 0.005;
    for (const Case& c : cases) {
        game.FallFigure = TFallFigure{};
        game.FallFigure.Active = 1;
        TFallFigureCell& rhomb = game.FallFigure.Cell(3, 3);
        rhomb.Present = 1;
        rhomb.Kind = c.kind;
        std::vector<double> returns; // times at which the frame came back to its low end
        int previous = 0;
        // 1000 ticks make 5 seconds, enough for four returns of the slowest rhomb at 1.01 seconds.
        for (int tick = 1; tick <= 1000; ++tick) {
            game.AnimateFallFigureRhombs(dt);
            const int frame = c.second ? rhomb.SecondFrame : rhomb.Frame;
            ASSERT_GE(frame, c.low) << c.what;
            ASSERT_LE(frame, c.high) << c.what;
            // A disk's wrap shows as a jump of more than half a turn: down for the first disk, say
            // 257 to 1, and up for the second, say 0 to 254. A pulse stays on its low frame for
            // several ticks, so just the arrival from a higher frame counts.
            const bool wrapped = c.kind == RT_SUPER
                                     ? (c.second ? frame > previous + 128 : frame + 128 < previous)
                                     : frame == c.low && previous > c.low;
            // On the first tick, previous is still the assumed 0 and not a frame that was read, so
            // no return is taken from it.
            if (tick > 1 && wrapped) returns.push_back(tick * dt);
            previous = frame;
        }
        ASSERT_GE(returns.size(), 3u) << c.what;
        // Returns are timed to whole ticks, so the tolerance is a little over two steps of 0.005
        // seconds.
        for (std::size_t i = 1; i < returns.size(); ++i)
            EXPECT_NEAR(returns[i] - returns[i - 1], c.period, 0.011) << c.what << ", round " << i;
    }
}

// Each cell fails one condition: the first is present but of the normal kind, the second is a bomb
// whose Present flag is left unset.
TEST_F(EffectGameFixture, OnlyTheSpecialRhombsOfTheFigureMove) {
    game.FallFigure = TFallFigure{};
    game.FallFigure.Active = 1;
    TFallFigureCell& normal = game.FallFigure.Cell(3, 3);
    normal.Present = 1;
    normal.Kind = RT_NORMAL;
    TFallFigureCell& absentBomb = game.FallFigure.Cell(2, 2);
    absentBomb.Kind = RT_BOMB;
    game.AnimateFallFigureRhombs(0.1);
    EXPECT_EQ(normal.Phase, 0);
    EXPECT_EQ(absentBomb.Phase, 0);
}

// The record starting proves that UpdateObjects reaches CalcEffects, and the last logged section
// that the frame ran through to the finale.
TEST_F(Frame, UpdateObjectsEndsWithTheEffects) {
    game.LightningEffects.push_back(TEffectRecord{.ID = 1});
    game.LightningCount = 1;
    game.UpdateObjects(0.02);
    EXPECT_EQ(game.LightningEffects[0].Started, 1);
    EXPECT_FALSE(sections.empty());
    EXPECT_EQ(sections.back(), CE_FINALE);
}

} // namespace
