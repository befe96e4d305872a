/*
 * Draws text, lines, rectangles and pictures on a canvas's surface, and resolves the fonts and
 * colours they use. Brush, pen and font colours pass through ColorToRGB and then ColorToPixel
 * before they reach the surface. TextWidth, TextHeight and TextOut take the same face from Face,
 * so measured text matches painted text. Without a Surface nothing is painted, but measuring still
 * works.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// The classic system colours, by index.
constexpr std::array<TColor, 31> SystemColours = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF9933, 0xC8D0D4};

} // namespace

TColor GetSysColor(std::uint32_t index) {
    return index < SystemColours.size() ? SystemColours[index] : clBlack;
}

TColor ColorToRGB(TColor c) {
    // The top bit marks a system colour whose index is the low byte: 0x80000005 gives entry 5,
    // 0xFFFFFF. Other values pass through unchanged.
    return (c & 0x80000000u) ? GetSysColor(c & 0xFFu) : c;
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const std::int64_t p = std::int64_t(a) * b;
    // Adding half the divisor rounds to nearest, with halves away from zero: 7 * 1 / 2 gives (14 +
    // 2) / 4 = 4, and -7 gives -4. Working on absolute values keeps both signs symmetric; the sign
    // is put back below.
    const std::int64_t q = (std::abs(p) * 2 + std::abs(std::int64_t(c))) / (2 * std::abs(std::int64_t(c)));
    return int((p < 0) != (c < 0) ? -q : q);
}

TFontSpec TFont::Spec(bool antiAliased) const {
    TFontSpec spec;
    spec.Name = Name;
    spec.Bold = (Style & fsBold) != 0;
    spec.Italic = (Style & fsItalic) != 0;
    spec.AntiAliased = antiAliased;
    // A negative height is the em height itself, so -12 asks for 12 pixels.
    if (height_ < 0) {
        spec.PixelHeight = -height_;
    } else if (height_ > 0) {
        // A line height: the em height that gives it.
        TFontSpec probe = spec;
        // The probe face is loaded at the line height only to learn its ratio of cell to em. With
        // a ratio of 1.25, a height of 20 gives an em of 16; the result is kept to at least 1.
        probe.PixelHeight = height_;
        spec.PixelHeight = std::max(1, int(std::lround(height_ / GetFontFace(probe).CellPerEm())));
    } else {
        spec.PixelHeight = 16; // the platform's default size
    }
    return spec;
}

const TFontFace& TCanvas::Face(bool antiAliased) const {
    return GetFontFace(Font.Spec(antiAliased));
}

int TCanvas::TextHeight(const std::string&) const {
    return Face(false).Height();
}

int TCanvas::TextWidth(const std::string& text) const {
    return Face(false).TextWidth(text);
}

void TCanvas::FillRect(const TRect& r) {
    if (Surface) Surface->FillRect(r, ColorToPixel(ColorToRGB(Brush.Color)));
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    if (!Surface || text.empty()) return;
    const TFontFace& face = Face(false);
    const int width = face.TextWidth(text);
    // The background goes down before the glyphs, and only for a solid brush; with another style
    // the text lies over what is already there.
    if (Brush.Style == TBrushStyle::bsSolid) FillRect(Bounds(x, y, width, face.Height()));
    TCoverage coverage = face.Render(text);
    // Sets whole rows of the text's coverage to full, so the lines are drawn in the font colour
    // together with the glyphs. Rows outside the coverage are cut off.
    auto line = [&](int top, int thickness) {
        for (int row = std::max(0, top); row < std::min(coverage.Height, top + thickness); ++row)
            std::fill_n(coverage.Values.begin() + std::ptrdiff_t(row) * coverage.Width, coverage.Width, 255);
    };
    if (Font.Style & fsUnderline) line(face.Ascent() + face.UnderlineOffset(), face.UnderlineThickness());
    // The strike-out sits three tenths of the ascent above the baseline: an ascent of 20 puts it
    // at row 14.
    if (Font.Style & fsStrikeOut) line(face.Ascent() - face.Ascent() * 3 / 10, face.UnderlineThickness());
    DrawCoverage(*Surface, x, y, coverage, ColorToPixel(ColorToRGB(Font.Color)));
}

void TCanvas::LineTo(int x, int y) {
    const TPoint from = PenPos;
    // The pen moves even when there is no surface, so the next LineTo starts from the right point.
    PenPos = {x, y};
    if (!Surface) return;
    const TPixel colour = ColorToPixel(ColorToRGB(Pen.Color));
    const int w = std::max(1, Pen.Width);
    auto stamp = [&](int px, int py) {
        // Centres the square on the point: a width of 3 at 10 covers 9 to 11.
        const TRect r = Bounds(px - w / 2, py - w / 2, w, w);
        if (Pen.Mode == TPenMode::pmCopy) return Surface->FillRect(r, colour);
        // This path writes pixels directly, so it must clip to the surface itself. XOR leaves the
        // top byte alone, and drawing the same line again restores the picture.
        for (int sy = std::max(0, r.Top); sy < std::min(Surface->Height(), r.Bottom); ++sy)
            for (int sx = std::max(0, r.Left); sx < std::min(Surface->Width(), r.Right); ++sx)
                Surface->Row(sy)[sx] ^= colour & 0x00FFFFFFu;
    };
    // Bresenham, the end point left out.
    const int dx = std::abs(x - from.X), dy = -std::abs(y - from.Y);
    const int sx = from.X < x ? 1 : -1, sy = from.Y < y ? 1 : -1;
    int err = dx + dy, px = from.X, py = from.Y;
    // A line from (0,0) to (3,0) stamps x = 0, 1 and 2, and one that ends where it starts draws
    // nothing. Joined segments therefore do not stamp their shared point twice, which would cancel
    // out under XOR.
    while (px != x || py != y) {
        stamp(px, py);
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, px += sx;
        if (e2 <= dx) err += dx, py += sy;
    }
}

void TCanvas::Draw(int x, int y, const TDIB& bitmap) {
    if (Surface && !bitmap.Surface.Empty()) Surface->Draw(x, y, bitmap.Surface, false);
}

void TCanvas::DrawPicture(int x, int y, const TSurface& picture) {
    if (Surface) Surface->DrawAlphaPicture(x, y, picture);
}

void TCanvas::StretchDraw(const TRect& r, const TSurface& picture) {
    if (Surface) Surface->DrawAlphaPicture(r, picture);
}
