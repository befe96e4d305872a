// The hint bubble: a speech-bubble picture with a few lines of text that follows the mouse while
// it rests on a control with a hint. The picture is drawn once per stay on a control; its users
// arm it again when the mouse leaves, so a return to the same control shows the stored picture.
#include <string>
#include <vector>

#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "platform/Canvas.h"
#include "text/SmoothText.h"
#include "windows/GameWindowsUnit.h"

namespace {

constexpr int BubbleMargin = 11; // the box and its tail around the text, both ways
constexpr TPoint TextOrigin = {8, 8};
constexpr TPoint FillStart = {10, 10};
constexpr double FontPointsTimesPpi = 1008; // 10.5 points at 96 pixels per inch

std::vector<std::string> SplitHintLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '#')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

// The line with the most characters, the first of equal ones.
const std::string& LongestLine(const std::vector<std::string>& lines) {
    const std::string* longest = &lines.front();
    for (const std::string& line : lines)
        if (line.size() > longest->size()) longest = &line;
    return *longest;
}

// A box with three cut corners and a tail whose tip is the surface's origin, where the mouse is.
void DrawBubbleOutline(TCanvas& canvas, int w, int h) {
    const TPoint points[] = {{8, 4},      {w + 8, 4}, {w + 11, 7}, {w + 11, h + 7}, {w + 8, h + 10},
                             {7, h + 10}, {4, h + 7}, {4, 9},      {0, 0}};
    canvas.Pen.Color = clGreen;
    canvas.Pen.Width = 1;
    canvas.MoveTo(0, 0);
    for (const TPoint& p : points)
        canvas.LineTo(p.X, p.Y);
}

// Fills the area around start, up to pixels of the border colour. Four neighbours only: the
// outline's one-pixel diagonals would let an eight-way fill out.
void FloodFillToBorder(TSurface& surface, TPoint start, TPixel border, TPixel fill) {
    if (surface.Pixel(start.X, start.Y) == border || border == fill) return;
    std::vector<TPoint> pending{start};
    while (!pending.empty()) {
        const TPoint p = pending.back();
        pending.pop_back();
        if (p.X < 0 || p.Y < 0 || p.X >= surface.Width() || p.Y >= surface.Height()) continue;
        TPixel& pixel = surface.Row(p.Y)[p.X];
        if (pixel == border || pixel == fill) continue;
        pixel = fill;
        pending.push_back({p.X + 1, p.Y});
        pending.push_back({p.X - 1, p.Y});
        pending.push_back({p.X, p.Y + 1});
        pending.push_back({p.X, p.Y - 1});
    }
}

void DrawHintBubble(TSurface& surface, const std::string& text) {
    TCanvas canvas(&surface);
    canvas.Font.Name = "Arial";
    canvas.Font.Color = clNavy;
    canvas.Font.SetSize(Round(FontPointsTimesPpi / canvas.Font.PixelsPerInch));
    canvas.Brush.Style = TBrushStyle::bsClear;
    const std::vector<std::string> lines = SplitHintLines(text);
    const int w = SmoothTextWidth(canvas, LongestLine(lines));
    const int lineHeight = SmoothTextHeight(canvas, text);
    const int h = lineHeight * int(lines.size());
    surface.SetSize(w + BubbleMargin, h + BubbleMargin, MakePixel(255, 255, 255));
    DrawBubbleOutline(canvas, w, h);
    FloodFillToBorder(surface, FillStart, ColorToPixel(ColorToRGB(clGreen)),
                      ColorToPixel(ColorToRGB(clLime)));
    for (std::size_t d = 0; d < lines.size(); ++d)
        SmoothTextOut(canvas, TextOrigin.X, TextOrigin.Y + int(d) * lineHeight, 0, lines[d]);
}

} // namespace

void TWinOperation::CreateGameHint(const std::string& Text) {
    if (!Hint.Rebuild) return;
    const bool drawn = Guarded("CreateGameHint", [&] {
        if (Text != Hint.Text && !Text.empty()) {
            auto surface = std::make_unique<TSurface>();
            DrawHintBubble(*surface, Text);
            TImageItem& item = WinImagesItem(WinPic::HINT_ITEM);
            item.Picture = *surface;
            item.PatternWidth = 0;
            item.PatternHeight = 0;
            item.Transparent = true;
            item.TransparentColor = MakePixel(255, 255, 255);
            Hint.Surface = std::move(surface);
            Hint.Text = Text;
        }
    });
    // A failed drawing leaves the bubble armed, so the next frame tries again.
    if (!drawn) return;
    Hint.Rebuild = false;
    Hint.Visible = true;
}
