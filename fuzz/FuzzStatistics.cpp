// Fuzz target: the statistics log ("Log\statlog.txt") as the game reads it back at start-up, then
// a game's block appended to what was read and the whole log written back, as a game's end does.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzProgramFolder.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Main.h"

namespace {

// The block names the display's colour depth, which the main form's display holds.
struct TStatForm {
    TStatForm() { ::MainForm = &Form; }
    TFakePlatform Fake;
    TMainForm Form;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzGame& fuzz = FuzzGame();
    static TStatForm form;
    TCommon& game = fuzz.Game;
    fuzz.Write("Log/statlog.txt", data, size);
    game.StatLines.clear();
    game.StatLogStopped = false;
    game.SessionStat = TCommon::TSessionStat{};
    game.LevelStats.clear();
    game.OpenStatLog();
    game.Level.Stage = 2;
    game.Level.LevelNo = 3;
    game.OpenLevelStat();
    game.CloseLevelStat(LCT_SUCC);
    game.SaveStat();
    return 0;
}
