// Smooth text: anti-aliased text on a canvas in the canvas's current font and colour.
//
// Each character of a font is rendered once with plain text output at 4, 8 or 16 times its size,
// averaged down to an 8-bit coverage map (255 paper, 0 full ink) and kept in a bounded cache of
// font slots. Drawing a text lays its characters' coverage side by side and blends the font colour
// over the canvas pixels (or over the brush colour when the brush is solid).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Canvas.h"

// Align 0 (or any value but 1 and 2): (X, Y) is the text's top-left corner; 1: its top-right
// corner; 2: its centre.
void SmoothTextOut(TCanvas& Canvas, int X, int Y, std::uint8_t Align, const std::string& Text);
// The sum of the text's glyph widths; 0 for an empty text.
int SmoothTextWidth(TCanvas& Canvas, const std::string& Text);
// The mean of the text's glyph heights, rounded; an empty text is measured as "X".
int SmoothTextHeight(TCanvas& Canvas, const std::string& Text);

// ----- The renderer's parts, open to the tests ---------------------------------------------------

// A 24-bit top-down bitmap with row access; pixels blue, green, red.
class TFastBMP {
  public:
    TFastBMP(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int RowStride() const { return stride_; }
    std::uint8_t* Row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(stride_); }
    const std::uint8_t* Row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(stride_); }

    // Every pixel of the w x h rectangle at the top-left: coverage c taken from this bitmap's own
    // pixel (255 keeps the background pixel of background, 0 gives the font colour, anything
    // between mixes them by (background * c + font * (255 - c)) shr 8); the result is written to
    // background.
    void BlendTextColor(TFastBMP& background, int w, int h, TColor fontColour) const;
    // Reduces this bitmap by factor into target: each target channel is the sum of a factor x factor
    // block divided by factor squared.
    void Downsample(TFastBMP& target, int factor) const;
    void FillRect(const TRect& r, TColor colour);

  private:
    int width_, height_, stride_;
    std::vector<std::uint8_t> pixels_;
};

struct TGlyphEntry {
    std::vector<std::uint8_t> Data; // Height rows of Width coverage bytes
    int Height = -1;                // -1 and -1: not rendered yet
    int Width = -1;
};

struct TSmoothZeichensatz {
    TFont Font;
    std::array<TGlyphEntry, 256> Glyphs;
    std::int64_t GlyphBytes = 0; // Height x Width summed over the rendered glyphs
};

constexpr int MaxFontSlots = 1000;
constexpr std::int64_t MaxGlyphBytes = 1000000;

// Unit state, created on first use and kept for the run.
struct TSmoothTextState {
    std::array<std::unique_ptr<TSmoothZeichensatz>, MaxFontSlots + 1> FontSlots; // 1-based
    std::array<bool, MaxFontSlots + 1> SlotUsed{};
    int NextVictim = 0;
    std::unique_ptr<TFastBMP> CoverageBuffer;
    std::unique_ptr<TFastBMP> BlendBuffer;
    int CurTextWidth = 0;
    int CurTextHeight = 0;
};
TSmoothTextState& SmoothTextState();
// Drops every slot and buffer (tests start from a clean unit).
void ResetSmoothText();

bool SameFont(const TFont& a, const TFont& b);
void CopyFont(TFont& target, const TFont& source);
bool FontIsCached(const TFont& font);
int FindFontSlot(const TFont& font); // 0 when absent
int AddFontSlot(const TFont& font);  // the slot taken
void EvictFontSlot();
std::int64_t CachedGlyphBytes();
// The factor a glyph is rendered at for a font whose "X" is h pixels high.
int GlyphRenderFactor(int h);
void RenderGlyph(int slot, unsigned char c);
