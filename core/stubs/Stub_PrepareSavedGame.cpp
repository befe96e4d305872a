// Stand-in until saved games exist: nothing is captured.
#include "core/CommonUnit.h"

void TCommon::PrepareSavedGame() {}
