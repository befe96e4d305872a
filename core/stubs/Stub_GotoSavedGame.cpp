// Stand-in until its owner lands the real operation; delete this file then.
#include "core/CommonUnit.h"

void TCommon::GotoSavedGame() {}
