// Stand-in until its owner lands the real operation; delete this file then.
#include "windows/GameWindowsUnit.h"

// Only its first step: the empty work pictures.
void TWinOperation::InitWindows() {
    SnapshotDIB = std::make_unique<TDIB>();
    LoadDIB = std::make_unique<TDIB>();
}
