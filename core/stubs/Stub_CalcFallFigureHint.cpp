// Stand-in until the landing hint exists: no hint is shown.
#include "core/CommonUnit.h"

void TCommon::CalcFallFigureHint() {}
