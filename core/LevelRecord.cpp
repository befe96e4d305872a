#include "core/LevelRecord.h"

#include <bit>
#include <cstring>

namespace {

class RecordWriter {
  public:
    explicit RecordWriter(std::uint8_t* out) : out_(out) {}
    void U8(std::uint8_t v) { out_[pos_++] = v; }
    void U16(std::uint16_t v) {
        U8(std::uint8_t(v));
        U8(std::uint8_t(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(std::uint16_t(v));
        U16(std::uint16_t(v >> 16));
    }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    template <std::size_t N> void Bytes(const std::array<std::uint8_t, N>& bytes) {
        for (auto b : bytes)
            U8(b);
    }
    std::size_t Position() const { return pos_; }

  private:
    std::uint8_t* out_;
    std::size_t pos_ = 0;
};

class RecordReader {
  public:
    explicit RecordReader(const std::uint8_t* in) : in_(in) {}
    std::uint8_t U8() { return in_[pos_++]; }
    std::uint16_t U16() {
        std::uint16_t lo = U8();
        return std::uint16_t(lo | (U8() << 8));
    }
    std::uint32_t U32() {
        std::uint32_t lo = U16();
        return lo | (std::uint32_t(U16()) << 16);
    }
    float F32() { return std::bit_cast<float>(U32()); }
    template <std::size_t N> void Bytes(std::array<std::uint8_t, N>& bytes) {
        for (auto& b : bytes)
            b = U8();
    }
    std::size_t Position() const { return pos_; }

  private:
    const std::uint8_t* in_;
    std::size_t pos_ = 0;
};

// A set of bytes is 32 bytes: value n is bit n mod 8 of byte n div 8.
void WriteSet(RecordWriter& w, const TByteSet& set) {
    for (int byte = 0; byte < 32; ++byte) {
        std::uint8_t bits = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (set.Has(byte * 8 + bit)) bits |= std::uint8_t(1u << bit);
        w.U8(bits);
    }
}

TByteSet ReadSet(RecordReader& r) {
    TByteSet set;
    for (int byte = 0; byte < 32; ++byte) {
        std::uint8_t bits = r.U8();
        for (int bit = 0; bit < 8; ++bit)
            if (bits & (1u << bit)) set.Include(byte * 8 + bit);
    }
    return set;
}

} // namespace

void EncodeLevelRecord(const TLevelRecord& rec, std::uint8_t* out) {
    RecordWriter w(out);
    w.U16(rec.Stage);
    w.U16(rec.LevelNo);
    w.U16(rec.Reserved0);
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
    w.Bytes(rec.Reserved3);
    WriteSet(w, rec.ColourSet);
    for (const auto& row : rec.Board)
        for (const auto& cell : row) {
            w.U8(cell.Wall);
            w.U8(cell.Occupied);
            w.U8(cell.Colour);
            w.U8(cell.RombT);
            w.U8(cell.LandingTag);
        }
    w.Bytes(rec.Reserved4);
}

TLevelRecord DecodeLevelRecord(const std::uint8_t* in) {
    RecordReader r(in);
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
    r.Bytes(rec.Reserved3);
    rec.ColourSet = ReadSet(r);
    for (auto& row : rec.Board)
        for (auto& cell : row) {
            cell.Wall = r.U8();
            cell.Occupied = r.U8();
            cell.Colour = r.U8();
            cell.RombT = r.U8();
            cell.LandingTag = r.U8();
        }
    r.Bytes(rec.Reserved4);
    return rec;
}

std::vector<std::uint8_t> EncodeLevelFile(const std::vector<TLevelRecord>& records) {
    std::vector<std::uint8_t> bytes(records.size() * LevelRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i)
        EncodeLevelRecord(records[i], bytes.data() + i * LevelRecordSize);
    return bytes;
}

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
