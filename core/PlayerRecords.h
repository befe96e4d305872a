// The player profile and high-score records and their stored layouts ("players.lst", "hs.lst";
// saved games embed both).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TByteReader;
class TByteWriter;

// Difficulty values of TPlayerRecord::Difficulty.
enum : std::uint8_t {
    DL_EASY = 1,
    DL_NORMAL = 2,
    DL_HARD = 3,
};

constexpr std::size_t PlayerRecordSize = 60;
constexpr std::size_t HighScoreRecordSize = 52;
constexpr std::size_t MaxPlayers = 9;     // the name entry lists at most nine
constexpr std::size_t MaxHighScores = 10; // the table shows the ten best
constexpr std::size_t PlayerNameLength = 20;
constexpr int LastStage = 16;
constexpr int LevelsPerStage = 5;

// One player profile; 60 bytes in "players.lst". Progress holds the (stage, level) reached at
// easy, normal and hard in that order; MaxStage and MaxLevel are the pair of the current
// difficulty while the player plays.
struct TPlayerRecord {
    std::string Name; // at most 20 characters; the key of the record
    std::int32_t Reserved = 0;
    std::uint8_t Lives = 0;
    std::uint16_t MaxStage = 0;
    std::uint16_t MaxLevel = 0;
    std::array<std::uint32_t, 6> Progress{};
    std::uint8_t Difficulty = 0;
    std::uint8_t Completed = 0;
    friend bool operator==(const TPlayerRecord&, const TPlayerRecord&) = default;
};

// One entry of the high-score table; 52 bytes in "hs.lst". Also the running record of the
// current game (TCommon::ScoreRecord).
struct THighScoreRecord {
    std::string Name; // at most 20 characters
    std::uint32_t Score = 0;
    std::string DiffText; // "EASY", "NORMAL" or "HARD"
    std::string StartLev; // "stage-level" where the game began
    std::string EndLev;   // "stage-level" where it ended
    friend bool operator==(const THighScoreRecord&, const THighScoreRecord&) = default;
};

// The records' stored layouts. Reading brings every value that other code relies on into its
// range (a name into its 20 characters, lives 1..5, stages 1..16, levels 1..5, a known
// difficulty) and names each such repair in fixes ("MaxStage: 40"), so the caller can log it.
void WritePlayerRecord(TByteWriter& out, const TPlayerRecord& record);
TPlayerRecord ReadPlayerRecord(TByteReader& in, std::vector<std::string>* fixes = nullptr);
void WriteHighScoreRecord(TByteWriter& out, const THighScoreRecord& record);
THighScoreRecord ReadHighScoreRecord(TByteReader& in, std::vector<std::string>* fixes = nullptr);
