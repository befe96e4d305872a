/*
 * Draws anti-aliased text from cached per-character coverage maps and measures text by the same
 * maps. Drawing and measuring both go through PrepareFont, which finds or adds the font's slot and
 * renders the characters still missing. SmoothTextOut then sizes the shared buffers, lays out the
 * coverage, aligns the position, loads the background, blends the font colour into it and writes
 * the result to the canvas. That order matters: the current text width and height set by
 * PrepareTextBuffers are used by the later steps. Slots, buffers and text size live in one state
 * object, so each call overwrites the work data of the one before.
 */
#include "text/SmoothText.h"

#include <algorithm>
#include <cmath>

namespace {

// Starting size only: PrepareTextBuffers enlarges both buffers for a bigger text, and they do not
// shrink until ResetSmoothText.
constexpr int FirstBufferWidth = 100;
constexpr int FirstBufferHeight = 24;

// A system colour (top bit set) names its index in the low 31 bits.
TColor ToRGB(TColor c) {
    return (c & 0x80000000u) ? GetSysColor(c & 0x7FFFFFFFu) : c;
}

// The index must be a slot in use, 1 to MaxFontSlots; the 0 that FindFontSlot gives for an absent
// font has no slot object behind it.
TSmoothZeichensatz& Slot(int index) {
    return *SmoothTextState().FontSlots[std::size_t(index)];
}

// Makes sure the canvas font has a slot, and every glyph of the text is rendered.
int PrepareFont(const TCanvas& canvas, const std::string& text) {
    if (!FontIsCached(canvas.Font)) AddFontSlot(canvas.Font);
    // Finding the new slot relies on CopyFont carrying over all that SameFont compares; otherwise
    // this lookup would give 0 right after an add.
    const int slot = FindFontSlot(canvas.Font);
    for (char c : text)
        RenderGlyph(slot, static_cast<unsigned char>(c));
    return slot;
}

const TGlyphEntry& Glyph(int slot, char c) {
    // The cast keeps bytes above 127 in range: where char is signed, byte 228 would otherwise
    // index at -28.
    return Slot(slot).Glyphs[static_cast<unsigned char>(c)];
}

int TextWidthInSlot(int slot, const std::string& text) {
    int width = 0;
    for (char c : text)
        width += Glyph(slot, c).Width;
    return width;
}

int TextHeightInSlot(int slot, const std::string& text) {
    // Guards the division by the text length below.
    if (text.empty()) return 0;
    double sum = 0;
    for (char c : text)
        sum += Glyph(slot, c).Height;
    // RenderGlyph gives each glyph of a slot the height of "X", so this mean equals that height
    // whatever the text.
    return int(std::nearbyint(sum / double(text.size())));
}

void EnsureWorkBuffers() {
    TSmoothTextState& st = SmoothTextState();
    if (!st.CoverageBuffer)
        st.CoverageBuffer = std::make_unique<TFastBMP>(FirstBufferWidth, FirstBufferHeight);
    if (!st.BlendBuffer) st.BlendBuffer = std::make_unique<TFastBMP>(FirstBufferWidth, FirstBufferHeight);
}

// Needs EnsureWorkBuffers to have run and the text's glyphs to be rendered, since an unrendered
// glyph would count as -1 wide.
void PrepareTextBuffers(int slot, const std::string& text) {
    TSmoothTextState& st = SmoothTextState();
    st.CurTextHeight = TextHeightInSlot(slot, text);
    st.CurTextWidth = 0;
    for (char c : text)
        st.CurTextWidth += TextWidthInSlot(slot, std::string(1, c));
    // Both buffers are replaced together so that they stay the same size. Each dimension keeps its
    // larger value: a 130 x 20 text on 100 x 24 buffers gives 130 x 24. The old contents are lost,
    // which is harmless before the text is laid out.
    if (st.CurTextWidth > st.CoverageBuffer->Width() || st.CurTextHeight > st.CoverageBuffer->Height()) {
        const int w = std::max(st.CoverageBuffer->Width(), st.CurTextWidth);
        const int h = std::max(st.CoverageBuffer->Height(), st.CurTextHeight);
        st.CoverageBuffer = std::make_unique<TFastBMP>(w, h);
        st.BlendBuffer = std::make_unique<TFastBMP>(w, h);
    }
}

void RenderTextCoverage(int slot, const std::string& text) {
    TSmoothTextState& st = SmoothTextState();
    TFastBMP& buffer = *st.CoverageBuffer;
    // Clears only the current text's area to paper (255); pixels beyond it may still hold an
    // earlier, longer text.
    buffer.FillRect(Bounds(0, 0, st.CurTextWidth, st.CurTextHeight), clWhite);
    int x = 0;
    for (char c : text) {
        const TGlyphEntry& g = Glyph(slot, c);
        for (int row = 0; row < g.Height && row < buffer.Height(); ++row) {
            std::uint8_t* d = buffer.Row(row) + std::size_t(x) * 3;
            const std::uint8_t* s = g.Data.data() + std::size_t(row) * std::size_t(g.Width);
            for (int col = 0; col < g.Width; ++col, d += 3)
                d[0] = d[1] = d[2] = s[col];
        }
        x += g.Width;
    }
}

// Halves are truncated: a centred text 51 wide and 15 high moves 25 left and 7 up.
void AlignTextPos(std::uint8_t align, int& x, int& y) {
    const TSmoothTextState& st = SmoothTextState();
    if (align == 1) {
        x -= st.CurTextWidth;
    } else if (align == 2) {
        x -= st.CurTextWidth / 2;
        y -= st.CurTextHeight / 2;
    }
}

// Canvas pixels of the rectangle at (x, y) into the buffer's top-left; pixels off the canvas read
// as black (they are never written back).
void ReadCanvas(const TSurface& surface, int x, int y, int w, int h, TFastBMP& buffer) {
    for (int row = 0; row < h; ++row) {
        std::uint8_t* d = buffer.Row(row);
        for (int col = 0; col < w; ++col, d += 3) {
            const TPixel p = surface.Pixel(x + col, y + row);
            d[0] = std::uint8_t(PixelB(p));
            d[1] = std::uint8_t(PixelG(p));
            d[2] = std::uint8_t(PixelR(p));
        }
    }
}

// The text rectangle back onto the canvas, clipped to it. Under a clear brush pure paper is
// left alone, so a picture's own alpha survives around the letters.
void WriteCanvas(TSurface& surface, int x, int y, int w, int h, const TFastBMP& buffer,
                 const TFastBMP& coverage, bool clearBrush) {
    const int x0 = std::max(0, x), x1 = std::min(surface.Width(), x + w);
    // Starts at the first row on the canvas: with y = -3, buffer row 3 lands on canvas row 0.
    for (int row = std::max(0, -y); row < h && y + row < surface.Height(); ++row) {
        const std::uint8_t* s = buffer.Row(row);
        const std::uint8_t* c = coverage.Row(row);
        TPixel* d = surface.Row(y + row);
        for (int cx = x0; cx < x1; ++cx) {
            const std::size_t at = std::size_t(cx - x) * 3;
            if (clearBrush && c[at] == 255) continue;
            d[cx] = MakePixel(s[at + 2], s[at + 1], s[at]);
        }
    }
}

} // namespace

// ----- TFastBMP -------------------------------------------------------------------------------

TFastBMP::TFastBMP(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), stride_(3 * width_ + width_ % 4),
      pixels_(std::size_t(stride_) * std::size_t(height_), 0) {}

void TFastBMP::BlendTextColor(TFastBMP& background, int w, int h, TColor fontColour) const {
    const TColor rgb = ToRGB(fontColour);
    // A TColor holds red in its lowest byte and blue in its third, so the shifts yield the
    // buffer's channel order.
    const int font[3] = {int((rgb >> 16) & 255), int((rgb >> 8) & 255), int(rgb & 255)}; // B, G, R
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* cov = Row(y);
        std::uint8_t* bg = background.Row(y);
        for (int x = 0; x < w; ++x, cov += 3, bg += 3) {
            const int c = cov[0];
            if (c == 255) continue;
            // Full ink is copied because the shift divides by 256, not 255: a 255 font channel
            // would come out as 65025 >> 8 = 254.
            for (int ch = 0; ch < 3; ++ch)
                bg[ch] =
                    c == 0 ? std::uint8_t(font[ch]) : std::uint8_t((bg[ch] * c + font[ch] * (255 - c)) >> 8);
        }
    }
}

// This bitmap must be at least factor times the target in both directions, as rows and columns are
// read without a bounds check.
void TFastBMP::Downsample(TFastBMP& target, int factor) const {
    const int area = factor * factor;
    for (int y = 0; y < target.Height(); ++y) {
        std::uint8_t* d = target.Row(y);
        for (int x = 0; x < target.Width(); ++x, d += 3) {
            int sum[3] = {0, 0, 0};
            for (int by = 0; by < factor; ++by) {
                const std::uint8_t* s = Row(y * factor + by) + std::size_t(x) * std::size_t(factor) * 3;
                for (int bx = 0; bx < factor; ++bx, s += 3) {
                    sum[0] += s[0];
                    sum[1] += s[1];
                    sum[2] += s[2];
                }
            }
            // The division truncates: one black pixel in a white 16 x 16 block gives 65025 / 256 =
            // 254, so even that trace differs from pure paper.
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = std::uint8_t(sum[ch] / area);
        }
    }
}

void TFastBMP::FillRect(const TRect& r, TColor colour) {
    const TColor rgb = ToRGB(colour);
    const std::uint8_t bgr[3] = {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)};
    for (int y = std::max(0, r.Top); y < std::min(height_, r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(width_, r.Right); ++x)
            std::copy(bgr, bgr + 3, Row(y) + std::size_t(x) * 3);
}

// ----- The font cache -------------------------------------------------------------------------

TSmoothTextState& SmoothTextState() {
    static TSmoothTextState state;
    return state;
}

void ResetSmoothText() {
    TSmoothTextState& st = SmoothTextState();
    for (auto& slot : st.FontSlots)
        slot.reset();
    st.SlotUsed.fill(false);
    st.NextVictim = 0;
    st.CoverageBuffer.reset();
    st.BlendBuffer.reset();
    st.CurTextWidth = st.CurTextHeight = 0;
}

// Colour is left out on purpose of the key: glyphs hold coverage only, so one slot serves a font
// in any colour.
bool SameFont(const TFont& a, const TFont& b) {
    return a.Height() == b.Height() && a.Size() == b.Size() && a.Name == b.Name && a.Pitch == b.Pitch &&
           a.PixelsPerInch == b.PixelsPerInch && a.Style == b.Style;
}

void CopyFont(TFont& target, const TFont& source) {
    target.Name = source.Name;
    target.PixelsPerInch = source.PixelsPerInch;
    target.Style = source.Style;
    // Only one of height and size is set, yet SameFont compares both, so the one set must
    // reproduce the other.
    if (source.Height() >= 1)
        target.SetHeight(source.Height());
    else
        target.SetSize(source.Size());
    target.Color = source.Color;
    target.Pitch = source.Pitch;
}

bool FontIsCached(const TFont& font) {
    return FindFontSlot(font) != 0;
}

int FindFontSlot(const TFont& font) {
    const TSmoothTextState& st = SmoothTextState();
    // The search ends at the first free slot, so used slots must run without a gap from 1.
    // AddFontSlot keeps this by refilling at once the slot it evicts.
    for (int i = 1; i <= MaxFontSlots && st.SlotUsed[std::size_t(i)]; ++i)
        if (SameFont(st.FontSlots[std::size_t(i)]->Font, font)) return i;
    return 0;
}

std::int64_t CachedGlyphBytes() {
    const TSmoothTextState& st = SmoothTextState();
    std::int64_t bytes = 0;
    for (int i = 1; i <= MaxFontSlots && st.SlotUsed[std::size_t(i)]; ++i)
        bytes += st.FontSlots[std::size_t(i)]->GlyphBytes;
    return bytes;
}

// Goes round the slots in turn, wrapping from MaxFontSlots to 1. NextVictim ends up naming the
// slot just emptied. At least one slot must be in use, or the loop finds no end.
void EvictFontSlot() {
    TSmoothTextState& st = SmoothTextState();
    do {
        st.NextVictim = st.NextVictim >= MaxFontSlots ? 1 : st.NextVictim + 1;
    } while (!st.SlotUsed[std::size_t(st.NextVictim)]);
    st.FontSlots[std::size_t(st.NextVictim)].reset();
    st.SlotUsed[std::size_t(st.NextVictim)] = false;
}

int AddFontSlot(const TFont& font) {
    TSmoothTextState& st = SmoothTextState();
    const std::int64_t bytes = CachedGlyphBytes();
    int taken = 0;
    for (int i = 1;; ++i) {
        if (i > MaxFontSlots) {
            EvictFontSlot();
            taken = st.NextVictim;
            break;
        }
        // Over the byte limit, one slot is evicted per added font, even with free slots left, so
        // the total may stay above the limit for a while. The first time, i = 1 matches and slot 1
        // goes; with NextVictim = 1 the match at i = 1 evicts slot 2 if used, else the next used
        // one.
        if ((st.NextVictim == 0 || i == st.NextVictim) && bytes > MaxGlyphBytes &&
            st.SlotUsed[std::size_t(i)]) {
            EvictFontSlot();
            taken = st.NextVictim;
            break;
        }
        if (!st.SlotUsed[std::size_t(i)]) {
            taken = i;
            break;
        }
    }
    auto slot = std::make_unique<TSmoothZeichensatz>();
    CopyFont(slot->Font, font);
    st.FontSlots[std::size_t(taken)] = std::move(slot);
    st.SlotUsed[std::size_t(taken)] = true;
    return taken;
}

// Larger fonts get a smaller factor to limit the big bitmap: h = 50 gives 800 rows, h = 51 gives
// 408 and h = 101 gives 404.
int GlyphRenderFactor(int h) {
    return h <= 50 ? 16 : (h <= 100 ? 8 : 4);
}

void RenderGlyph(int slot, unsigned char c) {
    TGlyphEntry& entry = Slot(slot).Glyphs[c];
    // Each glyph is rendered once per slot; one that came out with zero width also counts as done.
    if (entry.Width != -1 || entry.Height != -1) return;
    TCanvas work;
    CopyFont(work.Font, Slot(slot).Font);
    // Measured before the font is enlarged, because the factor and the cached height come from the
    // real size.
    const int h = work.TextHeight("X");
    const int factor = GlyphRenderFactor(h);
    work.Font.Color = clBlack;
    if (work.Font.Size() >= 1)
        work.Font.SetSize(work.Font.Size() * factor);
    else
        work.Font.SetHeight(work.Font.Height() * factor);
    const std::string text(1, char(c));
    const int wideWidth = work.TextWidth(text);
    // Adding 0.9 rounds up nearly any remainder: at factor 16, a wide width of 162 gives 11, while
    // 161, one pixel over, stays at 10.
    const int w = int(std::trunc(double(wideWidth) / factor + 0.9));

    entry.Width = std::max(0, w);
    entry.Height = std::max(0, h);
    entry.Data.assign(std::size_t(entry.Width) * std::size_t(entry.Height), 255);
    Slot(slot).GlyphBytes += std::int64_t(entry.Width) * entry.Height;
    if (entry.Width == 0 || entry.Height == 0) return;

    TSurface big(factor * entry.Width, factor * entry.Height, ColorToPixel(clWhite));
    work.Surface = &big;
    work.Brush.Color = clWhite;
    work.Pen.Color = clWhite;
    // Rounding up can leave a strip right of the letter without underline. An underlined space
    // across the right edge fills it, so the lines of neighbouring glyphs meet.
    if (work.Font.Style & fsUnderline) work.TextOut(big.Width() - work.TextWidth(" ") / 2, 0, " ");
    work.TextOut(0, 0, text);

    TFastBMP wide(big.Width(), big.Height());
    for (int y = 0; y < big.Height(); ++y) {
        std::uint8_t* d = wide.Row(y);
        for (int x = 0; x < big.Width(); ++x, d += 3) {
            const TPixel p = big.Row(y)[x];
            d[0] = std::uint8_t(PixelB(p));
            d[1] = std::uint8_t(PixelG(p));
            d[2] = std::uint8_t(PixelR(p));
        }
    }
    TFastBMP small(entry.Width, entry.Height);
    wide.Downsample(small, factor);
    for (int y = 0; y < entry.Height; ++y) {
        const std::uint8_t* s = small.Row(y);
        // The three channels are averaged into the single coverage byte kept per pixel.
        for (int x = 0; x < entry.Width; ++x, s += 3)
            entry.Data[std::size_t(y) * std::size_t(entry.Width) + std::size_t(x)] =
                std::uint8_t((s[0] + s[1] + s[2]) / 3);
    }
}

// ----- Entry points ---------------------------------------------------------------------------

int SmoothTextWidth(TCanvas& Canvas, const std::string& Text) {
    return TextWidthInSlot(PrepareFont(Canvas, Text), Text);
}

int SmoothTextHeight(TCanvas& Canvas, const std::string& Text) {
    // Keeps the height of an empty text at one line instead of 0.
    const std::string measured = Text.empty() ? std::string("X") : Text;
    return TextHeightInSlot(PrepareFont(Canvas, measured), measured);
}

void SmoothTextOut(TCanvas& Canvas, int X, int Y, std::uint8_t Align, const std::string& Text) {
    EnsureWorkBuffers();
    const int slot = PrepareFont(Canvas, Text);
    PrepareTextBuffers(slot, Text);
    RenderTextCoverage(slot, Text);
    AlignTextPos(Align, X, Y);
    TSmoothTextState& st = SmoothTextState();
    const int w = st.CurTextWidth, h = st.CurTextHeight;
    // By now the glyphs are cached and the text size is set, even when nothing gets drawn.
    if (w <= 0 || h <= 0 || !Canvas.Surface) return;
    // Without a solid brush the letters blend over what the canvas shows; with one, the whole text
    // rectangle is painted in the brush colour.
    if (Canvas.Brush.Style != TBrushStyle::bsSolid)
        ReadCanvas(*Canvas.Surface, X, Y, w, h, *st.BlendBuffer);
    else
        st.BlendBuffer->FillRect(Bounds(0, 0, w, h), Canvas.Brush.Color);
    st.CoverageBuffer->BlendTextColor(*st.BlendBuffer, w, h, Canvas.Font.Color);
    WriteCanvas(*Canvas.Surface, X, Y, w, h, *st.BlendBuffer, *st.CoverageBuffer,
                Canvas.Brush.Style != TBrushStyle::bsSolid);
}
