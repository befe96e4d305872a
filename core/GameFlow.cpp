// A game from its beginning to its end: the start at a difficulty, the curtain that closes over
// the board when a figure can no longer enter (a lost life, or the end of the game), and the
// pause with its clock.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "platform/Display.h"
#include "platform/Timer.h"
#include "sound/SoundUnit.h"
#include "windows/GameWindowsUnit.h"

namespace {

constexpr int CurtainHeight = 504;         // the board area, px
constexpr double CurtainSpeed = 337;       // px/s
constexpr double CurtainMaxStep = 5;       // px in one frame, however long
constexpr double GameOverFade = 50;        // alpha/s of the game-over picture
constexpr double GameOverShownAlpha = 180; // then the menu comes
constexpr std::int16_t CurtainLifeLost = 2;
constexpr std::uint8_t NoHighScore = 255;

bool HelpIsCurrent() {
    return WinOperation && WinOperation->CurWindow.NameVar == WN_HELP;
}

std::string DifficultyText(std::uint8_t difficulty) {
    switch (difficulty) {
    case DL_EASY:
        return "EASY";
    case DL_NORMAL:
        return "NORMAL";
    case DL_HARD:
        return "HARD";
    default:
        return "";
    }
}

} // namespace

// ----- Beginning a game --------------------------------------------------------------------------

void TCommon::BeginGame(std::uint8_t Stage, std::uint8_t gameType) {
    auto logName = [&] { return "BeginGame, GameType: " + std::to_string(gameType); };
    Guarded(*this, logName, [&] {
        GameJustBegun = 1;
        // Statistics of an earlier game that were not written yet are dropped with it.
        LevelStats.clear();
        FPSStat = TEffectRecord{};
        FPSStat.Finished = 1;
        MouseCtrlStat.Int3 = MouseCtrlStat.Int4 = 0;
        KeyCtrlStat.Int3 = KeyCtrlStat.Int4 = 0;
        SessionStat = TSessionStat{};
        GameType = gameType;

        Finale.eff.Finished = 1;
        PauseEff.Running = 1;
        PauseEff.LevelPauseTime = 0;
        PauseEff.PauseTiming = 0;
        HintBox.Active = 0;

        switch (Player.Difficulty) {
        case DL_EASY:
            SpeedFactor = 0.85;
            TimeFactor = 1.45;
            break;
        case DL_NORMAL:
            SpeedFactor = 1.0;
            TimeFactor = 1.0;
            break;
        case DL_HARD:
            SpeedFactor = 1.35;
            TimeFactor = 0.7;
            break;
        default:
            break;
        }

        const auto levelText = [this] {
            return std::to_string(Level.Stage) + "-" + std::to_string(Level.LevelNo);
        };
        if (gameType == BG_NEWGAME) {
            // A stage the levels file does not hold would leave the game screen empty and waiting.
            if (FindMainLevel(Stage, 1) < 0) {
                LogError("BeginGame, GameType: " + std::to_string(gameType) + ", no stage " +
                         std::to_string(Stage));
                return;
            }
            // A saved game left in the area (one just declined, or another player's) must not
            // be saved again as this game's before its first capture.
            SavedGame.Valid = 0;
            Player.Lives = 3;
            ScoreRecord.Score = 0;
            GotoStageLevel(Stage, 1);
            ScoreRecord.Score = 0;
            ScoreRecord.Name = Player.Name.substr(0, PlayerNameLength);
            ScoreRecord.DiffText = DifficultyText(Player.Difficulty);
            ScoreRecord.StartLev = levelText();
            ScoreRecord.EndLev.clear();
        } else if (gameType == BG_SAVEDGAME) {
            GotoSavedGame();
            // The game counts as begun where it was resumed.
            ScoreRecord.StartLev = levelText();
        } else {
            LogError("BeginGame, GameType: " + std::to_string(gameType) + ", no such game type");
            return;
        }

        ExtraLivesGiven = std::uint8_t(ScoreRecord.Score / PointsPerExtraLife);
        SessionStat.StartLev = ScoreRecord.StartLev;
        CursorKind = CK_NONE;
        ScreenType = ST_GAME;
    });
}

// ----- The curtain -------------------------------------------------------------------------------

bool TCommon::OperateGameOverEffects(TSurface& target, double dt) {
    if (GameOverCount == 0 || HelpIsCurrent()) return false;
    for (std::size_t i = 0; i < GameOverEffects.size(); ++i) {
        TEffectRecord& e = GameOverEffects[i];
        if (e.Finished) continue;
        if (!e.Started) {
            if (double(CurTime) >= e.BeginTime) e.Started = 1;
            continue;
        }
        if (e.TargetYF < CurtainHeight) {
            e.TargetYF =
                std::min<double>(CurtainHeight, e.TargetYF + std::min(CurtainSpeed * dt, CurtainMaxStep));
            const int n = int(std::trunc(e.TargetYF));
            if (e.LastStep > n) e.LastStep = n - 1;
            if (e.LastStep == n) continue;
            e.Int4 = Round(double(n) / CellHeight);
            if (e.Int4 != e.Int6) ClearCurtainRows(e);
            DrawCurtainLines(e, n);
            // The fraction is dropped: at a high frame rate the curtain moves whole lines.
            e.TargetYF = n;
            e.LastStep = n;
            continue;
        }
        // The game has ended and the game state is gone: nothing more of this frame is drawn.
        if (CurtainCovered(e, target, dt)) return true;
    }
    return false;
}

void TCommon::ClearCurtainRows(TEffectRecord& e) {
    for (int row = e.Int6 + 1; row <= e.Int4; ++row)
        for (int col = 0; col < FieldCols; ++col) {
            TGameFieldCell& cell = Cell(row, col);
            if (!cell.Occupied) continue;
            const TPoint at{col, row};
            if (AnimatedKinds.Has(cell.RombT))
                if (std::int32_t id = FindEffectAtCell(RhombSpriteEffects, at); id >= 0)
                    DeleteEffect(RhombSpriteEffects, id);
            if (cell.RombT == RT_TRG)
                if (std::int32_t id = FindEffectAtCell(TRGRotationEffects, at); id >= 0)
                    DeleteEffect(TRGRotationEffects, id);
            cell.Occupied = 0;
            cell.RombT = 0;
            cell.Colour = 0;
            // The cell is empty before its explosions are made, so they neither sound nor score.
            AddEffect(ExplodeEffects, ET_BOMBEXPLOSION, at, {0, 0}, 0, 7, "");
            AddEffect(ExplodeEffects, ET_BIGEXPLOSION, at, {0, 0}, 0, 0, "");
        }
    e.Int6 = e.Int4;
}

void TCommon::DrawCurtainLines(TEffectRecord& e, int n) {
    if (!FieldSurface) throw GraphicsError("FieldSurface does not exist");
    TSurface& field = *FieldSurface;
    // Outside the darkened board picture (the line above it, the columns beside it) is black.
    const TSurface* picture = FieldAreaDIB ? &FieldAreaDIB->Surface : nullptr;
    const auto source = [picture](int x, int y) {
        if (!picture || x < 0 || y < 0 || x >= picture->Width() || y >= picture->Height())
            return MakePixel(0, 0, 0);
        const TPixel p = picture->Pixel(x, y);
        return MakePixel(PixelR(p), PixelG(p), PixelB(p));
    };
    const TPoint origin{FieldOrigin.X + 2 * CellWidth, FieldOrigin.Y + 2 * CellHeight};
    // A diamond: each line one pixel wider on each side down to the middle, narrower below it.
    for (int y = e.LastStep; y <= n - 1; ++y) {
        ++e.Var1;
        const int first = y <= 251 ? 252 - e.Var1 : e.Var1 - 253;
        const int last = y <= 251 ? 252 + e.Var1 : 757 - e.Var1;
        for (int x = first; x <= last; ++x)
            field.PutPixel(origin.X + x, origin.Y + y, source(x, y));
    }
}

bool TCommon::CurtainCovered(TEffectRecord& e, TSurface& target, double dt) {
    if (e.Alpha > GameOverShownAlpha) {
        e.Finished = 1;
        ConfineMouse = 0;
        if (WinOperation) {
            WinOperation->StartMainMenuFadeIn();
            if (e.Mode != NoHighScore) {
                WinOperation->ShowNewHighScore = true;
                WinOperation->MainMenu.eff.Var2 = 255;
                WinOperation->NewHighScoreIndex = e.Mode;
            } else {
                WinOperation->ShowNewHighScore = false;
            }
        }
        InitVars();
        return true;
    }
    e.Alpha += GameOverFade * dt;
    RhombSpriteEffects.clear();
    if (e.Var2 == CurtainLifeLost) {
        e.Finished = 1;
        StartLevelEndDeceleration(LE_LIFELOST);
        return false;
    }
    const TImageItem& text = ImageListItem(ImageListPic::GAMEOVERTEXT);
    const int w = text.FrameWidth();
    const int h = text.FrameHeight();
    text.DrawAlpha(target, Bounds(FieldOrigin.X + (576 - w) / 2, FieldOrigin.Y + (576 - h) / 2, w, h), 0,
                   int(std::trunc(e.Alpha)));
    return false;
}

// ----- The pause ---------------------------------------------------------------------------------

void TCommon::PauseGame() {
    Guarded(*this, "PauseGame", [&] {
        SavedCursorPos = GetCursorPos();
        StartPauseTimer();
        PauseEff.Running = 0;
        auto shot = std::make_unique<TDIB>();
        if (MainFormExists()) shot->Surface = BackBuffer();
        Darken(shot->Surface, 164);
        PauseEff.PauseDIB = std::move(shot);
        CursorKind = CK_ARROW;
        if (SoundSys) SoundSys->StopAllSounds();
    });
}

void TCommon::StartPauseTimer() {
    if (ScreenType != ST_GAME || PauseEff.PauseTiming) return;
    PauseEff.PauseTiming = 1;
    PauseEff.PauseStart = GetTimeMs();
}

void TCommon::StopPauseTimer() {
    if (ScreenType != ST_GAME || !PauseEff.PauseTiming) return;
    PauseEff.PauseTiming = 0;
    PauseEff.LevelPauseTime += GetTimeMs() - PauseEff.PauseStart;
    SetCursorPos(SavedCursorPos);
}

void TCommon::RenderPauseScreen() {
    if (!MainFormExists()) throw GraphicsError("the main form does not exist");
    TSurface& screen = BackBuffer();
    if (PauseEff.PauseDIB) screen.Draw(0, 0, PauseEff.PauseDIB->Surface, false);
    screen.DrawAlphaPicture(Bounds(327, 269, 146, 62), PngCollectionItem(PngPic::Pause).Picture);
}
