// Stand-in until its owner lands the real operation; delete this file then.
#include "core/CommonUnit.h"

bool TCommon::AdvanceExplosion(std::size_t, double) {
    return false;
}
