// The levels file and the level start: finding a level, starting it, its start drop and the
// hint box that waits at the first levels of a new game.
#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "platform/Files.h"
#include "windows/GameWindowsUnit.h"

#include <algorithm>
#include <cmath>

// Turns the levels file into the Levels list, starts a chosen main level and runs the drop that
// fills its board before play. GotoLevel copies one record into Level, resets the state around it
// and takes the add levels that follow it; then either the help window opens or the drop is
// queued. CalcFallingRhombsEffects moves the queued rhombs and writes each into its cell, and when
// the list is empty EndFieldDrop opens play or raises the hint box. ResumeAfterLevelStart then
// takes that box down and releases play. Levels must be filled first, since GotoLevel returns at
// once on an empty list.
void TCommon::LoadLevelsFromFile() {
    const std::string name = ResolvePath(AppPath, "levels.lvx");
    // Emptied before the file test, so a missing file leaves no levels rather than those of an
    // earlier load.
    Levels.clear();
    if (!FileExists(name)) return;
    const bool loaded = Guarded(*this, "LoadLevelsFromFile", [&] {
        const auto bytes = ReadFileBytes(name);
        // Integer division counts whole records only: 10000 bytes give 2 records, and the 200
        // bytes left over are reported after the loop.
        const std::size_t whole = bytes.size() / LevelRecordSize;
        for (std::size_t i = 0; i < whole; ++i) {
            auto record = DecodeLevelRecord(bytes.data() + i * LevelRecordSize);
            // A record the game cannot index safely is left out; the others keep their places in
            // the play order.
            if (auto problem = LevelRecordProblem(record); !problem.empty()) {
                LogError("LoadLevelsFromFile: record " + std::to_string(i) + " refused, " + problem);
                continue;
            }
            Levels.push_back(record);
        }
        if (bytes.size() % LevelRecordSize != 0)
            LogError("LoadLevelsFromFile: " + std::to_string(bytes.size() % LevelRecordSize) +
                     " bytes after the last whole record ignored");
    });
    // Records pushed before a failure are dropped too, so a half-read list is never kept.
    if (!loaded) Levels.clear();
}

int TCommon::FindMainLevel(int stage, int levelNo) const {
    // Main levels are numbered by their order in the file, five to a stage; the records' own
    // stage and level fields play no part.
    int n = 0;
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        if (Levels[i].IsAddLevel != 0) continue;
        ++n;
        // The seventh main level gives (7 + 4) / 5 = 2 and (7 - 1) % 5 + 1 = 2, so it is stage 2,
        // level 2; the fifth gives stage 1, level 5.
        if ((n + 4) / 5 == stage && (n - 1) % 5 + 1 == levelNo) return int(i);
    }
    return -1;
}

void TCommon::GotoStageLevel(std::uint8_t stage, std::uint8_t levelNo) {
    // A stage and level that are not found leave the current game as it is. The 1 makes GotoLevel
    // set the background whichever level is entered.
    if (int index = FindMainLevel(stage, levelNo); index >= 0) GotoLevel(index, 1);
}

void TCommon::GotoLevel(std::int32_t start, std::uint8_t entering) {
    if (Levels.empty()) return;
    Guarded(*this, "GotoLevel", [&] {
        std::int32_t index = start;
        // A start that points at an add level moves on to the next main level; a negative start
        // searches from the first record.
        for (std::int32_t i = std::max(start, 0); i < std::int32_t(Levels.size()); ++i)
            if (Levels[std::size_t(i)].IsAddLevel == 0) {
                index = i;
                break;
            }
        // With no main level at or after start, index is still start itself, either out of range
        // or an add level, and the game goes round to record 0.
        if (index < 0 || index >= std::int32_t(Levels.size()) || Levels[std::size_t(index)].IsAddLevel != 0)
            index = 0;

        InitVars();
        LevelIndex = index;
        // Level is a working copy, so clearing Spare further down leaves the record in Levels as
        // it was loaded.
        Level = Levels[std::size_t(index)];

        const bool groupStart =
            (Level.Stage == 5 || Level.Stage == 9 || Level.Stage == 13) && Level.LevelNo == 1;
        // Four stages share a background: (Stage - 1) / 4 gives 0 for stages 1 to 4, 1 for 5 to 8,
        // 2 for 9 to 12 and 3 for 13 to 16. That is why groupStart tests stages 5, 9 and 13.
        if (entering == 1 || index == 0 || groupStart)
            SetBackgroundImage(std::uint8_t(Level.Stage == 0 ? 0 : (Level.Stage - 1) / 4));
        CreateGameField();

        if (Level.LevelNo == 1) ResetStageStat();
        if (Level.LevelNo == 5) InitStageCompleteWindow();
        StageTimerOn = 1;

        UpdateStat(LevelNumberText(), 2);
        UpdateStat(std::to_string(ScoreRecord.Score), 3);
        UpdateStat(std::to_string(Player.Lives), 4);

        if (Level.Stage > Player.MaxStage) {
            Player.MaxStage = std::uint8_t(Level.Stage);
            Player.MaxLevel = std::uint8_t(Level.LevelNo);
        }
        SavePlayers();

        InitRhombsCounter(Level.RhombsCount);
        SavedGame.InitialRhombsCount = RhombsCounterBar.Initial;

        MainIndex = index;
        // Must be emptied here, because StartAddLevels returns early for a level without add
        // levels and would leave the last level's list standing.
        AddLevels.clear();
        LevelColourSet = Level.ColourSet;
        RampApplied = 0;
        StartAddLevels(index);
        Level.Spare = 0;

        StartHelpOrFieldDrop();
        ConfineMouse = 1;
        OpenLevelStat();
    });
}

void TCommon::StartHelpOrFieldDrop() {
    // GameJustBegun stays 1 while the help window is opened; it is cleared only on the branch that
    // starts the drop.
    if (!WinOperation->WinExists && GameJustBegun == 1 && WinOperation->Help.ShowHelp && !IsLevel(3, 1) &&
        !IsLevel(9, 1)) {
        WinOperation->OpenHelpWindow(0, true, true);
    } else {
        GameJustBegun = 0;
        StartFieldAppearEffect();
    }
}

std::string TCommon::LevelNumberText() const {
    return std::to_string(Level.Stage) + "." + std::to_string(Level.LevelNo);
}

bool TCommon::IsLevel(int stage, int levelNo) const {
    return Level.Stage == stage && Level.LevelNo == levelNo;
}

// Add levels are taken by position: they must stand directly behind their main level in the file.
void TCommon::StartAddLevels(std::int32_t mainIndex) {
    if (Level.AddLevelsCount == 0) {
        AddIndex = -1;
        return;
    }
    // A file cut short keeps the add levels it has; the game counts them, not the field.
    const std::size_t first = std::size_t(mainIndex) + 1;
    // The sizes are unsigned, so the test comes before the subtraction. For the last record, first
    // equals the size and the result is 0.
    const std::size_t available = Levels.size() > first ? Levels.size() - first : 0;
    // With 12 records, mainIndex 9 and AddLevelsCount 3, first is 10, two records are available,
    // and count is 2 with the shortfall logged.
    const std::size_t count = std::min<std::size_t>(Level.AddLevelsCount, available);
    if (count < Level.AddLevelsCount)
        LogError("GotoLevel: level " + std::to_string(mainIndex) + " names " +
                 std::to_string(Level.AddLevelsCount) + " add levels, the file holds " +
                 std::to_string(count));
    AddLevels.assign(Levels.begin() + std::ptrdiff_t(first), Levels.begin() + std::ptrdiff_t(first + count));
    if (AddLevels.empty()) {
        AddIndex = -1;
        return;
    }
    // The value 1 goes with AddLevels.front(), so the count starts at one; -1 marks a level with
    // no add levels.
    AddIndex = 1;
    SavedLayersPerAction = AddLevels.front().LayersPerAction;
}

void TCommon::StartFieldAppearEffect() {
    // Rows fall in from the bottom up, 70 ms apart, whether or not a row holds a rhomb.
    for (int r = FieldRows - 1; r >= 0; --r) {
        // The bottom row gets -1, the row above it 69, the next 139, and so on up to row 0.
        const double delay = 70.0 * (FieldRows - 1 - r) - 1;
        for (int c = 0; c < FieldCols; ++c) {
            const auto& cell = Level.Board[std::size_t(r)][std::size_t(c)];
            if (cell.Occupied != 1) continue;
            // The first point is the cell as column and row, the second a pixel place whose Y is
            // the same for every row.
            AddEffect(FallingRhombsEffects, ET_FIELDDROP, TPoint{c, r},
                      TPoint{FieldOrigin.X + CellWidth * c, FieldOrigin.Y + 20}, delay, cell.Colour, "");
        }
    }
}

void TCommon::CalcFallingRhombsEffects(double dt) {
    auto logName = [&] {
        return "CalcEffects: FallingRhombsEffects, length=" + std::to_string(FallingRhombsEffects.size());
    };
    Guarded(*this, logName, [&] {
        for (std::size_t i = 0; i < FallingRhombsEffects.size();) {
            auto& e = FallingRhombsEffects[i];
            if (e.Finished) {
                ++i;
                continue;
            }
            // Cleared on each pass over an unfinished rhomb, so no figure is in play during the
            // drop. EndFieldDrop can set FigureInPlay again because it runs once the list is
            // empty.
            FigureInPlay = 0;
            FallFigure.Active = 0;
            if (!e.Started) {
                // The call that starts a rhomb does not move it; it begins to fall on the next
                // one.
                if (CurTime >= e.BeginTime) e.Started = 1;
                ++i;
                continue;
            }
            e.Frame += 1688 * dt;
            // Pos keeps the starting place and Frame the distance fallen, so their sum is the
            // present height, as in DrawFieldDrops.
            if (e.Pos.Y + e.Frame < e.TargetYF) {
                ++i;
                continue;
            }
            // Landing comes before the deletion, since it still reads the record that e refers to.
            LandDroppedRhomb(e);
            DeleteEffect(FallingRhombsEffects, e.ID);
            --FallingRhombsCount;
            if (FallingRhombsEffects.empty()) EndFieldDrop();
            // The next record has moved into this place.
        }
    });
}

void TCommon::LandDroppedRhomb(TEffectRecord& e) {
    e.Finished = 1;
    e.Started = 0;
    // FStartPoint holds the board cell, not a pixel position.
    auto& cell = Cell(e.FStartPoint);
    cell.Occupied = 1;
    cell.Colour = e.Colour;
    cell.RombT = e.RhombType;
    cell.LandingTag = e.CellTag;
    WriteRhomb(e.FStartPoint, e.RhombType, e.Colour, false);
}

void TCommon::EndFieldDrop() {
    AddTimerStart = CurTime;
    AddTimerStarted = 0;
    LevelDropDone = 1;
    InitProtectorRhombs(true);
    ResetPlayTimeBase();
    if ((Level.Stage == 1 || Level.Stage == 3) && Level.LevelNo == 1 && GameType == BG_NEWGAME) {
        // While the box waits, neither saving nor the figure is released here;
        // ResumeAfterLevelStart does both.
        HintBox.Active = 1;
        HintBox.eff.Alpha = 0;
        HintBox.eff.StateFlag = 0;
        const bool first = Level.Stage == 1;
        DestroyList.assign(1, first ? TPoint{8, 21} : TPoint{15, 12});
        HintBox.eff.Var1 = first ? 1 : 2;
    } else {
        SaveAllowed = 1;
        FigureInPlay = 1;
        ScheduleNextFallFigure(50);
    }
    FPSStat.Finished = 0;
    FPSStat.Started = 0;
    // Reached on both branches, so these two start times count from the end of the drop even while
    // a hint is up.
    FPSStat.BeginTime = CurTime + 3000.0;
    SpeedUpTimer.Finished = 0;
    SpeedUpTimer.BeginTime = CurTime + 10000.0;
    FallFigure.SpeedLevel = 0;
    CalcFallSpeed();
}

void TCommon::OperateHintBox(double dt) {
    // The box fades in until it passes 240 and is then held there: 239 with a dt of 0.016 reaches
    // 242.2 and is set back to 240.
    if (HintBox.eff.Alpha <= 240) HintBox.eff.Alpha += 200 * dt;
    if (HintBox.eff.Alpha <= 240) return;
    HintBox.eff.Alpha = 240;
    FFHint.Active = 1;
    // StateFlag lets the steps below run once per hint, though this method goes on being called.
    if (HintBox.eff.StateFlag != 0) return;
    HintBox.eff.StateFlag = 1;
    if (HintBox.eff.Var1 == 2) {
        WinOperation->CurWindow.Rect = TRect{312, -85, 412, 15};
        WinOperation->StartInGameAnimEffect(1);
    }
}

void TCommon::ResumeAfterLevelStart() {
    if (!HintBox.Active) return;
    HintBox.Active = 0;
    FFHint.Active = 0;
    SaveAllowed = 1;
    FigureInPlay = 1;
    // Var1 must be read before the next line clears it.
    if (HintBox.eff.Var1 == 2) WinOperation->ClearHelpEffects();
    HintBox.eff.Var1 = 0;
    ScheduleNextFallFigure(750);
}

void TCommon::DrawHintBox(TSurface& target, double frameTime) {
    if (!HintBox.Active) return;
    const int item = HintBox.eff.Var1 == 1 ? WinPic::HINT1 : HintBox.eff.Var1 == 2 ? WinPic::HINT2 : -1;
    // A Var1 other than 1 or 2 selects no picture, and nothing is drawn.
    if (item < 0) return;
    const TPoint at = item == WinPic::HINT1 ? TPoint{114, 295} : TPoint{335, 51};
    auto& picture = WinImagesItem(item);
    picture.DrawAlpha(target, Bounds(at.X, at.Y, picture.FrameWidth(), picture.FrameHeight()), 0,
                      int(std::lround(HintBox.eff.Alpha)));
    if (HintBox.eff.Var1 == 2 && HintBox.eff.StateFlag == 1) WinOperation->OperateAnimEffect(frameTime);
}

void TCommon::DrawFieldDrops(TSurface& target) {
    for (const auto& e : FallingRhombsEffects)
        if (e.Started && !e.Finished)
            ImageListItem(e.ImageIndex).Draw(target, e.Pos.X, e.Pos.Y + int(std::lround(e.Frame)), 0);
}
