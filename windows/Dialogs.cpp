// The dialog windows' content and buttons: the quit, delete-player, list-full, clear-scores and
// continue-saved-game questions, the high-score table, the game menu and the congratulations
// window (the options window has its own file). The framework draws the backdrop and the window
// picture and finds the hovered button; what is drawn over the picture and what a press does
// are here.
#include <array>
#include <string>

#include "core/CommonUnit.h"
#include "platform/WebPage.h"
#include "shell/Main.h"
#include "sound/SoundUnit.h"
#include "text/SmoothText.h"
#include "windows/DialogParts.h"

using namespace dialogs;

namespace {

enum : std::uint8_t {
    BTN_YES = 1,
    BTN_NO = 2,
    BTN_OK = 3,
    BTN_CLEAR = 9,
    BTN_HELP = 10,
    BTN_OPTIONS = 11,
    BTN_QUITTOMAINMENU = 12,
    BTN_QUITGAME = 13,
    BTN_CONTINUE = 14,
};

constexpr std::uint8_t NoHighScorePlace = 255;

// The new entry's offset for jitter steps 1 to 8.
constexpr std::array<TPoint, 8> JitterSteps = {
    {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {0, -1}, {-1, 0}, {0, 1}, {1, 0}}};
constexpr std::uint32_t JitterPeriodMs = 30;

// The congratulations window by difficulty (1 easy, 2 normal, 3 hard): the label and the word.
struct TCongratulationsPlaces {
    TPoint Label;
    TPoint Word;
};
constexpr std::array<TCongratulationsPlaces, 3> CongratulationsPlaces = {{
    {{49, 186}, {228, 186}},
    {{35, 186}, {218, 186}},
    {{49, 186}, {228, 186}},
}};

// The statistics page lives under the site the option "StatisticsURL" names; without one,
// nothing opens.
constexpr const char* StatisticsPagePath = "/stats/veltrix.html";

// The plain dialog picture carries no buttons: they are pictures of their own.
void DrawAnswerButtons(const TWinInfo& window) {
    for (const TWinButton& b : window.Buttons) {
        if (b.Id == BTN_YES) DrawWinImage(WinPic::YESBTN_NORMAL, TopLeft(b.Rect));
        if (b.Id == BTN_NO) DrawWinImage(WinPic::NOBTN_NORMAL, TopLeft(b.Rect));
        if (b.Id == BTN_OK) DrawWinImage(WinPic::OKBTN_NORMAL, TopLeft(b.Rect));
    }
}

void DrawMessage(const TWinInfo& window, int png, int x, int y) {
    DrawPng(png, window.Rect.Left + x, window.Rect.Top + y);
}

void DrawCongratulations(const TWinInfo& window) {
    const TCongratulationsPlaces& places = CongratulationsPlaces.at(std::size_t(window.PageValue - 1));
    DrawMessage(window, PngPic::DifficultyLabel, places.Label.X, places.Label.Y);
    DrawMessage(window, PngPic::DifficultyEasy - 1 + window.PageValue, places.Word.X, places.Word.Y);
}

void OpenStatisticsPage() {
    std::string site = Common->ReadOptionsText("StatisticsURL");
    if (site.empty()) return;
    while (!site.empty() && site.back() == '/')
        site.pop_back();
    if (!OpenWebPage(site + StatisticsPagePath)) Common->LogError("OpenStatisticsPage: " + site);
}

} // namespace

void TWinOperation::RenderWindowContent(double dt) {
    const TWinInfo& w = CurWindow;
    switch (w.NameVar) {
    case WN_AREYOUSUREQUIT:
        // Asked from the game menu, the question has a second line about the game being left.
        if (HasPrevWindow) {
            DrawMessage(w, PngPic::QuitQuestion, 15, 25);
            DrawMessage(w, PngPic::QuitQuestionSaved, 24, 78);
        } else {
            DrawMessage(w, PngPic::QuitQuestion, 15, 35);
        }
        DrawAnswerButtons(w);
        break;
    case WN_AREYOUSUREDELETETHISPLAYER:
        DrawMessage(w, PngPic::DeletePlayerQuestion, 16, 32);
        DrawAnswerButtons(w);
        break;
    case WN_UNABLETOCREATENEWPLAYER:
        DrawMessage(w, PngPic::PlayerListFull, 41, 26);
        DrawAnswerButtons(w);
        break;
    case WN_OPTIONS:
        RenderOptionsWindow(); // with its own highlights
        return;
    case WN_HIGHSCORES:
        RenderHighScores();
        break;
    case WN_DELETEHIGHSCORESLIST:
        DrawMessage(w, PngPic::ClearScoresQuestion, 34, 34);
        DrawAnswerButtons(w);
        break;
    case WN_CONTINUESAVEDGAME:
    case WN_GAMEMENU:
        break; // the window picture says it all
    case WN_CONGRATULATIONS:
        DrawCongratulations(w);
        break;
    case WN_HELP:
        RenderHelpWindow(dt); // with its own highlights
        return;
    default:
        return;
    }
    DrawHoverHighlight(w);
}

void TWinOperation::RenderHighScores() {
    TCanvas& canvas = FormDisplay().Canvas;
    canvas.Font.Name = "Arial";
    canvas.Font.SetSize(Round(1152.0 / canvas.Font.PixelsPerInch));
    canvas.Font.Style = 0;
    canvas.Brush.Style = TBrushStyle::bsClear;
    const TRect& r = CurWindow.Rect;
    TEffectRecord& jitter = CurWindow.eff;
    const std::vector<THighScoreRecord>& scores = Common->HighScores;
    for (std::size_t i = 0; i < scores.size() && i < MaxHighScores; ++i) {
        TPoint d{0, 0};
        canvas.Font.Color = clAqua;
        if (ShowNewHighScore && int(i) == NewHighScoreIndex) {
            canvas.Font.Color = clLime;
            // The new entry moves by a pixel only in the frames in which its timer fires.
            if (Common->CurTime > jitter.NextTime) {
                jitter.Var1 = std::int16_t(jitter.Var1 % 8 + 1);
                d = JitterSteps[std::size_t(jitter.Var1 - 1)];
                jitter.NextTime = Common->CurTime + JitterPeriodMs;
            }
        }
        const THighScoreRecord& s = scores[i];
        const int y = r.Top + 150 + 27 * int(i) + d.Y;
        SmoothTextOut(canvas, r.Left + 136 + d.X, y, 2, s.Name);
        SmoothTextOut(canvas, r.Left + 248 + d.X, y, 2, std::to_string(s.Score));
        SmoothTextOut(canvas, r.Left + 338 + d.X, y, 2, s.DiffText);
        SmoothTextOut(canvas, r.Left + 422 + d.X, y, 2, s.StartLev);
        SmoothTextOut(canvas, r.Left + 480 + d.X, y, 2, s.EndLev);
    }
}

void TWinOperation::OperateWindowButton(std::uint8_t buttonId) {
    const std::uint8_t window = CurWindow.NameVar;
    switch (window) {
    case WN_AREYOUSUREQUIT:
        if (buttonId == BTN_YES) {
            MainForm->Closing = true;
            Common->SaveGames();
            Common->CursorKind = CK_NONE;
            OpenStatisticsPage();
            MainForm->Close(); // its close saves the options, the players and the high scores
        }
        if (buttonId == BTN_NO) CloseWindow(window);
        break;
    case WN_AREYOUSUREDELETETHISPLAYER:
        if (buttonId == BTN_YES) {
            DeletePlayer(DeleteIndex);
            CloseWindow(window);
            Common->SavePlayers();
        }
        if (buttonId == BTN_NO) CloseWindow(window);
        break;
    case WN_UNABLETOCREATENEWPLAYER:
        if (buttonId == BTN_OK) CloseWindow(window);
        break;
    case WN_OPTIONS:
        OperateOptionsButton(buttonId);
        break;
    case WN_HIGHSCORES:
        if (buttonId == BTN_OK) CloseWindow(window);
        if (buttonId == BTN_CLEAR) DisplayWindow(WN_DELETEHIGHSCORESLIST, false);
        break;
    case WN_DELETEHIGHSCORESLIST:
        if (buttonId == BTN_YES) {
            Common->ClearHighScores();
            Common->SaveHighScores();
            CloseWindow(window);
        }
        if (buttonId == BTN_NO) CloseWindow(window);
        break;
    case WN_CONTINUESAVEDGAME:
        if (buttonId == BTN_YES) {
            CloseWindow(window);
            StartEnterNameBlockFadeOut(4, true);
        }
        if (buttonId == BTN_NO) {
            CloseWindow(window);
            Common->DeleteSavedGame(Common->Player.Name);
            Common->SaveGames();
            StartEnterNameBlockFadeOut(3, false);
        }
        break;
    case WN_GAMEMENU:
        OperateGameMenuButton(buttonId);
        break;
    case WN_CONGRATULATIONS:
        if (buttonId == BTN_OK) CloseCongratulations();
        break;
    case WN_HELP:
        OperateHelpButton(buttonId);
        break;
    default:
        break;
    }
}

void TWinOperation::OperateGameMenuButton(std::uint8_t buttonId) {
    switch (buttonId) {
    case BTN_HELP:
        OpenHelpWindow(0, false, false);
        break;
    case BTN_OPTIONS:
        DisplayWindow(WN_OPTIONS, false);
        break;
    case BTN_QUITTOMAINMENU:
        if (Common->PauseEff.Running == 0) Common->StopPauseTimer();
        Common->CloseLevelStat(LCT_EXIT);
        Common->SaveStat();
        Common->SaveGames();
        CloseWindow(WN_GAMEMENU);
        Common->InitVars();
        // The loops of a super rhomb in flight and of rising layers would sound on in the menu.
        if (SoundSys) {
            SoundSys->StopSound("Saw");
            SoundSys->StopSound("RhombBlockMoveUp");
        }
        StartMainMenuFadeIn();
        break;
    case BTN_QUITGAME:
        DisplayWindow(WN_AREYOUSUREQUIT, false);
        break;
    case BTN_CONTINUE:
        Common->StopPauseTimer();
        CloseWindow(WN_GAMEMENU);
        SetCursorPos(SavedCursorPos);
        break;
    default:
        break;
    }
}

void TWinOperation::CloseCongratulations() {
    CloseWindow(WN_CONGRATULATIONS);
    StartMainMenuFadeIn();
    // After the fade-in, which clears the menu's request, the menu opens the high-score table.
    const auto place = std::uint8_t(Common->Finale.eff.Var3);
    if (place != NoHighScorePlace) {
        ShowNewHighScore = true;
        MainMenu.eff.Var2 = 255;
        NewHighScoreIndex = place;
    } else {
        ShowNewHighScore = false;
    }
    Common->InitVars();
}
