/*
 * Turns text into a float coverage mask and lays it on a canvas in layers: glow, shadow, outline,
 * then the gradient-filled letters. DrawText does that work; the centred and paragraph versions
 * work out where a baseline goes and call it. Measuring and rendering share one routine for pen
 * positions, so the widths used for aligning and wrapping agree with where the letters land.
 */
#include "tools/picgen/Lettering.h"

#include <cmath>

#include "platform/Font.h"

namespace picgen {

namespace {

const TFontFace& FontFor(const TextStyle& style) {
    TFontSpec spec;
    spec.Name = "Arial"; // Liberation Sans
    spec.PixelHeight = style.Size;
    spec.Bold = style.Face != FontFace::Regular;
    spec.Italic = style.Face == FontFace::BoldItalic;
    return GetFontFace(spec);
}

// Pen position of every letter: advance widths plus the style's tracking.
std::vector<float> LetterPositions(const TextStyle& style, const std::string& text, float& width) {
    const TFontFace& font = FontFor(style);
    std::vector<float> at;
    float pen = 0;
    for (const char c : text) {
        // The cast keeps bytes above 127 from turning negative where char is signed. Each byte
        // counts as one letter.
        const auto ch = static_cast<unsigned char>(c);
        at.push_back(pen);
        pen += float(font.CharWidth(ch)) + style.Tracking;
    }
    // Tracking belongs between letters, so the last one is taken off: three letters of 10 pixels
    // with tracking 2 start at 0, 12 and 24 and measure 34, not 36.
    width = text.empty() ? 0 : pen - style.Tracking;
    return at;
}

// The text's coverage with its baseline at row `ascent` and its pen start at column 0.
Mask RenderLine(const TextStyle& style, const std::string& text, int& ascent) {
    const TFontFace& font = FontFor(style);
    ascent = font.Ascent();
    float width = 0;
    const std::vector<float> at = LetterPositions(style, text, width);
    TCoverage coverage;
    coverage.Width = std::max(int(std::ceil(width)) + 4, 1);
    coverage.Height = font.Height() + 2;
    coverage.Values.assign(std::size_t(coverage.Width) * std::size_t(coverage.Height), 0);
    // Letters are placed one by one so that tracking applies. Rounding the running position, not
    // each advance, keeps the error from adding up along the line.
    for (std::size_t i = 0; i < text.size(); ++i)
        font.RenderInto(coverage, int(std::lround(at[i])), 0, text.substr(i, 1));
    Mask m;
    m.W = coverage.Width;
    m.H = coverage.Height;
    m.A.resize(coverage.Values.size());
    for (std::size_t i = 0; i < m.A.size(); ++i)
        m.A[i] = float(coverage.Values[i]) / 255.0f;
    return m;
}

} // namespace

// Shifts the content by pad in both directions, which the caller must subtract again. The pad must
// not be negative, as Ref has no bounds check.
Mask Pad(const Mask& m, int pad) {
    Mask out;
    out.W = m.W + 2 * pad;
    out.H = m.H + 2 * pad;
    out.A.assign(std::size_t(out.W) * std::size_t(out.H), 0.0f);
    for (int y = 0; y < m.H; ++y)
        for (int x = 0; x < m.W; ++x)
            out.Ref(x + pad, y + pad) = m.At(x, y);
    return out;
}

Mask Dilate(const Mask& m, float radius) {
    Mask out = m;
    const int r = int(std::ceil(radius));
    for (int y = 0; y < m.H; ++y)
        for (int x = 0; x < m.W; ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const float d = std::sqrt(float(dx * dx + dy * dy));
                    // Soft edge of the brush: with radius 1.5 a neighbour at distance 1 counts
                    // fully, a diagonal one at 1.41 by about 0.59, and one at 2 not at all. Taking
                    // the maximum instead of a sum keeps the result within 0..1.
                    const float reach = Clamp01(radius + 0.5f - d);
                    if (reach <= 0) continue;
                    best = std::max(best, m.At(x + dx, y + dy) * reach);
                }
            out.Ref(x, y) = best;
        }
    return out;
}

// Each pass averages rows from a into b, then columns from b back into a, so no sum reads a value
// already overwritten. Pixels outside count as 0 while the divisor stays the same, so coverage
// fades at the borders.
Mask Blur(const Mask& m, int radius) {
    if (radius <= 0) return m;
    Mask a = m, b = m;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < m.H; ++y)
            for (int x = 0; x < m.W; ++x) {
                float s = 0;
                for (int d = -radius; d <= radius; ++d)
                    s += a.At(x + d, y);
                b.Ref(x, y) = s / float(2 * radius + 1);
            }
        for (int y = 0; y < m.H; ++y)
            for (int x = 0; x < m.W; ++x) {
                float s = 0;
                for (int d = -radius; d <= radius; ++d)
                    s += b.At(x, y + d);
                a.Ref(x, y) = s / float(2 * radius + 1);
            }
    }
    return a;
}

int TextWidth(const TextStyle& style, const std::string& text) {
    float width = 0;
    LetterPositions(style, text, width);
    return int(std::ceil(width));
}
int LineHeight(const TextStyle& style) {
    return FontFor(style).Height();
}
int Ascent(const TextStyle& style) {
    return FontFor(style).Ascent();
}

void DrawText(Canvas& canvas, const TextStyle& style, const std::string& text, float x, float baseline,
              Align align) {
    if (text.empty()) return;
    int ascent = 0;
    // Dilate and Blur keep their input's size, so whatever they spread past this margin is lost.
    // An outline of 2 with a shadow at (2, 3) and no blur or glow gives 2 + 3 + 2 = 7 pixels per
    // side.
    const int pad = int(std::ceil(style.Outline)) + style.ShadowBlur * 2 + style.GlowRadius * 2 +
                    int(std::ceil(std::max(std::fabs(style.ShadowDx), std::fabs(style.ShadowDy)))) + 2;
    const Mask glyphs = Pad(RenderLine(style, text, ascent), pad);
    const float width = float(TextWidth(style, text));
    float left = x;
    if (align == Align::Centre) left = x - width / 2;
    if (align == Align::Right) left = x - width;
    const int ox = int(std::lround(left)) - pad;
    // Uses the ascent filled in by RenderLine above; mask row pad + ascent lands on the rounded
    // baseline.
    const int oy = int(std::lround(baseline)) - ascent - pad;

    // The colour callback gets mask coordinates, so the gradient does not depend on the canvas
    // position or the layer's shift.
    auto composite = [&](const Mask& m, int dx, int dy, const std::function<Rgba(int, int)>& colour) {
        for (int y = 0; y < m.H; ++y)
            for (int xx = 0; xx < m.W; ++xx) {
                const float cov = m.At(xx, y);
                if (cov <= 0) continue;
                Rgba c = colour(xx, y);
                c.a *= cov;
                canvas.Blend(ox + xx + dx, oy + y + dy, c);
            }
    };

    // The grown mask includes the letters' inside, so the letters must be composited after it or
    // the outline colour would cover them.
    const Mask body = style.Outline > 0 ? Dilate(glyphs, style.Outline) : glyphs;
    if (style.GlowColour.a > 0 && style.GlowRadius > 0)
        composite(Blur(Dilate(glyphs, float(style.GlowRadius) * 0.5f), style.GlowRadius), 0, 0,
                  [&](int, int) { return style.GlowColour; });
    if (style.ShadowColour.a > 0)
        composite(Blur(body, style.ShadowBlur), int(std::lround(style.ShadowDx)),
                  int(std::lround(style.ShadowDy)), [&](int, int) { return style.ShadowColour; });
    if (style.Outline > 0) composite(body, 0, 0, [&](int, int) { return style.OutlineColour; });
    // At size 24 the gradient starts 18 rows above the baseline and spans 19.2, so the baseline
    // itself is about 94% of the way to Bottom.
    const float top = float(pad + ascent) - float(style.Size) * 0.75f;
    const float span = float(style.Size) * 0.8f;
    composite(glyphs, 0, 0,
              [&](int, int y) { return Mix(style.Top, style.Bottom, Clamp01((float(y) - top) / span)); });
}

void DrawTextCentred(Canvas& canvas, const TextStyle& style, const std::string& text, float x0, float y0,
                     float x1, float y1) {
    // Cap height of Liberation Sans is about 0.73 of the em.
    const float cap = float(style.Size) * 0.72f;
    // Rows grow downwards, so the baseline sits half a cap height below the middle: size 24 in a
    // box from 0 to 32 gives 16 + 8.64 = 24.64.
    DrawText(canvas, style, text, (x0 + x1) / 2, (y0 + y1) / 2 + cap / 2, Align::Centre);
}

std::vector<std::string> WrapText(const TextStyle& style, const std::string& text, float width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // With <= an empty text still yields one empty line, and a trailing newline yields an empty
    // last line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string para = text.substr(start, end - start);
        std::string line;
        std::size_t pos = 0;
        while (pos <= para.size()) {
            std::size_t sp = para.find(' ', pos);
            if (sp == std::string::npos) sp = para.size();
            const std::string word = para.substr(pos, sp - pos);
            const std::string attempt = line.empty() ? word : line + " " + word;
            // A word wider than the box is not split: it gets a line of its own and sticks out.
            if (!line.empty() && float(TextWidth(style, attempt)) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = attempt;
            }
            pos = sp + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

float DrawParagraph(Canvas& canvas, const TextStyle& style, const std::string& text, float x0, float top,
                    float x1, Align align, float lineSpacing) {
    const float step = float(style.Size) * lineSpacing;
    float baseline = top + float(Ascent(style));
    for (const auto& line : WrapText(style, text, x1 - x0)) {
        const float x = align == Align::Left ? x0 : align == Align::Right ? x1 : (x0 + x1) / 2;
        DrawText(canvas, style, line, x, baseline, align);
        baseline += step;
    }
    // Takes back the step added after the last line; WrapText returns at least one line, so there
    // is one to take back.
    return baseline - step;
}

} // namespace picgen
