/*
 * Pins down the byte layout of a level record and the check that tells usable records from
 * unusable ones. One record with recognisable values is encoded, then compared with expected bytes
 * at fixed offsets and, separately, decoded again. The last test spoils single fields of a plain
 * record and looks at whether a problem is reported.
 */
#include "core/LevelRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The larger numbers have bytes that all differ, so a swapped byte order or a shifted field shows:
// Stage 0x0102 must be stored as 02 01. Both floats have exact binary forms, so they can be
// compared for equality.
TLevelRecord DistinctRecord() {
    TLevelRecord r;
    r.Stage = 0x0102;
    r.LevelNo = 3;
    r.Spare = -2;
    r.RhombsCount = 0x0A0B;
    r.IsAddLevel = 1;
    r.Conditional = 1;
    r.AddLevelsCount = 0x0C0D;
    r.AddUp = 1;
    r.FirstDelay = 0x11223344;
    r.Period = 0x55667788;
    r.LayersPerAction = 0x99AA;
    r.RandomDropDelay = 7;
    r.BombPercent = 1.5f;
    r.Type2Percent = -4.25f;
    r.ColourSet = TByteSet::Of({1, 4, 9});
    r.Board[1][2] = TGameFieldCell{1, 1, 3, 6, 255};
    r.Board[30][30] = TGameFieldCell{0, 1, 2, 4, 0};
    return r;
}

std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more shifted by 24 would reach the sign bit.
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

TEST(LevelRecord, FieldsSitAtTheirFileOffsetsLittleEndian) {
    auto bytes = EncodeLevelFile({DistinctRecord()});
    // The test has to end here on a wrong size, because the lines below index the buffer up to
    // byte 4894.
    ASSERT_EQ(bytes.size(), 4900u);
    struct Expect {
        std::size_t offset;
        std::uint8_t value;
    };
    const Expect table[] = {
        {0, 0x02},
        {1, 0x01},
        {2, 3},
        {6, 0xFE},
        {7, 0xFF},
        {8, 0x0B},
        {9, 0x0A},
        {10, 1},
        {11, 1},
        {12, 0x0D},
        {13, 0x0C},
        {14, 1},
        {16, 0x44},
        {19, 0x11},
        {20, 0x88},
        {23, 0x55},
        {24, 0xAA},
        {25, 0x99},
        {26, 7},
        {60, 0x12}, // colours 1 and 4 in the first
                    // byte of the set
        {61, 0x02}, // colour 9 is bit 1 of the second byte
    };
    for (auto [offset, value] : table)
        EXPECT_EQ(bytes[offset], value) << "offset " << offset;
    float bomb;
    std::uint32_t bombBits = U32At(bytes, 28);
    std::memcpy(&bomb, &bombBits, 4);
    EXPECT_EQ(bomb, 1.5f);
    // Cell (row 1, column 2): 155 bytes a row, 5 a cell.
    const std::size_t cell = 92 + 155 + 10;
    EXPECT_EQ((std::vector<std::uint8_t>{bytes.begin() + cell, bytes.begin() + cell + 5}),
              (std::vector<std::uint8_t>{1, 1, 3, 6, 255}));
    EXPECT_EQ(bytes[92 + 4805 - 5 + 2], 2); // colour of the last cell
}

TEST(LevelRecord, DecodeGivesBackWhatWasEncoded) {
    auto original = DistinctRecord();
    auto bytes = EncodeLevelFile({original});
    EXPECT_EQ(DecodeLevelRecord(bytes.data()), original);
}

TEST(LevelRecord, ProblemNamesValuesThatWouldIndexOutOfRange) {
    struct Case {
        const char* what;
        void (*spoil)(TLevelRecord&);
        bool usable;
    };
    const Case cases[] = {
        {"plain", [](TLevelRecord&) {}, true},
        {"stage 0", [](TLevelRecord& r) { r.Stage = 0; }, true},
        {"stage 16", [](TLevelRecord& r) { r.Stage = 16; }, true},
        {"stage 17", [](TLevelRecord& r) { r.Stage = 17; }, false},
        {"white", [](TLevelRecord& r) { r.Board[5][6].Colour = RC_WHITE; }, true},
        {"colour 6", [](TLevelRecord& r) { r.Board[5][6].Colour = 6; }, false},
        {"protector", [](TLevelRecord& r) { r.Board[5][6].RombT = RT_PROTECTOR; }, true},
        {"kind 11", [](TLevelRecord& r) { r.Board[5][6].RombT = 11; }, false},
    };
    for (const auto& c : cases) {
        TLevelRecord r;
        // Each case starts from a new record with a usable stage, so only the spoiled field can
        // raise a problem. An empty answer means the record is usable.
        r.Stage = 1;
        c.spoil(r);
        EXPECT_EQ(LevelRecordProblem(r).empty(), c.usable) << c.what;
    }
}

} // namespace
