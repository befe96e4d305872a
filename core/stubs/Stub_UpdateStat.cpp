// Stand-in until the score panel exists: nothing is drawn.
#include "core/CommonUnit.h"

void TCommon::UpdateStat(const std::string&, std::uint8_t) {}
