// The main form: the display, the timer, the keyboard state set and the five picture containers
// from which every sprite of the game is drawn; its handlers run the program from creation to
// close: the main loop, the display life cycle and activation, and the routing of keys and
// mouse buttons.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "core/PictureItems.h"
#include "platform/App.h"
#include "platform/Display.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Timer.h"

class TMainForm {
  public:
    // ----- Components ----------------------------------------------------------------------
    TDXTimer DXTimer;
    TDXDraw DXDraw;
    TDXInput DXInput;
    // Their items and their counts: core/PictureItems.h.
    TImageList ImageList;
    TImageList Flare;
    TImageList WinImagesList;
    TImageList DigitsPngImageList; // PNG pictures, 41 x 41
    TImageList PngImageCollection; // PNG pictures (drawn with their own alpha)

    // The containers' item settings and the pictures the form carries, from the program
    // folder's "Form" pictures; the number of pictures that could not be read.
    int LoadFormPictures();
    void StartPicturePrefetch(); // the start's pictures decoded ahead, in the order it loads them
    TImageList& PictureContainer(TPictureContainer container);

    // ----- The form ------------------------------------------------------------------------
    // Geometry in frame coordinates: the client area is the 800 x 600 frame wherever the window
    // is, so the window rectangles and mouse positions of the game need no frame offsets.
    std::string Caption = "Veltrix";
    TBorderStyle BorderStyle = TBorderStyle::bsSingle;
    int Left = 0;
    int Top = 0;
    int Width = FrameWidth;
    int Height = FrameHeight;
    int ClientWidth = FrameWidth;
    int ClientHeight = FrameHeight;
    bool CenterOnShow = true; // position the window centred on the screen

    TMainForm();
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    // Creation as the class library does it: the handlers are bound, FormCreate runs, and the
    // display initialises itself (AutoInitialize).
    void Create();
    // Closes the form: FormClose runs and, the form being the main one, the application ends.
    void Close();

    // The window placement saved when full screen is entered and put back when it is left.
    void SaveWindowPlacement();
    void RestoreWindowPlacement();
    void CenterOnScreen() { CenterOnShow = true; }

    // ----- Handlers bound to the form and its components --------------------------------------
    void FormCreate();
    void FormClose();
    void FlipToGDIOnException(const std::exception& failure);
    void DXTimerTimer();
    void MainGameProc();
    void DXDrawInitialize();
    void DXDrawFinalize();
    void DXDrawRestoreSurface();
    void DXTimerActivate();
    void DXTimerDeactivate();
    void FormKeyDown(int& key, TShiftState shift);
    void FormKeyUp(int& key, TShiftState shift);
    void FormKeyPress(char& key);
    void DXDrawMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void DXDrawMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // The window manager's close request (the title-bar button).
    void FormCloseRequest();
    // A second start asked this instance to come to the front.
    void BringToFront();

    // ----- State ---------------------------------------------------------------------------
    bool Closing = false;
    bool Suspended = false;
    bool SurfacesIntact = false;
    double DeltaTime = 0;
    std::int32_t FrameCount = 0;
    std::int32_t FPS = 0;
    std::uint32_t AltLockUntil = 0;
    bool KeyHeld = false; // some key is down (set by every key-down, cleared by every key-up)
    bool UpHeld = false;  // the Up arrow is held on the game screen

  private:
    void BindEvents();
    void SetUpDisplayFromOptions();
    TDisplayMode DisplayModeRequest() const;
    void RecreateDisplay();
    void RunPass(std::uint32_t now);
    void PumpAndSample(std::uint32_t now);
    void RenderCurrentScreen();
    void RenderGameScreen();
    void DrawHintBubble();
    void DrawCursorSprite();
    void AltAndWindowsKeyGuard();
    void FreeGameResources();
    void StopCurrentMusicTrack();
    void PlayCurrentMusicTrack();
    void ResumeFromPauseByKey();

    std::uint32_t lastFpsSample_ = 0;
    bool hasSavedPlacement_ = false;
    TPoint savedPlacement_;
};

// The clock value of the previous pass of the main loop.
extern std::uint32_t LastFrameTime;
// FormCreate has completed.
extern bool FormReady;
extern TMainForm* MainForm;
