// Writes the seed files of the game's own records and logs that the build does not lay out
// (players.lst, hs.lst, sgames.sgx, Log/errorlog.txt, Log/statlog.txt) into a folder, through the
// game's own savers:
//   veltrix_fuzz_seeds <folder>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "fuzz/FuzzProgramFolder.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Main.h"
#include "tests/support/SampleRecords.h"

namespace {

THighScoreRecord SeedScore(const std::string& name, std::uint32_t score) {
    return {name, score, "NORMAL", "1-1", "3-2"};
}

std::time_t SeedClock() {
    return 1766100000;
}

void WriteRecords(TCommon& game) {
    game.Players = {PlayerNamed("Ann"), PlayerNamed("Bob", DL_HARD)};
    game.Player = game.Players.front();
    game.HighScores = {SeedScore("Ann", 123456), SeedScore("Bob", 4200)};
    game.SavedGames = {MidLevelGame("Ann")};
    game.WriteSavedGamesFile();
    game.SavePlayers();
    game.SaveHighScores();
}

// Two entries, one of them for a failure being handled, as the log holds them.
void WriteErrorLog(TCommon& game) {
    game.ErrorLogClock = SeedClock;
    game.OpenErrorLog();
    game.Level.Stage = 2;
    game.Level.LevelNo = 4;
    game.LogError("LoadLevelsFromFile");
    try {
        throw std::runtime_error("the file is shorter than its records");
    } catch (const std::exception&) {
        game.LogError("CalcEffects: FallingRhombsEffects");
    }
}

// A game's block over two levels; the block names the display's colour depth, which the main
// form's display holds.
void WriteStatLog(TCommon& game) {
    TFakePlatform fake;
    TMainForm form;
    ::MainForm = &form;
    for (std::uint16_t level = 1; level <= 2; ++level) {
        game.Level.Stage = 1;
        game.Level.LevelNo = level;
        game.CurTime = 10000u * level;
        game.OpenLevelStat();
        game.CurTime += 4000;
        game.CloseLevelStat(level == 1 ? LCT_SUCC : LCT_FAIL);
    }
    game.SaveStat();
    ::MainForm = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    TFuzzGame& fuzz = FuzzGame();
    WriteRecords(fuzz.Game);
    WriteErrorLog(fuzz.Game);
    WriteStatLog(fuzz.Game);

    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    for (const char* name : {"players.lst", "hs.lst", "sgames.sgx", "Log/errorlog.txt", "Log/statlog.txt"}) {
        std::error_code ec;
        std::filesystem::copy_file(fuzz.Folder.Path(name), out / std::filesystem::path(name).filename(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "%s: %s\n", name, ec.message().c_str());
            return 1;
        }
    }
    return 0;
}
