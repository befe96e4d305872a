/*
 * Checks how the level file becomes the list of levels, and how a stage and level number is turned
 * into an index in that list. Records are encoded in memory, written to a temporary folder as
 * levels.lvx and loaded from there; the numbering test fills the list directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/CommonUnit.h"
#include "support/TempFolder.h"

namespace {

TLevelRecord Main(std::uint16_t stageField = 1) {
    TLevelRecord r;
    r.Stage = stageField;
    r.LevelNo = 1;
    r.ColourSet = TByteSet::Of({RC_RED});
    r.Board[28][15] = TGameFieldCell{0, 1, RC_RED, RT_TRG, 0};
    return r;
}

TLevelRecord Add() {
    auto r = Main();
    r.IsAddLevel = 1;
    return r;
}

std::string FileOf(const std::vector<TLevelRecord>& records, std::size_t extraBytes = 0) {
    auto bytes = EncodeLevelFile(records);
    // The filler is added after the last whole record, so it looks like the start of another one.
    bytes.resize(bytes.size() + extraBytes, 0xAB);
    return {bytes.begin(), bytes.end()};
}

struct LevelsFile : ::testing::Test {
    TempAppFolder folder;
    std::unique_ptr<TCommon> common = std::make_unique<TCommon>();
};

TEST_F(LevelsFile, NoFileGivesNoLevels) {
    // A level left from before shows that loading empties the list even when there is no file.
    common->Levels.push_back(Main());
    common->LoadLevelsFromFile();
    EXPECT_TRUE(common->Levels.empty());
}

TEST_F(LevelsFile, ReadsEveryRecordInFileOrder) {
    std::vector<TLevelRecord> records{Main(3), Add(), Main(7)};
    folder.Write("levels.lvx", FileOf(records));
    common->LoadLevelsFromFile();
    EXPECT_EQ(common->Levels, records);
}

TEST_F(LevelsFile, RefusesAnUnusableRecordAndKeepsTheOthers) {
    auto broken = Main();
    broken.Board[20][15].Colour = 9;
    folder.Write("levels.lvx", FileOf({Main(1), broken, Main(2)}));
    common->LoadLevelsFromFile();
    ASSERT_EQ(common->Levels.size(), 2u);
    // The refused record leaves no gap: the third one in the file, known by its stage 2, moves up
    // to index 1.
    EXPECT_EQ(common->Levels[1].Stage, 2);
}

TEST_F(LevelsFile, IgnoresAPartialRecordAtTheEnd) {
    folder.Write("levels.lvx", FileOf({Main(), Main()}, 100));
    common->LoadLevelsFromFile();
    EXPECT_EQ(common->Levels.size(), 2u);
}

TEST_F(LevelsFile, MainLevelsAreNumberedByFileOrderFiveToAStage) {
    // 80 main levels whose own stage fields are all wrong, with an add level after every third.
    for (int n = 1; n <= 80; ++n) {
        common->Levels.push_back(Main(99));
        if (n % 3 == 0) common->Levels.push_back(Add());
    }
    struct Case {
        int stage, level, index;
    };
    // Level 1.4 is the fourth main level with one add level before it, so its index is 3 + 1 = 4.
    // Level 16.5 is the 80th, with 80 / 3 = 26 add levels before it. Numbers outside the campaign
    // or the stage give -1.
    const Case cases[] = {
        {1, 1, 0}, {1, 3, 2}, {1, 4, 4}, {2, 1, 6}, {16, 5, 80 + 26 - 1}, {17, 1, -1}, {0, 1, -1}, {1, 6, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common->FindMainLevel(c.stage, c.level), c.index) << c.stage << "." << c.level;
}

} // namespace
