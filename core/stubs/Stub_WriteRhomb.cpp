// Stand-in until the board surface exists: nothing is drawn.
#include "core/CommonUnit.h"

void TCommon::WriteRhomb(TPoint, std::uint8_t, std::uint8_t, bool) {}
