/*
 * Dirties a game object with PlayedCommon, runs InitVars on it and checks the result field by
 * field. InitVars reads the option lines for the pause and the platform's cursor for the mouse
 * points, so the tests set up both before the call. ExpectWholeResetDone walks the same effect
 * list table that PlayedCommon filled, with IsKept deciding which outcome each list should have.
 * The last test runs without a platform, to show where a failure stops the reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "core/CommonUnit.h"
#include "core/EffectLists.h"
#include "platform/fake/FakePlatform.h"
#include "support/TempFolder.h"

namespace {

// The effect lists a level start leaves: splinters and puffs of the level before fly on across a
// restart. Every other list of the game's table is emptied.
const TEffsArray TCommon::*const KeptLists[] = {&TCommon::ExhaustEffects, &TCommon::ArmouredSplinterEffects,
                                                &TCommon::StageSplinterEffects};

// Compares member pointers, so a list is recognised by which member it is and not by the name in
// its table entry.
bool IsKept(const TEffectListRef& ref) {
    return std::find(std::begin(KeptLists), std::end(KeptLists), ref.List) != std::end(KeptLists);
}

// A game object in the middle of a level: everything the reset touches holds something else.
std::unique_ptr<TCommon> PlayedCommon(const TStringList& optionLines) {
    auto common = std::make_unique<TCommon>();
    common->OptionLines = optionLines;
    common->OptionLinesLoaded = true;
    common->InitGameFieldCells();
    // One filled cell, so that a reset which emptied the board would show up in the board
    // comparison.
    common->GameField[20][15] = TGameFieldCell{0, 1, RC_RED, RT_BOMB, 4};
    common->ShakeOffset = {3, -2};
    common->FigureInPlay = 1;
    common->SaveAllowed = 1;
    common->LevelPlayTime = 12345;
    // None of the pause cases expects 777, so a pause that was never written fails in each of
    // them.
    common->PauseTime = 777;
    common->MainIndex = 7;
    common->AddIndex = 3;
    common->MouseShift = 9;
    common->MouseMovingRight = 1;
    common->MouseNow = {1, 2};
    common->MouseRef = {3, 4};
    common->WaveTag = 40;
    common->MusicVolume = 33;
    common->CurPlayer = "Ann";
    common->FallFigure.Active = 1;
    common->SpeedUpTimer.Finished = 0;
    common->NextFigureTimer.Finished = 0;
    common->AddLevels.resize(2);
    common->ClonePiecesExpected = 4;
    common->SuperRhombDone = 0;
    // A kept list gets one entry but a counter of 2. The mismatch is deliberate: a counter
    // recomputed from the list would read 1 and be noticed.
    for (const TEffectListRef& l : AllEffectLists) {
        ((*common).*l.List).resize(IsKept(l) ? 1 : 2);
        // Count is null for a list that has no counter, so it must be tested before it is used.
        if (l.Count) (*common).*l.Count = 2;
    }
    return common;
}

// Needs the fake cursor at (123, 456). PauseTime is left to the caller, because its value depends
// on the option lines.
void ExpectWholeResetDone(const TCommon& c) {
    EXPECT_EQ(c.ShakeOffset, (TPoint{0, 0}));
    EXPECT_EQ(c.CellWidth, 18);
    EXPECT_EQ(c.CellHeight, 18);
    EXPECT_EQ(c.FigureInPlay, 0);
    EXPECT_EQ(c.SaveAllowed, 0);
    EXPECT_EQ(c.LevelPlayTime, 0u);
    EXPECT_EQ(c.MainIndex, 0);
    EXPECT_EQ(c.AddIndex, -1);
    EXPECT_EQ(c.FreeBlocksStopped, 1);
    EXPECT_EQ(c.LeftBlocksStopped, 1);
    EXPECT_EQ(c.RightBlocksStopped, 1);
    EXPECT_EQ(c.AnimatedKinds, TByteSet::Of({2, 3, 5, 10}));
    EXPECT_EQ(c.NoRunKinds, TByteSet::Of({3, 5, 7}));
    EXPECT_EQ(c.MTTKinds, TByteSet::Of({3, 5}));
    EXPECT_EQ(c.PlainKinds, TByteSet::Of({1, 2, 4, 6, 10}));
    EXPECT_EQ(c.MouseShift, 0);
    EXPECT_EQ(c.MouseMovingRight, 0);
    EXPECT_EQ(c.MouseNow, (TPoint{123, 456}));
    EXPECT_EQ(c.MouseRef, (TPoint{123, 456}));
    EXPECT_EQ(c.WaveTag, 2);
    EXPECT_EQ(c.FallFigure.Active, 0);
    EXPECT_EQ(c.SpeedUpTimer.Finished, 1);
    EXPECT_EQ(c.NextFigureTimer.Finished, 1);
    EXPECT_TRUE(c.AddLevels.empty());
    EXPECT_EQ(c.ClonePiecesExpected, 0);
    EXPECT_EQ(c.SuperRhombDone, 1);
    for (const TEffectListRef& l : AllEffectLists) {
        if (IsKept(l)) {
            EXPECT_EQ((c.*l.List).size(), 1u) << l.Name;
            // Reads the counter without a null test, so each list in KeptLists must have one.
            EXPECT_EQ(c.*l.Count, 2) << l.Name;
            continue;
        }
        EXPECT_TRUE((c.*l.List).empty()) << l.Name;
        if (l.Count) {
            EXPECT_EQ(c.*l.Count, 0) << l.Name;
        }
    }
}

struct PauseCase {
    const char* label;
    TStringList optionLines;
    int expectedPause;
};

// The value must be a whole number once the spaces are trimmed: 12.5 gives the default 200, not
// 12. A number is then held within 0 to 5000, so 5001 becomes 5000 and -5 becomes 0, however many
// digits it has. Of two matching items the first counts.
TEST(InitVars, PauseTimeFromTheOptionsAndTheWholeResetDone) {
    const PauseCase cases[] = {
        {"the built-in value", {"PauseTime=200"}, 200},
        {"another wait", {"PauseTime=350"}, 350},
        {"spaces around the value", {"  PauseTime =  120 "}, 120},
        {"no wait at all", {"PauseTime=0"}, 0},
        {"the longest wait", {"PauseTime=5000"}, 5000},
        {"item missing", {"MusicVolume=60"}, 200},
        {"not a number", {"PauseTime=abc"}, 200},
        {"empty value", {"PauseTime="}, 200},
        {"a number with text after it", {"PauseTime=200ms"}, 200},
        {"a fraction", {"PauseTime=12.5"}, 200},
        {"only a sign", {"PauseTime=-"}, 200},
        {"name in another case is not the option", {"pausetime=300"}, 200},
        {"negative", {"PauseTime=-5"}, 0},
        {"just above the longest wait", {"PauseTime=5001"}, 5000},
        {"huge", {"PauseTime=2000000000"}, 5000},
        {"beyond every integer type", {"PauseTime=999999999999999999999999"}, 5000},
        {"hugely negative", {"PauseTime=-999999999999999999999999"}, 0},
        {"the first of two items", {"PauseTime=150", "PauseTime=900"}, 150},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Declared before the game object, so it is destroyed after it.
        TFakePlatform platform;
        platform.Display.Cursor = {123, 456};
        TempAppFolder folder;
        auto common = PlayedCommon(c.optionLines);
        common->InitVars();
        EXPECT_EQ(common->PauseTime, c.expectedPause);
        ExpectWholeResetDone(*common);
    }
}

TEST(InitVars, LeavesTheBoardAndTheOtherOptionsAlone) {
    TFakePlatform platform;
    TempAppFolder folder;
    auto common = PlayedCommon({"PauseTime=200"});
    // Copies taken before the call, so the comparison is with the state InitVars was given.
    const TGameField board = common->GameField;
    const TStringList lines = common->OptionLines;
    common->InitVars();
    EXPECT_EQ(common->GameField, board);
    EXPECT_EQ(common->OptionLines, lines);
    EXPECT_EQ(common->MusicVolume, 33);
    EXPECT_EQ(common->CurPlayer, "Ann");
}

TEST(InitVars, AFailedStepIsLoggedAndTheStepsAfterItAreSkipped) {
    TempAppFolder folder;
    auto common = PlayedCommon({"PauseTime=300"});
    common->OpenErrorLog();
    // Without a platform there is no cursor to read.
    ASSERT_FALSE(HasPlatform());
    // The failure does not leave InitVars: the call returns normally, with the fields set up to
    // that point keeping their new values.
    common->InitVars();
    EXPECT_EQ(common->PauseTime, 300);           // before the failure
    EXPECT_EQ(common->MouseShift, 0);            // just before it
    EXPECT_EQ(common->MouseRef, (TPoint{3, 4})); // after it
    EXPECT_EQ(common->WaveTag, 40);
    // Fatal on a mismatch, because the next line indexes into the list.
    ASSERT_EQ(common->ErrorLines.size(), 4u);
    EXPECT_TRUE(common->ErrorLines[1].ends_with(" -> InitVars")) << common->ErrorLines[1];
}

} // namespace
