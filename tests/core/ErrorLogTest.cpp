/*
 * Drives TCommon's error log with a clock moved by hand and checks both copies of it: the lines
 * kept in ErrorLines and the text file in the Log folder. The fixture gives each test a new folder
 * and a new TCommon, and the log must be opened before anything is recorded. LogError receives
 * only a message, so a failure is thrown and logged inside its handler. An entry takes four lines,
 * which is why the tests reach its parts by index, and its heading of time and message decides
 * whether a repeat is dropped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/CommonUnit.h"
#include "platform/Files.h"
#include "support/TempFolder.h"

namespace {

// 19 December 2026, 04:05:06 UTC, and a clock the tests move by hand.
constexpr std::time_t TestStart = 1797653106;
// Shared by all the tests, which move it directly, so SetUp has to put it back or one test's time
// would leak into the next.
std::time_t testNow = TestStart;
std::time_t TestClock() {
    return testNow;
}

const std::string Dashes(38, '-');
const std::string LogFile = "Log/errorlog.txt";

class ErrorLogTest : public ::testing::Test {
  protected:
    // The zone is fixed before a heading is formatted, so the expected 04:05:06 holds on a machine
    // in any zone; tzset makes the C library take up the new TZ.
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        testNow = TestStart;
        common = std::make_unique<TCommon>();
        common->ErrorLogClock = TestClock;
    }

    // Logs message as the handler of a failure with the given text.
    void Fail(const std::string& message, const std::string& failure = "disk full") {
        // The exception must still be in flight when LogError runs, because its type and text are
        // found there and not passed in.
        try {
            throw std::runtime_error(failure);
        } catch (const std::exception&) {
            common->LogError(message);
        }
    }
    int Entries() const {
        int n = 0;
        // An entry has exactly one dashed line, so counting those counts the entries, including
        // ones loaded from an existing file.
        for (const std::string& line : common->ErrorLines)
            n += line == Dashes;
        return n;
    }

    // Declared before common, so the folder exists before the TCommon is made and goes away only
    // after it is destroyed.
    TempAppFolder folder;
    std::unique_ptr<TCommon> common;
};

TEST_F(ErrorLogTest, AnEntryIsFourLinesWrittenWithTheWholeLog) {
    common->OpenErrorLog();
    EXPECT_FALSE(folder.Exists("Log")); // nothing made until there is something to record
    Fail("SaveGameOptions");
    EXPECT_EQ(folder.Read(LogFile), Dashes + "\r\n19.12.2026 04:05:06 -> SaveGameOptions\r\n"
                                             "std::runtime_error: disk full\r\n0-0\r\n");
    EXPECT_EQ(common->LastErrorMsg, "SaveGameOptions");
    EXPECT_EQ(common->LastErrorText, "std::runtime_error: disk full");
    EXPECT_EQ(common->LastErrorLevel, "0-0");

    // One hour on, the second heading reads 05:05:06. The level changes too, which shows that 3-2
    // is taken when the entry is made.
    testNow += 3600;
    common->Level.Stage = 3;
    common->Level.LevelNo = 2;
    try {
        throw std::out_of_range("index 40");
    } catch (const std::exception&) {
        common->LogError("PlaySound, SoundName: Glow");
    }
    EXPECT_EQ(folder.Read(LogFile), Dashes +
                                        "\r\n19.12.2026 04:05:06 -> SaveGameOptions\r\n"
                                        "std::runtime_error: disk full\r\n0-0\r\n" +
                                        Dashes +
                                        "\r\n19.12.2026 05:05:06 -> PlaySound, SoundName: Glow\r\n"
                                        "std::out_of_range: index 40\r\n3-2\r\n");
}

TEST_F(ErrorLogTest, LimitsOfTheFields) {
    struct Case {
        const char* label;
        std::string message;
        std::string failure;
        int stage;
        int levelNo;
        std::string msg; // LastErrorMsg
        // The type name counts: std::runtime_error has 18 characters, the colon and space add 2
        // and the text x adds 1, giving 21. With 300 f's the full text would be 320 long, so 255
        // remain.
        std::size_t textLength;
        std::string level; // LastErrorLevel
    };
    const std::string sixty(60, 'm');
    const std::string fifty(50, 'm');
    const Case cases[] = {
        {"message of 60 characters", sixty, "x", 1, 1, fifty, 21, "1-1"},
        {"message of exactly 50", fifty, "x", 1, 1, fifty, 21, "1-1"},
        {"failure text cut to 255", "M", std::string(300, 'f'), 1, 1, "M", 255, "1-1"},
        {"last stage and level", "M", "x", 16, 5, "M", 21, "16-5"},
        {"level text cut to 6", "M", "x", 65535, 65535, "M", 21, "65535-"},
    };
    common->OpenErrorLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Several cases end up with the same message, and within one second the later ones would
        // be dropped as repeats, leaving the last four lines to an earlier case.
        testNow += 10;
        common->Level.Stage = std::uint16_t(c.stage);
        // Both fields hold 16 bits, so 65535 is the largest value; 65535-65535 has 11 characters,
        // of which the first 6 are kept.
        common->Level.LevelNo = std::uint16_t(c.levelNo);
        Fail(c.message, c.failure);
        EXPECT_EQ(common->LastErrorMsg, c.msg);
        EXPECT_EQ(common->LastErrorText.size(), c.textLength);
        EXPECT_EQ(common->LastErrorLevel, c.level);
        // Stepping back four lines from the end is valid only when four exist, so the test stops
        // here otherwise.
        ASSERT_GE(common->ErrorLines.size(), 4u);
        auto last = common->ErrorLines.end() - 4;
        EXPECT_EQ(last[0], Dashes);
        EXPECT_TRUE(last[1].ends_with(" -> " + c.msg)) << last[1];
        EXPECT_EQ(last[2], common->LastErrorText);
        EXPECT_EQ(last[3], c.level);
    }
}

TEST_F(ErrorLogTest, SameMessageWithinOneSecondIsRecordedOnce) {
    common->OpenErrorLog();
    for (int i = 0; i < 20; ++i)
        Fail("CalcEffects");
    EXPECT_EQ(Entries(), 1);
    Fail("RenderObjects"); // another message in the same second
    EXPECT_EQ(Entries(), 2);
    // A new second gives a new heading, so the message is recorded again, but of the two calls
    // only the first counts: 2 + 1 = 3.
    testNow += 1;
    Fail("CalcEffects");
    Fail("CalcEffects");
    EXPECT_EQ(Entries(), 3);
    EXPECT_EQ(ReadTextLines(folder.Path(LogFile)), common->ErrorLines);
}

// A clock that moves on while an entry is made: each entry is stored under the second its
// duplicate check read, never a later one.
TEST_F(ErrorLogTest, AnEntryIsStoredUnderTheSecondItsCheckRead) {
    // Time moves with each reading. Headings at 06 and 07 therefore also show that an entry reads
    // the clock once; a second reading would put the next entry at 08.
    common->ErrorLogClock = [] { return testNow++; };
    common->OpenErrorLog();
    Fail("CalcEffects");
    Fail("CalcEffects");
    ASSERT_EQ(Entries(), 2);
    EXPECT_EQ(common->ErrorLines[1], "19.12.2026 04:05:06 -> CalcEffects");
    EXPECT_EQ(common->ErrorLines[5], "19.12.2026 04:05:07 -> CalcEffects");
}

TEST_F(ErrorLogTest, NothingIsRecordedBeforeTheLogIsOpened) {
    // Tried once with an exception in flight and once without, since neither may leave lines or
    // create the folder.
    Fail("LoadGameOptions");
    common->LogError("LoadPlayers");
    EXPECT_TRUE(common->ErrorLines.empty());
    EXPECT_FALSE(folder.Exists("Log"));
}

TEST_F(ErrorLogTest, AnEntryWithoutAFailureHasAnEmptyThirdLine) {
    common->OpenErrorLog();
    // With no exception being handled the third line stays empty but is still written, so an entry
    // keeps its four lines. The message is cut after 50 characters, just behind the F.
    common->LogError("CalcEffects:ExplodeEffects: RhombType<>GameField[FStartPoint.Y,FStartPoint.X].RombT");
    EXPECT_EQ(
        common->ErrorLines,
        (TStringList{Dashes, "19.12.2026 04:05:06 -> CalcEffects:ExplodeEffects: RhombType<>GameField[F", "",
                     "0-0"}));
    testNow += 1;
    try {
        throw 42; // not a standard failure
    } catch (...) {
        common->LogError("Odd");
    }
    // Index 6 is the third line of the second entry, 4 + 2. An int carries no text, so a fixed
    // phrase stands behind its type name.
    EXPECT_EQ(common->ErrorLines.at(6), "int: (no message)");
}

TEST_F(ErrorLogTest, AnExistingLogIsContinued) {
    // The old lines end in a bare line feed and come back with a carriage return as well, so an
    // entry rewrites the loaded lines too.
    folder.Write(LogFile, Dashes + "\n01.01.2026 10:00:00 -> Old\nstd::runtime_error: old\n1-1\n");
    common->OpenErrorLog();
    EXPECT_EQ(common->ErrorLines.size(), 4u);
    Fail("New");
    EXPECT_EQ(folder.Read(LogFile),
              Dashes + "\r\n01.01.2026 10:00:00 -> Old\r\nstd::runtime_error: old\r\n1-1\r\n" + Dashes +
                  "\r\n19.12.2026 04:05:06 -> New\r\nstd::runtime_error: disk full\r\n0-0\r\n");
    // An old entry's heading blocks the same one again.
    testNow = TestStart;
    Fail("New");
    EXPECT_EQ(Entries(), 2);
}

TEST_F(ErrorLogTest, AnUnwritableLogFailsSilently) {
    folder.Write(LogFile, "");
    SetFileReadOnly(folder.Path(LogFile), true);
    common->OpenErrorLog();
    Fail("First");
    EXPECT_EQ(folder.Read(LogFile), "");
    EXPECT_EQ(Entries(), 1); // kept in memory; the next entry tries again

    // A log opened after this uses the newer folder. Its Log is a plain file, so no folder of that
    // name can be made, and LogError still must not let an exception out.
    TempAppFolder other;
    other.Write("Log", "a file where the folder should be");
    TCommon second{};
    second.OpenErrorLog();
    try {
        throw std::runtime_error("x");
    } catch (const std::exception&) {
        second.LogError("Second");
    }
    EXPECT_EQ(other.Read("Log"), "a file where the folder should be");
}

// Both limits: more than 1,048,576 characters kept, or a file of more than 1,048,576 bytes.
TEST_F(ErrorLogTest, TheLogStopsAtOneMebibyte) {
    constexpr std::size_t Limit = 1048576;
    struct Case {
        const char* label;
        std::string fileAtStart;
        std::string fileBeforeEntry; // replaces the file after it was loaded, when not empty
        bool written;
    };
    // The limit itself is still allowed: 1048574 characters and a two-byte line end make a file of
    // exactly 1048576 bytes, which is written. In the third case the text alone just fits, but the
    // line end takes the file two bytes over.
    const Case cases[] = {
        {"kept text just under the limit, file at the limit", std::string(Limit - 2, 'x') + "\r\n", "", true},
        {"kept text over the limit", std::string(Limit + 1, 'x'), "", false},
        {"kept text at the limit, file over it", std::string(Limit, 'x') + "\r\n", "", false},
        {"file grown past the limit after loading", "small\r\n", std::string(Limit + 1, 'y'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempAppFolder caseFolder;
        caseFolder.Write(LogFile, c.fileAtStart);
        TCommon fresh{};
        fresh.ErrorLogClock = TestClock;
        fresh.OpenErrorLog();
        if (!c.fileBeforeEntry.empty()) caseFolder.Write(LogFile, c.fileBeforeEntry);
        // Read after the file was replaced, so the comparison is with the grown file and not the
        // one that was loaded.
        const std::string before = caseFolder.Read(LogFile);
        // Each attempt gets its own second; in a single one the later attempts would be dropped as
        // repeats and prove nothing about the limit.
        for (int second = 0; second < 3; ++second) {
            testNow = TestStart + second;
            try {
                throw std::runtime_error("x");
            } catch (const std::exception&) {
                fresh.LogError("Entry");
            }
            if (!c.written) {
                EXPECT_EQ(caseFolder.Read(LogFile), before) << "second " << second;
            }
        }
        if (c.written) {
            EXPECT_EQ(caseFolder.Read(LogFile).substr(0, before.size()), before);
            EXPECT_GT(caseFolder.Read(LogFile).size(), before.size());
        }
        // Once stopped the log stays stopped, even when the file shrinks again.
        if (!c.written && !c.fileBeforeEntry.empty()) {
            EXPECT_FALSE(fresh.ErrorLogActive);
            caseFolder.Write(LogFile, "");
            testNow += 10;
            fresh.LogError("Later");
            EXPECT_EQ(caseFolder.Read(LogFile), "");
        }
    }
}

} // namespace
