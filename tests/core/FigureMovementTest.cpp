// Moving the figure: where it may stand, sideways moves and glides, the fall, long frames, and
// steering by keyboard and mouse.
#include "FigureTestFixture.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Main.h"
#include "support/GameGlobals.h"

namespace {

constexpr std::uint8_t Down = 2;
constexpr std::uint8_t Left = 4;
constexpr std::uint8_t Right = 8;

class FigureMovement : public FigureTest {
  protected:
    // A V in the middle of the board, its grid cell (1, 1) on row 10, column 13: its rhombs on
    // (12, 15), (13, 14) and (13, 16), its pixel (294, 191).
    static constexpr TPoint At{13, 10};

    void SetUp() override {
        FigureTest::SetUp();
        g.InitGameFieldCells();
        PlaceFigure(1, 1, At);
        g.FallFigure.FallSpeed = 0; // sideways tests: no fall unless a test asks for it
    }
    void Ticks(int n, std::uint8_t keys, double dt) {
        for (int k = 0; k < n; ++k)
            g.MoveFallFigure(keys, false, true, dt);
    }
    TFallFigure& F() { return g.FallFigure; }
};

// ----- Where the figure may stand --------------------------------------------------------------

TEST_F(FigureMovement, ARhombOnOrAroundAFigureRhombsTipsKeepsTheFigureOut) {
    // The figure rhomb at (12, 15) at the position tried: it covers its own cell and its tips
    // reach (13, 15), (12, 16), (12, 14) and (11, 15); a rhomb that shares an edge with it or
    // touches it tip to tip does not overlap it.
    const struct {
        int Row, Col;
        bool Placeable;
    } cases[] = {
        {13, 15, false}, {12, 16, false}, {12, 14, false}, {11, 15, false}, // below, right, left, above
        {12, 15, false},                                                    // its own cell
        {11, 14, true},  {14, 15, true},                                    // above left, two below
    };
    for (const auto& c : cases) {
        for (const char* blocker : {"r", "#"}) {
            SCOPED_TRACE(std::string(blocker) + " at (" + std::to_string(c.Row) + ", " +
                         std::to_string(c.Col) + ")");
            BoardText::Clear(g);
            BoardText::Paint(g, c.Row, c.Col, blocker);
            PlaceFigure(1, 1, At);
            EXPECT_EQ(g.CanPlaceFallFigure(F(), At), c.Placeable);
        }
    }
}

// ----- Sideways ----------------------------------------------------------------------------------

TEST_F(FigureMovement, HeldLeftMovesAFractionOfAPixelPerTickAndTheColumnLeads) {
    Ticks(1, Left, 0.005); // 0.55 px
    EXPECT_DOUBLE_EQ(F().LeftX, 293.45);
    EXPECT_EQ(F().PixelPos.X, 293);
    EXPECT_EQ(F().CellPos.X, 12); // the column that holds the pixel
    EXPECT_EQ(F().LeftTarget, (TPoint{276, 191}));
    Ticks(32, Left, 0.005);
    EXPECT_EQ(F().PixelPos.X, 276);
    EXPECT_EQ(F().CellPos.X, 12);
    Ticks(1, Left, 0.005);
    EXPECT_EQ(F().PixelPos.X, 275); // 294 - 34 x 0.55 = 275.3
    EXPECT_EQ(F().CellPos.X, 11);
    EXPECT_EQ(F().PixelPos.Y, 191);
}

TEST_F(FigureMovement, HeldRightLeadsWithTheNextColumn) {
    Ticks(1, Right, 0.005);
    EXPECT_EQ(F().PixelPos.X, 295); // 294.55 rounds up
    EXPECT_EQ(F().CellPos.X, 14);
    EXPECT_EQ(F().RightTarget, (TPoint{312, 191}));
}

TEST_F(FigureMovement, AStepIntoARhombOrAWallIsTakenBackInTheSameTick) {
    const struct {
        const char* Name;
        std::uint8_t Keys;
        int Row, Col; // keeps the figure out of the column next to it
        const char* Blocker;
    } cases[] = {
        {"rhomb on the left", Left, 12, 13, "r"},
        {"wall on the left", Left, 12, 13, "#"},
        {"rhomb on the right", Right, 12, 17, "g"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        g.InitGameFieldCells();
        BoardText::Paint(g, c.Row, c.Col, c.Blocker);
        PlaceFigure(1, 1, At);
        F().FallSpeed = 0;
        const std::string before = Show({11, 11, 4, 9});
        Ticks(20, c.Keys, 0.005);
        EXPECT_EQ(Show({11, 11, 4, 9}), before);
        EXPECT_EQ(F().PixelPos, (TPoint{294, 191}));
        // The fraction does not run ahead: the moment the way is free the figure steps at once.
        EXPECT_DOUBLE_EQ(c.Keys == Left ? F().LeftX : F().RightX, 294);
        BoardText::Paint(g, c.Row, c.Col, ".");
        Ticks(1, c.Keys, 0.005);
        EXPECT_EQ(F().CellPos.X, c.Keys == Left ? 12 : 14);
    }
}

TEST_F(FigureMovement, BothDirectionsTogetherMoveNeitherWayAndAGlideGoesOnAt56PixelsASecond) {
    Ticks(9, Left, 0.005);
    ASSERT_EQ(F().PixelPos.X, 289);
    ASSERT_EQ(F().CellPos.X, 12);
    Ticks(10, Left | Right, 0.005);
    EXPECT_EQ(F().MovingLeft, 0);
    EXPECT_EQ(F().GlideLeft, 1);
    EXPECT_NEAR(F().LeftX, 294 - 9 * 0.55 - 10 * 2 * 0.14, 1e-9);
    EXPECT_EQ(F().PixelPos.X, 286);
    EXPECT_EQ(F().CellPos.X, 12);
}

TEST_F(FigureMovement, AReleasedMoveGlidesOnToItsCellAndStops) {
    Ticks(9, Left, 0.005);
    Ticks(200, 0, 0.005); // 1 s of gliding is far more than the 13 px left
    EXPECT_EQ(F().GlideLeft, 0);
    EXPECT_EQ(F().PixelPos, (TPoint{276, 191}));
    EXPECT_EQ(F().CellPos, (TPoint{12, 10}));

    PlaceFigure(1, 1, At);
    F().FallSpeed = 0;
    Ticks(9, Right, 0.005); // 298.95, in column 14
    Ticks(200, 0, 0.005);
    EXPECT_EQ(F().GlideRight, 0);
    EXPECT_EQ(F().PixelPos, (TPoint{312, 191}));
    EXPECT_EQ(F().CellPos, (TPoint{14, 10}));
}

struct LongFrameCase {
    const char* Name;
    std::uint8_t Keys;
    double Dt;
    const char* Blocker; // a rhomb, as "row col", or ""
    int Column;
    int PixelX;
};
void PrintTo(const LongFrameCase& c, std::ostream* os) {
    *os << c.Name;
}

// A long frame carries the pixel over several columns; the figure goes through them one by one
// and stops before the first it may not enter, so it never jumps over a rhomb.
const LongFrameCase LongFrameCases[] = {
    {"0.2 s left", Left, 0.2, "", 11, 272},   {"0.2 s left over a rhomb", Left, 0.2, "12 13", 13, 294},
    {"1 s left", Left, 1.0, "", 6, 184},      {"1 s left up to a rhomb", Left, 1.0, "12 9", 9, 222},
    {"0.2 s right", Right, 0.2, "", 15, 316}, {"0.2 s right over a rhomb", Right, 0.2, "12 17", 13, 294},
    {"1 s right", Right, 1.0, "", 20, 404},
};

class FigureLongFrame : public FigureMovement, public ::testing::WithParamInterface<LongFrameCase> {};

TEST_P(FigureLongFrame, MovesByWholeAllowedCellsOnly) {
    const LongFrameCase& c = GetParam();
    if (*c.Blocker) {
        int row = 0, col = 0;
        std::sscanf(c.Blocker, "%d %d", &row, &col);
        BoardText::Paint(g, row, col, "b");
    }
    Ticks(1, c.Keys, c.Dt);
    EXPECT_EQ(F().CellPos, (TPoint{c.Column, At.Y}));
    EXPECT_EQ(F().PixelPos, (TPoint{c.PixelX, 191}));
    EXPECT_TRUE(g.CanPlaceFallFigure(F(), F().CellPos));
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            if (F().Cell(i, j).Present) {
                EXPECT_EQ(g.Cell(F().BoardCell(i, j)).Occupied, 0);
            }
}

INSTANTIATE_TEST_SUITE_P(Frames, FigureLongFrame, ::testing::ValuesIn(LongFrameCases),
                         [](const auto& p) { return CaseName(p.param.Name); });

// ----- The fall ----------------------------------------------------------------------------------

TEST_F(FigureMovement, TheFallGoesByTheFiguresSpeedOrFastWithDown) {
    const struct {
        int Speed;
        bool Down;
        double Step; // px in one tick of 5 ms
    } cases[] = {
        {51, false, 0.255}, {51, true, 1.5}, // 300 px/s
        {290, true, 1.5},                    // 1.45 rounds to 1 pixel, less than the 2 of the fast drop
        {320, true, 1.6},                    // its own 1.6 px give as many whole pixels as 300 px/s would
        {320, false, 1.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.Speed) + (c.Down ? " with Down" : ""));
        PlaceFigure(1, 1, At);
        F().FallSpeed = std::int16_t(c.Speed);
        Ticks(1, c.Down ? Down : 0, 0.005);
        EXPECT_NEAR(F().PixelY, 191 + c.Step, 1e-9);
    }
}

TEST_F(FigureMovement, ALongFrameFallsNineTenthsOfACellAtMostAndTheRowLeads) {
    F().FallSpeed = 51;
    Ticks(1, 0, 1.0); // 51 px cut to 16.2
    EXPECT_NEAR(F().PixelY, 207.2, 1e-9);
    EXPECT_EQ(F().PixelPos, (TPoint{294, 207}));
    EXPECT_EQ(F().CellPos, (TPoint{13, 11}));
    Ticks(1, Down, 1.0);
    EXPECT_EQ(F().PixelPos.Y, 223);
    EXPECT_EQ(F().CellPos.Y, 12);
    Ticks(1, 0, 0.2); // 10.2 px: not cut
    EXPECT_EQ(F().PixelPos.Y, 234);
    EXPECT_EQ(F().CellPos.Y, 13);
}

TEST_F(FigureMovement, ARefusedFallSnapsTheFigureToItsCellBeforeItLands) {
    BoardText::Paint(g, 15, 14, "y"); // below the rhomb that would come to (14, 14)
    F().FallSpeed = 100;
    F().PixelY = 185; // falling, part of the way into row 10
    F().PixelPos.Y = 185;
    Ticks(1, 0, 0.05);
    EXPECT_EQ(F().PixelPos, (TPoint{294, 190}));
    EXPECT_EQ(F().CellPos.Y, 10);
    Ticks(1, 0, 0.05);
    EXPECT_EQ(F().PixelPos, (TPoint{294, 191}));
    EXPECT_EQ(F().CellPos, At);
}

// ----- Steering ----------------------------------------------------------------------------------

class FigureSteering : public FigureMovement {
  protected:
    TFakePlatform fake;
    TMainForm form;
    TGameGlobals globals_{&form};

    void SetUp() override {
        FigureMovement::SetUp();
        g.KeyboardControl = true;
        g.MouseControl = true;
        fake.Display.Cursor = {400, 300};
        g.MouseNow = g.MouseRef = fake.Display.Cursor;
        g.CurTime = 5000;
    }
    void Hold(std::initializer_list<TDXInputState> keys) {
        form.DXInput.States = {};
        for (TDXInputState k : keys)
            form.DXInput.States.Include(k);
    }
    void MouseTo(int x, int y) { fake.Display.Cursor = {x, y}; }
};

TEST_F(FigureSteering, TheKeyboardSteersFromTheMainFormsKeyStates) {
    Hold({isLeft});
    g.SteerFallFigure(0.005);
    EXPECT_EQ(F().PixelPos.X, 293);
    Hold({isLeft, isDown});
    g.CurTime += 5;
    g.SteerFallFigure(0.005);
    EXPECT_NEAR(F().PixelY, 192.5, 1e-9); // fast drop
}

TEST_F(FigureSteering, AKeyPressIsTimedAndAFastDropCountedOnce) {
    g.LevelStats.emplace_back();
    Hold({isDown});
    for (int k = 0; k < 3; ++k, g.CurTime += 5)
        g.SteerFallFigure(0.005);
    EXPECT_EQ(g.LevelStats.back().FFDownCount, 1);
    EXPECT_EQ(g.KeyCtrlStat.Int3, 11); // 5010 - 4999
    Hold({});
    g.SteerFallFigure(0.005);
    EXPECT_EQ(g.SessionStat.KCtrlTime, 11u);
    EXPECT_EQ(g.KeyCtrlStat.Int3, 0);
}

TEST_F(FigureSteering, TheKeyboardSwitchedOffSteersNothingAndTheFigureFollowsTheMouse) {
    g.KeyboardControl = false;
    Hold({isLeft});
    MouseTo(405, 300);
    g.SteerFallFigure(0.005);
    EXPECT_EQ(F().MovingLeft, 0);
    EXPECT_EQ(F().MovingRight, 1);
}

TEST_F(FigureSteering, TheMouseStepsOncePerPixelOfHorizontalTravel) {
    MouseTo(410, 300); // 10 pixels: ten steps of 0.08 px and one more with the fall
    g.OperateMouseMove(0.005);
    EXPECT_NEAR(F().RightX, 294 + 11 * 0.08, 1e-9);
    EXPECT_EQ(F().PixelPos.X, 295);
    EXPECT_EQ(g.MouseRef, (TPoint{410, 300}));
    EXPECT_EQ(g.MouseShift, 0);
    for (int k = 0; k < 10; ++k) {
        MouseTo(410 - 20 * (k + 1), 300);
        g.OperateMouseMove(0.005);
    }
    EXPECT_EQ(F().MovingLeft, 1);
    EXPECT_LT(F().PixelPos.X, 294);
}

TEST_F(FigureSteering, OnePixelATickAddsUpUntilTheMouseHasMovedTwo) {
    MouseTo(401, 300);
    g.OperateMouseMove(0.005);
    EXPECT_EQ(F().MovingRight, 0);
    EXPECT_EQ(g.MouseRef.X, 400);
    MouseTo(402, 300);
    g.OperateMouseMove(0.005);
    EXPECT_EQ(F().MovingRight, 1);
    EXPECT_EQ(g.MouseRef.X, 402);
}

TEST_F(FigureSteering, UpAndDownMouseTravelSteersNothing) {
    for (int k = 1; k <= 10; ++k) {
        MouseTo(400, 300 + 15 * k);
        g.OperateMouseMove(0.005);
    }
    EXPECT_EQ(F().PixelPos.X, 294);
    EXPECT_EQ(F().MovingLeft + F().MovingRight, 0);
}

TEST_F(FigureSteering, TheMouseSwitchedOffSteersNothingButTheFigureStillFalls) {
    g.MouseControl = false;
    F().FallSpeed = 100;
    MouseTo(440, 300);
    g.OperateMouseMove(0.05);
    EXPECT_EQ(F().PixelPos.X, 294);
    EXPECT_EQ(F().MovingRight, 0);
    EXPECT_EQ(F().PixelPos.Y, 196);
}

TEST_F(FigureSteering, AHeldButtonDropsFastOnlyWhileTheMouseStandsStill) {
    g.LevelStats.emplace_back();
    g.MouseButtonHeld = 1;
    F().FallSpeed = 51;
    g.OperateMouseMove(0.005);
    EXPECT_NEAR(F().PixelY, 192.5, 1e-9);
    EXPECT_EQ(g.LevelStats.back().FFDownCount, 1);
    MouseTo(420, 300);
    g.OperateMouseMove(0.005);
    EXPECT_NEAR(F().PixelY, 192.5 + 0.255, 1e-9);
}

TEST_F(FigureSteering, TheCursorIsKeptInsideThePlayArea) {
    const struct {
        TPoint Cursor;
        bool Moved;
    } cases[] = {
        {{400, 300}, false}, {{21, 21}, false}, {{779, 579}, false}, {{20, 300}, true},
        {{780, 300}, true},  {{400, 20}, true}, {{400, 580}, true},  {{-5, 700}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Cursor.X) + ", " + std::to_string(c.Cursor.Y));
        fake.Display.Cursor = c.Cursor;
        g.MouseNow = c.Cursor;
        g.MouseRef = {100, 100};
        g.CorrectMousePos();
        EXPECT_EQ(fake.Display.Cursor, (c.Moved ? TPoint{400, 300} : c.Cursor));
        if (c.Moved) {
            EXPECT_EQ(g.MouseNow, (TPoint{400, 300}));
            EXPECT_EQ(g.MouseRef.X, 400); // the jump is no steering movement
        }
    }
}

} // namespace
