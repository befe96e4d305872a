/*
 * Checks how player records are stored, loaded, repaired and saved. The first tests pin the
 * 60-byte record against bytes written by hand; the later ones use players.lst in a fresh program
 * folder, where LoadPlayers fills Players and copies the record named by CurPlayer into Player.
 * SavePlayers goes the other way: it puts Player back into the list under its name and writes the
 * whole list. Options must therefore be loaded before players, since they supply CurPlayer.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ByteCodec.h"
#include "core/CommonUnit.h"
#include "platform/Files.h"
#include "support/GameGlobals.h"
#include "tests/core/ProgramFolderTest.h"
#include "windows/GameWindowsUnit.h"

namespace {

// "Ann", every field distinct, laid out by hand as the file holds it.
const std::vector<std::uint8_t> AnnBytes = {
    3,    'A',  'n',  'n',  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0: Name
    0x01, 0x02, 0x03, 0x04,                                                             // 24: Reserved
    4,                                                                                  // 28: Lives
    0,                                                                                  // 29: reserved
    12,   0,                                                                            // 30: MaxStage
    3,    0,                                                                            // 32: MaxLevel
    7,    0,    0,    0,    2, 0, 0, 0,                                                 // 34: easy
    11,   0,    0,    0,    4, 0, 0, 0,                                                 // 42: normal
    16,   0,    0,    0,    5, 0, 0, 0,                                                 // 50: hard
    3,                                                                                  // 58: Difficulty
    1,                                                                                  // 59: Completed
};

// The same record as AnnBytes. Reserved is 0x04030201 because the file holds the low byte first,
// as 01 02 03 04. Progress holds a stage and level pair each for easy, normal and hard. MaxStage
// 12 and MaxLevel 3 differ from the hard pair 16, 5 on purpose, so that mixed-up fields show.
TPlayerRecord Ann() {
    TPlayerRecord r;
    r.Name = "Ann";
    r.Reserved = 0x04030201;
    r.Lives = 4;
    r.MaxStage = 12;
    r.MaxLevel = 3;
    r.Progress = {7, 2, 11, 4, 16, 5};
    r.Difficulty = DL_HARD;
    r.Completed = 1;
    return r;
}

// Every value lies in the range the reader accepts, so these records go through a file and back
// without repairs and can be compared whole.
TPlayerRecord NewPlayer(const std::string& name) {
    TPlayerRecord r;
    r.Name = name;
    r.Lives = 3;
    r.MaxStage = 1;
    r.MaxLevel = 1;
    r.Progress = {1, 1, 1, 1, 1, 1};
    r.Difficulty = DL_NORMAL;
    return r;
}

std::string Numbered(const char* prefix, int i) {
    std::string name = prefix;
    name += std::to_string(i);
    return name;
}

// Uses the program's own writer, so it cannot prove the layout by itself; the comparison with
// AnnBytes does that.
std::vector<std::uint8_t> Encode(const std::vector<TPlayerRecord>& records) {
    TByteWriter out;
    for (const TPlayerRecord& r : records)
        WritePlayerRecord(out, r);
    return out.TakeBytes();
}

std::vector<std::string> Names(const std::vector<TPlayerRecord>& records) {
    std::vector<std::string> names;
    for (const TPlayerRecord& r : records)
        names.push_back(r.Name);
    return names;
}

} // namespace

TEST(PlayerRecord, MatchesTheStoredLayoutBothWays) {
    // 24 bytes of name, 4 reserved, 6 for lives, stage and level, 24 of progress, then difficulty
    // and completed: 60.
    ASSERT_EQ(AnnBytes.size(), PlayerRecordSize);
    TByteWriter out;
    WritePlayerRecord(out, Ann());
    EXPECT_EQ(out.Bytes(), AnnBytes);

    TByteReader in(AnnBytes);
    std::vector<std::string> fixes;
    // A valid record must pass without a repair; a fix reported here would mean that the accepted
    // ranges are too narrow.
    EXPECT_EQ(ReadPlayerRecord(in, &fixes), Ann());
    EXPECT_TRUE(fixes.empty());
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(PlayerRecord, ValuesOutOfRangeAreRepairedAndNamed) {
    // The stored bytes replace those of AnnBytes from offset on, and fix is the exact text the
    // reader must report.
    struct Case {
        const char* what;
        std::size_t offset;
        std::vector<std::uint8_t> stored;
        void (*expect)(const TPlayerRecord&);
        const char* fix;
    };
    // Numbers are read low byte first: {0, 1} at offset 30 is 256, cut to the highest stage 16,
    // and {0, 0, 0, 1} at 54 is 16777216, cut to level 5. Numbers out of range go to the nearest
    // limit, but a bad difficulty becomes normal, even 4, which lies just past hard.
    const Case cases[] = {
        {"length byte past the room",
         0,
         {200},
         [](const TPlayerRecord& r) { EXPECT_EQ(r.Name, "Annxxxxxxxxxxxxxxxxx"); },
         "Name length"},
        {"name longer than twenty",
         0,
         {22},
         [](const TPlayerRecord& r) { EXPECT_EQ(r.Name.size(), 20u); },
         "Name length"},
        {"no lives", 28, {0}, [](const TPlayerRecord& r) { EXPECT_EQ(r.Lives, 1); }, "Lives: 0"},
        {"too many lives", 28, {9}, [](const TPlayerRecord& r) { EXPECT_EQ(r.Lives, 5); }, "Lives: 9"},
        {"stage zero", 30, {0, 0}, [](const TPlayerRecord& r) { EXPECT_EQ(r.MaxStage, 1); }, "MaxStage: 0"},
        {"stage in the high byte",
         30,
         {0, 1},
         [](const TPlayerRecord& r) { EXPECT_EQ(r.MaxStage, 16); },
         "MaxStage: 256"},
        {"level six", 32, {6, 0}, [](const TPlayerRecord& r) { EXPECT_EQ(r.MaxLevel, 5); }, "MaxLevel: 6"},
        {"hard level in the top byte",
         54,
         {0, 0, 0, 1},
         [](const TPlayerRecord& r) { EXPECT_EQ(r.Progress[5], 5u); },
         "Progress5: 16777216"},
        {"easy stage zero",
         34,
         {0, 0, 0, 0},
         [](const TPlayerRecord& r) { EXPECT_EQ(r.Progress[0], 1u); },
         "Progress0: 0"},
        {"unknown difficulty",
         58,
         {0},
         [](const TPlayerRecord& r) { EXPECT_EQ(r.Difficulty, DL_NORMAL); },
         "Difficulty: 0"},
        {"difficulty past hard",
         58,
         {4},
         [](const TPlayerRecord& r) { EXPECT_EQ(r.Difficulty, DL_NORMAL); },
         "Difficulty: 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = AnnBytes;
        // Fills the name's unused bytes, so an overlong length shows which characters are taken:
        // "Ann" and 17 of these make the 20 allowed. With the proper length 3 they are ignored and
        // cause no fix.
        for (std::size_t i = 4; i < 24; ++i)
            bytes[i] = 'x';
        std::copy(c.stored.begin(), c.stored.end(), bytes.begin() + std::ptrdiff_t(c.offset));
        TByteReader in(bytes);
        std::vector<std::string> fixes;
        const TPlayerRecord r = ReadPlayerRecord(in, &fixes);
        c.expect(r);
        ASSERT_EQ(fixes.size(), 1u);
        EXPECT_EQ(fixes[0], c.fix);
        // Even with a wrong length byte the reader moves on by a whole record, so the next record
        // in a file would still start in the right place.
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

class PlayersFile : public ProgramFolderTest {};

// Names are compared whole: another case, a shorter name or a trailing space selects nobody, and
// neither does an empty name.
TEST_F(PlayersFile, CurPlayerSelectsTheRecordWithExactlyThatName) {
    struct Case {
        const char* curPlayer;
        const char* selected; // "" = none
    };
    const Case cases[] = {
        {"Bob", "Bob"}, {"Jo.Ke", "Jo.Ke"}, {"bob", ""}, {"Bo", ""}, {"Bob ", ""}, {"", ""}, {"Ann", "Ann"},
    };
    // Bob is stored twice on purpose: loading keeps both records in the list and in file order.
    WriteBytes("players.lst", Encode({Ann(), NewPlayer("Bob"), NewPlayer("Jo.Ke"), NewPlayer("Bob")}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curPlayer);
        // A new game for each case, so that a selection cannot be left over from the case before.
        TCommon game;
        game.CurPlayer = c.curPlayer;
        game.LoadPlayers();
        EXPECT_EQ(Names(game.Players), (std::vector<std::string>{"Ann", "Bob", "Jo.Ke", "Bob"}));
        EXPECT_EQ(game.Player.Name, c.selected);
        // Ann's fields differ from the defaults, so comparing her whole record shows that more
        // than the name is copied.
        if (std::string(c.curPlayer) == "Ann") {
            EXPECT_EQ(game.Player, Ann());
        }
    }
}

TEST_F(PlayersFile, TheOptionsFileNamesTheCurrentPlayer) {
    // A value with a dot reads as a file name, which must exist in the program folder.
    struct Case {
        const char* item;
        bool dottedFileExists;
        const char* selected;
    };
    // Spaces around the value are dropped, but the key must match in case. The J.D case without
    // the file has to come before the one with it, because the file written for the later case is
    // not removed.
    const Case cases[] = {
        {"CurPlayer=Bob", false, "Bob"}, {"CurPlayer = Bob ", false, "Bob"}, {"CurPlayer=J.D", false, ""},
        {"CurPlayer=J.D", true, "J.D"},  {"curplayer=Bob", false, ""},
    };
    WriteBytes("players.lst", Encode({NewPlayer("J.D"), NewPlayer("Bob")}));
    TWinOperation windows{};
    TGameGlobals globals(&windows);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.dottedFileExists ? " with the file" : ""));
        Folder.Write("config.txt", std::string("[= Game Options =]\r\n") + c.item + "\r\n");
        if (c.dottedFileExists) Folder.Write("J.D", "");
        TCommon game;
        // This sets CurPlayer, by which LoadPlayers then selects; in the other order nobody would
        // be selected.
        game.LoadGameOptions();
        game.LoadPlayers();
        EXPECT_EQ(game.Player.Name, c.selected);
    }
}

// The first game ends its scope before the second starts, so whatever the second one knows has
// come from the files.
TEST_F(PlayersFile, TheCurrentPlayerAndTheirProgressSurviveARestart) {
    TWinOperation windows{};
    TGameGlobals globals(&windows);
    {
        TCommon first;
        first.LoadGameOptions();
        first.LoadPlayers();
        EXPECT_EQ(first.Player.Name, "");
        first.Player = NewPlayer("Cy");
        first.AddPlayer();
        // Changed after AddPlayer, so the list still holds stage 1; SavePlayers has to carry the
        // new values over from Player.
        first.Player.MaxStage = 4;
        first.Player.MaxLevel = 1;
        first.SaveGameOptions(); // as the program's close does: options, players, scores
        first.SavePlayers();
        first.SaveHighScores();
    }
    TCommon second;
    second.LoadGameOptions();
    second.LoadPlayers();
    EXPECT_EQ(second.Player.Name, "Cy");
    EXPECT_EQ(second.Player.MaxStage, 4);
    // Index 2 is the stage of the normal pair, and normal is the difficulty NewPlayer sets.
    EXPECT_EQ(second.Player.Progress[2], 4u) << "the normal pair holds the progress";
    EXPECT_FALSE(Exists("hs.lst"));
}

// A stale Player must not survive a load that finds no file, even though CurPlayer still names it.
// Loading does not create the file either.
TEST_F(PlayersFile, MissingFileGivesNoPlayersAndAnEmptyCurrentName) {
    Game->Player = NewPlayer("Left over");
    Game->CurPlayer = "Left over";
    Game->LoadPlayers();
    EXPECT_TRUE(Game->Players.empty());
    EXPECT_EQ(Game->Player.Name, "");
    EXPECT_FALSE(Exists("players.lst"));
}

TEST_F(PlayersFile, DamagedFilesLoadWhatTheyHoldWithoutTouchingTheFile) {
    std::vector<TPlayerRecord> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back(NewPlayer(Numbered("P", i)));
    // Three faults in one record, each to be logged on a line of its own in the order of the
    // fields.
    std::vector<std::uint8_t> badValues = AnnBytes;
    badValues[28] = 0;   // lives
    badValues[30] = 200; // stage
    badValues[58] = 9;   // difficulty
    std::vector<std::uint8_t> torn = Encode({Ann(), NewPlayer("Bob")});
    // Two whole records and 17 bytes make 137, so the reader must keep 120 bytes and report the
    // remaining 17.
    torn.insert(torn.end(), AnnBytes.begin(), AnnBytes.begin() + 17);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        std::vector<std::string> names;
        std::vector<std::string> logged;
    };
    // Whole records are kept and a partial one is dropped and logged with its size. Of twelve
    // players the first nine stay, and the three beyond are logged as a count.
    const Case cases[] = {
        {"empty file", {}, {}, {}},
        {"shorter than one record",
         {AnnBytes.begin(), AnnBytes.begin() + 59},
         {},
         {"LoadPlayers, partial record: 59 bytes"}},
        {"torn last record", torn, {"Ann", "Bob"}, {"LoadPlayers, partial record: 17 bytes"}},
        {"values out of range",
         badValues,
         {"Ann"},
         {"LoadPlayers, record 1, Lives: 0", "LoadPlayers, record 1, MaxStage: 200",
          "LoadPlayers, record 1, Difficulty: 9"}},
        {"more than nine players",
         Encode(twelve),
         {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"},
         {"LoadPlayers, players beyond nine: 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("players.lst", c.file);
        TCommon game;
        OpenEmptyErrorLog(game);
        // Where no name is expected, "Ann" is asked for. The 59-byte file does contain her name,
        // so this also shows that a partial record cannot be selected.
        game.CurPlayer = c.names.empty() ? "Ann" : c.names.back();
        game.LoadPlayers();
        EXPECT_EQ(LoggedMessages(game), c.logged);
        // Stops here on a wrong count, because the loop below indexes Players by the expected
        // names.
        ASSERT_EQ(Names(game.Players).size(), c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(game.Players[i].Name.substr(0, c.names[i].size()), c.names[i]);
        EXPECT_EQ(game.Player.Name.empty(), c.names.empty());
        // Whatever the file held, the records in memory must be within these limits after a load.
        for (const TPlayerRecord& r : game.Players) {
            EXPECT_GE(r.Lives, 1);
            EXPECT_LE(r.Lives, 5);
            EXPECT_GE(r.Difficulty, DL_EASY);
            EXPECT_LE(r.Difficulty, DL_HARD);
            EXPECT_LE(r.Name.size(), PlayerNameLength);
        }
        // Repairs are made in memory only, so the damaged bytes stay on disk until the players are
        // saved.
        EXPECT_EQ(ReadBytes("players.lst"), c.file) << "loading never rewrites the file";
    }
}

// MaxStage and MaxLevel go into the pair of the current difficulty and the other two pairs stay.
// With 9 and 4 on normal, Ann's 11, 4 becomes 9, 4. A difficulty of 0 has no pair, so Progress is
// left alone while the rest of the record is still saved.
TEST_F(PlayersFile, SaveStoresTheCurrentProgressUnderItsDifficulty) {
    struct Case {
        std::uint8_t difficulty;
        std::array<std::uint32_t, 6> progress;
    };
    const Case cases[] = {
        {DL_EASY, {9, 4, 11, 4, 16, 5}},
        {DL_NORMAL, {7, 2, 9, 4, 16, 5}},
        {DL_HARD, {7, 2, 11, 4, 9, 4}},
        {0, {7, 2, 11, 4, 16, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.difficulty));
        TCommon game;
        game.Players = {NewPlayer("Bob"), Ann()};
        game.Player = Ann();
        game.Player.Difficulty = c.difficulty;
        game.Player.MaxStage = 9;
        game.Player.MaxLevel = 4;
        game.SavePlayers();
        EXPECT_EQ(game.Players[1].Progress, c.progress);
        // Player itself gets the updated pair too, not just its record in the list.
        EXPECT_EQ(game.Players[1], game.Player);
        EXPECT_EQ(ReadBytes("players.lst"), Encode(game.Players));
    }
}

// Both records named "Ann" become the current player, so the second one loses its own 2 lives;
// "ann" counts as another name and stays.
TEST_F(PlayersFile, SaveOverwritesEveryRecordOfTheCurrentNameOnly) {
    TPlayerRecord ann2 = Ann();
    ann2.Lives = 2;
    TPlayerRecord annLower = Ann();
    annLower.Name = "ann";
    Game->Players = {Ann(), NewPlayer("Bob"), ann2, annLower};
    Game->Player = Ann();
    Game->Player.Completed = 0;
    Game->SavePlayers();

    // Built after the save because saving changes Player: on hard its pair goes from 16, 5 to 12,
    // 3.
    const std::vector<TPlayerRecord> expected = {Game->Player, NewPlayer("Bob"), Game->Player, annLower};
    EXPECT_EQ(Game->Players, expected);
    TCommon reloaded;
    reloaded.LoadPlayers();
    EXPECT_EQ(reloaded.Players, expected);
}

// The list alone decides what is stored: Player is set, but SavePlayers does not add it to an
// empty list. Saving again with no file present is harmless and leaves nothing in the folder.
TEST_F(PlayersFile, SavingAnEmptyListDeletesTheFile) {
    WriteBytes("players.lst", AnnBytes);
    Game->Player = Ann();
    Game->SavePlayers();
    EXPECT_FALSE(Exists("players.lst"));
    Game->SavePlayers(); // nothing left to delete
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(PlayersFile, AnInterruptedWriteLosesNothing) {
    // What a write cut off before its rename leaves: the old file whole, a torn copy beside it.
    const std::vector<std::uint8_t> old = Encode({Ann(), NewPlayer("Bob")});
    WriteBytes("players.lst", old);
    // 70 bytes are one whole record and 10 bytes of the next. A load must not pick this file up,
    // and a later save must work with it lying there.
    WriteBytes(".players.lst.tmp4242-0", {old.begin(), old.begin() + 70});
    Game->CurPlayer = "Bob";
    Game->LoadPlayers();
    EXPECT_EQ(Game->Players, (std::vector<TPlayerRecord>{Ann(), NewPlayer("Bob")}));
    EXPECT_EQ(Game->Player.Name, "Bob");

    Game->Player.MaxStage = 2;
    Game->SavePlayers();
    TCommon reloaded;
    reloaded.LoadPlayers();
    EXPECT_EQ(reloaded.Players, Game->Players);
    EXPECT_EQ(reloaded.Players[1].MaxStage, 2);
}

TEST_F(PlayersFile, AFailedWriteKeepsTheOldFileAndTheList) {
    const std::vector<std::uint8_t> old = Encode({Ann()});
    WriteBytes("players.lst", old);
    // A read-only target makes the write fail while its old content can still be read and
    // compared.
    ASSERT_TRUE(SetFileReadOnly(Folder.Path("players.lst"), true));
    Game->OpenErrorLog();
    Game->Players = {Ann(), NewPlayer("Bob")};
    // Equal to the Bob already in the list, so storing the current player changes nothing and the
    // list can be compared as it was set.
    Game->Player = NewPlayer("Bob");
    Game->SavePlayers();
    EXPECT_EQ(ReadBytes("players.lst"), old);
    EXPECT_EQ(Game->Players, (std::vector<TPlayerRecord>{Ann(), NewPlayer("Bob")}));
    // One log entry names the operation, while LastErrorText names the file.
    EXPECT_EQ(LoggedMessages(*Game), std::vector<std::string>{"SavePlayers"});
    EXPECT_NE(Game->LastErrorText.find("players.lst"), std::string::npos) << Game->LastErrorText;
}

TEST_F(PlayersFile, SavedPlayersLeaveNoTemporaryFileBehind) {
    Game->Players = {Ann()};
    Game->Player = Ann();
    Game->SavePlayers();
    // The folder must hold exactly one entry, so a temporary file under whatever name would fail
    // this.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"players.lst"});
}

// The tenth player, P9, is dropped without disturbing the list, which keeps P0 to P8 in the order
// they were added.
TEST_F(PlayersFile, AddPlayerAppendsTheCurrentPlayerUpToNine) {
    for (int i = 0; i < 10; ++i) {
        Game->Player = NewPlayer(Numbered("P", i));
        Game->AddPlayer();
    }
    ASSERT_EQ(Game->Players.size(), MaxPlayers);
    EXPECT_EQ(Game->Players.front(), NewPlayer("P0"));
    EXPECT_EQ(Game->Players.back(), NewPlayer("P8"));
    EXPECT_FALSE(Exists("players.lst")) << "adding does not write the file";
}
