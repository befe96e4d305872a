// The start of the game windows: the work pictures, and the pictures of the data files that go
// into the main form's containers.
#include <exception>
#include <iterator>
#include <span>
#include <utility>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "platform/Files.h"
#include "platform/PicturePrefetch.h"
#include "shell/Main.h"
#include "windows/GameWindowsUnit.h"

// The start-up loading table, in the order the files are read.
const TStartUpPicture StartUpPictures[] = {
    {69, TPictureContainer::WinImagesList, WinPic::OrvelLogo},
    {8, TPictureContainer::WinImagesList, WinPic::WIN_HELP},
    {9, TPictureContainer::WinImagesList, WinPic::WIN_HIGHSCORES},
    {10, TPictureContainer::ImageList, ImageListPic::EXPLOS_YELLOW},
    {11, TPictureContainer::ImageList, ImageListPic::EXPLOS_F_YELLOW},
    {13, TPictureContainer::WinImagesList, WinPic::LP_BORDERMASK},
    {14, TPictureContainer::WinImagesList, WinPic::WIN_DIALOG},
    {17, TPictureContainer::WinImagesList, WinPic::WIN_OPTIONS},
    {19, TPictureContainer::WinImagesList, WinPic::WIN_CONTINUESAVEDGAME},
    {20, TPictureContainer::WinImagesList, WinPic::WIN_GAMEMENU},
    {21, TPictureContainer::WinImagesList, WinPic::WIN_STAGECOMPLETE},
    {23, TPictureContainer::Flare, FlarePic::Flare0},
    {24, TPictureContainer::Flare, FlarePic::LightingBigGlow},
    {25, TPictureContainer::Flare, FlarePic::MTTBOMBRHOMB_EXPLOSION},
    {27, TPictureContainer::ImageList, ImageListPic::BOMB_RED},
    {28, TPictureContainer::ImageList, ImageListPic::BOMB_BLUE},
    {29, TPictureContainer::ImageList, ImageListPic::BOMB_GREEN},
    {30, TPictureContainer::ImageList, ImageListPic::BOMB_YELLOW},
    {31, TPictureContainer::ImageList, ImageListPic::MTT_RHOMBRED},
    {32, TPictureContainer::ImageList, ImageListPic::MTT_RHOMBBLUE},
    {33, TPictureContainer::ImageList, ImageListPic::MTT_RHOMBGREEN},
    {34, TPictureContainer::ImageList, ImageListPic::MTT_RHOMBYELLOW},
    {35, TPictureContainer::ImageList, ImageListPic::MTTBOMBRHOMBRED},
    {36, TPictureContainer::ImageList, ImageListPic::MTTBOMBRHOMBBLUE},
    {37, TPictureContainer::ImageList, ImageListPic::MTTBOMBRHOMBGREEN},
    {38, TPictureContainer::ImageList, ImageListPic::MTTBOMBRHOMBYELLOW},
    {39, TPictureContainer::ImageList, ImageListPic::CLONERRHOMB_RED},
    {40, TPictureContainer::ImageList, ImageListPic::CLONERRHOMB_BLUE},
    {41, TPictureContainer::ImageList, ImageListPic::CLONERRHOMB_GREEN},
    {42, TPictureContainer::ImageList, ImageListPic::CLONERRHOMB_YELLOW},
    {43, TPictureContainer::ImageList, ImageListPic::SCALE_EMPTY},
    {44, TPictureContainer::ImageList, ImageListPic::SCALE_FULL},
    {45, TPictureContainer::PngImageCollection, PngPic::HelpPage1},
    {46, TPictureContainer::PngImageCollection, PngPic::HelpPage2},
    {47, TPictureContainer::PngImageCollection, PngPic::HelpPage3},
    {48, TPictureContainer::WinImagesList, WinPic::FMW_Loading},
    {49, TPictureContainer::WinImagesList, WinPic::FMW_LoadingRed},
    {50, TPictureContainer::WinImagesList, WinPic::FMW_PlayGameBTN_Normal},
    {51, TPictureContainer::WinImagesList, WinPic::FMW_PlayGameBTN_HL},
    {52, TPictureContainer::WinImagesList, WinPic::FMW_PlayGameBTN_Mask},
    {53, TPictureContainer::WinImagesList, WinPic::FMW_HelpBTN_Normal},
    {54, TPictureContainer::WinImagesList, WinPic::FMW_HelpBTN_HL},
    {55, TPictureContainer::WinImagesList, WinPic::FMW_HelpBTN_Mask},
    {56, TPictureContainer::WinImagesList, WinPic::FMW_QuitBTN_Normal},
    {57, TPictureContainer::WinImagesList, WinPic::FMW_QuitBTN_HL},
    {58, TPictureContainer::WinImagesList, WinPic::FMW_QuitBTN_Mask},
    {59, TPictureContainer::WinImagesList, WinPic::FMW_HighScoresBTN_Normal},
    {60, TPictureContainer::WinImagesList, WinPic::FMW_HighScoresBTN_HL},
    {61, TPictureContainer::WinImagesList, WinPic::FMW_HighScoresBTN_Mask},
    {62, TPictureContainer::WinImagesList, WinPic::FMW_OptionsBTN_Normal},
    {63, TPictureContainer::WinImagesList, WinPic::FMW_OptionsBTN_HL},
    {64, TPictureContainer::WinImagesList, WinPic::FMW_OptionsBTN_Mask},
    {65, TPictureContainer::WinImagesList, WinPic::EnterYourNameBlock},
    {66, TPictureContainer::WinImagesList, WinPic::SavedNameBlock},
    {68, TPictureContainer::WinImagesList, WinPic::WIN_CONGRATULATIONS},
};
// Taken from the table itself, so a row added or removed changes the count without a second edit.
const int StartUpPictureCount = int(std::size(StartUpPictures));

namespace {

// The dialog windows and their pictures, in the order of Windows.
struct TWindowRow {
    std::uint8_t Id;
    std::uint8_t Picture; // WinImagesList item
};
// BuildWindows makes one TWinInfo per row, and FindWindow stops at the first match, so a second
// row with the same id would never be found. The question and message windows share WIN_DIALOG and
// therefore get the same size and place on the screen.
constexpr TWindowRow WindowTable[] = {
    {WN_AREYOUSUREQUIT, WinPic::WIN_DIALOG},
    {WN_AREYOUSUREDELETETHISPLAYER, WinPic::WIN_DIALOG},
    {WN_UNABLETOCREATENEWPLAYER, WinPic::WIN_DIALOG},
    {WN_OPTIONS, WinPic::WIN_OPTIONS},
    {WN_HIGHSCORES, WinPic::WIN_HIGHSCORES},
    {WN_DELETEHIGHSCORESLIST, WinPic::WIN_DIALOG},
    {WN_CONTINUESAVEDGAME, WinPic::WIN_CONTINUESAVEDGAME},
    {WN_GAMEMENU, WinPic::WIN_GAMEMENU},
    {WN_HELP, WinPic::WIN_HELP},
    {WN_CONGRATULATIONS, WinPic::WIN_CONGRATULATIONS},
};

// A button row: its id, its rectangle relative to the window (all edges inclusive) and the
// picture drawn over it while hovered.
struct TButtonRow {
    // An id tells buttons apart within one window but not across windows: 1 and 2 occur in both
    // QuestionRows and SavedGameRows, and 3 in the message, high score and congratulations rows.
    // Code that acts on an id has to know the window as well.
    std::uint8_t Id;
    TRect Rect;
    std::uint8_t Highlight;
};
constexpr TButtonRow QuestionRows[] = {{1, {79, 130, 139, 157}, 42}, {2, {156, 130, 216, 157}, 43}};
constexpr TButtonRow MessageRows[] = {{3, {118, 130, 178, 157}, 45}};
// Buttons 17 and 4 have the same rectangles and highlights here and in OptionsPage2Rows, so they
// stay in place when the page changes. If one is moved, its twin has to move with it.
constexpr TButtonRow OptionsPage1Rows[] = {
    {5, {71, 77, 96, 100}, 8},    {6, {128, 134, 256, 152}, 9},  {7, {128, 180, 256, 198}, 9},
    {8, {199, 231, 256, 251}, 0}, {17, {65, 293, 145, 321}, 63}, {4, {155, 293, 235, 321}, 48},
};
constexpr TButtonRow OptionsPage2Rows[] = {
    {81, {82, 118, 107, 141}, 8},
    {82, {82, 150, 107, 173}, 8},
    {17, {65, 293, 145, 321}, 63},
    {4, {155, 293, 235, 321}, 48},
};
constexpr TButtonRow HighScoreRows[] = {{3, {167, 436, 255, 466}, 50}, {9, {284, 436, 372, 466}, 51}};
constexpr TButtonRow SavedGameRows[] = {{1, {79, 105, 139, 132}, 42}, {2, {156, 105, 216, 132}, 43}};
constexpr TButtonRow GameMenuRows[] = {
    {10, {32, 50, 212, 80}, 55},   {11, {32, 83, 212, 113}, 56},  {12, {32, 116, 212, 146}, 57},
    {13, {32, 149, 212, 179}, 58}, {14, {32, 182, 212, 212}, 59},
};
constexpr TButtonRow CongratulationsRows[] = {{3, {137, 280, 227, 310}, 50}};

// The help window builds its buttons itself, page by page.
std::span<const TButtonRow> ButtonRows(std::uint8_t windowId, int optionsPage) {
    // The spans point into the constexpr tables above, which live as long as the program, so a
    // result may be kept after the call. An id without a case, WN_HELP among them, gets an empty
    // span and thus a window with no buttons.
    switch (windowId) {
    case WN_AREYOUSUREQUIT:
    case WN_AREYOUSUREDELETETHISPLAYER:
    case WN_DELETEHIGHSCORESLIST:
        return QuestionRows;
    case WN_UNABLETOCREATENEWPLAYER:
        return MessageRows;
    case WN_OPTIONS:
        // The two page tables are arrays of different lengths, six rows and four, so the
        // conditional needs one side turned into a span explicitly; the other then converts to it.
        // Page numbers other than 2 give the first page.
        return optionsPage == 2 ? std::span<const TButtonRow>(OptionsPage2Rows) : OptionsPage1Rows;
    case WN_HIGHSCORES:
        return HighScoreRows;
    case WN_CONTINUESAVEDGAME:
        return SavedGameRows;
    case WN_GAMEMENU:
        return GameMenuRows;
    case WN_CONGRATULATIONS:
        return CongratulationsRows;
    default:
        return {};
    }
}

} // namespace

// The order matters: the loader works through LoadDIB, so the work pictures are made first, and
// BuildWindows measures the loaded pictures, so it comes after the loading. An exception that
// leaves one step skips the steps after it.
void TWinOperation::InitWindows() {
    Guarded("InitWindows", [&] {
        SnapshotDIB = std::make_unique<TDIB>();
        WorkDIB = std::make_unique<TDIB>();
        LoadDIB = std::make_unique<TDIB>();
        LoadStartUpPictures();

        // Both effects begin as finished, so neither is marked as running before something starts
        // it.
        MainMenu.eff.Finished = 1;
        LogoEff.Finished = 1;

        BuildWindows();
        PlaceOptionsKnobs();
        BuildMainMenuItems();

        Hint.Visible = false;
        // CreateGameHint returns at once while Rebuild is false, so the bubble has to start armed
        // or the first hint would never be drawn.
        Hint.Rebuild = true;
    });
}

// Every window is centred in the frame by its picture's size, in a window and in full screen.
void TWinOperation::BuildWindows() {
    // Emptying the list first keeps a repeated call from doubling the windows. It also invalidates
    // pointers that FindWindow handed out earlier.
    Windows.clear();
    for (const TWindowRow& row : WindowTable) {
        TWinInfo w;
        w.NameVar = row.Id;
        w.ImageIndex = row.Picture;
        w.ButtonHovered = false;
        // The size comes from the picture in the container at this moment, so a picture replaced
        // later does not move or resize its window until the list is built again.
        const TSurface& picture = MainForm->WinImagesList[row.Picture].Picture;
        // Integer division leaves an odd spare pixel on the right or bottom: in a frame 800 wide,
        // a picture 301 wide starts at (800 - 301) / 2 = 249 and has 250 pixels to its right.
        w.Rect = Bounds((FrameWidth - picture.Width()) / 2, (FrameHeight - picture.Height()) / 2,
                        picture.Width(), picture.Height());
        // The window's id and rectangle must be set by now, since the id picks the rows and the
        // rectangle shifts them. The options window starts on page 1; the other windows ignore the
        // page number.
        BuildWindowButtons(w, 1);
        Windows.push_back(std::move(w));
    }
}

// Replaces the whole button list, so it can be called again for the same window to switch the
// options page. The new buttons all start as not hovered.
void TWinOperation::BuildWindowButtons(TWinInfo& window, int optionsPage) {
    window.Buttons.clear();
    for (const TButtonRow& row : ButtonRows(window.NameVar, optionsPage)) {
        TWinButton b;
        b.Id = row.Id;
        b.HighlightImage = row.Highlight;
        b.Hovered = false;
        // A row holds edge positions, not a width and height, so left and right both shift by the
        // window's Left, and top and bottom by its Top. With a window at 250, 200 the row {79,
        // 130, 139, 157} becomes {329, 330, 389, 357}, still with inclusive edges.
        b.Rect = {window.Rect.Left + row.Rect.Left, window.Rect.Top + row.Rect.Top,
                  window.Rect.Left + row.Rect.Right, window.Rect.Top + row.Rect.Bottom};
        window.Buttons.push_back(b);
    }
}

// The pointer leads into Windows itself, so changes through it alter the stored window, and it
// holds until that list is rebuilt or grows.
TWinInfo* TWinOperation::FindWindow(std::uint8_t id) {
    for (TWinInfo& w : Windows)
        if (w.NameVar == id) return &w;
    // An id that has no row in WindowTable ends here, so callers must be ready for null.
    return nullptr;
}

std::string StartUpPictureFileName(const TStartUpPicture& picture) {
    // File 69 gives data\data69.dtx, a relative name. The PNG branch of the loader resolves it
    // against AppPath, while the other branch passes it on as it is.
    return "data\\data" + std::to_string(picture.File) + ".dtx";
}

void TWinOperation::LoadStartUpPictures() {
    for (const TStartUpPicture& p : StartUpPictures) {
        // A reference to the main form's own item, so assigning its Picture below changes what the
        // rest of the program draws.
        TImageItem& item = MainForm->PictureContainer(p.Container)[p.Index];
        const std::string fileName = StartUpPictureFileName(p);
        if (p.Container == TPictureContainer::PngImageCollection) {
            // The help pages are plain PNG files that the PNG item reads itself.
            auto logName = [&] { return "InitWindows, " + fileName; };
            // Each help page has a guard of its own inside the one of InitWindows, so a page that
            // fails is logged under its file name and the loop goes on. The assignment happens
            // after the load has returned, so a failed page keeps the picture it had.
            Guarded(logName,
                    [&] { item.Picture = LoadPngFilePrefetched(fileName, ResolvePath(AppPath, fileName)); });
            continue;
        }
        // LoadDIB is emptied first: a file that fails to load must leave its item as the form
        // had it, not hand it the picture of the file before.
        LoadDIB->Surface = TSurface{};
        Common->LoadDIBFromFile(LoadDIB.get(), fileName);
        // Moving hands the pixels over without copying them. What is left in LoadDIB is not to be
        // relied on, which is one more reason for the reset at the start of each pass.
        if (!LoadDIB->Surface.Empty()) item.Picture = std::move(LoadDIB->Surface);
    }
}
