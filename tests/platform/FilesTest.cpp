/*
 * Exercises path resolution, line splitting, whole-file reading, atomic writing and basic file
 * queries against real files on disk. The tests build their files in a TempFolder, call the
 * function under test, then compare its result or what the folder holds afterwards. folder.Path()
 * ends in a separator, so expected paths are made by plain concatenation. Path resolution runs as
 * a parameterised suite, with a freshly filled folder for each name.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "support/TempFolder.h"

namespace {

struct ResolveCase {
    const char* name;     // as the game writes it
    const char* expected; // below the folder
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. Without
// it the struct would be shown as a dump of its raw bytes.
void PrintTo(const ResolveCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// GoogleTest builds a new fixture for each case and runs SetUp first, so no case sees another's
// files.
class ResolvePathTest : public ::testing::TestWithParam<ResolveCase> {
  protected:
    void SetUp() override {
        folder.Write("Sound/glow.ogg", "x");
        folder.Write("data/Data12.dtx", "x");
        folder.Write("Log/errorlog.txt", "x");
        folder.Write("config.txt", "x");
        // These two names differ only in case, so they are two files only on a file system that
        // tells case apart. With both present, a lookup that took the first case-blind match would
        // fail one of the "exact case wins" cases.
        folder.Write("Both/a.txt", "lower");
        folder.Write("Both/A.txt", "upper");
    }
    TempFolder folder;
};

TEST_P(ResolvePathTest, MapsTheGamesNameToTheFileOnDisk) {
    const ResolveCase& c = GetParam();
    EXPECT_EQ(ResolvePath(folder.Path(), c.name), folder.Path() + c.expected) << c.name;
}

// Folder parts are corrected even when the last part is missing: "sound\missing.ogg" becomes
// "Sound/missing.ogg". Once a folder can't be found, the rest keeps its spelling, with only the
// separators turned: "nosuch\sound\x" stays "nosuch/sound/x", although a "Sound" exists at the
// top.
INSTANTIATE_TEST_SUITE_P(
    Names, ResolvePathTest,
    ::testing::Values(ResolveCase{"\\Sound\\glow.ogg", "Sound/glow.ogg"},     // leading "\" stays below
                      ResolveCase{"Sound/glow.ogg", "Sound/glow.ogg"},        // already a real path
                      ResolveCase{"Sound\\\\glow.ogg", "Sound/glow.ogg"},     // doubled separator
                      ResolveCase{"Sound//\\glow.ogg", "Sound/glow.ogg"},     // mixed doubled separators
                      ResolveCase{"sound\\GLOW.OGG", "Sound/glow.ogg"},       // every part in another case
                      ResolveCase{"data\\data12.dtx", "data/Data12.dtx"},     // only the file in another case
                      ResolveCase{"Data\\data12.dtx", "data/Data12.dtx"},     // the main menu's spelling
                      ResolveCase{"LOG\\ErrorLog.TXT", "Log/errorlog.txt"},   //
                      ResolveCase{"CONFIG.TXT", "config.txt"},                //
                      ResolveCase{"Both\\A.txt", "Both/A.txt"},               // exact case wins
                      ResolveCase{"Both\\a.txt", "Both/a.txt"},               //
                      ResolveCase{"sound\\missing.ogg", "Sound/missing.ogg"}, // missing file: kept as written
                      ResolveCase{"NoSuch\\glow.ogg", "NoSuch/glow.ogg"},     // missing folder
                      ResolveCase{"nosuch\\sound\\x", "nosuch/sound/x"},      // nothing looked up below it
                      ResolveCase{"Log\\", "Log"}));                          // trailing separator

TEST(ResolvePath, FolderWithOrWithoutTrailingSeparatorGivesTheSamePath) {
    TempFolder folder;
    folder.Write("Sound/glow.ogg", "x");
    const std::string& withSlash = folder.Path();
    // Drops the last character, which is the separator.
    std::string withoutSlash = withSlash.substr(0, withSlash.size() - 1);
    EXPECT_EQ(ResolvePath(withSlash, "sound\\glow.ogg"), withSlash + "Sound/glow.ogg");
    EXPECT_EQ(ResolvePath(withoutSlash, "sound\\glow.ogg"), withSlash + "Sound/glow.ogg");
    // The folder may also end in several separators; they too must collapse to one in the result.
    EXPECT_EQ(ResolvePath(withoutSlash + "//", "sound\\glow.ogg"), withSlash + "Sound/glow.ogg");
}

struct LinesCase {
    const char* label;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(ReadTextLines, SplitsAtEveryKindOfLineBreak) {
    // A break ends a line and doesn't start another, so "\r\n" alone gives one empty line and an
    // empty file gives none. CR LF counts once, but LF CR counts twice: "a\n\rb" has an empty line
    // between its two breaks. In "caf\xe9=" the hex escape stops at "=", which is not a hex digit.
    const LinesCase cases[] = {
        {"empty file", "", {}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"no final break", "a\r\nb", {"a", "b"}},
        {"empty lines kept", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
        {"only a break", "\r\n", {""}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"8-bit text untouched", "caf\xe9=\t1 \r\n", {"caf\xe9=\t1 "}},
    };
    for (const LinesCase& c : cases) {
        TempFolder folder;
        folder.Write("t.txt", c.bytes);
        EXPECT_EQ(ReadTextLines(folder.Path("t.txt")), c.lines) << c.label;
    }
}

TEST(ReadFileBytes, MissingFileOrFolderThrows) {
    TempFolder folder;
    EXPECT_THROW(ReadFileBytes(folder.Path("none.bin")), std::runtime_error);
    EXPECT_THROW(ReadTextLines(folder.Path("none.txt")), std::runtime_error);
    // On POSIX systems a folder can be opened for reading and fail only at the read, so a check of
    // the open alone is not enough to make this throw.
    EXPECT_THROW(ReadFileBytes(folder.Path()), std::runtime_error);
}

TEST(ReadFileBytes, ReadsEveryByte) {
    TempFolder folder;
    // The length must be given, since the content starts with a zero byte that would end a C
    // string at once: five escaped bytes plus "end" make 8. The literal is split because "e" is a
    // hex digit and would be taken into "\x1a". CR LF and 0x1A are bytes that a text-mode read may
    // change or stop at.
    std::string content("\x00\xff\r\n\x1a"
                        "end",
                        8);
    folder.Write("b.bin", content);
    std::vector<std::uint8_t> bytes = ReadFileBytes(folder.Path("b.bin"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
    EXPECT_EQ(FileSize(folder.Path("b.bin")), 8);
}

TEST(WriteFileAtomic, ReplacesTheFileAndLeavesNoTemporaryFile) {
    TempFolder folder;
    // Longer than the new content, so a write over the old bytes without shortening the file would
    // leave a tail behind.
    folder.Write("config.txt", "old content that is longer than the new one");
    WriteTextLinesAtomic(folder.Path("config.txt"), {"[= Game Options =]", "", "PauseTime=200"});
    // Each line gets a CR LF, the last one included.
    EXPECT_EQ(folder.Read("config.txt"), "[= Game Options =]\r\n\r\nPauseTime=200\r\n");
    EXPECT_EQ(folder.List(), std::vector<std::string>{"config.txt"});

    // An empty byte list still creates the file, with size 0.
    WriteFileAtomic(folder.Path("new.bin"), {});
    EXPECT_TRUE(FileExists(folder.Path("new.bin")));
    EXPECT_EQ(FileSize(folder.Path("new.bin")), 0);
}

TEST(WriteFileAtomic, FailureThrowsAndKeepsTheOldFile) {
    TempFolder folder;
    // No such folder: nothing can be made.
    EXPECT_THROW(WriteFileAtomic(folder.Path("missing/x.txt"), {'a'}), std::runtime_error);
    // A folder in the way.
    folder.MakeFolder("dir");
    // A file can't be renamed over a folder, so this fails at a later step than the missing parent
    // above.
    EXPECT_THROW(WriteFileAtomic(folder.Path("dir"), {'a'}), std::runtime_error);
    EXPECT_TRUE(DirectoryExists(folder.Path("dir")));
    // A read-only file stays as it was, whoever runs the test.
    folder.Write("ro.txt", "keep");
    // On POSIX systems a rename needs write access to the folder, not to the file it replaces, and
    // a superuser passes permission checks anyway. The refusal below therefore has to come from
    // looking at the file's own read-only state.
    ASSERT_TRUE(SetFileReadOnly(folder.Path("ro.txt"), true));
    EXPECT_TRUE(IsFileReadOnly(folder.Path("ro.txt")));
    EXPECT_THROW(WriteTextLinesAtomic(folder.Path("ro.txt"), {"lost"}), std::runtime_error);
    EXPECT_EQ(folder.Read("ro.txt"), "keep");
    // Checked after all three failures, so a temporary file left by one of them would show up
    // here. The extra parentheses keep the macro from splitting its arguments at the comma inside
    // the braces.
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"dir", "ro.txt"}));
    // Writable again: the write goes through and keeps the file's permissions.
    ASSERT_TRUE(SetFileReadOnly(folder.Path("ro.txt"), false));
    EXPECT_FALSE(IsFileReadOnly(folder.Path("ro.txt")));
    WriteTextLinesAtomic(folder.Path("ro.txt"), {"new"});
    EXPECT_EQ(folder.Read("ro.txt"), "new\r\n");
}

TEST(Files, ExistenceSizeFoldersAndDeletion) {
    TempFolder folder;
    folder.Write("f.txt", "12345");
    folder.MakeFolder("d");
    EXPECT_TRUE(FileExists(folder.Path("f.txt")));
    EXPECT_FALSE(FileExists(folder.Path("d")));
    EXPECT_FALSE(FileExists(folder.Path("none")));
    EXPECT_EQ(FileSize(folder.Path("f.txt")), 5);
    // -1 stands for "no such file" and also for a folder, which keeps both apart from an empty
    // file's 0.
    EXPECT_EQ(FileSize(folder.Path("none")), -1);
    EXPECT_EQ(FileSize(folder.Path("d")), -1);

    EXPECT_TRUE(CreateDirectory(folder.Path("Log")));
    // True means that the folder exists afterwards, not that this call made it.
    EXPECT_TRUE(CreateDirectory(folder.Path("Log"))); // already there
    EXPECT_TRUE(DirectoryExists(folder.Path("Log")));
    EXPECT_FALSE(CreateDirectory(folder.Path("a/b"))); // one level at a time
    // A plain file that already holds the name is a failure, unlike an existing folder.
    EXPECT_FALSE(CreateDirectory(folder.Path("f.txt")));

    EXPECT_TRUE(DeleteFile(folder.Path("f.txt")));
    EXPECT_FALSE(FileExists(folder.Path("f.txt")));
    EXPECT_FALSE(DeleteFile(folder.Path("f.txt")));
}

} // namespace
