// The board pictures that the figure tests (and the landing, run and block tests) are written in.
#include "FigureTestFixture.h"

namespace {

TEST_F(FigureTest, APaintedPictureReadsBackTheSame) {
    const char* picture = R"(#  .  rB gT
                             .  nS yX bA
                             wC rU gP #)";
    // Row and column of the upper left cell come first, so the third token of the first line, rB,
    // lands on row 4, column 6 + 2 = 8.
    BoardText::Paint(g, 4, 6, picture);
    EXPECT_EQ(BoardText::Print(g, {4, 6, 3, 4}), BoardText::Picture(picture));
    EXPECT_EQ(g.Cell(4, 8), (TGameFieldCell{0, 1, RC_RED, RT_BOMB, 0}));
    EXPECT_EQ(g.Cell(5, 7), (TGameFieldCell{0, 1, RC_NONE, RT_SOLID, 0}));
    EXPECT_EQ(g.Cell(4, 6), (TGameFieldCell{1, 0, 0, 0, 0}));
    EXPECT_EQ(BoardText::Print(g, {4, 6, 1, 4}), "#  .  rB gT\n");
}

TEST_F(FigureTest, PaintingKeepsLandingTagsAndTheCellsAround) {
    // The tag is the cell's fifth field, which a picture cannot express, so painting must leave
    // the 7 alone.
    g.Cell(3, 3).LandingTag = 7;
    g.Cell(3, 5) = {0, 1, RC_BLUE, RT_NORMAL, 0};
    BoardText::Paint(g, 3, 3, "r");
    EXPECT_EQ(g.Cell(3, 3), (TGameFieldCell{0, 1, RC_RED, RT_NORMAL, 7}));
    EXPECT_EQ(g.Cell(3, 5).Colour, RC_BLUE);
}

TEST_F(FigureTest, BadPicturesAreRefusedLoudly) {
    // Both an unknown kind behind a good colour and an unknown single letter are refused.
    EXPECT_THROW(BoardText::Paint(g, 0, 0, "rQ"), std::invalid_argument);
    EXPECT_THROW(BoardText::Paint(g, 0, 0, "x"), std::invalid_argument);
    EXPECT_THROW(BoardText::Paint(g, 0, 0, "R"),
                 std::invalid_argument); // figure rhombs are placed, not painted
    // Three cells from column 29 would reach column 31, outside the field.
    EXPECT_THROW(BoardText::Paint(g, 30, 29, ". . ."), std::out_of_range);
    EXPECT_THROW(BoardText::Picture(". rZ"), std::invalid_argument);
}

TEST_F(FigureTest, AFigureIsPrintedOverTheBoardInCapitals) {
    BoardText::Paint(g, 12, 10, ". . . . . b");
    PlaceFigure(1, 1, {10, 10}, "ryg");
    // Grid cell (1, 1) lies on the figure's position, so cell (4, 4) is at row 10 + 3 = 13, column
    // 13, and prints as GB. The board's own b stays in lower case.
    g.FallFigure.Cell(4, 4).Kind = RT_BOMB;
    EXPECT_EQ(Show({12, 10, 3, 6}), BoardText::Picture(R"(. . R . . b
                                                           . Y . GB . .
                                                           . . . . . .)"));
}

} // namespace
