/*
 * Checks the byte writer and reader against fixed byte sequences. The writer appends fields one
 * after another without tags or padding, so the reader has to ask for the same types in the same
 * order. A read that does not fit throws without moving the position, and a short string takes up
 * its whole field whatever its length byte says.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ByteCodec.h"

TEST(ByteCodec, FieldsAreLittleEndianAtTheirOffsets) {
    TByteWriter out;
    out.U8(0x01);
    out.U16(0x0302);
    out.U32(0x07060504);
    out.I16(-2);
    out.I32(-3);
    out.F32(1.5f);
    out.F64(-0.25);
    out.Zeros(2);
    out.Raw(std::vector<std::uint8_t>{0xAA, 0xBB});
    // -2 is FFFE, 1.5f is 3FC00000 and -0.25 is BFD0000000000000, each stored lowest byte first.
    const std::vector<std::uint8_t> expected = {
        0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xFE, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 0x00, 0x00,
        0xC0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD0, 0xBF, 0x00, 0x00, 0xAA, 0xBB,
    };
    EXPECT_EQ(out.Bytes(), expected);

    TByteReader in(expected);
    EXPECT_EQ(in.U8(), 0x01);
    EXPECT_EQ(in.U16(), 0x0302);
    EXPECT_EQ(in.U32(), 0x07060504u);
    EXPECT_EQ(in.I16(), -2);
    EXPECT_EQ(in.I32(), -3);
    EXPECT_EQ(in.F32(), 1.5f);
    EXPECT_EQ(in.F64(), -0.25);
    in.Skip(2);
    const auto raw = in.Raw(2);
    EXPECT_EQ(std::vector<std::uint8_t>(raw.begin(), raw.end()), (std::vector<std::uint8_t>{0xAA, 0xBB}));
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ByteCodec, ReadingPastTheEndThrowsAndLeavesThePosition) {
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    struct Case {
        const char* what;
        void (*read)(TByteReader&);
    };
    // Three bytes are too few for each of these reads. ShortString fails too, although its length
    // byte of 1 would fit, because the whole field must be there.
    const Case cases[] = {
        {"U32", [](TByteReader& in) { in.U32(); }},
        {"F64", [](TByteReader& in) { in.F64(); }},
        {"Skip", [](TByteReader& in) { in.Skip(4); }},
        {"Raw", [](TByteReader& in) { in.Raw(4); }},
        {"ShortString", [](TByteReader& in) { in.ShortString(4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TByteReader in(bytes);
        EXPECT_THROW(c.read(in), std::out_of_range);
        EXPECT_EQ(in.Position(), 0u);
        // The failed read must not have consumed anything, so this one still starts at byte 0.
        EXPECT_EQ(in.U16(), 0x0201);
    }
}

TEST(ByteCodec, ShortStringsStayInsideTheirField) {
    struct Case {
        std::string text;
        std::size_t field;
        std::vector<std::uint8_t> bytes;
    };
    // The field size counts the length byte, so a field of 4 keeps three characters.
    const Case cases[] = {
        {"", 3, {0, 0, 0}},
        {"ab", 4, {2, 'a', 'b', 0}},
        {"abc", 4, {3, 'a', 'b', 'c'}},
        {"abcdef", 4, {3, 'a', 'b', 'c'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TByteWriter out;
        out.ShortString(c.text, c.field);
        EXPECT_EQ(out.Bytes(), c.bytes);
    }

    // A length byte beyond the room reads the room only, and the next field is where it belongs.
    const std::vector<std::uint8_t> damaged = {9, 'a', 'b', 'c', 0x2A};
    TByteReader in(damaged);
    bool clamped = false;
    EXPECT_EQ(in.ShortString(4, &clamped), "abc");
    EXPECT_TRUE(clamped);
    EXPECT_EQ(in.U8(), 0x2A);
}
