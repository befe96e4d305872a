// Stand-in until landing exists: the figure stays where it stopped.
#include "core/CommonUnit.h"

void TCommon::FixFallFigure() {}
