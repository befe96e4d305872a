// The settling check's order of precedence, and the drawing and animation of moving blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/core/BlockTestFixture.h"

namespace {

// Starts each test with the next-figure timer at rest, so that Finished dropping to 0 can be read
// as the settling check having asked for a figure. The base SetUp has to run first, since the game
// it prepares is changed here.
class SettlingTest : public BlockGameFixture {
  protected:
    void SetUp() override {
        BlockGameFixture::SetUp();
        game.NextFigureTimer.Finished = 1;
    }
};

// Only Active is set and the block holds no rhombs. That is enough to stand for a block in flight;
// the drawing tests push the rhombs they need.
TRhombBlock MovingBlock() {
    TRhombBlock block;
    block.Active = 1;
    return block;
}

enum class TBoard { Hanging, OnTheSlope, Settled };
// One check leads to at most one of these, so the test can compare all three visible signs against
// a single value.
enum class TOutcome { Nothing, Falls, Slides, NextFigure };

// The defaults describe a quiet board with a check requested, so a case names only what departs
// from that. Designated initialisers must follow the order of declaration, which matters when a
// field is added. A case that left out its outcome would silently expect Nothing, the zero value.
struct PrecedenceCase {
    const char* name;
    TBoard board;
    std::uint8_t fieldChanged = 1;
    std::uint8_t clones = 0;
    std::uint8_t superDone = 1;
    bool falling = false, slidingLeft = false, slidingRight = false, chains = false;
    std::uint8_t levelEnd = 0;
    std::uint8_t figureInPlay = 0;
    TOutcome outcome;
};

TEST_F(SettlingTest, TheCheckActsOnlyOnAQuietBoardAndInAFixedOrder) {
    const PrecedenceCase cases[] = {
        {.name = "no request", .board = TBoard::Hanging, .fieldChanged = 0, .outcome = TOutcome::Nothing},
        {.name = "hanging rhombs fall", .board = TBoard::Hanging, .outcome = TOutcome::Falls},
        {.name = "on a board that holds, the slope slides",
         .board = TBoard::OnTheSlope,
         .outcome = TOutcome::Slides},
        {.name = "a settled board asks for the figure",
         .board = TBoard::Settled,
         .outcome = TOutcome::NextFigure},
        {.name = "clone pieces in flight",
         .board = TBoard::Hanging,
         .clones = 2,
         .outcome = TOutcome::Nothing},
        {.name = "a super disk sinking",
         .board = TBoard::Hanging,
         .superDone = 0,
         .outcome = TOutcome::Nothing},
        {.name = "blocks still falling",
         .board = TBoard::Hanging,
         .falling = true,
         .outcome = TOutcome::Nothing},
        {.name = "left blocks still sliding",
         .board = TBoard::Hanging,
         .slidingLeft = true,
         .outcome = TOutcome::Nothing},
        {.name = "right blocks still sliding",
         .board = TBoard::Settled,
         .slidingRight = true,
         .outcome = TOutcome::Nothing},
        {.name = "bomb chains still going",
         .board = TBoard::Hanging,
         .chains = true,
         .outcome = TOutcome::Nothing},
        {.name = "the level end asks for no figure",
         .board = TBoard::Settled,
         .levelEnd = 1,
         .outcome = TOutcome::Nothing},
        {.name = "the level end still lets rhombs fall",
         .board = TBoard::Hanging,
         .levelEnd = 1,
         .outcome = TOutcome::Falls},
        // A late super disk's cut while a figure falls: nothing lifts out from under the figure,
        // and no second figure is asked for; the landing asks for the next check.
        {.name = "a figure in play: nothing falls",
         .board = TBoard::Hanging,
         .figureInPlay = 1,
         .outcome = TOutcome::Nothing},
        {.name = "a figure in play: nothing slides",
         .board = TBoard::OnTheSlope,
         .figureInPlay = 1,
         .outcome = TOutcome::Nothing},
        {.name = "a figure in play: no other figure",
         .board = TBoard::Settled,
         .figureInPlay = 1,
         .outcome = TOutcome::Nothing},
    };
    // The cases share one game, so whatever a case leaves behind has to be put back before the
    // next one paints its board.
    for (const PrecedenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        game.InitVars();
        game.InitGameFieldCells();
        // A case that ended in NextFigure leaves the timer at 0, which the next case would misread
        // as a request of its own.
        game.NextFigureTimer.Finished = 1;
        game.BombChains.clear();
        // A resting rhomb at the bottom tip in every board, and what the case is about.
        Paint(28, 15, "r");
        // Paint takes the row first, then the column. Row 10 is 18 rows above the resting rhomb in
        // the same column, with nothing in between, so this one is free to fall.
        if (c.board == TBoard::Hanging) Paint(10, 15, "g");
        if (c.board == TBoard::OnTheSlope) Paint(17, 4, "b");
        game.FieldChanged = c.fieldChanged;
        game.ClonePiecesExpected = c.clones;
        game.SuperRhombDone = c.superDone;
        // One active block in a list is enough to count as movement, even without rhombs in it.
        const TRhombBlock busy = MovingBlock();
        if (c.falling) game.FreeBlocks.assign(1, busy);
        if (c.slidingLeft) game.LeftSlidBlocks.assign(1, busy);
        if (c.slidingRight) game.RightSlidBlocks.assign(1, busy);
        if (c.chains) game.BombChains.assign(1, {});
        game.LevelEndDeceleration.Active = c.levelEnd;
        game.FigureInPlay = c.figureInPlay;

        game.CheckForFreeAndSlidingRhombs();

        // This holds for the blocked cases too: a check that may not act still consumes the
        // request. Whatever was holding the board up must therefore raise FieldChanged again when
        // it ends, or nothing would settle afterwards.
        EXPECT_EQ(game.FieldChanged, 0) << "the request is used up";
        // Each sign is compared in both directions, so a case fails when the wrong thing starts as
        // well as when the right thing does not.
        EXPECT_EQ(game.FreeBlocksStarted == 1, c.outcome == TOutcome::Falls);
        // Only the left flag is looked at because the slope board paints its rhomb at column 4, on
        // the left side.
        EXPECT_EQ(game.LeftBlocksStarted == 1, c.outcome == TOutcome::Slides);
        EXPECT_EQ(game.NextFigureTimer.Finished == 0, c.outcome == TOutcome::NextFigure);
        if (c.outcome == TOutcome::NextFigure) {
            EXPECT_EQ(game.NextFigureTimer.BeginTime, game.CurTime);
        }
        // A rhomb that starts to fall leaves its cell at once and lives on in the falling block.
        // On the other two boards this cell was never painted, so it is expected to be empty
        // there.
        EXPECT_EQ(game.Cell(10, 15).Occupied, c.board == TBoard::Hanging && c.outcome != TOutcome::Falls);
        // Cleared by hand so that a fall or slide started here is not counted for the next case.
        game.FreeBlocksStarted = game.LeftBlocksStarted = 0;
    }
}

// Columns 4 and 26 both lie 11 away from the middle column 15, so the two rhombs are mirror images
// and must move alike.
TEST_F(SettlingTest, BothSlopesAreSearchedInOneCheckAndSlideTogether) {
    Paint(17, 4, "b");
    Paint(17, 26, "y");
    game.FieldChanged = 1;
    game.CheckForFreeAndSlidingRhombs();
    ASSERT_EQ(game.LeftSlidBlocks.size(), 1u);
    ASSERT_EQ(game.RightSlidBlocks.size(), 1u);
    // A slide comes before the figure: while anything still has to move, the timer stays at rest.
    EXPECT_EQ(game.NextFigureTimer.Finished, 1);
    // One step of the same length for both sides. The left block must move right and the right
    // block left, both towards the middle, with exactly the same vertical offset.
    game.CalcLeftSlidRhombsPos(0.02);
    game.CalcRightSlidRhombsPos(0.02);
    EXPECT_GT(game.LeftSlidBlocks[0].OffsetX, 0);
    EXPECT_LT(game.RightSlidBlocks[0].OffsetX, 0);
    EXPECT_EQ(game.LeftSlidBlocks[0].OffsetY, game.RightSlidBlocks[0].OffsetY);
}

// ----- Drawing -------------------------------------------------------------------------------------

// Every picture a plain 36 x 36 square of its own colour, so the back buffer shows which item was
// drawn where.
TPixel ItemColour(int item) {
    // Item 1 gives (7, 200, 247) and item 63 gives (255, 200, 61), so the colours stay distinct
    // and within a byte for the items used here; item 64 would already overflow the first channel.
    // The fixed 200 keeps them all apart from the black background.
    return MakePixel(item * 4 + 3, 200, 250 - item * 3);
}

// Adds painted pictures and a black back buffer to the settling fixture, so a test can tell from
// single pixels which picture was drawn and where. Item 0 gets no picture, which leaves it free to
// mean that nothing is drawn.
class BlockDrawingTest : public SettlingTest {
  protected:
    void SetUp() override {
        SettlingTest::SetUp();
        for (int item = 1; item < 64; ++item) {
            TImageItem& picture = form_->ImageList[item];
            picture.Picture.SetSize(36, 36, ItemColour(item));
            picture.PatternWidth = picture.PatternHeight = 0;
        }
        form_->DXDraw.Surface.SetSize(800, 600, MakePixel(0, 0, 0));
    }
    TPixel BackBuffer(int x, int y) const { return form_->DXDraw.Surface.Pixel(x, y); }
};

TEST_F(BlockDrawingTest, EachKindIsDrawnWithItsPictureAtItsOffsetRoundedHalfToEven) {
    struct Case {
        std::uint8_t kind, colour;
        int item; // 0: nothing drawn
    };
    const Case cases[] = {
        {RT_NORMAL, RC_BLUE, 3},   {RT_NORMAL, RC_NONE, 1},   {RT_BOMB, RC_GREEN, 14},
        {RT_MTT, RC_YELLOW, 19},   {RT_MTT, RC_NONE, 43},     {RT_TRG, RC_RED, 20},
        {RT_MTTBOMB, RC_BLUE, 25}, {RT_MTTBOMB, RC_NONE, 24}, {RT_ARMOURED, RC_GREEN, 30},
        {RT_SOLID, RC_NONE, 32},   {RT_CLONER, RC_RED, 0},    {RT_SUPER, RC_RED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " colour " + std::to_string(c.colour));
        // Filled with black again for each case, otherwise the square of the previous kind would
        // still be there when a kind that draws nothing is tested.
        form_->DXDraw.Surface.SetSize(800, 600, MakePixel(0, 0, 0));
        TRhombBlock block = MovingBlock();
        block.Rhombs.push_back({.Colour = c.colour, .Kind = c.kind, .Cell = {10, 11}, .InList = 1});
        // The colour is held both in the rhomb and in its effect record, and the two are kept in
        // agreement here.
        block.Rhombs.back().eff.Colour = c.colour;
        // 20.5 rounds to 20 and -7.5 to -8: the halves go to the even neighbour.
        block.OffsetX = 20.5;
        block.OffsetY = 7.5;
        // The third argument is the time step; 0 keeps the animation still. The last one is the
        // sign applied to the vertical offset, which turns the stored 7.5 into -7.5.
        game.ShowBlock(block, 1, 0, -1);
        // A cell is 18 pixels wide and high, so cell (10, 11) starts at (180, 198) within the
        // field. With the rounded offsets the corner lies at (200, 190) from the field's origin.
        const TPoint corner{FieldOrigin.X + 180 + 20, FieldOrigin.Y + 198 - 8};
        const TPixel expected = c.item ? ItemColour(c.item) : MakePixel(0, 0, 0);
        EXPECT_EQ(BackBuffer(corner.X, corner.Y), expected);
        // Two opposite corners inside the square, then one pixel to its left and one below it:
        // together they catch a picture that is shifted by a single pixel.
        EXPECT_EQ(BackBuffer(corner.X + 35, corner.Y + 35), expected);
        EXPECT_EQ(BackBuffer(corner.X - 1, corner.Y), MakePixel(0, 0, 0));
        EXPECT_EQ(BackBuffer(corner.X, corner.Y + 36), MakePixel(0, 0, 0));
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(BlockDrawingTest, AnimatedKindsKeepPulsingOffTheBoard) {
    struct Case {
        const char* name;
        std::uint8_t kind, colour;
        double frame;
        std::int16_t dir;
        double dt;
        double frameAfter;
        std::int16_t dirAfter;
    };
    // Bombs run at 12 frames a second: 2 + 0.1 * 12 = 3.2. The colour-taking kinds run at 14: 9 -
    // 0.1 * 14 = 7.6. The turn is decided before the step, so a bomb at 7 turns and reaches 5.8,
    // while one at 1 overshoots to -5, is held at 0 and keeps its direction until the next call.
    // Colour-taking bombs are not held at either end, hence 7.9 and -0.8.
    const Case cases[] = {
        {"a bomb rises", RT_BOMB, RC_RED, 2, 1, 0.1, 3.2, 1},
        {"a bomb turns at the top", RT_BOMB, RC_RED, 7, 1, 0.1, 5.8, -1},
        {"a bomb is held at the bottom", RT_BOMB, RC_RED, 1, -1, 0.5, 0, -1},
        {"a bomb turns at the bottom", RT_BOMB, RC_RED, 0.2, -1, 0.01, 0.32, 1},
        {"a bomb is held at the top", RT_BOMB, RC_RED, 6, 1, 0.5, 7, 1},
        {"a colour-taking rhomb", RT_MTT, RC_BLUE, 8.8, 1, 0.1, 9, 1},
        {"a colour-taking rhomb turns at 9", RT_MTT, RC_BLUE, 9, 1, 0.1, 7.6, -1},
        {"a colour-taking bomb overshoots its strip", RT_MTTBOMB, RC_GREEN, 6.5, 1, 0.1, 7.9, 1},
        {"a colour-taking bomb goes below 0", RT_MTTBOMB, RC_GREEN, 0.6, -1, 0.1, -0.8, -1},
        {"a clear colour-taking bomb stands", RT_MTTBOMB, RC_NONE, 3, 1, 0.1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRhombBlock block = MovingBlock();
        TRhombInfo rhomb{.Colour = c.colour, .Kind = c.kind, .Cell = {10, 11}, .InList = 1};
        rhomb.eff.Colour = c.colour;
        rhomb.eff.Frame = c.frame;
        rhomb.eff.Var1 = c.dir;
        block.Rhombs.push_back(rhomb);
        game.ShowBlock(block, 1, c.dt, 1);
        EXPECT_NEAR(block.Rhombs[0].eff.Frame, c.frameAfter, 1e-9);
        EXPECT_EQ(block.Rhombs[0].eff.Var1, c.dirAfter);
    }
    EXPECT_EQ(Errors(), "") << "patterns outside the strip are drawn without a fault";
}

TEST_F(BlockDrawingTest, AClearColourTakingRhombShowsItsClearPicture) {
    TRhombBlock block = MovingBlock();
    TRhombInfo rhomb{.Colour = RC_NONE, .Kind = RT_MTT, .Cell = {10, 11}, .InList = 1};
    // Picture and frame start with values left over from a coloured state, so the test shows that
    // drawing itself replaces them once the rhomb has no colour.
    rhomb.eff.ImageIndex = 17;
    rhomb.eff.Frame = 4;
    block.Rhombs.push_back(rhomb);
    game.ShowBlock(block, 1, 0.1, 1);
    EXPECT_EQ(block.Rhombs[0].eff.ImageIndex, 43);
    EXPECT_EQ(block.Rhombs[0].eff.Frame, 0);
}

// The failure must stay inside ShowBlock: the call returns normally, leaves a line naming the
// method, and the same block can be drawn again afterwards.
TEST_F(BlockDrawingTest, AFailedDrawingIsLoggedAndTheFrameGoesOn) {
    TRhombBlock block = MovingBlock();
    block.Rhombs.push_back({.Colour = RC_RED, .Kind = RT_NORMAL, .Cell = {10, 11}, .InList = 1});
    MainForm = nullptr; // no back buffer to draw on
    game.ShowBlock(block, 1, 0.02, 1);
    // MainForm is a plain pointer to the form the fixture owns, so it has to be restored before
    // anything draws again.
    MainForm = form_.get();
    EXPECT_NE(Errors().find("ShowBlock"), std::string::npos);
    // Emptied so that the last expectation speaks only of the second drawing.
    game.ErrorLines.clear();
    game.ShowBlock(block, 1, 0.02, 1);
    EXPECT_EQ(Errors(), "");
}

// Holds one block with a single blue protector in mid-pulse. Angles, pulse and firing time live in
// its effect record and carry over from one ShowBlock call to the next, so the steps within a test
// build on each other.
class ProtectorInBlockTest : public BlockDrawingTest {
  protected:
    TRhombBlock block = MovingBlock();

    void SetUp() override {
        BlockDrawingTest::SetUp();
        // The small disk: it pulses up to 20.
        form_->ImageList[ImageListPic::PROTECTOR_RHOMB_RED_smalldisk].Picture.SetSize(40, 24);
        TRhombInfo rhomb{.Colour = RC_BLUE, .Kind = RT_PROTECTOR, .Cell = {10, 11}, .InList = 1};
        rhomb.eff.RhombType = RT_PROTECTOR;
        rhomb.eff.Colour = RC_BLUE;
        rhomb.eff.ImageIndex = RC_BLUE + 49;
        rhomb.eff.Frame = 10;
        rhomb.eff.Var1 = 1;
        rhomb.eff.Angle1 = 100;
        rhomb.eff.Angle2 = 250;
        // The wait between shots is Int1 plus Random(Int2). With Int2 at 1 the random part is
        // always 0, which makes the wait exactly 1000.
        rhomb.eff.Int1 = 1000;
        rhomb.eff.Int2 = 1;
        rhomb.eff.NextTime = game.CurTime + 500;
        block.Rhombs.push_back(rhomb);
        game.Level.Stage = 2;
        game.Level.LevelNo = 1;
    }
    // Returns a reference into the block, so tests can set the protector's state between two
    // drawings as well as read it.
    TEffectRecord& Eff() { return block.Rhombs[0].eff; }
};

TEST_F(ProtectorInBlockTest, TurnsItsDisksPulsesAndGlowsWhenThePulseCloses) {
    game.ShowBlock(block, 1, 0.1, 1);
    // A full turn is 256 units. This disk turns at 200 units a second, so 250 + 20 = 270 wraps to
    // 14; the other turns the opposite way at half that speed, from 100 to 90.
    EXPECT_NEAR(Eff().Angle2, 250 + 20 - 256, 1e-9) << "a full turn is taken off";
    EXPECT_NEAR(Eff().Angle1, 90, 1e-9);
    EXPECT_NEAR(Eff().Frame, 11.5, 1e-9);
    EXPECT_TRUE(game.ProtectorGlowEffects.empty());

    // The pulse grows by 15 a second, so this step would reach 21 and is cut back to 20, half of
    // the 40 pixel width.
    Eff().Frame = 19.5;
    game.ShowBlock(block, 1, 0.1, 1);
    EXPECT_EQ(Eff().Frame, 20) << "held at half the small disk's width";
    // Reaching the limit does not turn the pulse by itself; the direction changes on the following
    // call.
    game.ShowBlock(block, 1, 0.1, 1);
    EXPECT_EQ(Eff().Var1, -1);

    // The direction is still -1 from the step above, so 1 - 1.5 falls below 0 and is held there.
    // That closing of the pulse is what releases the glows; none appeared while it was growing.
    Eff().Frame = 1;
    game.ShowBlock(block, 1, 0.1, 1);
    EXPECT_EQ(Eff().Frame, 0);
    ASSERT_EQ(game.ProtectorGlowEffects.size(), 16u);
    const TPoint pixel = game.CellToScreen({10, 11});
    EXPECT_EQ(game.ProtectorGlowEffects[0].Pos,
              (TPoint{FieldOrigin.X + pixel.X - 36 - 4, FieldOrigin.Y + pixel.Y + 18 - 8}));
    EXPECT_EQ(game.ProtectorGlowEffects[0].Var1, RC_BLUE - 1);
}

TEST_F(ProtectorInBlockTest, FiresWhenItsTimeHasComeAndSetsTheNextShot) {
    // With Step at 1 the protector fires on time alone. Var2 and Var3 get unlike values so that
    // they can be recognised in the ball, where they arrive as Step and Mode.
    Eff().Step = 1;
    Eff().Var2 = 5;
    Eff().Var3 = 3;
    game.ShowBlock(block, 1, 0.01, 1);
    EXPECT_TRUE(game.ProtFBEffects.empty());
    // Brings the clock exactly to NextTime, so this also fixes that a shot is due at that moment
    // and not just after it.
    game.CurTime += 500;
    game.ShowBlock(block, 1, 0.01, 1);
    ASSERT_EQ(game.ProtFBEffects.size(), 1u);
    const TEffectRecord& ball = game.ProtFBEffects[0];
    EXPECT_EQ(ball.EffType, ET_PROTFB);
    EXPECT_EQ(ball.Step, 5);
    EXPECT_EQ(ball.Var2, 1);
    EXPECT_EQ(ball.Mode, 3);
    EXPECT_EQ(Eff().NextTime, game.CurTime + 1000) << "Random(1) is always 0";

    // A watching protector fires only at a figure within reach along one axis.
    Eff().Step = 2;
    Eff().Var3 = 50;
    Eff().Pos = {300, 300};
    game.FallFigure.PixelPos = {400, 400};
    game.CurTime = Eff().NextTime;
    game.ShowBlock(block, 1, 0.01, 1);
    EXPECT_EQ(game.ProtFBEffects.size(), 1u) << "out of reach";
    // With a reach of 50 around (300, 300), the figure at (400, 400) was 100 away on both axes.
    // Now it is 30 away horizontally and still 100 vertically, and one axis is enough.
    game.FallFigure.PixelPos = {330, 400};
    // Read from the record again, so the test works whether or not the refused shot moved the time
    // on.
    game.CurTime = Eff().NextTime;
    game.ShowBlock(block, 1, 0.01, 1);
    EXPECT_EQ(game.ProtFBEffects.size(), 2u);
}

// A time step of 0 keeps the angles and the pulse as SetUp left them. A plain square covers its
// own centre at any angle, so the middle pixel shows a disk however far it is turned.
TEST_F(ProtectorInBlockTest, IsDrawnWithBothDisksAboutItsCentre) {
    game.ShowBlock(block, 1, 0, 1);
    const TPoint corner = game.CellToScreen({10, 11});
    // The base picture fills the square; the disks are drawn over its centre.
    EXPECT_EQ(BackBuffer(corner.X, corner.Y), ItemColour(RC_BLUE + 49));
    EXPECT_EQ(BackBuffer(corner.X + 18, corner.Y + 18), ItemColour(RC_BLUE + 57));
    EXPECT_EQ(Errors(), "");
}

} // namespace

namespace {

// A column of reds that has just been made explodes; the two yellows above fall on to the
// greens and the blue, the lower one completing a row of yellows, which explodes in turn; the
// last yellow falls, finds no run, and only then is the next figure asked for.
constexpr const char* WaveBoard = R"(.  .  .  y  .  .  .
                                     .  .  .  .  .  .  .
                                     .  .  .  y  .  .  .
                                     .  .  .  .  .  .  .
                                     .  .  .  r  .  .  .
                                     .  .  .  .  .  .  .
                                     .  .  .  r  .  .  .
                                     .  .  .  .  .  .  .
                                     .  y  .  r  .  y  .
                                     #  .  g  .  g  .  #
                                     #  #  .  b  .  #  #)";
// Marks the three reds as the newly made run. The picture stops after nine rows, so the greens and
// the blue below get no tag.
constexpr const char* WaveTags = R"(.  .  .  .  .  .  .
                                    .  .  .  .  .  .  .
                                    .  .  .  .  .  .  .
                                    .  .  .  .  .  .  .
                                    .  .  .  1  .  .  .
                                    .  .  .  .  .  .  .
                                    .  .  .  1  .  .  .
                                    .  .  .  .  .  .  .
                                    .  .  .  1  .  .  .)";
// The yellow left over from the top stands where the lowest red was. The first yellow fell six
// rows to that place and exploded with its two neighbours; the second stopped two rows higher and
// fell again once the place was free.
constexpr const char* RestingBoard = R"(.  .  .  .  .  .  .
                                        .  .  .  .  .  .  .
                                        .  .  .  .  .  .  .
                                        .  .  .  .  .  .  .
                                        .  .  .  .  .  .  .
                                        .  .  .  .  .  .  .
                                        .  .  .  .  .  .  .
                                        .  .  .  .  .  .  .
                                        .  .  .  y  .  .  .
                                        #  .  g  .  g  .  #
                                        #  #  .  b  .  #  #)";

} // namespace

TEST_F(SettlingTest, ABoardSettlesWaveByWaveBeforeTheNextFigure) {
    Paint(18, 12, WaveBoard);
    RunsText::PaintTags(game, 18, 12, WaveTags);
    // The first run is searched for and destroyed by hand, before the loop, so it is not included
    // in the counts below.
    ASSERT_TRUE(game.FoundAdjacentRhombs(true));
    game.DestroyAdjacentRhombs();

    int falls = 0, searchesWithRuns = 0;
    // The limit turns a board that never settles into a failed expectation instead of an endless
    // loop. The clock moves by 20 ms a frame, matching the 0.02 seconds given to UpdateObjects.
    for (int frame = 0; frame < 3000 && game.NextFigureTimer.Finished != 0; ++frame) {
        game.CurTime += 20;
        // Taken before the check, because the check itself fills FreeBlocks. Only the change from
        // empty to filled counts, so a fall lasting many frames is one fall.
        const bool wasFalling = !game.FreeBlocks.empty();
        game.CheckForFreeAndSlidingRhombs();
        if (!wasFalling && !game.FreeBlocks.empty()) {
            ++falls;
            EXPECT_EQ(game.ExplosionsStarted, game.ExplosionsExpected) << "no fall before the explosions";
        }
        // Leaves before the objects are updated, so the board is compared as it stood when the
        // figure was asked for.
        if (game.NextFigureTimer.Finished == 0) break;
        const std::int16_t explosionsBefore = game.ExplodeCount;
        game.UpdateObjects(0.02);
        // The count grows only when a search during the update finds a run to explode. The last
        // yellow lands without one and adds nothing.
        if (game.ExplodeCount > explosionsBefore) ++searchesWithRuns;
    }
    EXPECT_EQ(game.NextFigureTimer.Finished, 0) << "the board never came to rest";
    EXPECT_EQ(falls, 2);
    EXPECT_EQ(searchesWithRuns, 1) << "the row of yellows made by the first fall";
    EXPECT_EQ(BoardText::Print(game, {18, 12, 11, 7}), BoardText::Picture(RestingBoard));
    EXPECT_EQ(Errors(), "");
}

TEST_F(SettlingTest, ASinkingSuperDiskHoldsTheNextFigureOnlyUntilItIsDone) {
    // Adding the disk is what sets SuperRhombDone to 0, as the next line makes sure; without that
    // the check would have nothing to wait for.
    game.AddEffect(game.SuperRhombEffects, ET_SUPERDISK, {15, 10}, {}, 0, 0, "");
    ASSERT_EQ(game.SuperRhombDone, 0);
    // This request is used up by the check while the disk still sinks.
    game.FieldChanged = 1;
    game.CheckForFreeAndSlidingRhombs();
    EXPECT_EQ(game.NextFigureTimer.Finished, 1) << "no figure while the disk sinks";

    bool asked = false;
    for (int frame = 0; frame < 3000 && !asked; ++frame) {
        game.CurTime += 20;
        // The loop never sets FieldChanged itself. A figure can be asked for only if the game
        // raises a new request when the disk is done, which is the behaviour under test.
        game.CheckForFreeAndSlidingRhombs();
        asked = game.NextFigureTimer.Finished == 0;
        game.UpdateObjects(0.02);
    }
    EXPECT_EQ(game.SuperRhombDone, 1);
    EXPECT_TRUE(asked) << "the game stalled behind the super disk";
}
