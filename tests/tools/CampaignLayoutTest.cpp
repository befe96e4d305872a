// The campaign layout: where each level sits in the levels file, and the rules the game keys to
// a record index, checked on the file the build compiles and on files broken on purpose.
#include "tools/levelc/CampaignLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/CommonUnit.h"
#include "tools/levelc/LevelSource.h"

namespace {

// Compiles the level sources in the data folder into records, as one file. Callers must check the
// record count before indexing, since a failed compile is reported here but does not stop the
// test.
std::vector<TLevelRecord> BuiltCampaign() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VELTRIX_SOURCE_DIR) + "/data/levels"))
        if (entry.path().extension() == ".lvl") files.push_back(entry.path());
    // Directory order is unspecified, while the place of a record in the result depends on the
    // order of the sources, so the names are sorted first.
    std::sort(files.begin(), files.end());
    std::vector<TLevelSource> sources;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        sources.push_back({path.filename().string(), text.str()});
    }
    const TCompiledLevels compiled = CompileLevels(sources);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one. The message is evaluated only on failure, so front() is not
    // called on an empty list.
    EXPECT_TRUE(compiled.Ok()) << compiled.Errors.front();
    return compiled.Records;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

// Matches a part of a problem text, so a case needs to give only the record and the start of the
// rule.
bool Names(const std::vector<std::string>& problems, const std::string& message) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(message) != std::string::npos; });
}

// The values go in by position, so this must follow the field order of TGameFieldCell.
TGameFieldCell Rhomb(std::uint8_t colour, std::uint8_t kind) {
    return TGameFieldCell{0, 1, colour, kind, 0};
}

TEST(CampaignLayout, PutsEveryLevelTheGameKeysToARecordIndexWhereItsRuleActs) {
    const std::vector<TLayoutRecord>& layout = CampaignLayout();
    // Stops the test on a wrong count, because the indexes below go up to 138 and are not checked.
    ASSERT_EQ(layout.size(), CampaignRecordCount);
    EXPECT_EQ(
        std::count_if(layout.begin(), layout.end(), [](const TLayoutRecord& r) { return !r.IsAddLevel; }),
        80);
    // The levels whose index a rule of the game names, and the level each must be.
    const std::pair<int, const char*> keyed[] = {
        {0, "1.1"},    {4, "1.5"},    {10, "3.1"},   {14, "3.5"},   {19, "4.4"},   {20, "4.5"},
        {21, "5.1"},   {27, "6.2"},   {29, "6.4"},   {30, "6.5"},   {33, "7.1"},   {39, "7.3"},
        {43, "7.4"},   {48, "7.5"},   {50, "8.1"},   {62, "10.2"},  {71, "10.5"},  {82, "11.3"},
        {88, "11.5"},  {93, "12.1"},  {95, "12.3"},  {97, "12.5"},  {103, "14.1"}, {108, "14.2"},
        {126, "15.5"}, {128, "16.1"}, {129, "16.2"}, {132, "16.3"}, {135, "16.4"}, {138, "16.5"}};
    // A level added or removed early in the layout shifts the later indexes, and this loop then
    // names each rule that would act on the wrong level.
    for (const auto& [index, level] : keyed) {
        const TLayoutRecord& r = layout[std::size_t(index)];
        EXPECT_FALSE(r.IsAddLevel) << index;
        EXPECT_EQ(std::to_string(r.Stage) + "." + std::to_string(r.LevelNo), level) << index;
    }
    EXPECT_EQ(layout.back().MainIndex, 138) << "the file ends with the last level's add levels";
    // An add level by rule is one the game has a rule for; a timed one is one it has none for.
    int stage = 0, level = 0, mains = 0;
    // Main levels are numbered by counting them, five to a stage, and add levels do not advance
    // the count. The 6th main level gives stage (6 + 4) / 5 = 2 and level 5 % 5 + 1 = 1, so 2.1.
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const TLayoutRecord& r = layout[i];
        if (!r.IsAddLevel) {
            ++mains;
            stage = (mains + 4) / 5;
            level = (mains - 1) % 5 + 1;
            EXPECT_EQ(r.Stage, stage) << i;
            EXPECT_EQ(r.LevelNo, level) << i;
            continue;
        }
        // Ties the layout to the game's own answer in both directions: a rule missing from the
        // game and a rule missing from the layout both fail.
        EXPECT_EQ(TCommon::HasAddLevelRule(r.MainIndex, r.AddIndex), r.ByRule) << "record " << i;
    }
    // Record 127 is the first add level of 15.5, which is record 126.
    EXPECT_TRUE(layout[127].PushUp);
}

TEST(CampaignLayout, TheLevelsTheBuildCompilesKeepTheLayoutSoFar) {
    // RecordsPresent lets a campaign that is still shorter than the full count pass. The stricter
    // WholeFile check is added only once the count is reached.
    const std::vector<TLevelRecord> records = BuiltCampaign();
    ASSERT_GE(records.size(), 10u);
    const auto problems = CampaignLayoutProblems(records, TLayoutScope::RecordsPresent);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    if (records.size() == CampaignRecordCount) {
        EXPECT_TRUE(CampaignLayoutProblems(records, TLayoutScope::WholeFile).empty());
    }
}

// Each case breaks one rule in the levels the build compiles and names the record and the rule.
TEST(CampaignLayout, RefusesTheBuiltLevelsBrokenOneRuleAtATime) {
    const std::vector<TLevelRecord> built = BuiltCampaign();
    // The cases reach up to f[15], the add level of 3.5, so fewer than 16 records would be indexed
    // past the end.
    ASSERT_GE(built.size(), 16u) << "stages 1 to 3 are written";
    // breakIt changes a copy of the built records in place, and message is the text that one of
    // the resulting problems must contain.
    struct Case {
        const char* what;
        std::function<void(std::vector<TLevelRecord>&)> breakIt;
        const char* message;
    };
    // Changes only the kind and leaves colour and occupancy alone, so no rhomb loses its support
    // and the missing protectors are what gets reported.
    const auto clearProtectors = [](TLevelRecord& r) {
        for (auto& row : r.Board)
            for (auto& cell : row)
                if (cell.RombT == RT_PROTECTOR) cell.RombT = RT_NORMAL;
    };
    // Positions are Board[row][column], and messages print them in the same order. The cases lean
    // on the real boards, such as the goal at (21, 8) of 1.1, so editing those levels can call for
    // a change here. For 3.1, Colour % 4 + 1 turns 1 into 2 and 4 into 1, which never equals the
    // colour it started from.
    const Case cases[] = {
        {"1.5 without protectors", [&](auto& f) { clearProtectors(f[4]); },
         "record 4 (1.5): needs protectors"},
        {"a protector on 1.2", [](auto& f) { f[1].Board[28][15] = Rhomb(RC_RED, RT_PROTECTOR); },
         "record 1 (1.2): protectors only on"},
        {"a colour-taking rhomb before 3.1", [](auto& f) { f[3].Board[28][15] = Rhomb(RC_NONE, RT_MTT); },
         "record 3 (1.4): no colour-taking rhomb before level 3.1"},
        {"the first hint's goal moved", [](auto& f) { f[0].Board[21][8].RombT = RT_NORMAL; },
         "record 0 (1.1): needs a goal rhomb at (21, 8)"},
        {"the slope under it open", [](auto& f) { f[0].Board[25][12] = TGameFieldCell{}; },
         "record 0 (1.1): the slope below the hint's goal rhomb must be filled, (25, 12)"},
        {"3.1's colour-taking rhomb on another colour",
         [](auto& f) { f[10].Board[14][15].Colour = std::uint8_t(f[10].Board[12][15].Colour % 4 + 1); },
         "record 10 (3.1): the rhomb at (14, 15) must hold the colour"},
        {"3.5's wave on a timer",
         [](auto& f) {
             // The wave becomes a timed one with valid times, so the rule on FirstDelay and Period
             // does not add a complaint of its own.
             f[15].Conditional = 0;
             f[15].FirstDelay = f[15].Period = 1000;
         },
         "record 15 (add level 1 of 3.5): must be conditional"},
        {"3.5's wave without goals in its first action",
         [](auto& f) {
             // The goal rhombs of the wave become ordinary ones in place, so the board keeps its
             // shape.
             for (auto& row : f[15].Board)
                 for (auto& cell : row)
                     if (cell.RombT == RT_TRG) cell.RombT = RT_NORMAL;
             // The count of a main level includes the goals of its add levels. With the wave's
             // goals gone it is counted again from the main board alone, or RhombsCount would be
             // wrong as well.
             f[14].RhombsCount = 0;
             for (const auto& row : f[14].Board)
                 for (const auto& cell : row)
                     f[14].RhombsCount =
                         std::uint16_t(f[14].RhombsCount + (cell.Occupied && cell.RombT == RT_TRG));
         },
         "record 15 (add level 1 of 3.5): a goal wave must bring goal rhombs"},
        {"a goal count too high", [](auto& f) { ++f[12].RhombsCount; }, "record 12 (3.3): RhombsCount"},
        {"a rhomb in the air", [](auto& f) { f[2].Board[10][9] = Rhomb(RC_RED, RT_NORMAL); },
         "record 2 (1.3): a rhomb that rests on nothing at (10, 9)"},
        {"a rhomb in the entry", [](auto& f) { f[6].Board[5][14] = Rhomb(RC_RED, RT_NORMAL); },
         "record 6 (2.2): the entry area must stay clear"},
        {"a white bomb", [](auto& f) { f[7].Board[28][15] = Rhomb(RC_WHITE, RT_BOMB); },
         "record 7 (2.3): kind and colour do not go together at (28, 15)"},
        {"a landing tag", [](auto& f) { f[8].Board[28][15].LandingTag = 1; }, "record 8 (2.4): LandingTag"},
        {"a main level in an add level's place", [](auto& f) { f.insert(f.begin() + 15, f[13]); },
         "record 15 (add level 1 of 3.5): must be an add level"},
        {"an add level too many on 3.4", [](auto& f) { f[13].AddLevelsCount = 1; },
         "record 13 (3.4): must have 0 add levels, not 1"},
        {"a stage number off", [](auto& f) { f[9].Stage = 3; },
         "record 9 (2.5): Stage and LevelNo must be 2.5"},
        {"no figure colour", [](auto& f) { f[11].ColourSet.Clear(); }, "record 11 (3.2): ColourSet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy, so breaks do not pile up.
        std::vector<TLevelRecord> file = built;
        c.breakIt(file);
        const auto problems = CampaignLayoutProblems(file, TLayoutScope::RecordsPresent);
        // Looks for the message among all problems, since one break can upset several rules; the
        // inserted main level, for example, also shifts the records after it.
        EXPECT_TRUE(Names(problems, c.message)) << Joined(problems);
    }
    // Cutting to 16 records keeps the number in the message fixed however many levels are written
    // by now.
    const auto whole = CampaignLayoutProblems(std::vector<TLevelRecord>(built.begin(), built.begin() + 16),
                                              TLayoutScope::WholeFile);
    EXPECT_TRUE(Names(whole, "the levels file holds 16 records, the campaign 141")) << Joined(whole);
}

// A file of the campaign's shape with the protectors given, for the rules of the later stages.
std::vector<TLevelRecord> ShapedFile() {
    // Takes numbering, add level counts, timing and direction from the layout itself, so those
    // rules start out met. The boards hold no rhombs, so problems about missing content remain in
    // the list and the test must pick out the ones it means.
    std::vector<TLevelRecord> file;
    for (const TLayoutRecord& p : CampaignLayout()) {
        TLevelRecord r;
        r.Stage = std::uint16_t(p.Stage);
        r.LevelNo = std::uint16_t(p.LevelNo);
        r.IsAddLevel = p.IsAddLevel ? 1 : 0;
        r.AddLevelsCount = std::uint16_t(p.AddLevels);
        r.Conditional = p.ByRule ? 1 : 0;
        r.AddUp = p.PushUp ? 1 : 0;
        // Set on every record, so that timed add levels have the positive times they need; a case
        // that wants them missing clears them itself.
        r.FirstDelay = r.Period = 1000;
        r.ColourSet.Include(RC_RED);
        file.push_back(r);
    }
    return file;
}

TEST(CampaignLayout, NamesWhatTheKeyedLevelsOfTheLaterStagesLack) {
    using TProtectors = std::vector<std::pair<TPoint, std::uint8_t>>; // (column, row), colour
    // index is a record index, protectors are placed first, and change then runs on the same
    // record.
    struct Case {
        const char* what;
        int index;
        TProtectors protectors;
        std::function<void(TLevelRecord&)> change;
        const char* message; // "" when the level has what it needs
    };
    const auto none = [](TLevelRecord&) {};
    // Cells here are (column, row), while messages print (row, column): the cell {25, 18} that
    // completes 12.5 is the one reported as (18, 25). Some cases come in pairs, one lacking a
    // single protector and one complete, so both sides of the rule are tested. For 16.1 the blue
    // protector in row 21 lies outside rows 24..28, and adding one in row 27 satisfies the rule.
    const Case cases[] = {
        {"6.2 yellow only",
         27,
         {{{15, 28}, RC_YELLOW}},
         none,
         "record 27 (6.2): needs protectors of a colour other than yellow"},
        {"6.2 yellow and red", 27, {{{15, 28}, RC_YELLOW}, {{14, 27}, RC_RED}}, none, ""},
        {"6.4 no green", 29, {{{15, 28}, RC_RED}}, none, "record 29 (6.4): needs green protectors"},
        {"12.5 two named cells",
         97,
         {{{15, 20}, RC_RED}, {{5, 18}, RC_RED}},
         none,
         "record 97 (12.5): needs a protector at (18, 25)"},
        {"12.5 all three", 97, {{{15, 20}, RC_RED}, {{5, 18}, RC_RED}, {{25, 18}, RC_RED}}, none, ""},
        {"15.5 without row 23",
         126,
         {{{16, 15}, RC_RED}, {{16, 19}, RC_RED}},
         none,
         "record 126 (15.5): needs protectors in row 23"},
        {"16.1 blue high only",
         128,
         {{{15, 28}, RC_YELLOW}, {{16, 21}, RC_BLUE}},
         none,
         "record 128 (16.1): needs blue protectors in rows 24..28"},
        {"16.1 complete", 128, {{{15, 28}, RC_YELLOW}, {{14, 27}, RC_BLUE}, {{16, 21}, RC_BLUE}}, none, ""},
        {"15.5's rising layer without red",
         127,
         {{{15, 28}, RC_BLUE}},
         none,
         "record 127 (add level 1 of 15.5): its rising layer must bring red"},
        {"6.5's rising add level",
         32,
         {{{15, 28}, RC_RED}},
         none,
         "record 32 (add level 2 of 6.5): protectors only"},
        {"16.5's goal wave",
         140,
         {{{15, 28}, RC_BLUE}},
         none,
         "record 140 (add level 2 of 16.5): its wave must bring red or green"},
        {"a level of stage 13", 100, {{{15, 28}, RC_RED}}, none, "record 100 (13.3): protectors only"},
        {"16.3 without protectors", 132, {}, none, "record 132 (16.3): needs protectors"},
        {"a timed add level without its period",
         31,
         {},
         [](TLevelRecord& r) { r.Period = 0; },
         "record 31 (add level 1 of 6.5): a timed add level needs FirstDelay and Period > 0"},
        {"7.3's first add level by rule",
         40,
         {},
         [](TLevelRecord& r) { r.Conditional = 1; },
         "record 40 (add level 1 of 7.3): must be timed"},
        {"15.5's rising layer dropped in",
         127,
         {{{15, 28}, RC_RED}},
         [](TLevelRecord& r) { r.AddUp = 0; },
         "record 127 (add level 1 of 15.5): must be pushed up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TLevelRecord> file = ShapedFile();
        // The reference stays valid because the file does not grow or shrink after this.
        TLevelRecord& record = file[std::size_t(c.index)];
        // X is the column and Y the row, so {15, 28} lands on Board[28][15].
        for (const auto& [cell, colour] : c.protectors)
            record.Board[std::size_t(cell.Y)][std::size_t(cell.X)] = Rhomb(colour, RT_PROTECTOR);
        c.change(record);
        const auto problems = CampaignLayoutProblems(file, TLayoutScope::WholeFile);
        // The blank and bracket end the number, so record 12 can't be taken for record 128.
        const std::string name = "record " + std::to_string(c.index) + " (";
        // A complete level must have no problem that both starts with its record and mentions
        // protectors. Other complaints are let through, because the rest of the shaped file has
        // empty boards.
        if (*c.message)
            EXPECT_TRUE(Names(problems, c.message)) << Joined(problems);
        else
            for (const std::string& p : problems)
                EXPECT_TRUE(p.find("protector") == std::string::npos || p.find(name) != 0) << p;
    }
}

} // namespace
