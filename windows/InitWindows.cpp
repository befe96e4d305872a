// The start of the game windows: the work pictures, and the pictures of the data files that go
// into the main form's containers.
#include <exception>
#include <iterator>

#include "core/CommonUnit.h"
#include "platform/Files.h"
#include "shell/Main.h"
#include "windows/GameWindowsUnit.h"

// The start-up loading table, in the order the files are read.
const TStartUpPicture StartUpPictures[] = {
    {69, TPictureContainer::WinImagesList, 86},
    {8, TPictureContainer::WinImagesList, 61},
    {9, TPictureContainer::WinImagesList, 49},
    {10, TPictureContainer::ImageList, 7},
    {11, TPictureContainer::ImageList, 10},
    {13, TPictureContainer::WinImagesList, 34},
    {14, TPictureContainer::WinImagesList, 77},
    {17, TPictureContainer::WinImagesList, 47},
    {19, TPictureContainer::WinImagesList, 53},
    {20, TPictureContainer::WinImagesList, 54},
    {21, TPictureContainer::WinImagesList, 60},
    {23, TPictureContainer::Flare, 0},
    {24, TPictureContainer::Flare, 4},
    {25, TPictureContainer::Flare, 8},
    {27, TPictureContainer::ImageList, 12},
    {28, TPictureContainer::ImageList, 13},
    {29, TPictureContainer::ImageList, 14},
    {30, TPictureContainer::ImageList, 15},
    {31, TPictureContainer::ImageList, 16},
    {32, TPictureContainer::ImageList, 17},
    {33, TPictureContainer::ImageList, 18},
    {34, TPictureContainer::ImageList, 19},
    {35, TPictureContainer::ImageList, 24},
    {36, TPictureContainer::ImageList, 25},
    {37, TPictureContainer::ImageList, 26},
    {38, TPictureContainer::ImageList, 27},
    {39, TPictureContainer::ImageList, 34},
    {40, TPictureContainer::ImageList, 35},
    {41, TPictureContainer::ImageList, 36},
    {42, TPictureContainer::ImageList, 37},
    {43, TPictureContainer::ImageList, 48},
    {44, TPictureContainer::ImageList, 49},
    {45, TPictureContainer::PngImageCollection, 14},
    {46, TPictureContainer::PngImageCollection, 15},
    {47, TPictureContainer::PngImageCollection, 16},
    {48, TPictureContainer::WinImagesList, 3},
    {49, TPictureContainer::WinImagesList, 4},
    {50, TPictureContainer::WinImagesList, 5},
    {51, TPictureContainer::WinImagesList, 6},
    {52, TPictureContainer::WinImagesList, 7},
    {53, TPictureContainer::WinImagesList, 8},
    {54, TPictureContainer::WinImagesList, 9},
    {55, TPictureContainer::WinImagesList, 10},
    {56, TPictureContainer::WinImagesList, 11},
    {57, TPictureContainer::WinImagesList, 12},
    {58, TPictureContainer::WinImagesList, 13},
    {59, TPictureContainer::WinImagesList, 14},
    {60, TPictureContainer::WinImagesList, 15},
    {61, TPictureContainer::WinImagesList, 16},
    {62, TPictureContainer::WinImagesList, 17},
    {63, TPictureContainer::WinImagesList, 18},
    {64, TPictureContainer::WinImagesList, 19},
    {65, TPictureContainer::WinImagesList, 20},
    {66, TPictureContainer::WinImagesList, 22},
    {68, TPictureContainer::WinImagesList, 76},
};
const int StartUpPictureCount = int(std::size(StartUpPictures));

void TWinOperation::InitWindows() {
    try {
        SnapshotDIB = std::make_unique<TDIB>();
        WorkDIB = std::make_unique<TDIB>();
        LoadDIB = std::make_unique<TDIB>();
        LoadStartUpPictures();
    } catch (const std::exception&) {
        Common->LogError("InitWindows");
    }
}

void TWinOperation::LoadStartUpPictures() {
    for (const TStartUpPicture& p : StartUpPictures) {
        TImageItem& item = MainForm->PictureContainer(p.Container)[p.Index];
        const std::string fileName = "data\\data" + std::to_string(p.File) + ".dtx";
        if (p.Container == TPictureContainer::PngImageCollection) {
            // The help pages are plain PNG files that the PNG item reads itself.
            try {
                item.Picture = LoadPngFile(ResolvePath(AppPath, fileName));
            } catch (const std::exception&) {
                Common->LogError("InitWindows, " + fileName);
            }
            continue;
        }
        // LoadDIB is emptied first: a file that fails to load must leave its item as the form
        // had it, not hand it the picture of the file before.
        LoadDIB->Surface = TSurface{};
        Common->LoadDIBFromFile(LoadDIB.get(), fileName);
        if (!LoadDIB->Surface.Empty()) item.Picture = LoadDIB->Surface;
    }
}
