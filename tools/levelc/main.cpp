// levelc: compiles the level sources into the levels file.
//   levelc <levels.lvx> <source.lvl>...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Files.h"
#include "tools/levelc/LevelSource.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <levels.lvx> <source.lvl>...\n", argv[0]);
        return 2;
    }
    std::vector<TLevelSource> sources;
    for (int i = 2; i < argc; ++i) {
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

    try {
        WriteFileAtomic(argv[1], EncodeLevelFile(compiled.Records));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("levelc: %zu records into %s\n", compiled.Records.size(), argv[1]);
    return 0;
}
