// The game windows object with its main form and game object on the fake platform, the form's
// window and menu pictures replaced by plain pictures of known colours and sizes, so that a test
// can tell each picture's pixels on the screen and place the mouse on any pixel of a mask.
//
//   WindowsFixture: the windows built (InitWindows without its files), the menu active.
//   SetMask(MI_PLAY, 300, 50, White);  // one pixel of Play that is not clickable
//   Hover({300, 50});                  // the mouse there, moved this frame
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "core/CommonUnit.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Main.h"
#include "support/ErrorLogCheck.h"
#include "windows/GameWindowsUnit.h"

inline constexpr TPixel Black = MakePixel(0, 0, 0);
inline constexpr TPixel White = MakePixel(255, 255, 255);

class WindowsFixture : public ::testing::Test {
  protected:
    TFakePlatform fake;
    std::unique_ptr<TCommon> game_ = std::make_unique<TCommon>();
    std::unique_ptr<TMainForm> form_ = std::make_unique<TMainForm>();
    std::unique_ptr<TWinOperation> windows_ = std::make_unique<TWinOperation>();
    TCommon& game = *game_;
    TMainForm& form = *form_;
    TWinOperation& windows = *windows_;
    TErrorLogCheck logCheck;

    // A window picture's colour: its id in the red channel.
    static TPixel WindowColour(std::uint8_t picture) { return MakePixel(picture, 40, 200); }

    void SetUp() override {
        savedAppPath_ = AppPath;
        AppPath = fake.ProgramFolder;
        ::Common = &game;
        MainForm = &form;
        WinOperation = &windows;
        MousePos = PrevMousePos = SavedCursorPos = TPoint{};
        MouseMoved = false;
        MouseButtonState = 0;
        game.ErrorLogActive = true;
        game.CurTime = 5000;
        fake.Clock.Now = 5000;

        // Window pictures of odd sizes, so that centring rounds.
        for (const std::uint8_t picture : std::initializer_list<std::uint8_t>{47, 49, 53, 54, 61, 76, 77})
            SetPicture(picture, 301 + picture, 181 + picture, WindowColour(picture));
        for (const TMenuItem& item : MenuRows()) {
            SetPicture(item.NormalImage, item.Rect.Width(), item.Rect.Height(),
                       MakePixel(10, 10, item.Id * 40));
            SetPicture(item.HighlightImage, item.Rect.Width(), item.Rect.Height(),
                       MakePixel(250, 250, item.Id * 40));
            SetPicture(MaskImage(item.Id), item.Rect.Width(), item.Rect.Height(), Black);
        }
        // What the windows draw over their pictures: the answer buttons, the highlights and the
        // messages, labels, ticks and knob.
        for (int item : {42, 43, 45, 48, 50, 51, 55, 56, 57, 58, 59, 63, 78, 79, 80})
            SetPicture(item, 20, 10, MakePixel(item, 200, 40));
        for (int item : {8, 19, 20, 21, 22, 23, 24, 25, 26, 27, 30, 31})
            form.PngImageCollection[item].Picture.SetSize(12, 8);
        form.PngImageCollection[9].Picture.SetSize(20, 20);
        windows.SnapshotDIB = std::make_unique<TDIB>();
        windows.WorkDIB = std::make_unique<TDIB>();
        windows.LoadDIB = std::make_unique<TDIB>();
        windows.WinBackSurface = std::make_unique<TSurface>(FrameWidth, FrameHeight);
        windows.MenuBackSurface = std::make_unique<TSurface>(FrameWidth, FrameHeight, MakePixel(0, 90, 0));
        windows.BuildWindows();
        windows.BuildMainMenuItems();
        game.ScreenType = ST_MAINMENU;
        windows.MainMenu.eff.Var1 = MM_ACTIVE;
    }
    void TearDown() override {
        logCheck.Check(game);
        ::Common = nullptr;
        MainForm = nullptr;
        WinOperation = nullptr;
        AppPath = savedAppPath_;
    }

    void SetPicture(int item, int w, int h, TPixel colour) {
        TImageItem& i = form.WinImagesList[item];
        i.Picture = TSurface(w, h, colour);
        i.TransparentColor = MakePixel(255, 0, 255);
    }
    static int MaskImage(std::uint8_t id) {
        constexpr int masks[] = {0, 7, 13, 10, 16, 19};
        return masks[id];
    }
    void SetMask(std::uint8_t id, int x, int y, TPixel p) {
        for (TMenuItem& item : windows.MainMenu.Items)
            if (item.Id == id) {
                auto mask = std::make_shared<TDIB>(*item.Mask);
                mask->Surface.PutPixel(x - item.Rect.Left, y - item.Rect.Top, p);
                item.Mask = mask;
            }
    }
    // The menu items as built, for their rectangles and pictures.
    static std::vector<TMenuItem> MenuRows() {
        TWinOperation probe;
        TMainForm probeForm;
        TMainForm* saved = MainForm;
        MainForm = &probeForm;
        probe.BuildMainMenuItems();
        MainForm = saved;
        return probe.MainMenu.Items;
    }

    void Hover(TPoint p) {
        PrevMousePos = MousePos;
        MousePos = p;
        MouseMoved = true;
    }
    void StayStill() { MouseMoved = false; }

    TSurface& Screen() { return form.DXDraw.Surface; }

  private:
    std::string savedAppPath_;
};
