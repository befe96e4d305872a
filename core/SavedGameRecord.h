// One saved game: the record of "sgames.sgx" (a headerless run of them, one per player) and of
// the game object's saved-game area, 14800 bytes on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BoardTypes.h"
#include "core/LevelRecord.h"
#include "core/PlayerRecords.h"

class TByteReader;
class TByteWriter;

constexpr std::size_t SavedGameRecordSize = 14800;

struct TSavedGameRecord {
    std::uint8_t Valid = 0;      // 1 = holds a game
    std::uint8_t AtLevelEnd = 0; // captured during a level end: resumes at LevelIndex's start
    TPlayerRecord Player;        // Player.Name is the key of the saved game
    THighScoreRecord Score;
    std::int16_t ReservedWord = 0;
    std::int32_t MainIndex = 0;
    std::int32_t AddIndex = -1; // 1-based, -1 none
    double SpeedLevel = 0;
    std::uint32_t InitialRhombsCount = 0; // the level's goal count at its start
    // The stage counters.
    std::int32_t RhombsDestroyed = 0;
    std::int32_t TargetsDestroyed = 0;
    std::int32_t Combos = 0;
    std::uint8_t MaxCombo = 0;
    std::uint8_t StageTimerOn = 0;
    std::uint32_t StageTime = 0; // ms
    std::uint16_t TimeBonus = 0;
    std::uint32_t StageScore = 0;
    // The current level with its live values, and its progress.
    TLevelRecord Level;
    std::uint8_t LevelDropDone = 0;
    std::int32_t LevelIndex = 0;
    std::uint32_t AddTimerStart = 0;
    std::uint32_t LastAddTime = 0;
    std::uint8_t AddTimerStarted = 0;
    std::uint8_t AddAlternate = 0;
    TLevelRecord AddLevel; // the add level in progress, when there is one
    // The board at the capture; only bytes 0..3 of a cell are captured and read back, the fifth
    // (LandingTag) travels as it stands.
    TGameField Field{};

    friend bool operator==(const TSavedGameRecord&, const TSavedGameRecord&) = default;
};

void WriteSavedGameRecord(TByteWriter& out, const TSavedGameRecord& record);

// A record read back: Refusal names the first value that the game could not use safely (a bad
// stage, a name too long, a cell of no known kind...), empty when the record can be used;
// Repairs names values brought into their range on the way ("MaxStage: 40").
struct TSavedGameReading {
    TSavedGameRecord Record;
    std::string Refusal;
    std::vector<std::string> Repairs;
};
TSavedGameReading ReadSavedGameRecord(TByteReader& in);
