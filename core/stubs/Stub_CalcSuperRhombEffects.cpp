// Stand-in until its owner lands the real operation; delete this file then.
#include "core/CommonUnit.h"

// Until the super disk sinks through the board, a landed super rhomb just vanishes: the settling
// check waits for SuperRhombDone, and a disk that never finished would stop the game for good.
void TCommon::CalcSuperRhombEffects(double) {
    if (SuperRhombEffects.empty()) return;
    SuperRhombEffects.clear();
    SuperRhombCount = 0;
    SuperRhombDone = 1;
    if (BombChains.empty()) FieldChanged = 1;
}
