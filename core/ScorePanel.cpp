// The score panel beside the board, the remaining-target bar, the rising "+N" texts with the
// extra lives they grant, and the shadowed text of the level-end screens.
//
// The panel and the bar live in the board surface and are redrawn only when their values change;
// the rising texts are small surfaces of their own that the frame draws on top.
#include <cmath>
#include <exception>
#include <string>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "text/SmoothText.h"
#include "windows/GameWindowsUnit.h"

namespace {

constexpr TPixel TextKey = MakePixel(255, 255, 255);

// Panel texts end this far right of their box's left edge and start this far below its top.
constexpr int StatTextRight = 99;
constexpr int StatTextTop = 9;

constexpr int BarNearlyFull = 8; // the last targets stop the bar this short of full

constexpr int ScreenTextDots = 1152; // 12 points at 96 dots per inch: 16 pixels high

std::string PlusText(std::int32_t points) {
    std::string text(1, '+');
    text += std::to_string(points);
    return text;
}

// The rectangle a text takes at its start point; how far it has risen does not count.
TRect StartRect(const TCommon::TTextEffect& t) {
    const TSurface* s = t.Surface.get();
    return Bounds(t.X, t.Y, s ? s->Width() : 0, s ? s->Height() : 0);
}

bool Overlap(const TRect& a, const TRect& b) {
    return !a.Empty() && !b.Empty() && a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom &&
           b.Top < a.Bottom;
}

} // namespace

// ----- Background and panel ----------------------------------------------------------------------

void TCommon::SetBackgroundImage(std::uint8_t index) {
    Guarded(*this, "SetBackgroundImage", [&] {
        const TDIB& picture = Require(Backgrounds.at(index), "Backgrounds");
        ImageListItem(ImageListPic::GameField).Picture = picture.Surface;

        TSurface& field = Require(FieldSurface, "FieldSurface");
        const TPixel fieldKey = field.TransparentColor;
        field = picture.Surface;
        field.TransparentColor = fieldKey;

        TDIB& background = Require(BackgroundDIB, "BackgroundDIB");
        background = picture;
        if (RealColorDepth > 16) {
            background.BitCount = RealColorDepth;
            if (FieldAreaDIB) FieldAreaDIB->BitCount = RealColorDepth;
        }
        Require(FieldAreaDIB, "FieldAreaDIB").Surface.Draw(0, 0, BoardArea, background.Surface, false);
    });
}

void TCommon::UpdateStat(const std::string& text, std::uint8_t kind) {
    if (kind < StatLevel || kind > StatLives) return;
    Guarded(*this, "UpdateStat", [&] {
        const TRect box = StatBoxes[kind - StatLevel];
        const TImageItem& background = ImageListItem(ImageListPic::GameField);
        const TRect frame = background.FrameRect(0);
        TSurface& field = Require(FieldSurface, "FieldSurface");
        field.Draw(box.Left, box.Top,
                   Bounds(frame.Left + box.Left, frame.Top + box.Top, box.Width(), box.Height()),
                   background.Picture, false);
        if (text.empty()) return;

        if (!WinOperation) throw GraphicsError("the game windows do not exist");
        if (!HudTextEff.DIB) HudTextEff.DIB = std::make_unique<TDIB>();
        TDIB* picture = HudTextEff.DIB.get();
        TPoint size;
        WinOperation->BlurTextDIB(text, picture, size, kind);
        TCanvas canvas(&field);
        canvas.Draw(box.Left + StatTextRight - size.X, box.Top + StatTextTop, *picture);
    });
}

// ----- Remaining-target bar -----------------------------------------------------------------------

void TCommon::InitRhombsCounter(std::uint16_t initial) {
    TRhombsCounterBar& bar = RhombsCounterBar;
    if (Level.RhombsCount == 0) {
        bar.Visible = 0;
        return;
    }
    bar.Visible = 1;
    bar.Target = 0;
    bar.Current = 0;
    bar.LastDrawn = -1;
    bar.Initial = initial;
}

void TCommon::UpdateRhombsCounterBar() {
    TRhombsCounterBar& bar = RhombsCounterBar;
    if (bar.Initial == 0) return;
    const int left = Level.RhombsCount;
    const int remaining = Round(double(left) / double(bar.Initial) * CounterBarLength);
    bar.Target = CounterBarLength - remaining;
    if (remaining < BarNearlyFull && left != bar.Initial)
        bar.Target = CounterBarLength - BarNearlyFull - remaining;
    bar.Redraw = 1;
}

void TCommon::CalcRhombsCounterBar(double dt) {
    TRhombsCounterBar& bar = RhombsCounterBar;
    if (bar.Visible == 0 || bar.Redraw == 0 || CurWindowName() == WN_HELP) return;
    // 4 per second of the distance left.
    double step = dt * 20 * ((bar.Target - bar.Current) / 5);
    if (step > 1) step = 1;
    bar.Current += step;
    // Targets counted again above the level's start count aim the bar below empty; it stops at
    // empty so that its rows stay inside the bar.
    if (bar.Current < 0) bar.Current = 0;
    if (Round(bar.Current) >= bar.Target) bar.Redraw = 0;
    if (Round(bar.Current) > CounterBarLength - 1) bar.Current = CounterBarLength - 1;
}

// ----- Rising texts and extra lives ---------------------------------------------------------------

void TCommon::WriteTextToSurface(std::unique_ptr<TSurface>& surface, const std::string& text,
                                 bool createNew) {
    Guarded(*this, "RunTextEffect: WriteTextToSurface", [&] {
        if (createNew) surface = std::make_unique<TSurface>();
        TSurface& target = Require(surface, "the text's surface");
        // "1".."9" are the digit patterns 0..8, "0" is pattern 9.
        const TImageItem& digits = ImageListItem(ImageListPic::SCORE_DIGITS);
        const TImageItem& plus = ImageListItem(ImageListPic::PLUSCHAR);
        const int cw = digits.FrameWidth(), ch = digits.FrameHeight();
        target.SetSize(int(text.size()) * cw, ch, TextKey);
        for (std::size_t k = 0; k < text.size(); ++k) {
            const int x = int(k) * cw;
            const char c = text[k];
            if (c == '+')
                plus.Draw(target, x, 0, 0);
            else if (c >= '1' && c <= '9')
                digits.Draw(target, x, 0, c - '1');
            else if (c == '0')
                digits.Draw(target, x, 0, 9);
        }
        target.TransparentColor = TextKey;
    });
}

void TCommon::RunTextEffect(std::int32_t points, TPoint pos) {
    Guarded(*this, "RunTextEffect", [&] {
        TTextEffect fresh;
        fresh.Value = points;
        fresh.X = pos.X;
        fresh.Y = pos.Y;
        WriteTextToSurface(fresh.Surface, PlusText(points), true);

        // Points scored where a text is still showing go into that text, which keeps rising from
        // where it is.
        const TRect rect = StartRect(fresh);
        TTextEffect* host = nullptr;
        for (TTextEffect& t : TextEffects)
            if (t.Surface && t.Finished == 0 && Overlap(StartRect(t), rect)) {
                host = &t;
                break;
            }
        if (host) {
            host->Value += points;
            WriteTextToSurface(host->Surface, PlusText(host->Value), false);
        } else {
            fresh.Active = 1;
            TextEffects.push_back(std::move(fresh));
            ++TextEffectsCount;
        }

        // Steps passed while holding the most lives are used up.
        const std::uint32_t steps = ScoreRecord.Score / PointsPerExtraLife;
        if (steps > ExtraLivesGiven) {
            if (Player.Lives < MaxLives) {
                ++Player.Lives;
                UpdateStat(std::to_string(Player.Lives), StatLives);
            }
            ExtraLivesGiven = std::uint8_t(steps);
        }
    });
}

void TCommon::CalcTextEffects(double dt) {
    if (TextEffectsCount == 0 || CurWindowName() == WN_HELP) return;
    std::size_t i = 0;
    while (i < TextEffects.size()) {
        TTextEffect& t = TextEffects[i];
        if (t.Active == 0 || t.Finished != 0) {
            ++i;
        } else if (t.Started == 0) {
            if (double(CurTime) >= t.StartTime) t.Started = 1;
            ++i;
        } else if (t.Rise >= TextRiseHeight) {
            t.Finished = 1;
            t.Active = 0;
            TextEffects.erase(TextEffects.begin() + std::ptrdiff_t(i)); // the next record moves to i
            --TextEffectsCount;
        } else {
            t.Rise += TextRiseHeight * dt;
            ++i;
        }
    }
    if (TextEffects.empty()) ClearTextEffects();
}

void TCommon::ClearTextEffects() {
    TextEffects.clear();
    TextEffects.shrink_to_fit();
    TextEffectsCount = 0;
}

// ----- Shadowed text -----------------------------------------------------------------------------

void TCommon::DrawScreenText(TPoint pos, const std::string& text, TColor colour) {
    if (!MainFormExists()) throw GraphicsError("the back buffer does not exist");
    TCanvas& canvas = FormDisplay().Canvas;
    canvas.Font.Name = "Arial";
    canvas.Font.Style = fsBold;
    canvas.Font.SetSize(Round(double(ScreenTextDots) / canvas.Font.PixelsPerInch));
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font.Color = clBlack;
    SmoothTextOut(canvas, pos.X + 1, pos.Y + 1, 0, text);
    canvas.Font.Color = colour;
    SmoothTextOut(canvas, pos.X, pos.Y, 0, text);
}
