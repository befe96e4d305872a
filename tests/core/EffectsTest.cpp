/*
 * Checks the records that AddEffect and AddSplintersScatteringEffect append to an effect list, and
 * the TCommon helpers that delete and find records and choose a rhomb picture. A table of cases
 * drives one test over the single-record types; the rest cover IDs, modes, bursts and the
 * game-over curtain. A field drawn at random is checked against its range and then copied into the
 * expected record, so the other fields can still be compared exactly. Expected times rest on the
 * fixture's clock, which stands at 1000, and expected positions on the picture sizes it sets.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/core/EffectTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

// Cell (5, 7) is the set-ups' usual cell: its pixel is (150, 137), the cell one up and left
// starts at (132, 119), the one down and right at (168, 155).
constexpr TPoint Cell57{5, 7};

// Names the one field of a record that a case allows to vary. The test checks it against the
// case's limits instead of a fixed value, and for AngleA it also derives AngleB.
enum class RandomField { None, Frame, Alpha, AngleA };

// One call of AddEffect and the record it must leave behind. The members from name to counter are
// filled by position in the table, so a new member has to go at the end with a default, as random
// does, or each row must change.
struct SetUpCase {
    const char* name;
    std::uint8_t type;
    TPoint cell;
    // Read differently by type. Help cases keep it as the final pixel, the exhaust adds it to the
    // board's corner, (60 + 10, 11 + 20) = (70, 31), and the down drop uses it as a cell of the
    // add-level pattern while its pixel comes from cell.
    TPoint pos;
    // A delay for some types and a finished clock value for others: 40 becomes BeginTime 1040 for
    // the rhomb explosion, but 1234 stays 1234 for the big one, and the lightning and the bomb
    // sprite also keep it raw.
    double time;
    // Its meaning hangs on the type: a colour for sprites, drops and the fireball, the direction
    // for the exhaust, the kind of curtain for the game over. For the rhomb explosion 255 keeps
    // the given pixel and leaves colour and kind unset, while the bomb explosion ignores that
    // value.
    std::uint8_t param;
    std::uint8_t window; // the dialog window open while the record is made
    // Leaves out EffType and ID, which the test fills in because they follow from the call itself.
    TEffectRecord expected;
    std::int16_t TCommon::*counter; // nullptr: the type is not counted
    RandomField random = RandomField::None;
    int randomLow = 0, randomHigh = 0; // inclusive
};

// GoogleTest finds this overload through the namespace of SetUpCase and prints the case name in
// failure messages; without it the parameter would appear as a dump of raw bytes.
void PrintTo(const SetUpCase& c, std::ostream* os) {
    *os << c.name;
}

// Expected records list their fields in declaration order; fields not named stay zero.
const SetUpCase SetUpCases[] = {
    {"RhombExplosionTakesTheRhombFromTheBoard",
     ET_RHOMBEXPLOSION,
     Cell57,
     {1, 2},
     40,
     3,
     WN_NONE,
     {.FStartPoint = Cell57,
      .Pos = {132, 119},
      .BeginTime = 1040,
      .ExplosionImage = 7,
      .Colour = RC_GREEN,
      .RhombType = RT_TRG},
     &TCommon::ExplodeCount},
    {"RhombExplosionWithParam255KeepsThePixel",
     ET_RHOMBEXPLOSION,
     Cell57,
     {1, 2},
     0,
     255,
     WN_NONE,
     {.FStartPoint = Cell57, .Pos = {1, 2}, .BeginTime = 1000, .ExplosionImage = 7},
     &TCommon::ExplodeCount},
    {"RhombExplosionInTheHelpStartsAtOnce",
     ET_RHOMBEXPLOSION,
     Cell57,
     {1, 2},
     40,
     3,
     WN_HELP,
     {.FStartPoint = Cell57,
      .Pos = {1, 2},
      .BeginTime = 1040,
      .Started = 1,
      .ExplosionImage = 7,
      .Mode = EM_HELP},
     &TCommon::ExplodeCount},
    {"BombExplosionIgnoresParam255",
     ET_BOMBEXPLOSION,
     Cell57,
     {1, 2},
     96,
     255,
     WN_NONE,
     {.FStartPoint = Cell57,
      .Pos = {132, 119},
      .BeginTime = 1096,
      .ExplosionImage = 10,
      .Var1 = 1,
      .Colour = RC_GREEN,
      .RhombType = RT_TRG},
     &TCommon::ExplodeCount},
    {"BigExplosionIsCentredAndTakesARawBeginTime",
     ET_BIGEXPLOSION,
     Cell57,
     {1, 2},
     1234,
     0,
     WN_NONE,
     {.FStartPoint = Cell57,
      .Pos = {168 - 54, 155 - 54},
      .BeginTime = 1234,
      .ExplosionImage = 10,
      .Var1 = 10},
     &TCommon::ExplodeCount},
    {"BigExplosionInTheHelp",
     ET_BIGEXPLOSION,
     Cell57,
     {1, 2},
     1234,
     0,
     WN_HELP,
     {.FStartPoint = Cell57,
      .Pos = {1, 2},
      .BeginTime = 1234,
      .Started = 1,
      .ExplosionImage = 10,
      .Var1 = 10,
      .Mode = EM_HELP},
     &TCommon::ExplodeCount},
    {"BombSprite",
     ET_BOMBSPRITE,
     Cell57,
     {1, 2},
     77,
     RC_BLUE,
     WN_NONE,
     {.ImageIndex = 13,
      .FStartPoint = Cell57,
      .Pos = {150, 137},
      .BeginTime = 77,
      .Colour = RC_BLUE,
      .RhombType = RT_BOMB},
     nullptr,
     RandomField::Frame,
     0,
     7},
    {"BombSpriteInTheHelpKeepsThePixel",
     ET_BOMBSPRITE,
     Cell57,
     {1, 2},
     77,
     RC_BLUE,
     WN_HELP,
     {.ImageIndex = 13,
      .FStartPoint = Cell57,
      .Pos = {1, 2},
      .BeginTime = 77,
      .Mode = EM_HELP,
      .Colour = RC_BLUE,
      .RhombType = RT_BOMB},
     nullptr,
     RandomField::Frame,
     0,
     7},
    {"ColouredMTTSprite",
     ET_MTTSPRITE,
     Cell57,
     {1, 2},
     0,
     RC_YELLOW,
     WN_NONE,
     {.ImageIndex = 19, .FStartPoint = Cell57, .Pos = {150, 137}, .Colour = RC_YELLOW, .RhombType = RT_MTT},
     nullptr,
     RandomField::Frame,
     1,
     8},
    {"ClearMTTSprite",
     ET_MTTSPRITE,
     Cell57,
     {1, 2},
     0,
     RC_NONE,
     WN_NONE,
     {.ImageIndex = 43, .FStartPoint = Cell57, .Pos = {150, 137}, .RhombType = RT_MTT},
     nullptr},
    {"ColouredMTTBombSprite",
     ET_MTTBOMBSPRITE,
     Cell57,
     {1, 2},
     0,
     RC_RED,
     WN_NONE,
     {.ImageIndex = 24, .FStartPoint = Cell57, .Pos = {150, 137}, .Colour = RC_RED, .RhombType = RT_MTTBOMB},
     nullptr,
     RandomField::Frame,
     0,
     7},
    {"ClearMTTBombSprite",
     ET_MTTBOMBSPRITE,
     Cell57,
     {1, 2},
     0,
     RC_NONE,
     WN_NONE,
     {.ImageIndex = 24, .FStartPoint = Cell57, .Pos = {150, 137}, .RhombType = RT_MTTBOMB},
     nullptr},
    {"ProtectorSpriteIsAlwaysOnItsCell",
     ET_PROTECTORSPRITE,
     Cell57,
     {1, 2},
     5,
     RC_GREEN,
     WN_HELP,
     {.ImageIndex = 52,
      .FStartPoint = Cell57,
      .Pos = {150, 137},
      .Alpha = 256,
      .Angle1 = 255,
      .BeginTime = 1005,
      .Var1 = -1,
      .Mode = EM_HELP,
      .Int1 = 10000,
      .Int2 = 10000,
      .Colour = RC_GREEN,
      .RhombType = RT_PROTECTOR,
      .NextTime = 11000},
     nullptr,
     RandomField::Frame,
     0,
     19},
    {"FieldDropReadsTheLevelBoard",
     ET_FIELDDROP,
     Cell57,
     {300, -40},
     60,
     RC_BLUE,
     WN_NONE,
     {.ImageIndex = 29,
      .FStartPoint = Cell57,
      .Pos = {300, -40},
      .TargetXF = 132,
      .TargetYF = 137,
      .StartTime = 1000,
      .BeginTime = 1060,
      .Colour = RC_BLUE,
      .RhombType = RT_ARMOURED,
      .CellTag = 7},
     &TCommon::FallingRhombsCount,
     RandomField::Alpha,
     1,
     9},
    {"DownDropReadsTheAddLevelPattern",
     ET_DOWNDROP,
     {9, 0},
     {4, 3},
     100,
     RC_RED,
     WN_NONE,
     {.ImageIndex = 12,
      .FStartPoint = {9, 0},
      .Pos = {222, 11},
      .BeginTime = 1100,
      .Colour = RC_RED,
      .RhombType = RT_BOMB},
     &TCommon::DOWNAddRhombsCount},
    // (36 - 61) / 2 is -12, not -13; |36 - 101| / 2 is 32; 101 / 8 is 12.
    {"LightningIsCentredOverTheRhomb",
     ET_LIGHTNING,
     Cell57,
     {1, 2},
     900,
     0,
     WN_NONE,
     {.FStartPoint = Cell57, .Pos = {150 + 12 - 5, 137 - 32 + 12}, .BeginTime = 900},
     &TCommon::LightningCount},
    {"LightningInTheHelp",
     ET_LIGHTNING,
     Cell57,
     {1, 2},
     900,
     0,
     WN_HELP,
     {.FStartPoint = Cell57, .Pos = {1, 2}, .BeginTime = 900, .Mode = EM_HELP},
     &TCommon::LightningCount},
    {"LifeLostCurtain",
     ET_GAMEOVER,
     Cell57,
     {1, 2},
     250,
     2,
     WN_NONE,
     {.LastStep = -1, .BeginTime = 1250, .Var2 = 2},
     &TCommon::GameOverCount},
    {"TargetRotationSitsAtTheRhombCentre",
     ET_TRGROTATION,
     Cell57,
     {1, 2},
     30,
     0,
     WN_NONE,
     {.ImageIndex = 22,
      .FStartPoint = Cell57,
      .Pos = {168, 155},
      .BeginTime = 1030,
      .Colour = RC_GREEN,
      .RhombType = RT_TRG},
     &TCommon::TRGRotationCount},
    {"SuperDisk",
     ET_SUPERDISK,
     Cell57,
     {1, 2},
     0,
     0,
     WN_NONE,
     {.ImageIndex = 38,
      .FStartPoint = Cell57,
      .Pos = {150, 137},
      .Alpha = 256,
      .Angle2 = 256,
      .BeginTime = 1000,
      .Var1 = 39},
     &TCommon::SuperRhombCount},
    {"SuperDiskInTheHelp",
     ET_SUPERDISK,
     {0, 0},
     {93, 371},
     0,
     0,
     WN_HELP,
     {.ImageIndex = 38,
      .Pos = {93, 371},
      .Alpha = 256,
      .Angle2 = 256,
      .BeginTime = 1000,
      .Var1 = 39,
      .Mode = EM_HELP},
     &TCommon::SuperRhombCount},
    {"ExhaustStraightUpLeft",
     ET_EXHAUST,
     Cell57,
     {10, 20},
     15,
     1,
     WN_NONE,
     {.ImageIndex = 20,
      .FStartPoint = Cell57,
      .Pos = {70, 31},
      .Alpha = 105,
      .AngleA = 1,
      .AngleB = 89,
      .SignX = -1,
      .SignY = -1,
      .BeginTime = 1015},
     &TCommon::ExhaustCount},
    {"ExhaustUpLeftAtRandom",
     ET_EXHAUST,
     Cell57,
     {10, 20},
     0,
     0,
     WN_NONE,
     {.ImageIndex = 20,
      .FStartPoint = Cell57,
      .Pos = {70, 31},
      .Alpha = 105,
      .SignX = -1,
      .SignY = -1,
      .BeginTime = 1000},
     &TCommon::ExhaustCount,
     RandomField::AngleA,
     0,
     144},
    {"ExhaustUpRightAtRandom",
     ET_EXHAUST,
     Cell57,
     {10, 20},
     0,
     2,
     WN_NONE,
     {.ImageIndex = 20,
      .FStartPoint = Cell57,
      .Pos = {70, 31},
      .Alpha = 105,
      .SignX = 1,
      .SignY = -1,
      .BeginTime = 1000},
     &TCommon::ExhaustCount,
     RandomField::AngleA,
     0,
     144},
    {"ClonePulse",
     ET_CLONEPULSE,
     {0, 0},
     {385, 142},
     0,
     4,
     WN_HELP,
     {.ImageIndex = 37, .Pos = {385, 142}, .BeginTime = 1000, .Var1 = 1, .Mode = EM_HELP},
     &TCommon::ClonePulseCount,
     RandomField::Frame,
     0,
     7},
    {"Fireball",
     ET_PROTFB,
     Cell57,
     {200, 300},
     20,
     RC_BLUE,
     WN_NONE,
     {.ImageIndex = 59,
      .Pos = {200, 300},
      .Alpha = 200,
      .Angle1 = 255,
      .BeginTime = 1020,
      .Int7 = 200,
      .Int8 = 300,
      .Colour = RC_BLUE},
     &TCommon::ProtFBCount},
    {"FireballExhaust",
     ET_PROTFBEXHAUST,
     Cell57,
     {200, 300},
     20,
     0,
     WN_NONE,
     {.ImageIndex = 22, .Pos = {200, 300}, .Alpha = 250, .Angle1 = 255, .BeginTime = 1020},
     &TCommon::ProtFBExhaustCount},
};

// Gives each board a different rhomb in the place the cases look at, so a set-up that reads the
// wrong board yields a wrong colour, kind or tag rather than passing by chance.
class EffectSetUp : public EffectGameFixture, public ::testing::WithParamInterface<SetUpCase> {
  protected:
    void SetUp() override {
        EffectGameFixture::SetUp();
        // Boards are indexed row first, so [7][5] is the cell with X 5 and Y 7. The green RT_TRG
        // here is what the explosion and target rotation cases expect to find in their records.
        game.GameField[7][5] = TGameFieldCell{0, 1, RC_GREEN, RT_TRG, 0};
        // Same cell, other contents: the field drop must take RT_ARMOURED and tag 7 from here. Its
        // colour must still be the blue passed as param, not the red stored in this cell.
        game.Level.Board[7][5] = TGameFieldCell{0, 1, RC_RED, RT_ARMOURED, 7};
        // AddIndex counts from one, so 2 selects AddLevels[1]. The down drop case passes pos (4,
        // 3), which is row 3, column 4 of that pattern, and must come out as RT_BOMB; the first
        // level stays at its defaults and would give another kind.
        game.AddLevels.resize(2);
        game.AddLevels[1].Board[3][4].RombT = RT_BOMB;
        game.AddIndex = 2;
    }
};

// Runs once per table row on a fresh fixture, so the list is empty, the ID must be 1 and the
// type's counter, where there is one, must go from 0 to 1.
TEST_P(EffectSetUp, RecordHasItsInitialState) {
    const SetUpCase& c = GetParam();
    // The window has to be open before the call, since Mode, and for several types the position
    // too, are settled while the record is made.
    if (c.window != WN_NONE) OpenWindow(c.window);
    TEffsArray effs;
    game.AddEffect(effs, c.type, c.cell, c.pos, c.time, c.param, "");
    ASSERT_EQ(effs.size(), 1u);
    const TEffectRecord& got = effs[0];

    // A copy, because the table is const and the random field still has to be patched in.
    TEffectRecord want = c.expected;
    want.EffType = c.type;
    want.ID = 1;
    switch (c.random) {
    case RandomField::None:
        break;
    case RandomField::Frame:
        EXPECT_GE(got.Frame, c.randomLow);
        EXPECT_LE(got.Frame, c.randomHigh);
        want.Frame = got.Frame;
        break;
    case RandomField::Alpha:
        EXPECT_GE(got.Alpha, c.randomLow);
        EXPECT_LE(got.Alpha, c.randomHigh);
        want.Alpha = got.Alpha;
        break;
    case RandomField::AngleA:
        EXPECT_GE(got.AngleA, c.randomLow);
        EXPECT_LE(got.AngleA, c.randomHigh);
        want.AngleA = got.AngleA;
        // The two angles always add up to 90 here. With the range 0 to 144, AngleB may be
        // negative: an AngleA of 144 gives -54.
        want.AngleB = 90 - got.AngleA;
        break;
    }
    // Compares the fields left at zero as well, so a set-up that writes something its case does
    // not list fails here with the name of that field.
    ExpectSameRecord(got, want);
    if (c.counter) {
        EXPECT_EQ(game.*c.counter, 1);
    }
}

// The case name becomes part of the test name, so it has to be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryType, EffectSetUp, ::testing::ValuesIn(SetUpCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Draws each random field 400 times and looks at the set of values seen. The fixture seeds the
// generator, so a given build gets the same draws on each run instead of failing now and then.
TEST_F(EffectGameFixture, RandomSetUpsCoverTheirWholeRange) {
    // Random fields must reach both ends of their range, not just stay inside it.
    struct Case {
        std::uint8_t type, param;
        double TEffectRecord::*field;
        int low, high;
    };
    const Case cases[] = {
        {ET_BOMBSPRITE, RC_RED, &TEffectRecord::Frame, 0, 7},
        {ET_MTTSPRITE, RC_RED, &TEffectRecord::Frame, 1, 8},
        {ET_FIELDDROP, RC_RED, &TEffectRecord::Alpha, 1, 9},
        {ET_PROTECTORSPRITE, RC_RED, &TEffectRecord::Frame, 0, 19},
    };
    for (const Case& c : cases) {
        TEffsArray effs;
        std::set<double> seen;
        for (int i = 0; i < 400; ++i) {
            game.AddEffect(effs, c.type, Cell57, {}, 0, c.param, "");
            // The list keeps growing over the 400 calls, so the newest record is the last one.
            seen.insert(effs.back().*c.field);
        }
        // The set is sorted, so its two ends are the smallest and largest draws.
        EXPECT_EQ(*seen.begin(), c.low) << int(c.type);
        EXPECT_EQ(*seen.rbegin(), c.high) << int(c.type);
        // Counts the distinct values, so a gap inside the range fails too: Frame from 1 to 8 must
        // give 8 different values.
        EXPECT_EQ(seen.size(), std::size_t(c.high - c.low + 1)) << int(c.type);
    }
}

// Starts from 1 so that the 0 afterwards can only come from the set-up of the disk.
TEST_F(EffectGameFixture, SuperDiskMarksTheDiskAsSinking) {
    game.SuperRhombDone = 1;
    game.AddEffect(game.SuperRhombEffects, ET_SUPERDISK, Cell57, {}, 0, 0, "");
    EXPECT_EQ(game.SuperRhombDone, 0);
}

// AddEffect has three ways into EM_HELP: an open help window, the name "final" and an active hint
// box. Splinters follow the window alone, so the last two cases expect different modes from the
// two methods.
TEST_F(EffectGameFixture, ModeComesFromTheHelpWindowTheFinaleNameOrTheHintBox) {
    struct Case {
        const char* what;
        bool winExists;
        std::uint8_t window;
        const char* name;
        bool hintBox;
        std::int16_t addEffectMode, splinterMode;
    };
    const Case cases[] = {
        {"in play", false, WN_NONE, "", false, EM_GAME, EM_GAME},
        {"help window open", true, WN_HELP, "", false, EM_HELP, EM_HELP},
        {"game menu open", true, WN_GAMEMENU, "", false, EM_GAME, EM_GAME},
        {"help id left behind a closed window", false, WN_HELP, "", false, EM_GAME, EM_GAME},
        {"finale explosion", false, WN_NONE, "final", false, EM_HELP, EM_GAME},
        {"level-start hint box", false, WN_NONE, "", true, EM_HELP, EM_GAME},
    };
    for (const Case& c : cases) {
        // Window state is written field by field so that a case can pair the help id with no
        // window; the id alone must not switch the mode.
        windows.WinExists = c.winExists;
        windows.CurWindow.NameVar = c.window;
        game.HintBox.Active = c.hintBox;
        TEffsArray effs;
        game.AddEffect(effs, ET_LIGHTNING, Cell57, {1, 2}, 0, 0, c.name);
        game.AddSplintersScatteringEffect(effs, ET_TRGSPLINTERS, RC_RED, {1, 2}, 0);
        // One lightning record followed by eight splinters. The count is asserted because the
        // lines below index into the list.
        ASSERT_EQ(effs.size(), 9u) << c.what;
        EXPECT_EQ(effs[0].Mode, c.addEffectMode) << c.what;
        EXPECT_EQ(effs[0].Name, c.name) << c.what;
        for (std::size_t k = 1; k < effs.size(); ++k)
            EXPECT_EQ(effs[k].Mode, c.splinterMode) << c.what << ", splinter " << k;
    }
}

// A new ID is the largest one in the list plus one. After 3 is deleted the largest is 2, so 3 is
// given again; after 1 is deleted the list holds 2 and 3, so the next is 4 and the gap at 1 stays.
TEST_F(EffectGameFixture, IDsCountOnFromTheLargestInTheList) {
    TEffsArray effs;
    game.AddEffect(effs, ET_LIGHTNING, {1, 1}, {}, 0, 0, "");
    game.AddEffect(effs, ET_LIGHTNING, {2, 2}, {}, 0, 0, "");
    game.AddEffect(effs, ET_LIGHTNING, {3, 3}, {}, 0, 0, "");
    EXPECT_EQ(effs[0].ID, 1);
    EXPECT_EQ(effs[2].ID, 3);

    TCommon::DeleteEffect(effs, 3);
    game.AddEffect(effs, ET_LIGHTNING, {4, 4}, {}, 0, 0, "");
    EXPECT_EQ(effs.back().ID, 3) << "the largest number is reused once it is gone";

    TCommon::DeleteEffect(effs, 1);
    game.AddEffect(effs, ET_LIGHTNING, {5, 5}, {}, 0, 0, "");
    EXPECT_EQ(effs.back().ID, 4) << "a gap below the largest number is not filled";
}

// The record is appended before its set-up can fail, so the list grows even then. The type is
// already stored and the ID is still 0, which marks a record whose set-up did not finish, as
// working IDs start at 1.
TEST_F(EffectGameFixture, AFailedSetUpLeavesItsRecordWithoutAnID) {
    game.AddIndex = -1; // no add level to take the pattern from
    TEffsArray effs;
    game.AddEffect(effs, ET_LIGHTNING, {1, 1}, {}, 0, 0, "");
    game.AddEffect(effs, ET_DOWNDROP, {9, 0}, {4, 3}, 0, RC_RED, "");
    ASSERT_EQ(effs.size(), 2u);
    EXPECT_EQ(effs[1].ID, 0);
    EXPECT_EQ(effs[1].EffType, ET_DOWNDROP);

    MainForm = nullptr; // no pictures to centre the flash by
    game.AddEffect(effs, ET_LIGHTNING, {1, 1}, {}, 0, 0, "");
    ASSERT_EQ(effs.size(), 3u);
    EXPECT_EQ(effs[2].ID, 0);
}

// Frame is set to ten times the ID, so a deletion that moved only the ID and left the rest of the
// record behind would show. An ID that is not in the list, or an empty list, changes nothing.
TEST(EffectLists, DeleteEffectKeepsTheOrderOfTheOthers) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> ids;
        std::int32_t remove;
        std::vector<std::int32_t> left;
    };
    const Case cases[] = {
        {"middle record", {1, 2, 3, 4}, 2, {1, 3, 4}},
        {"first record", {1, 2, 3}, 1, {2, 3}},
        {"last record", {1, 2, 3}, 3, {1, 2}},
        {"unknown ID", {1, 2, 3}, 7, {1, 2, 3}},
        {"only record", {5}, 5, {}},
        {"empty list", {}, 1, {}},
    };
    for (const Case& c : cases) {
        TEffsArray effs;
        for (std::int32_t id : c.ids)
            effs.push_back(TEffectRecord{.ID = id, .Frame = double(id) * 10});
        TCommon::DeleteEffect(effs, c.remove);
        std::vector<std::int32_t> left;
        for (const TEffectRecord& e : effs) {
            left.push_back(e.ID);
            EXPECT_EQ(e.Frame, e.ID * 10) << c.what << ": records move whole";
        }
        EXPECT_EQ(left, c.left) << c.what;
    }
}

// Two finders with similar names and different results: FindEffectByCell gives the index in the
// list, FindEffectAtCell the ID stored in the record. Both give -1 when no record has the cell.
TEST(EffectLists, FindersGiveTheFirstRecordOfTheCell) {
    TEffsArray effs;
    EXPECT_EQ(TCommon::FindEffectByCell(effs, {3, 4}), -1);
    EXPECT_EQ(TCommon::FindEffectAtCell(effs, {3, 4}), -1);

    effs.push_back(TEffectRecord{.ID = 7, .FStartPoint = {1, 1}});
    effs.push_back(TEffectRecord{.ID = 9, .FStartPoint = {3, 4}});
    // Shares its cell with the record before it and has a smaller ID, so the expected index 1 and
    // ID 9 prove that list order decides, not the ID.
    effs.push_back(TEffectRecord{.ID = 2, .FStartPoint = {3, 4}});
    EXPECT_EQ(TCommon::FindEffectByCell(effs, {3, 4}), 1);
    EXPECT_EQ(TCommon::FindEffectAtCell(effs, {3, 4}), 9);
    EXPECT_EQ(TCommon::FindEffectByCell(effs, {4, 3}), -1) << "X is the column, Y the row";
    EXPECT_EQ(TCommon::FindEffectAtCell(effs, {0, 0}), -1);
}

// DeletePointAt closes the gap but does not shorten the list; the caller drops the spare last
// element. Removing index 1 of four points moves the third and fourth down, and pop_back then
// leaves three.
TEST(EffectLists, DeletePointAtMovesTheLaterPointsDown) {
    std::vector<TPoint> points{{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    TCommon::DeletePointAt(points, 1);
    points.pop_back();
    EXPECT_EQ(points, (std::vector<TPoint>{{1, 1}, {3, 3}, {4, 4}}));

    TCommon::DeletePointAt(points, 2); // the last point: nothing to move
    EXPECT_EQ(points, (std::vector<TPoint>{{1, 1}, {3, 3}, {4, 4}}));
    // An index past the end or below zero must be ignored.
    TCommon::DeletePointAt(points, 9);
    TCommon::DeletePointAt(points, -1);
    EXPECT_EQ(points.size(), 3u);
}

// ----- Bursts ------------------------------------------------------------------------------------

struct Direction {
    // The signs choose the quadrant. X grows to the right and Y downward, so (-1, -1) is up and to
    // the left.
    std::int16_t signX, signY;
    std::int32_t angleA;
};

// Collects the directions in list order, starting at index from, so that records already in the
// list can be left out.
std::vector<Direction> DirectionsOf(const TEffsArray& effs, std::size_t from) {
    std::vector<Direction> out;
    for (std::size_t k = from; k < effs.size(); ++k)
        out.push_back({effs[k].SignX, effs[k].SignY, effs[k].AngleA});
    return out;
}

// Clone pieces have no random turn. Their eight directions are those of the other bursts with the
// turn d set to 0, two for each quadrant, and AngleB completes AngleA to 90.
TEST_F(EffectGameFixture, ClonePiecesFlyAtFixedAngles) {
    game.AddSplintersScatteringEffect(game.CloneEffects, ET_CLONEPIECE, RC_BLUE, {200, 100}, 0);
    ASSERT_EQ(game.CloneEffects.size(), 8u);
    const std::vector<Direction> want{{-1, -1, 0}, {-1, -1, 45}, {1, -1, 90}, {1, -1, 45},
                                      {1, 1, 0},   {1, 1, 45},   {-1, 1, 90}, {-1, 1, 45}};
    const std::vector<Direction> got = DirectionsOf(game.CloneEffects, 0);
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(got[k].signX, want[k].signX) << k;
        EXPECT_EQ(got[k].signY, want[k].signY) << k;
        EXPECT_EQ(got[k].angleA, want[k].angleA) << k;
        EXPECT_EQ(game.CloneEffects[k].AngleB, 90 - want[k].angleA) << k;
    }
}

// Each call draws one turn d and applies it to the whole burst, so the spacing between records
// stays the same. Where d is added in one quadrant it is subtracted in the next: with d = 10,
// record 1 has 10 + 45 = 55 and record 3 has 45 - 10 = 35.
TEST_F(EffectGameFixture, OtherBurstsShareOneRandomTurn) {
    struct Case {
        std::uint8_t type;
        std::size_t count;
        std::int16_t TCommon::*counter;
    };
    const Case cases[] = {
        {ET_MTTSPLINTERS, 8, &TCommon::MTTSplinterCount},
        {ET_TRGSPLINTERS, 8, &TCommon::TRGSplinterCount},
        {ET_ARMOUREDSPLINTERS, 8, &TCommon::ArmouredSplinterCount},
        {ET_STAGESPLINTERS, 8, &TCommon::StageSplinterCount},
        {ET_PROTECTORGLOW, 16, &TCommon::ProtectorGlowCount},
    };
    for (const Case& c : cases) {
        std::set<int> turns;
        for (int call = 0; call < 300; ++call) {
            TEffsArray effs;
            game.AddSplintersScatteringEffect(effs, c.type, RC_GREEN, {0, 0}, 0);
            // Must hold before record 0 is read for d. Only the glow has 16 records; its second
            // eight are the first eight shifted by 22, which turns 90 - d into 68 - d and 45 - d
            // into 23 - d.
            ASSERT_EQ(effs.size(), c.count);
            const int d = effs[0].AngleA; // record 0 flies at d itself
            turns.insert(d);
            // The other records are the fixed directions turned by that same d.
            const std::vector<Direction> want{
                {-1, -1, d},      {-1, -1, d + 45}, {1, -1, 90 - d}, {1, -1, 45 - d},
                {1, 1, d},        {1, 1, d + 45},   {-1, 1, 90 - d}, {-1, 1, 45 - d},
                {-1, -1, d + 22}, {-1, -1, d + 67}, {1, -1, 68 - d}, {1, -1, 23 - d},
                {1, 1, d + 22},   {1, 1, d + 67},   {-1, 1, 68 - d}, {-1, 1, 23 - d}};
            const std::vector<Direction> got = DirectionsOf(effs, 0);
            // Eight-record bursts use just the first half of the table. The checks assert, so the
            // first wrong record ends the test instead of repeating the same failure over 300
            // calls.
            for (std::size_t k = 0; k < c.count; ++k) {
                ASSERT_EQ(got[k].signX, want[k].signX) << int(c.type) << " record " << k;
                ASSERT_EQ(got[k].signY, want[k].signY) << int(c.type) << " record " << k;
                ASSERT_EQ(got[k].angleA, want[k].angleA) << int(c.type) << " record " << k;
                ASSERT_EQ(effs[k].AngleB, 90 - got[k].angleA);
            }
        }
        // The turn runs from 1 to 40. At 40 the smallest angle, 23 - d, is -17, so negative angles
        // are expected in the glow.
        EXPECT_EQ(*turns.begin(), 1) << int(c.type);
        EXPECT_EQ(*turns.rbegin(), 40) << int(c.type);
        // Each list is thrown away after its call, yet the counter keeps adding up: 300 bursts of
        // 8 give 2400 and of 16 give 4800, both within 16 bits.
        EXPECT_EQ(game.*c.counter, std::int16_t(300 * c.count)) << "raised by every record";
    }
}

// Only Alpha, Dist and Step depend on the type; the other values are common to all four bursts.
// Pos is the given point itself, with no centring and no board offset.
TEST_F(EffectGameFixture, BurstRecordsStartFlyingFromThePoint) {
    struct Case {
        std::uint8_t type;
        double alpha, dist;
        std::int16_t step;
    };
    const Case cases[] = {
        {ET_MTTSPLINTERS, 0, 0, 0},
        {ET_STAGESPLINTERS, 50, 0, 0},
        {ET_PROTECTORGLOW, 0, 5, 1},
        {ET_CLONEPIECE, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TEffsArray effs;
        game.AddEffect(effs, ET_LIGHTNING, {1, 1}, {}, 0, 0, ""); // ID 1 is taken
        game.AddSplintersScatteringEffect(effs, c.type, RC_YELLOW, {321, 123}, 45);
        // Starts behind the lightning record, so burst IDs carry on from 1: index k has ID k + 1.
        for (std::size_t k = 1; k < effs.size(); ++k) {
            const TEffectRecord& e = effs[k];
            SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " record " << k);
            EXPECT_EQ(e.ID, std::int32_t(k + 1));
            EXPECT_EQ(e.EffType, c.type);
            EXPECT_EQ(e.Pos, (TPoint{321, 123}));
            EXPECT_EQ(e.Started, 1);
            EXPECT_EQ(e.Finished, 0);
            EXPECT_EQ(e.StartTime, 1000);
            // The time passed in is a delay, 1000 + 45, while StartTime keeps the moment of the
            // call.
            EXPECT_EQ(e.BeginTime, 1045);
            EXPECT_EQ(e.OffsetX, 10);
            EXPECT_EQ(e.OffsetY, 10);
            EXPECT_EQ(e.Alpha, c.alpha);
            EXPECT_EQ(e.Dist, c.dist);
            EXPECT_EQ(e.Step, c.step);
            // Holds the colour counted from zero, one less than the RC_ value passed in.
            EXPECT_EQ(e.Var1, RC_YELLOW - 1);
            EXPECT_EQ(e.Frame, 0);
        }
    }
}

// ----- The game-over curtain --------------------------------------------------------------------

class Curtain : public EffectGameFixture {
  protected:
    TempAppFolder folder; // the high-score table is written when the game ends

    void SetUp() override {
        EffectGameFixture::SetUp();
        game.Level.Stage = 3;
        game.Level.LevelNo = 2;
        game.SaveAllowed = 1;
        game.StageTimerOn = 1;
        game.ScoreRecord.Score = 4200;
        game.FieldAreaDIB = std::make_unique<TDIB>();
        // Two pixels wide so that the test can read the second one, which shows that dimming goes
        // beyond the first pixel.
        game.FieldAreaDIB->Surface.SetSize(2, 1, MakePixel(200, 101, 1));
    }
};

TEST_F(Curtain, EveryCurtainDimsTheBoardAreaAndStopsTheStageClock) {
    for (const std::uint8_t param : {std::uint8_t(2), std::uint8_t(4)}) {
        // The picture is dimmed in place, so the second round needs the full colour again;
        // otherwise 200 would go on from 100 down to 50. The clock flag is set again for the same
        // reason.
        game.FieldAreaDIB->Surface.Fill(MakePixel(200, 101, 1));
        game.StageTimerOn = 1;
        game.AddEffect(game.GameOverEffects, ET_GAMEOVER, {}, {}, 250, param, "");
        // Each channel loses its upper half, rounded down: 200 -> 100, 101 -> 51, 1 -> 1.
        EXPECT_EQ(game.FieldAreaDIB->Surface.Pixel(1, 0), MakePixel(100, 51, 1)) << int(param);
        EXPECT_EQ(game.StageTimerOn, 0) << int(param);
    }
}

// The counterpart of the end of the game: this curtain must not touch the score record, the table,
// the right to save or the end type, which keeps its starting value of 255.
TEST_F(Curtain, ALifeLostLeavesTheGameAsItWas) {
    game.AddEffect(game.GameOverEffects, ET_GAMEOVER, {}, {}, 250, 2, "");
    EXPECT_EQ(game.GameOverEffects[0].Mode, EM_GAME);
    EXPECT_EQ(game.SaveAllowed, 1);
    EXPECT_TRUE(game.ScoreRecord.EndLev.empty());
    EXPECT_TRUE(game.HighScores.empty());
    EXPECT_EQ(game.LevelEndDeceleration.EndType, 255);
}

// With param 4, Mode no longer holds an EM_ value but the zero-based place of this game's score,
// or 255 if it does not get into the table.
TEST_F(Curtain, TheEndOfTheGameScoresItAndStopsSaving) {
    struct Case {
        const char* what;
        std::size_t better; // scores in the table above this game's
        std::int16_t place;
    };
    const Case cases[] = {
        {"empty table", 0, 0},
        {"third place", 2, 2},
        {"a full table of better scores", MaxHighScores, 255},
    };
    for (const Case& c : cases) {
        THighScoreRecord better;
        better.Name = "X";
        better.Score = 9000;
        // Replaces the whole table, which also drops the entry an earlier case added. With two
        // scores of 9000 above this game's 4200, the place is 2.
        game.HighScores.assign(c.better, better);
        // The previous case has already cleared this flag and set the end type, so both go back to
        // their starting values; otherwise the later cases would pass without the call doing
        // anything.
        game.SaveAllowed = 1;
        game.LevelEndDeceleration.EndType = 255;
        TEffsArray effs;
        game.AddEffect(effs, ET_GAMEOVER, {}, {}, 250, 4, "");
        ASSERT_EQ(effs.size(), 1u);
        EXPECT_EQ(effs[0].Mode, c.place) << c.what << ": Mode holds the place in the table";
        EXPECT_EQ(effs[0].ID, 1) << c.what;
        // Built from the Stage 3 and LevelNo 2 of the fixture.
        EXPECT_EQ(game.ScoreRecord.EndLev, "3-2") << c.what;
        EXPECT_EQ(game.SaveAllowed, 0) << c.what;
        EXPECT_EQ(game.LevelEndDeceleration.EndType, LE_GAMEOVER) << c.what;
    }
}

// Within a kind the index moves with the colour, as with 2 for a red and 6 for a white normal
// rhomb. RT_MTT gives 43 even for green, the index expected of the colourless sprite above, and
// kinds with no picture here, such as RT_CLONER and RT_SUPER, give 0.
TEST(EffectLists, RhombPictureByKindAndColour) {
    struct Case {
        std::uint8_t kind, colour;
        std::int16_t picture;
    };
    const Case cases[] = {
        {RT_NORMAL, RC_RED, 2},    {RT_NORMAL, RC_WHITE, 6}, {RT_BOMB, RC_YELLOW, 15},
        {RT_MTT, RC_GREEN, 43},    {RT_TRG, RC_BLUE, 21},    {RT_MTTBOMB, RC_BLUE, 24},
        {RT_ARMOURED, RC_RED, 28}, {RT_SOLID, RC_NONE, 32},  {RT_PROTECTOR, RC_YELLOW, 53},
        {RT_CLONER, RC_RED, 0},    {RT_SUPER, RC_RED, 0},    {RT_NONE, RC_RED, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCommon::RhombPictureIndex(c.kind, c.colour), c.picture)
            << int(c.kind) << "/" << int(c.colour);
}

} // namespace
