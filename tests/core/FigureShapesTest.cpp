// The shape table: every shape drawn as a picture, and the turn rule that ties the rotations.
#include <algorithm>

#include "FigureTestFixture.h"

namespace {

// The picture is compared as a whole, so it fixes the empty cells too, and the colours show which
// rhomb went where and not just which cells are covered.
struct ShapeCase {
    int Type;
    int Rotation;
    const char* Picture; // the 5 x 5 grid, rhombs numbered by their colours r, g, b in that order
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << "type " << c.Type << " rotation " << c.Rotation;
}

// A figure is made at rotation 1 with its rhombs numbered in reading order (here red, green,
// blue); the turns carry each rhomb along, so the pictures also show where every rhomb goes.
const ShapeCase ShapeCases[] = {
    {1, 1, R"(. . . . .
              . . . . .
              . . R . .
              . G . B .
              . . . . .)"},
    {1, 2, R"(. . . . .
              . G . . .
              . . R . .
              . B . . .
              . . . . .)"},
    {1, 3, R"(. . . . .
              . B . G .
              . . R . .
              . . . . .
              . . . . .)"},
    {1, 4, R"(. . . . .
              . . . B .
              . . R . .
              . . . G .
              . . . . .)"},
    {2, 1, R"(. . . . .
              . R . . .
              . . G . .
              . . . B .
              . . . . .)"},
    {2, 2, R"(. . . . .
              . . . R .
              . . G . .
              . B . . .
              . . . . .)"},
    {2, 3, R"(. . . . .
              . B . . .
              . . G . .
              . . . R .
              . . . . .)"},
    {2, 4, R"(. . . . .
              . . . B .
              . . G . .
              . R . . .
              . . . . .)"},
    {3, 1, R"(. . . . .
              . . . . .
              R . G . B
              . . . . .
              . . . . .)"},
    {3, 2, R"(. . R . .
              . . . . .
              . . G . .
              . . . . .
              . . B . .)"},
    {3, 3, R"(. . . . .
              . . . . .
              B . G . R
              . . . . .
              . . . . .)"},
    {3, 4, R"(. . B . .
              . . . . .
              . . G . .
              . . . . .
              . . R . .)"},
};

class FigureShapePictures : public FigureTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(FigureShapePictures, StandsAsDrawn) {
    const ShapeCase& c = GetParam();
    // The window below starts at the same row and column as the figure, so the picture is exactly
    // its grid. X + Y is even here, unlike in the turning tests; nothing falls or turns, so only
    // the drawing counts.
    PlaceFigure(c.Type, c.Rotation, {10, 10});
    EXPECT_EQ(Show({10, 10, 5, 5}), BoardText::Picture(c.Picture));
    EXPECT_EQ(g.FallFigure.Rotation, c.Rotation);
    EXPECT_EQ(g.FallFigure.FigType, c.Type);
}

INSTANTIATE_TEST_SUITE_P(EveryTypeAndRotation, FigureShapePictures, ::testing::ValuesIn(ShapeCases),
                         [](const auto& p) {
                             // Test names may hold just letters, digits and underscores, so the
                             // name is put together from the numbers, as in Type2Rotation3.
                             return "Type" + std::to_string(p.param.Type) + "Rotation" +
                                    std::to_string(p.param.Rotation);
                         });

// Collects the filled cells of one shape, numbered from 1, row by row. That order is the sorted
// order of the pairs, on which the comparison in the test below relies.
std::vector<std::pair<int, int>> ShapeCellsOf(int type, int rotation) {
    std::vector<std::pair<int, int>> cells;
    const TFigureShapeGrid grid = FigureShapes(type, rotation);
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            if (grid[std::size_t(i - 1)][std::size_t(j - 1)]) cells.emplace_back(i, j);
    return cells;
}

// Ties the four rotations of a type into a ring, the fourth leading back to the first. It compares
// covered cells only; which rhomb stands on which cell is checked by the pictures.
TEST(FigureShapeTable, EachRotationIsTheQuarterTurnOfThePreviousOnRhombCells) {
    for (int type = 1; type <= 3; ++type)
        for (int rotation = 1; rotation <= 4; ++rotation) {
            SCOPED_TRACE("type " + std::to_string(type) + " rotation " + std::to_string(rotation));
            const auto cells = ShapeCellsOf(type, rotation);
            // A wrong number of cells ends the test here, since comparing turned cells would then
            // say little.
            ASSERT_EQ(cells.size(), 3u);
            for (auto [i, j] : cells)
                EXPECT_EQ((i + j) % 2, 0) << "a rhomb off the rhomb cells at (" << i << ", " << j << ")";
            std::vector<std::pair<int, int>> turned;
            // A quarter turn clockwise about the middle (3, 3) takes (i, j) to (j, 6 - i). The V's
            // (4, 2) goes to (2, 2), its (4, 4) to (4, 2), and (3, 3) stays.
            for (auto [i, j] : cells)
                turned.emplace_back(j, 6 - i);
            // Turning upsets the reading order: the V gives (3, 3), (2, 2), (4, 2), which must
            // become (2, 2), (3, 3), (4, 2) before it can equal the list of the next rotation.
            std::sort(turned.begin(), turned.end());
            EXPECT_EQ(turned, ShapeCellsOf(type, rotation % 4 + 1));
        }
}

TEST_F(FigureTest, ShapeNumberingCountsInReadingOrderAndLeavesColoursAlone) {
    // A colour and a stale ordinal are planted first, to show that numbering keeps the one and
    // wipes the other.
    g.FallFigure.Cell(3, 3).Colour = RC_YELLOW;
    g.FallFigure.Cell(1, 1).Ordinal = 7; // left over from an earlier shape
    g.SetFallFigureShape(1, 1, true);
    EXPECT_EQ(g.FallFigure.Cell(3, 3).Ordinal, 1);
    EXPECT_EQ(g.FallFigure.Cell(4, 2).Ordinal, 2);
    EXPECT_EQ(g.FallFigure.Cell(4, 4).Ordinal, 3);
    // Cell (1, 1) is outside the shape, so its old number must go. Left at 7, it would name a
    // rhomb that does not exist.
    EXPECT_EQ(g.FallFigure.Cell(1, 1).Ordinal, 0);
    EXPECT_EQ(g.FallFigure.Cell(3, 3).Colour, RC_YELLOW);
    EXPECT_EQ(g.FallFigure.Cell(4, 2).Kind, RT_NORMAL);
    EXPECT_EQ(g.FallFigure.RhombCount, 3);
    EXPECT_TRUE(g.FallFigure.RhombSet == TByteSet::Of({1, 2, 3}));

    // Without numbering the present cells keep the ordinals they have and the count stays.
    g.FallFigure.RhombCount = 2;
    // This call sets the shape and does not carry rhombs along as a turn does. Rotation 2 covers
    // (2, 2), (3, 3) and (4, 2), so (3, 3) keeps its 1, while (4, 4) drops out and loses its 3.
    // The count was set to 2 beforehand so that a recount to 3 would show.
    g.SetFallFigureShape(1, 2, false);
    EXPECT_EQ(g.FallFigure.Cell(3, 3).Ordinal, 1);
    EXPECT_EQ(g.FallFigure.Cell(4, 4).Ordinal, 0);
    EXPECT_EQ(g.FallFigure.RhombCount, 2);
    EXPECT_EQ(g.FallFigure.Rotation, 2);
}

} // namespace
