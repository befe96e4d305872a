// The main form: the display, the timer, the keyboard state set and the five picture containers
// from which every sprite of the game is drawn.
#pragma once

#include "platform/Graphics.h"
#include "platform/Input.h"

// Where the game draws a frame: the display's back surface, shown by Flip.
class TDXDraw {
  public:
    TSurface Surface{800, 600};
};

class TMainForm {
  public:
    TDXDraw DXDraw;
    TDXInput DXInput;
    TImageList ImageList;          // 64 items
    TImageList Flare;              // 23 items
    TImageList WinImagesList;      // 87 items
    TImageList DigitsPngImageList; // 10 PNG pictures, 41 x 41
    TImageList PngImageCollection; // 40 PNG pictures (drawn with their own alpha)

    TMainForm() {
        ImageList.Resize(64);
        Flare.Resize(23);
        WinImagesList.Resize(87);
        DigitsPngImageList.Resize(10);
        PngImageCollection.Resize(40);
    }
};

extern TMainForm* MainForm;
