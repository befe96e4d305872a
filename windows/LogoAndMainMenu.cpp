// The first two screens: the publisher's logo until a key or click, and the main menu with its
// one loading sequence behind a progress bar, its fades and its five picture buttons.
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "platform/Input.h"
#include "shell/Main.h"
#include "sound/SoundUnit.h"
#include "windows/GameWindowsUnit.h"

namespace {

constexpr int LogoPicture = 86; // WinImagesList
constexpr int LoadingBarFull = 3;
constexpr int LoadingBarEmpty = 4;
constexpr TPoint LoadingBarPos{258, 528};
constexpr TRect WholeFrame{0, 0, FrameWidth, FrameHeight};

// The loading progress (MainMenu.eff.Frame) at each step, and once the menu is active.
constexpr double LoadStart = 0;
constexpr double LoadSounds = 3;
constexpr double LoadPictures = 7;
constexpr double LoadDone = 10;
constexpr double MenuActive = 100;

struct TMenuItemRow {
    std::uint8_t Id;
    std::uint8_t Normal;
    std::uint8_t Highlight;
    std::uint8_t Mask;
    TRect Rect;
};
// Later rows win where two items overlap.
constexpr TMenuItemRow MenuItemRows[] = {
    {MI_PLAY, 5, 6, 7, {233, 9, 551, 93}},          {MI_QUIT, 11, 12, 13, {540, 64, 652, 186}},
    {MI_HELP, 8, 9, 10, {134, 65, 248, 187}},       {MI_HIGHSCORES, 14, 15, 16, {99, 315, 268, 554}},
    {MI_OPTIONS, 17, 18, 19, {519, 313, 686, 554}},
};
// The normal pictures go onto the backdrop in this order.
constexpr std::uint8_t BackgroundOrder[] = {MI_PLAY, MI_QUIT, MI_HELP, MI_OPTIONS, MI_HIGHSCORES};
// The arrow keys' tour of the items: right goes along it, left back.
constexpr std::uint8_t KeyTour[] = {MI_PLAY, MI_QUIT, MI_OPTIONS, MI_HIGHSCORES, MI_HELP};

TSurface& MenuBackground(const std::unique_ptr<TSurface>& s) {
    if (!s) throw GraphicsError("MenuBackSurface does not exist");
    return *s;
}

bool InMenuItem(TPoint p, const TMenuItem& item) {
    if (p.X < item.Rect.Left || p.X >= item.Rect.Right || p.Y < item.Rect.Top || p.Y >= item.Rect.Bottom)
        return false;
    if (!item.Mask || item.Mask->Surface.Empty()) throw GraphicsError("menu item without its mask");
    return (item.Mask->Surface.Pixel(p.X - item.Rect.Left, p.Y - item.Rect.Top) & 0xFFFFFFu) == 0;
}

// One timed step of the loading: the first frame after its wait only arms it, the next one acts.
bool LoadingStepDue(TEffectRecord& eff) {
    if (eff.StateFlag == 0) {
        if (Common->CurTime > eff.NextTime) eff.StateFlag = 1;
        return false;
    }
    eff.StateFlag = 0;
    return true;
}

// A picture file loaded through a work picture that is emptied first, so that a file that fails
// leaves its target as it was rather than handing it the picture loaded before.
bool LoadThrough(TDIB& work, const std::string& fileName) {
    work.Surface = TSurface{};
    Common->LoadDIBFromFile(&work, fileName);
    return !work.Surface.Empty();
}

// A state record entering a state: its first wait, and StateFlag 1 when that wait leads into a
// fade rather than into a timed step.
void EnterState(TEffectRecord& e, std::int16_t state, std::uint32_t waitMs, std::uint8_t stateFlag) {
    e.Finished = 0;
    e.Started = 0;
    e.Frame = 0;
    e.StateFlag = stateFlag;
    e.NextTime = Common->CurTime + waitMs;
    e.Var1 = state;
}

void EnterFade(TEffectRecord& e, std::int16_t state, std::uint32_t waitMs, double fromAlpha) {
    EnterState(e, state, waitMs, 1);
    e.Alpha = fromAlpha;
}

std::string DataFile(int number) {
    return "data\\data" + std::to_string(number) + ".dtx";
}

} // namespace

// ===== Logo ====================================================================================

void TWinOperation::StartLogo() {
    EnterState(LogoEff, LOGO_SHOWN, 200, 0);
}

void TWinOperation::StartLogoFadeOut() {
    EnterFade(LogoEff, LOGO_FADEOUT, 200, 255);
    Common->CursorKind = CK_NONE;
}

void TWinOperation::RenderAndOperateOVLOGO(double dt) {
    Guarded([&] { return "RenderAndOperateOVLOGO, Var1: " + std::to_string(LogoEff.Var1); },
            [&] {
                TSurface& screen = BackBuffer();
                const TImageItem& logo = MainForm->WinImagesList[LogoPicture];
                switch (LogoEff.Var1) {
                case LOGO_SHOWN:
                    logo.Draw(screen, 0, 0, 0); // until the shell starts the fade-out
                    break;
                case LOGO_FADEOUT:
                    logo.DrawAlpha(screen, WholeFrame, 0, Round(LogoEff.Alpha));
                    if (LogoEff.Alpha > 0) {
                        RunFadeClock(LogoEff, dt, 0);
                    } else {
                        LogoEff.Finished = 1;
                        StartMainMenuLoading();
                        Common->ScreenType = ST_MAINMENU;
                    }
                    break;
                default:
                    break;
                }
            });
}

// ===== Main menu: states =======================================================================

void TWinOperation::BuildMainMenuItems() {
    MainMenu.Items.clear();
    for (const TMenuItemRow& row : MenuItemRows) {
        TMenuItem item;
        item.Id = row.Id;
        item.NormalImage = row.Normal;
        item.HighlightImage = row.Highlight;
        auto mask = std::make_shared<TDIB>();
        mask->Surface = MainForm->WinImagesList[row.Mask].Picture;
        item.Mask = std::move(mask);
        item.Rect = row.Rect;
        MainMenu.Items.push_back(std::move(item));
    }
    MainMenu.Highlighted = TMenuItem{};
    MainMenu.Highlighted.Id = MI_NONE;
}

void TWinOperation::StartMainMenuLoading() {
    EnterState(MainMenu.eff, MM_LOADING, 200, 0);
}

void TWinOperation::StartMainMenuFadeIn() {
    Common->ConfineMouse = 0;
    EnterFade(MainMenu.eff, MM_FADEIN, 100, 50);
    MainMenu.eff.Var2 = 0;
    Common->ScreenType = ST_MAINMENU;
    MainMenu.Highlighted.Id = MI_NONE;
    Common->CursorKind = CK_NONE;
}

void TWinOperation::StartMainMenuFadeOut() {
    EnterFade(MainMenu.eff, MM_FADEOUT, 200, 255);
    Common->CursorKind = CK_NONE;
}

void TWinOperation::RenderAndOperateMainMenu(double dt) {
    Guarded(
        [&] { return "RenderAndOperateMainMenu, MainMenu.eff.Var1: " + std::to_string(MainMenu.eff.Var1); },
        [&] {
            switch (MainMenu.eff.Var1) {
            case MM_LOADING:
                RunMainMenuLoading();
                break;
            case MM_FADEIN:
                RunMainMenuFadeIn(dt);
                break;
            case MM_FADEOUT:
                RunMainMenuFadeOut(dt);
                break;
            case MM_ACTIVE:
                RunActiveMainMenu();
                break;
            default:
                break;
            }
        });
}

// The audio device, the sounds and the remaining pictures load during the waits of the bar, one
// step per frame at most: the bar shows 0, 3/10 and 7/10, then full, then the music starts.
void TWinOperation::RunMainMenuLoading() {
    TEffectRecord& e = MainMenu.eff;
    if (!e.Started) {
        if (Common->CurTime > e.NextTime) {
            e.Started = 1;
            e.NextTime = Common->CurTime + 300;
            e.StateFlag = 0;
        }
        return;
    }
    TSurface& screen = BackBuffer();
    screen.Draw(0, 0, MenuBackground(MenuBackSurface), false);
    MainForm->WinImagesList[LoadingBarEmpty].Draw(screen, LoadingBarPos.X, LoadingBarPos.Y, 0);
    const TImageItem& bar = MainForm->WinImagesList[LoadingBarFull];
    bar.DrawPart(screen, LoadingBarPos.X, LoadingBarPos.Y,
                 {0, 0, Round(bar.Picture.Width() * e.Frame / 10), bar.Picture.Height()});

    if (e.Frame == LoadDone) {
        if (!LoadingStepDue(e)) return;
        SoundSys->Playlist.RepeatTrack = 0;
        SoundSys->StartBackgroundMusicProcess(false);
        DrawMainMenuBackground();
        e.Var1 = MM_ACTIVE;
        RefreshMousePos();
        e.Frame = MenuActive;
        Common->CursorKind = CK_ARROW;
    } else if (e.Frame == LoadPictures) {
        if (!LoadingStepDue(e)) return;
        e.Frame = LoadDone;
        e.NextTime = Common->CurTime + 500;
    } else if (e.Frame == LoadSounds) {
        if (!LoadingStepDue(e)) return;
        e.NextTime = Common->CurTime + 2000;
        e.Frame = LoadPictures;
        LoadMenuTimePictures();
    } else if (e.Frame == LoadStart) {
        if (!LoadingStepDue(e)) return;
        e.NextTime = Common->CurTime + 4500;
        e.Frame = LoadSounds;
        Common->SaveSurfacesToDIBs();
        SoundSys->InitSoundSystem();
    }
}

// The stage backgrounds, the level pack's level images and its backdrop, which stays in WorkDIB.
void TWinOperation::LoadMenuTimePictures() {
    for (std::size_t i = 0; i < Common->Backgrounds.size(); ++i)
        Common->LoadDIBFromFile(&Require(Common->Backgrounds[i], "Backgrounds"), DataFile(int(i) + 1));
    TDIB& work = Require(WorkDIB, "WorkDIB");
    if (LoadThrough(work, DataFile(6)))
        MainForm->WinImagesList[WinPic::LP_LEVIMAGES].Picture = std::move(work.Surface);
    LoadThrough(work, DataFile(5));
}

void TWinOperation::RunMainMenuFadeIn(double dt) {
    TEffectRecord& e = MainMenu.eff;
    BackBuffer().DrawAlpha(WholeFrame, MenuBackground(MenuBackSurface), Round(e.Alpha));
    if (e.Alpha < 255) {
        RunFadeClock(e, dt, 255);
        return;
    }
    Common->CursorKind = CK_ARROW;
    RefreshMousePos();
    e.Var1 = MM_ACTIVE;
    if (e.Var2 == 255) {
        DisplayWindow(WN_HIGHSCORES, true);
        CurWindow.eff.NextTime = Common->CurTime + 30;
        CurWindow.eff.Var1 = 0;
    }
}

void TWinOperation::RunMainMenuFadeOut(double dt) {
    TEffectRecord& e = MainMenu.eff;
    BackBuffer().DrawAlpha(WholeFrame, MenuBackground(MenuBackSurface), Round(e.Alpha));
    if (e.Alpha > 0) {
        RunFadeClock(e, dt, 0);
        return;
    }
    e.Finished = 1;
    CreateAndStartEnterNameBlock();
    Common->ScreenType = ST_NAMEENTRY;
}

void TWinOperation::RunActiveMainMenu() {
    CalcHighlightedMenuItem();
    TSurface& screen = BackBuffer();
    screen.Draw(0, 0, MenuBackground(MenuBackSurface), false);
    const TMenuItem& lit = MainMenu.Highlighted;
    if (lit.Id != MI_NONE) {
        Common->CursorKind = CK_HOVER;
        MainForm->WinImagesList[lit.HighlightImage].Draw(screen, lit.Rect.Left, lit.Rect.Top, 0);
    } else {
        Common->CursorKind = CK_ARROW;
    }
}

void TWinOperation::DrawMainMenuBackground() {
    TSurface& back = MenuBackground(MenuBackSurface);
    for (std::uint8_t id : BackgroundOrder)
        for (const TMenuItem& item : MainMenu.Items)
            if (item.Id == id)
                MainForm->WinImagesList[item.NormalImage].Draw(back, item.Rect.Left, item.Rect.Top, 0);
}

// ===== Main menu: choosing an item =============================================================

// A keyboard choice stays until the mouse moves.
void TWinOperation::CalcHighlightedMenuItem() {
    Guarded("CalcHighlightedMenuItem", [&] {
        if (WinExists) {
            MainMenu.Highlighted.Id = MI_NONE;
            return;
        }
        if (!MouseMoved) return;
        TMenuItem hit;
        hit.Id = MI_NONE;
        for (const TMenuItem& item : MainMenu.Items)
            if (InMenuItem(MousePos, item)) hit = item;
        MainMenu.Highlighted = hit;
    });
}

void TWinOperation::OperateMainMenuKeyDown(int& key) {
    if (Common->ScreenType != ST_MAINMENU || WinExists) return;
    if (key == VK_RIGHT || key == VK_LEFT) {
        constexpr int n = int(std::size(KeyTour));
        int next = 0; // from no highlight: Play
        for (int i = 0; i < n; ++i)
            if (KeyTour[i] == MainMenu.Highlighted.Id) next = (i + (key == VK_RIGHT ? 1 : n - 1)) % n;
        for (const TMenuItem& item : MainMenu.Items)
            if (item.Id == KeyTour[next]) MainMenu.Highlighted = item;
    } else if (key == VK_RETURN) {
        // A press by key holds no button: the state a mouse press leaves behind would let the
        // options window's sliders follow the mouse with no button down.
        const std::uint8_t buttonState = MouseButtonState;
        OperateMouseDown(0, 0, MB_LEFT);
        MouseButtonState = buttonState;
    }
}

void TWinOperation::MainMenuMouseDown() {
    if (MainMenu.eff.Var1 != MM_ACTIVE) return;
    switch (MainMenu.Highlighted.Id) {
    case MI_PLAY:
        StartMainMenuFadeOut();
        break;
    case MI_QUIT:
        DisplayWindow(WN_AREYOUSUREQUIT, true);
        break;
    case MI_HELP:
        OpenHelpWindow(0, true, false);
        break;
    case MI_HIGHSCORES:
        ShowNewHighScore = false;
        DisplayWindow(WN_HIGHSCORES, true);
        break;
    case MI_OPTIONS:
        DisplayWindow(WN_OPTIONS, true);
        break;
    default:
        break;
    }
}
