// The seams between the parts of the program, read from the sources' include lines: the game core
// reaches the form only through core/GameDrawing.h, no part of the program includes the fake
// platform of the tests, and only platform/sdl/ sees SDL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Seam {
    const char* folder;    // below the source root, with everything under it
    const char* forbidden; // the start of an include path the folder must not name
};

const Seam Seams[] = {
    {"core", "shell/"},
    {"core", "platform/fake/"},
    {"shell", "platform/fake/"},
    {"sound", "platform/fake/"},
    {"text", "platform/fake/"},
    {"windows", "platform/fake/"},
    {"core", "SDL"},
    {"shell", "SDL"},
    {"sound", "SDL"},
    {"text", "SDL"},
    {"windows", "SDL"},
};

// The path of an include line ("#include "a/b.h"" or "#include <a/b.h>"); empty for other lines.
std::string IncludedPath(const std::string& line) {
    const auto hash = line.find_first_not_of(" \t");
    if (hash == std::string::npos || line.compare(hash, 8, "#include") != 0) return {};
    const auto open = line.find_first_of("\"<", hash + 8);
    if (open == std::string::npos) return {};
    const auto close = line.find_first_of("\">", open + 1);
    if (close == std::string::npos) return {};
    return line.substr(open + 1, close - open - 1);
}

// "file:line: path" for every include of the folder that starts with forbidden.
std::vector<std::string> Breaches(const Seam& seam) {
    std::vector<std::string> found;
    const fs::path root = fs::path(VELTRIX_SOURCE_DIR) / seam.folder;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (IncludedPath(line).starts_with(seam.forbidden))
                found.push_back(fs::relative(entry.path(), VELTRIX_SOURCE_DIR).string() + ":" +
                                std::to_string(number) + ": " + IncludedPath(line));
    }
    return found;
}

TEST(IncludeSeams, IncludedPathReadsBothForms) {
    EXPECT_EQ(IncludedPath("#include \"shell/Main.h\""), "shell/Main.h");
    EXPECT_EQ(IncludedPath("  #include <SDL2/SDL.h>"), "SDL2/SDL.h");
    EXPECT_EQ(IncludedPath("// #include \"shell/Main.h\""), "");
    EXPECT_EQ(IncludedPath("int x; // shell/Main.h"), "");
}

TEST(IncludeSeams, NoPartIncludesWhatItMustNotSee) {
    for (const Seam& seam : Seams) {
        ASSERT_TRUE(fs::is_directory(fs::path(VELTRIX_SOURCE_DIR) / seam.folder)) << seam.folder;
        EXPECT_EQ(Breaches(seam), std::vector<std::string>{})
            << seam.folder << "/ must not include " << seam.forbidden << "...";
    }
}

} // namespace
