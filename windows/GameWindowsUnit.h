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

// One button of a dialog window; Rect is in screen coordinates, all four edges inclusive.
struct TWinButton {
    std::uint8_t Id = 0;
    TRect Rect;
    bool Hovered = false;
    std::uint8_t HighlightImage = 0; // WinImagesList item drawn over the hovered button
};

// One dialog window as InitWindows builds it; CurWindow and PrevWindow are copies of these.
struct TWinInfo {
    std::uint8_t NameVar = WN_NONE;
    TRect Rect;                  // the window's place on the screen (right and bottom inclusive)
    std::uint8_t ImageIndex = 0; // WinImagesList item of the window picture
    std::vector<TWinButton> Buttons;
    TWinButton HoverButton;    // the button under the mouse as the last hover scan found it
    bool ClicksAllowed = true; // false while a press that opened the window is still held
    bool ButtonHovered = false;
    TEffectRecord eff; // per-window state (the high-score table's jitter)
    int PageValue = 0; // options: page 1 or 2; congratulations: the difficulty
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
    void FreeResources();

    // ===== Window framework (windows/WindowFramework.cpp) ========================================
    void DisplayWindow(std::uint8_t id, bool snapshot);
    void CloseWindow(std::uint8_t id);
    void RenderAndOperateWindows(double dt);
    void OperateMouseDown(int x, int y, std::uint8_t button);
    void OperateKeyPress(char& key);

    // ===== Dialog windows (windows/Dialogs.cpp) ================================================
    // The shown window's own content, step 4 of RenderAndOperateWindows, by CurWindow.NameVar.
    void RenderWindowContent(double dt);
    // The action of the shown window's button buttonId; called on a left press while a button of
    // that window is hovered.
    void OperateWindowButton(std::uint8_t buttonId);

    // ===== Logo and main menu (windows/LogoAndMainMenu.cpp) =======================================
    void StartLogo();
    void StartLogoFadeOut();
    void RenderAndOperateOVLOGO(double dt);
    void StartMainMenuFadeIn();
    void RenderAndOperateMainMenu(double dt);
    void OperateMainMenuKeyDown(int& key);

    // ===== Name entry (windows/EnterName.cpp) =====================================================
    void CreateAndStartEnterNameBlock();
    void RenderAndOperateEnterNameBlock(double dt);
    void EnterNameMouseDown();         // a left press on the name-entry screen
    void EnterNameKeyPress(char& key); // a character key on the name-entry screen

    // ===== Level pack (windows/LevelPack.cpp) =====================================================
    void CreateLevelPackScreen();
    void RenderAndOperateLevelPack(double dt);
    void LevelPackMouseDown();         // a left press on the level pack screen
    void LevelPackKeyPress(char& key); // a character key on the level pack screen

    // ===== Help window and its examples ===========================================================
    void OpenHelpWindow(std::uint8_t page, bool snapshot, bool inGame);
    void ClearHelpEffects();
    void StartInGameAnimEffect(std::uint8_t example);
    void OperateAnimEffect(double frameTime);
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
