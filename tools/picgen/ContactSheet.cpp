// The review sheet: every picture of the catalogue on one page, labelled with its container,
// index and name; see-through pixels show as a checkerboard.
#include "shell/PictureCatalogue.h"
#include "tools/picgen/Generator.h"
#include "tools/picgen/Lettering.h"
#include "tools/picgen/Palette.h"

namespace picgen {

namespace {

constexpr int SheetWidth = 1720;
constexpr int Gap = 14;
// Room under each picture for its caption, whose text is placed 15 pixels below the picture.
constexpr int LabelHeight = 26;

const char* ShortName(TPictureContainer c) {
    switch (c) {
    case TPictureContainer::ImageList:
        return "IL";
    case TPictureContainer::Flare:
        return "Flare";
    case TPictureContainer::WinImagesList:
        return "Win";
    case TPictureContainer::DigitsPngImageList:
        return "Digits";
    case TPictureContainer::PngImageCollection:
        return "Png";
    case TPictureContainer::None:
        return "data";
    }
    return "";
}

Rgba Checker(int x, int y) {
    // Squares are 8 pixels wide and counted from the picture's own corner, so each picture starts
    // on a light square.
    return ((x / 8 + y / 8) & 1) ? Rgb(92, 92, 100) : Rgb(128, 128, 136);
}

// The picture as the game shows it: keyed pixels and alpha over the checkerboard.
Rgba Shown(const TPictureEntry& e, TPixel p, int x, int y) {
    // Alpha is masked off so that keys are matched by colour alone.
    const TPixel rgb = p & 0xFFFFFF;
    auto see = [&](TPixel key) { return rgb == (key & 0xFFFFFF); };
    switch (e.Key) {
    case TPictureKey::Magenta:
        if (see(KeyMagenta)) return Checker(x, y);
        break;
    case TPictureKey::Black:
        if (see(KeyBlack)) return Checker(x, y);
        break;
    case TPictureKey::White:
        if (see(KeyWhite)) return Checker(x, y);
        break;
    case TPictureKey::Alpha: {
        const Rgba under = Checker(x, y);
        const float a = float(PixelA(p)) / 255.0f;
        return Mix(under, Rgb(PixelR(p), PixelG(p), PixelB(p)), a);
    }
    default:
        break;
    }
    return Rgb(PixelR(p), PixelG(p), PixelB(p));
}

// Entry points into the catalogue, while Picture holds the painted surface until the sheet is
// drawn.
struct Placed {
    const TPictureEntry* Entry;
    TSurface Picture;
    int X, Y;
    int Up, Down; // shown at Up / Down of its size: small sprites larger, screens smaller
    // Multiplying before dividing keeps integer precision. The size comes from the entry, so the
    // painted picture has to match it.
    int ShownW() const { return Entry->Width * Up / Down; }
    int ShownH() const { return Entry->Height * Up / Down; }
};

std::string Label(const TPictureEntry& e) {
    return std::string(ShortName(e.Container)) + " " + std::to_string(e.Index) + "  " + e.Name;
}

} // namespace

// Works in two passes: the first paints the pictures and lays them out in rows, the second draws
// them. The sheet's height is known only once the last row is placed.
TSurface ContactSheet() {
    std::vector<Placed> placed;
    TextStyle label{FontFace::Regular, 12, Rgb(220, 224, 232), Rgb(220, 224, 232)};
    int x = Gap, y = Gap + 40, rowHeight = 0;
    for (const TPictureEntry& e : PictureCatalogue) {
        if (e.DataFile == RunTime) continue;
        // A 36 x 36 sprite is shown at 72 x 72, and a 1000 x 500 picture at 500 x 250.
        const bool small = e.Width <= 60 && e.Height <= 60, large = e.Width > 900 || e.Height > 400;
        Placed p{&e, PaintPicture(e), 0, 0, small ? 2 : 1, large ? 2 : 1};
        // A cell is as wide as the picture or its caption, whichever is wider, so captions in a
        // row do not overlap.
        const int w = std::max(p.ShownW(), TextWidth(label, Label(e)) + 4), h = p.ShownH() + LabelHeight;
        // Starts a new row below the tallest cell of the row just ended.
        if (x + w + Gap > SheetWidth) {
            x = Gap;
            y += rowHeight + Gap;
            rowHeight = 0;
        }
        p.X = x;
        p.Y = y;
        x += w + Gap;
        rowHeight = std::max(rowHeight, h);
        placed.push_back(std::move(p));
    }
    // y is still the top of the last row, so that row's height has to be added.
    Canvas sheet(SheetWidth, y + rowHeight + Gap, Rgb(34, 36, 44));
    TextStyle title{FontFace::Bold, 22, Rgb(240, 240, 246), Rgb(240, 240, 246)};
    DrawText(sheet, title, "Veltrix pictures", float(Gap), 32);
    for (const Placed& p : placed) {
        const TPictureEntry& e = *p.Entry;
        for (int py = 0; py < p.ShownH(); ++py)
            for (int px = 0; px < p.ShownW(); ++px) {
                // Maps a shown pixel back to its source. Doubled, columns 0 and 1 both read column
                // 0; halved, column 3 reads column 6 and odd columns are skipped.
                const TPixel pixel = p.Picture.Row(py * p.Down / p.Up)[px * p.Down / p.Up];
                // At does no bounds check, so the layout above must keep each picture within the
                // sheet.
                sheet.At(p.X + px, p.Y + py) = Shown(e, pixel, px, py);
            }
        DrawText(sheet, label, Label(e), float(p.X), float(p.Y + p.ShownH() + 15));
    }
    return ToOpaque(sheet);
}

} // namespace picgen
