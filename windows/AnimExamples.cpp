// The engine of the help pages' animated examples: an example is a figure of three rhombs and a
// few still rhombs, each with a track that runs a script of opcodes (fade out, fade in, slide
// right or left, fall slow or fast, wait). The figure's track leads: as each of its steps begins,
// the choreography (AnimChoreography.cpp) sets its distances, waits and changes; the board's
// track fades in, waits until the figure's destruction step ends its wait, and fades out.
// Distances are totals since the figure began, so a fall or slide ends at exactly its target
// whatever the frame time.
#include <string>
#include <vector>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "core/Random.h"
#include "windows/GameWindowsUnit.h"

namespace {

using TRows = std::vector<TWinOperation::TAnimTemplateRow>;

// The scripts below write these as plain numbers, so renumbering an opcode silently changes every
// script that uses it.
enum : std::uint8_t {
    OP_FADEOUT = 1,
    OP_FADEIN = 2,
    OP_SLIDERIGHT = 3,
    OP_SLIDELEFT = 4,
    OP_FALLSLOW = 5,
    OP_FALLFAST = 6,
    OP_WAIT = 7,
};

// At these rates a full fade from 220 takes about 0.73 s out and 0.88 s in.
constexpr double FadeOutRate = 300; // alpha per second
constexpr double FadeInRate = 250;
constexpr double SlideRate = 90; // pixels per second
constexpr double SlowFallRate = 40;
constexpr double FastFallRate = 70;
constexpr std::int32_t ShownAlpha = 220;
constexpr std::int32_t HintBoxAlpha = 180; // behind the level-start hint box

// The figures' templates, then the boards'; rows (X, Y) kind colour.
const TRows F0_1 = {{155, 175, 1, 4}, {173, 157, 1, 3}, {191, 175, 1, 3}};
const TRows F0_2 = {{155, 165, 1, 4}, {173, 183, 2, 2}, {191, 201, 1, 4}};
const TRows F0_3 = {{155, 175, 1, 3}, {173, 157, 1, 2}, {191, 175, 1, 3}};
const TRows F1 = {{463, 203, 1, 2}, {481, 185, 8, 3}, {499, 203, 1, 2}};
const TRows F2_1 = {{153, 224, 1, 3}, {171, 206, 1, 3}, {189, 224, 1, 4}};
const TRows F2_2 = {{463, 224, 1, 2}, {481, 206, 1, 1}, {499, 224, 1, 1}};

const TRows B0_1 = {{173, 362, 1, 4}, {155, 344, 1, 1}, {191, 344, 1, 1}, {173, 326, 4, 3}, {191, 308, 4, 4},
                    {155, 308, 4, 4}, {173, 290, 4, 1}, {209, 290, 4, 4}, {137, 290, 4, 4}};
const TRows B0_2 = {{137, 326, 4, 2}, {137, 290, 4, 2}, {155, 272, 4, 1}, {155, 344, 6, 1}, {173, 290, 4, 4},
                    {173, 326, 4, 1}, {191, 272, 4, 1}, {191, 344, 6, 1}, {209, 290, 4, 2}, {209, 326, 4, 2}};
const TRows B0_3 = {{137, 326, 6, 2}, {155, 308, 4, 3}, {155, 272, 4, 1}, {173, 290, 4, 2}, {173, 326, 4, 1},
                    {173, 362, 4, 1}, {191, 272, 4, 1}, {191, 308, 4, 3}, {209, 326, 6, 2}};
const TRows B1 = {{409, 362, 4, 3}, {427, 344, 4, 3}, {445, 326, 4, 2}, {445, 362, 6, 2}, {463, 308, 4, 2},
                  {463, 344, 6, 1}, {481, 290, 4, 2}, {481, 326, 6, 1}, {481, 362, 6, 2}, {499, 308, 4, 2},
                  {499, 344, 6, 1}, {517, 326, 4, 2}, {517, 362, 6, 2}, {535, 344, 4, 3}, {553, 362, 4, 3}};
const TRows B2_1 = {{171, 364, 4, 1}, {171, 328, 4, 4}, {171, 292, 3, 4}};
const TRows B2_2 = {{463, 346, 4, 3}, {463, 310, 1, 1}, {481, 364, 4, 3}, {481, 328, 4, 2},
                    {481, 292, 5, 2}, {499, 346, 4, 3}, {499, 310, 1, 1}};

// The constant scripts; every example takes a copy of its own.
const std::vector<std::uint8_t> Script0_1 = {2, 5, 3, 6, 7, 7, 1};
// Read by position, with steps counted from 1: fade in, slow fall, two waits, slide left, fast
// fall, two waits, fade out.
const std::vector<std::uint8_t> Script0_2 = {2, 5, 7, 7, 4, 6, 7, 7, 1};
const std::vector<std::uint8_t> Script0_3 = {2, 5, 3, 7, 7, 6, 7, 7, 1};
// OperateAnimEffect names step 9 of this script by number: the second wait after the fast fall,
// which also waits for CloneStepDone. Inserting or removing an opcode before it moves that
// condition to another step.
const std::vector<std::uint8_t> Script1 = {2, 5, 3, 7, 7, 7, 6, 7, 7, 7, 1};
const std::vector<std::uint8_t> Script2_1 = {2, 5, 4, 5, 7, 7, 5, 5, 7, 2, 5, 7, 7, 7, 6, 7, 7, 5, 7, 7, 1};
// Differs from Script2_1 only in step 3, which slides right instead of left. The second fade-in,
// at step 10, takes time only if the alpha was lowered before it, since changing steps leaves the
// alpha alone.
const std::vector<std::uint8_t> Script2_2 = {2, 5, 3, 5, 7, 7, 5, 5, 7, 2, 5, 7, 7, 7, 6, 7, 7, 5, 7, 7, 1};
const std::vector<std::uint8_t> BoardScript = {2, 7, 1};

// Holds references, not copies, so the templates and scripts must be defined above the examples
// and outlive them.
struct TExample {
    const TRows& Figure;
    const std::vector<std::uint8_t>& Script;
    const TRows& Board;
};

// Page 0's three, page 1's two (one figure and board, mirrored by the choreography), page 2's
// one per variant.
const TExample Page0Examples[] = {{F0_1, Script0_1, B0_1}, {F0_2, Script0_2, B0_2}, {F0_3, Script0_3, B0_3}};
const TExample Page1Example = {F1, Script1, B1};
const TExample Page2Examples[] = {{F2_1, Script2_1, B2_1}, {F2_2, Script2_2, B2_2}};

// A track before its first step: the next call begins step 1 from no offset.
void StartTrack(TEffectRecord& track, const std::vector<std::uint8_t>& script) {
    // Finished = 1 with ID = 0 makes OperateAnimEffect advance to step 1 and prepare it on its
    // next call. StepCount is taken here once, so the script must be filled in before this runs.
    track.StepCount = std::uint32_t(script.size());
    track.Finished = 1;
    track.ID = 0;
    // Int3 and Int4 are the rounded offsets that get drawn; OffsetX and OffsetY are the exact
    // totals behind them. Both pairs must be cleared, because a wait draws Int3 and Int4 without
    // recomputing them.
    track.Int3 = 0;
    track.Int4 = 0;
    track.OffsetX = 0;
    track.OffsetY = 0;
}

// One back-and-forth pattern animation: up to top and down to 0 at rate patterns a second.
void SwingFrame(TEffectRecord& e, double top, double rate, double dt, bool clampOnRounded) {
    // Var1 is the direction: -1 runs down, anything else runs up. It changes only at the ends, so
    // between them the swing keeps its course. With top 7, rate 12 and 0.05 s frames, 6.8 becomes
    // 7.4 and is cut to 7; the next frame turns and gives 6.4.
    if (e.Frame >= top)
        e.Var1 = -1;
    else if (Round(e.Frame) <= 0)
        e.Var1 = 1;
    e.Frame += (e.Var1 == -1 ? -rate : rate) * dt;
    // Testing the rounded value lets 9.3 stand when top is 9, since it still rounds to pattern 9,
    // while 9.6 is cut back. Either way the rounded frame stays within 0 to top, which LookOf
    // relies on when it picks the pattern.
    const double tested = clampOnRounded ? Round(e.Frame) : e.Frame;
    if (tested < 0) e.Frame = 0;
    if (tested > top) e.Frame = top;
}

void AnimateRhomb(TRhombInfo& r, double dt) {
    TEffectRecord& e = r.eff;
    switch (r.Kind) {
    case RT_BOMB:
        SwingFrame(e, 7, 12, dt, false);
        break;
    case RT_MTT:
        if (r.Colour != RC_NONE) {
            SwingFrame(e, 9, 14, dt, true);
        } else {
            // A colourless one has a single still picture, so its frame is held at 0.
            e.ImageIndex = ImageListPic::MTTRHOMB_CLEAR;
            e.Frame = 0;
        }
        break;
    case RT_MTTBOMB:
        if (r.Colour != RC_NONE)
            SwingFrame(e, 7, 14, dt, false);
        else
            e.Frame = 0;
        break;
    case RT_CLONER:
        SwingFrame(e, 11, 24, dt, false);
        break;
    default:
        break;
    }
}

// How a kind is drawn: its picture, pattern and the rectangle it is blended into (relative to
// its top-left and size); a picture below 0 draws nothing.
struct TRhombLook {
    int Picture;
    int Pattern;
    int Grow; // 0: (x, y) 36 x 36; 1: (x - 1, y - 1) 37 x 37; 2: (x - 1, y - 1) 38 x 38
};

// Works from kind, colour and frame alone and does not read eff.ImageIndex, so a rhomb whose kind
// or colour is changed during the example is drawn correctly from the next frame.
TRhombLook LookOf(const TRhombInfo& r) {
    const int c = r.Colour;
    const int pattern = Round(r.eff.Frame);
    switch (r.Kind) {
    case RT_NORMAL:
        return {ColourItem(ImageListPic::ROMB_RED, c), 0, 0};
    case RT_BOMB:
        return {ColourItem(ImageListPic::BOMB_RED, c), pattern, 1};
    case RT_MTT:
        // Must come before the ColourItem line, which would otherwise be handed "no colour" as a
        // colour.
        if (c == RC_NONE) return {ImageListPic::MTTRHOMB_CLEAR, 0, 2};
        return {ColourItem(ImageListPic::MTT_RHOMBRED, c), pattern, 1};
    case RT_TRG:
        return {ColourItem(ImageListPic::TRG_RHOMBRED, c), 0, 0};
    case RT_MTTBOMB:
        if (c == RC_NONE) return {ImageListPic::MTTBOMBRHOMBRED, 0, 1};
        return {ColourItem(ImageListPic::MTTBOMBRHOMBRED, c), pattern, 0};
    case RT_ARMOURED:
        return {ColourItem(ImageListPic::ARMOUREDRHOMB_RED, c), 0, 0};
    case RT_SOLID:
        return {ImageListPic::SOLIDRHOMB, 0, 0};
    case RT_CLONER:
        return {ColourItem(ImageListPic::CLONERRHOMB_RED, c), pattern, 0};
    default:
        // A rhomb of any other kind stays in its list undrawn, so the indices of its neighbours do
        // not shift.
        return {-1, 0, 0};
    }
}

} // namespace

// ===== Set-up ====================================================================================

void TWinOperation::FillAnimRhombs(TFreeRhombs& rhombs, const std::vector<TAnimTemplateRow>& rows) {
    // Replaces every rhomb with a fresh one, so no direction or frame survives from the previous
    // example. Rhomb i always comes from row i.
    rhombs.assign(rows.size(), TRhombInfo{});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TAnimTemplateRow& row = rows[i];
        TRhombInfo& r = rhombs[i];
        r.Colour = row.Colour;
        r.Kind = row.Kind;
        // Cell holds pixels from the window's top-left corner here, not a board column and row;
        // ShowAnimRhombs adds the window's position.
        r.Cell = {row.X, row.Y};
        TEffectRecord& e = r.eff;
        switch (row.Kind) {
        case RT_BOMB:
            // A random starting pattern keeps rhombs of the same kind from swinging in step.
            e.Frame = Random(8);
            e.ImageIndex = std::int16_t(ColourItem(ImageListPic::BOMB_RED, row.Colour));
            break;
        case RT_MTT:
            if (row.Colour == RC_NONE) {
                e.Frame = 0;
                e.ImageIndex = ImageListPic::MTTRHOMB_CLEAR;
            } else {
                e.Frame = Random(8) + 1;
                e.ImageIndex = std::int16_t(ColourItem(ImageListPic::MTT_RHOMBRED, row.Colour));
            }
            break;
        case RT_MTTBOMB:
            if (row.Colour == RC_NONE) {
                e.Frame = 0;
                e.ImageIndex = ImageListPic::MTTBOMBRHOMBRED;
            } else {
                e.Frame = Random(8);
                e.ImageIndex = std::int16_t(ColourItem(ImageListPic::MTTBOMBRHOMBRED, row.Colour));
            }
            break;
        case RT_CLONER:
            e.Frame = Random(11);
            e.ImageIndex = std::int16_t(ColourItem(ImageListPic::CLONERRHOMB_RED, row.Colour));
            break;
        default:
            break;
        }
    }
}

// Clears only what belongs to one step. Alpha, offsets and Var1 stay, so a new step goes on from
// where the figure is and how visible it is.
void TWinOperation::ResetAnimEffectStep(TEffectRecord& track) {
    track.Frame = 0;
    track.StateFlag = 0;
    track.Pos.X = 0;
}

void TWinOperation::InitAnimEffect(std::uint8_t example) {
    TAnimationEffect& a = Help.Anim;
    Guarded(
        [&] {
            return "InitAnimEffect, PageNdx: " + std::to_string(Help.PageNdx) +
                   ", CurExampleN: " + std::to_string(a.CurExampleN);
        },
        [&] {
            // Idle is set first and cleared only once an example is found, so a page without one
            // stays idle and its old rhombs and tracks are left as they were.
            a.Idle = 1;
            // Taken once per example, whereas OperateAnimEffect looks at the hint box every frame.
            a.MaxAlpha = Common->HintBox.Active ? HintBoxAlpha : ShownAlpha;
            const TExample* chosen = nullptr;
            std::uint8_t n = 1;
            if (Help.PageNdx == 0) {
                // Moving on past the last example wraps here: after example 3 the caller passes 4,
                // which gives 1.
                n = example <= 3 ? example : 1;
                if (n == 0) n = 1; // there is no example 0: the page starts at its first
                chosen = &Page0Examples[n - 1];
            } else if (Help.PageNdx == 1) {
                n = example <= 2 && example != 0 ? example : 1;
                chosen = &Page1Example;
            } else if (Help.PageNdx == 2) {
                // The example number plays no part on this page: n stays 1 and the variant picks
                // the figure, so when the script ends the same example starts over.
                chosen = &Page2Examples[Help.Variant == 2 ? 1 : 0];
            }
            if (!chosen) return;
            a.Idle = 0;
            a.CurExampleN = n;
            FillAnimRhombs(a.FigureRhombs, chosen->Figure);
            a.FigureScript = chosen->Script;
            StartTrack(a.FigureEff, a.FigureScript);
            // Drops a leftover 255 mark, which would let the new figure's first wait end the
            // board's wait too early.
            a.FigureEff.Var1 = 0;
            FillAnimRhombs(a.BoardRhombs, chosen->Board);
            a.BoardScript = BoardScript;
            StartTrack(a.BoardEff, a.BoardScript);

            // Stored last, so the copy holds the complete example before its first step. The test
            // is on the variant alone, whatever the page.
            if (Help.Variant == 1 || Help.Variant == 2) VariantStore[Help.Variant] = a;
        });
}

void TWinOperation::StartInGameAnimEffect(std::uint8_t variant) {
    // Page and variant must be set before the call, since InitAnimEffect chooses the example from
    // them.
    Help.PageNdx = 2;
    Help.Variant = variant;
    InitAnimEffect(1);
}

// ===== A frame ===================================================================================

namespace {

// A fade or a move towards its end; true once it has got there, and then it is there exactly.
bool StepTowards(double& value, double by, double end, bool rising) {
    // "by" is a size without sign; "rising" gives the direction. From 210 by 25 towards 220 the
    // next value would be 235, so it lands on 220 and reports true. A value already at or past its
    // end is set to the end at once.
    const double next = value + (rising ? by : -by);
    if (rising ? next < end : next > end) {
        value = next;
        return false;
    }
    value = end;
    return true;
}

} // namespace

void TWinOperation::OperateAnimEffect(double frameTime) {
    TAnimationEffect& a = Help.Anim;
    TEffectRecord& fig = a.FigureEff;
    const bool hintBox = Common->HintBox.Active != 0;
    const double dt = frameTime;

    // The figure's track.
    if (fig.Finished) {
        ++fig.ID;
        if (std::uint32_t(fig.ID) > fig.StepCount) {
            // Refills the same Help.Anim in place, so the references a and fig stay valid. It
            // leaves ID at 0, hence the 1 set after it, which begins the new example's first step
            // in this same frame.
            InitAnimEffect(std::uint8_t(a.CurExampleN + 1));
            fig.ID = 1;
        }
        // The reset has to precede SetUpAnimStep, or it would wipe what the choreography puts in
        // the fields it clears.
        ResetAnimEffectStep(fig);
        SetUpAnimStep();
        fig.Finished = 0;
    }
    // ID counts from 1, so these bounds protect the index below, provided FigureScript is never
    // shorter than StepCount.
    if (!fig.Finished && fig.ID >= 1 && std::uint32_t(fig.ID) <= fig.StepCount) {
        const std::uint8_t op = a.FigureScript[std::size_t(fig.ID - 1)];
        bool known = true;
        switch (op) {
        case OP_FADEOUT:
            if (StepTowards(fig.Alpha, FadeOutRate * dt, 0, false)) fig.Finished = 1;
            break;
        case OP_FADEIN:
            if (StepTowards(fig.Alpha, FadeInRate * dt, a.MaxAlpha, true)) fig.Finished = 1;
            break;
        case OP_SLIDERIGHT:
        case OP_SLIDELEFT:
            // OffsetX grows in both directions and Target.X is a positive distance; only Int3
            // carries the sign. As the sign applies to the whole total, a script must keep to one
            // direction, as each one above does.
            if (StepTowards(fig.OffsetX, SlideRate * dt, fig.Target.X, true)) fig.Finished = 1;
            fig.Int3 = op == OP_SLIDERIGHT ? Round(fig.OffsetX) : -Round(fig.OffsetX);
            break;
        case OP_FALLSLOW:
        case OP_FALLFAST:
            // The target counts earlier falls too: if one fall ended at 36 and the next target is
            // 90, this step covers 54 pixels, 1.35 s at the slow rate.
            if (StepTowards(fig.OffsetY, (op == OP_FALLSLOW ? SlowFallRate : FastFallRate) * dt, fig.Target.Y,
                            true))
                fig.Finished = 1;
            // Only the drawn offset is rounded. The total keeps its fractions, so a 0.01 s frame
            // of slow falling, 0.4 pixels, still adds up.
            fig.Int4 = Round(fig.OffsetY);
            break;
        case OP_WAIT:
            if (Common->CurTime >= fig.NextTime) {
                bool ends = true;
                if (Help.PageNdx == 1)
                    ends = (a.CurExampleN == 1 || a.CurExampleN == 2) && (fig.ID != 9 || a.CloneStepDone);
                if (ends) {
                    fig.Finished = 1;
                    // 255 in Var1 marks the step whose end releases the board. The board's track
                    // runs further down, so its fade-out begins in this same frame.
                    if (fig.Var1 == 255) a.BoardEff.Finished = 1;
                }
            }
            break;
        default:
            // An unknown opcode neither draws nor finishes, so the track stays on that step.
            known = false;
            break;
        }
        if (known) {
            // Outside fades and without the hint box the figure is drawn plainly and its alpha is
            // ignored. It is drawn before the board, so the board covers it where they overlap.
            const bool useAlpha = op == OP_FADEOUT || op == OP_FADEIN || hintBox;
            ShowAnimRhombs(a.FigureRhombs, fig.Int3, fig.Int4, useAlpha, Round(fig.Alpha), dt);
        }
    }

    // The board's track: its script repeats.
    TEffectRecord& board = a.BoardEff;
    if (board.Finished) {
        ++board.ID;
        if (std::uint32_t(board.ID) > board.StepCount) board.ID = 1;
        ResetAnimEffectStep(board);
        // Each fade sets its own starting alpha, so a fade-in begins from nothing even if the
        // previous round was cut short.
        if (board.ID == 1) board.Alpha = 0;
        // On page 2 the fade-out starts from the level the fade-in reached, so a board dimmed to
        // 180 does not flash up to 220 first.
        if (board.ID == 3) board.Alpha = Help.PageNdx == 2 ? a.MaxAlpha : ShownAlpha;
        board.Finished = 0;
    }
    if (!board.Finished && board.ID >= 1 && std::uint32_t(board.ID) <= a.BoardScript.size()) {
        switch (a.BoardScript[std::size_t(board.ID - 1)]) {
        case OP_FADEOUT:
            if (StepTowards(board.Alpha, FadeOutRate * dt, 0, false)) board.Finished = 1;
            ShowAnimRhombs(a.BoardRhombs, 0, 0, true, Round(board.Alpha), dt);
            break;
        case OP_FADEIN:
            if (StepTowards(board.Alpha, FadeInRate * dt, a.MaxAlpha, true)) board.Finished = 1;
            ShowAnimRhombs(a.BoardRhombs, 0, 0, true, Round(board.Alpha), dt);
            break;
        case OP_WAIT: // it ends only through the figure's track
            ShowAnimRhombs(a.BoardRhombs, 0, 0, hintBox, Round(board.Alpha), dt);
            break;
        default:
            break;
        }
    }
}

void TWinOperation::ShowAnimRhombs(TFreeRhombs& rhombs, int offX, int offY, bool useAlpha, int alpha,
                                   double dt) {
    Guarded("WinOper.ShowAnimRhombs", [&] {
        TSurface& target = BackBuffer();
        for (TRhombInfo& r : rhombs) {
            // Drawing also advances the pattern animation, so a list must be shown once per frame;
            // a second call would double its speed.
            AnimateRhomb(r, dt);
            const TRhombLook look = LookOf(r);
            if (look.Picture < 0) continue;
            const int x = CurWindow.Rect.Left + r.Cell.X + offX;
            const int y = CurWindow.Rect.Top + r.Cell.Y + offY;
            const TImageItem& item = ImageListItem(look.Picture);
            if (!useAlpha) {
                item.Draw(target, x, y, look.Pattern);
                continue;
            }
            // Grow affects only the blended drawing. At x = 100, Grow 1 covers 37 pixels from 99
            // and Grow 2 covers 38 from 99, one extra pixel on each side.
            const int grow = look.Grow == 0 ? 0 : 1;
            const int size = 36 + look.Grow;
            item.DrawAlpha(target, Bounds(x - grow, y - grow, size, size), look.Pattern, alpha);
        }
    });
}
