// The stored files survive the program being killed while it writes them: a driver process runs
// the game's own save operations in a loop and is killed with SIGKILL at random moments; after
// every kill each file is the old or the new one, whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/ByteCodec.h"
#include "core/CommonUnit.h"
#include "platform/Files.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int Kills = 250;
const std::vector<std::string> StoredFiles = {"sgames.sgx", "players.lst", "hs.lst"};

TPlayerRecord Player(const std::string& name) {
    TPlayerRecord p;
    p.Name = name;
    p.Lives = 3;
    p.MaxStage = 2;
    p.MaxLevel = 4;
    p.Progress = {1, 1, 2, 4, 1, 1};
    p.Difficulty = DL_NORMAL;
    return p;
}

TSavedGameRecord Game(const std::string& name, std::uint32_t score) {
    TSavedGameRecord s;
    s.Valid = 1;
    s.Player = Player(name);
    s.Score = {name, score, "NORMAL", "1-1", ""};
    s.Level.Stage = 2;
    s.Level.LevelNo = 4;
    for (int r = 0; r < FieldRows; ++r)
        s.Field[std::size_t(r)][std::size_t(r)] = {0, 1, std::uint8_t(1 + (std::uint32_t(r) + score) % 4),
                                                   RT_NORMAL, 0};
    return s;
}

// One of the two states the driver writes in turn: the lists, and the files they make.
struct TVersion {
    std::vector<TSavedGameRecord> SavedGames;
    std::vector<TPlayerRecord> Players;
    std::vector<THighScoreRecord> HighScores;

    void PutInto(TCommon& game) const {
        game.SavedGames = SavedGames;
        game.Players = Players;
        game.HighScores = HighScores;
    }
    std::vector<std::uint8_t> FileBytes(const std::string& name) const {
        TByteWriter out;
        if (name == "sgames.sgx")
            for (const auto& r : SavedGames)
                WriteSavedGameRecord(out, r);
        if (name == "players.lst")
            for (const auto& r : Players)
                WritePlayerRecord(out, r);
        if (name == "hs.lst")
            for (const auto& r : HighScores)
                WriteHighScoreRecord(out, r);
        return out.TakeBytes();
    }
};

TVersion Old() {
    return {{Game("Ann", 100), Game("Bob", 200)},
            {Player("Ann"), Player("Bob")},
            {{"Ann", 900, "NORMAL", "1-1", "2-3"}, {"Bob", 500, "EASY", "1-1", "1-5"}}};
}

TVersion New() {
    return {{Game("Ann", 111), Game("Bob", 222), Game("Cy", 333)},
            {Player("Ann"), Player("Bob"), Player("Cy")},
            {{"Cy", 1200, "HARD", "1-1", "3-1"},
             {"Ann", 900, "NORMAL", "1-1", "2-3"},
             {"Bob", 500, "EASY", "1-1", "1-5"}}};
}

void SaveAll(TCommon& game) {
    game.SaveGames();
    game.SavePlayers();
    game.SaveHighScores();
}

// The driver: the new and the old state written in turn, for ever, until it is killed.
[[noreturn]] void RunDriver() {
    try {
        TCommon game;
        game.ScreenType = ST_MAINMENU;
        const TVersion versions[2] = {New(), Old()};
        for (std::size_t turn = 0;; ++turn) {
            versions[turn % 2].PutInto(game);
            SaveAll(game);
        }
    } catch (...) {
        _exit(3);
    }
}

bool IsTemporaryFile(const std::string& name) {
    return !name.empty() && name[0] == '.' && name.find(".tmp") != std::string::npos;
}

} // namespace

TEST(SaveKill, EveryStoredFileIsTheOldOrTheNewOneAfterAKillDuringItsWrite) {
    TempAppFolder folder;
    {
        TCommon game;
        Old().PutInto(game);
        SaveAll(game);
    }
    const TVersion versions[2] = {Old(), New()};

    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> waitUs(0, 25000);
    int sawNew = 0;
    int leftTemporaries = 0;
    for (int kill = 1; kill <= Kills; ++kill) {
        const pid_t driver = ::fork();
        ASSERT_GE(driver, 0) << "fork";
        if (driver == 0) RunDriver();
        std::this_thread::sleep_for(std::chrono::microseconds(waitUs(random)));
        ASSERT_EQ(::kill(driver, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(driver, &status, 0), driver);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the driver stopped by itself";

        for (const std::string& name : StoredFiles) {
            ASSERT_TRUE(folder.Exists(name)) << name << " lost at kill " << kill;
            const std::vector<std::uint8_t> bytes = ReadFileBytes(folder.Path(name));
            const bool isOld = bytes == versions[0].FileBytes(name);
            const bool isNew = bytes == versions[1].FileBytes(name);
            ASSERT_TRUE(isOld || isNew)
                << name << " torn at kill " << kill << ": " << bytes.size() << " bytes";
            if (isNew && name == "sgames.sgx") ++sawNew;
        }
        // A write cut short leaves its temporary file beside the old one, and nothing else.
        for (const std::string& name : folder.List()) {
            if (IsTemporaryFile(name)) {
                ++leftTemporaries;
                std::filesystem::remove(folder.Path(name));
                continue;
            }
            ASSERT_TRUE(std::find(StoredFiles.begin(), StoredFiles.end(), name) != StoredFiles.end())
                << "unexpected " << name;
        }
    }
    // How often the kill came after a new file or inside a write: for the record, not a condition
    // (the moments depend on the machine's load).
    RecordProperty("KillsAfterANewSavedGamesFile", sawNew);
    RecordProperty("KillsInsideAWrite", leftTemporaries);
    std::printf("%d kills: sgames.sgx new after %d, a temporary file left by %d\n", Kills, sawNew,
                leftTemporaries);

    // The files are still the game's: read back whole.
    TCommon game;
    game.LoadSavedGames();
    game.LoadPlayers();
    EXPECT_TRUE(game.SavedGames.size() == 2 || game.SavedGames.size() == 3);
    EXPECT_TRUE(game.Players.size() == 2 || game.Players.size() == 3);
}
