// FreeType faces standing in for the old platform's text output.
#include "platform/Font.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "platform/PixelOps.h"

namespace fs = std::filesystem;

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char above 127 may hold.
std::string Lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The family that stands in for each font name the game may ask for; any other name gets the
// sans-serif family, as the old platform substituted unknown names.
std::string FamilyFor(const std::string& name) {
    // Lowering first makes the match ignore case, so "ARIAL" and "arial" are one name.
    const std::string n = Lower(name);
    if (n == "times new roman" || n == "times") return "LiberationSerif";
    if (n == "courier new" || n == "courier") return "LiberationMono";
    return "LiberationSans";
}

// The order matters: FontIndex keeps the first file it meets under a name, so system folders come
// before the user's own, apart from its "liberation2" rule. A variable that is set but empty is
// skipped, since it would otherwise give a path relative to the current folder.
std::vector<fs::path> FontFolders() {
    std::vector<fs::path> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        folders.emplace_back(fs::path(data) / "fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.emplace_back(fs::path(home) / ".local/share/fonts");
        folders.emplace_back(fs::path(home) / ".fonts");
    }
    return folders;
}

// Lower-case file name -> full path of every font file in the usual folders; a file under a
// "liberation2" folder wins over an older copy of the same name.
const std::map<std::string, std::string>& FontIndex() {
    // Scanned once, on the first lookup; a font installed later is not found until the program
    // restarts.
    static const std::map<std::string, std::string> index = [] {
        std::map<std::string, std::string> found;
        for (const fs::path& folder : FontFolders()) {
            std::error_code ec;
            if (!fs::is_directory(folder, ec)) continue;
            // The error_code forms keep an unreadable folder from throwing. An error while
            // stepping ends the scan of this folder only, and the files found so far stay in the
            // index.
            for (fs::recursive_directory_iterator
                     it(folder, fs::directory_options::skip_permission_denied, ec),
                 end;
                 !ec && it != end; it.increment(ec)) {
                if (!it->is_regular_file(ec)) continue;
                const std::string key = Lower(it->path().filename().string());
                const std::string path = it->path().string();
                // emplace leaves an existing entry alone, so only a path containing "liberation2"
                // can replace an earlier find. Among several such copies the last one met wins.
                auto [at, inserted] = found.emplace(key, path);
                if (!inserted && path.find("liberation2") != std::string::npos) at->second = path;
            }
        }
        return found;
    }();
    return index;
}

// If FreeType fails to start, the exception leaves the static unset, so the next call tries again.
FT_Library Library() {
    // Kept for the whole run: faces cached in statics are released after any other static.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) throw FontError("FreeType cannot start");
        return lib;
    }();
    return library;
}

constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// loaded means that loading was tried, not that it succeeded; after a failure the remaining
// defaults serve as an empty picture. left runs from the pen to the picture's first column, top
// from the baseline up to its first row.
struct Glyph {
    bool loaded = false;
    int advance = 0;
    int left = 0, top = 0;
    TCoverage coverage;
};

} // namespace

int PointsToPixels(int points) {
    // The sign is taken off because integer division rounds towards zero, and adding half the
    // divisor rounds correctly only for positive values. 10 points give (1920 + 72) / 144 = 13,
    // and -10 gives -13.
    const int sign = points < 0 ? -1 : 1;
    return sign * ((std::abs(points) * 96 * 2 + 72) / 144);
}

char32_t Cp1252ToUnicode(unsigned char c) {
    // Only bytes 0x80 to 0x9F differ from Unicode; the table starts at 0x80, so 0x85 reads entry
    // 5, 0x2026.
    return c >= 0x80 && c < 0xA0 ? char32_t(Cp1252High[c - 0x80]) : char32_t(c);
}

std::string FindFontFile(const std::string& name, bool bold, bool italic) {
    // "Arial" in bold leads to the key "liberationsans-bold.ttf"; it is lowered below because the
    // index keys are lower-case.
    const std::string style = bold && italic ? "BoldItalic" : bold ? "Bold" : italic ? "Italic" : "Regular";
    const auto& index = FontIndex();
    const auto at = index.find(Lower(FamilyFor(name) + "-" + style + ".ttf"));
    return at == index.end() ? std::string() : at->second;
}

// Holds the FreeType handle, keeping its headers out of Font.h. The glyph cache is mutable because
// const measuring and drawing calls fill it. A glyph stays in the mode it was first loaded with,
// which works because a face passes the same AntiAliased value each time.
struct TFontFace::Impl {
    FT_Face face = nullptr;
    mutable std::array<Glyph, 256> glyphs;

    const Glyph& GlyphOf(unsigned char c, bool antiAliased) const {
        Glyph& g = glyphs[c];
        if (g.loaded) return g;
        // Set before the work, so a character that fails is not tried again at every use. If
        // loading fails its advance stays 0; if only rendering fails the advance is kept.
        g.loaded = true;
        const FT_Int32 flags = FT_LOAD_DEFAULT | (antiAliased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
        // A character the face lacks does not fail here: FreeType loads glyph 0, the missing-glyph
        // picture.
        if (FT_Load_Char(face, Cp1252ToUnicode(c), flags) != 0) return g;
        FT_GlyphSlot slot = face->glyph;
        // FreeType counts in 1/64 pixel, so adding 32 before the shift rounds to the nearest: 480
        // (7.5 pixels) becomes 8.
        g.advance = int((slot->advance.x + 32) >> 6);
        if (FT_Render_Glyph(slot, antiAliased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return g;
        const FT_Bitmap& bm = slot->bitmap;
        // Read after rendering, which sets these offsets. The pixels are copied out because the
        // face's one glyph slot is overwritten by the next load.
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.coverage.Width = int(bm.width);
        g.coverage.Height = int(bm.rows);
        g.coverage.Values.resize(std::size_t(bm.width) * bm.rows);
        for (unsigned y = 0; y < bm.rows; ++y) {
            // Rows are pitch bytes apart, which can be more than the picture's width needs.
            const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
            for (unsigned x = 0; x < bm.width; ++x) {
                const bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
                // Mono bitmaps pack eight pixels to a byte, leftmost in the highest bit: x = 10
                // reads bit 5 of row[1].
                const std::uint8_t v = mono ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : row[x];
                g.coverage.Values[std::size_t(y) * bm.width + x] = v;
            }
        }
        return g;
    }
};

TFontFace::TFontFace(const TFontSpec& spec) : impl_(std::make_unique<Impl>()), spec_(spec) {
    spec_.PixelHeight = std::max(1, spec_.PixelHeight);
    path_ = FindFontFile(spec.Name, spec.Bold, spec.Italic);
    // A missing style falls back to the family's regular file before the constructor gives up.
    if (path_.empty()) path_ = FindFontFile(spec.Name, false, false);
    if (path_.empty()) throw FontError("no font file for \"" + spec.Name + "\" (install fonts-liberation2)");
    if (FT_New_Face(Library(), path_.c_str(), 0, &impl_->face) != 0)
        throw FontError("cannot read font " + path_);
    if (FT_Set_Pixel_Sizes(impl_->face, 0, FT_UInt(spec_.PixelHeight)) != 0) {
        // The destructor does not run when a constructor throws, so the face must be released
        // here.
        FT_Done_Face(impl_->face);
        throw FontError("font " + path_ + " has no size " + std::to_string(spec_.PixelHeight));
    }
    // Line metrics as the old platform reported them: from the Windows ascent and descent.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(impl_->face, FT_SFNT_OS2));
    // Turns font units into pixels: 16 pixels over 2048 units per em is 1/128.
    const double scale = double(spec_.PixelHeight) / impl_->face->units_per_EM;
    const FT_Face face = impl_->face;
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        // The ascent rounds up and the descent to nearest; the 1e-6 stops floating-point noise
        // from lifting a whole number by a pixel. At scale 1/128, an ascent of 1854 (14.48) gives
        // 15 and a descent of 434 (3.39) gives 3.
        ascent_ = int(std::ceil(os2->usWinAscent * scale - 1e-6));
        descent_ = int(std::lround(os2->usWinDescent * scale));
        cellPerEm_ = double(os2->usWinAscent + os2->usWinDescent) / face->units_per_EM;
    } else {
        // Without usable Windows metrics, the size's own 1/64-pixel values are rounded the same
        // way. The descender is negative below the baseline, hence the minus sign.
        ascent_ = int((face->size->metrics.ascender + 63) >> 6);
        descent_ = int((-face->size->metrics.descender + 32) >> 6);
        cellPerEm_ = double(face->ascender - face->descender) / face->units_per_EM;
    }
    underlineThickness_ = std::max(1, int(std::lround(face->underline_thickness * scale)));
    // FreeType gives the centre of the underline, negative below the baseline, so half the
    // thickness comes off to reach its top. The minimum of 1 keeps it clear of the baseline.
    underlineOffset_ =
        std::max(1, int(std::lround(-face->underline_position * scale - underlineThickness_ / 2.0)));
}

TFontFace::~TFontFace() {
    if (impl_ && impl_->face) FT_Done_Face(impl_->face);
}

int TFontFace::CharWidth(unsigned char c) const {
    return impl_->GlyphOf(c, spec_.AntiAliased).advance;
}

// Asks the character map itself, because GlyphOf returns a picture even for a character the face
// lacks.
bool TFontFace::HasGlyph(unsigned char c) const {
    return FT_Get_Char_Index(impl_->face, Cp1252ToUnicode(c)) != 0;
}

int TFontFace::TextWidth(const std::string& text) const {
    int width = 0;
    for (char c : text)
        width += CharWidth(static_cast<unsigned char>(c));
    return width;
}

// Parts of a glyph that reach outside its summed advances are clipped at the picture's edges.
// Empty text gives width 0 and no values.
TCoverage TFontFace::Render(const std::string& text) const {
    TCoverage out;
    out.Width = TextWidth(text);
    out.Height = Height();
    out.Values.assign(std::size_t(out.Width) * std::size_t(out.Height), 0);
    RenderInto(out, 0, 0, text);
    return out;
}

void TFontFace::RenderInto(TCoverage& target, int x, int y, const std::string& text) const {
    int pen = x;
    const int baseline = y + ascent_;
    for (char ch : text) {
        const Glyph& g = impl_->GlyphOf(static_cast<unsigned char>(ch), spec_.AntiAliased);
        // top counts upwards while rows count downwards: with the baseline at 15 and top 12, the
        // glyph starts at row 3.
        const int gx = pen + g.left, gy = baseline - g.top;
        for (int row = 0; row < g.coverage.Height; ++row) {
            const int ty = gy + row;
            if (ty < 0 || ty >= target.Height) continue;
            for (int col = 0; col < g.coverage.Width; ++col) {
                const int tx = gx + col;
                if (tx < 0 || tx >= target.Width) continue;
                std::uint8_t& v =
                    target.Values[std::size_t(ty) * std::size_t(target.Width) + std::size_t(tx)];
                // Taking the larger value instead of the sum keeps overlapping soft edges from
                // growing too strong.
                v = std::max(
                    v,
                    g.coverage.Values[std::size_t(row) * std::size_t(g.coverage.Width) + std::size_t(col)]);
            }
        }
        pen += g.advance;
    }
}

const TFontFace& GetFontFace(const TFontSpec& spec) {
    static std::mutex guard;
    static std::map<std::tuple<std::string, int, bool, bool, bool>, std::unique_ptr<TFontFace>> faces;
    const std::lock_guard lock(guard);
    // The lowered name is the key, not the family, so two names served by the same file still get
    // separate faces.
    auto key = std::make_tuple(Lower(spec.Name), spec.PixelHeight, spec.Bold, spec.Italic, spec.AntiAliased);
    auto& face = faces[key];
    // If the constructor throws, the entry stays null and the next request tries again. Entries
    // are never erased and each face has its own heap block, so returned references stay valid as
    // the map grows.
    if (!face) face = std::make_unique<TFontFace>(spec);
    return *face;
}

void DrawCoverage(TSurface& dest, int x, int y, const TCoverage& coverage, TPixel colour) {
    for (int row = 0; row < coverage.Height; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= dest.Height()) continue;
        TPixel* d = dest.Row(ty);
        for (int col = 0; col < coverage.Width; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= dest.Width()) continue;
            const std::uint32_t c =
                coverage.Values[std::size_t(row) * std::size_t(coverage.Width) + std::size_t(col)];
            if (c == 0) continue;
            // The colour's own alpha scales the coverage, rounded to nearest: 128 with alpha 128
            // gives 64, while alpha 255 leaves the coverage unchanged.
            const std::uint32_t a = (c * std::uint32_t(PixelA(colour)) + 127) / 255;
            d[tx] = pixelops::Over((colour & pixelops::RgbMask) | (a << 24), d[tx]);
        }
    }
}
