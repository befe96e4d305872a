// Little-endian field-by-field reading and writing of the game's stored records.
//
// Records are never copied to or from memory as C++ structs: the files were laid out by a
// compiler with other packing rules (32-bit values at odd offsets, short strings with a length
// byte), so every field is read and written on its own at its own offset.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// Reads fields one after another from a byte range. Reading past the end throws
// std::out_of_range, so a short record can never be read from memory beyond it.
class TByteReader {
  public:
    explicit TByteReader(std::span<const std::uint8_t> bytes) : Bytes(bytes) {}

    std::size_t Position() const { return Pos; }
    std::size_t Remaining() const { return Bytes.size() - Pos; }
    bool CanRead(std::size_t count) const { return count <= Remaining(); }

    std::uint8_t U8() { return std::uint8_t(Take(1)); }
    std::uint16_t U16() { return std::uint16_t(Take(2)); }
    std::uint32_t U32() { return std::uint32_t(Take(4)); }
    std::uint64_t U64() { return Take(8); }
    std::int8_t I8() { return std::int8_t(U8()); }
    std::int16_t I16() { return std::int16_t(U16()); }
    std::int32_t I32() { return std::int32_t(U32()); }
    float F32() { return std::bit_cast<float>(U32()); }
    double F64() { return std::bit_cast<double>(U64()); }

    void Skip(std::size_t count) {
        Require(count);
        Pos += count;
    }

    // count bytes as they stand (reserved areas, bit sets).
    std::span<const std::uint8_t> Raw(std::size_t count) {
        Require(count);
        auto bytes = Bytes.subspan(Pos, count);
        Pos += count;
        return bytes;
    }

    // A short string stored in fieldSize bytes: a length byte, then fieldSize - 1 bytes of room.
    // A length byte larger than the room is cut to the room (lengthClamped tells), so a damaged
    // record cannot make the text run into the next field. The unused room is skipped.
    std::string ShortString(std::size_t fieldSize, bool* lengthClamped = nullptr) {
        if (fieldSize == 0) throw std::invalid_argument("ShortString: empty field");
        Require(fieldSize);
        const std::size_t room = fieldSize - 1;
        const std::size_t stored = Bytes[Pos];
        const std::size_t length = std::min(stored, room);
        if (lengthClamped) *lengthClamped = stored > room;
        std::string text(reinterpret_cast<const char*>(Bytes.data() + Pos + 1), length);
        Pos += fieldSize;
        return text;
    }

  private:
    void Require(std::size_t count) const {
        if (!CanRead(count))
            throw std::out_of_range("record ends after " + std::to_string(Remaining()) + " of " +
                                    std::to_string(count) + " bytes");
    }
    std::uint64_t Take(std::size_t count) {
        Require(count);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < count; ++i)
            value |= std::uint64_t(Bytes[Pos + i]) << (8 * i);
        Pos += count;
        return value;
    }

    std::span<const std::uint8_t> Bytes;
    std::size_t Pos = 0;
};

// Appends fields one after another to a growing byte buffer.
class TByteWriter {
  public:
    const std::vector<std::uint8_t>& Bytes() const { return Buffer; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(Buffer); }
    std::size_t Size() const { return Buffer.size(); }

    void U8(std::uint8_t value) { Put(value, 1); }
    void U16(std::uint16_t value) { Put(value, 2); }
    void U32(std::uint32_t value) { Put(value, 4); }
    void U64(std::uint64_t value) { Put(value, 8); }
    void I8(std::int8_t value) { U8(std::uint8_t(value)); }
    void I16(std::int16_t value) { U16(std::uint16_t(value)); }
    void I32(std::int32_t value) { U32(std::uint32_t(value)); }
    void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
    void F64(double value) { U64(std::bit_cast<std::uint64_t>(value)); }

    // Reserved and padding bytes are written as zeros.
    void Zeros(std::size_t count) { Buffer.insert(Buffer.end(), count, 0); }
    void Raw(std::span<const std::uint8_t> bytes) { Buffer.insert(Buffer.end(), bytes.begin(), bytes.end()); }

    // A short string in fieldSize bytes: a length byte, the text, zeros for the rest of the
    // room. A text longer than the room is cut to it.
    void ShortString(const std::string& text, std::size_t fieldSize) {
        if (fieldSize == 0) throw std::invalid_argument("ShortString: empty field");
        const std::size_t length = std::min(text.size(), std::min<std::size_t>(fieldSize - 1, 255));
        U8(std::uint8_t(length));
        Buffer.insert(Buffer.end(), text.begin(), text.begin() + std::ptrdiff_t(length));
        Zeros(fieldSize - 1 - length);
    }

  private:
    void Put(std::uint64_t value, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            Buffer.push_back(std::uint8_t(value >> (8 * i)));
    }

    std::vector<std::uint8_t> Buffer;
};
