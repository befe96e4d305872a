// Every test runs headless: SDL gets its dummy video and audio drivers unless the caller chose
// others. Set here, before any test starts, so a plain ctest run behaves as the CI does.
#include <cstdlib>

namespace {

const bool headlessDrivers = [] {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

} // namespace
