// levelc: compiles the level sources into the levels file.
//   levelc <levels.lvx> <source.lvl>...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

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

    const std::filesystem::path out = argv[1], temp = out.string() + ".tmp";
    const auto bytes = EncodeLevelFile(compiled.Records);
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!file) {
            std::fprintf(stderr, "%s: cannot write\n", temp.string().c_str());
            return 1;
        }
    }
    std::filesystem::rename(temp, out);
    std::printf("levelc: %zu records into %s\n", compiled.Records.size(), out.string().c_str());
    return 0;
}
