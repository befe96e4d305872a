// The whole program on the fake platform: with the program folder the build lays out it starts,
// shows its first screen, runs its loop and closes, and the shell's own steps log no failure;
// with a damaged file, its repair is logged.
#include <gtest/gtest.h>

#include "core/CommonUnit.h"
#include "platform/Files.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Main.h"
#include "shell/Program.h"
#include "support/GameGlobals.h"

namespace {

bool HasEntry(const std::vector<std::string>& lines, const std::string& message) {
    for (const std::string& line : lines)
        if (line.find(" -> " + message) != std::string::npos) return true;
    return false;
}

TEST(StartUp, TheBuiltProgramFolderStartsRunsAndClosesCleanly) {
    TGameGlobals globals; // the program makes and destroys its own
    {
        TFakePlatform fake;
        for (const char* item : {"data", "Form", "levels.lvx", "epf.dtx"}) {
            const std::string built = std::string(VELTRIX_PROGRAM_DIR) + "/" + item;
            ASSERT_TRUE(FileExists(built) || DirectoryExists(built)) << built << ": the build writes it";
            fake.CopyIntoProgramFolder(built, item);
        }
        WriteTextLinesAtomic(fake.PathOf("config.txt"), {"ShowPrefWindow=FALSE", "FullScreen=FALSE"});
        fake.Display.KeptFrameLimit = 1;
        const int passes = 300;
        fake.Events.OnPump = [&](int pump) {
            if (pump == passes) MainForm->Close();
        };
        ASSERT_EQ(StartProgram(), 0);
        const std::string out = std::string(VELTRIX_TEST_OUTPUT_DIR) + "/shell/start-up-last-frame.png";
        fake.Display.SaveFramePng(-1, out);

        EXPECT_TRUE(Application->Terminated);
        EXPECT_GE(fake.Display.FlipCount, passes - 1);
        const std::vector<std::string>& log = Common->ErrorLines;
        for (const char* step :
             {"FormCreate", "InitGame", "DXDrawInitialize", "DXDrawRestoreSurface", "DXTimerTimer",
              "MainGameProc", "LoadDIBFromFile", "FormClose", "FreeResources"})
            EXPECT_FALSE(HasEntry(log, step)) << step << " failed; the log holds:\n"
                                              << (log.empty() ? std::string() : log[1] + "\n" + log[2]);
        DestroyProgramObjects();
    }
}

// What the program reads before its form exists is logged too: the players file comes before
// the rest of the start-up.
TEST(StartUp, ADamagedPlayersFileIsLoggedAtStartUp) {
    TGameGlobals globals;
    TFakePlatform fake;
    WriteTextLinesAtomic(fake.PathOf("config.txt"), {"ShowPrefWindow=FALSE", "FullScreen=FALSE"});
    WriteFileAtomic(fake.PathOf("players.lst"), {1, 2, 3, 4, 5}); // less than one record
    fake.Display.KeptFrameLimit = 1;
    fake.Events.OnPump = [&](int pump) {
        if (pump == 5) MainForm->Close();
    };
    ASSERT_EQ(StartProgram(), 0);
    EXPECT_TRUE(HasEntry(Common->ErrorLines, "LoadPlayers, partial record: 5 bytes"));
    DestroyProgramObjects();
    const std::vector<std::string> onDisk = ReadTextLines(fake.PathOf("Log/errorlog.txt"));
    EXPECT_TRUE(HasEntry(onDisk, "LoadPlayers, partial record: 5 bytes"));
}

} // namespace
