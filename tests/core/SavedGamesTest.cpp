/*
 * Checks saved games from the bytes of one record up to the list the player is offered. Hand-made
 * bytes first pin the record's layout in both directions; the later tests can then build their
 * files with the program's own writer and damage single bytes at known offsets. Three pieces of
 * state recur: the file on disk, the list SavedGames, and the area SavedGame, which holds the one
 * game being played or resumed. Loading fills the list and clears the area, saving merges the area
 * into the list and writes it, and finding copies an entry to the area after checking it against
 * Levels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/ByteCodec.h"
#include "core/CommonUnit.h"
#include "platform/Files.h"
#include "tests/core/ProgramFolderTest.h"
#include "tests/support/SampleRecords.h"

namespace {

// Offsets of the record's parts, as the file lays them out.
constexpr std::size_t PlayerAt = 4;
// The player record's last poked byte is Difficulty at 4 + 58 = 62. Byte 63 is padding that must
// stay zero, which puts the score record on a multiple of four.
constexpr std::size_t ScoreAt = 64;
constexpr std::size_t LevelAt = 168;
// A level record takes 4900 bytes: the first runs from 168 to 5067, and this one from 5088 to
// 9987, directly before the board.
constexpr std::size_t AddLevelAt = 5088;
constexpr std::size_t FieldAt = 9988;
constexpr std::size_t LevelBoardAt = 92; // inside a level record
constexpr std::size_t CellBytes = 5;
// 31 cells of 5 bytes. A board has 31 rows too, so it takes 4805 bytes; in a level record it ends
// at 92 + 4805 = 4897, three bytes before the record does.
constexpr std::size_t RowBytes = 155;

// Turns a cell and a byte inside it into a file offset; nothing is range checked. Byte 0 is Wall,
// 1 Occupied, 2 Colour, 3 RombT. For the field's cell 28,15 the Occupied byte is 9988 + 28 * 155 +
// 15 * 5 + 1 = 14404.
std::size_t CellAt(std::size_t base, int row, int col, int byte) {
    return base + std::size_t(row) * RowBytes + std::size_t(col) * CellBytes + std::size_t(byte);
}

// Little-endian value written by hand into the fixture, independent of the codec under test.
void Poke(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value, int size) {
    // Lowest byte first: 0x1234 in two bytes becomes 34 12. The size may be 8 at most, since a
    // 64-bit value can't be shifted by 64 or more. The caller must keep at + size inside the
    // vector.
    for (int i = 0; i < size; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}
// Writes a length byte followed by the characters, without a terminating zero. The rest of the
// text's room keeps what it had, so in a zeroed fixture it stays zero.
void PokeText(std::vector<std::uint8_t>& bytes, std::size_t at, const std::string& text) {
    bytes[at] = std::uint8_t(text.size());
    std::memcpy(bytes.data() + at + 1, text.data(), text.size());
}

// Lays the records end to end with no header or count, so record n (from 0) starts at n *
// SavedGameRecordSize. The damage tests rely on this to aim at one record.
std::vector<std::uint8_t> Encode(const std::vector<TSavedGameRecord>& records) {
    TByteWriter out;
    for (const TSavedGameRecord& r : records)
        WriteSavedGameRecord(out, r);
    return out.TakeBytes();
}

// Keeps order and duplicates, so comparing the result checks the sequence of the list and not just
// who is in it.
std::vector<std::string> Names(const std::vector<TSavedGameRecord>& records) {
    std::vector<std::string> names;
    for (const TSavedGameRecord& r : records)
        names.push_back(r.Player.Name);
    return names;
}

} // namespace

// Compares the writer with bytes placed by hand, then gives those same bytes to the reader. A
// mistake made alike in writer and reader would pass a plain round trip, but not this. Offsets
// that are not poked must come out as zero, padding included.
TEST(SavedGameRecord, LaysEveryFieldAtItsOffset) {
    std::vector<std::uint8_t> expected(SavedGameRecordSize, 0);
    Poke(expected, 0, 1, 1); // Valid
    Poke(expected, 1, 0, 1); // AtLevelEnd
    // The player record.
    PokeText(expected, PlayerAt + 0, "Ann");
    Poke(expected, PlayerAt + 28, 4, 1);  // Lives
    Poke(expected, PlayerAt + 30, 3, 2);  // MaxStage
    Poke(expected, PlayerAt + 32, 2, 2);  // MaxLevel
    // The six values start at byte 38, which is no multiple of four, and end at 61, right before
    // Difficulty. Inside the player record nothing is padded for alignment.
    for (std::size_t i = 0; i < 6; ++i) { // Progress
        const std::uint32_t progress[6] = {1, 1, 3, 2, 1, 1};
        Poke(expected, PlayerAt + 34 + 4 * i, progress[i], 4);
    }
    Poke(expected, PlayerAt + 58, DL_NORMAL, 1);
    // The score record.
    PokeText(expected, ScoreAt + 0, "Ann");
    Poke(expected, ScoreAt + 24, 123456, 4);
    // One length byte and six letters fill 28 to 34 exactly, so the next text begins at 35.
    PokeText(expected, ScoreAt + 28, "NORMAL");
    PokeText(expected, ScoreAt + 35, "1-1");
    // The game's own fields.
    Poke(expected, 120, 0x0B, 4);                                     // MainIndex
    Poke(expected, 124, 2, 4);                                        // AddIndex
    // The double is stored as its IEEE bits: 2.5 is 0x4004000000000000, so only bytes 134 (04) and
    // 135 (40) differ from zero.
    Poke(expected, 128, std::bit_cast<std::uint64_t>(2.5), 8);        // SpeedLevel
    Poke(expected, 136, 31, 4);                                       // InitialRhombsCount
    // Four different bytes, so a wrong byte order can't pass; the file holds 04 03 02 01.
    Poke(expected, 140, 0x01020304, 4);                               // RhombsDestroyed
    Poke(expected, 144, 77, 4);                                       // TargetsDestroyed
    Poke(expected, 148, 9, 4);                                        // Combos
    Poke(expected, 152, 5, 1);                                        // MaxCombo
    Poke(expected, 153, 1, 1);                                        // StageTimerOn
    Poke(expected, 156, 0x00ABCDEF, 4);                               // StageTime
    Poke(expected, 160, 0x1234, 2);                                   // TimeBonus
    Poke(expected, 164, 99999, 4);                                    // StageScore
    Poke(expected, LevelAt + 0, 3, 2);                                // Level.Stage
    Poke(expected, LevelAt + 2, 2, 2);                                // Level.LevelNo
    Poke(expected, LevelAt + 8, 17, 2);                               // Level.RhombsCount
    Poke(expected, LevelAt + 12, 2, 2);                               // Level.AddLevelsCount
    // One bit per colour, the bit number being the colour: 2 + 4 + 16 = 22.
    Poke(expected, LevelAt + 60, 0b10110, 1);                         // Level.ColourSet {1, 2, 4}
    Poke(expected, CellAt(LevelAt + LevelBoardAt, 20, 9, 1), 1, 1);   // Occupied
    Poke(expected, CellAt(LevelAt + LevelBoardAt, 20, 9, 2), 3, 1);   // Colour
    Poke(expected, CellAt(LevelAt + LevelBoardAt, 20, 9, 3), 2, 1);   // RombT
    Poke(expected, 5068, 1, 1);                                       // LevelDropDone
    // The same index as MainIndex, 11. Tests that resume this sample therefore have to put level
    // 3.2 at Levels[11].
    Poke(expected, 5072, 0x0B, 4);                                    // LevelIndex
    Poke(expected, 5076, 0xA0B0C0D0, 4);                              // AddTimerStart
    Poke(expected, 5080, 4000, 4);                                    // LastAddTime
    Poke(expected, 5084, 1, 1);                                       // AddTimerStarted
    Poke(expected, 5085, 1, 1);                                       // AddAlternate
    Poke(expected, AddLevelAt + 10, 1, 1);                            // AddLevel.IsAddLevel
    Poke(expected, AddLevelAt + 24, 3, 2);                            // AddLevel.LayersPerAction
    Poke(expected, CellAt(AddLevelAt + LevelBoardAt, 1, 1, 1), 1, 1); // Occupied
    Poke(expected, CellAt(AddLevelAt + LevelBoardAt, 1, 1, 2), 1, 1); // Colour
    Poke(expected, CellAt(AddLevelAt + LevelBoardAt, 1, 1, 3), 1, 1); // RombT
    Poke(expected, CellAt(FieldAt, 0, 0, 0), 1, 1);                   // Wall
    Poke(expected, CellAt(FieldAt, 28, 15, 1), 1, 1);                 // Occupied
    Poke(expected, CellAt(FieldAt, 28, 15, 2), 4, 1);                 // Colour
    Poke(expected, CellAt(FieldAt, 28, 15, 3), 4, 1);                 // RombT
    // The last cell ends 7 reserved bytes before the end.
    ASSERT_EQ(CellAt(FieldAt, 30, 30, 5) + 7, SavedGameRecordSize);

    const std::vector<std::uint8_t> written = Encode({MidLevelGame()});
    // Must be an assertion that stops the test, because the loop below indexes both vectors by the
    // expected size.
    ASSERT_EQ(written.size(), SavedGameRecordSize);
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(int(written[i]), int(expected[i])) << "byte " << i;

    // Reads the hand-made bytes, not the ones just written, so the reader is judged independently
    // of the writer.
    TByteReader in(expected);
    const TSavedGameReading read = ReadSavedGameRecord(in);
    EXPECT_EQ(read.Refusal, "");
    EXPECT_TRUE(read.Repairs.empty());
    EXPECT_EQ(read.Record, MidLevelGame());
    // The reader must consume the trailing reserved bytes as well, or the next record of a file
    // would start 7 bytes too early.
    EXPECT_EQ(in.Remaining(), 0u);
}

// ----- The file -------------------------------------------------------------------------------

class SavedGamesFile : public ProgramFolderTest {
  protected:
    // Starts each test with an empty log, so a comparison with LoggedMessages sees just what that
    // test caused. A derived fixture with its own SetUp has to call this one.
    void SetUp() override { OpenEmptyErrorLog(*Game); }
    static constexpr const char* File = "sgames.sgx";
};

TEST_F(SavedGamesFile, AMissingFileLeavesNoGameAndAnEmptyListDeletesTheFile) {
    // Both the area and the list are filled beforehand, to show that a load drops old contents
    // even when there is no file to read.
    Game->SavedGame = MidLevelGame();
    Game->SavedGames = {MidLevelGame("Old")};
    Game->LoadSavedGames();
    EXPECT_TRUE(Game->SavedGames.empty());
    EXPECT_EQ(Game->SavedGame.Valid, 0);

    // Quitting from the main menu with nothing saved writes nothing.
    Game->ScreenType = ST_MAINMENU;
    Game->SaveGames();
    EXPECT_FALSE(Exists(File));

    WriteBytes(File, Encode({MidLevelGame("Ann")}));
    Game->LoadSavedGames();
    Game->DeleteSavedGame("Ann");
    EXPECT_FALSE(Exists(File)) << "the last saved game deleted removes the file at once";
    // Neither the missing file nor the removal of the last one counts as an error.
    EXPECT_TRUE(LoggedMessages(*Game).empty());
}

TEST_F(SavedGamesFile, EveryRecordReadIsValidAndWrittenBackInOrder) {
    TSavedGameRecord ann = MidLevelGame("Ann");
    ann.Valid = 0; // a file's records hold games whatever their flag says
    WriteBytes(File, Encode({ann, MidLevelGame("Bob")}));
    Game->LoadSavedGames();
    ASSERT_EQ(Names(Game->SavedGames), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(Game->SavedGames[0].Valid, 1);
    EXPECT_EQ(Game->SavedGames[1], MidLevelGame("Bob"));

    Game->SaveGames();
    // The expected Ann has Valid 1 although the file read had 0: the load sets the flag, and the
    // next save stores it.
    EXPECT_EQ(ReadBytes(File), Encode({MidLevelGame("Ann"), MidLevelGame("Bob")}));
    // Written through a temporary file that does not stay behind.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{File}));
}

// One situation for SaveGames: the list before, the state of the area and the screen, and the list
// after.
struct TListCase {
    const char* Name;
    std::vector<std::string> Before;
    bool AreaValid;
    std::uint8_t Screen;
    std::vector<std::string> After; // the area is "Ann", score 5
    // True when the first "Ann" of the list afterwards is the area's game, whether it replaced an
    // entry or was added.
    bool AnnReplaced;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const TListCase& c, std::ostream* os) {
    *os << c.Name;
}

class SavedGamesList : public SavedGamesFile, public ::testing::WithParamInterface<TListCase> {};

// Only the area's player's entry is replaced; a game is added only from the game screen.
TEST_P(SavedGamesList, SaveGamesPutsTheAreaIntoTheList) {
    const TListCase& c = GetParam();
    for (const std::string& name : c.Before)
        Game->SavedGames.push_back(MidLevelGame(name));
    Game->SavedGame = MidLevelGame("Ann");
    // The sample's score is 123456, so a 5 in the list can only have come from the area.
    Game->SavedGame.Score.Score = 5;
    Game->SavedGame.Valid = c.AreaValid;
    Game->ScreenType = c.Screen;

    Game->SaveGames();
    ASSERT_EQ(Names(Game->SavedGames), c.After);
    EXPECT_EQ(Exists(File), !c.After.empty());
    // Marks the first "Ann" only. For {"Ann", "Ann"} the first must score 5 and the second must
    // keep 123456; isTheArea has to be worked out before the flag is cleared.
    bool firstAnn = true;
    for (const TSavedGameRecord& s : Game->SavedGames) {
        const bool isTheArea = s.Player.Name == "Ann" && firstAnn && c.AnnReplaced;
        if (s.Player.Name == "Ann") firstAnn = false;
        EXPECT_EQ(s.Score.Score, isTheArea ? 5u : 123456u) << s.Player.Name;
    }
    if (!c.After.empty()) {
        Game->LoadSavedGames();
        EXPECT_EQ(Names(Game->SavedGames), c.After) << "the file holds the list";
    }
}

// An entry of the same name is replaced from any screen tried here, as OwnEntryFromTheMenu shows,
// while a name not yet listed is added at the end only with ST_GAME. An area whose Valid is 0
// changes nothing. The last argument turns each case's name into the test's name, so the names
// must differ and contain letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedGamesList,
    ::testing::Values(
        TListCase{"EmptyFromTheGame", {}, true, ST_GAME, {"Ann"}, true},
        TListCase{"EmptyFromTheMenu", {}, true, ST_MAINMENU, {}, false},
        TListCase{"InvalidArea", {"Bob"}, false, ST_GAME, {"Bob"}, false},
        TListCase{"OtherPlayerFromTheGame", {"Bob"}, true, ST_GAME, {"Bob", "Ann"}, true},
        TListCase{"OtherPlayerFromTheMenu", {"Bob"}, true, ST_MAINMENU, {"Bob"}, false},
        TListCase{"OwnEntryFromTheMenu", {"Bob", "Ann", "Cy"}, true, ST_MAINMENU, {"Bob", "Ann", "Cy"}, true},
        TListCase{"NameCaseCounts", {"ANN"}, true, ST_GAME, {"ANN", "Ann"}, true},
        TListCase{"FirstOfTwoReplaced", {"Ann", "Ann"}, true, ST_GAME, {"Ann", "Ann"}, true}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(SavedGamesFile, FindCopiesTheFirstEntryOfTheExactNameAndDeleteRemovesEveryOne) {
    // FindSavedGame checks a game against Levels before offering it. The sample has main index 11
    // and add index 2, so level 11 must be 3.2 and indexes up to 13 must exist.
    Game->Levels.resize(40);
    TSavedGameRecord second = MidLevelGame("Ann");
    // Gives the second Ann another score, so the comparison after the find tells which of the two
    // was copied.
    second.Score.Score = 2;
    Game->SavedGames = {MidLevelGame("Bob"), MidLevelGame("Ann"), second, MidLevelGame("Cy")};
    Game->Levels[11].Stage = 3;
    Game->Levels[11].LevelNo = 2;
    for (std::size_t i : {12u, 13u})
        Game->Levels[i].IsAddLevel = 1;

    // A different player in the area makes a failed search visible: had it copied or cleared
    // anything, the name would no longer be "Zed".
    Game->SavedGame = MidLevelGame("Zed");
    EXPECT_FALSE(Game->FindSavedGame("ann"));
    EXPECT_FALSE(Game->FindSavedGame("Dan"));
    EXPECT_EQ(Game->SavedGame.Player.Name, "Zed") << "the area is left as it was";
    ASSERT_TRUE(Game->FindSavedGame("Ann"));
    EXPECT_EQ(Game->SavedGame, MidLevelGame("Ann"));

    Game->DeleteSavedGame("Dan");
    EXPECT_EQ(Names(Game->SavedGames), (std::vector<std::string>{"Bob", "Ann", "Ann", "Cy"}));
    EXPECT_FALSE(Exists(File)) << "nothing deleted, nothing written";
    // One call removes both Anns, unlike the save, which replaces only the first.
    Game->DeleteSavedGame("Ann");
    EXPECT_EQ(Names(Game->SavedGames), (std::vector<std::string>{"Bob", "Cy"}));
    EXPECT_EQ(Game->SavedGame.Valid, 0) << "the area's copy of the deleted game goes with it";
    Game->LoadSavedGames();
    EXPECT_EQ(Names(Game->SavedGames), (std::vector<std::string>{"Bob", "Cy"})) << "written at once";
    EXPECT_TRUE(LoggedMessages(*Game).empty());
}

// The continue window's No: the game is deleted and the games are written; a game begun after it
// and left before its first capture must not bring the declined game back.
TEST_F(SavedGamesFile, ADeclinedGameStaysDeleted) {
    WriteBytes(File, Encode({MidLevelGame("Ann"), MidLevelGame("Bob")}));
    Game->LoadSavedGames();
    // Index 11 plus add index 2 gives 13, so 14 levels are just enough for the game to be found.
    Game->Levels.resize(14);
    Game->Levels[11].Stage = 3;
    Game->Levels[11].LevelNo = 2;
    ASSERT_TRUE(Game->FindSavedGame("Ann"));
    Game->ScreenType = ST_NAMEENTRY;
    // The name comes from the area itself, and the same call marks that area invalid. This is what
    // the later save depends on.
    Game->DeleteSavedGame(Game->SavedGame.Player.Name);
    Game->SaveGames();
    // On the game screen a valid area would be added to the list again. Only its cleared Valid
    // keeps Ann out here.
    Game->ScreenType = ST_GAME; // the new game's start drop: nothing captured yet
    Game->SaveGames();
    Game->LoadSavedGames();
    EXPECT_EQ(Names(Game->SavedGames), (std::vector<std::string>{"Bob"}));
    EXPECT_FALSE(Game->FindSavedGame("Ann"));
}

// Deleting a listed player deletes their saved game, in the list, the area and the file; a new
// player of the same name is not offered it.
TEST_F(SavedGamesFile, ADeletedPlayersGameGoesWithThePlayerList) {
    Game->Players = {PlayerNamed("Ann"), PlayerNamed("Bob")};
    WriteBytes(File, Encode({MidLevelGame("Ann"), MidLevelGame("Bob")}));
    Game->LoadSavedGames();
    // Has to come after the load, which clears the area.
    Game->SavedGame = MidLevelGame("Ann");
    Game->Player = PlayerNamed("Ann");

    // Erasing the entry touches only the list of players; Ann's game goes when SavePlayers runs
    // and finds no player of that name.
    Game->Players.erase(Game->Players.begin()); // the name entry's delete
    Game->SavePlayers();                        // the delete question's Yes writes the list
    EXPECT_EQ(Names(Game->SavedGames), (std::vector<std::string>{"Bob"}));
    EXPECT_EQ(Game->SavedGame.Valid, 0);
    Game->LoadSavedGames();
    EXPECT_EQ(Names(Game->SavedGames), (std::vector<std::string>{"Bob"}));

    // The name is listed again, so SavePlayers would now keep a game of Ann's; there is none left
    // to find.
    Game->Players.push_back(PlayerNamed("Ann"));
    Game->SavePlayers();
    EXPECT_FALSE(Game->FindSavedGame("Ann"));
    EXPECT_EQ(Names(Game->SavedGames), (std::vector<std::string>{"Bob"}));
}

// ----- Damaged files ----------------------------------------------------------------------------

struct TBadValue {
    const char* Name;
    // Counted from the start of a record, not of the file.
    std::size_t Offset;
    std::uint64_t Value;
    int Size;
    const char* Logged; // after "LoadSavedGames, record 2: "
};

void PrintTo(const TBadValue& c, std::ostream* os) {
    *os << c.Name;
}

class SavedGameBadValue : public SavedGamesFile, public ::testing::WithParamInterface<TBadValue> {};

// The damaged record is the middle one of three, so the test shows that reading goes on after a
// refusal and that the next record is still found at its place.
TEST_P(SavedGameBadValue, RefusesTheRecordAndKeepsTheOthers) {
    const TBadValue& c = GetParam();
    std::vector<std::uint8_t> bytes = Encode({MidLevelGame("Ann"), MidLevelGame("Bob"), MidLevelGame("Cy")});
    // Skipping one whole record lands in Bob's: the Lives byte, for example, is at 14800 + 32 =
    // 14832 in the file.
    Poke(bytes, SavedGameRecordSize + c.Offset, c.Value, c.Size);
    WriteBytes(File, bytes);

    Game->LoadSavedGames();
    EXPECT_EQ(Names(Game->SavedGames), (std::vector<std::string>{"Ann", "Cy"}));
    const std::string logged = std::string("LoadSavedGames, record 2: ") + c.Logged;
    // A message longer than the log's limit would fail the next comparison for the wrong reason,
    // so the length is checked first.
    ASSERT_LE(logged.size(), TCommon::ErrorMsgLength) << "the log keeps the whole message";
    EXPECT_EQ(LoggedMessages(*Game), std::vector<std::string>{logged});
    EXPECT_EQ(ReadBytes(File), bytes) << "loading never changes the file";
}

// Each case breaks one field, and the message names the value as read. Indexes are signed:
// 0xFFFFFFFF reads as -1 and 0x80000000 as -2147483648. For the add index -1 is the value for no
// add level, so 0 and -2 are refused but -1 is not listed. The goal count of 16 is refused because
// the sample still has 17 targets left. In the cell messages the row comes before the column.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedGameBadValue,
    ::testing::Values(TBadValue{"NameLength", PlayerAt, 21, 1, "player Name length"},
                      TBadValue{"NameLengthPastItsRoom", PlayerAt, 200, 1, "player Name length"},
                      TBadValue{"ScoreNameLength", ScoreAt, 23, 1, "score Name length"},
                      TBadValue{"NoLives", PlayerAt + 28, 0, 1, "player Lives: 0"},
                      TBadValue{"SixLives", PlayerAt + 28, 6, 1, "player Lives: 6"},
                      TBadValue{"NoDifficulty", PlayerAt + 58, 0, 1, "player Difficulty: 0"},
                      TBadValue{"DifficultyFour", PlayerAt + 58, 4, 1, "player Difficulty: 4"},
                      TBadValue{"StageZero", LevelAt, 0, 2, "stage 0"},
                      TBadValue{"StageSeventeen", LevelAt, 17, 2, "stage 17"},
                      TBadValue{"LevelZero", LevelAt + 2, 0, 2, "level 0"},
                      TBadValue{"LevelSix", LevelAt + 2, 6, 2, "level 6"},
                      TBadValue{"LevelEndFlag", 1, 2, 1, "level end flag 2"},
                      TBadValue{"MainIndexNegative", 120, 0xFFFFFFFF, 4, "main index -1"},
                      TBadValue{"LevelIndexNegative", 5072, 0x80000000, 4, "level index -2147483648"},
                      TBadValue{"AddIndexZero", 124, 0, 4, "add index 0"},
                      TBadValue{"AddIndexBelowNone", 124, 0xFFFFFFFE, 4, "add index -2"},
                      TBadValue{"SpeedLevelNaN", 128, std::bit_cast<std::uint64_t>(std::nan("")), 8,
                                "speed level"},
                      TBadValue{"GoalCountBeyondTheBar", 136, 70000, 4, "goal count 70000"},
                      TBadValue{"GoalCountBelowTheGoal", 136, 16, 4, "goal count 16"},
                      TBadValue{"BoardColour", CellAt(FieldAt, 14, 3, 2), 6, 1, "board cell 14,3 colour 6"},
                      TBadValue{"BoardKind", CellAt(FieldAt, 30, 30, 3), 11, 1, "board cell 30,30 kind 11"},
                      TBadValue{"LevelBoardColour", CellAt(LevelAt + LevelBoardAt, 2, 5, 2), 9, 1,
                                "level cell 2,5 colour 9"},
                      TBadValue{"AddLevelBoardKind", CellAt(AddLevelAt + LevelBoardAt, 7, 7, 3), 200, 1,
                                "add cell 7,7 kind 200"}),
    [](const auto& p) { return std::string(p.param.Name); });

// Values that other code only reads are brought into range and the record stays.
TEST_F(SavedGamesFile, ProgressOutOfRangeIsRepairedAndLogged) {
    // Contrast with the refused values above: MaxStage 40 is lowered to 16 and the game stays in
    // the list, although a level's stage of 17 costs the whole record. The log gives the value
    // found, not the repaired one.
    std::vector<std::uint8_t> bytes = Encode({MidLevelGame("Ann")});
    Poke(bytes, PlayerAt + 30, 40, 2); // MaxStage
    WriteBytes(File, bytes);
    Game->LoadSavedGames();
    ASSERT_EQ(Game->SavedGames.size(), 1u);
    EXPECT_EQ(Game->SavedGames[0].Player.MaxStage, 16);
    EXPECT_EQ(LoggedMessages(*Game),
              std::vector<std::string>{"LoadSavedGames, record 1: player MaxStage: 40"});
}

// A file cut anywhere inside its last record (a torn write of another program, a full disk)
// keeps every record before it and is not deleted.
TEST_F(SavedGamesFile, AFileCutInsideItsLastRecordKeepsTheRecordsBeforeIt) {
    const std::vector<std::uint8_t> whole =
        Encode({MidLevelGame("Ann"), MidLevelGame("Bob"), MidLevelGame("Cy")});
    WriteBytes(File, whole);
    const std::string path = Folder.Path(File);
    const std::size_t kept = 2 * SavedGameRecordSize;
    // The error log is written at every entry; it watches a few of the cuts.
    Game->ErrorLogActive = false;
    // The file shrinks by one byte a pass, from 44399 bytes down to 29600. The counter is
    // unsigned, so a condition such as cut >= 0 would never end the loop; the break at 0 does.
    for (std::size_t cut = SavedGameRecordSize - 1;; --cut) {
        std::filesystem::resize_file(path, kept + cut);
        // The watched cuts are the ends of the range (14799 and 0), a single byte, the four bytes
        // before the player record, and 9987 bytes, just short of the board.
        const bool watched =
            cut == 0 || cut == 1 || cut == 4 || cut == 9987 || cut == SavedGameRecordSize - 1;
        // Opening empties the log, so the comparison sees the messages of this one load.
        if (watched) OpenEmptyErrorLog(*Game);
        Game->LoadSavedGames();
        ASSERT_EQ(Names(Game->SavedGames), (std::vector<std::string>{"Ann", "Bob"})) << "cut at " << cut;
        ASSERT_TRUE(Exists(File)) << "cut at " << cut;
        if (watched) {
            // With nothing left of the third record the file is simply two whole records, and no
            // message is due.
            const std::vector<std::string> expected =
                cut == 0 ? std::vector<std::string>{}
                         : std::vector<std::string>{"LoadSavedGames, partial record: " + std::to_string(cut) +
                                                    " bytes"};
            EXPECT_EQ(LoggedMessages(*Game), expected) << "cut at " << cut;
            Game->ErrorLogActive = false;
        }
        if (cut == 0) break;
    }
    // After the loop the last load has read exactly two records; the second is compared in full,
    // not by name alone.
    EXPECT_EQ(Game->SavedGames[1], MidLevelGame("Bob"));
    EXPECT_EQ(ReadBytes(File),
              std::vector<std::uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(kept)));
}

// ----- Against the levels file ------------------------------------------------------------------

struct TLevelsCase {
    const char* Name;
    // A plain function pointer, which a lambda converts to as long as it captures nothing.
    void (*Change)(TSavedGameRecord&);
    const char* Logged; // "" when the game is found
};

void PrintTo(const TLevelsCase& c, std::ostream* os) {
    *os << c.Name;
}

class SavedGameLevels : public SavedGamesFile, public ::testing::WithParamInterface<TLevelsCase> {
  protected:
    // Main levels at 0..10 (3.2 at 10 has two add levels at 11 and 12), main level 13 last.
    void SetUp() override {
        // Opens the log first; without it the expected messages could not be read back.
        SavedGamesFile::SetUp();
        Game->Levels.resize(14);
        Game->Levels[10].Stage = 3;
        Game->Levels[10].LevelNo = 2;
        Game->Levels[11].IsAddLevel = 1;
        Game->Levels[12].IsAddLevel = 1;
    }
};

TEST_P(SavedGameLevels, AGameThatDoesNotFitTheLevelsFileIsNotOffered) {
    const TLevelsCase& c = GetParam();
    TSavedGameRecord s = MidLevelGame("Ann");
    // Moves the sample from index 11 to 10, where this fixture keeps level 3.2; each case then
    // changes a game that fits.
    s.MainIndex = s.LevelIndex = 10;
    c.Change(s);
    Game->SavedGames = {s};
    Game->SavedGame = MidLevelGame("Zed");
    // A refusal must leave three things alone: the area keeps Zed, the list keeps the game, and
    // the log gets exactly one message.
    const bool found = Game->FindSavedGame("Ann");
    EXPECT_EQ(found, std::string(c.Logged).empty());
    EXPECT_EQ(Game->SavedGame.Player.Name, found ? "Ann" : "Zed");
    const auto logged = LoggedMessages(*Game);
    EXPECT_EQ(logged, found ? std::vector<std::string>{} : std::vector<std::string>{c.Logged});
    EXPECT_EQ(Game->SavedGames.size(), 1u) << "kept for a levels file that fits it";
}

// There are 14 levels, so 13 is the last index and 14 the first one refused. A game in play needs
// MainIndex at a main level, and the level at LevelIndex must have the stage and number stored in
// the game. At a level end only LevelIndex counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedGameLevels,
    ::testing::Values(TLevelsCase{"Fits", [](TSavedGameRecord&) {}, ""},
                      TLevelsCase{"LastAddLevel", [](TSavedGameRecord& s) { s.AddIndex = 2; }, ""},
                      TLevelsCase{"NoAddLevel", [](TSavedGameRecord& s) { s.AddIndex = -1; }, ""},
                      TLevelsCase{"AddIndexBeyondItsAddLevels", [](TSavedGameRecord& s) { s.AddIndex = 3; },
                                  "FindSavedGame, add index 3"},
                      TLevelsCase{"AddLevelsBeyondTheFile",
                                  [](TSavedGameRecord& s) {
                                      // Five add levels let add index 4 pass the game's own count,
                                      // but 10 + 4 = 14 lies past the last level.
                                      s.Level.AddLevelsCount = 5;
                                      s.AddIndex = 4;
                                  },
                                  "FindSavedGame, add index 4"},
                      TLevelsCase{"MainIndexBeyondTheFile", [](TSavedGameRecord& s) { s.MainIndex = 14; },
                                  "FindSavedGame, main index 14"},
                      TLevelsCase{"MainIndexAtAnAddLevel", [](TSavedGameRecord& s) { s.MainIndex = 11; },
                                  "FindSavedGame, main index 11"},
                      TLevelsCase{"LevelIndexBeyondTheFile", [](TSavedGameRecord& s) { s.LevelIndex = 99; },
                                  "FindSavedGame, level index 99"},
                      TLevelsCase{"AnotherLevelAtTheIndex",
                                  [](TSavedGameRecord& s) { s.LevelIndex = s.MainIndex = 9; },
                                  "FindSavedGame, level index 9 is not 3.2"},
                      TLevelsCase{"LevelEndResumesByItsIndexAlone",
                                  [](TSavedGameRecord& s) {
                                      s.AtLevelEnd = 1;
                                      s.LevelIndex = 13;
                                      // Far outside the file, to show that MainIndex is not looked
                                      // at for a game saved at a level end.
                                      s.MainIndex = 99;
                                  },
                                  ""},
                      TLevelsCase{"LevelEndIndexBeyondTheFile",
                                  [](TSavedGameRecord& s) {
                                      s.AtLevelEnd = 1;
                                      s.LevelIndex = 14;
                                  },
                                  "FindSavedGame, level index 14"}),
    [](const auto& p) { return std::string(p.param.Name); });
