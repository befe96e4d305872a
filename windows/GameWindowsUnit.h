// The game windows: the screens (logo, main menu, name entry, level pack), the dialog windows,
// the help pages and the hint bubble.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/BoardTypes.h"
#include "core/CommonUnit.h"
#include "core/EffectRecord.h"
#include "core/PictureItems.h"
#include "core/PlayerRecords.h"
#include "platform/Graphics.h"
#include "platform/Region.h"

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

// One animated example of a help page (or of the level-start hint at stage 3): a figure of three
// rhombs and a handful of still rhombs, each with a step track run by its own opcode script.
// Rhomb positions (Cell) are the top-left pixels of their pictures relative to the window's
// top-left corner, not board cells. Every field is a value: a copy shares nothing with its source.
struct TAnimationEffect {
    std::uint8_t Idle = 1;          // no example is set up, nothing runs
    std::uint8_t CurExampleN = 0;   // the page's example that runs (page 0: 1..3, 1: 1..2, 2: 1)
    std::uint8_t CloneStepDone = 0; // the game core sets it when a help clone piece lands
    TFreeRhombs FigureRhombs;       // P0, P1, P2
    TFreeRhombs BoardRhombs;        // B0, B1, ...
    // This example's own copy of the scripts: the cloner examples patch their third opcode.
    std::vector<std::uint8_t> FigureScript;
    std::vector<std::uint8_t> BoardScript;
    // ID the step (from 1), StepCount the script's length, Finished the step is done; Alpha;
    // Target the total distance slid (X) and fallen (Y) when the step ends, counted, as OffsetX
    // and OffsetY are, from the start of the example or of its second figure; Int3, Int4 the
    // figure's drawn offset; NextTime the end of a wait; Var1 255: the figure's next wait also
    // ends the board's.
    TEffectRecord FigureEff;
    TEffectRecord BoardEff;
    std::int32_t MaxAlpha = 220; // where a fade-in stops: 180 behind the level-start hint box
};

struct THelpState {
    bool ShowHelp = false;             // the live help switch (option "ShowHelp")
    bool InGame = false;               // opened at a level start: no Credits button
    int PageNdx = 0;                   // the help page shown, kept while the credits show
    bool CreditsShown = false;         // the credits page is shown
    std::unique_ptr<TSurface> Surface; // the help window's picture with its page (white is see-through)
    std::uint8_t Variant = 1;          // page 2: which of its two examples runs now
    TAnimationEffect Anim;             // the example that runs now
};

// The hint bubble drawn next to the cursor. Rebuild arms it: a call of CreateGameHint takes
// effect only once per stay on a control.
struct THint {
    bool Visible = false;
    std::string Text; // the text the bubble picture shows now
    bool Rebuild = false;
    std::unique_ptr<TSurface> Surface;
};

// One button of the main menu: a picture whose mask's black pixels are its clickable shape.
struct TMenuItem {
    std::uint8_t Id = 0; // 1 Play, 2 Quit, 3 Help, 4 High scores, 5 Options; 255 none
    std::uint8_t NormalImage = 0;
    std::uint8_t HighlightImage = 0;
    std::shared_ptr<const TDIB> Mask; // shared by the copies in Highlighted
    TRect Rect;                       // right and bottom excluded
};
enum : std::uint8_t {
    MI_PLAY = 1,
    MI_QUIT = 2,
    MI_HELP = 3,
    MI_HIGHSCORES = 4,
    MI_OPTIONS = 5,
    MI_NONE = 255,
};

// The main menu's states (MainMenu.eff.Var1) and the logo's (LogoEff.Var1).
enum : std::int16_t {
    MM_LOADING = 1,
    MM_FADEIN = 2,
    MM_FADEOUT = 3,
    MM_ACTIVE = 4,
};
enum : std::int16_t {
    LOGO_SHOWN = 1,
    LOGO_FADEOUT = 2,
};

class TWinOperation {
  public:
    bool WinExists = false;
    TWinInfo CurWindow;
    bool ShowNewHighScore = false;
    int NewHighScoreIndex = -1;
    THelpState Help;
    // What the help's examples borrow from the game while the window is shown, given back when
    // it closes: the flying clone pieces with their counter, the super-disk flag and the board.
    TEffsArray SavedCloneEffects;
    std::int16_t SavedCloneCount = 0;
    std::uint8_t SavedClonePiecesExpected = 0;
    std::uint8_t SavedClonePiecesLanded = 0;
    bool SavedSuperRhombDone = false;
    bool CloneSaved = false;
    bool BoardSaved = false;
    TGameField SavedBoard{};
    // Positions in the rhomb sprites of the two sprites that help page 2 adds.
    std::int32_t MTTSpriteIndex = -1;
    std::int32_t MTTBombSpriteIndex = -1;
    // Page 2 keeps its two examples here between their turns, by Variant (1 and 2; 0 unused).
    std::array<TAnimationEffect, 3> VariantStore;

    // ===== Screens and their surfaces ==========================================================
    TEffectRecord LogoEff; // the logo's state record: Var1 is 1 while the logo is fully shown
    THint Hint;
    // Shows the hint bubble for Text while the mouse rests on a control that has one.
    void CreateGameHint(const std::string& Text);
    std::unique_ptr<TSurface> MenuBackSurface; // the main menu's background
    std::unique_ptr<TSurface> WinBackSurface;  // the backdrop behind a dialog window
    std::unique_ptr<TDIB> MenuBackDIB;
    std::unique_ptr<TDIB> SnapshotDIB;
    std::unique_ptr<TDIB> LoadDIB;
    std::unique_ptr<TDIB> WorkDIB; // the main menu's loading passes pictures through it

    // ===== Main menu ===============================================================================
    struct TMainMenu {
        std::vector<TMenuItem> Items; // in the order of their ids
        TMenuItem Highlighted;        // a copy of the highlighted item; Id MI_NONE for none
        // Var1 the state (MM_*); Var2 255: the high-score window opens when the fade-in ends;
        // Frame the loading progress 0, 3, 7, 10, then 100 once the menu is active.
        TEffectRecord eff;
    };
    TMainMenu MainMenu;

    // ===== Name entry ============================================================================
    // The name-entry block's state: Finished 1 while the screen is not running; Var1 1 active,
    // 2 fading out; Var2 the next action (1 main menu, 3 level pack, 4 the saved game); Text the
    // typed name and DIB its picture; Surface the composed block (fuchsia key) at (Int7, Int8);
    // Int9 and Int10 the caret's x offset and height; Rect1 Enter, Rect2 Back (screen, inclusive);
    // StateFlag and StateFlag2 their hover (StateFlag is the fade clock's flag while fading);
    // Step the caret phase; NextTime the caret and fade timer; Alpha the fade.
    TEffectRecord EnterNameBlock;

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

    // ===== Dialog windows as InitWindows builds them (windows/InitWindows.cpp) =================
    std::vector<TWinInfo> Windows; // one entry per window id, in id order
    void BuildWindows();
    // The window entry of that id, or null.
    TWinInfo* FindWindow(std::uint8_t id);
    // Gives the window its buttons from its rows (the options window: those of optionsPage),
    // moved to the window's place.
    static void BuildWindowButtons(TWinInfo& window, int optionsPage);

    // ===== Window framework (windows/WindowFramework.cpp) ========================================
    bool HasPrevWindow = false; // PrevWindow reopens when the shown window closes
    TWinInfo PrevWindow;        // the window under a nested one
    // Opens a window; snapshot darkens a copy of the screen as its backdrop (opened from a
    // screen), otherwise the screen is kept as it is (opened from another window).
    void DisplayWindow(std::uint8_t id, bool snapshot);
    void CloseWindow(std::uint8_t id);
    void RenderAndOperateWindows(double dt);
    void OperateMouseDown(int x, int y, std::uint8_t button);
    void OperateKeyPress(char& key);
    // Esc in the game: the game menu over the paused game, the cursor on its middle.
    void OpenGameMenu();

  private:
    void TakeBackdrop(bool snapshot, bool nested);
    void HoverWindowButtons();

  public:
    // ===== Dialog windows (windows/Dialogs.cpp) ================================================
    // The shown window's own content, step 4 of RenderAndOperateWindows, by CurWindow.NameVar.
    void RenderWindowContent(double dt);
    // The action of the shown window's button buttonId; called on a left press while a button of
    // that window is hovered.
    void OperateWindowButton(std::uint8_t buttonId);
    // Turns the options window to its other page: its buttons are rebuilt for that page and, on
    // page 1, the knobs are placed again from the volumes.
    void SwitchOptionsPage();
    // The options window's knobs from the music and effects volumes (at start-up and on page 1).
    void PlaceOptionsKnobs();
    void RenderOptionsWindow();
    void OperateOptionsButton(std::uint8_t buttonId);
    // The knob of slider button 6 (music) or 7 (effects) to the mouse, the volume with it.
    void MoveOptionsKnob(std::uint8_t sliderId);
    void RenderHighScores();
    void OperateGameMenuButton(std::uint8_t buttonId);
    // The congratulations window's OK, and its Esc: the menu fades in, with the high-score table
    // after it when the game entered the table.
    void CloseCongratulations();
    int MusicKnobOffset = 0; // 0..110 pixels along the music slider
    int SoundKnobOffset = 0; // 0..110 pixels along the effects slider
    TPoint MusicKnobPos;     // top-left of the music knob's picture on the screen
    TPoint SoundKnobPos;

    // ===== Logo and main menu (windows/LogoAndMainMenu.cpp) =======================================
    void StartLogo();
    void StartLogoFadeOut();
    void RenderAndOperateOVLOGO(double dt);
    void BuildMainMenuItems();
    void StartMainMenuLoading();
    void StartMainMenuFadeIn();
    void StartMainMenuFadeOut();
    void RenderAndOperateMainMenu(double dt);
    void CalcHighlightedMenuItem();
    void DrawMainMenuBackground();
    void OperateMainMenuKeyDown(int& key);
    void MainMenuMouseDown(); // a left press on the main menu

  private:
    void RunMainMenuLoading();
    void LoadMenuTimePictures();
    void RunMainMenuFadeIn(double dt);
    void RunMainMenuFadeOut(double dt);
    void RunActiveMainMenu();

  public:
    // ===== Name entry (windows/EnterName.cpp) =====================================================
    // One listed player of the block; the rectangles are screen coordinates, edges inclusive.
    struct TSavedNameEntry {
        TPlayerRecord PlayerCopy;
        TRect NameRect;
        TRect DeleteRect;
        bool NameHovered = false;
        bool DeleteHovered = false;
    };
    // One award cup beside a listed name: Kind 1..4 small blue, green, yellow, red; 5..8 large
    // ones in the same colours; drawn as PngImageCollection item Kind + 31 into Rect.
    struct TAwardCup {
        std::uint8_t Kind = 0;
        TRect Rect;
        bool Hovered = false;
    };
    std::vector<TSavedNameEntry> SavedNameEntries; // in player order
    std::uint8_t DeleteIndex = 0;                  // the entry whose delete button was pressed
    // The cups of each listed player, in player order; a player without cups has an empty list.
    std::vector<std::vector<TAwardCup>> AwardCups;
    std::unique_ptr<TSurface> EnterNameSurface; // EnterNameBlock.Surface
    // What the screen before the name entry left on the display, undarkened: the block is drawn
    // over it, so neither a dialog's darkened backdrop nor a shrunken block stays around it.
    std::unique_ptr<TSurface> EnterNameBackdrop;

    // The cup kinds earned with s open stages: small cups for completed stages, every four of
    // them a large cup, the four large cups once the game is completed. s is taken as 1..16.
    static std::vector<std::uint8_t> AwardCupKinds(int maxStage, bool completed);
    // A typed character the name may take: printable, drawn by the font, and safe in the options
    // file (no "[", no "=").
    static bool NameCharAllowed(unsigned char c);
    void CreateAndStartEnterNameBlock();
    void DeletePlayer(std::uint8_t index); // removes a listed player and rebuilds the block
    void RenderAndOperateEnterNameBlock(double dt);
    // Ends the screen with a fade and then action: 1 main menu, 3 level pack, 4 the saved game
    // in the saved-game area; flag has no effect on the screen.
    void StartEnterNameBlockFadeOut(std::uint8_t action, bool flag);
    void EnterTypedName();                          // Enter on the typed name
    void ChoosePlayer(const TPlayerRecord& player); // a listed player chosen: a saved game asks first
    void EnterNameMouseDown();                      // a left press on the name-entry screen
    void EnterNameKeyPress(char& key);              // a character key on the name-entry screen

    // ===== Level pack (windows/LevelPack.cpp) =====================================================
    // The stage chooser. eff: Finished 1 while the screen is not running; Var1 1 active, 2 cells
    // opening, 3 fading out, 4 fading in; Var2 the next action (2 name entry, 4 a game); Alpha,
    // StateFlag and NextTime the fade clock; Surface the screen picture. CellNumber: the number
    // shown in the hovered cell (Finished 1 none, Var1 the cell, Int7/Int8 its top-left).
    struct TLevelPack {
        TEffectRecord eff;
        TEffectRecord CellNumber;
        std::uint8_t HoveredCell = 0;       // 1..16, 0 none
        std::uint8_t HoveredDifficulty = 0; // 1..3, 0 none
        bool BackHovered = false;
    };
    // One opening cell: eff.Frame is the lids' travel in pixels, eff.NextTime its start.
    struct TOpenCellEffect {
        TEffectRecord eff;
        TPoint ImagePos, LidUpPos, LidRightPos, LidDownPos, LidLeftPos, BorderPos;
        TSurface BorderSurface; // the backdrop round the cell, white where the cell shows through
    };
    TLevelPack LevelPack;
    std::vector<TOpenCellEffect> OpenCellEffects; // one per open cell, in cell order
    int OpenCellCount = 0;                        // cells still opening
    std::vector<TPolygonRegion> CellRegions;      // one per open cell
    std::unique_ptr<TSurface> LevelPackSurface;   // LevelPack.eff.Surface

    void CreateLevelPackScreen();
    void StartLevelPackCellOpening();
    void SelectLevelPackCell(std::uint8_t cell);     // shows the number of a newly hovered cell
    void StartLevelPackFadeOut(std::uint8_t action); // 2 back to the name entry, 4 a game
    void RenderAndOperateLevelPack(double dt);
    void ResetLevelPackSurface(); // the backdrop with the chosen difficulty lit
    void OpenCells(double dt);    // a frame of state 2
    void OperateLevelPackHover();
    void DrawLevelPackHover(TSurface& target);
    void LevelPackMouseDown();         // a left press on the level pack screen
    void LevelPackKeyPress(char& key); // a character key on the level pack screen

    // ===== Help window (windows/HelpWindow.cpp) and its examples ==================================
    // Opened from the main menu (0, true, false), the game menu (0, false, false: nested in it)
    // and at the first level of a new game (0, true, true).
    void OpenHelpWindow(std::uint8_t page, bool snapshot, bool inGame);
    // Page 0, 1 or 2, or the credits for HelpCreditsPage; any other value shows page 0.
    void CreateHelpPage(std::uint8_t page);
    // The help window's Close button and Esc: closes it and gives back the game state that its
    // examples took aside.
    void CloseHelpWindow();
    // Removes every record of the help window (Mode 9) from the game core's effect lists.
    void ClearHelpEffects();
    static void DeleteHelpEffects(TEffsArray& effs, std::int16_t* count);
    void RenderHelpWindow(double dt);              // the help window's share of every frame
    void OperateHelpButton(std::uint8_t buttonId); // a press on one of its buttons

    // ----- The examples' engine (windows/AnimExamples.cpp) --------------------------------------
    // Sets up example n of the page in Help.PageNdx (page 2: of Help.Variant) in Help.Anim; an n
    // beyond the page's examples starts its first. Another page leaves Anim idle.
    void InitAnimEffect(std::uint8_t example);
    // The page-2 example of that variant in the game, behind the stage-3 level-start hint box.
    void StartInGameAnimEffect(std::uint8_t variant);
    // Advances Help.Anim by the frame time and draws it; an example that ends starts the next.
    void OperateAnimEffect(double frameTime);
    // Fills the rhombs from a template's rows, one rhomb a row, with each kind's animation start.
    struct TAnimTemplateRow {
        std::int32_t X, Y;
        std::uint8_t Kind, Colour;
    };
    static void FillAnimRhombs(TFreeRhombs& rhombs, const std::vector<TAnimTemplateRow>& rows);
    static void ResetAnimEffectStep(TEffectRecord& track);
    // Animates the rhombs by dt and draws them at their window positions moved by (offX, offY),
    // blended with alpha when useAlpha, else plainly.
    void ShowAnimRhombs(TFreeRhombs& rhombs, int offX, int offY, bool useAlpha, int alpha, double dt);

    // ----- The examples' choreography (windows/AnimChoreography.cpp) ------------------------------
    // What figure step Help.Anim.FigureEff.ID of the running example sets up as it begins.
    void SetUpAnimStep();
    // The cloner examples' run on the game's own board: the board and the clone pieces taken aside
    // once per opening, the cloner's board written onto the cells, a green cloner landed on it.
    void RunCloneEffectHelp();
};

inline constexpr std::uint8_t HelpCreditsPage = 255;

// One row of the start-up loading table: "data\dataN.dtx" into a container's item.
struct TStartUpPicture {
    int File;
    TPictureContainer Container;
    int Index;
};
extern const TStartUpPicture StartUpPictures[];
extern const int StartUpPictureCount;
// "data\dataN.dtx" of a row.
std::string StartUpPictureFileName(const TStartUpPicture& picture);

// ===== Idioms every screen and window shares (windows/WindowFramework.cpp) =====================

// The fade clock: Alpha moves by 900 x dt towards goal (0 or 255, clamped there) at most once in
// each 15 ms period; the operation that starts a fade sets NextTime a little ahead and StateFlag 1.
void RunFadeClock(TEffectRecord& fade, double dt, double goal);
// The mouse refresh after a window opens or closes or a screen becomes active: the next frame
// sees a movement and recomputes every hover state.
void RefreshMousePos();
// The windows' hit test: all four edges belong to the rectangle.
bool PointInRectInclusive(TPoint p, const TRect& r);

// The level pack's cell n (1..16, stage n) as a region, and its top corner.
TPolygonRegion LevelPackCellRegion(int cell);
TPoint LevelPackCellTop(int cell);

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
