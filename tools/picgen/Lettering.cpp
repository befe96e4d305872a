#include "tools/picgen/Lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>

namespace picgen {

namespace {

const char* FaceFile(FontFace face) {
    switch (face) {
    case FontFace::Regular:
        return "LiberationSans-Regular.ttf";
    case FontFace::Bold:
        return "LiberationSans-Bold.ttf";
    case FontFace::BoldItalic:
        return "LiberationSans-BoldItalic.ttf";
    }
    return "LiberationSans-Regular.ttf";
}

std::string FindFontFile(FontFace face) {
    std::vector<std::string> folders;
    if (const char* dir = std::getenv("VELTRIX_FONT_DIR")) folders.emplace_back(dir);
    folders.emplace_back("/usr/share/fonts/truetype/liberation2");
    folders.emplace_back("/usr/share/fonts/truetype/liberation");
    for (const auto& folder : folders) {
        std::string path = folder + "/" + FaceFile(face);
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            std::fclose(f);
            return path;
        }
    }
    throw std::runtime_error(std::string("font not found: ") + FaceFile(face));
}

class FreeTypeFont {
  public:
    FreeTypeFont(FontFace face, int size) {
        if (FT_Init_FreeType(&lib_) != 0) throw std::runtime_error("FreeType cannot start");
        if (FT_New_Face(lib_, FindFontFile(face).c_str(), 0, &face_) != 0)
            throw std::runtime_error("bad font file");
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(size));
    }
    ~FreeTypeFont() {
        FT_Done_Face(face_);
        FT_Done_FreeType(lib_);
    }
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    int Ascent() const { return int(face_->size->metrics.ascender >> 6); }
    int Descent() const { return int(-(face_->size->metrics.descender >> 6)); }
    int Height() const { return int(face_->size->metrics.height >> 6); }

    // Calls fn(bitmap, left, top) for each glyph at pen positions along the baseline at 0.
    template <class Fn> float Layout(const std::string& text, float tracking, Fn&& fn) {
        float pen = 0;
        FT_UInt prev = 0;
        for (unsigned char ch : text) {
            FT_UInt glyph = FT_Get_Char_Index(face_, ch);
            if (prev != 0 && glyph != 0 && FT_HAS_KERNING(face_)) {
                FT_Vector k;
                FT_Get_Kerning(face_, prev, glyph, FT_KERNING_DEFAULT, &k);
                pen += float(k.x) / 64.0f;
            }
            if (FT_Load_Glyph(face_, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
            FT_GlyphSlot g = face_->glyph;
            fn(g->bitmap, int(std::lround(pen)) + g->bitmap_left, g->bitmap_top);
            pen += float(g->advance.x) / 64.0f + tracking;
            prev = glyph;
        }
        return pen - (text.empty() ? 0 : tracking);
    }

  private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

FreeTypeFont& FontFor(const TextStyle& style) {
    static std::map<std::pair<int, int>, std::unique_ptr<FreeTypeFont>> fonts;
    auto key = std::make_pair(int(style.Face), style.Size);
    auto& slot = fonts[key];
    if (!slot) slot = std::make_unique<FreeTypeFont>(style.Face, style.Size);
    return *slot;
}

// The text's coverage with its baseline at row `ascent` and its pen start at column 0.
Mask RenderLine(const TextStyle& style, const std::string& text, int& ascent) {
    FreeTypeFont& font = FontFor(style);
    ascent = font.Ascent();
    const int width =
        int(std::ceil(font.Layout(text, style.Tracking, [](const FT_Bitmap&, int, int) {}))) + 4;
    Mask m;
    m.W = std::max(width, 1);
    m.H = font.Ascent() + font.Descent() + 2;
    m.A.assign(std::size_t(m.W) * std::size_t(m.H), 0.0f);
    font.Layout(text, style.Tracking, [&](const FT_Bitmap& bmp, int left, int top) {
        for (unsigned row = 0; row < bmp.rows; ++row)
            for (unsigned col = 0; col < bmp.width; ++col) {
                const int x = left + int(col), y = ascent - top + int(row);
                if (x < 0 || y < 0 || x >= m.W || y >= m.H) continue;
                const float v = float(bmp.buffer[row * unsigned(bmp.pitch) + col]) / 255.0f;
                m.Ref(x, y) = std::max(m.Ref(x, y), v);
            }
    });
    return m;
}

} // namespace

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
                    const float reach = Clamp01(radius + 0.5f - d);
                    if (reach <= 0) continue;
                    best = std::max(best, m.At(x + dx, y + dy) * reach);
                }
            out.Ref(x, y) = best;
        }
    return out;
}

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
    return int(std::ceil(FontFor(style).Layout(text, style.Tracking, [](const FT_Bitmap&, int, int) {})));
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
    const int pad = int(std::ceil(style.Outline)) + style.ShadowBlur * 2 + style.GlowRadius * 2 +
                    int(std::ceil(std::max(std::fabs(style.ShadowDx), std::fabs(style.ShadowDy)))) + 2;
    const Mask glyphs = Pad(RenderLine(style, text, ascent), pad);
    const float width = float(TextWidth(style, text));
    float left = x;
    if (align == Align::Centre) left = x - width / 2;
    if (align == Align::Right) left = x - width;
    const int ox = int(std::lround(left)) - pad;
    const int oy = int(std::lround(baseline)) - ascent - pad;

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

    const Mask body = style.Outline > 0 ? Dilate(glyphs, style.Outline) : glyphs;
    if (style.GlowColour.a > 0 && style.GlowRadius > 0)
        composite(Blur(Dilate(glyphs, float(style.GlowRadius) * 0.5f), style.GlowRadius), 0, 0,
                  [&](int, int) { return style.GlowColour; });
    if (style.ShadowColour.a > 0)
        composite(Blur(body, style.ShadowBlur), int(std::lround(style.ShadowDx)),
                  int(std::lround(style.ShadowDy)), [&](int, int) { return style.ShadowColour; });
    if (style.Outline > 0) composite(body, 0, 0, [&](int, int) { return style.OutlineColour; });
    const float top = float(pad + ascent) - float(style.Size) * 0.75f;
    const float span = float(style.Size) * 0.8f;
    composite(glyphs, 0, 0,
              [&](int, int y) { return Mix(style.Top, style.Bottom, Clamp01((float(y) - top) / span)); });
}

void DrawTextCentred(Canvas& canvas, const TextStyle& style, const std::string& text, float x0, float y0,
                     float x1, float y1) {
    // Cap height of Liberation Sans is about 0.73 of the em.
    const float cap = float(style.Size) * 0.72f;
    DrawText(canvas, style, text, (x0 + x1) / 2, (y0 + y1) / 2 + cap / 2, Align::Centre);
}

std::vector<std::string> WrapText(const TextStyle& style, const std::string& text, float width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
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
    return baseline - step;
}

} // namespace picgen
