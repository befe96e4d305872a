#include "windows/GameWindowsUnit.h"

TWinOperation* WinOperation = nullptr;
