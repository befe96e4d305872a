// The level bot: one level of the levels file played headless through the keys by the scripted
// player, from the level's start until it is won or the game is over.
//
//   TBotOptions o;
//   o.Stage = 2; o.LevelNo = 3; o.Difficulty = DL_EASY; o.Seed = 7;
//   TBotResult r = PlayLevel(o);     // r.Won, r.PlaySeconds, r.LivesUsed, r.Figures
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/PlayerRecords.h"

struct TBotOptions {
    std::uint8_t Stage = 1;
    std::uint8_t LevelNo = 1;
    std::uint8_t Difficulty = DL_NORMAL;
    std::uint64_t Seed = 1;
    std::string ProgramFolder; // the built program folder (data, sounds, levels file)
    std::string LevelsFile;    // a levels file of its own instead of the program folder's, or ""
    // Game time after which a level not yet won counts as lost: a board the player cannot clear
    // would otherwise be played for ever.
    std::uint32_t GiveUpSeconds = 3600;
    // The clock's step from one pass to the next; longer steps play faster, a little less exactly.
    std::uint32_t StepMs = 60;
};

struct TBotResult {
    bool Won = false;
    std::string Why;        // how a lost level ended, or what kept it from being played
    double PlaySeconds = 0; // game time from the level's start to its end, lost lives included
    int LivesUsed = 0;      // lives lost on the way
    int Figures = 0;        // figures steered, all attempts together
};

TBotResult PlayLevel(const TBotOptions& options);

// The main levels of a levels file as "stage.level", in file order; empty when it cannot be read.
std::vector<std::string> MainLevelsOf(const std::string& levelsFile);

// "easy", "normal", "hard" and back; 0 for a name that is none of them.
std::uint8_t DifficultyFromName(const std::string& name);
const char* DifficultyName(std::uint8_t difficulty);
