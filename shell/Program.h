// The program block: refuses a second instance, creates the game objects that live for the whole
// run, shows the preferences when asked, creates the main form and runs the application.
#pragma once

#include <string>

// Runs the program on the platform bundle in use (SetPlatform); returns the exit code.
int StartProgram();

// Releases the objects the program block created (the run itself never does: they live until
// the process ends). For harnesses that run the program more than once in one process.
void DestroyProgramObjects();
