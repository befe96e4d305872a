// levelc: compiles the level sources into the levels file.
//   levelc [--campaign | --campaign-so-far] <levels.lvx> <source.lvl>...
// --campaign refuses a file that is not the whole campaign in its record layout
// (tools/levelc/CampaignLayout.h); --campaign-so-far checks the records there are as the start
// of the campaign, for a campaign still being written.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/Files.h"
#include "tools/levelc/CampaignLayout.h"
#include "tools/levelc/LevelSource.h"

int main(int argc, char** argv) {
    int first = 1;
    std::optional<TLayoutScope> layout;
    if (argc > 1 && std::strcmp(argv[1], "--campaign") == 0) layout = TLayoutScope::WholeFile;
    if (argc > 1 && std::strcmp(argv[1], "--campaign-so-far") == 0) layout = TLayoutScope::RecordsPresent;
    if (layout) ++first;
    if (argc - first < 2) {
        std::fprintf(stderr, "usage: %s [--campaign | --campaign-so-far] <levels.lvx> <source.lvl>...\n",
                     argv[0]);
        return 2;
    }
    std::vector<TLevelSource> sources;
    for (int i = first + 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read\n", argv[i]);
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        sources.push_back({std::filesystem::path(argv[i]).filename().string(), text.str()});
    }
    const auto compiled = CompileLevels(sources);
    for (const auto& e : compiled.Errors)
        std::fprintf(stderr, "%s\n", e.c_str());
    if (!compiled.Ok()) return 1;
    if (layout) {
        const auto problems = CampaignLayoutProblems(compiled.Records, *layout);
        for (const auto& p : problems)
            std::fprintf(stderr, "levels.lvx: %s\n", p.c_str());
        if (!problems.empty()) return 1;
    }

    try {
        WriteFileAtomic(argv[first], EncodeLevelFile(compiled.Records));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("levelc: %zu records into %s\n", compiled.Records.size(), argv[first]);
    return 0;
}
