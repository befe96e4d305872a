// The level end: the figure stops, the board explodes, the level-complete or lives-left picture
// slides into the middle of the board and a key continues; at a stage's fifth level the
// stage-complete window slides in instead and tallies the stage, with its time bonus and cup.
// Also the stage counters and the play clock they are timed by.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "text/SmoothText.h"
#include "windows/GameWindowsUnit.h"

namespace {

constexpr std::uint32_t ExplosionWaitMs = 2000; // from the level's end to the board's explosion
constexpr double PictureSpeed = 300;            // px/s
constexpr double PictureFade = 200;             // alpha/s
constexpr double WindowSpeed = 600;             // px/s
constexpr double WindowFade = 400;              // alpha/s
constexpr int NearTarget = 30;                  // px: from here on the sharp picture is drawn

constexpr std::uint32_t TallyCountMs = 50;    // between two count steps of a line
constexpr std::uint32_t TallyLineMs = 300;    // between a completed line and the next
constexpr int TallyX = 260;                   // where the values stand on the window
constexpr TColor TallyColour = 0x16DCDC;      // red 220, green 220, blue 22
constexpr TColor StageScoreColour = 0xFBC39D; // red 157, green 195, blue 251

// The window's tally states and the y of each line.
enum : std::int16_t {
    // RunStageTally leaves the first two states by adding 1, so rhombs, targets and combos must
    // keep consecutive numbers.
    TS_RHOMBS = 1,
    TS_TARGETS = 2,
    TS_COMBOS = 3,
    TS_MAXCOMBO = 4,
    TS_STAGETIME = 5,
    TS_BONUS = 6,
    TS_STAGESCORE = 7,
    TS_CUP = 8,
    TS_DONE = 255,
};
// The running count and the finished text both take their y from here, so a number stays in place
// when its line completes. States without a text line give 0.
constexpr int LineY(std::int16_t state) {
    switch (state) {
    case TS_RHOMBS:
        return 76;
    case TS_TARGETS:
        return 103;
    case TS_COMBOS:
        return 131;
    case TS_MAXCOMBO:
        return 159;
    case TS_STAGETIME:
        return 187;
    case TS_BONUS:
        return 215;
    case TS_STAGESCORE:
        return 251;
    default:
        return 0;
    }
}

// Inside a Guarded body the throw ends the step and is logged; the drawing methods below have no
// guard of their own and pass it to their caller.
void RequireMainForm() {
    if (!MainFormExists()) throw GraphicsError("the main form does not exist");
}

bool HelpIsCurrent() {
    return WinOperation && WinOperation->CurWindow.NameVar == WN_HELP;
}

// The picture of the end: level complete, or the lives left (one life: the singular).
int EndPictureItem(std::uint8_t type, std::uint8_t lives) {
    if (type == LE_LEVELCOMPLETE) return ImageListPic::LEVELCOMPLETETEXT;
    return lives == 1 ? ImageListPic::LIVELEFTTEXT : ImageListPic::LIVESLEFTTEXT;
}

// The size shrinks as the pixels per inch grow, so the text keeps about the same height in pixels
// on the picture: 1152 gives size 12 at 96 ppi and size 8 at 144.
void SetArialBold(TCanvas& canvas, int sizeTimesPpi) {
    canvas.Font.Name = "Arial";
    canvas.Font.Style = fsBold;
    canvas.Font.SetSize(Round(double(sizeTimesPpi) / canvas.Font.PixelsPerInch));
    canvas.Brush.Style = TBrushStyle::bsClear;
}

} // namespace

// ----- The play clock ----------------------------------------------------------------------------

void TCommon::UpdatePlayTime() {
    // A stopped clock leaves the base where it was. The first update after it is turned on again
    // counts the whole gap, unless ResetPlayTimeBase ran in between.
    if (!StageTimerOn) return;
    // Kept in 32 unsigned bits, the difference survives a wrap of the clock: a base of 4294967290
    // and a time of 4 give 10 ms.
    const std::uint32_t d = CurTime - PlayTimeBase;
    StageStat.StageTime += d;
    LevelPlayTime += d;
    ResetPlayTimeBase();
}

// Called on its own, this drops the time since the last base instead of adding it to the two
// counters.
void TCommon::ResetPlayTimeBase() {
    PlayTimeBase = CurTime;
}

// ----- The stage counters and window -------------------------------------------------------------

void TCommon::ResetStageStat() {
    // The effect's Surface points into this picture, so the two are let go together; otherwise the
    // pointer would dangle.
    StageWindowPicture.reset();
    TEffectRecord& w = StageStat.eff;
    w.Surface = nullptr;
    w.Frame = 0;
    w.Alpha = 0;
    w.Var1 = 0;
    w.Step = 0;
    w.Int1 = 0;
    w.Int2 = 0;
    StageTimerOn = 1;
    StageStat.RhombsDestroyed = 0;
    StageStat.TargetsDestroyed = 0;
    StageStat.Combos = 0;
    StageStat.MaxCombo = 0;
    StageStat.StageTime = 0;
    StageStat.TimeBonus = 0;
    StageStat.StageScore = 0;
}

// The new window is painted as a local object and handed over only when complete, so a failure
// while painting leaves the former picture and its effect record untouched.
void TCommon::InitStageCompleteWindow() {
    Guarded(*this, "InitStageCompleteWindow", [&] {
        RequireMainForm();
        const TImageItem& background = WinImagesItem(WinPic::WIN_STAGECOMPLETE);
        // A replayed fifth level makes the window again; the old one goes with it.
        auto window = std::make_unique<TImageItem>();
        window->Picture = background.Picture;
        window->Transparent = true;
        window->TransparentColor = MakePixel(255, 255, 255);
        window->Picture.TransparentColor = window->TransparentColor;
        const int w = window->Picture.Width();
        const int h = window->Picture.Height();

        TCanvas canvas(&window->Picture);
        SetArialBold(canvas, 1368);
        canvas.Font.Color = clYellow;
        SmoothTextOut(canvas, w / 2, 25, 2, "Stage " + std::to_string(Level.Stage) + " complete");

        StageWindowPicture = std::move(window);
        TEffectRecord& e = StageStat.eff;
        // The address is taken through the member, since the local pointer is null after the move.
        e.Surface = &StageWindowPicture->Picture;
        e.Frame = 0;
        e.Alpha = 10;
        e.OffsetY = 0;
        // The window waits unseen: sliding and drawing both return while this is set, and
        // StartLevelEndDeceleration clears it when a stage is won.
        e.Finished = 1;
        // Centres the window in a band 504 px wide that starts two cells into the field; a window
        // 400 px wide is set in by 52. It starts with its bottom edge at y 0 and stops at
        // mid-height of the frame.
        const int x = FieldOrigin.X + 2 * CellWidth + (504 - w) / 2;
        e.Pos = {x, -h};
        e.Target = {x, (FrameHeight - h) / 2};
    });
}

std::uint16_t TCommon::CalcTimeBonus() const {
    // A stage the limits do not know earns no bonus.
    if (Level.Stage < 1 || Level.Stage > TimeLimits.size()) return 0;
    // Part seconds are dropped in the player's favour: with a limit of 300 s, 200999 ms count as
    // 200 s and earn 5 * 100 = 500.
    const std::uint32_t seconds = StageStat.StageTime / 1000;
    const std::uint32_t limit = TimeLimits[Level.Stage - 1u];
    // The comparison comes first because the unsigned subtraction would wrap for a stage over its
    // limit. The result fits 16 bits while no more than 13107 seconds are left.
    return seconds < limit ? std::uint16_t(5 * (limit - seconds)) : 0;
}

// Paints into the window's own picture, in its coordinates, so the text stays there for later
// frames without being drawn again. The black copy, one pixel right and down, must go first to lie
// under the coloured one as a shadow.
void TCommon::DrawStageWindowText(TPoint Pos, const std::string& Text, TColor Colour) {
    if (!StageWindowPicture) throw GraphicsError("the stage window has no picture");
    TCanvas canvas(&StageWindowPicture->Picture);
    SetArialBold(canvas, 1152);
    canvas.Font.Color = clBlack;
    SmoothTextOut(canvas, Pos.X + 1, Pos.Y + 1, 0, Text);
    canvas.Font.Color = Colour;
    SmoothTextOut(canvas, Pos.X, Pos.Y, 0, Text);
}

// ----- Starting and continuing -------------------------------------------------------------------

void TCommon::StartLevelEndDeceleration(std::uint8_t type) {
    Guarded(*this, "StartLevelEndDeceleration", [&] {
        TLevelEndDeceleration& le = LevelEndDeceleration;
        TEffectRecord& picture = le.eff;
        FigureInPlay = 0;
        FPSStat.Finished = 1;

        // Must run before the timer is switched off: with StageTimerOn at 0 it returns at once,
        // and the time since the last update would be missing from the stage time and so from the
        // bonus.
        UpdatePlayTime();
        StageTimerOn = 0;
        FFHint.Active = 0;

        le.AllExploded = 0;
        picture.Finished = 0;

        RequireMainForm();
        const TImageItem& item = ImageListItem(EndPictureItem(type, Player.Lives));
        const int w = item.FrameWidth();
        const int h = item.FrameHeight();
        // The lives picture is drawn behind its digit, 16 px wide.
        const int x =
            type == LE_LEVELCOMPLETE ? FieldOrigin.X + (576 - w) / 2 : FieldOrigin.X + (576 - w + 32) / 2;
        picture.Pos = {x, FieldOrigin.Y};
        // The picture travels from the top of the field until its middle is 288 px below it. For a
        // height of 40 that is 268 px, about 0.9 s at PictureSpeed.
        picture.Target = {x, FieldOrigin.Y + 288 - h / 2};

        // Only the last level of a stage leads to the window or, on the last stage, to the finale.
        // Other completed levels and lost lives keep the type they came with.
        if (type == LE_LEVELCOMPLETE && Level.LevelNo == LevelsPerStage) {
            if (Level.Stage == LastStage) {
                Player.MaxStage = LastStage;
                Player.MaxLevel = LevelsPerStage;
                SavePlayers();
                StartFinalePicture();
            } else {
                le.EndType = LE_STAGECOMPLETE;
                // Progress moves only when the stage just won is the furthest one reached. With
                // MaxStage 3, winning stage 3 opens stage 4 at level 1, while winning stage 2
                // again changes nothing.
                if (Level.Stage >= Player.MaxStage) {
                    ++Player.MaxStage;
                    Player.MaxLevel = 1;
                    SavePlayers();
                }
                // Lets the waiting window go: from now on SlideStageWindow moves it and
                // DrawStageWindow shows it.
                StageStat.eff.Finished = 0;
            }
        } else {
            le.EndType = type;
        }

        picture.Frame = 0;
        picture.Alpha = 0;
        picture.OffsetY = 0;
        // 0 while the picture or window is on its way, 1 once it has arrived.
        // ContinueAfterLevelEnd takes no key before that, so the flag must be cleared for each new
        // end.
        picture.StateFlag = 0;

        CloseLevelStat(LCT_SUCC);
        le.StartTime = CurTime;
        // Set after the steps that may fail. If one of them throws while this is 0, the per-tick
        // step and the drawing go on ignoring the half-prepared end.
        le.Active = 1;
        PrepareSavedGame();
    });
}

// Every key and click in the game comes here, so this is also what lets the level-start hint box
// go: the hint box is ended whether or not a level end was waiting.
void TCommon::ContinueAfterLevelEnd() {
    TLevelEndDeceleration& le = LevelEndDeceleration;
    // A key counts only after arrival. For the stage window that is the moment it stops sliding,
    // so a key can cut the tally short.
    if (le.Active && le.eff.StateFlag == 1) {
        // Cleared before the level changes, so a further key finds no end waiting and cannot move
        // on by another level.
        le.Active = 0;
        switch (le.EndType) {
        case LE_LEVELCOMPLETE:
        case LE_STAGECOMPLETE:
            GotoLevel(LevelIndex + 1, 0);
            break;
        case LE_LIFELOST:
            GotoLevel(LevelIndex, 0);
            break;
        default:
            break; // the finale: no level follows
        }
    }
    ResumeAfterLevelStart();
}

// Cell takes the row first, but a TPoint holds X first, hence the swapped order in the call to
// DestroyCell.
void TCommon::ExplodeAllRhombs() {
    for (int row = 0; row < FieldRows; ++row)
        for (int col = 0; col < FieldCols; ++col)
            if (Cell(row, col).Occupied) DestroyCell({col, row}, true, std::uint32_t(Random(50)), false);
}

// ----- The per-tick step -------------------------------------------------------------------------

void TCommon::CalcLevelEndDeceleration(double dt) {
    Guarded(*this, "CalcEffects: LevelEndDeceleration", [&] {
        TLevelEndDeceleration& le = LevelEndDeceleration;
        // During the wait the picture is already being drawn, but at its starting place with alpha
        // 0, so nothing shows until the explosion.
        if (!le.Active || HelpIsCurrent() || std::uint32_t(CurTime - le.StartTime) < ExplosionWaitMs) return;
        if (!le.AllExploded) {
            ExplodeAllRhombs();
            // Marked after the blast: should the blast throw, the flag stays 0 and the next tick
            // tries again.
            le.AllExploded = 1;
        }
        if (le.EndType != LE_STAGECOMPLETE)
            SlideLevelEndPicture(dt);
        else
            SlideStageWindow(dt);
    });
}

// Movement and fade scale with dt in seconds, so their pace does not depend on the frame rate. A
// tick of 0.016 s moves the picture 4.8 px and adds 3.2 to alpha, which is full after about 1.3 s.
void TCommon::SlideLevelEndPicture(double dt) {
    TEffectRecord& p = LevelEndDeceleration.eff;
    if (p.Finished) return;
    if (p.Pos.Y + p.OffsetY < p.Target.Y) {
        p.OffsetY += PictureSpeed * dt;
    } else {
        // The last step may overshoot, for instance 268.8 for a way of 268; the next tick comes
        // here and puts the picture exactly on its target. This branch then repeats on each tick
        // until the end is left.
        p.OffsetY = p.Target.Y - p.Pos.Y;
        p.StateFlag = 1;
        // Rhombs that come to rest after the first blast go too.
        ExplodeAllRhombs();
    }
    p.Alpha = std::min(255.0, p.Alpha + PictureFade * dt);
}

void TCommon::SlideStageWindow(double dt) {
    TEffectRecord& w = StageStat.eff;
    if (w.Finished) return;
    // The window moves by its own record but reports its arrival in the picture's StateFlag, the
    // one ContinueAfterLevelEnd looks at for both kinds of end.
    TEffectRecord& picture = LevelEndDeceleration.eff;
    if (picture.StateFlag == 0) {
        if (w.Pos.Y + w.OffsetY < w.Target.Y) {
            w.OffsetY += WindowSpeed * dt;
        } else {
            // Runs once, as the flag set below sends later ticks to the tally.
            w.OffsetY = w.Target.Y - w.Pos.Y;
            picture.StateFlag = 1;
            // The fade from 10 to 255 takes about 0.6 s, and a shorter slide would arrive half
            // transparent. Full alpha also makes DrawStageWindow switch to the plain draw.
            w.Alpha = 255;
            ExplodeAllRhombs();
            w.Var1 = TS_RHOMBS;
            StartTallyLine(StageStat.RhombsDestroyed);
            // Both waits start as already over, so the first count step comes on the next tick.
            w.NextTime = CurTime;
            w.NextTime2 = CurTime;
        }
    } else {
        w.NextTime3 = CurTime;
        RunStageTally();
    }
    w.Alpha = std::min(255.0, w.Alpha + WindowFade * dt);
}

// ----- The tally ---------------------------------------------------------------------------------

void TCommon::StartTallyLine(std::int32_t target) {
    TEffectRecord& w = StageStat.eff;
    w.Int1 = target;
    w.Step = std::int16_t(target / 10);
    // Below ten there is nothing to count up: the line completes at its first step.
    w.Int2 = w.Step == 0 ? w.Int1 : 0;
}

// Writes the final text into the window for good and holds the next line back by TallyLineMs.
void TCommon::CompleteTallyLine(int y, const std::string& text, TColor colour) {
    DrawStageWindowText({TallyX, y}, text, colour);
    StageStat.eff.NextTime = CurTime + TallyLineMs;
}

void TCommon::RunStageTally() {
    TEffectRecord& w = StageStat.eff;
    // Two waits must both be over: NextTime is the pause after a completed line, NextTime2 the gap
    // between count steps. At most one step or one state is handled per call.
    const bool due = CurTime >= w.NextTime && CurTime >= w.NextTime2;
    if (!due) return;
    // One count step of the line; true when it has reached its value.
    const auto counted = [&] {
        w.NextTime2 = CurTime + TallyCountMs;
        w.Int2 = std::int32_t(std::uint32_t(w.Int2) + std::uint32_t(std::int32_t(w.Step)));
        // Compared without sign: for targets from 327680 to 655359 the 16-bit Step turns negative,
        // the sum lands far above the target, and the line completes at its first step.
        if (std::uint32_t(w.Int2) < std::uint32_t(w.Int1)) return false;
        w.Int2 = w.Int1;
        return true;
    };
    const std::int16_t state = w.Var1;
    switch (state) {
    case TS_RHOMBS:
    case TS_TARGETS:
        if (!counted()) return;
        CompleteTallyLine(LineY(state), std::to_string(w.Int2), TallyColour);
        // Loads the value of the line that follows, not of this one. It must come after the text
        // is drawn, because it overwrites Int2.
        StartTallyLine(state == TS_RHOMBS ? StageStat.TargetsDestroyed : StageStat.Combos);
        w.Var1 = std::int16_t(state + 1);
        return;
    case TS_COMBOS:
        if (!counted()) return;
        CompleteTallyLine(LineY(state), std::to_string(w.Int2), TallyColour);
        // No count is started here, since the next two lines, the longest combo and the time,
        // appear whole.
        w.Var1 = TS_MAXCOMBO;
        return;
    case TS_MAXCOMBO:
        CompleteTallyLine(LineY(state), std::to_string(StageStat.MaxCombo), TallyColour);
        w.NextTime2 = CurTime + TallyCountMs;
        w.Var1 = TS_STAGETIME;
        return;
    case TS_STAGETIME: {
        CompleteTallyLine(LineY(state), FormatPlayTime(StageStat.StageTime), TallyColour);
        w.NextTime2 = CurTime + TallyCountMs;
        // The clock was stopped when the level ended, so the stage time shown and the one the
        // bonus is reckoned from are the same.
        StageStat.TimeBonus = CalcTimeBonus();
        w.Int1 = StageStat.TimeBonus;
        // A bonus is a multiple of 5, so 5 and 10 stand complete from the start and 15 is the
        // first to count up. The limit of 10 matches the test in DrawStageWindow.
        w.Int2 = StageStat.TimeBonus > 10 ? 0 : StageStat.TimeBonus;
        w.Step = std::int16_t(StageStat.TimeBonus / 10);
        w.Var1 = TS_BONUS;
        return;
    }
    case TS_BONUS:
        if (!counted()) return;
        CompleteTallyLine(LineY(state), std::to_string(w.Int2), TallyColour);
        // The bonus is paid only here: continuing before this line completes forfeits it.
        StageStat.StageScore = ScoreRecord.Score + StageStat.TimeBonus;
        ScoreRecord.Score = StageStat.StageScore;
        UpdateStat(std::to_string(ScoreRecord.Score), 3);
        StartTallyLine(std::int32_t(StageStat.StageScore));
        w.Var1 = TS_STAGESCORE;
        return;
    case TS_STAGESCORE:
        if (!counted()) return;
        // Read back as unsigned, so that a score above 2147483647 is not printed with a minus
        // sign.
        CompleteTallyLine(LineY(state), std::to_string(std::uint32_t(w.Int2)), StageScoreColour);
        w.Var1 = TS_CUP;
        return;
    case TS_CUP:
        DrawStageCup();
        w.NextTime2 = CurTime + TallyCountMs;
        w.Var1 = TS_DONE;
        return;
    default:
        return;
    }
}

void TCommon::DrawStageCup() {
    // Every fourth stage closes a group of stages and wins the large cup.
    const int stage = Level.Stage;
    const bool large = stage % 4 == 0;
    AddSplintersScatteringEffect(StageSplinterEffects, ET_STAGESPLINTERS, 0,
                                 large ? TPoint{442, 420} : TPoint{440, 420}, 0);
    // Keeps the picture number below within the cups; a stage outside the range gets the splinters
    // alone.
    if (stage < 1 || stage > LastStage) return;
    // Stages go in groups of four, one cup picture each: stage 6 takes small cup (6 - 1) / 4 = 1
    // and stage 8 large cup 8 / 4 - 1 = 1, counted from 0. Both sets must therefore stand in
    // PngPic in the order of the groups.
    const int item = large ? PngPic::CupLargeBlue + stage / 4 - 1 : PngPic::CupSmallBlue + (stage - 1) / 4;
    const TPoint at = large ? TPoint{247, 270} : TPoint{260, 275};
    if (!StageWindowPicture) throw GraphicsError("the stage window has no picture");
    RequireMainForm();
    const TSurface& cup = PngCollectionItem(item).Picture;
    TCanvas canvas(&StageWindowPicture->Picture);
    canvas.DrawPicture(at.X, at.Y, cup);
    canvas.DrawPicture(at.X, at.Y, cup);
}

// ----- Drawing -----------------------------------------------------------------------------------

void TCommon::DrawLevelEndDeceleration(TSurface& target) {
    const TLevelEndDeceleration& le = LevelEndDeceleration;
    if (!le.Active || le.eff.Finished || HelpIsCurrent()) return;
    RequireMainForm();
    const TEffectRecord& p = le.eff;
    const int y = Round(p.Pos.Y + p.OffsetY);
    const int a = Round(p.Alpha);
    // True until the picture is within NearTarget of its resting place. A target at y 300 switches
    // to the sharp picture at 270.
    const bool far = p.Pos.Y + p.OffsetY < p.Target.Y - NearTarget;
    switch (le.EndType) {
    case LE_LEVELCOMPLETE: {
        const TImageItem& text = ImageListItem(ImageListPic::LEVELCOMPLETETEXT);
        const TRect r = Bounds(p.Pos.X, y, text.FrameWidth(), text.FrameHeight());
        if (far)
            text.DrawAlpha(target, r, 0, a);
        else
            target.DrawAlphaPicture(r, PngCollectionItem(PngPic::LevelComplete).Picture);
        return;
    }
    case LE_LIFELOST: {
        const int lives = Player.Lives;
        if (far) {
            // Digit pictures start at one life, so three lives use frame 2. The number of lives
            // must be at least 1 here, as for the sharp digit below.
            ImageListItem(ImageListPic::LLDIGITS).DrawAlpha(target, Bounds(p.Pos.X, y, 16, 32), lives - 1, a);
            const TImageItem& text =
                ImageListItem(lives == 1 ? ImageListPic::LIVELEFTTEXT : ImageListPic::LIVESLEFTTEXT);
            text.DrawAlpha(target, Bounds(p.Pos.X + 16, y, text.FrameWidth(), text.FrameHeight()), 0, a);
        } else {
            const TSurface& digit = PngCollectionItem(PngPic::LivesDigit1 + lives - 1).Picture;
            target.DrawAlphaPicture(p.Pos.X, y, digit);
            target.DrawAlphaPicture(
                p.Pos.X + digit.Width(), y,
                PngCollectionItem(lives == 1 ? PngPic::LifeLeft : PngPic::LivesLeft).Picture);
        }
        return;
    }
    case LE_STAGECOMPLETE:
        DrawStageWindow(target);
        return;
    default:
        return; // the finale draws its own end
    }
}

void TCommon::DrawStageWindow(TSurface& target) {
    const TEffectRecord& w = StageStat.eff;
    if (w.Finished) return;
    if (!StageWindowPicture) throw GraphicsError("the stage window has no picture");
    const int y = Round(w.Pos.Y + w.OffsetY);
    // While fading, the window is blended at its current alpha; after arrival it is drawn plainly.
    if (w.Alpha >= 255) {
        StageWindowPicture->Draw(target, w.Pos.X, y, 0);
    } else {
        RequireMainForm();
        const TImageItem& background = WinImagesItem(WinPic::WIN_STAGECOMPLETE);
        StageWindowPicture->DrawAlpha(
            target, Bounds(w.Pos.X, y, background.FrameWidth(), background.FrameHeight()), 0, Round(w.Alpha));
    }
    // Only a line that is still counting needs a number on top; completed lines are part of the
    // window picture. A count still at 0 is not shown.
    const bool counting =
        ((w.Var1 == TS_RHOMBS || w.Var1 == TS_TARGETS || w.Var1 == TS_COMBOS) && w.Int2 != 0) ||
        (w.Var1 == TS_BONUS && w.Int2 > 10) || (w.Var1 == TS_STAGESCORE && w.Int2 != 0);
    if (!counting) return;
    const TColor colour = w.Var1 == TS_STAGESCORE ? StageScoreColour : TallyColour;
    // Drawn on the screen and not into the window, where each step would be painted over the last.
    // Target serves as the origin because the tally runs only after the window has come to rest
    // there.
    DrawScreenText({w.Target.X + TallyX, w.Target.Y + LineY(w.Var1)}, std::to_string(std::uint32_t(w.Int2)),
                   colour);
}
