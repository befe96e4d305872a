// The level bot plays a level of a levels file from its start to its end and says how it went.
#include "tools/levelbot/LevelBot.h"

#include <gtest/gtest.h>

#include "core/LevelRecord.h"
#include "platform/Files.h"
#include "support/TempFolder.h"
#include "tools/levelc/LevelSource.h"

namespace {

// A one-level levels file: its goal rhomb at the bottom and, from the given row down, every
// other rhomb cell solid.
std::string SolidLevelFile(const TempFolder& folder, int solidFrom) {
    // Writes the board as source text, two characters per cell, and lets the level compiler turn
    // it into records, so the file has the same form as the game's own. The caller's folder must
    // outlive the use of the returned path.
    std::string board = "board\n";
    for (int row = 0; row < FieldRows; ++row) {
        std::string line;
        for (int col = 0; col < FieldCols; ++col) {
            const bool cell =
                !IsOutsideDiamond(row, col) && IsRhombPosition(row, col) && row >= 2 && row <= 28;
            // Tested before the fill, so the goal keeps its cell even though row 28 is part of the
            // solid area.
            if (row == 28 && col == 15)
                line += "r@";
            else
                line += cell && row >= solidFrom ? "-=" : "  ";
        }
        board += line + "\n";
    }
    const TCompiledLevels compiled =
        CompileLevels({{"solid.lvl", "level 1.1\nColourSet red blue\n" + board + "end\n"}});
    EXPECT_TRUE(compiled.Ok()) << compiled.Errors.front();
    std::string path = folder.Path("solid.lvx");
    WriteFileAtomic(path, EncodeLevelFile(compiled.Records));
    return path;
}

// Reads one digit before the dot and one after it, so a level such as 10.2 can't be given this
// way.
TBotOptions Options(const std::string& level, std::uint8_t difficulty) {
    TBotOptions o;
    o.Stage = std::uint8_t(level[0] - '0');
    o.LevelNo = std::uint8_t(level[2] - '0');
    o.Difficulty = difficulty;
    o.ProgramFolder = VELTRIX_PROGRAM_DIR;
    return o;
}

TEST(LevelBot, WinsTheFirstLevelsOfTheGameOnEveryDifficultyWithoutLosingALife) {
    for (const char* level : {"1.1", "1.5", "2.5"})
        for (std::uint8_t difficulty : {DL_EASY, DL_NORMAL, DL_HARD}) {
            // Nine games are played in all; the trace tells which level and difficulty a failure
            // belongs to.
            SCOPED_TRACE(std::string(level) + " " + DifficultyName(difficulty));
            const TBotResult r = PlayLevel(Options(level, difficulty));
            EXPECT_TRUE(r.Won) << r.Why;
            EXPECT_EQ(r.LivesUsed, 0);
            EXPECT_GT(r.Figures, 0);
            EXPECT_GT(r.PlaySeconds, 0);
        }
}

TEST(LevelBot, ABoardStackedToTheThroatCostsEveryLife) {
    TempFolder folder;
    TBotOptions o = Options("1.1", DL_NORMAL);
    // Rows 7 to 28 are solid, so only the few rows above them are left for figures.
    o.LevelsFile = SolidLevelFile(folder, 7);
    const TBotResult r = PlayLevel(o);
    EXPECT_FALSE(r.Won);
    EXPECT_EQ(r.Why, "every life lost");
    EXPECT_EQ(r.LivesUsed, 3);
    // Three lives with at least one figure each make three or more.
    EXPECT_GT(r.Figures, 2) << "each life plays at least one figure";
}

TEST(LevelBot, GivesUpALevelItCannotWinAndSaysWhatItCouldNotPlay) {
    TempFolder folder;
    struct Case {
        const char* what;
        TBotOptions options;
        const char* why;
    };
    TBotOptions walledIn = Options("1.1", DL_NORMAL);
    walledIn.LevelsFile = SolidLevelFile(folder, 22); // the goal rhomb out of every run's reach
    // Bounds the game, which otherwise has no win to end it, and supplies the 30 in the expected
    // reason.
    walledIn.GiveUpSeconds = 30;
    // Both variants copy walledIn and change one option, so the reason given can come only from
    // that option. The file holds level 1.1 alone, and none.lvx is never written.
    TBotOptions noSuchLevel = walledIn;
    noSuchLevel.LevelNo = 2;
    TBotOptions noFile = walledIn;
    noFile.LevelsFile = folder.Path("none.lvx");
    const Case cases[] = {
        {"walled-in goal", walledIn, "not won after 30 s"},
        {"level not in the file", noSuchLevel, "the levels file holds no level 1.2"},
        {"no levels file", noFile, "no such levels file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TBotResult r = PlayLevel(c.options);
        EXPECT_FALSE(r.Won);
        EXPECT_NE(r.Why.find(c.why), std::string::npos) << r.Why;
    }
}

TEST(LevelBot, ListsTheMainLevelsOfALevelsFileInFileOrder) {
    const std::vector<std::string> levels = MainLevelsOf(std::string(VELTRIX_PROGRAM_DIR) + "/levels.lvx");
    ASSERT_GE(levels.size(), 10u);
    EXPECT_EQ(levels[0], "1.1");
    // Five main levels make a stage, so the sixth entry is 2.1 only if add levels are left out of
    // the list.
    EXPECT_EQ(levels[5], "2.1");
    // A missing file gives an empty list instead of an exception.
    EXPECT_TRUE(MainLevelsOf("/no/such/levels.lvx").empty());
}

} // namespace
