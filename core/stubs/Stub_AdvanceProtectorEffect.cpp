// Stand-in until its owner lands the real operation; delete this file then.
#include "core/CommonUnit.h"

bool TCommon::AdvanceProtectorEffect(TEffectRecord&, double) {
    return false;
}
