/*
 * Turns level records into a fixed byte layout and back, and checks a record for values the game's
 * tables do not cover. Encoding writes the fields one after another and decoding reads them in the
 * same order, so the order of the calls is the format: a field added, moved or resized on one side
 * must change alike on the other. Boards and colour sets have paired helpers of their own. A level
 * file is its records laid end to end, without a header. Decoding judges no values; that is left
 * to the separate check.
 */
#include "core/LevelRecord.h"

#include <algorithm>

#include "core/ByteCodec.h"

namespace {

// A set of bytes is 32 bytes: value n is bit n mod 8 of byte n div 8.
void WriteSet(TByteWriter& w, const TByteSet& set) {
    // Value 10, for example, sets mask 4 in byte 1.
    for (int byte = 0; byte < 32; ++byte) {
        std::uint8_t bits = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (set.Has(byte * 8 + bit)) bits |= std::uint8_t(1u << bit);
        w.U8(bits);
    }
}

TByteSet ReadSet(TByteReader& r) {
    TByteSet set;
    for (int byte = 0; byte < 32; ++byte) {
        std::uint8_t bits = r.U8();
        for (int bit = 0; bit < 8; ++bit)
            if (bits & (1u << bit)) set.Include(byte * 8 + bit);
    }
    return set;
}

// The length comes from the array's type, so resizing such a field changes how much is read.
template <std::size_t N> void ReadRaw(TByteReader& r, std::array<std::uint8_t, N>& bytes) {
    const auto raw = r.Raw(N);
    std::copy(raw.begin(), raw.end(), bytes.begin());
}

} // namespace

// Five bytes a cell, row by row; ReadBoard relies on both the count and the order.
void WriteBoard(TByteWriter& w, const TGameField& board) {
    for (const auto& row : board)
        for (const auto& cell : row) {
            w.U8(cell.Wall);
            w.U8(cell.Occupied);
            w.U8(cell.Colour);
            w.U8(cell.RombT);
            w.U8(cell.LandingTag);
        }
}

void ReadBoard(TByteReader& r, TGameField& board) {
    // One range check for the whole board: a saved-games file holds three boards a record.
    const auto bytes = r.Raw(std::size_t(FieldRows) * FieldCols * 5);
    // Each cell must take exactly five bytes. A sixth field would need the 5 above raised too, or
    // the index would run past the block.
    std::size_t i = 0;
    for (auto& row : board)
        for (auto& cell : row) {
            cell.Wall = bytes[i++];
            cell.Occupied = bytes[i++];
            cell.Colour = bytes[i++];
            cell.RombT = bytes[i++];
            cell.LandingTag = bytes[i++];
        }
}

void EncodeLevelRecord(const TLevelRecord& rec, std::uint8_t* out) {
    TByteWriter w;
    w.U16(rec.Stage);
    w.U16(rec.LevelNo);
    w.U16(rec.Reserved0);
    // The sign travels as a bit pattern: -1 is written as 65535, and the cast in decoding makes it
    // -1 again.
    w.U16(std::uint16_t(rec.Spare));
    w.U16(rec.RhombsCount);
    w.U8(rec.IsAddLevel);
    w.U8(rec.Conditional);
    w.U16(rec.AddLevelsCount);
    w.U8(rec.AddUp);
    w.U8(rec.Reserved1);
    w.U32(rec.FirstDelay);
    w.U32(rec.Period);
    w.U16(rec.LayersPerAction);
    w.U8(rec.RandomDropDelay);
    w.U8(rec.Reserved2);
    for (float f : {rec.BombPercent, rec.ClonerPercent, rec.SuperPercent, rec.FallSpeedFactor,
                    rec.SpeedIncrement, rec.Type1Percent, rec.Type2Percent})
        w.F32(f);
    w.Raw(rec.Reserved3);
    WriteSet(w, rec.ColourSet);
    WriteBoard(w, rec.Board);
    w.Raw(rec.Reserved4);
    // The caller must provide LevelRecordSize bytes; nothing here checks the room or that the
    // fields add up to that size.
    std::copy(w.Bytes().begin(), w.Bytes().end(), out);
}

// A bare pointer carries no length, so the caller must make sure that LevelRecordSize bytes can be
// read from it.
TLevelRecord DecodeLevelRecord(const std::uint8_t* in) {
    TByteReader r(std::span<const std::uint8_t>(in, LevelRecordSize));
    TLevelRecord rec;
    rec.Stage = r.U16();
    rec.LevelNo = r.U16();
    rec.Reserved0 = r.U16();
    rec.Spare = std::int16_t(r.U16());
    rec.RhombsCount = r.U16();
    rec.IsAddLevel = r.U8();
    rec.Conditional = r.U8();
    rec.AddLevelsCount = r.U16();
    rec.AddUp = r.U8();
    rec.Reserved1 = r.U8();
    rec.FirstDelay = r.U32();
    rec.Period = r.U32();
    rec.LayersPerAction = r.U16();
    rec.RandomDropDelay = r.U8();
    rec.Reserved2 = r.U8();
    for (float* f : {&rec.BombPercent, &rec.ClonerPercent, &rec.SuperPercent, &rec.FallSpeedFactor,
                     &rec.SpeedIncrement, &rec.Type1Percent, &rec.Type2Percent})
        *f = r.F32();
    ReadRaw(r, rec.Reserved3);
    rec.ColourSet = ReadSet(r);
    ReadBoard(r, rec.Board);
    ReadRaw(r, rec.Reserved4);
    return rec;
}

std::vector<std::uint8_t> EncodeLevelFile(const std::vector<TLevelRecord>& records) {
    // Each record fills its own slice, record 2 starting at 2 * LevelRecordSize. An empty list
    // gives an empty file.
    std::vector<std::uint8_t> bytes(records.size() * LevelRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i)
        EncodeLevelRecord(records[i], bytes.data() + i * LevelRecordSize);
    return bytes;
}

// Empty text means that nothing was found; otherwise only the first bad value is described. Stage
// 0 passes.
std::string LevelRecordProblem(const TLevelRecord& rec) {
    // The stage picks a background, a time limit and the stage rules; the cells pick sprites by
    // colour and kind. Anything beyond those tables would read past them.
    if (rec.Stage > 16) return "stage " + std::to_string(rec.Stage) + " out of range";
    for (int r = 0; r < FieldRows; ++r)
        for (int c = 0; c < FieldCols; ++c) {
            const auto& cell = rec.Board[std::size_t(r)][std::size_t(c)];
            if (cell.Colour > RC_WHITE || cell.RombT > RT_PROTECTOR)
                return "cell (" + std::to_string(r) + ", " + std::to_string(c) + ") has colour " +
                       std::to_string(cell.Colour) + " and kind " + std::to_string(cell.RombT);
        }
    return "";
}
