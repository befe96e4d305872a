/*
 * Renders a short string into a DIB, softens it and, for kind 1, updates the name entry state in
 * EnterNameBlock. BlurTextDIB measures the text, draws it on a black surface of just that size,
 * filters it and moves the surface into the DIB. A kind 1 text wider than MaxNameWidth loses a
 * character and is drawn again, so the DIB, Size and EnterNameBlock end up describing the last
 * round.
 */
#include "text/TextBitmaps.h"

#include "core/CommonUnit.h"
#include "core/Guarded.h"
#include "platform/Canvas.h"
#include "shell/Main.h"
#include "windows/GameWindowsUnit.h"

namespace {

constexpr TColor TextColour = 0xFFFF00; // aqua
constexpr TColor CaretColour = 0x008000;

TFont TextBitmapFont(std::uint8_t kind) {
    TFont font;
    font.Name = "Arial";
    font.PixelsPerInch = 96;
    font.SetSize(kind == 1 ? 12 : 18);
    font.Style = kind == 1 ? fsBold : fsBold | fsItalic;
    font.Color = TextColour;
    return font;
}

bool IsBlank(const std::string& text) {
    // The cast keeps bytes above 127 from counting as blank where char is signed; an empty text is
    // blank.
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

void DeleteLastChar(std::string& text) {
    if (!text.empty()) text.pop_back();
}

} // namespace

void AntiAliasEffect(TSurface& picture) {
    const int w = picture.Width(), h = picture.Height();
    for (int y = 1; y < h - 1; ++y) {
        const TPixel* above = picture.Row(y - 1);
        TPixel* row = picture.Row(y);
        const TPixel* below = picture.Row(y + 1);
        for (int x = 1; x < w - 1; ++x) {
            auto sum = [&](int shift) {
                const int v = int((above[x] >> shift) & 255) + int((below[x] >> shift) & 255) +
                              int((row[x - 1] >> shift) & 255) + int((row[x + 1] >> shift) & 255);
                // Four channel values add up to at most 1020, and 1020 >> 2 is 255, so a result
                // cannot spill into the next channel.
                return TPixel(v >> 2) << shift;
            };
            row[x] = (row[x] & 0xFF000000u) | sum(16) | sum(8) | sum(0);
        }
    }
}

void TWinOperation::BlurTextDIB(std::string Text, TDIB*& DIB, TPoint& Size, std::uint8_t Kind) {
    Guarded("BlurTextDIB", [&] {
        for (;;) {
            // A DIB passed in, or made by an earlier round, is reset in place so that its pointer
            // stays valid; a new one is owned by TextDIBs.
            if (DIB) {
                *DIB = TDIB{};
            } else {
                TextDIBs.push_back(std::make_unique<TDIB>());
                DIB = TextDIBs.back().get();
            }
            TCanvas work;
            work.Font = TextBitmapFont(Kind);
            const TPoint extent = work.TextExtent(Text);
            TSurface bitmap(extent.X, extent.Y, MakePixel(0, 0, 0));
            work.Surface = &bitmap;
            work.Brush.Color = clBlack;
            work.Brush.Style = TBrushStyle::bsSolid;
            work.TextOut(0, 0, Text);
            Size = extent;

            AntiAliasEffect(bitmap);
            DIB->Surface = std::move(bitmap);
            DIB->BitCount = 24;

            if (Kind != 1) return;
            if (MainForm) {
                TPen& pen = MainForm->DXDraw.Canvas.Pen;
                pen.Color = CaretColour;
                pen.Width = 2;
                pen.Mode = TPenMode::pmCopy;
            }
            // A blank name takes its height from the letter A instead of from the text.
            if (IsBlank(EnterNameBlock.Text)) {
                EnterNameBlock.Int9 = 0;
                EnterNameBlock.Int10 = work.TextHeight("A") - 2;
            } else {
                EnterNameBlock.Int9 = extent.X;
                EnterNameBlock.Int10 = extent.Y - 2;
            }
            EnterNameBlock.NextTime = Common ? Common->CurTime : 0;
            EnterNameBlock.Step = 0;
            if (extent.X <= MaxNameWidth) return;
            // Text is this call's own copy, so the name in EnterNameBlock has to be shortened
            // separately.
            DeleteLastChar(Text);
            DeleteLastChar(EnterNameBlock.Text);
        }
    });
}
