/*
 * Feeds level sources to the level compiler and checks the records or the error texts that come
 * back. Small helpers assemble the source text: BoardText draws the rhombs, MainLevel puts the
 * header before them, and Compile passes the result on as a single file. Tables of broken sources
 * pin down what is refused, and a round trip through BoardToSourceRows shows that a board survives
 * being written as text. The last tests compile the level files in the data folder and check rules
 * that depend on a record's place in the whole file.
 */
#include "tools/levelc/LevelSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Places rhombs ("rc" codes) on an otherwise empty board and renders the 31 source rows.
struct TPlaced {
    // Code needs two characters, since BoardText copies Code[0] and Code[1]; a rhomb whose code is
    // one letter is written with a blank after it.
    int Row, Col;
    const char* Code;
};

// Column c takes characters 2c and 2c + 1 of its row, so (28, 15) fills characters 30 and 31 of
// row 28. Cells that can't hold a rhomb are written too, which the refusal tests rely on, but a
// position outside the 31 x 31 board would write past the text.
std::string BoardText(std::initializer_list<TPlaced> rhombs) {
    std::vector<std::string> rows(31, std::string(62, ' '));
    for (const auto& p : rhombs) {
        rows[std::size_t(p.Row)][2 * std::size_t(p.Col)] = p.Code[0];
        rows[std::size_t(p.Row)][2 * std::size_t(p.Col) + 1] = p.Code[1];
    }
    std::string text = "board\n";
    for (const auto& r : rows)
        text += r + "\n";
    return text + "end\n";
}

// The fields must end with a line break, and the board must bring its own closing line, as
// BoardText does.
std::string MainLevel(const std::string& number, const std::string& fields, const std::string& board) {
    return "level " + number + "\nColourSet red blue\n" + fields + board;
}

// One goal rhomb at the bottom with two blue ones resting on it from the upper left and upper
// right. Tests depend on its goal count of 1.
const std::string GoodBoard = BoardText({{28, 15, "r@"}, {27, 14, "b "}, {27, 16, "b*"}});

TCompiledLevels Compile(const std::string& text) {
    return CompileLevels({{"test.lvl", text}});
}

TEST(LevelCompiler, CompilesAGoodLevelIntoItsRecord) {
    auto out = Compile(MainLevel("1.1", "BombPercent 2.5\nType1Percent 40\nType2Percent 30\n", GoodBoard));
    ASSERT_TRUE(out.Ok()) << out.Errors.front();
    ASSERT_EQ(out.Records.size(), 1u);
    const auto& r = out.Records[0];
    EXPECT_EQ(r.Stage, 1);
    EXPECT_EQ(r.LevelNo, 1);
    // The source gives no RhombsCount, so this is the number of goals the compiler counted on the
    // board.
    EXPECT_EQ(r.RhombsCount, 1);
    EXPECT_EQ(r.BombPercent, 2.5f);
    EXPECT_TRUE(r.ColourSet.Has(RC_RED) && r.ColourSet.Has(RC_BLUE) && !r.ColourSet.Has(RC_GREEN));
    EXPECT_EQ(r.Board[28][15], (TGameFieldCell{0, 1, RC_RED, RT_TRG, 0}));
    EXPECT_EQ(r.Board[27][16], (TGameFieldCell{0, 1, RC_BLUE, RT_BOMB, 0}));
    // Both cells are blank in the source, so the wall comes from the shape of the field and not
    // from the text.
    EXPECT_EQ(r.Board[0][0].Wall, 1);
    EXPECT_EQ(r.Board[20][15].Wall, 0);
}

TEST(LevelCompiler, RefusesWhatTheGameCouldNotPlay) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Most cases break GoodBoard or its header in one place. (22, 10) has the even sum 32, while
    // (22, 7) has the odd sum 29 and is refused as a wall cell. The short board has 30 line breaks
    // for 31 rows, cutting 4 characters removes the closing end line, and 70 + 40 passes 100. The
    // empty main board has its goal in the add level, so the goal rule is met and the empty board
    // itself is what is refused.
    const Case cases[] = {
        {"cell whose row + column is even", MainLevel("1.1", "", BoardText({{28, 15, "r@"}, {22, 10, "b "}})),
         "off the rhomb cells"},
        {"wall cell", MainLevel("1.1", "", BoardText({{28, 15, "r@"}, {22, 7, "b "}})),
         "off the rhomb cells"},
        {"throat row", MainLevel("1.1", "", BoardText({{28, 15, "r@"}, {1, 14, "b "}})),
         "off the rhomb cells"},
        {"entry area", MainLevel("1.1", "", BoardText({{28, 15, "r@"}, {4, 15, "b "}})), "entry area"},
        {"unknown kind", MainLevel("1.1", "", BoardText({{28, 15, "r@"}, {27, 14, "bq"}})), "unknown rhomb"},
        {"unknown colour", MainLevel("1.1", "", BoardText({{28, 15, "r@"}, {27, 14, "k "}})),
         "unknown rhomb"},
        {"white bomb", MainLevel("1.1", "", BoardText({{28, 15, "r@"}, {27, 14, "w*"}})), "only ordinary"},
        {"colourless ordinary", MainLevel("1.1", "", BoardText({{28, 15, "r@"}, {27, 14, "- "}})),
         "needs a colour"},
        {"no colour in the set", "level 1.1\nColourSet\n" + GoodBoard, "ColourSet holds none"},
        {"bad colour name", "level 1.1\nColourSet red purple\n" + GoodBoard, "unknown colour"},
        {"goal count", MainLevel("1.1", "RhombsCount 2\n", GoodBoard), "RhombsCount 2 but the level holds 1"},
        {"no goal", MainLevel("1.1", "", BoardText({{28, 15, "r "}})), "no goal rhomb"},
        {"add count", MainLevel("1.1", "AddLevelsCount 2\n", GoodBoard) + "add\n" + BoardText({}),
         "AddLevelsCount 2 but 1 add levels follow"},
        {"number out of order", MainLevel("1.2", "", GoodBoard), "is level 1.1"},
        {"short board", "level 1.1\nColourSet red\nboard\n" + std::string(30, '\n') + "end\n", "31 rows"},
        {"no end", "level 1.1\nColourSet red\n" + GoodBoard.substr(0, GoodBoard.size() - 4),
         "'end' expected"},
        {"shapes above 100", MainLevel("1.1", "Type1Percent 70\nType2Percent 40\n", GoodBoard), "exceed 100"},
        {"percentage", MainLevel("1.1", "BombPercent 120\n", GoodBoard), "percentage"},
        {"not a number", MainLevel("1.1", "FallSpeedFactor fast\n", GoodBoard), "number"},
        {"add field on a main", MainLevel("1.1", "Period 1000\n", GoodBoard), "belongs to an add level"},
        {"unknown field", MainLevel("1.1", "Colours red\n", GoodBoard), "unknown field"},
        {"empty main board", MainLevel("1.1", "", BoardText({})) + "add\n" + BoardText({{28, 15, "r@"}}),
         "board holds no rhomb"},
    };
    for (const auto& c : cases) {
        auto out = Compile(c.text);
        ASSERT_FALSE(out.Ok()) << c.what;
        // Searches every error, because one defect may be reported in more than one way and the
        // order is not what is tested here.
        bool found = false;
        for (const auto& e : out.Errors)
            found = found || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": got " << out.Errors.front();
    }
}

TEST(LevelCompiler, AddLevelsFollowTheirMainAndTheirGoalsCount) {
    const std::string add =
        "add\nConditional 0\nAddUp 1\nFirstDelay 5000\nPeriod 20000\nLayersPerAction 2\n" +
        BoardText({{28, 15, "b@"}, {27, 14, "rp"}});
    // The goal of GoodBoard and the blue goal of the add level make the 2 stated here; a count of
    // the main board alone would be refused.
    auto out = Compile(MainLevel("1.1", "AddLevelsCount 1\nRhombsCount 2\n", GoodBoard) + add +
                       MainLevel("1.2", "", GoodBoard));
    ASSERT_TRUE(out.Ok()) << out.Errors.front();
    ASSERT_EQ(out.Records.size(), 3u);
    EXPECT_EQ(out.Records[0].AddLevelsCount, 1);
    EXPECT_EQ(out.Records[0].RhombsCount, 2);
    const auto& a = out.Records[1];
    EXPECT_EQ(a.IsAddLevel, 1);
    EXPECT_EQ(a.Conditional, 0);
    EXPECT_EQ(a.AddUp, 1);
    EXPECT_EQ(a.FirstDelay, 5000u);
    EXPECT_EQ(a.Period, 20000u);
    EXPECT_EQ(a.LayersPerAction, 2);
    // Add levels take a record of their own, so 1.2 is record 2, and its number goes on from 1.1
    // as if the add level were not there.
    EXPECT_EQ(out.Records[2].Stage, 1);
    EXPECT_EQ(out.Records[2].LevelNo, 2);
}

// Main levels 1.1 to 3.4 with one goal rhomb each, so that the next main level is record 14.
std::string FourteenLevels() {
    // None of these has an add level, so they fill records 0 to 13. For n = 14 the number is (14 +
    // 4) / 5 = 3 and 13 % 5 + 1 = 4, so 3.4.
    std::string text;
    for (int n = 1; n <= 14; ++n)
        text += MainLevel(std::to_string((n + 4) / 5) + "." + std::to_string((n - 1) % 5 + 1), "", GoodBoard);
    return text;
}

TEST(LevelCompiler, AddLevelsActOnlyAsTheGameCanMakeThemAct) {
    // Has no goal rhomb, so adding it leaves the goal count of the main level at 1.
    const std::string pattern = BoardText({{28, 15, "b "}});
    const auto addLevel = [&](const std::string& fields) { return "add\n" + fields + pattern; };
    struct Case {
        const char* what;
        std::string text;
        const char* message; // "" when it compiles
    };
    // Whether a conditional add level is accepted depends on the record index of its main level:
    // the same kind of add level compiles after record 14 and is refused after record 0. The
    // pattern rhomb at (27, 0) has an odd sum, so it is refused for lying outside the diamond and
    // not for its parity.
    const Case cases[] = {
        {"a timed add level anywhere", MainLevel("1.1", "", GoodBoard) + addLevel("LayersPerAction 1\n"), ""},
        {"a rule for record 14's add levels",
         FourteenLevels() + MainLevel("3.5", "", GoodBoard) +
             addLevel("Conditional 1\nAddUp 0\nLayersPerAction 2\n"),
         ""},
        {"no rule for record 0",
         MainLevel("1.1", "", GoodBoard) + addLevel("Conditional 1\nLayersPerAction 1\n"),
         "add level 1 of record 0 is conditional, but no rule acts for it there"},
        {"no layers", MainLevel("1.1", "", GoodBoard) + addLevel("AddUp 1\n"),
         "LayersPerAction must be at least 1"},
        {"a flag of 2", MainLevel("1.1", "", GoodBoard) + addLevel("AddUp 2\nLayersPerAction 1\n"),
         "are 0 or 1"},
        {"a drop delay flag of 3",
         MainLevel("1.1", "", GoodBoard) + addLevel("RandomDropDelay 3\nLayersPerAction 1\n"), "are 0 or 1"},
        {"a pattern rhomb outside the diamond",
         MainLevel("1.1", "", GoodBoard) + "add\nLayersPerAction 1\n" + BoardText({{27, 0, "b "}}),
         "off the rhomb cells"},
        {"a white bomb in a pattern",
         MainLevel("1.1", "", GoodBoard) + "add\nLayersPerAction 1\n" + BoardText({{27, 14, "w*"}}),
         "only ordinary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto out = Compile(c.text);
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(out.Ok()) << out.Errors.front();
            continue;
        }
        ASSERT_FALSE(out.Ok());
        // Looks only at the first error, so the defect of the case must be the first thing
        // reported.
        EXPECT_NE(out.Errors.front().find(c.message), std::string::npos) << out.Errors.front();
    }
}

// Compiles a board, writes it back as source rows and compiles those again; comparing whole boards
// covers every cell, empty ones and walls included.
TEST(LevelCompiler, SourceRowsReadBackAsTheSameBoard) {
    auto out = Compile(MainLevel("1.1", "", GoodBoard));
    ASSERT_TRUE(out.Ok());
    std::string text = "board\n";
    for (const auto& r : BoardToSourceRows(out.Records[0].Board))
        text += r + "\n";
    auto again = Compile("level 1.1\nColourSet red blue\n" + text + "end\n");
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(again.Records[0].Board, out.Records[0].Board);
}

std::vector<TLevelSource> ShippedSources() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(VELTRIX_SOURCE_DIR "/data/levels"))
        if (e.path().extension() == ".lvl") files.push_back(e.path());
    // The compiler checks that level numbers follow each other across the sources, so they must
    // not arrive in directory order, which is unspecified. File names therefore have to sort in
    // campaign order.
    std::sort(files.begin(), files.end());
    std::vector<TLevelSource> sources;
    for (const auto& f : files) {
        std::ifstream in(f);
        std::ostringstream text;
        text << in.rdbuf();
        sources.push_back({f.filename().string(), text.str()});
    }
    return sources;
}

// Every resting rhomb of a level's first board must be held by a rhomb below it or the floor,
// or the level would start by collapsing.
bool Supported(const TGameField& b, int r, int c) {
    // The bounds are tested first, so that neighbours such as column -1 or row 31 count as empty
    // and are never indexed.
    auto occupied = [&](int rr, int cc) {
        return rr >= 0 && rr < FieldRows && cc >= 0 && cc < FieldCols &&
               b[std::size_t(rr)][std::size_t(cc)].Occupied;
    };
    // A rhomb is held by a neighbour half a step to the left or right below it, by the one
    // straight below two rows down, or by the edge of the diamond there. In GoodBoard the rhomb at
    // (27, 14) is held by (28, 15).
    return occupied(r + 1, c - 1) || occupied(r + 1, c + 1) || occupied(r + 2, c) ||
           IsOutsideDiamond(r + 2, c);
}

TEST(ShippedLevels, CompileAndHoldWhatTheLevelStartNeeds) {
    auto out = CompileLevels(ShippedSources());
    ASSERT_TRUE(out.Ok()) << out.Errors.front();
    ASSERT_GE(out.Records.size(), 10u);
    // The first hint of the game points at a goal rhomb in row 21, column 8.
    EXPECT_EQ(out.Records[0].Board[21][8].RombT, RT_TRG);
    EXPECT_TRUE(out.Records[0].Board[21][8].Occupied);
    // Add levels are skipped, since their boards are patterns brought in later and not rhombs at
    // rest when the level starts.
    for (std::size_t i = 0; i < out.Records.size(); ++i) {
        const auto& rec = out.Records[i];
        for (int r = 0; r < 31; ++r)
            for (int c = 0; c < 31; ++c)
                if (rec.Board[std::size_t(r)][std::size_t(c)].Occupied && !rec.IsAddLevel) {
                    EXPECT_TRUE(Supported(rec.Board, r, c))
                        << "record " << i << " row " << r << " column " << c;
                }
    }
}

// Protectors shoot only where their main level's place in the file gives them a rule; anywhere
// else they would fire fireballs that never move.
TEST(ShippedLevels, ProtectorsStandOnlyOnTheLevelsWhoseRuleConfiguresThem) {
    // Record indexes of main levels, counted with add levels included, so an add level inserted
    // early in the campaign shifts every later entry.
    const std::set<std::size_t> configured{4,  19, 21,  27,  29,  30,  50,  93,
                                           95, 97, 126, 128, 129, 132, 135, 138};
    auto out = CompileLevels(ShippedSources());
    ASSERT_TRUE(out.Ok()) << out.Errors.front();
    std::size_t mainIndex = 0;
    for (std::size_t i = 0; i < out.Records.size(); ++i) {
        // Keeps the last main level seen, so an add level is judged by the level it belongs to:
        // record 15 is looked up as 14, which is not in the set.
        if (!out.Records[i].IsAddLevel) mainIndex = i;
        int protectors = 0;
        for (const auto& row : out.Records[i].Board)
            for (const auto& cell : row)
                protectors += cell.Occupied && cell.RombT == RT_PROTECTOR;
        if (protectors != 0) {
            EXPECT_TRUE(configured.count(mainIndex)) << "record " << i;
        }
    }
    // Anchors the set to the file: index 4 is 1.5 only while no add level stands before it.
    EXPECT_EQ(out.Records[4].Stage, 1);
    EXPECT_EQ(out.Records[4].LevelNo, 5);
}

} // namespace
