// One record of the levels file "levels.lvx": a main level or an add level, 4900 bytes on disk.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BoardTypes.h"

constexpr std::size_t LevelRecordSize = 4900;

struct TLevelRecord {
    std::uint16_t Stage = 0;   // 1..16
    std::uint16_t LevelNo = 0; // 1..5 within the stage
    std::uint16_t Reserved0 = 0;
    std::int16_t Spare = 0;
    std::uint16_t RhombsCount = 0; // main level: goal rhombs still to destroy
    std::uint8_t IsAddLevel = 0;
    std::uint8_t Conditional = 0; // add level: added by a rule instead of by its timer
    std::uint16_t AddLevelsCount = 0;
    std::uint8_t AddUp = 0; // add level: 1 pushed up from below, 0 dropped in from above
    std::uint8_t Reserved1 = 0;
    std::uint32_t FirstDelay = 0; // ms
    std::uint32_t Period = 0;     // ms
    std::uint16_t LayersPerAction = 0;
    std::uint8_t RandomDropDelay = 0;
    std::uint8_t Reserved2 = 0;
    float BombPercent = 0;
    float ClonerPercent = 0;
    float SuperPercent = 0;
    float FallSpeedFactor = 0;
    float SpeedIncrement = 0;
    float Type1Percent = 0;
    float Type2Percent = 0;
    std::array<std::uint8_t, 4> Reserved3{};
    TByteSet ColourSet;
    TGameField Board{};
    std::array<std::uint8_t, 3> Reserved4{};

    friend bool operator==(const TLevelRecord&, const TLevelRecord&) = default;
};

class TByteReader;
class TByteWriter;

// A board as levels and saved games store it: row by row, five bytes a cell in field order.
void WriteBoard(TByteWriter& w, const TGameField& board);
void ReadBoard(TByteReader& r, TGameField& board);

// Field by field, little-endian, exactly LevelRecordSize bytes.
void EncodeLevelRecord(const TLevelRecord& record, std::uint8_t* out);
TLevelRecord DecodeLevelRecord(const std::uint8_t* in);

std::vector<std::uint8_t> EncodeLevelFile(const std::vector<TLevelRecord>& records);

// Why the game cannot use this record (a value that would index out of range), or "" when it can.
std::string LevelRecordProblem(const TLevelRecord& record);
