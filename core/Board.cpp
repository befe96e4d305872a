// The board: geometry, walls, the small cell operations and the per-level reset.
#include "core/CommonUnit.h"

TGameFieldCell& TCommon::Cell(int row, int col) {
    if (OnBoard(row, col)) return GameField[std::size_t(row)][std::size_t(col)];
    static TGameFieldCell offBoard;
    offBoard = TGameFieldCell{1, 0, 0, 0, 0}; // whatever was written last time is dropped
    return offBoard;
}

const TGameFieldCell& TCommon::Cell(int row, int col) const { return const_cast<TCommon*>(this)->Cell(row, col); }

bool TCommon::IsWallCell(int, int) { return false; }
void TCommon::InitGameFieldCells() {}
TPoint TCommon::CellToScreen(TPoint) const { return {}; }
int TCommon::ScreenToCell(int, int) const { return 0; }
std::uint8_t TCommon::FindTopRhombRow(int) const { return 28; }
void TCommon::ClearFieldCell(TPoint) {}
void TCommon::InitVars() {}
