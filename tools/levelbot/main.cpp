// veltrix_levelbot: plays one level headless and says how it went.
//   veltrix_levelbot --level 3.2 [--difficulty easy|normal|hard] [--seed N] [--levels FILE]
//                    [--program DIR] [--give-up SECONDS]
//   veltrix_levelbot --list [--levels FILE] [--program DIR]
// Prints one line of fields: level, difficulty, seed, result, time (s), lives used, figures and,
// for a level lost, why; --list prints the main levels of the levels file, one a line. The exit status is 0
// for a won level, 1 for a lost one, 2 for a misuse.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/levelbot/LevelBot.h"

namespace {

int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s --level STAGE.LEVEL [--difficulty easy|normal|hard] [--seed N] [--levels FILE]\n"
                 "          [--program DIR] [--give-up SECONDS]\n"
                 "       %s --list [--levels FILE] [--program DIR]\n",
                 program, program);
    return 2;
}

bool ParseLevel(const std::string& text, TBotOptions& o) {
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos) return false;
    char* end = nullptr;
    const long stage = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + dot) return false;
    const long level = std::strtol(text.c_str() + dot + 1, &end, 10);
    if (*end != '\0' || stage < 1 || stage > LastStage || level < 1 || level > LevelsPerStage) return false;
    o.Stage = std::uint8_t(stage);
    o.LevelNo = std::uint8_t(level);
    return true;
}

bool ParseWhole(const std::string& text, std::uint64_t& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Headless: no window and no sound device, whatever the machine has.
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    TBotOptions o;
    o.ProgramFolder = VELTRIX_PROGRAM_DIR;
    bool levelGiven = false, list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--list") {
            list = true;
            continue;
        }
        if (i + 1 >= argc) return Usage(argv[0]);
        const std::string value = argv[++i];
        std::uint64_t number = 0;
        if (option == "--level" && ParseLevel(value, o))
            levelGiven = true;
        else if (option == "--difficulty" && DifficultyFromName(value) != 0)
            o.Difficulty = DifficultyFromName(value);
        else if (option == "--seed" && ParseWhole(value, number))
            o.Seed = number;
        else if (option == "--levels")
            o.LevelsFile = value;
        else if (option == "--program")
            o.ProgramFolder = value;
        else if (option == "--give-up" && ParseWhole(value, number) && number > 0 && number < 86400)
            o.GiveUpSeconds = std::uint32_t(number);
        else
            return Usage(argv[0]);
    }
    if (list) {
        const std::vector<std::string> levels =
            MainLevelsOf(o.LevelsFile.empty() ? o.ProgramFolder + "/levels.lvx" : o.LevelsFile);
        for (const std::string& level : levels)
            std::printf("%s\n", level.c_str());
        return levels.empty() ? 1 : 0;
    }
    if (!levelGiven) return Usage(argv[0]);

    const TBotResult r = PlayLevel(o);
    std::printf("level=%d.%d difficulty=%s seed=%llu result=%s time=%.1f lives=%d figures=%d%s%s\n", o.Stage,
                o.LevelNo, DifficultyName(o.Difficulty), static_cast<unsigned long long>(o.Seed),
                r.Won ? "won" : "lost", r.PlaySeconds, r.LivesUsed, r.Figures,
                r.Why.empty() ? "" : " why=", r.Why.c_str());
    return r.Won ? 0 : 1;
}
