// Writes the seed files of the game's own records that the build does not lay out (players.lst,
// hs.lst, sgames.sgx) into a folder, through the game's own savers:
//   veltrix_fuzz_seeds <folder>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz/FuzzProgramFolder.h"

namespace {

TPlayerRecord SeedPlayer(const std::string& name, std::uint8_t difficulty) {
    TPlayerRecord p;
    p.Name = name;
    p.Lives = 4;
    p.MaxStage = 3;
    p.MaxLevel = 2;
    p.Progress = {1, 1, 3, 2, 1, 1};
    p.Difficulty = difficulty;
    return p;
}

THighScoreRecord SeedScore(const std::string& name, std::uint32_t score) {
    return {name, score, "NORMAL", "1-1", "3-2"};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    TFuzzGame& fuzz = FuzzGame();
    TCommon& game = fuzz.Game;
    game.Players = {SeedPlayer("Ann", DL_NORMAL), SeedPlayer("Bob", DL_HARD)};
    game.Player = game.Players.front();
    game.HighScores = {SeedScore("Ann", 123456), SeedScore("Bob", 4200)};
    TSavedGameRecord saved;
    saved.Valid = 1;
    saved.Player = game.Players.front();
    saved.Score = SeedScore("Ann", 1200);
    game.SavedGames = {saved};
    game.WriteSavedGamesFile();
    game.SavePlayers();
    game.SaveHighScores();

    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    for (const char* name : {"players.lst", "hs.lst", "sgames.sgx"}) {
        std::error_code ec;
        std::filesystem::copy_file(fuzz.Folder.Path(name), out / name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "%s: %s\n", name, ec.message().c_str());
            return 1;
        }
    }
    return 0;
}
