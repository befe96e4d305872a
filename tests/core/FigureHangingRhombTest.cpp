// The falling figure among rhombs that hang over its way (solid rhombs never fall, so an
// explosion can leave them hanging): it never passes into one, a turn never stands it around
// one, a glide stops at the last column it can reach, and turning from one direction to the
// other never pulls it back. Every case runs at short and at long frames and must end alike.
#include <ostream>
#include <tuple>

#include "FigurePlayFixture.h"

namespace {

using namespace FigurePlay;

constexpr double FrameTimes[] = {0.016, 0.3};

std::string FrameName(double dt) {
    return std::to_string(std::lround(dt * 1000)) + "ms";
}

// ----- Sideways under a hanging rhomb ----------------------------------------------------------

struct TSidewaysCase {
    const char* Name;
    TPoint Solid; // (column, row) of the hanging solid rhomb
    int Type;     // the figure, at rotation 1
    TPoint Start; // its cell position
    std::uint8_t Keys;
    int StopColumn;                  // where the held key leaves it, falling not
    std::vector<TPoint> LandedCells; // where it lands when dropped from there
};
void PrintTo(const TSidewaysCase& c, std::ostream* os) {
    *os << c.Name;
}

// A flat figure on row 8 holds its rhombs on cells of the parity the solid's own cell has not;
// one more column would put a rhomb straight under the solid, overlapping it.
const TSidewaysCase SidewaysCases[] = {
    {"LeftUnderASolid", {12, 7}, 3, {14, 6}, Left, 13, {{13, 26}, {15, 26}, {17, 26}}},
    {"RightUnderASolid", {20, 7}, 3, {12, 6}, Right, 15, {{15, 24}, {17, 24}, {19, 24}}},
    {"TheTopOfAVUnderASolid", {10, 9}, 1, {13, 8}, Left, 9, {{11, 22}, {10, 23}, {12, 23}}},
    // One row lower the rhombs only touch the solid tip to tip: the figure goes on to the wall.
    {"ARowLowerTheFigurePassesUnder", {12, 7}, 3, {14, 7}, Left, 8, {{8, 21}, {10, 21}, {12, 21}}},
};

class FigureSidewaysUnderHanging : public FigurePlayFixture,
                                   public ::testing::WithParamInterface<std::tuple<TSidewaysCase, double>> {};

TEST_P(FigureSidewaysUnderHanging, StopsBesideTheHangingRhombAndLandsOnRhombCells) {
    const auto& [c, dt] = GetParam();
    game.Cell(c.Solid) = {0, 1, RC_NONE, RT_SOLID, 0};
    PlaceFigure(c.Type, 1, c.Start, "rgb");
    ASSERT_TRUE(game.CanPlaceFallFigure(game.FallFigure, c.Start));
    game.FallFigure.FallSpeed = 0;
    std::string fault;
    Hold(c.Keys, 1.0, dt, fault);
    EXPECT_EQ(fault, "");
    EXPECT_EQ(game.FallFigure.CellPos, (TPoint{c.StopColumn, c.Start.Y}));

    game.FallFigure.FallSpeed = 51;
    ASSERT_TRUE(DropToLanding(dt, fault));
    EXPECT_EQ(fault, "");
    EXPECT_EQ(FigureCells(), c.LandedCells);
    EXPECT_EQ(game.Cell(c.Solid).RombT, RT_SOLID);
}

INSTANTIATE_TEST_SUITE_P(Frames, FigureSidewaysUnderHanging,
                         ::testing::Combine(::testing::ValuesIn(SidewaysCases),
                                            ::testing::ValuesIn(FrameTimes)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).Name) + FrameName(std::get<1>(p.param));
                         });

// ----- A turn beside a hanging rhomb -------------------------------------------------------------

struct TTurnCase {
    const char* Name;
    TPoint Solid;
    TPoint Start;              // a flat figure on row Start.Y + 2
    std::uint8_t Keys;         // held for a second before the Up press, falling not
    std::uint8_t Rotation;     // after the Up press
    std::vector<TPoint> Cells; // after the Up press
};
void PrintTo(const TTurnCase& c, std::ostream* os) {
    *os << c.Name;
}

const TTurnCase TurnCases[] = {
    // Moved left up to the solid over its middle rhomb's way, the flat figure may not stand up
    // around it.
    {"ToTheSolidThenUp", {14, 9}, {17, 8}, Left, 1, {{15, 10}, {17, 10}, {19, 10}}},
    // Two rows under it, its top rhomb would stand beside the solid, overlapping it.
    {"UnderTheSolidThenUp", {14, 9}, {13, 9}, 0, 1, {{13, 11}, {15, 11}, {17, 11}}},
    // Standing up beside it, tip to tip, the figure overlaps nothing.
    {"BesideTheSolidThenUp", {14, 9}, {10, 9}, 0, 2, {{12, 9}, {12, 11}, {12, 13}}},
};

class FigureTurnBesideHanging : public FigurePlayFixture,
                                public ::testing::WithParamInterface<std::tuple<TTurnCase, double>> {};

TEST_P(FigureTurnBesideHanging, TurnsOnlyWhereTheTurnedFigureOverlapsNothing) {
    const auto& [c, dt] = GetParam();
    game.Cell(c.Solid) = {0, 1, RC_NONE, RT_SOLID, 0};
    PlaceFigure(3, 1, c.Start, "rgb");
    ASSERT_TRUE(game.CanPlaceFallFigure(game.FallFigure, c.Start));
    game.FallFigure.FallSpeed = 0;
    std::string fault;
    Hold(c.Keys, 1.0, dt, fault);
    Frame(0, true, dt, fault);
    EXPECT_EQ(fault, "");
    EXPECT_EQ(game.FallFigure.Rotation, c.Rotation);
    EXPECT_EQ(FigureCells(), c.Cells);

    // Dropped from there it lands below, on rhomb cells, and the solid stays where it hangs.
    game.FallFigure.FallSpeed = 51;
    ASSERT_TRUE(DropToLanding(dt, fault));
    EXPECT_EQ(fault, "");
    EXPECT_EQ(game.Cell(c.Solid).RombT, RT_SOLID);
}

INSTANTIATE_TEST_SUITE_P(Frames, FigureTurnBesideHanging,
                         ::testing::Combine(::testing::ValuesIn(TurnCases), ::testing::ValuesIn(FrameTimes)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).Name) + FrameName(std::get<1>(p.param));
                         });

// ----- Glides --------------------------------------------------------------------------------------

class FigureGlidePastObstacle : public FigurePlayFixture, public ::testing::WithParamInterface<double> {
  protected:
    // A V with its grid cell (1, 1) on row 10, its rhombs on (12, X + 2), (13, X + 1), (13, X + 3).
    static constexpr int Row = 10;
};

TEST_P(FigureGlidePastObstacle, AReleasedMoveGlidesOnToTheCellItHoldsBesideAHangingRhomb) {
    const double dt = GetParam();
    game.Cell(12, 9) = {0, 1, RC_NONE, RT_SOLID, 0}; // over the way of the V's lower left rhomb
    PlaceFigure(1, 1, {13, Row}, "rgb");
    game.FallFigure.FallSpeed = 0;
    std::string fault;
    Hold(Left, 1.0, dt, fault);
    Hold(0, 1.0, dt, fault);
    EXPECT_EQ(fault, "");
    EXPECT_EQ(game.FallFigure.CellPos, (TPoint{9, Row}));
    EXPECT_EQ(game.FallFigure.PixelPos, game.CellToScreen({9, Row}));
    EXPECT_EQ(game.FallFigure.GlideLeft, 0);
    EXPECT_EQ(game.FFHint.Active, 1) << "the glide's end shows the hint again";
}

// A glide whose fractional position lies columns away from its pixel (as a turn from one
// direction to the other could once leave it) goes column by column and ends in the last column
// it could reach, never behind the rhomb in its way.
TEST_P(FigureGlidePastObstacle, AGlideFarFromItsCellStopsBeforeTheRhombInItsWay) {
    const double dt = GetParam();
    const struct {
        const char* Name;
        bool ToTheLeft;
        int Obstacle; // column of a resting rhomb on row 13
        int Stop;     // the figure's column at the end
    } cases[] = {
        {"left", true, 10, 11},
        {"right", false, 20, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        game.InitGameFieldCells();
        game.Cell(13, c.Obstacle) = {0, 1, RC_RED, RT_NORMAL, 0};
        game.Cell(14, c.Obstacle + 1) = {0, 1, RC_BLUE, RT_NORMAL, 0}; // it rests
        PlaceFigure(1, 1, {13, Row}, "rgb");
        game.FallFigure.FallSpeed = 0;
        TFallFigure& f = game.FallFigure;
        const int far = c.ToTheLeft ? 13 - 5 : 13 + 5;
        if (c.ToTheLeft) {
            f.GlideLeft = 1;
            f.LeftX = game.CellToScreen({far, Row}).X + 9;
            f.LeftTarget = game.CellToScreen({far, Row});
        } else {
            f.GlideRight = 1;
            f.RightX = game.CellToScreen({far, Row}).X - 9;
            f.RightTarget = game.CellToScreen({far, Row});
        }
        for (int n = 0; n < int(std::lround(1.0 / dt)); ++n) {
            const int before = f.CellPos.X;
            game.MoveFallFigure(0, false, true, dt);
            EXPECT_EQ(OverlapFault(game), "");
            for (int col = std::min(before, f.CellPos.X); col <= std::max(before, f.CellPos.X); ++col)
                EXPECT_TRUE(game.CanPlaceFallFigure(f, {col, Row})) << "passed column " << col;
        }
        EXPECT_EQ(f.CellPos, (TPoint{c.Stop, Row}));
        EXPECT_EQ(f.PixelPos, game.CellToScreen(f.CellPos));
        EXPECT_EQ(f.GlideLeft + f.GlideRight, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, FigureGlidePastObstacle, ::testing::ValuesIn(FrameTimes),
                         [](const auto& p) { return FrameName(p.param); });

// ----- One direction straight after the other ----------------------------------------------------

struct TTurnaboutCase {
    const char* Name;
    double Dt;
    std::vector<std::uint8_t> Keys; // of each frame
    std::vector<int> Column;        // after each frame
    std::vector<int> PixelX;
};
void PrintTo(const TTurnaboutCase& c, std::ostream* os) {
    *os << c.Name;
}

// The V of the movement tests: grid cell (1, 1) on (13, 10), pixel (294, 191). A step of 1.76 px
// at 16 ms, 33 px at 300 ms; moving left the column holds the pixel, moving right it is the next.
// At 393 px, three long frames to the right, the pixel lies 9 px short of the next column's edge:
// a glide to the right left over from there would take the figure back by three columns.
const TTurnaboutCase TurnaboutCases[] = {
    {"RightThenLeft16ms", 0.016, {Right, Left, Left}, {14, 13, 12}, {296, 294, 292}},
    {"RightThenLeft300ms",
     0.3,
     {Right, Right, Right, Left, Left},
     {15, 17, 19, 16, 14},
     {327, 360, 393, 360, 327}},
    {"LeftThenRight16ms", 0.016, {Left, Right, Right}, {12, 14, 14}, {292, 294, 296}},
    {"LeftThenRight300ms", 0.3, {Left, Right, Right}, {11, 14, 15}, {261, 294, 327}},
};

class FigureTurnabout : public FigurePlayFixture, public ::testing::WithParamInterface<TTurnaboutCase> {};

TEST_P(FigureTurnabout, TheNewDirectionEndsTheOldMoveAtOnceAndNothingPullsBack) {
    const TTurnaboutCase& c = GetParam();
    PlaceFigure(1, 1, {13, 10}, "rgb");
    game.FallFigure.FallSpeed = 0;
    std::string fault;
    for (std::size_t k = 0; k < c.Keys.size(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(k + 1));
        Frame(c.Keys[k], false, c.Dt, fault);
        EXPECT_EQ(fault, "");
        EXPECT_EQ(game.FallFigure.CellPos.X, c.Column[k]);
        EXPECT_EQ(game.FallFigure.PixelPos.X, c.PixelX[k]);
        const bool left = c.Keys[k] == Left;
        EXPECT_EQ(left ? game.FallFigure.MovingRight : game.FallFigure.MovingLeft, 0);
        EXPECT_EQ(game.FallFigure.GlideLeft + game.FallFigure.GlideRight, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, FigureTurnabout, ::testing::ValuesIn(TurnaboutCases),
                         [](const auto& p) { return std::string(p.param.Name); });

// ----- The landing -----------------------------------------------------------------------------------

class FigureLandingCells : public FigurePlayFixture {};

// A figure that would land off the cells a rhomb may rest on, or over a rhomb, writes nothing:
// the failure is logged and the board is looked at as it stands.
TEST_F(FigureLandingCells, ALandingOffFreeRhombCellsWritesNothingAndIsLogged) {
    const struct {
        const char* Name;
        TPoint Start;
        bool OverARhomb;
    } cases[] = {
        {"cells of the other parity", {12, 10}, false},
        {"over a resting rhomb", {13, 10}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        game.InitGameFieldCells();
        game.ErrorLines.clear();
        PlaceFigure(1, 1, c.Start, "rgb");
        if (c.OverARhomb) game.Cell(13, 16) = {0, 1, RC_YELLOW, RT_NORMAL, 0};
        const TGameField before = game.GameField;
        game.FixFallFigure();
        EXPECT_EQ(game.GameField, before);
        EXPECT_EQ(game.FallFigure.Active, 0);
        EXPECT_EQ(game.FigureInPlay, 0);
        EXPECT_EQ(game.FieldChanged, 1);
        ASSERT_GE(game.ErrorLines.size(), 2u);
        EXPECT_NE(game.ErrorLines[1].find("FixFallFigure"), std::string::npos);
    }
}

} // namespace
