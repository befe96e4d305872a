/*
 * Checks the high-score table, from a single 52-byte record up to the file hs.lst that holds such
 * records back to back. The record tests write and read bytes directly; the file tests pass tables
 * through AddNewHighScore, SaveHighScores and LoadHighScores and compare them as "name:score"
 * rows. The table holds at most ten entries, and a place of 255 means the score got none. An empty
 * table is saved as no file at all, and damaged input is trimmed and logged rather than refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ByteCodec.h"
#include "core/CommonUnit.h"
#include "tests/core/ProgramFolderTest.h"

namespace {

// Each text is a length byte followed by a fixed number of characters: 20, 6, 6 and 9. The name
// takes 21 bytes, and three more bring the score to offset 24, where it is stored lowest byte
// first. The sum is 24 + 4 + 7 + 7 + 10 = 52.
const std::vector<std::uint8_t> BoBytes = {
    2,    'B',  'o',  0,    0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0: Name
    0x0D, 0x0C, 0x0B, 0x0A,                                                               // 24: Score
    4,    'H',  'A',  'R',  'D', 0, 0,                                                    // 28: DiffText
    4,    '1',  '2',  '-',  '3', 0, 0,                                                    // 35: StartLev
    4,    '1',  '6',  '-',  '5', 0, 0, 0, 0, 0,                                           // 42: EndLev
};

// The same record as BoBytes in decoded form; the two must change together.
THighScoreRecord Bo() {
    return {"Bo", 0x0A0B0C0D, "HARD", "12-3", "16-5"};
}

// Entries differ only in name and score, so two with the same pair are equal in every field.
THighScoreRecord Entry(const std::string& name, std::uint32_t score) {
    return {name, score, "NORMAL", "1-1", "2-4"};
}

std::string Numbered(const char* prefix, std::size_t i) {
    std::string name = prefix;
    name += std::to_string(i);
    return name;
}

// Takes the bytes by value, so the caller's array stays as it was. An offset past the end throws.
std::vector<std::uint8_t> WithByte(std::vector<std::uint8_t> bytes, std::size_t offset, std::uint8_t value) {
    bytes.at(offset) = value;
    return bytes;
}

std::vector<std::uint8_t> Encode(const std::vector<THighScoreRecord>& records) {
    TByteWriter out;
    for (const THighScoreRecord& r : records)
        WriteHighScoreRecord(out, r);
    return out.TakeBytes();
}

// "name:score" of each entry, best first.
std::vector<std::string> Table(const std::vector<THighScoreRecord>& records) {
    std::vector<std::string> rows;
    for (const THighScoreRecord& r : records)
        rows.push_back(r.Name + ":" + std::to_string(r.Score));
    return rows;
}

// Names follow the order given, old0, old1 and so on, so a result shows where each entry went even
// among equal scores.
std::vector<THighScoreRecord> Scores(std::initializer_list<std::uint32_t> scores) {
    std::vector<THighScoreRecord> records;
    for (std::uint32_t s : scores)
        records.push_back(Entry(Numbered("old", records.size()), s));
    return records;
}

} // namespace

TEST(HighScoreRecord, MatchesTheStoredLayoutBothWays) {
    ASSERT_EQ(BoBytes.size(), HighScoreRecordSize);
    TByteWriter out;
    WriteHighScoreRecord(out, Bo());
    EXPECT_EQ(out.Bytes(), BoBytes);

    TByteReader in(BoBytes);
    std::vector<std::string> fixes;
    EXPECT_EQ(ReadHighScoreRecord(in, &fixes), Bo());
    EXPECT_TRUE(fixes.empty());
    // The reader must consume the full 52 bytes, or the next record in a file would be read from
    // the wrong offset.
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(HighScoreRecord, TextsAreKeptInsideTheirFields) {
    struct Case {
        std::size_t offset;
        std::uint8_t length;
        std::size_t expectedLength;
        std::string THighScoreRecord::*field;
        const char* fix;
    };
    // A length past its field is cut to the field's capacity: 7 in DiffText, one too many, becomes
    // 6, and 255 in Name becomes 20.
    const Case cases[] = {
        {0, 255, 20, &THighScoreRecord::Name, "Name length"},
        {28, 7, 6, &THighScoreRecord::DiffText, "DiffText length"},
        {35, 200, 6, &THighScoreRecord::StartLev, "StartLev length"},
        {42, 10, 9, &THighScoreRecord::EndLev, "EndLev length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fix);
        // Filling with 'z' makes the expected text the same wherever a length reaches. The four
        // length bytes are then set to 1, because 'z' itself is 122 and too long for each field;
        // the case spoils just one of them, so just one fix may be reported.
        std::vector<std::uint8_t> bytes(HighScoreRecordSize, 'z');
        for (std::size_t offset : {0u, 28u, 35u, 42u})
            bytes[offset] = 1;
        bytes[c.offset] = c.length;
        TByteReader in(bytes);
        std::vector<std::string> fixes;
        const THighScoreRecord r = ReadHighScoreRecord(in, &fixes);
        EXPECT_EQ(r.*c.field, std::string(c.expectedLength, 'z'));
        EXPECT_EQ(fixes, std::vector<std::string>{c.fix});
        EXPECT_EQ(r.Score, 0x7A7A7A7Au) << "the next field starts where it should";
    }
}

class HighScoresFile : public ProgramFolderTest {};

TEST_F(HighScoresFile, NewScoresTakeTheirPlaceBestFirst) {
    // A full table whose lowest score is 500: 501 gets index 9 and pushes out old9, while another
    // 500 would go below old9 and so gets no place.
    const auto full = Scores({1000, 900, 800, 700, 650, 600, 580, 560, 520, 500});
    struct Case {
        const char* what;
        std::vector<THighScoreRecord> table;
        std::uint32_t score;
        int place;
        std::vector<std::string> after;
    };
    // Equal scores stay above the newcomer: 300 against 500, 300, 300, 100 lands at index 3.
    const Case cases[] = {
        {"a game of no score", {}, 0, 255, {}},
        {"the first entry", {}, 40, 0, {"new:40"}},
        {"the best", Scores({500, 300}), 600, 0, {"new:600", "old0:500", "old1:300"}},
        {"between two", Scores({500, 300}), 400, 1, {"old0:500", "new:400", "old1:300"}},
        {"the lowest", Scores({500, 300}), 20, 2, {"old0:500", "old1:300", "new:20"}},
        {"a tie goes below",
         Scores({500, 300, 300, 100}),
         300,
         3,
         {"old0:500", "old1:300", "old2:300", "new:300", "old3:100"}},
        {"a tie with the tenth of a full table", full, 500, 255, Table(full)},
        {"just above the tenth",
         full,
         501,
         9,
         {"old0:1000", "old1:900", "old2:800", "old3:700", "old4:650", "old5:600", "old6:580", "old7:560",
          "old8:520", "new:501"}},
        {"the best of a full table",
         full,
         5000,
         0,
         {"new:5000", "old0:1000", "old1:900", "old2:800", "old3:700", "old4:650", "old5:600", "old6:580",
          "old7:560", "old8:520"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TCommon game;
        game.HighScores = c.table;
        // Puts the old table on disk first. AddNewHighScore has to store the new one itself, since
        // the test does not save again before reloading.
        game.SaveHighScores();
        game.ScoreRecord = Entry("new", c.score);
        EXPECT_EQ(int(game.AddNewHighScore()), c.place);
        EXPECT_EQ(Table(game.HighScores), c.after);
        TCommon reloaded;
        reloaded.LoadHighScores();
        EXPECT_EQ(reloaded.HighScores, game.HighScores);
        // No file is expected only in the first case, whose table stays empty.
        EXPECT_EQ(Exists("hs.lst"), !c.after.empty());
    }
}

TEST_F(HighScoresFile, AnIdenticalEarlierEntryIsThePlaceReported) {
    // The place is that of the first entry equal in every field, as the table window highlights it.
    Game->HighScores = {Entry("Ann", 900), Entry("Bob", 300)};
    // The new entry goes below its equal, at index 1, yet the reported place is 0 because the
    // earlier twin matches first.
    Game->ScoreRecord = Entry("Ann", 900);
    EXPECT_EQ(Game->AddNewHighScore(), 0);
    EXPECT_EQ(Table(Game->HighScores), (std::vector<std::string>{"Ann:900", "Ann:900", "Bob:300"}));
}

TEST_F(HighScoresFile, SortKeepsTheOrderOfEqualScores) {
    // b and d tie, as do a and c, and each pair must come out in the order it went in; an unstable
    // sort could swap them.
    Game->HighScores = {Entry("a", 100), Entry("b", 300), Entry("c", 100), Entry("d", 300), Entry("e", 200)};
    Game->SortHighScores();
    EXPECT_EQ(Table(Game->HighScores),
              (std::vector<std::string>{"b:300", "d:300", "e:200", "a:100", "c:100"}));
}

TEST_F(HighScoresFile, ClearingTheTableDeletesItsFile) {
    Game->HighScores = Scores({500, 300});
    Game->SaveHighScores();
    // The file is the encoded records and nothing else, with no header or count before them.
    ASSERT_EQ(ReadBytes("hs.lst"), Encode(Game->HighScores));
    Game->ClearHighScores();
    EXPECT_TRUE(Game->HighScores.empty());
    EXPECT_TRUE(Exists("hs.lst")) << "clearing alone does not touch the file";
    // Saving is the step that deletes: with an empty table it removes the file instead of writing
    // an empty one.
    Game->SaveHighScores();
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(HighScoresFile, MissingFileGivesAnEmptyTableAndCreatesNothing) {
    // An entry is put in first, to show that loading empties the table even when there is no file
    // to read.
    Game->HighScores = Scores({500});
    Game->LoadHighScores();
    EXPECT_TRUE(Game->HighScores.empty());
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(HighScoresFile, DamagedFilesLoadWhatTheyHoldWithoutTouchingTheFile) {
    // Two whole records and 30 bytes of a third make 134 bytes; the remainder of 30 is what the
    // log reports.
    std::vector<std::uint8_t> torn = Encode(Scores({500, 300}));
    torn.insert(torn.end(), BoBytes.begin(), BoBytes.begin() + 30);
    // Offset 28 is the length byte of DiffText, and 90 exceeds its 6 characters. The record is
    // still loaded, and its score 0x0A0B0C0D prints as 168496141.
    const std::vector<std::uint8_t> longTexts = WithByte(BoBytes, 28, 90);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        std::vector<std::string> table;
        std::vector<std::string> logged;
    };
    // The first ten whole records are kept: of twelve, the last two are dropped and counted in the
    // log. The log numbers records from 1, and an empty file logs nothing.
    const Case cases[] = {
        {"empty file", {}, {}, {}},
        {"shorter than one record",
         {BoBytes.begin(), BoBytes.end() - 1},
         {},
         {"LoadHighScores, partial record: 51 bytes"}},
        {"torn last record", torn, {"old0:500", "old1:300"}, {"LoadHighScores, partial record: 30 bytes"}},
        {"a text length past its field",
         longTexts,
         {"Bo:168496141"},
         {"LoadHighScores, record 1, DiffText length"}},
        {"more than ten entries",
         Encode(Scores({12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1})),
         {"old0:12", "old1:11", "old2:10", "old3:9", "old4:8", "old5:7", "old6:6", "old7:5", "old8:4",
          "old9:3"},
         {"LoadHighScores, scores beyond ten: 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("hs.lst", c.file);
        TCommon game;
        // Opened before the load, so that the messages it logs can be compared below.
        OpenEmptyErrorLog(game);
        game.LoadHighScores();
        EXPECT_EQ(Table(game.HighScores), c.table);
        EXPECT_EQ(LoggedMessages(game), c.logged);
        EXPECT_EQ(ReadBytes("hs.lst"), c.file) << "loading never rewrites the file";
    }
}
