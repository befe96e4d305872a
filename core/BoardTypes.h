// The board's value types: geometry constants, rhomb kinds and colours, the cell record and
// the small set and list types shared by the game core, the level records and the tools.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Graphics.h"

// ----- Board geometry, rhomb kinds and colours -------------------------------------------------

constexpr int FieldRows = 31;
constexpr int FieldCols = 31;
constexpr int LowestRhombRow = 28;
constexpr TPoint FieldOrigin{60, 11}; // screen pixel of cell (0, 0)
constexpr int CellPixels = 18;        // a cell is half a rhomb picture in each direction

// The playing area is a diamond standing on its tip; the five throat cells at the top tip, where
// figures enter, are open although they lie beyond the upper edges.
constexpr bool IsThroatCell(int row, int col) {
    return (row == 0 && col == 15) || (row == 1 && (col == 14 || col == 16)) ||
           (row == 2 && (col == 13 || col == 17));
}
constexpr bool IsOutsideDiamond(int row, int col) {
    if (row < 0 || row >= FieldRows || col < 0 || col >= FieldCols) return true;
    if (IsThroatCell(row, col)) return false;
    return row + col <= 15 || col - row >= 15 || row - col >= 15 || row + col >= 45;
}
// Resting rhombs lie on cells whose row + column is odd.
constexpr bool IsRhombPosition(int row, int col) {
    return ((row + col) & 1) != 0;
}

enum : std::uint8_t {
    RT_NONE = 0,
    RT_NORMAL = 1,
    RT_BOMB = 2,
    RT_MTT = 3,
    RT_TRG = 4,
    RT_MTTBOMB = 5,
    RT_ARMOURED = 6,
    RT_SOLID = 7,
    RT_CLONER = 8,
    RT_SUPER = 9,
    RT_PROTECTOR = 10,
};

// How a protector shoots (its sprite's Step): at the figure, after it, or when it comes near.
enum TShotMode : std::int16_t { SM_AIMED = 0, SM_HOMING = 1, SM_PROXIMITY = 2 };

enum : std::uint8_t {
    RC_NONE = 0,
    RC_RED = 1,
    RC_BLUE = 2,
    RC_GREEN = 3,
    RC_YELLOW = 4,
    RC_WHITE = 5,
};

// One board cell; the same five bytes as the cells of the levels file and of saved games.
struct TGameFieldCell {
    std::uint8_t Wall = 0;       // 1 = outside the playing area
    std::uint8_t Occupied = 0;   // 1 = a rhomb lies here
    std::uint8_t Colour = 0;     // RC_*
    std::uint8_t RombT = 0;      // RT_*
    std::uint8_t LandingTag = 0; // 0 settled, 1 just landed, 255 landed cloner, 2+ a block's WaveTag
    friend bool operator==(const TGameFieldCell&, const TGameFieldCell&) = default;
};

using TGameFieldRow = std::array<TGameFieldCell, FieldCols>;
using TGameField = std::array<TGameFieldRow, FieldRows>;

// A set of byte values, as the old code's "set of Byte".
struct TByteSet {
    std::bitset<256> Bits;
    bool Has(int v) const { return v >= 0 && v < 256 && Bits.test(std::size_t(v)); }
    void Include(int v) {
        if (v >= 0 && v < 256) Bits.set(std::size_t(v));
    }
    void Exclude(int v) {
        if (v >= 0 && v < 256) Bits.reset(std::size_t(v));
    }
    void Clear() { Bits.reset(); }
    bool IsEmpty() const { return Bits.none(); }
    friend bool operator==(const TByteSet&, const TByteSet&) = default;
    static TByteSet Of(std::initializer_list<int> values) {
        TByteSet s;
        for (int v : values)
            s.Include(v);
        return s;
    }
};

// An ordered list of text lines, as the old code's string lists.
using TStringList = std::vector<std::string>;
