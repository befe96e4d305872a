/*
 * Gives the program's main form pointer its storage, null at start.
 */
#include "shell/Main.h"

TMainForm* MainForm = nullptr;
