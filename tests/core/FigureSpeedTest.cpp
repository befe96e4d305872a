// The fall speed, the speed-up every ten seconds, the per-stage chance rules and the walled-in
// goal rhomb.
#include "FigureTestFixture.h"

namespace {

// One input set for the fall speed. The cases from easy to level factor 2 differ from the first in
// a single input, so a failure points at the factor that is wrong.
struct SpeedCase {
    const char* Name;
    int TopRow; // row of a rhomb in column 15; 0 for an empty board
    float LevelFactor;
    double SpeedLevel;
    double Difficulty;
    int Speed;
};

// The expected speed is top row / 31 x level factor x (56 + speed level) x difficulty, rounded,
// with 28 as the top row of an empty board. A higher stack has a smaller row number and so slows
// the figure: row 14 gives 14 / 31 x 56 = 25.29, thus 25.
TEST_F(FigureTest, FallSpeedFollowsTheStackTheLevelAndTheDifficulty) {
    const SpeedCase cases[] = {
        {"empty board", 0, 1, 0, 1.0, 51}, // Round(28 / 31 x 56)
        {"easy", 0, 1, 0, 0.85, 43},       // 42.99
        {"hard", 0, 1, 0, 1.35, 68},       // 68.28
        {"stack up to row 14", 14, 1, 0, 1.0, 25},
        {"stack up to row 3", 3, 1, 0, 1.0, 5},
        {"level factor 2", 0, 2, 0, 1.0, 101},
        {"after six speed-ups of 1", 0, 1, 6, 1.0, 56}, // 28 / 31 x 62 = 56 exactly
        {"everything at once", 20, 1.5f, 4, 1.35, 78},  // 20 / 31 x 1.5 x 60 x 1.35 = 78.39
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        BoardText::Clear(g);
        if (c.TopRow) g.Cell(c.TopRow, 15) = {0, 1, RC_RED, RT_NORMAL, 0};
        // All three factors are set in each round, so none carries over from the case before.
        g.Level.FallSpeedFactor = c.LevelFactor;
        g.FallFigure.SpeedLevel = c.SpeedLevel;
        g.SpeedFactor = c.Difficulty;
        EXPECT_EQ(g.CalcFallSpeed(), c.Speed);
        // The speed is both returned and stored in the figure; callers may rely on either.
        EXPECT_EQ(g.FallFigure.FallSpeed, c.Speed);
    }
}

TEST_F(FigureTest, OnlyTheMiddleColumnsSlowTheFall) {
    g.Cell(8, 9) = {0, 1, RC_RED, RT_NORMAL, 0}; // left of column 10
    g.Cell(8, 21) = {0, 1, RC_RED, RT_NORMAL, 0};
    // Still the speed of an empty board. Had the rhombs in row 8 counted, it would be 8 / 31 x 56
    // = 14.45, thus 14.
    EXPECT_EQ(g.CalcFallSpeed(), 51);
    g.Cell(6, 20) = {0, 1, RC_RED, RT_NORMAL, 0};
    EXPECT_EQ(g.CalcFallSpeed(), 11); // Round(6 / 31 x 56)
}

// BeginTime holds the moment the next speed-up is due, not the moment the timer was started.
TEST_F(FigureTest, TheSpeedUpComesEveryTenSecondsWhileItsTimerRuns) {
    g.Level.SpeedIncrement = 4;
    g.SpeedUpTimer.Finished = 0;
    g.SpeedUpTimer.BeginTime = 10000;

    // One millisecond early: nothing may change yet.
    g.CurTime = 9999;
    g.OperateSpeedUpTimer();
    EXPECT_EQ(g.FallFigure.SpeedLevel, 0);

    g.CurTime = 10003;
    g.OperateSpeedUpTimer();
    EXPECT_EQ(g.FallFigure.SpeedLevel, 4);
    EXPECT_EQ(g.FallFigure.FallSpeed, 54); // Round(28 / 31 x 60)
    // The next one is counted from the current time and not from the time it was due, so the 3 ms
    // of delay carry over: 10003 + 10000.
    EXPECT_EQ(g.SpeedUpTimer.BeginTime, 20003);

    // Exactly the due time, so Finished is the one thing that holds the speed-up back.
    g.CurTime = 20003;
    g.SpeedUpTimer.Finished = 1; // stopped at the level goal
    g.OperateSpeedUpTimer();
    EXPECT_EQ(g.FallFigure.SpeedLevel, 4);
}

TEST_F(FigureTest, ScheduledFigureIsDueAfterTheDelay) {
    g.CurTime = 5000;
    // Starts out stopped, to show that scheduling also sets the timer going. The due time is the
    // current time plus the delay, 5000 + 750.
    g.NextFigureTimer.Finished = 1;
    g.ScheduleNextFallFigure(750);
    EXPECT_EQ(g.NextFigureTimer.Finished, 0);
    EXPECT_EQ(g.NextFigureTimer.BeginTime, 5750);
}

// One state of a level and the chances expected after one pass of the rules. Several cases sit on
// both sides of a limit, such as 120000 and 120001, or rows 19 and 20, to show that the first is
// not yet past it and where the second begins.
struct RampCase {
    const char* Name;
    int Stage;
    int LevelNo;
    std::uint32_t PlayTime;
    int TopRow; // row of the topmost rhomb; 28 for an empty board (a low stack)
    // -1 means that no add levels are running; 0 and above means that they are.
    int AddIndex;
    // The ramp raises the bomb chance once a level, and this flag is what remembers it.
    std::uint8_t RampAppliedBefore;
    float Bomb;  // after the rules; 4 before (6 when the ramp was applied)
    float Super; // after the rules; 1 before
};
void PrintTo(const RampCase& c, std::ostream* os) {
    *os << c.Name;
}

// The stack's top row counts high for a low stack, so the "top" rules favour a nearly empty board.
const RampCase RampCases[] = {
    {"stage 1 at its ramp time", 1, 1, 120000, 10, -1, 0, 4, 1},
    {"stage 1 past its ramp time", 1, 1, 120001, 10, -1, 0, 6, 1},
    {"stage 1 ramps once a level", 1, 1, 150000, 10, -1, 1, 6, 1},
    {"stage 15 ramps by a fifth", 15, 1, 300001, 10, -1, 0, 5, 1},
    {"stage 16 never ramps", 16, 1, 2000000, 10, -1, 0, 4, 5},
    {"stage 11 level 3 never ramps", 11, 3, 250000, 10, -1, 0, 4, 1},
    {"stage 11 level 2 ramps", 11, 2, 250000, 10, -1, 0, 6, 1},
    {"stage 1 a later rule wins", 1, 1, 210001, 28, -1, 0, 6, 2},
    {"stage 1 late with a high stack", 1, 1, 210001, 10, -1, 0, 6, 10},
    {"stage 2 level 4 has no stack rule", 2, 4, 0, 28, -1, 0, 4, 1},
    {"stage 2 low stack", 2, 1, 0, 28, -1, 0, 4, 3},
    {"stage 7 while add levels run", 7, 1, 0, 28, 0, 0, 4, 1},
    {"stage 7 without add levels", 7, 1, 0, 28, -1, 0, 4, 10},
    {"stage 8 level 4 by time only", 8, 4, 300001, 28, -1, 0, 6, 5},
    {"stage 8 other levels", 8, 1, 240001, 28, -1, 0, 6, 10},
    {"stage 13 level 5", 13, 5, 600001, 10, -1, 0, 6, 2},
    {"stage 13 level 3 has no stack rule", 13, 3, 0, 28, -1, 0, 4, 1},
    {"stage 13 level 2 low stack", 13, 2, 0, 28, -1, 0, 4, 10},
    {"stage 14 level 5 has no stack rule", 14, 5, 0, 28, -1, 0, 4, 1},
    {"stage 14 level 4 low stack", 14, 4, 0, 28, -1, 0, 4, 10},
    {"stage 14 rules wait for the add levels", 14, 4, 400000, 28, 1, 0, 6, 1},
    {"stage 15 level 4 stack at row 20", 15, 4, 0, 20, -1, 0, 4, 5},
    {"stage 15 level 4 stack at row 19", 15, 4, 0, 19, -1, 0, 4, 1},
    {"stage 17 has no rules", 17, 1, 10000000, 28, -1, 0, 4, 1},
};

class FigureStageRamps : public FigureTest, public ::testing::WithParamInterface<RampCase> {};

TEST_P(FigureStageRamps, SetTheLevelsChances) {
    const RampCase& c = GetParam();
    g.Level.Stage = std::uint16_t(c.Stage);
    g.Level.LevelNo = std::uint16_t(c.LevelNo);
    g.LevelPlayTime = c.PlayTime;
    // Row 28 stands for an empty board, so no rhomb is placed for it.
    if (c.TopRow < 28) g.Cell(c.TopRow, 15) = {0, 1, RC_RED, RT_NORMAL, 0};
    g.AddIndex = c.AddIndex;
    g.RampApplied = c.RampAppliedBefore;
    // A level already ramped starts at 6, which is 4 x 1.5. Ramping it again would give 9, so the
    // case that expects 6 proves that the flag is heeded.
    g.Level.BombPercent = c.RampAppliedBefore ? 6 : 4;
    g.Level.SuperPercent = 1;
    g.ApplyStageTimeRamps();
    EXPECT_EQ(g.Level.BombPercent, c.Bomb);
    EXPECT_EQ(g.Level.SuperPercent, c.Super);
    // The flag is expected wherever the bomb chance is not 4: either this call raised it or the
    // case began with it raised. Stage 15 raises it by a fifth, 4 x 1.2 = 4.8, which rounds to 5.
    EXPECT_EQ(g.RampApplied, c.Bomb != 4 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(ByStage, FigureStageRamps, ::testing::ValuesIn(RampCases),
                         [](const auto& p) { return CaseName(p.param.Name); });

TEST_F(FigureTest, TheRampRoundsToWholePercents) {
    g.LevelPlayTime = 130000;
    // 3 x 1.5 lies halfway between two whole numbers. Rounding halves upwards would give 5, so
    // this tells the two ways of rounding apart.
    g.Level.BombPercent = 3; // 4.5 rounds to the even 4
    g.ApplyStageTimeRamps();
    EXPECT_EQ(g.Level.BombPercent, 4);
}

// The goal rhomb stands at (28, 15). The wall is made of (26, 15), (25, 14), (25, 16) and one of
// (23, 14) or (23, 16), and all four must be of the same kind: one ordinary rhomb, or bombs mixed
// with rhombs, breaks it.
TEST_F(FigureTest, AGoalRhombWalledInAtTheBottomTipCallsForSuperRhombs) {
    // The last picture keeps the full wall and changes just the rhomb at the tip into an ordinary
    // one, so it shows that a wall alone does not count.
    const struct {
        const char* Name;
        const char* Rows23To28; // columns 13..17
        bool WalledIn;
    } cases[] = {
        {"colour-taking rhombs, right", R"(. . . nM .
                                           . . . . .
                                           . nM . nM .
                                           . . nM . .
                                           . . . . .
                                           . . gT . .)",
         true},
        {"colour-taking rhombs, left", R"(. nM . . .
                                          . . . . .
                                          . nM . nM .
                                          . . nM . .
                                          . . . . .
                                          . . gT . .)",
         true},
        {"colour-taking bombs", R"(. . . nX .
                                   . . . . .
                                   . nX . nX .
                                   . . nX . .
                                   . . . . .
                                   . . rT . .)",
         true},
        {"colour-taking bombs, left", R"(. nX . . .
                                         . . . . .
                                         . nX . nX .
                                         . . nX . .
                                         . . . . .
                                         . . rT . .)",
         true},
        {"one ordinary rhomb in the wall", R"(. . . nM .
                                              . . . . .
                                              . nM . r .
                                              . . nM . .
                                              . . . . .
                                              . . gT . .)",
         false},
        {"rhombs and bombs mixed", R"(. . . nX .
                                      . . . . .
                                      . nM . nM .
                                      . . nM . .
                                      . . . . .
                                      . . gT . .)",
         false},
        {"no goal rhomb", R"(. . . nM .
                             . . . . .
                             . nM . nM .
                             . . nM . .
                             . . . . .
                             . . g . .)",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        BoardText::Clear(g);
        // The picture's top left corner goes to row 23, column 13, which puts its middle column on
        // column 15 and its last row on row 28.
        BoardText::Paint(g, 23, 13, c.Rows23To28);
        EXPECT_EQ(g.IsTargetRhombWalledIn(), c.WalledIn);
    }
}

TEST_F(FigureTest, AWalledInGoalRaisesTheSuperChanceForTheRestOfTheLevel) {
    BoardText::Paint(g, 23, 13, R"(. . . nM .
                                   . . . . .
                                   . nM . nM .
                                   . . nM . .
                                   . . . . .
                                   . . gT . .)");
    g.Level.SuperPercent = 0;
    // Making a figure is what looks for the wall and changes the chance. The painted rhombs start
    // at row 23, far below the place of entry, so the figure has room and the call succeeds.
    ASSERT_TRUE(g.CreateRandomFallFigure());
    // The new chance is written into the level itself, replacing the 0 set above, so figures made
    // later draw with it too.
    EXPECT_EQ(g.Level.SuperPercent, 20);
}

} // namespace
