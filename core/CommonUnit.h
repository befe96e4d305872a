// The game core: the one game object TCommon and the types of the board.
//
// TCommon is a plain class: one instance (the global Common) lives for the whole run and holds
// the board, the falling figure, the effect lists, the level data, the options, the players, the
// scores, the statistics and the logs. Its state is declared below area by area, each area next
// to the operations that own it; the operations live in one .cpp per area (core/<Area>.cpp).
//
// Every operation catches any failure of its own body, logs its own name through LogError and
// returns normally, so one broken step never stops the game (core/Guarded.h).
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BoardTypes.h"
#include "core/EffectRecord.h"
#include "core/FallFigure.h"
#include "core/LevelRecord.h"
#include "core/PlayerRecords.h"
#include "core/Random.h"
#include "core/SavedGameRecord.h"
#include "platform/Graphics.h"

// The sections of a tick's CalcEffects, in the order they run; the numbers are what
// EffectSectionLog records (22 is free).
enum TEffectSection : int {
    CE_EXPLOSIONS = 1,
    CE_TEXTS = 2,
    CE_FIELDDROP = 3,
    CE_SPEEDUPTIMER = 4,
    CE_DOWNDROP = 5,
    CE_LEVELEND = 6,
    CE_COUNTERBAR = 7,
    CE_LIGHTNING = 8,
    CE_MTTSPLINTERS = 9,
    CE_STAGESPLINTERS = 10,
    CE_TRGSPLINTERS = 11,
    CE_ARMOUREDSPLINTERS = 12,
    CE_PROTECTORGLOW = 13,
    CE_PROTFB = 14,
    CE_PROTFBEXHAUST = 15,
    CE_TRGROTATION = 16,
    CE_TRGROTATIONTIMER = 17,
    CE_CLONEPIECES = 18,
    CE_CLONEPULSE = 19,
    CE_SUPERRHOMB = 20,
    CE_EXHAUST = 21,
    CE_LINECHECKTIMER = 23,
    CE_NEXTFIGURETIMER = 24,
    CE_FPSSTAT = 25,
    CE_HINTBOX = 26,
    CE_FINALE = 27,
};

// The steps of RenderObjects, in the order they draw; the numbers are what RenderTrace records.
enum TRenderStep : int {
    RS_BOARD = 1,
    RS_RHOMBSPRITES = 2,
    RS_MOVINGBLOCKS = 3,
    RS_TRGROTATION = 4,
    RS_HINTGLOW = 5,
    RS_FALLFIGURE = 6,
    RS_CLONEPULSE = 7,
    RS_SUPERRHOMB = 8,
    RS_HINTBOX = 9,
    RS_EXPLOSIONS = 10,
    RS_RISINGTEXTS = 11,
    RS_FIELDDROP = 12,
    RS_DOWNDROP = 13,
    RS_COUNTERBAR = 14,
    RS_LIGHTNING = 15,
    RS_MTTSPLINTERS = 16,
    RS_TRGSPLINTERS = 17,
    RS_ARMOUREDSPLINTERS = 18,
    RS_PROTECTORGLOW = 19,
    RS_PROTFB = 20,
    RS_PROTFBEXHAUST = 21,
    RS_GAMEOVER = 22,
    RS_CLONEPIECES = 23,
    RS_EXHAUST = 24,
    RS_LEVELEND = 25,
    RS_STAGESPLINTERS = 26,
    RS_FINALEEND = 27,
};

// One rhomb taken off the board: a block's member, a bomb chain's member, a landing hint entry.
struct TRhombInfo {
    std::uint8_t Colour = 0;
    std::uint8_t Kind = 0;
    TPoint Cell; // the board cell it was taken from (X column, Y row); kept while it moves
    std::uint8_t InList = 0;
    // The animation of an animated kind while it is off the board: a copy of its sprite record,
    // handed back to the new sprite where it comes to rest.
    TEffectRecord eff{};
};
using TFreeRhombs = std::vector<TRhombInfo>;

// A group of rhombs lifted off the board that falls, slides or rises as one. The offsets are in
// pixels from the cells the rhombs were taken from.
struct TRhombBlock {
    TFreeRhombs Rhombs;
    std::uint8_t Active = 0; // 1 while it moves
    double OffsetX = 0;
    double OffsetY = 0;
    double PrevOffsetX = 0; // the offsets before the last step
    double PrevOffsetY = 0;
    double Speed = 0; // px/s gained by acceleration, on top of the start speed
};

// Screen type values of TCommon::ScreenType.
enum : std::uint8_t {
    ST_MAINMENU = 1,
    ST_NAMEENTRY = 2,
    ST_LEVELPACK = 3,
    ST_GAME = 4,
    ST_LOGO = 5,
};

// Cursor sprite values of TCommon::CursorKind.
enum : std::uint8_t {
    CK_NONE = 0,
    CK_ARROW = 1,
    CK_HOVER = 2,
};

// How a level's statistics record is closed (CloseLevelStat).
enum : std::uint8_t {
    LCT_SUCC = 1,
    LCT_FAIL = 2,
    LCT_EXIT = 3,
};

// How a level ended (TLevelEndDeceleration::EndType); 255 while none has.
enum : std::uint8_t {
    LE_LEVELCOMPLETE = 1,
    LE_LIFELOST = 2,
    LE_STAGECOMPLETE = 3,
    LE_GAMEOVER = 4,
};

class TCommon {
  public:
    // ===== Screen selection and cursor =====================================================
    std::uint8_t CursorKind = 0;
    std::uint8_t ScreenType = 0;

    // ===== Display depth in use =================================================================
    int RealColorDepth = 0;

    // ===== Finale shake offset ==================================================================
    TPoint ShakeOffset;

    // ===== Logo request =========================================================================
    std::uint8_t LogoPending = 0;

    // ===== Frame clock ==========================================================================
    // Written by the main loop once per pass, after the message pump; differences are unsigned.
    std::uint32_t CurTime = 0;

    // ===== Level play time ======================================================================
    // While the stage clock runs, the time since the play clock's base is added to the stage's
    // and the level's play time, and the base moves on to now.
    void UpdatePlayTime();
    void ResetPlayTimeBase();
    std::uint32_t PlayTimeBase = 0;  // CurTime when the play clock last restarted
    std::uint32_t LevelPlayTime = 0; // ms played in the current level

    // ===== Options ("config.txt") ===============================================================
    static constexpr std::size_t CurPlayerLength = 20;
    static constexpr std::size_t ColorDepthLength = 10;
    std::string CurPlayer;               // at most 20 characters
    std::uint8_t MusicVolume = 0;        // percent
    std::uint8_t SoundEffectsVolume = 0; // percent
    bool FullScreen = false;
    std::string ColorDepth; // at most 10 characters: "DEFAULT" or bits per pixel
    bool ShowPrefWindow = false;
    bool KeyboardControl = false;
    bool MouseControl = false;
    TStringList OptionLines;        // every line of "config.txt", in file order
    bool OptionLinesLoaded = false; // the lines exist: from LoadGameOptions on

    // Mode 1 reads the first item named name into value (empty when there is none, or when the
    // value names a file that does not exist); mode 2 gives every item named name the new value,
    // adding one at the end when there is none. Names are compared with case.
    enum : int { OPT_READ = 1, OPT_WRITE = 2 };
    void GetWriteOptionsItem(const std::string& name, const std::string& newValue, std::string& value,
                             int mode);
    std::string ReadOptionsItem(const std::string& name);
    // The first item's value as it stands, without the file test (a web address has a dot too).
    std::string ReadOptionsText(const std::string& name) const;
    void WriteOptionsItem(const std::string& name, const std::string& newValue);
    void LoadGameOptions();
    void SaveGameOptions();
    // An optional sign and decimal digits, nothing else; very long numbers saturate.
    static bool ParseWholeNumber(const std::string& text, long long& value);

    // ===== Saved games ("sgames.sgx") ===========================================================
    // The game being played is captured into SavedGame at every new figure and at every level
    // end (while SaveAllowed is 1); SavedGames holds every player's saved game, at most one per
    // name, read at start and written back whole by SaveGames and DeleteSavedGame.
    TSavedGameRecord SavedGame;
    std::vector<TSavedGameRecord> SavedGames;
    void PrepareSavedGame();
    // Resumes the game in SavedGame: at a level end's next level, or inside its level.
    void GotoSavedGame();
    // Copies the player's saved game into SavedGame; false (SavedGame untouched) when there is
    // none, or when it does not fit the levels file.
    bool FindSavedGame(const std::string& Name);
    // Removes the player's saved games from the list, and from SavedGame, and writes the file.
    void DeleteSavedGame(const std::string& Name);
    // Drops the saved games of players no longer listed (SavePlayers, after a player is deleted).
    void DeleteUnlistedSavedGames();
    void SaveGames();
    void LoadSavedGames();
    // Why the record cannot be resumed with the levels file loaded now, or "".
    std::string SavedGameLevelsProblem(const TSavedGameRecord& record) const;
    // Steps of the resume.
    void ResumeAtLevelStart();
    void ResumeInsideLevel();
    void RestoreStageCounters(const TSavedGameRecord& record);
    void WriteSavedGamesFile();

    // ===== Stage counters, stage window, combo counting =========================================
    std::uint8_t StageTimerOn = 0; // the stage clock runs
    std::uint8_t ComboArmed = 0;   // set by a landing; the searches after it count as a combo
    std::uint8_t ComboLength = 0;  // searches counted since that landing
    // The stage's counters and its window. eff is the stage-complete window: Finished 1 while
    // hidden; Var1 the tally state (1..8, 255 done), Int1 the value the line counts to, Int2 the
    // value reached, Step the increment; NextTime the earliest start of the next line,
    // NextTime2 of the next count step, NextTime3 this tick's time; Surface the window picture.
    struct TStageStat {
        TEffectRecord eff;
        std::int32_t RhombsDestroyed = 0;
        std::int32_t TargetsDestroyed = 0;
        std::int32_t Combos = 0;
        std::uint8_t MaxCombo = 0;
        std::uint32_t StageTime = 0; // ms played in the stage
        std::uint16_t TimeBonus = 0;
        std::uint32_t StageScore = 0; // the score after the bonus
    };
    TStageStat StageStat;
    // The window's picture, with white as its colour key; StageStat.eff.Surface is its surface.
    std::unique_ptr<TImageItem> StageWindowPicture;
    // Stage limits in seconds for the time bonus, stages 1 to 16.
    static constexpr std::array<std::uint32_t, 16> TimeLimits = {
        360, 600, 600, 700, 600, 900, 2400, 840, 840, 1100, 1100, 1200, 1300, 1400, 1500, 1600};
    void ResetStageStat();
    void InitStageCompleteWindow();
    // 5 points for every whole second under the stage's limit.
    std::uint16_t CalcTimeBonus() const;
    // A tally value written onto the window with a black shadow.
    void DrawStageWindowText(TPoint Pos, const std::string& Text, TColor Colour);
    // One tally step of the shown window (states 1..8).
    void RunStageTally();
    void CompleteTallyLine(int y, const std::string& text, TColor colour);
    void StartTallyLine(std::int32_t target);
    void DrawStageCup();

    // ===== Players, award cups, current player, high scores ====================================
    std::vector<TPlayerRecord> Players;       // file order, at most nine
    TPlayerRecord Player;                     // the current player: a copy, written back by SavePlayers
    std::vector<THighScoreRecord> HighScores; // at most ten, best first

    void LoadPlayers();
    void SavePlayers();
    void AddPlayer();
    void LoadHighScores();
    void SaveHighScores();
    // The current game's place in the table (0..9), or 255 when it did not enter.
    std::uint8_t AddNewHighScore();
    void ClearHighScores();
    void SortHighScores();

    // ===== Colour-depth list ====================================================================
    // The bit depths above 8 that the display offers, as decimal text, each once, in the order
    // of the display's mode list.
    std::vector<std::string> ColorDepths;
    bool CreateColorDepthArray();
    void SelectNextColorDepth();
    // 1 toggles between full screen and window, 2 applies the colour depth option.
    void ChangeScreenMode(std::uint8_t screenOperType);
    void SetColorDepth();

    // ===== Loop and game flags ==================================================================
    std::uint8_t MainLoopRunning = 0;
    std::uint8_t GameJustBegun = 0;
    std::uint8_t ConfineMouse = 0;
    std::uint8_t GameType = 0; // how the current game began: BG_NEWGAME or BG_SAVEDGAME
    enum : std::uint8_t { BG_NEWGAME = 0, BG_SAVEDGAME = 1 };

    // ===== The board ============================================================================
    // Indexed by row, then column; a cell point's X is the column and its Y the row.
    TGameField GameField{};
    bool GameFieldAllocated = false; // set by the first InitGameFieldCells, kept for the run

    // Bounds-safe cell access: an off-board cell reads as a wall and writes to it are dropped.
    TGameFieldCell& Cell(int row, int col);
    const TGameFieldCell& Cell(int row, int col) const;
    TGameFieldCell& Cell(TPoint cell) { return Cell(cell.Y, cell.X); }
    const TGameFieldCell& Cell(TPoint cell) const { return Cell(cell.Y, cell.X); }
    static bool OnBoard(int row, int col) {
        return row >= 0 && row < FieldRows && col >= 0 && col < FieldCols;
    }
    static bool IsWallCell(int row, int col); // outside the diamond (off-board cells too)
    static bool IsRhombCell(int row, int col) { return ((row + col) & 1) != 0; }

    // Empties every cell (LandingTag stays), then sets the walls and opens the throat.
    void InitGameFieldCells();
    // Top-left pixel of the cell's rhomb picture.
    TPoint CellToScreen(TPoint cell) const;
    // Mode 1: the column of pixel x; mode 2: the row of pixel y (truncated toward zero).
    int ScreenToCell(int pixel, int mode) const;
    // The first row with a rhomb in the columns startColumn..30 - startColumn; 28 when none.
    std::uint8_t FindTopRhombRow(int startColumn) const;
    // Takes the rhomb off the cell; Wall and LandingTag stay.
    void ClearFieldCell(TPoint cell);

    // ===== Board surfaces and backgrounds =======================================================
    // Surfaces are absent until the first display initialisation; each has a picture copy that
    // rebuilds it when the display is re-created.
    std::unique_ptr<TSurface> FieldSurface;
    std::unique_ptr<TDIB> FieldSaveDIB;
    std::unique_ptr<TSurface> BoardUpMaskSurface;
    std::unique_ptr<TDIB> BoardUpMaskSaveDIB;
    std::array<std::unique_ptr<TDIB>, 4> Backgrounds;
    // Top-left pixel of the remaining-target bar on the board surface.
    static constexpr TPoint CounterBarOrigin{45, 128};
    // The 504 x 504 square of the screen the rhombs can occupy: FieldOrigin + two cells.
    static constexpr TRect BoardArea{96, 47, 96 + 504, 47 + 504};
    // The board surface at a level start: background, empty bar, board-up mask overlay.
    void CreateGameField();
    // Paints or erases one resting rhomb; the caller has already changed GameField.
    void WriteRhomb(TPoint cell, std::uint8_t kind, std::uint8_t colour, bool erase);
    void SetBackgroundImage(std::uint8_t index);
    // Repaints the whole board area from GameField and drops sprite and rotation records of
    // cells that have emptied.
    void DeleteRhombs();
    void DrawRhombByType(std::uint8_t kind, std::uint8_t colour, TPoint cell);

    // ===== Falling figure, landing hint, hint box ==============================================
    // The hint box's fade.
    void OperateHintBox(double dt);
    struct THintBox {
        std::uint8_t Active = 0; // the level-start hint box is shown and the level waits
        TEffectRecord eff;
    };
    THintBox HintBox;
    TFallFigure FallFigure;

    // Shapes, creation and speed.
    void SetFallFigureShape(std::uint8_t type, std::uint8_t rotation, bool numbering);
    bool CreateRandomFallFigure(); // false: the figure did not enter and a life is to be taken
    std::int16_t CalcFallSpeed();
    bool IsTargetRhombWalledIn() const;
    void ApplyStageTimeRamps();
    void RestrictFigureColors();
    void ScheduleNextFallFigure(std::uint32_t delay);
    void OperateNextFigureTimer(); // the timed next-figure step of each tick
    void OperateSpeedUpTimer();    // the timed speed-up step of each tick

    // Rotation.
    void RotateFallFigureByKey();
    bool CanRotateFallFigure(std::uint8_t rotation);
    void RotateFallFigure(TFallFigure& figure, std::uint8_t newRotation);

    // Movement and steering.
    bool CanPlaceFallFigure(const TFallFigure& figure, TPoint cellPos) const;
    void SetFallFigurePos(TPoint cellPos);
    void CalcFallFigureScreenPos();
    void MoveFallFigure(std::uint8_t keys, bool mouse, bool fall, double dt);
    void OperateFFFreeMoving(double dt);
    void OperateMouseMove(double dt);
    void CorrectMousePos();
    void WriteFallFigureRhombs();
    // The steering step of each tick while a figure falls: by the main form's key states when a
    // key is held, else by the mouse.
    void SteerFallFigure(double dt);

    // Steps of the operations above.
    bool FallFigureCanEnter() const;
    void WriteFailedEntryIntoBoard();
    static std::uint8_t NextRotation(std::uint8_t rotation);
    bool FigureTurnAllowed() const;
    bool FigureCellsClear(const TFallFigure& figure, const TClearCells& cells) const;
    void TurnFigureCells(TFallFigure& figure, std::uint8_t newRotation);
    void CountFigureRotation();
    enum class TSideStep { Refused, Reached, Stopped };
    TSideStep MoveFallFigureToColumn(int column, int pixelX);
    void FallFigureStep(std::uint8_t keys, double dt);

    // The landing hint: the board rhombs a landing straight down would destroy.
    struct TFFHint {
        std::uint8_t Active = 0;
        std::vector<TRhombInfo> Rhombs; // the figure's rhombs at the cells where they would land
        TEffectRecord eff;              // Alpha: the glow over DestroyList; Var1: its direction
    };
    TFFHint FFHint;
    void CalcFallFigureHint();
    void RemoveHintPoint(TPoint cell);
    void RemoveDuplicateHintPoints();

    // Landing: the figure is written into the board; the run search follows after PauseTime
    // (OperateLineCheckTimer, every tick) or at once for a cloner or a super rhomb.
    void FixFallFigure();
    void TakeLandedFigureOutOfPlay();
    void OperateLineCheckTimer();

    // ===== Colour and kind sets =================================================================
    TByteSet LevelColourSet;
    TByteSet AnimatedKinds;
    TByteSet NoRunKinds;
    TByteSet MTTKinds;
    TByteSet PlainKinds;

    // ===== Work pictures ========================================================================
    std::unique_ptr<TDIB> RhombMaskDIB;
    std::unique_ptr<TDIB> BackgroundDIB;
    std::unique_ptr<TDIB> FieldAreaDIB; // 504 x 504, 24 bits
    std::unique_ptr<TDIB> BoardUpMaskDIB;

    void InitGame();
    void FreeResources();
    void SaveSurfacesToDIBs();
    void LoadSurfacesFromDIBs();
    // Loads a picture data file (a bitmap whose signature is disguised) into picture.
    void LoadDIBFromFile(TDIB* picture, const std::string& fileName);

    // ===== Difficulty factors ===================================================================
    // Normal until a game begins at a known difficulty.
    double SpeedFactor = 1.0;
    double TimeFactor = 1.0;

    // ===== Block state flags ====================================================================
    std::uint8_t WaveTag = 0;
    std::uint8_t FieldChanged = 0;
    std::uint8_t FreeBlocksStopped = 0;
    std::uint8_t LeftBlocksStopped = 0;
    std::uint8_t RightBlocksStopped = 0;

    // ===== Cell size ============================================================================
    int CellWidth = 0;
    int CellHeight = 0;

    // ===== Figure and control flags =============================================================
    std::uint8_t FigureInPlay = 0;
    std::uint8_t SaveAllowed = 0;

    // ===== Free blocks, sliding blocks and settling =============================================
    // Rhombs left hanging fall as rigid blocks; on a board where nothing falls, rhombs on the
    // lowest line of the two lower slopes slide down them as blocks. Each block that comes to rest
    // is written back; the last one of a wave runs the run search.
    TFreeRhombs FreeRhombs;              // every rhomb of every falling block, in the order found
    std::vector<TRhombBlock> FreeBlocks; // empty when nothing falls
    std::uint8_t FreeBlocksStarted = 0;  // a new set was lifted since the latest tick of the fall
    TFreeRhombs LeftSlidRhombs;          // the blocks sliding down-right the lower-left slope
    std::vector<TRhombBlock> LeftSlidBlocks;
    std::uint8_t LeftBlocksStarted = 0;
    TFreeRhombs RightSlidRhombs; // the blocks sliding down-left the lower-right slope
    std::vector<TRhombBlock> RightSlidBlocks;
    std::uint8_t RightBlocksStarted = 0;
    std::uint8_t SlidingBlocksMet = 0; // a left block ran into a right one this tick

    // True when some rhomb hangs free; FreeBlocks then holds its blocks, still on the board.
    bool FoundFreeRhombs();
    void InitFreeRBlocks(); // lifts the blocks just found and sets them falling
    // One tick of the fall, and the landing of a block that met a support.
    void CalcFreeRhombsPos(double dt);
    void FixFreeBlock(TRhombBlock& block);
    // Each finds the blocks of its slope and lifts them; true when it made any.
    bool FoundSlidingRhombs_L();
    bool FoundSlidingRhombs_R();
    void InitSlidingRBlocks_L();
    void InitSlidingRBlocks_R();
    // One tick of each slope's slide, the left one first, and the landings.
    void CalcLeftSlidRhombsPos(double dt);
    void CalcRightSlidRhombsPos(double dt);
    void FixSlidBlock_L(TRhombBlock& block);
    void FixSlidBlock_R(TRhombBlock& block);
    // Draws a moving block at its offsets (each multiplied by its sign: a rising block's OffsetY
    // counts upwards) onto the back buffer, and runs the animations of its rhombs.
    void ShowBlock(TRhombBlock& block, std::int8_t XSign, double dt, std::int8_t YSign);
    void DrawBlockRhomb(std::uint8_t colour, std::uint8_t kind, TPoint pixel, const TEffectRecord& eff);

    // ===== Run, chain and block lists ===========================================================
    // The run search fills DestroyList (a cell may stand in it twice, once per run) and BombChains
    // (each chain begins with the bomb that started it); DestroyAdjacentRhombs empties both.
    using TBombChain = std::vector<TRhombInfo>;
    std::vector<TPoint> DestroyList;
    std::vector<TBombChain> BombChains;
    std::vector<TPoint> BombQueue; // bombs of the chain being built, still to be expanded
    // Explosions that will clear a rhomb, queued by the latest destruction, and those started
    // since the latest search; the board is settled again when they meet.
    std::int16_t ExplosionsExpected = 0;
    std::int16_t ExplosionsStarted = 0;
    std::uint8_t FigureJustLanded = 0; // from a landing until the destruction that follows it

    // True when it picked out any cell. A real search also counts statistics and combos and
    // starts the colour-taking rhombs' effects; the hint's search (real false) only lists.
    bool FoundAdjacentRhombs(bool real);
    void PrepareBombExplosion(TPoint bomb);
    bool IsInBombChains(TPoint cell) const;
    bool IsInDestroyList(int n, TPoint cell) const; // among the first n entries

    // State of one search and its steps.
    struct TRunSearch {
        std::vector<TPoint> Cells; // the open run
        std::uint8_t Colour = 0;
        bool Open = false;
        bool ColumnMode = false;
        bool Real = false;
        bool ComboCounted = false;
        int Added = 0; // cells added to DestroyList
    };
    TRunSearch RunSearch;
    void ScanRows();
    void ScanColumns();
    void ScanDiagonals();
    void StartRhombLine(TPoint cell, std::uint8_t colour);
    void CheckLineCell(TPoint cell, bool straight);
    void CloseRhombLine(std::uint8_t nextColour, TPoint cell, bool straight);
    void EndRhombLine(bool straight);
    bool IsNewRhombLine() const;
    void TakeRunIfCounted(bool straight);
    void CountRunStatistics(int length, bool straight);
    void TakeColumnRunSpecial(TPoint cell);
    void CollectBombChain(TPoint cell);
    void AddToBombChain(TPoint cell);

    // ===== Effect lists and counters ============================================================
    // Every list but the rhomb sprites has a counter beside it: raised for each record made,
    // lowered when the per-tick walk removes a finished one; a list whose counter is 0 is not
    // walked at all.
    TEffsArray ExplodeEffects;
    std::int16_t ExplodeCount = 0;
    TEffsArray RhombSpriteEffects;
    TEffsArray FallingRhombsEffects;
    std::int16_t FallingRhombsCount = 0;
    TEffsArray DOWNAddRhombsEffects;
    std::int16_t DOWNAddRhombsCount = 0;
    TEffsArray LightningEffects;
    std::int16_t LightningCount = 0;
    TEffsArray MTTSplinterEffects;
    std::int16_t MTTSplinterCount = 0;
    TEffsArray TRGSplinterEffects;
    std::int16_t TRGSplinterCount = 0;
    TEffsArray ArmouredSplinterEffects;
    std::int16_t ArmouredSplinterCount = 0;
    TEffsArray StageSplinterEffects;
    std::int16_t StageSplinterCount = 0;
    TEffsArray GameOverEffects;
    std::int16_t GameOverCount = 0;
    TEffsArray TRGRotationEffects;
    std::int16_t TRGRotationCount = 0;
    TEffsArray CloneEffects;
    std::int16_t CloneCount = 0;
    TEffsArray SuperRhombEffects;
    std::int16_t SuperRhombCount = 0;
    TEffsArray ClonePulseEffects;
    std::int16_t ClonePulseCount = 0;
    TEffsArray ProtectorGlowEffects;
    std::int16_t ProtectorGlowCount = 0;
    TEffsArray ProtFBEffects;
    std::int16_t ProtFBCount = 0;
    TEffsArray ProtFBExhaustEffects;
    std::int16_t ProtFBExhaustCount = 0;
    TEffsArray ExhaustEffects;
    std::int16_t ExhaustCount = 0;

    // Appends one record of the type, set up from the cell, the pixel, the delay or begin time in
    // ms and the per-type parameter (mostly a colour); name is "" or "final".
    void AddEffect(TEffsArray& Effs, std::uint8_t EffType, TPoint Cell, TPoint Pos, double Time,
                   std::uint8_t Param, const std::string& Name);
    // Appends the 8 records (16 of a protector glow) of a burst flying out from pos.
    void AddSplintersScatteringEffect(TEffsArray& Effs, std::uint8_t EffType, std::uint8_t Param, TPoint Pos,
                                      std::uint32_t Delay);
    // Removes the record with that ID, keeping the order of the others.
    static void DeleteEffect(TEffsArray& Effs, std::int32_t ID);
    // The ID (FindEffectAtCell) or the index (FindEffectByCell) of the first record of the cell,
    // or -1.
    static std::int32_t FindEffectAtCell(const TEffsArray& Effs, TPoint Cell);
    static std::int32_t FindEffectByCell(const TEffsArray& Effs, TPoint Cell);
    // Moves every point after index n one place down; the caller then drops the last one.
    static void DeletePointAt(std::vector<TPoint>& Points, int N);
    // The counter of the list that holds records of the type; nullptr for the rhomb sprites.
    std::int16_t* EffectCounter(std::uint8_t EffType);
    // ImageList item of a rhomb of the kind and colour drawn still (drops and the board).
    static std::int16_t RhombPictureIndex(std::uint8_t Kind, std::uint8_t Colour);

    // Who owns a record made now: the help window, the finale or the level-start hint, or
    // the game.
    std::int16_t NewEffectMode(const std::string& Name) const;
    static bool DialogWindowOpen();
    static bool HelpWindowShown();
    static std::uint8_t CurWindowName(); // read whether or not a window is open

    // ===== Per-tick update =======================================================================
    // One tick of the play: steering, the animated rhombs, the block movers, then CalcEffects.
    void UpdateObjects(double dt);
    // One tick of every effect list and timed event, in the game's fixed order.
    void CalcEffects(double dt);
    // One tick of the falling figure's bombs, cloners and super rhombs.
    void AnimateFallFigureRhombs(double dt);

    // Which records of a list move this tick, by the owner of each record (Mode).
    enum class TEffectVisibility {
        Standard,         // the help window's records while it is shown, the game's otherwise
        StandardOrHint,   // also every record while the level-start hint box is up
        StandardOrFinale, // also the finale's explosions and every record under the hint box
        NoDialog,         // every record, but only while no dialog window is open
        Always,
    };
    bool EffectAdvances(const TEffectRecord& e, TEffectVisibility visibility) const;

    // The per-record steps of one list's walk; any of them may be left empty.
    struct TEffectSteps {
        std::function<bool(std::size_t W)> Ended{};              // asked first; true removes the record
        std::function<bool(std::size_t W, double dt)> Advance{}; // a started record; true: it ended
        std::function<void(std::size_t W)> Waiting{};            // every tick before the record starts
        std::function<void(std::size_t W)> Started{};            // once, on the tick it starts
    };
    // Walks the list once: a finished record or one that does not move now is left alone, one
    // that ends is removed (its counter falls by one) and the walk goes on with the record that
    // moved into its place, a started record advances, a waiting one starts once its begin time
    // has come. Records added to the list during the walk wait for the next tick.
    void WalkEffects(TEffsArray& Effs, std::int16_t& Count, TEffectVisibility visibility,
                     const TEffectSteps& steps, double dt);
    // Finished, counted off and removed.
    static void RemoveEndedEffect(TEffsArray& Effs, std::int16_t& Count, std::size_t W);

    // When set, CalcEffects appends the number of every section that runs (TEffectSection, in
    // the order they run; diagnostics).
    std::vector<int>* EffectSectionLog = nullptr;

    // ===== Level end ============================================================================
    // eff is the end picture: Pos its start, Target its resting place, OffsetY the pixels slid,
    // Alpha its fade, StateFlag set on arrival (from then on a key continues), Finished hidden.
    struct TLevelEndDeceleration {
        std::uint8_t Active = 0; // no figure is made while set
        std::uint32_t StartTime = 0;
        std::uint8_t AllExploded = 0;
        std::uint8_t EndType = 255; // none, or the finale
        TEffectRecord eff;
    };
    TLevelEndDeceleration LevelEndDeceleration;
    // One tick of the level end, while it is under way and 2 s have passed since it began.
    void CalcLevelEndDeceleration(double dt);
    // Type 1: the level goal is reached; 2: the life-lost curtain covers the board.
    void StartLevelEndDeceleration(std::uint8_t type);
    // A key or a click once the picture has arrived: the next level, or the same one again.
    void ContinueAfterLevelEnd();
    // Every rhomb on the board explodes, without chains and without points.
    void ExplodeAllRhombs();
    // The end picture or the stage window, onto the back buffer (frame step of the level end).
    void DrawLevelEndDeceleration(TSurface& target);
    void DrawStageWindow(TSurface& target);
    void SlideLevelEndPicture(double dt);
    void SlideStageWindow(double dt);

    // ===== Score record, text effects, extra lives ==============================================
    THighScoreRecord ScoreRecord; // the current game's score, entered into the table when it ends
    // The 25000-point steps already rewarded with a life: Score div 25000 at the last check.
    std::uint8_t ExtraLivesGiven = 0;
    static constexpr std::uint32_t PointsPerExtraLife = 25000;
    static constexpr std::uint8_t MaxLives = 5;

    // The panel beside the board, drawn into FieldSurface: box 2 the level ("3.2"), 3 the score,
    // 4 the lives. Each box is restored from the background, then its text is drawn right-aligned
    // to 99 pixels from the box's left edge; any other kind does nothing.
    static constexpr std::uint8_t StatLevel = 2, StatScore = 3, StatLives = 4;
    static constexpr TRect StatBoxes[3] = {
        {661, 117, 771, 160}, // level
        {661, 220, 771, 263}, // score
        {661, 333, 771, 376}, // lives
    };
    void UpdateStat(const std::string& text, std::uint8_t kind);
    struct THudTextEff {
        std::unique_ptr<TDIB> DIB; // the picture of the last panel text
    };
    THudTextEff HudTextEff;

    // A rising "+N": its picture starts with its top-left at (X, Y) and is drawn at (X, Y - Rise)
    // on top of the frame until it has risen 56 pixels.
    struct TTextEffect {
        std::int32_t Value = 0; // the points shown
        std::int32_t X = 0;
        std::int32_t Y = 0;
        std::unique_ptr<TSurface> Surface; // "+N" in score digits, keyed white
        double Rise = 0;                   // pixels risen
        double StartTime = 0;              // ms
        std::uint8_t Started = 0;
        std::uint8_t Active = 0;
        std::uint8_t Finished = 0;
    };
    std::vector<TTextEffect> TextEffects;
    std::int16_t TextEffectsCount = 0;
    static constexpr double TextRiseHeight = 56; // pixels, risen in one second
    // "+points" rising from pos; a text whose start rectangle overlaps an unfinished one is added
    // into that one instead. Also grants the extra lives the score has earned.
    void RunTextEffect(std::int32_t points, TPoint pos);
    // Sizes the surface to the text in score digits and writes it; a new surface when createNew.
    void WriteTextToSurface(std::unique_ptr<TSurface>& surface, const std::string& text, bool createNew);
    // One tick of the rising score texts (the step skips itself under the help window).
    void CalcTextEffects(double dt);
    // Drops every rising text with its picture (level start, display re-creation).
    void ClearTextEffects();
    // Text with a one-pixel black shadow on the back buffer, in bold 16-pixel "Arial".
    void DrawScreenText(TPoint pos, const std::string& text, TColor colour);

    // ===== Timers ===============================================================================
    TEffectRecord NextFigureTimer; // Finished 0 while a figure is due at BeginTime
    TEffectRecord SpeedUpTimer;    // Finished 1 while the speed-up is off; BeginTime the next one
    int PauseTime = 0;             // ms between a landing and the run search (option "PauseTime")
    TEffectRecord LineCheckTimer;  // Finished 0 while a run search is due at BeginTime

    // ===== Pause ================================================================================
    struct TPauseState {
        std::uint8_t Running = 0;         // 1 the game runs, 0 paused
        std::uint8_t PauseTiming = 0;     // the pause clock runs
        std::uint32_t PauseStart = 0;     // GetTimeMs when it started
        std::uint32_t LevelPauseTime = 0; // ms paused in the current level
        std::unique_ptr<TDIB> PauseDIB;   // the darkened screen shown while paused
    };
    TPauseState PauseEff;
    void PauseGame();
    // The pause clock counts only on the game screen, from its start to its stop.
    void StartPauseTimer();
    void StopPauseTimer();
    void RenderPauseScreen();

    // ===== Beginning a game, lives, game over ====================================================
    // Stage is used by a new game only; a saved game resumes where it was saved.
    void BeginGame(std::uint8_t Stage, std::uint8_t GameType);
    // The curtain of a lost life (Var2 2) or of the game's end (Var2 4), run by the frame; true
    // when the game has ended and the rest of the frame is not to be drawn.
    bool OperateGameOverEffects(TSurface& target, double dt);
    void DrawCurtainLines(TEffectRecord& e, int n);
    void ClearCurtainRows(TEffectRecord& e);
    bool CurtainCovered(TEffectRecord& e, TSurface& target, double dt);

    // ===== Finale ===============================================================================
    // One tick of the finale, while it runs.
    void OperateFinale(double dt);
    // The finale's end, checked every frame: once the last stamp has waited its time, the game
    // is scored and the congratulations window opens.
    void OperateFinaleEnd();
    // eff: Finished 1 while no finale runs; BeginTime the first stamp's time; NextTime the next
    // stamp's, then the end's; NextTime2 the next shake; Var2 the shake step 1..8; Mode 255 once
    // every point is stamped; Var3 the game's high-score place (255 none); OffsetX, OffsetY the
    // shake of the step.
    struct TDestructionEffect {
        TDestructionEffect() { eff.Finished = 1; }
        TEffectRecord eff;
        std::vector<TPoint> Points;    // the stamps not yet painted: top-left pixels on the board
        std::unique_ptr<TDIB> Picture; // the final picture, read at the first finale of the run
        TSurface Mask;                 // the stamp's brush: black where it paints
    };
    TDestructionEffect Finale;
    void StartFinalePicture();
    // The point list's records whose top-left pixel is on the board; problem says why some or all are not.
    static std::vector<TPoint> ReadFinalePoints(const std::string& path, std::string& problem);
    static constexpr std::int64_t FinalePointsFileLimit = 65536 * 8; // bytes: 55 minutes of stamps
    void PaintFinalePictureStep(TPoint p);
    void StampNextFinalePoint(); // the stamp due at NextTime, or the end of the stamping
    void ShakeFinaleBoard();
    void ExplodeFinaleStamp(TPoint p);

    // ===== Mouse steering =======================================================================
    TPoint MouseNow;
    TPoint MouseRef;
    int MouseShift = 0;
    std::uint8_t MouseMovingRight = 0;
    std::uint8_t MouseButtonHeld = 0;

    // ===== Current level and add levels =========================================================
    std::vector<TLevelRecord> Levels; // every record of "levels.lvx", in file order
    // On a settled board: true when the level's add rules have started adding rhombs.
    bool CheckForAddRhombs();
    // One tick of the level-start drop, of the add-level drops and of the rising add layer.
    void CalcFallingRhombsEffects(double dt);
    void CalcDOWNAddRhombsEffects(double dt);
    void CalcMoveUPAddRhombsPos(double dt);
    std::vector<TRhombBlock> MoveUpBlocks; // the rising layer of an up-adding level
    std::int16_t UpLayersDone = 0;         // rising steps done in the current action
    std::uint16_t DownLayersDone = 0;      // drop waves done in the current action

    // The conditional add levels' rules, keyed by MainIndex and AddIndex.
    bool RunOnConditionAddLevel();
    // A conditional add level anywhere else never acts, and holds up every add level after it.
    static bool HasAddLevelRule(int mainIndex, int addIndex);
    // One layer pushed up from below, or one wave dropped in from above; true when rhombs were
    // set moving. An empty pattern moves on to the next add level instead.
    bool CheckForUPAddRhombs();
    bool CheckForDOWNAddRhombs();
    // Everything resting on a rising rhomb rises with it; solid rhombs stay.
    void AddLeaningRhombs(const TRhombInfo& rhomb);
    bool IsInRhombBlock(TPoint cell) const;
    // Rising rhombs that would be pushed out along the upper edges explode instead.
    void CheckForSpareRhombs(TRhombBlock& block, double offset);
    // A rising step of two rows is complete: its rhombs are written back, the next layer starts.
    void FixMoveUpRhombsBlock(TRhombBlock& block);
    // The current add level's copy; throws when there is none.
    TLevelRecord& CurrentAddLevel();
    // The current add level's layers per action, at least 1.
    int LayersPerActionNow() const;
    void MoveToNextAddLevel();
    // After an action used up the pattern, the next settled board moves on to the next add level.
    void PrepareNextAddLevel(const TLevelRecord& addLevel);
    // A first delay or a period of an add level, in ms at the game's difficulty.
    std::uint32_t AddLevelTime(std::uint32_t ms) const;
    // Rising blocks go with the level or game that made them, and so does their sound.
    void DiscardRisingBlocks();
    bool StepAddDrop(TEffectRecord& drop, double dt); // true when it landed
    void LandAddDrop(TEffectRecord& drop, TPoint cell);
    void EndDropWave();
    // The current level: a copy of its main record that changes during play, and its progress.
    TLevelRecord Level;
    std::uint8_t LevelDropDone = 0;
    std::int32_t LevelIndex = 0;
    std::uint32_t AddTimerStart = 0;
    std::uint32_t LastAddTime = 0;
    std::uint8_t AddTimerStarted = 0;
    std::uint8_t AddAlternate = 0;
    std::uint8_t RampApplied = 0;        // the stage ramp has raised BombPercent in this level
    std::vector<TLevelRecord> AddLevels; // the add levels of the current main level
    std::int32_t MainIndex = 0;
    std::int32_t AddIndex = -1; // 1-based, -1 when there is none
    std::uint32_t SavedLayersPerAction = 0;

    void LoadLevelsFromFile();
    // Index in Levels of the main level numbered stage.levelNo by file order, or -1.
    int FindMainLevel(int stage, int levelNo) const;
    void GotoStageLevel(std::uint8_t stage, std::uint8_t levelNo);
    void GotoLevel(std::int32_t start, std::uint8_t entering);
    void StartFieldAppearEffect();
    // The first level of a game with help on waits for the help window; any other start drops
    // the level's board in at once.
    void StartHelpOrFieldDrop();
    void ResumeAfterLevelStart();
    // Steps of the level start, the per-tick start drop and hint box, and their drawing.
    std::string LevelNumberText() const; // "3.2"
    bool IsLevel(int stage, int levelNo) const;
    void StartAddLevels(std::int32_t mainIndex);
    void LandDroppedRhomb(TEffectRecord& drop);
    void EndFieldDrop();
    void DrawHintBox(TSurface& target, double frameTime);
    void DrawFieldDrops(TSurface& target);
    void DrawDownAddDrop(TSurface& target, const TEffectRecord& e) const; // a drop of a down-adding level

    // ===== Destruction, scoring and the level goal =============================================
    // Explodes DestroyList and BombChains: 10 points a rhomb at once, the cells clear as their
    // explosions start.
    void DestroyAdjacentRhombs();
    // Destroys one occupied cell at once, for the super disk, the add levels and the level end.
    void DestroyCell(TPoint cell, bool erase, std::uint32_t delay, bool chainBomb);
    // Counts destroyed rhombs of a kind against the goal; true when the goal is reached.
    bool DecrementRhombsCount(std::uint8_t kind, std::uint16_t n);
    int CountRhombsOfType(std::uint8_t kind) const; // occupied cells of the kind
    int CountTargetRhombs() const;                  // cells of the target kind, occupied or not

    // Per-record steps of the explosions: the end test, the start (which destroys the rhomb) and
    // the advance; true when the record has ended.
    bool ExplosionEnded(std::size_t W);
    void StartExplosion(std::size_t W);
    bool AdvanceExplosion(std::size_t W, double dt);
    void DrawExplodeEffects(TSurface& target) const; // the explosions' place in the frame
    void DrawExplosion(TSurface& target, const TEffectRecord& e) const;

    struct TScoreTally;
    void ScoreDestroyedCell(TScoreTally& tally, TPoint cell);
    void ExplodeChainOf(TPoint bomb);
    void DestroyExplodingRhomb(const TEffectRecord& e, TGameFieldCell& cell);

    // ===== Lightning, splinter and exhaust effects ==============================================
    // Per-record steps of the lightning, the four splinter kinds and the exhaust puffs.
    bool SplinterEffectEnded(const TEffectRecord& e) const;
    bool AdvanceSplinterEffect(TEffectRecord& e, double dt);
    void LightningWaiting(std::size_t W); // every tick before a lightning starts
    // A lightning, a splinter of any kind or an exhaust puff, at its place in the frame.
    void DrawSplinterEffect(TSurface& target, const TEffectRecord& e) const;

    // ===== Board rhomb animation and target rotation ============================================
    void AnimateBoardRhombs(double dt);
    bool AdvanceTRGRotation(std::size_t W, double dt);
    void OperateTRGRotationTimer();
    void ReInitializeMTTRHombs();             // after the board changed: the colour-taking rhombs look again
    bool MTTRhombGrounded(TPoint cell) const; // on the floor of the board or on a solid rhomb
    // The targets without a turn yet get one, and every target turns again within a second.
    void StartTRGRhombsRotation();
    // Started: it runs; NextTime2: the interval in ms; NextTime3: CurTime at the last restart.
    TEffectRecord TRGRotationTimer;

    // ===== Cloner and super rhomb ===============================================================
    // Per-record steps of the clone pieces and the clone pulse; true when the record has ended.
    bool AdvanceClonePiece(std::size_t W, double dt);
    bool AdvanceClonePulse(std::size_t W, double dt);
    void CalcSuperRhombEffects(double dt);
    // Steps of the super disk's walk: it leaves below the board (true), it sinks and cuts.
    bool SuperDiskGone(std::size_t W);
    bool AdvanceSuperDisk(std::size_t W, double dt);
    // Cuts every row from the one after the last cut down to row, and notes the floor.
    void CutSuperDiskRows(std::size_t W, int row);
    // The saw sounds only while a super rhomb falls or sinks; whatever takes it away stops it.
    static void StopSuperRhombSaw();
    void DrawSuperDisk(TSurface& target, const TEffectRecord& e) const;
    std::uint8_t SuperRhombDone = 0;      // 0 while a super disk sinks
    std::uint8_t ClonePiecesExpected = 0; // clone pieces in flight that have a target
    std::uint8_t ClonePiecesLanded = 0;   // of those, the ones that arrived or lost their target
    void StartRhombImpactEffect(TPoint cell, std::uint8_t colour); // a landed cloner's pieces fly
    // Piece number piece serves the neighbour target of that kind.
    void SetNeighbourEffectImage(std::size_t piece, TPoint target, std::uint8_t kind);
    void CloneOntoTarget(const TEffectRecord& piece);
    void ClonePiecesArrived(const TEffectRecord& piece);
    void DrawClonePulse(TSurface& target, const TEffectRecord& e) const;
    void DrawClonePiece(TSurface& target, const TEffectRecord& e) const;
    // A clone pulse, a super disk or a clone piece, at its place in the frame.
    void DrawClonerEffect(TSurface& target, const TEffectRecord& e) const;

    // ===== Protector rhombs =====================================================================
    // Per-record steps of the glow bursts, the fireballs and their exhaust.
    bool ProtectorEffectEnded(const TEffectRecord& e) const;
    bool AdvanceProtectorEffect(TEffectRecord& e, double dt);
    // Aims a fireball from start at a random rhomb of the falling figure.
    void CalcProtFBPath(TEffectRecord& eff, TPoint start, bool FirstAim);
    void InitProtectorRhombs(bool configure);
    // The firing step of a protector's animation: a fireball once its time has come.
    void FireProtector(TEffectRecord& sprite);
    // A fireball of the protector's colour, speed and mode from the given point; the proximity
    // mode's reach is not a homing floor, so takeMode is false for it.
    void LaunchProtectorBall(const TEffectRecord& protector, TPoint from, bool takeMode);
    // When an aimed or homing protector fires next (15.5's three rows keep their own rhythm).
    std::uint32_t NextAimedShotTime(const TEffectRecord& protector) const;
    bool HasStandingFireball(const TEffectRecord& sprite) const;
    // True when the fireball hits a rhomb of the falling figure, which it destroys.
    bool IsProtFBMeatGoal(const TEffectRecord& eff);
    // A figure's rhomb shot away: its explosion and glow burst; an empty figure leaves play.
    void ShootFigureRhomb(int row, int col);
    // A glow burst, a fireball or a fireball's exhaust, at its place in the frame.
    void DrawProtectorEffect(TSurface& target, const TEffectRecord& e) const;

    // ===== Counter bar ==========================================================================
    // The remaining-target bar beside the board fills from its bottom row (314) upwards as the
    // level's targets go; the frame draws one row of it into FieldSurface per change of the
    // rounded Current.
    struct TRhombsCounterBar {
        std::uint8_t Visible = 0;
        double Current = 0;   // drawn length in pixels, 0..314
        double LastDrawn = 0; // Current when the last row was drawn; -1 after set-up
        std::int32_t Target = 0;
        std::uint8_t Redraw = 0;   // still moving towards Target
        std::uint16_t Initial = 0; // the goal count at the start of the level
    };
    TRhombsCounterBar RhombsCounterBar;
    static constexpr int CounterBarLength = 315; // rows 0..314
    // Shows the bar, empty, when the level has targets; hides it otherwise.
    void InitRhombsCounter(std::uint16_t initial);
    // Aims the bar at the share of Initial destroyed so far; the last targets leave it 8 pixels
    // short of full.
    void UpdateRhombsCounterBar();
    // One tick of the bar: 4 per second of the distance left, at most one pixel a tick.
    void CalcRhombsCounterBar(double dt);

    // ===== Statistics ("Log\statlog.txt") ==========================================================
    // The frame-rate sample of every tick, while the sampler is on.
    void OperateFPSStat();
    struct TPlayStatRecord {
        bool Closed = false;
        std::uint32_t PlayTime = 0;       // CurTime at the level's start; once closed, the time played
        std::uint32_t PauseTime = 0;      // ms paused in the level
        std::string LevNo;                // "stage.level", at most 6 characters
        std::int32_t FFRotCount = 0;      // rotations of the falling figure
        std::int32_t FFDownCount = 0;     // fast drops of the falling figure
        std::int32_t TotalRDestr = 0;     // rhombs destroyed
        std::int32_t TotalDRDestr = 0;    // rhombs of diagonal runs
        std::int32_t TotalVHRDestr = 0;   // rhombs of straight runs
        std::int32_t TDRDestrAF = 0;      // of diagonal runs made directly by a landing
        std::int32_t TVHRDestrAF = 0;     // of straight runs made directly by a landing
        std::int32_t TotalEmptyMoves = 0; // landings that made no run
        std::uint8_t CompleteType = 0;    // LCT_SUCC, LCT_FAIL or LCT_EXIT once closed
        std::uint16_t MaxSpeed = 0;       // the fall speed level at the close
    };
    std::vector<TPlayStatRecord> LevelStats; // one per level played in this game; the last is current
    struct TSessionStat {
        TPlayStatRecord Totals; // PlayTime is the sum of play minus pause time
        bool StatSaved = false; // this game's block has been written
        std::uint8_t SysColorDepth = 0;
        std::uint8_t CurColorDepth = 0;
        std::uint16_t AvrFPS = 0;
        std::uint16_t MinFPS = 0;
        std::uint16_t MaxFPS = 0;
        std::string StartLev;        // "stage-level" where the game began
        std::string EndLev;          // "stage-level" where its block was written
        std::uint32_t MCtrlTime = 0; // ms steered with the mouse
        std::uint32_t KCtrlTime = 0; // ms steered with the keyboard
    };
    TSessionStat SessionStat;
    TEffectRecord MouseCtrlStat; // Int3: length of the current mouse-steering spell, Int4: its start
    TEffectRecord KeyCtrlStat;   // the same for the keyboard
    TStringList StatLines;
    // Set once the log outgrew its limit on disk: no block is written for the rest of the run.
    bool StatLogStopped = false;
    // Above this many characters kept, or bytes on disk, no block is written.
    static constexpr std::int64_t StatLogLimit = 1048576;
    void CloseLevelStat(std::uint8_t completeType);
    void OpenLevelStat(); // appends the current level's record
    // Finished 1 while off; BeginTime the first sample's time, NextTime the next one's; Int1 the
    // sum of the samples, Int2 their count, Int3 the lowest, Int4 the highest.
    TEffectRecord FPSStat;
    // The lines "Log\statlog.txt" holds, if any, as the games of this run append to them.
    void OpenStatLog();
    void SaveStat();
    // The lines of this game's block, as SaveStat appends them.
    TStringList StatBlockLines() const;
    // A duration as minutes and seconds ("2:05").
    static std::string FormatPlayTime(std::int64_t ms);

    // ===== Error log ("Log\errorlog.txt") =======================================================
    static constexpr std::size_t ErrorMsgLength = 50;
    static constexpr std::size_t ErrorTextLength = 255;
    static constexpr std::size_t ErrorLevelLength = 6;
    // Above this many characters kept, or bytes on disk, the log takes no more entries.
    static constexpr std::int64_t ErrorLogLimit = 1048576;

    TStringList ErrorLines;      // every line of the log, in file order
    bool ErrorLogActive = false; // the lines exist: from OpenErrorLog until the file outgrows its limit
    std::string LastErrorMsg;    // at most 50 characters
    std::string LastErrorText;   // at most 255 characters
    const void* LastErrorAddr = nullptr;
    std::string LastErrorLevel; // "stage-level", at most 6 characters
    // The clock of the entries' time stamps; null means the system clock (tests set their own).
    std::time_t (*ErrorLogClock)() = nullptr;

    // Adds an entry for the failure being handled (or for none) under message, unless the same
    // line 2 is already in the log. Never throws; before OpenErrorLog it records nothing.
    void LogError(const std::string& message);
    // Starts the log with the lines of "Log\errorlog.txt", if there are any.
    void OpenErrorLog();

    // ===== Per-level reset ======================================================================
    // Called at every level start and resume, when a game is left for the menu, after a game over
    // and at the first display initialisation.
    void InitVars();
    int ReadPauseTimeOption();
    void ResetKindSets();

    // ===== Frame of the game screen =============================================================
    void CheckForFreeAndSlidingRhombs();
    // Draws one frame onto the display's back buffer in the game's fixed layering; also moves
    // the landing-hint glow, leaves the super rhomb's exhaust puffs and fills the counter bar.
    void RenderObjects(double dt);
    // When set, RenderObjects appends every step it runs (TRenderStep; Record -1) and every
    // record it draws (its index in the step's list), in drawing order (diagnostics).
    struct TRenderTraceEntry {
        int Step = 0;
        int Record = -1;
        friend bool operator==(const TRenderTraceEntry&, const TRenderTraceEntry&) = default;
    };
    std::vector<TRenderTraceEntry>* RenderTrace = nullptr;
    void TraceRender(TRenderStep step, int record = -1);
    // The frame's blocks before and after the game-over curtain.
    void RenderBeforeGameOver(TSurface& target, double dt, bool helpCurrent, bool dialogOpen);
    void RenderAfterGameOver(TSurface& target, bool helpCurrent, bool dialogOpen);
    // The landing-hint glow pulses between 50 and 160.
    void AdvanceHintGlow(double dt);
    void DrawHintGlow(TSurface& target) const;
    void DrawRhombSprite(TSurface& target, const TEffectRecord& e) const;
    // The falling, sliding and rising blocks, with the board-up mask over each rising one.
    void DrawMovingBlocks(TSurface& target, double dt);
    void DrawTargetRotation(TSurface& target, const TEffectRecord& e) const;
    void DrawFallFigure(TSurface& target);
    // The super rhomb of the falling figure at grid cell (i, j), and the puffs it leaves behind.
    void DrawFallingSuperRhomb(TSurface& target, const TFallFigureCell& c, int i, int j);
    void DrawRisingTexts(TSurface& target);
    // One new row of the remaining-target bar, into the board surface, when its length changed.
    void DrawCounterBarRow();
};

extern TCommon* Common;

// The program folder with a trailing separator; every file name of the game is relative to it.
extern std::string AppPath;

// The system's mouse speed, 1 to 20.
extern std::int32_t MouseSpeed;
// One saved cursor position shared by the pause, the game menu, the display's suspension and the
// screen-mode change; put back when they end.
extern TPoint SavedCursorPos;
