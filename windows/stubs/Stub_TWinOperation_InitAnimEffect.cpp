// Stand-in until its owner lands the real operation; delete this file then.
#include "windows/GameWindowsUnit.h"

void TWinOperation::InitAnimEffect(std::uint8_t) {}
