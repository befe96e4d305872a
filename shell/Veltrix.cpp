// Program entry.
#include "platform/sdl/SdlPlatform.h"
#include "shell/Program.h"

int main() {
    TSdlPlatform platform;
    SetPlatform(&platform.Bundle);
    const int exitCode = StartProgram();
    SetPlatform(nullptr);
    return exitCode;
}
