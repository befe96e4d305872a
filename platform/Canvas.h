// A drawing canvas over one of our surfaces, in the manner of the old class library's canvases:
// a font, a brush and a pen that stay set between uses, plain (not anti-aliased) text output and
// rectangle fills. The owner of a surface keeps its canvas next to it, so the font and brush left
// by one caller are what the next caller finds.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Font.h"
#include "platform/Graphics.h"

// Colours as the game writes them ($00BBGGRR). System colours have the top bit set and name a
// system colour index in their low bits.
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clBtnFace = 0xFF00000F;

// The classic system colour of an index; black for an index the table does not know.
TColor GetSysColor(std::uint32_t index);
// The RGB value of a colour as the class library gives it: a system colour (top bit set) through
// GetSysColor of its low byte, any other colour unchanged.
TColor ColorToRGB(TColor c);

enum : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;
enum class TFontPitch { fpDefault, fpVariable, fpFixed };
enum class TBrushStyle { bsSolid, bsClear };
enum class TPenMode { pmCopy, pmXor };

// a * b / c rounded half away from zero, as the old platform's MulDiv.
int MulDiv(int a, int b, int c);

// Size and height are two views of one value: Height = -MulDiv(Size, PixelsPerInch, 72); a
// negative height is the em height in pixels, a positive one the whole line height.
class TFont {
  public:
    std::string Name = "Arial";
    int PixelsPerInch = 96;
    TFontStyles Style = 0;
    TFontPitch Pitch = TFontPitch::fpDefault;
    TColor Color = clWindowText;

    int Height() const { return height_; }
    void SetHeight(int height) { height_ = height; }
    int Size() const { return -MulDiv(height_, 72, PixelsPerInch); }
    void SetSize(int points) { height_ = -MulDiv(points, PixelsPerInch, 72); }

    // The face that renders this font; AntiAliased false for plain text output.
    TFontSpec Spec(bool antiAliased) const;

  private:
    int height_ = -16;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenMode Mode = TPenMode::pmCopy;
};

class TCanvas {
  public:
    TCanvas() = default;
    explicit TCanvas(TSurface* surface) : Surface(surface) {}

    TSurface* Surface = nullptr; // a canvas without a surface only measures
    TFont Font;
    TBrush Brush;
    TPen Pen;

    // Line height of the font (ascent + descent), whatever the text.
    int TextHeight(const std::string& text) const;
    // Sum of the characters' advance widths.
    int TextWidth(const std::string& text) const;
    TPoint TextExtent(const std::string& text) const { return {TextWidth(text), TextHeight(text)}; }

    // Plain text output with its top-left at (x, y): every pixel in or out of the glyphs, in the
    // font colour; with a solid brush the text's whole extent is first filled with the brush
    // colour. Underline and strike-out lines span the advance width.
    void TextOut(int x, int y, const std::string& text);
    // Fills the rectangle with the brush colour.
    void FillRect(const TRect& r);

    // Lines with the pen, from the pen position up to but not including the end point, which
    // becomes the new pen position. A pen of width w covers w x w pixels centred on the line.
    TPoint PenPos;
    void MoveTo(int x, int y) { PenPos = {x, y}; }
    void LineTo(int x, int y);

    // Pictures: a bitmap copied as it is, a picture with per-pixel alpha composited at its own
    // size or stretched into a rectangle. All clipped to the surface.
    void Draw(int x, int y, const TDIB& bitmap);
    void DrawPicture(int x, int y, const TSurface& picture);
    void StretchDraw(const TRect& r, const TSurface& picture);

  private:
    const TFontFace& Face(bool antiAliased) const;
};
