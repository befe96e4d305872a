// The board: geometry, walls, the small cell operations and the per-level reset.
#include <algorithm>
#include <exception>

#include "core/CommonUnit.h"
#include "core/EffectLists.h"
#include "core/Guarded.h"
#include "platform/Display.h"

TGameFieldCell& TCommon::Cell(int row, int col) {
    if (OnBoard(row, col)) return GameField[std::size_t(row)][std::size_t(col)];
    static TGameFieldCell offBoard;
    offBoard = TGameFieldCell{1, 0, 0, 0, 0}; // whatever was written last time is dropped
    return offBoard;
}

const TGameFieldCell& TCommon::Cell(int row, int col) const {
    return const_cast<TCommon*>(this)->Cell(row, col);
}

bool TCommon::IsWallCell(int row, int col) {
    return IsOutsideDiamond(row, col);
}

void TCommon::InitGameFieldCells() {
    GameFieldAllocated = true;
    for (int row = 0; row < FieldRows; ++row) {
        for (int col = 0; col < FieldCols; ++col) {
            TGameFieldCell& cell = Cell(row, col);
            cell.Wall = IsWallCell(row, col) ? 1 : 0;
            cell.Occupied = 0;
            cell.Colour = RC_NONE;
            cell.RombT = RT_NONE;
            // LandingTag is left alone: the run search tells new rhombs from old ones by it.
        }
    }
}

TPoint TCommon::CellToScreen(TPoint cell) const {
    return {FieldOrigin.X + CellPixels * cell.X, FieldOrigin.Y + CellPixels * cell.Y};
}

int TCommon::ScreenToCell(int pixel, int mode) const {
    // Integer division truncates toward zero, so pixels just left of or above the board map to
    // cell 0 as well; the steering relies on that.
    if (mode == 1) return (pixel - FieldOrigin.X) / CellPixels;
    if (mode == 2) return (pixel - FieldOrigin.Y) / CellPixels;
    return 0;
}

std::uint8_t TCommon::FindTopRhombRow(int startColumn) const {
    int first = std::max(startColumn, 0);
    int last = std::min(FieldCols - 1 - startColumn, FieldCols - 1);
    for (int row = 0; row < FieldRows; ++row)
        for (int col = first; col <= last; ++col)
            if (Cell(row, col).Occupied) return std::uint8_t(row);
    return LowestRhombRow;
}

void TCommon::ClearFieldCell(TPoint cell) {
    TGameFieldCell& c = Cell(cell);
    c.Occupied = 0;
    c.Colour = RC_NONE;
    c.RombT = RT_NONE;
}

// The wait between a landing and the run search. The file is the player's to edit: anything but
// a whole number means the usual 200 ms, and a number is kept within 0..5000 ms, because a
// negative or enormous wait would hold the run search off for good and the game would stall.
int TCommon::ReadPauseTimeOption() {
    constexpr int DefaultPause = 200, MaxPause = 5000;
    long long value = 0;
    if (!ParseWholeNumber(ReadOptionsItem("PauseTime"), value)) return DefaultPause;
    return int(std::clamp<long long>(value, 0, MaxPause));
}

void TCommon::ResetKindSets() {
    AnimatedKinds = TByteSet::Of({RT_BOMB, RT_MTT, RT_MTTBOMB, RT_PROTECTOR});
    NoRunKinds = TByteSet::Of({RT_MTT, RT_MTTBOMB, RT_SOLID});
    MTTKinds = TByteSet::Of({RT_MTT, RT_MTTBOMB});
    PlainKinds = TByteSet::Of({RT_NORMAL, RT_BOMB, RT_TRG, RT_ARMOURED, RT_PROTECTOR});
}

// The steps run in this order and a failure skips the rest, so keep each new step in its place.
// The board, the figure's cells, the score, the lives, the level record and the other options
// belong to the level start and stay as they are; so do the effect lists the table keeps.
void TCommon::InitVars() {
    Guarded(*this, "InitVars", [&] {
        ShakeOffset = {0, 0};
        CellWidth = CellPixels;
        CellHeight = CellPixels;

        FreeRhombs.clear();
        FreeBlocks.clear();

        FigureInPlay = 0;
        SaveAllowed = 0;
        FallFigure.Active = 0;
        LevelPlayTime = 0;
        ClearTextEffects();

        BombChains.clear();
        DestroyList.clear();
        LeftSlidRhombs.clear();
        LeftSlidBlocks.clear();
        RightSlidRhombs.clear();
        RightSlidBlocks.clear();
        for (const TEffectListRef& ref : AllEffectLists) {
            if (ref.KeptAtLevelStart) continue;
            (this->*ref.List).clear();
            if (ref.Count) this->*ref.Count = 0;
        }
        FigureJustLanded = 0;
        SpeedUpTimer.Finished = 1;
        ClonePiecesExpected = 0;
        SuperRhombDone = 1;
        StopSuperRhombSaw(); // a disk of the level before may still have been sinking
        TRGRotationTimer = {};
        ClonePiecesLanded = 0;
        DiscardRisingBlocks();

        LineCheckTimer.Finished = 1;
        PauseTime = ReadPauseTimeOption();
        NextFigureTimer.Finished = 1;

        MainIndex = 0;
        AddIndex = -1;
        AddLevels.clear();

        FreeBlocksStopped = 1;
        LeftBlocksStopped = 1;
        RightBlocksStopped = 1;

        ResetKindSets();

        MouseShift = 0;
        MouseMovingRight = 0;
        MouseNow = GetCursorPos();
        MouseRef = MouseNow;

        LevelEndDeceleration.Active = 0;
        LevelEndDeceleration.StartTime = 0;
        LevelEndDeceleration.EndType = 255;

        WaveTag = 2;

        PauseEff.Running = 1;
        PauseEff.LevelPauseTime = 0;
        PauseEff.PauseTiming = 0;

        FFHint.Active = 0;
        FFHint.Rhombs.clear();
    });
}
