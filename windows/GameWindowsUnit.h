// The game windows: the screens (logo, main menu, name entry, level pack), the dialog windows,
// the help pages and the hint bubble.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/EffectRecord.h"
#include "platform/Graphics.h"
#include "shell/PictureCatalogue.h"

// Window ids (TWinInfo::NameVar); 0 means no window.
enum : std::uint8_t {
    WN_NONE = 0,
    WN_AREYOUSUREQUIT = 1,
    WN_AREYOUSUREDELETETHISPLAYER = 2,
    WN_UNABLETOCREATENEWPLAYER = 3,
    WN_OPTIONS = 4,
    WN_HIGHSCORES = 5,
    WN_DELETEHIGHSCORESLIST = 6,
    WN_CONTINUESAVEDGAME = 7,
    WN_GAMEMENU = 8,
    WN_HELP = 9,
    WN_CONGRATULATIONS = 11,
};

struct TWinInfo {
    std::uint8_t NameVar = WN_NONE;
    int PageValue = 0;
    TRect Rect; // the window's place on the screen
};

struct THelpState {
    bool ShowHelp = false; // the live help switch (option "ShowHelp")
};

// The hint bubble drawn next to the cursor.
struct THint {
    bool Visible = false;
    bool Rebuild = false;
    std::unique_ptr<TSurface> Surface;
};

class TWinOperation {
  public:
    bool WinExists = false;
    TWinInfo CurWindow;
    bool ClicksAllowed = true;
    bool ShowNewHighScore = false;
    int NewHighScoreIndex = -1;
    THelpState Help;

    // ===== Screens and their surfaces ==========================================================
    TEffectRecord LogoEff; // the logo's state record: Var1 is 1 while the logo is fully shown
    THint Hint;
    std::unique_ptr<TSurface> MenuBackSurface; // the main menu's background
    std::unique_ptr<TSurface> WinBackSurface;  // the backdrop behind a dialog window
    std::unique_ptr<TDIB> MenuBackDIB;
    std::unique_ptr<TDIB> SnapshotDIB;
    std::unique_ptr<TDIB> LoadDIB;
    std::unique_ptr<TDIB> WorkDIB; // the main menu's loading passes pictures through it

    // ===== Main menu ===============================================================================
    struct TMainMenu {
        TEffectRecord eff; // Var2 255: the high-score window opens when the fade-in ends
    };
    TMainMenu MainMenu;
    void StartMainMenuFadeIn();

    // ===== Name entry ============================================================================
    TEffectRecord EnterNameBlock; // the name-entry block's state: Text is the name being typed

    // ===== Text bitmaps ==========================================================================
    // Renders Text into a smoothed picture (Kind 1: the typed name, which also places the caret
    // and is kept under 145 pixels; other kinds: a score panel text). DIB is refilled in place,
    // or pointed at a new picture kept for the run when it is null; Size gets the text's extent.
    void BlurTextDIB(std::string Text, TDIB*& DIB, TPoint& Size, std::uint8_t Kind);
    std::vector<std::unique_ptr<TDIB>> TextDIBs; // the pictures BlurTextDIB made

    // ===== Start-up pictures ===================================================================
    void LoadStartUpPictures(); // InitWindows' loading of the data files into the form's items

    void InitWindows();
    // ===== Help window and its examples =======================================================
    void OpenHelpWindow(std::uint8_t page, bool snapshot, bool inGame);
    void ClearHelpEffects();
    void StartInGameAnimEffect(std::uint8_t example);
    void OperateAnimEffect(double frameTime);
    void FreeResources();
    void DisplayWindow(std::uint8_t id, bool snapshot);
    void RenderAndOperateWindows(double dt);
    void RenderAndOperateOVLOGO(double dt);
    void RenderAndOperateMainMenu(double dt);
    void RenderAndOperateEnterNameBlock(double dt);
    void RenderAndOperateLevelPack(double dt);
    void StartLogo();
    void StartLogoFadeOut();
    void OperateMainMenuKeyDown(int& key);
    void OperateKeyPress(char& key);
    void OperateMouseDown(int x, int y, std::uint8_t button);
};

// One row of the start-up loading table: "data\dataN.dtx" into a container's item.
struct TStartUpPicture {
    int File;
    TPictureContainer Container;
    int Index;
};
extern const TStartUpPicture StartUpPictures[];
extern const int StartUpPictureCount;

// Mouse buttons as OperateMouseDown receives them.
enum : std::uint8_t { MB_LEFT = 0, MB_RIGHT = 1, MB_MIDDLE = 2 };

// The cursor in game coordinates, its value of the previous pass and whether the two differ;
// written once per pass by the main loop.
extern TPoint MousePos;
extern TPoint PrevMousePos;
extern bool MouseMoved;
// 1 pressed (set by the windows), 2 released (set by the shell).
extern std::uint8_t MouseButtonState;

extern TWinOperation* WinOperation;
