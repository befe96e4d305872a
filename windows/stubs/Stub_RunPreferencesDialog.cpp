// Stand-in until its owner lands the real operation; delete this file then.
#include "shell/Main.h"

void RunPreferencesDialog() {}
