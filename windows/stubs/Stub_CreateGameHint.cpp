// Stand-in until its owner lands the real operation; delete this file then.
#include "windows/GameWindowsUnit.h"

void TWinOperation::CreateGameHint(const std::string&) {}
