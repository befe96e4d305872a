// Text faces by the game's own font names, rendered through FreeType.
//
// The game names its fonts as the old platform did ("Arial", bold or italic, a size in points) and
// writes its texts in Windows-1252. A face here is the metric-compatible Liberation font found in
// the usual font folders; sizes are turned into pixels at 96 dots per inch. Text is rendered as
// 8-bit coverage (0 = background, 255 = fully inside a glyph) with the baseline at Ascent(), and
// widths are the sums of the hinted advance widths, without kerning, as the old text output
// measured them.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Graphics.h"

struct FontError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Pixel height of the em square for a size in points: points * 96 / 72, rounded.
int PointsToPixels(int points);

// Unicode code point of a Windows-1252 byte (undefined bytes map to themselves).
char32_t Cp1252ToUnicode(unsigned char c);

// One 8-bit coverage picture.
struct TCoverage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Values; // row by row
    std::uint8_t At(int x, int y) const {
        return x < 0 || y < 0 || x >= Width || y >= Height
                   ? 0
                   : Values[std::size_t(y) * std::size_t(Width) + std::size_t(x)];
    }
};

struct TFontSpec {
    std::string Name = "Arial";
    int PixelHeight = 16; // em height in pixels
    bool Bold = false;
    bool Italic = false;
    bool AntiAliased = true; // false: every pixel fully in or out, as plain text output drew it
};

class TFontFace {
  public:
    // Throws FontError when no file for the name can be found or read.
    explicit TFontFace(const TFontSpec& spec);
    ~TFontFace();
    TFontFace(const TFontFace&) = delete;
    TFontFace& operator=(const TFontFace&) = delete;

    const TFontSpec& Spec() const { return spec_; }
    const std::string& FilePath() const { return path_; }
    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    int Height() const { return ascent_ + descent_; }
    // Line height (ascent + descent) per pixel of em height, before rounding.
    double CellPerEm() const { return cellPerEm_; }
    // The underline: its top in pixels below the baseline, and its thickness.
    int UnderlineOffset() const { return underlineOffset_; }
    int UnderlineThickness() const { return underlineThickness_; }

    int CharWidth(unsigned char c) const;
    // The face has a picture for the character (a Windows-1252 byte).
    bool HasGlyph(unsigned char c) const;
    int TextWidth(const std::string& text) const;

    // The text as coverage, TextWidth x Height.
    TCoverage Render(const std::string& text) const;
    // Adds the text's coverage into target with its top-left at (x, y) (overlaps keep the larger
    // value), clipped to the target.
    void RenderInto(TCoverage& target, int x, int y, const std::string& text) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    TFontSpec spec_;
    std::string path_;
    int ascent_ = 0;
    int descent_ = 0;
    double cellPerEm_ = 1;
    int underlineOffset_ = 1;
    int underlineThickness_ = 1;
};

// A face kept for the whole run, one per distinct spec.
const TFontFace& GetFontFace(const TFontSpec& spec);

// Full path of the font file that stands for the name and style, or "" when none is installed.
std::string FindFontFile(const std::string& name, bool bold, bool italic);

// Blends colour over dest through the coverage, top-left at (x, y), clipped to dest.
void DrawCoverage(TSurface& dest, int x, int y, const TCoverage& coverage, TPixel colour);
