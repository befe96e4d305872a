/*
 * Computes no path: the effect record passed in comes back unchanged.
 */
#include "core/CommonUnit.h"

void TCommon::CalcProtFBPath(TEffectRecord&, TPoint, bool) {}
