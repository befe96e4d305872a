// The sound generator as the build runs it: the same files every time, and a default options
// file only where there is none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "tools/soundgen/SoundCatalogue.h"

namespace fs = std::filesystem;

namespace {

// Each test works in its own emptied folder, named after the test, so neither sees the other's
// output. Run goes through the shell, and the tests then judge the exit status and the files left
// behind.
class SoundGeneratorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The program path must not end in a slash, since parent_path would then drop only the
        // slash and look for tools inside the program folder.
        generator = fs::path(VELTRIX_PROGRAM_DIR).parent_path() / "tools" / "veltrix_soundgen";
        // A fatal failure in SetUp skips the test body, so a missing generator is reported here
        // and not as a failed command.
        ASSERT_TRUE(fs::exists(generator)) << generator << ": the build makes the generator before the tests";
        folder = fs::path(VELTRIX_TEST_OUTPUT_DIR) / "soundgen" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Otherwise the config.txt written by an earlier run would still be there, and the check
        // for a fresh options file would fail.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // Paths are our own, so no outside text reaches the command line.
    int Run(const std::string& option) {
        std::string command = Quoted(generator);
        // An empty option adds nothing, which leaves just the generator and the folder.
        if (!option.empty()) command.append(" ").append(option);
        command.append(" ").append(Quoted(folder)).append(" > /dev/null 2>&1");
        return std::system(command.c_str());
    }
    static std::string Quoted(const fs::path& path) {
        std::string quoted(1, '"');
        quoted.append(path.string()).push_back('"');
        return quoted;
    }
    static std::string File(const fs::path& dir, const char* value) {
        return ResolvePath(dir.string() + "/", value);
    }

    fs::path generator;
    fs::path folder;
};

TEST_F(SoundGeneratorTest, GivesTheSameFilesAsTheBuildDid) {
    ASSERT_EQ(Run(""), 0);
    std::vector<soundgen::GeneratedSound> all(soundgen::GeneratedEffects.begin(),
                                              soundgen::GeneratedEffects.end());
    all.insert(all.end(), soundgen::GeneratedMusic.begin(), soundgen::GeneratedMusic.end());
    for (const soundgen::GeneratedSound& sound : all) {
        SCOPED_TRACE(sound.File);
        EXPECT_EQ(ReadFileBytes(File(folder, sound.File)),
                  ReadFileBytes(File(VELTRIX_PROGRAM_DIR, sound.File)));
    }
}

TEST_F(SoundGeneratorTest, LaysOutTheOptionsOnlyWhereThereAreNone) {
    ASSERT_EQ(Run("--config"), 0);
    const std::vector<std::string> lines = ReadTextLines((folder / "config.txt").string());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "[= Game Options =]");

    // After the second run exactly this one line must remain, which rules out both overwriting and
    // appending.
    WriteTextLinesAtomic((folder / "config.txt").string(), {"MusicVolume=5"});
    ASSERT_EQ(Run("--config"), 0);
    EXPECT_EQ(ReadTextLines((folder / "config.txt").string()), std::vector<std::string>{"MusicVolume=5"});
}

} // namespace
