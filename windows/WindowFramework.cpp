// The dialog window mechanism: opening a window over a backdrop taken from the screen, one level
// of nesting, closing, the frame of the shown window, and the two input entry points that hand
// every press and character on to the window or screen it belongs to.
#include <algorithm>
#include <exception>
#include <string>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/Timer.h"
#include "shell/Main.h"
#include "windows/GameWindowsUnit.h"

namespace {

constexpr int SnapshotDarkening = 164; // the darkened copy of the screen behind a window
constexpr int NestedWindowAlpha = 180; // the window under a nested one, on the game screen
constexpr int NestedDimAlpha = 60;     // its place dimmed on the other screens
constexpr double WindowReplayDt = 0.02;
constexpr std::uint32_t CloseWindowPauseMs = 100;
constexpr double FadePerSecond = 900;
constexpr std::uint32_t FadePeriodMs = 15;

TSurface& RequireSurface(const std::unique_ptr<TSurface>& s, const char* name) {
    if (!s) throw GraphicsError(std::string(name) + " does not exist");
    return *s;
}

TPoint RectCentre(const TRect& r) {
    return {r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2};
}

} // namespace

// ===== Idioms ================================================================================

void RunFadeClock(TEffectRecord& fade, double dt, double goal) {
    if (Common->CurTime >= fade.NextTime) {
        fade.StateFlag = 0;
        fade.NextTime = Common->CurTime + FadePeriodMs;
        // A frame that opens a new period also moves the alpha: when every frame takes the whole
        // period or longer (a 60 Hz display), waiting for a frame inside it would stop the fade.
    }
    if (fade.StateFlag != 0) return;
    fade.StateFlag = 1;
    const double step = FadePerSecond * dt;
    fade.Alpha = goal > fade.Alpha ? std::min(goal, fade.Alpha + step) : std::max(goal, fade.Alpha - step);
}

void RefreshMousePos() {
    const TPoint cursor = GetCursorPos();
    MousePos = {cursor.X - 1, cursor.Y};
}

bool PointInRectInclusive(TPoint p, const TRect& r) {
    return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

// ===== Opening and closing ===================================================================

void TWinOperation::DisplayWindow(std::uint8_t id, bool snapshot) {
    Guarded("DisplayWindow", [&] {
        if (const TWinInfo* entry = FindWindow(id)) {
            const bool nested = WinExists;
            if (nested) {
                PrevWindow = CurWindow;
                HasPrevWindow = true;
            }
            CurWindow = *entry;
            if (id == WN_GAMEMENU) Common->UpdatePlayTime();
            if (id == WN_OPTIONS) {
                // The page switch from page 2 builds page 1, so the window always opens there.
                CurWindow.PageValue = 2;
                SwitchOptionsPage();
                CurWindow = *FindWindow(id);
            }
            WinExists = true;
            TakeBackdrop(snapshot, nested);
        }
        CurWindow.ClicksAllowed = Common->MouseButtonHeld == 0;
        Hint.Visible = false;
        Hint.Rebuild = true;
        RefreshMousePos();
    });
}

void TWinOperation::TakeBackdrop(bool snapshot, bool nested) {
    TSurface& screen = BackBuffer();
    if (!SnapshotDIB) throw GraphicsError("SnapshotDIB does not exist");
    if (snapshot) {
        SnapshotDIB->Surface = screen;
        Darken(SnapshotDIB->Surface, SnapshotDarkening);
    } else {
        if (nested) {
            if (Common->ScreenType == ST_GAME) {
                WinExists = false;
                RenderAndOperateWindows(WindowReplayDt);
                MainForm->WinImagesList[PrevWindow.ImageIndex].DrawAlpha(screen, PrevWindow.Rect, 0,
                                                                         NestedWindowAlpha);
                WinExists = true;
            } else {
                screen.FillRectAlpha(PrevWindow.Rect, MakePixel(0, 0, 0), NestedDimAlpha);
            }
        }
        SnapshotDIB->Surface = screen;
    }
    RequireSurface(WinBackSurface, "WinBackSurface") = SnapshotDIB->Surface;
}

void TWinOperation::CloseWindow(std::uint8_t id) {
    Guarded("CloseWindow", [&] {
        WinExists = false;
        CurWindow.ButtonHovered = false;
        CurWindow.NameVar = WN_NONE;
        RefreshMousePos();
        Hint.Visible = false;
        if (Common->ScreenType == ST_GAME) {
            Common->CursorKind = CK_NONE;
            Common->ResetPlayTimeBase();
            if (Common->GameJustBegun && id == WN_HELP) {
                Common->StartFieldAppearEffect();
                Common->GameJustBegun = 0;
            }
        } else {
            Common->CursorKind = CK_ARROW;
        }
        SleepMs(CloseWindowPauseMs);
        RenderAndOperateWindows(WindowReplayDt); // puts the backdrop back on the screen
        if (HasPrevWindow) {
            HasPrevWindow = false;
            DisplayWindow(PrevWindow.NameVar, false); // over the backdrop just drawn
        }
        if (Common->ScreenType == ST_NAMEENTRY) RenderAndOperateEnterNameBlock(WindowReplayDt);
        LastFrameTime = GetTimeMs() - 5; // the pause is no frame time
    });
}

// ===== The frame of the shown window ===========================================================

void TWinOperation::RenderAndOperateWindows(double dt) {
    Guarded(
        [&]() -> std::string {
            if (CurWindow.NameVar == WN_HELP)
                return "RenderAndOperateWindows, WN_HELP, PageNdx: " + std::to_string(Help.PageNdx);
            return "RenderAndOperateWindows, NameVar: " + std::to_string(CurWindow.NameVar);
        },
        [&] {
            TSurface& screen = BackBuffer();
            screen.Draw(0, 0, RequireSurface(WinBackSurface, "WinBackSurface"), false);
            if (!WinExists) return;
            if (CurWindow.NameVar == WN_HELP)
                screen.Draw(CurWindow.Rect.Left, CurWindow.Rect.Top,
                            RequireSurface(Help.Surface, "help window"), true);
            else
                MainForm->WinImagesList[CurWindow.ImageIndex].Draw(screen, CurWindow.Rect.Left,
                                                                   CurWindow.Rect.Top, 0);
            if (MouseMoved) HoverWindowButtons();
            RenderWindowContent(dt);
        });
}

// The first button under the mouse wins; those after it keep what they had.
void TWinOperation::HoverWindowButtons() {
    CurWindow.ButtonHovered = false;
    Common->CursorKind = CK_ARROW;
    for (TWinButton& button : CurWindow.Buttons) {
        button.Hovered = false;
        if (!PointInRectInclusive(MousePos, button.Rect)) continue;
        button.Hovered = true;
        Common->CursorKind = CK_HOVER;
        CurWindow.ButtonHovered = true;
        CurWindow.HoverButton = button;
        break;
    }
}

// ===== Input ===================================================================================

void TWinOperation::OperateMouseDown(int, int, std::uint8_t button) {
    Guarded(
        [&]() -> std::string {
            if (WinExists)
                return "OperateMouseDown, WinExists, CurWindow.NameVar:" + std::to_string(CurWindow.NameVar);
            return "OperateMouseDown";
        },
        [&] {
            if (button == MB_RIGHT) {
                // The game core turns the figure only while the game runs.
                if (Common->ScreenType == ST_GAME && Common->FigureInPlay && Common->MouseControl)
                    Common->RotateFallFigureByKey();
                return;
            }
            if (button != MB_LEFT) return;
            MouseButtonState = 1;
            if (WinExists) {
                // The press takes the button the last hover scan found; there is no hit test of its own.
                if (CurWindow.ButtonHovered) OperateWindowButton(CurWindow.HoverButton.Id);
                return;
            }
            switch (Common->ScreenType) {
            case ST_MAINMENU:
                MainMenuMouseDown();
                break;
            case ST_NAMEENTRY:
                EnterNameMouseDown();
                break;
            case ST_LEVELPACK:
                LevelPackMouseDown();
                break;
            case ST_GAME:
                if (Common->MouseControl) Common->MouseButtonHeld = 1;
                Common->ContinueAfterLevelEnd();
                break;
            default:
                break; // the logo: the shell starts its fade-out itself
            }
        });
}

void TWinOperation::OperateKeyPress(char& key) {
    Guarded(
        [&] {
            return "OperateKeyPress, Common.ScreenType: " + std::to_string(Common->ScreenType) +
                   ", Key: " + std::string(1, key);
        },
        [&] {
            if (WinExists) {
                if (key != char(VK_ESCAPE)) return;
                if (CurWindow.NameVar == WN_HELP) {
                    CloseHelpWindow(); // it also gives back what the help examples took aside
                    return;
                }
                if (CurWindow.NameVar == WN_CONGRATULATIONS) {
                    // Closing it alone would leave the player on the finished game's screen.
                    CloseCongratulations();
                    return;
                }
                if (CurWindow.NameVar == WN_GAMEMENU) Common->StopPauseTimer();
                CloseWindow(CurWindow.NameVar);
                return;
            }
            switch (Common->ScreenType) {
            case ST_NAMEENTRY:
                EnterNameKeyPress(key);
                break;
            case ST_LEVELPACK:
                LevelPackKeyPress(key);
                break;
            case ST_GAME:
                if (key == char(VK_ESCAPE)) OpenGameMenu();
                break;
            default:
                break;
            }
        });
}

void TWinOperation::OpenGameMenu() {
    Common->ResumeAfterLevelStart();
    if (!Common->Finale.eff.Finished) return; // the finale runs: Esc only ends the level-start wait
    Common->StartPauseTimer();
    SavedCursorPos = GetCursorPos();
    DisplayWindow(WN_GAMEMENU, true);
    // The game coordinates are the frame's in a window and in full screen alike.
    SetCursorPos(RectCentre(CurWindow.Rect));
}

// ===== Release ===================================================================================

void TWinOperation::FreeResources() {
    Guarded("WinOperation.FreeResources", [&] {
        // The surfaces are the display's to release.
        MenuBackDIB.reset();
        for (TMenuItem& item : MainMenu.Items)
            item.Mask.reset();
        MainMenu.Highlighted.Mask.reset();
        WorkDIB.reset();
        LoadDIB.reset();
        SnapshotDIB.reset();
    });
}
