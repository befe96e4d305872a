/*
 * Runs the game's form from start-up to close. Create loads the form's pictures, binds the
 * handlers, lets FormCreate load the player's data and then initialises the display, whose handler
 * switches the timer on. One timer tick enters MainGameProc, which keeps looping: each pass pumps
 * messages, samples the mouse and clock, and draws one screen or window. Closing and Suspended end
 * that loop, and SurfacesIntact tells the next tick whether a full-screen display must first be
 * re-created. Handlers and loop share these flags without locks, so the order in which they are
 * set matters.
 */
#include "shell/Main.h"

#include <chrono>
#include <stdexcept>

#include "core/CommonUnit.h"
#include "core/Conversions.h"
#include "core/Guarded.h"
#include "core/Random.h"
#include "platform/PicturePrefetch.h"
#include "platform/Platform.h"
#include "sound/SoundUnit.h"
#include "windows/GameWindowsUnit.h"

TMainForm* MainForm = nullptr;
// Milliseconds. Wherever the loop starts or resumes it is set 5 ms back, so that the first step is
// about 0.005 s and not the whole time spent away.
std::uint32_t LastFrameTime = 0;
bool FormReady = false;

namespace {

// A clock value later than another, across the wrap at 2^32 ms.
bool IsLater(std::uint32_t a, std::uint32_t b) {
    // The subtraction wraps and the sign gives the order: a = 5 and b = 4294967290 differ by 11,
    // so a is later. This holds while the two lie less than 2^31 ms (about 24 days) apart; equal
    // values are not later.
    return std::int32_t(a - b) > 0;
}

std::uint8_t ButtonNumber(TMouseButton b) {
    switch (b) {
    case TMouseButton::mbLeft:
        return MB_LEFT;
    case TMouseButton::mbRight:
        return MB_RIGHT;
    case TMouseButton::mbMiddle:
        return MB_MIDDLE;
    }
    // A value outside the three cases counts as the left button.
    return MB_LEFT;
}

} // namespace

// ===== Creation and close ====================================================================

TMainForm::TMainForm() {
    // The containers get their full length here, so that every item index below these counts
    // exists before Create loads pictures into them.
    ImageList.Resize(ImageListCount);
    Flare.Resize(FlareCount);
    WinImagesList.Resize(WinImagesListCount);
    DigitsPngImageList.Resize(DigitsPngImageListCount);
    PngImageCollection.Resize(PngImageCollectionCount);

    DXTimer.Interval = 1;
    // Off until the display handlers switch it on: a tick enters the main loop, which needs the
    // surfaces made in DXDrawInitialize.
    DXTimer.Enabled = false;
    DXTimer.ActiveOnly = true;
    // A starting set only: SetUpDisplayFromOptions adds or removes doFullScreen and doFlip once
    // the player's options are known.
    DXDraw.Options =
        doFullScreen | doAllowReboot | do3D | doDirectX7Mode | doHardware | doSelectDriver | doZBuffer;
    DXDraw.BitCount = 32;
    DXDraw.AutoInitialize = true;
    DXInput.ActiveOnly = true;
    DXInput.JoystickRange = 1000;
    DXInput.JoystickDeadZone = 50;
}

// The handlers capture this, and Application keeps a pointer to the DXTimer member, so the form
// must stay at its address for as long as either can be used. Binding comes before FormCreate and
// Initialize because the display's own events have to find their handlers.
void TMainForm::BindEvents() {
    DXTimer.OnTimer = [this] { DXTimerTimer(); };
    DXTimer.OnActivate = [this] { DXTimerActivate(); };
    DXTimer.OnDeactivate = [this] { DXTimerDeactivate(); };
    DXDraw.OnInitialize = [this] { DXDrawInitialize(); };
    DXDraw.OnFinalize = [this] { DXDrawFinalize(); };
    DXDraw.OnRestoreSurface = [this] { DXDrawRestoreSurface(); };
    DXDraw.OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) { DXDrawMouseDown(b, s, x, y); };
    DXDraw.OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) { DXDrawMouseUp(b, s, x, y); };
    // Asked for at the moment of need, so the caption, border and placement are those in force
    // then.
    DXDraw.ModeRequest = [this] { return DisplayModeRequest(); };

    Application->Timer = &DXTimer;
    TAppEvents& events = Application->Events;
    events.OnKeyDown = [this](int& key, TShiftState s) { FormKeyDown(key, s); };
    events.OnKeyUp = [this](int& key, TShiftState s) { FormKeyUp(key, s); };
    events.OnKeyPress = [this](char& key) { FormKeyPress(key); };
    events.OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
        // Mouse buttons pass through the display's handler, looked up at each event; with none
        // set, the event is dropped.
        if (DXDraw.OnMouseDown) DXDraw.OnMouseDown(b, s, x, y);
    };
    events.OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) {
        if (DXDraw.OnMouseUp) DXDraw.OnMouseUp(b, s, x, y);
    };
    events.OnCloseRequest = [this] { FormCloseRequest(); };
    events.OnInstanceActivate = [this] { BringToFront(); };
}

void TMainForm::Create() {
    StartPicturePrefetch();
    LoadFormPictures(); // the form's own pictures are there before any handler runs
    BindEvents();
    FormCreate();
    // Last of the steps that need order: FormCreate has by now chosen the display options, and the
    // initialise handler uses the objects it prepared.
    if (DXDraw.AutoInitialize) DXDraw.Initialize();
    InstallPicturePrefetch(nullptr); // pictures loaded later are read when they are needed
}

void TMainForm::Close() {
    // Saving comes before Terminate, while the game's data is still in place.
    FormClose();
    // Closing the main form ends the application.
    Application->Terminate();
}

void TMainForm::SaveWindowPlacement() {
    IDisplayBackend& display = *Platform().Display;
    // Without an open display there is no position to read, so an earlier placement is kept. At a
    // first start in full screen none exists, and RestoreWindowPlacement then falls back to
    // centring.
    if (!display.IsOpen()) return;
    savedPlacement_ = display.WindowPosition();
    hasSavedPlacement_ = true;
}

void TMainForm::RestoreWindowPlacement() {
    CenterOnShow = !hasSavedPlacement_;
}

TDisplayMode TMainForm::DisplayModeRequest() const {
    TDisplayMode mode;
    mode.Caption = Caption;
    mode.Bordered = BorderStyle == TBorderStyle::bsSingle;
    mode.Centered = CenterOnShow;
    // Centring wins over a saved placement. Position is filled in either way and counts only when
    // HasPosition is true.
    mode.HasPosition = !CenterOnShow && hasSavedPlacement_;
    mode.Position = savedPlacement_;
    return mode;
}

void TMainForm::FormCreate() {
    Guarded("FormCreate", [&] {
        // Cleared first and set as the last step: if anything between throws, it stays false, and
        // then a key or click cannot skip the logo and a close request closes without the quit
        // question.
        FormReady = false;
        ShowSystemCursor(false); // the game draws its own cursor
        Application->OnException = [this](const std::exception& e) { FlipToGDIOnException(e); };
        RandomSeed(std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
        Closing = false;
        SurfacesIntact = true;
        Common->CursorKind = CK_NONE;
        if (SoundSys == nullptr) SoundSys = new TSoundSystem{};

        Common->CreateColorDepthArray();
        Common->LoadPlayers();
        Common->LoadHighScores();
        Common->LoadSavedGames();
        Common->InitGame();
        WinOperation->InitWindows();

        // Comes after the loading steps because it reads the full-screen choice and colour depth
        // held in Common.
        SetUpDisplayFromOptions();
        FormReady = true;
    });
}

void TMainForm::SetUpDisplayFromOptions() {
    if (Common->FullScreen) {
        const std::string depth = UpperCase(Common->ColorDepth);
        int bits = 0;
        // DEFAULT is replaced by the desktop's depth as a number: on a 32-bit desktop ColorDepth
        // becomes "32", and a later call would take the numeric branch.
        if (depth == "DEFAULT") {
            bits = DesktopBitsPerPixel();
            Common->ColorDepth = std::to_string(bits).substr(0, 10);
            DXDraw.BitCount = bits;
            Common->RealColorDepth = bits;
        } else if (TryStrToInt(depth, bits)) {
            DXDraw.BitCount = bits;
            Common->RealColorDepth = DXDraw.BitCount;
        } else {
            // Text that is neither DEFAULT nor a number falls back to 16 bits.
            DXDraw.BitCount = 16;
            Common->RealColorDepth = 16;
        }
        DXDraw.AddOption(doFullScreen);
        // Taken before the border goes, while the window's own position can still be read.
        SaveWindowPlacement();
        BorderStyle = TBorderStyle::bsNone;
        DXDraw.RemoveOption(doFlip);
    } else {
        DXDraw.RemoveOption(doFullScreen);
        BorderStyle = TBorderStyle::bsSingle;
        CenterOnScreen();
        DXDraw.AddOption(doFlip);
        // In a window the desktop decides the depth; DXDraw.BitCount keeps the value it had.
        Common->RealColorDepth = DesktopBitsPerPixel();
    }
}

void TMainForm::FormClose() {
    Guarded("FormClose", [&] {
        Common->SaveGameOptions();
        Common->SavePlayers();
        Common->SaveHighScores();
    });
    // Statistics are left over when the program closes in the middle of a level. A paused game
    // (Running is 0) has its pause timer stopped first, then the level's record is closed as an
    // exit and saved.
    if (!Common->LevelStats.empty()) {
        if (Common->PauseEff.Running == 0) Common->StopPauseTimer();
        Common->CloseLevelStat(LCT_EXIT);
        Common->SaveStat();
    }
    // Ends the main loop after the current pass and makes DXDrawFinalize return at once.
    Closing = true;
}

void TMainForm::FlipToGDIOnException(const std::exception&) {
    DXDraw.FlipToGDI();
}

void TMainForm::FormCloseRequest() {
    // The close is already under way; a second request must not save and close again.
    if (Closing) return;
    // Once the screens run, the game's own quit question decides, so that nothing is lost; a
    // request while that question is already up insists, and is taken as its Yes.
    const bool screensRun = FormReady && Common->ScreenType != 0 && Common->ScreenType != ST_LOGO;
    const bool quitShown = WinOperation->WinExists && WinOperation->CurWindow.NameVar == WN_AREYOUSUREQUIT;
    if (screensRun && !quitShown) {
        WinOperation->DisplayWindow(WN_AREYOUSUREQUIT, !WinOperation->WinExists);
        return;
    }
    // Set before Close so that whatever Close triggers already sees the form closing. SaveGames is
    // called here because FormClose writes the options, players and scores but not the games.
    Closing = true;
    Common->SaveGames();
    Common->CursorKind = CK_NONE;
    Close();
}

void TMainForm::BringToFront() {
    Platform().Display->Raise();
}

// ===== Main loop =============================================================================

void TMainForm::DXTimerTimer() {
    Guarded("DXTimerTimer", [&] {
        // Must precede RecreateDisplay, whose restore switches the timer on again; switched off
        // afterwards, the loop would not restart.
        DXTimer.Enabled = false; // a one-shot entry: the loop keeps the game going
        if (Common->FullScreen && !SurfacesIntact) {
            RecreateDisplay();
            return;
        }
        Closing = false;
        Suspended = false;
        // A loop ended by suspension leaves this flag set, and MainGameProc would return at once
        // if it were not cleared.
        Common->MainLoopRunning = false;
        MainGameProc();
    });
}

void TMainForm::MainGameProc() {
    // Keeps a second loop from starting inside the first.
    if (Common->MainLoopRunning) return;
    Common->MainLoopRunning = true;
    const std::uint32_t start = GetTimeMs();
    LastFrameTime = start - 5;
    // One second back, so the first pass takes an FPS sample at once (0) and starts the count
    // afresh.
    lastFpsSample_ = start - 1000;
    FrameCount = 0;
    FPS = 0;

    while (!Closing && !Suspended) {
        // Leaves without freeing anything; a later timer tick can enter the loop again.
        if (!DXDraw.CanDraw()) return;
        // A failure skips the rest of the pass, flip and sleep included.
        Guarded("MainGameProc", [&] { RunPass(GetTimeMs()); });
    }
    // A close and a loss of activation in the same pump: the close wins.
    if (Closing) FreeGameResources();
}

void TMainForm::RunPass(std::uint32_t now) {
    // The unsigned difference survives the clock's wrap: from 4294967290 to 10 is 16 ms, so
    // DeltaTime is 0.016 s.
    DeltaTime = double(std::uint32_t(now - LastFrameTime)) / 1000.0;
    if (std::uint32_t(now - lastFpsSample_) >= 1000) {
        lastFpsSample_ = now;
        FPS = FrameCount;
        FrameCount = 0;
    }
    PumpAndSample(now);
    // The pump may just have suspended the game. Nothing is drawn then, but the bookkeeping below
    // still runs before the loop ends.
    if (!Suspended) {
        if (Common->KeyboardControl) DXInput.Update();
        DXDraw.BeginScene();
        SoundSys->OperateSoundSystem(DeltaTime);
        RenderCurrentScreen();
        DrawHintBubble();
        DrawCursorSprite();
        if (Common->FullScreen) AltAndWindowsKeyGuard();
        DXDraw.EndScene();
        DXDraw.Flip();
    }
    // The start of this pass, so DeltaTime runs from start to start, sleep included. A pass that
    // throws earlier leaves the old value, and the next step covers both.
    LastFrameTime = now;
    ++FrameCount;
    SleepMs(4);
}

// Messages come first, so the mouse position is fresh for drawing, while handlers run by the pump
// still see the CurTime of the previous pass.
void TMainForm::PumpAndSample(std::uint32_t now) {
    Application->ProcessMessages();
    // The cursor comes in frame coordinates in a window and in full screen alike.
    PrevMousePos = MousePos;
    MousePos = GetCursorPos();
    MouseMoved = !(MousePos == PrevMousePos);
    Common->CurTime = now;
}

void TMainForm::RenderCurrentScreen() {
    // An open window takes the whole pass: the screen beneath is neither drawn nor advanced, so
    // the game stands still.
    if (WinOperation->WinExists) {
        WinOperation->RenderAndOperateWindows(DeltaTime);
        return;
    }
    switch (Common->ScreenType) {
    case ST_MAINMENU:
        WinOperation->RenderAndOperateMainMenu(DeltaTime);
        break;
    case ST_NAMEENTRY:
        WinOperation->RenderAndOperateEnterNameBlock(DeltaTime);
        break;
    case ST_LEVELPACK:
        WinOperation->RenderAndOperateLevelPack(DeltaTime);
        break;
    case ST_GAME:
        RenderGameScreen();
        break;
    case ST_LOGO:
        WinOperation->RenderAndOperateOVLOGO(DeltaTime);
        break;
    default:
        break;
    }
}

void TMainForm::RenderGameScreen() {
    // Running is 0 while paused; the objects are then not updated at all.
    if (Common->PauseEff.Running == 0) {
        Common->RenderPauseScreen();
        return;
    }
    if (Common->ConfineMouse) Common->CorrectMousePos();
    Common->CheckForFreeAndSlidingRhombs();
    Common->UpdateObjects(DeltaTime);
    Common->RenderObjects(DeltaTime);
}

void TMainForm::DrawHintBubble() {
    const THint& hint = WinOperation->Hint;
    if (!hint.Visible) return;
    // The throw reaches the guard around the pass, so the cursor and the flip are skipped as well.
    if (!hint.Surface) throw GraphicsError("hint bubble without a surface");
    // With the mouse at (100, 200) and a hint of 60 x 20, the bubble covers 60 x 20 pixels from
    // (105, 213).
    const TRect r = Bounds(MousePos.X + 5, MousePos.Y + 13, hint.Surface->Width(), hint.Surface->Height());
    WinImagesList[WinPic::HINT_ITEM].DrawAlpha(DXDraw.Surface, r, 0, 180);
}

void TMainForm::DrawCursorSprite() {
    if (Common->CursorKind == CK_NONE) return;
    // The help window has its own cursor: the shadow is drawn first so that the cursor covers it,
    // and the mouse point is the picture's top-left corner.
    if (WinOperation->CurWindow.NameVar == WN_HELP) {
        WinImagesList[WinPic::MCursor_Shadow].DrawAlpha(DXDraw.Surface,
                                                        Bounds(MousePos.X, MousePos.Y, 32, 34), 0, 130);
        WinImagesList[WinPic::MCursor].DrawAlpha(DXDraw.Surface, Bounds(MousePos.X, MousePos.Y, 32, 32), 0,
                                                 255);
        return;
    }
    // The mouse point lies 14 pixels right of and 4 below the arrow picture's top-left corner.
    const int item = Common->CursorKind == CK_HOVER ? PngPic::CursorArrowHover : PngPic::CursorArrow;
    // A mouse at (400, 300) puts the picture at (386, 296).
    DXDraw.Surface.DrawAlphaPicture(MousePos.X - 14, MousePos.Y - 4, PngImageCollection[item].Picture);
}

void TMainForm::FreeGameResources() {
    Common->FreeResources();
    SoundSys->FreeResources();
    WinOperation->FreeResources();
}

// ===== Display life cycle and activation =====================================================

void TMainForm::StopCurrentMusicTrack() {
    // An empty list has no current track, and at() would throw.
    if (!SoundSys->Music.empty())
        SoundSys->StopBackgroundMusic(SoundSys->Music.at(SoundSys->CurrentTrack).Name);
}

void TMainForm::PlayCurrentMusicTrack() {
    if (!SoundSys->Music.empty())
        SoundSys->PlayBackgroundMusic(SoundSys->Music.at(SoundSys->CurrentTrack).Name);
}

void TMainForm::DXDrawInitialize() {
    switch (Common->ScreenType) {
    case ST_MAINMENU:
        Common->CursorKind = CK_ARROW;
        break;
    case ST_GAME:
        // DXDrawFinalize clears this, so each new initialisation during a game has to set it
        // again.
        Common->ConfineMouse = 1;
        Common->CursorKind = WinOperation->WinExists ? CK_ARROW : CK_NONE;
        ShowSystemCursor(false);
        break;
    case ST_LOGO:
        Common->CursorKind = CK_NONE;
        break;
    default:
        break;
    }
    if (Common->FieldSurface) return; // the first-time set-up below runs once
    Guarded("DXDrawInitialize", [&] {
        Common->InitVars();
        Common->FieldSurface = std::make_unique<TSurface>(FrameWidth, FrameHeight);
        if (!Common->BoardUpMaskDIB) throw GraphicsError("no board-up mask picture");
        if (Common->RealColorDepth > 16) Common->BoardUpMaskDIB->BitCount = Common->RealColorDepth;
        Common->BoardUpMaskSurface = std::make_unique<TSurface>(Common->BoardUpMaskDIB->Surface);
        WinOperation->MenuBackSurface = std::make_unique<TSurface>(FrameWidth, FrameHeight);
        WinOperation->WinBackSurface = std::make_unique<TSurface>(FrameWidth, FrameHeight);
        if (!WinOperation->LoadDIB) throw GraphicsError("no picture to load the main menu's background into");
        Common->LoadDIBFromFile(WinOperation->LoadDIB.get(), "data\\data7.dtx");
        // An empty surface means no picture was read; the blank background made above then stays.
        // Moving leaves LoadDIB without the picture.
        if (!WinOperation->LoadDIB->Surface.Empty())
            *WinOperation->MenuBackSurface = std::move(WinOperation->LoadDIB->Surface); // held once
        Common->ScreenType = ST_LOGO;
        LastFrameTime = GetTimeMs() - 5;
        DXTimer.Enabled = true; // the main loop starts at its first tick
    });
}

void TMainForm::DXDrawRestoreSurface() {
    Guarded("DXDrawRestoreSurface", [&] {
        if (Common->LogoPending) {
            // Cleared before the call, so the logo starts once only.
            Common->LogoPending = 0;
            WinOperation->StartLogo();
        }
        // Keeps AltAndWindowsKeyGuard quiet for a second, as the Alt key that brought the player
        // back may still be down.
        AltLockUntil = GetTimeMs() + 1000;
        // Coming back from suspension: contents saved in the DIBs are loaded into the surfaces
        // before the timer restarts the loop.
        if (Suspended) {
            SetCursorPos(SavedCursorPos);
            Common->LoadSurfacesFromDIBs();
            PlayCurrentMusicTrack();
            LastFrameTime = GetTimeMs() - 5;
            Closing = false;
            Suspended = false;
            DXTimer.Enabled = true;
        }
    });
}

void TMainForm::DXDrawFinalize() {
    Guarded("DXDrawFinalize", [&] {
        // On closing there is nothing to preserve for a return.
        if (Closing) return;
        StopCurrentMusicTrack();
        Common->MainLoopRunning = false;
        Common->ConfineMouse = 0;
        if (Suspended) Common->SaveSurfacesToDIBs();
    });
}

void TMainForm::DXTimerDeactivate() {
    Suspended = true;
    WinOperation->Hint.Visible = false;
    Common->StartPauseTimer();
    StopCurrentMusicTrack();
    SoundSys->StopAllSounds();
    // In full screen, surfaces saved at an earlier Alt press would otherwise come back stale when
    // the display is re-created on return: save them again as they are now.
    if (Common->FullScreen && !SurfacesIntact) Common->SaveSurfacesToDIBs();
}

void TMainForm::DXTimerActivate() {
    Common->StopPauseTimer();
    if (!Common->FullScreen) {
        Suspended = false;
        PlayCurrentMusicTrack();
        SoundSys->PlayAllSounds();
    } else {
        // In full screen the game stays suspended until the next tick, which either re-creates the
        // display or enters the loop directly.
        Suspended = true;
    }
    DXTimer.Enabled = true;
}

void TMainForm::RecreateDisplay() {
    // Set first, so that the following tick enters the main loop instead of coming back here.
    SurfacesIntact = true;
    Suspended = false;
    DXDraw.Finalize(); // not suspended: the surfaces, already saved, are not copied again
    // DXDrawRestoreSurface reloads the surfaces only when it finds the form suspended.
    Suspended = true;
    DXDraw.Initialize(); // its restore rebuilds the surfaces and switches the timer on
}

void TMainForm::AltAndWindowsKeyGuard() {
    Guarded("MainGameProc: Application Deactivating", [&] {
        const bool held = IsKeyDown(VK_MENU) || IsKeyDown(VK_LWIN) || IsKeyDown(VK_RWIN);
        if (!held || !IsLater(Common->CurTime, AltLockUntil)) return;
        // Marks the display for re-creation at the next timer tick. A save at 50000 sets the lock
        // to 51000, so the next can happen from 51001.
        SurfacesIntact = false;
        Common->SaveSurfacesToDIBs();
        SavedCursorPos = GetCursorPos();
        AltLockUntil = Common->CurTime + 1000; // a held key saves at most once a second
    });
}

// ===== Input routing =========================================================================

void TMainForm::FormKeyDown(int& key, TShiftState) {
    switch (Common->ScreenType) {
    case ST_MAINMENU:
        WinOperation->OperateMainMenuKeyDown(key);
        break;
    case ST_GAME: {
        if (key == VK_UP) {
            // The figure turns only while the game runs with a figure in play and no window open.
            const bool gameRuns =
                Common->PauseEff.Running != 0 && !WinOperation->WinExists && Common->FigureInPlay;
            // UpHeld lets a held key turn the figure once, ignoring the keyboard's repeats.
            if (!UpHeld && Common->KeyboardControl && gameRuns) Common->RotateFallFigureByKey();
            UpHeld = true;
        }
        if (key != VK_ESCAPE) Common->ContinueAfterLevelEnd();
        // KeyHeld is still the state before this press, so repeats do not toggle the pause; Space
        // is also ignored while another key is down.
        if (key == VK_SPACE && !KeyHeld) {
            if (Common->PauseEff.Running != 0)
                Common->PauseGame();
            else
                ResumeFromPauseByKey();
        }
        break;
    }
    case ST_LOGO:
        if (FormReady && WinOperation->LogoEff.Var1 == 1) WinOperation->StartLogoFadeOut();
        break;
    default:
        break;
    }
    // Set after the switch, which needs the earlier value.
    KeyHeld = true;
}

void TMainForm::ResumeFromPauseByKey() {
    SoundSys->PlayAllSounds();
    Common->StopPauseTimer();
    Common->PauseEff.Running = 1;
    Common->CursorKind = CK_NONE;
}

void TMainForm::FormKeyUp(int& key, TShiftState) {
    // Releasing one key clears the flag even if others remain down.
    KeyHeld = false;
    if (key == VK_UP) UpHeld = false;
}

void TMainForm::FormKeyPress(char& key) {
    WinOperation->OperateKeyPress(key);
}

void TMainForm::DXDrawMouseDown(TMouseButton button, TShiftState, int x, int y) {
    // The same press that ends the logo is also passed on to the windows below.
    if (FormReady && Common->ScreenType == ST_LOGO && WinOperation->LogoEff.Var1 == 1)
        WinOperation->StartLogoFadeOut();
    WinOperation->OperateMouseDown(x, y, ButtonNumber(button));
}

void TMainForm::DXDrawMouseUp(TMouseButton button, TShiftState, int, int) {
    // Other buttons leave the held state and the window's click permission as they are.
    if (button != TMouseButton::mbLeft) return;
    Common->MouseButtonHeld = 0;
    MouseButtonState = 2;
    WinOperation->CurWindow.ClicksAllowed = true;
}
