// The game frame's drawing: which steps and records draw for each window, owner and hint-box
// situation, the landing-hint glow, the falling figure's super rhomb and its puffs, the counter
// bar's rows, the protector's disks and the guarded blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "shell/Main.h"
#include "support/ErrorLogCheck.h"
#include "support/GameObjectFixture.h"
#include "support/TempFolder.h"
#include "windows/GameWindowsUnit.h"

namespace {

constexpr TPixel Clear = MakePixel(0, 0, 0); // every fixture picture's colour key
constexpr TPixel Red = MakePixel(255, 0, 0);
constexpr TPixel Green = MakePixel(0, 255, 0);

// The error log is on, in a folder of the test's own, and must stay empty unless the test expects
// an entry in logCheck.
class RenderTest : public GameObjectFixture {
  protected:
    // RenderObjects adds to this through the pointer set in SetUp. Entries pile up from frame to
    // frame, so a test that compares the trace of a second frame clears it in between.
    std::vector<TCommon::TRenderTraceEntry> trace;
    TempAppFolder folder;
    TErrorLogCheck logCheck;

    void SetUp() override {
        GameObjectFixture::SetUp();
        game.OpenErrorLog();
        // A fixed clock and a fixed random seed make the drawn frames repeatable. With 18 px cells
        // a 36 px rhomb picture spans two cells each way.
        game.CurTime = 1000;
        game.CellWidth = game.CellHeight = 18;
        RandomSeed(20261219);
        // Every picture exists and is wholly transparent unless a test paints it, so a draw
        // shows only where a test wants to see it.
        for (TImageList* list : {&form_->ImageList, &form_->Flare, &form_->WinImagesList}) {
            list->Resize(90);
            for (TImageItem& item : list->Items) {
                item.Picture.SetSize(36, 36, Clear);
                // Black is both the fill and the colour key, so a test must paint in some other
                // colour whatever it wants to find on the frame.
                item.TransparentColor = Clear;
            }
        }
        // The board is dark but not black, so a pixel showing the bare board can be told from one
        // that was painted black.
        game.FieldSurface = std::make_unique<TSurface>(800, 600, MakePixel(10, 20, 30));
        game.RenderTrace = &trace;
    }
    // Drawing errors are caught and logged instead of being thrown at the test, so without this
    // check a failed drawing block could go unnoticed.
    void TearDown() override { logCheck.Check(game); }

    // The back buffer that RenderObjects draws into. The board surface is a separate picture,
    // copied onto it at the start of the frame.
    const TSurface& Frame() const { return form_->DXDraw.Surface; }

    // "1 2:0 3 4:0 …": the steps that ran and, after a colon, the records they drew.
    std::string Trace() const {
        std::ostringstream out;
        for (const auto& t : trace) {
            if (out.tellp() > 0) out << ' ';
            out << t.Step;
            // A negative record marks the entry of a step itself, which is written without a
            // colon.
            if (t.Record >= 0) out << ':' << t.Record;
        }
        return out.str();
    }
};

// ----- Gating ---------------------------------------------------------------------------------

struct GatingCase {
    const char* name;
    bool windowOpen;
    std::uint8_t window; // the current window's id (left behind when no window is open)
    std::int16_t mode;   // the owner of every record
    bool hintBox;
    // Given to every record of the case. Only \"final\" changes the outcome: explosions of that
    // name still draw under the help window.
    const char* recordName;
    const char* drawn;
};

// GoogleTest finds this by its name and argument types; without it a failing case would be shown
// as raw bytes.
void PrintTo(const GatingCase& c, std::ostream* os) {
    *os << c.name;
}

// Step 9 is absent because it draws only with a hint box. The numbers are the ones RenderObjects
// reports, so renumbering or moving a step means changing these strings and the table below.
constexpr const char* Everything =
    "1 2:0 3 4:0 5 6 7:0 8:0 10:0 11:0 12 13:0 14 15:0 16:0 17:0 18:0 19:0 20:0 21:0 "
    "22 23:0 24:0 25 26:0 27";
// Behind a dialog window other than the help, the protectors and the stage splinters stop.
constexpr const char* BehindAWindow = "1 2:0 3 4:0 5 6 7:0 8:0 10:0 11:0 12 13:0 14 15:0 16:0 17:0 18:0 "
                                      "22 23:0 24:0 25 27";

// The owner is compared with the current window's id as well as with whether a window is open:
// EM_HELP records draw differently with WN_NONE and with WN_HELP left behind, though no window is
// open in either case.
const GatingCase GatingCases[] = {
    {"GameRecordsWithNoWindow", false, WN_NONE, EM_GAME, false, "", Everything},
    {"HelpRecordsWithNoWindowOnlyInTheUnownedLists", false, WN_NONE, EM_HELP, false, "",
     "1 3 4:0 5 6 11:0 12 13:0 14 19:0 20:0 21:0 22 25 26:0 27"},
    {"HelpWindowDrawsOnlyItsOwnRecords", true, WN_HELP, EM_HELP, false, "",
     "2:0 7:0 8:0 10:0 15:0 16:0 17:0 18:0 23:0 24:0"},
    {"HelpWindowHidesTheGame", true, WN_HELP, EM_GAME, false, "", ""},
    {"FinaleExplosionsShowUnderTheHelpWindow", true, WN_HELP, EM_GAME, false, "final", "10:0"},
    {"AnotherWindowShowsTheGameStandingStill", true, WN_OPTIONS, EM_GAME, false, "", BehindAWindow},
    {"AnotherWindowShowsTheHelpRecordsToo", true, WN_GAMEMENU, EM_HELP, false, "", BehindAWindow},
    {"HelpIdLeftBehindHidesTheGame", false, WN_HELP, EM_HELP, false, "", "19:0 20:0 21:0 26:0"},
    {"HintBoxShowsItsExampleRecords", false, WN_NONE, EM_HELP, true, "",
     "1 3 4:0 5 6 9 10:0 11:0 12 13:0 14 15:0 16:0 17:0 19:0 20:0 21:0 22 25 26:0 27"},
    {"HintBoxOverTheGameRecords", false, WN_NONE, EM_GAME, true, "",
     "1 2:0 3 4:0 5 6 7:0 8:0 9 10:0 11:0 12 13:0 14 15:0 16:0 17:0 18:0 19:0 20:0 21:0 22 23:0 24:0 25 26:0 "
     "27"},
};

class Gating : public RenderTest, public ::testing::WithParamInterface<GatingCase> {};

TEST_P(Gating, StepsAndRecordsDrawnInOrder) {
    const GatingCase& c = GetParam();
    windows.WinExists = c.windowOpen;
    windows.CurWindow.NameVar = c.window;
    game.HintBox.Active = c.hintBox;
    // Started and not finished, so no record is left out for its own state and only the window,
    // owner, name and hint box decide.
    TEffectRecord record{.Name = c.recordName, .Started = 1, .Mode = c.mode};
    for (TEffsArray* list :
         {&game.RhombSpriteEffects, &game.TRGRotationEffects, &game.ClonePulseEffects,
          &game.SuperRhombEffects, &game.ExplodeEffects, &game.FallingRhombsEffects,
          &game.DOWNAddRhombsEffects, &game.LightningEffects, &game.MTTSplinterEffects,
          &game.TRGSplinterEffects, &game.ArmouredSplinterEffects, &game.ProtectorGlowEffects,
          &game.ProtFBEffects, &game.ProtFBExhaustEffects, &game.GameOverEffects, &game.CloneEffects,
          &game.ExhaustEffects, &game.StageSplinterEffects})
        list->assign(1, record);
    // These steps depend on flags of their own instead of the records above. All are switched on,
    // so a step missing from the trace was held back by the case's situation.
    game.FFHint.Active = 1;
    game.FallFigure.Active = 1;
    game.FigureInPlay = 1;
    game.RhombsCounterBar.Visible = 1;
    game.LevelEndDeceleration.Active = 1;
    game.Finale.eff.Finished = 0; // a finale runs, so its end is checked
    game.TextEffects.resize(1);
    // A text is drawn from its own surface, so an active one needs a picture.
    game.TextEffects[0].Surface = std::make_unique<TSurface>(10, 10);
    game.TextEffects[0].Active = game.TextEffects[0].Started = 1;
    game.TextEffectsCount = 1;

    game.RenderObjects(0.01);
    EXPECT_EQ(Trace(), c.drawn);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must differ
// from case to case.
INSTANTIATE_TEST_SUITE_P(RenderObjects, Gating, ::testing::ValuesIn(GatingCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RenderTest, RecordsNotYetStartedOrFinishedAreLeftOutByTheirSteps) {
    // Sprites and clone pulses draw from creation on, rotations until they finish, the rest only
    // between their start and their end.
    const TEffectRecord waiting{.Started = 0};
    // In each list record 0 is waiting and record 1 is finished, so the index in the trace tells
    // which of the two was drawn.
    const TEffectRecord finished{.Finished = 1, .Started = 1};
    for (TEffsArray* list : {&game.RhombSpriteEffects, &game.TRGRotationEffects, &game.ClonePulseEffects,
                             &game.SuperRhombEffects, &game.ExplodeEffects, &game.ExhaustEffects})
        *list = {waiting, finished};
    // A level-end picture that has gone and a finale that has ended are not drawn either.
    game.LevelEndDeceleration.Active = 1;
    game.LevelEndDeceleration.eff.Finished = 1;
    game.Finale.eff.Finished = 1;
    game.RenderObjects(0.01);
    // Step 2 draws both records, steps 4 and 7 only the waiting one, and the other lists filled
    // here leave no entry.
    EXPECT_EQ(Trace(), "1 2:0 2:1 3 4:0 7:0 12");
}

// ----- The landing-hint glow -----------------------------------------------------------------

TEST_F(RenderTest, HintGlowPulsesBetween50And160) {
    // The glow moves by 300 per unit of time, so 0.1 makes a step of 30. The limits are tested
    // before the move, which decides what happens at the ends.
    struct Case {
        double glow;
        std::int16_t direction;
        double dt;
        double glowAfter;
        std::int16_t directionAfter;
    };
    // From 160 going up, the direction turns first and the step then leads down to 130. From 150
    // the step reaches 180 and is cut to 160, with the direction still up; it turns on the next
    // call.
    const Case cases[] = {
        {100, 1, 0.1, 130, 1}, {100, -1, 0.1, 70, -1}, {160, 1, 0.1, 130, -1}, // turns down at the top
        {50, -1, 0.1, 80, 1},                                                  // turns up at the bottom
        {40, -1, 0, 50, 1},                                                    // below: up, and clamped
        {120, 1, 0, 120, 1},                                                   // no time, no change
        {150, 1, 0.1, 160, 1}, {60, -1, 0.1, 50, -1},                          // clamped at both ends
    };
    for (const Case& c : cases) {
        // The glow's value and direction live in the hint's effect record between frames, so each
        // case sets both.
        game.FFHint.eff.Alpha = c.glow;
        game.FFHint.eff.Var1 = c.direction;
        game.AdvanceHintGlow(c.dt);
        EXPECT_NEAR(game.FFHint.eff.Alpha, c.glowAfter, 1e-9) << "from " << c.glow << " by " << c.dt;
        EXPECT_EQ(game.FFHint.eff.Var1, c.directionAfter) << "from " << c.glow << " by " << c.dt;
    }
}

TEST_F(RenderTest, GlowTurnsWithARotatingTargetOnly) {
    // The glow's top half is red, its bottom half green: turned half round, green shows on top.
    TImageItem& glow = form_->ImageList[ImageListPic::ROMB_NIL];
    glow.Picture.FillRect({0, 0, 36, 18}, Red);
    glow.Picture.FillRect({0, 18, 36, 36}, Green);
    const TPoint cell{15, 14};
    // The top left corner of the cell on the screen; the glow picture reaches 36 px right and down
    // from it.
    const TPoint p{FieldOrigin.X + 15 * 18, FieldOrigin.Y + 14 * 18};
    struct Case {
        const char* name;
        std::uint8_t kind;
        std::uint8_t started, finished;
        bool turned;
    };
    const Case cases[] = {
        {"turning target", RT_TRG, 1, 0, true},
        {"target waiting to turn", RT_TRG, 0, 0, false},
        {"target done turning", RT_TRG, 1, 1, false},
        {"plain rhomb", RT_NORMAL, 1, 0, false},
    };
    for (const Case& c : cases) {
        // A black board adds nothing to the channels, so the sums below come from the glow alone.
        game.FieldSurface->Fill(Clear);
        game.Cell(cell) = TGameFieldCell{0, 1, RC_RED, c.kind, 0};
        // The rotation belongs to the cell through its start point. Angle 128 is half a turn,
        // which brings the green half to the top.
        game.TRGRotationEffects.assign(
            1,
            TEffectRecord{.Finished = c.finished, .FStartPoint = cell, .Angle1 = 128, .Started = c.started});
        // The glow is drawn over the cells in this list, so the tested cell has to be in it.
        game.DestroyList = {cell};
        game.FFHint.Active = 1;
        // Starting at 160 and going down with a time step of 0, the glow keeps its value, so the
        // alpha in the last check is exactly known.
        game.FFHint.eff.Alpha = 160;
        game.FFHint.eff.Var1 = -1;
        game.RenderObjects(0);
        // Six pixels below the top edge lies well inside one half of the picture, away from the
        // line between the colours.
        const TPixel top = Frame().Pixel(p.X + 18, p.Y + 6);
        EXPECT_EQ(PixelG(top) > 0, c.turned) << c.name;
        EXPECT_EQ(PixelR(top) > 0, !c.turned) << c.name;
        // A pure 255 channel at weight 160 over black gives 160, whichever of the two colours is
        // on top.
        EXPECT_EQ(PixelR(top) + PixelG(top), 160) << c.name << ": drawn with the glow's alpha";
    }
}

// ----- The falling figure ----------------------------------------------------------------------

TEST_F(RenderTest, FigureRhombsDrawByKindAtTheirGridPlaces) {
    form_->ImageList[ColourItem(ImageListPic::ROMB_RED, RC_BLUE)].Picture.Fill(MakePixel(0, 0, 200));
    TImageItem& bomb = form_->ImageList[ColourItem(ImageListPic::BOMB_RED, RC_RED)];
    // A strip of eight patterns, 36 px each, with only number 5 painted. Any other pattern is
    // transparent, so the check below fails unless the cell's Frame picks the pattern.
    bomb.Picture.SetSize(36 * 8, 36, Clear);
    bomb.PatternWidth = bomb.PatternHeight = 36;
    bomb.Picture.FillRect({36 * 5, 0, 36 * 6, 36}, MakePixel(5, 5, 5)); // pattern 5 only
    form_->ImageList[ColourItem(ImageListPic::CLONERRHOMB_RED, RC_GREEN)].Picture.SetSize(
        36 * 12, 36, MakePixel(0, 99, 0));
    form_->ImageList[ColourItem(ImageListPic::CLONERRHOMB_RED, RC_GREEN)].PatternWidth = 36;

    game.FallFigure.Active = 1;
    game.FigureInPlay = 1;
    game.FallFigure.PixelPos = {200, 100};
    // The grid counts from 1 with the row first: cell (row, column) is drawn at (column - 1) * 18
    // and (row - 1) * 18 from the figure, so (2, 2) starts 18 px in and (4, 4) 54 px.
    game.FallFigure.Cell(2, 2) = TFallFigureCell{.Present = 1, .Colour = RC_BLUE, .Kind = RT_NORMAL};
    game.FallFigure.Cell(3, 3) = TFallFigureCell{.Present = 1, .Colour = RC_RED, .Kind = RT_BOMB, .Frame = 5};
    game.FallFigure.Cell(4, 4) = TFallFigureCell{.Present = 1, .Colour = RC_GREEN, .Kind = RT_CLONER};
    // Colour and kind are filled in on purpose: Present alone decides whether the cell is drawn.
    game.FallFigure.Cell(4, 2) = TFallFigureCell{.Present = 0, .Colour = RC_BLUE, .Kind = RT_NORMAL};
    game.RenderObjects(0);
    EXPECT_EQ(Frame().Pixel(200 + 18 + 1, 100 + 18 + 1), MakePixel(0, 0, 200));
    EXPECT_EQ(Frame().Pixel(200 + 36 + 1, 100 + 36 + 1), MakePixel(5, 5, 5));
    EXPECT_EQ(Frame().Pixel(200 + 54 + 35, 100 + 54 + 35), MakePixel(0, 99, 0));
    // Row 4, column 2 lies 18 px right and 54 px down, so the bare board must show here.
    EXPECT_EQ(Frame().Pixel(200 + 18 + 1, 100 + 54 + 20), game.FieldSurface->Pixel(0, 0))
        << "an empty grid cell draws nothing";

    // The figure stays active; being out of play is enough to hide it.
    game.FigureInPlay = 0;
    game.RenderObjects(0);
    EXPECT_EQ(Frame().Pixel(200 + 18 + 1, 100 + 18 + 1), game.FieldSurface->Pixel(0, 0))
        << "a figure out of play is not drawn";
}

TEST_F(RenderTest, FallingSuperRhombLeavesFourPuffsOnlyAfterFallingMoreThanFourPixels) {
    struct Puff {
        TPoint pos;
        std::int16_t side;
    };
    // Figure at (200, 100) with its super rhomb on grid cell (3, 3): 9 and 6 px either side.
    const std::vector<Puff> four = {{{227, 127}, -1}, {{245, 127}, 1}, {{242, 127}, -1}, {{230, 127}, 1}};
    struct Case {
        std::int32_t lastY;
        bool puffs;
    };
    // The figure stands at y 100, so 96 means a fall of 4 px, not yet enough, and 95 one of 5. A
    // last height of 120 lies below the figure and counts as no fall.
    for (const Case c :
         {Case{100, false}, Case{96, false}, Case{95, true}, Case{40, true}, Case{120, false}}) {
        // The list and its count are kept side by side, so both are reset for each case.
        game.ExhaustEffects.clear();
        game.ExhaustCount = 0;
        game.FallFigure.Active = 1;
        game.FigureInPlay = 1;
        game.FallFigure.PixelPos = {200, 100};
        game.FallFigure.ExhaustLastY = c.lastY;
        game.FallFigure.Cell(3, 3) = TFallFigureCell{.Present = 1, .Colour = RC_RED, .Kind = RT_SUPER};
        game.RenderObjects(0.01);
        ASSERT_EQ(game.ExhaustEffects.size(), c.puffs ? 4u : 0u) << "last puffs at " << c.lastY;
        EXPECT_EQ(game.ExhaustCount, c.puffs ? 4 : 0);
        // The height is remembered only when puffs are left, so several small falls add up until
        // they pass four pixels.
        EXPECT_EQ(game.FallFigure.ExhaustLastY, c.puffs ? 100 : c.lastY);
        for (std::size_t k = 0; k < game.ExhaustEffects.size(); ++k) {
            EXPECT_EQ(game.ExhaustEffects[k].EffType, ET_EXHAUST);
            EXPECT_EQ(game.ExhaustEffects[k].Pos, four[k].pos) << "puff " << k;
            EXPECT_EQ(game.ExhaustEffects[k].SignX, four[k].side) << "puff " << k;
        }
        // The second frame finds the figure at the same height. After puffs the distance is 0, and
        // otherwise it is still too small.
        game.RenderObjects(0.01);
        EXPECT_EQ(game.ExhaustEffects.size(), c.puffs ? 4u : 0u) << "a figure that did not fall leaves none";
    }
}

TEST_F(RenderTest, SuperRhombDisksAndGlowAreDrawnOverTheOtherCells) {
    TImageItem& disk2 = form_->ImageList[ImageListPic::SUPERRHOMB_DISK2];
    // 20 x 20 around the centre covers x 226 to 245, while the glow covers the full 36 px of the
    // rhomb, x 218 to 253.
    disk2.Picture.SetSize(20, 20, MakePixel(0, 0, 120));
    form_->Flare[FlarePic::EXHAUST].Picture.SetSize(36, 36, MakePixel(100, 0, 0));
    form_->ImageList[ColourItem(ImageListPic::ROMB_RED, RC_RED)].Picture.Fill(MakePixel(0, 50, 0));
    game.FallFigure.Active = 1;
    game.FigureInPlay = 1;
    game.FallFigure.PixelPos = {200, 100};
    // A second frame of 256 draws disk 2 at its own size. The first disk's picture is left
    // transparent and adds nothing.
    game.FallFigure.Cell(2, 2) =
        TFallFigureCell{.Present = 1, .Colour = RC_RED, .Kind = RT_SUPER, .Frame = 0, .SecondFrame = 256};
    // This neighbour starts at x 236 and so overlaps the right half of the super rhomb. It has to
    // be drawn before the disks and the glow, or its green would cover them.
    game.FallFigure.Cell(2, 3) = TFallFigureCell{.Present = 1, .Colour = RC_RED, .Kind = RT_NORMAL};
    // On a black board the added glow gives exact channel values.
    game.FieldSurface->Fill(MakePixel(0, 0, 0));
    game.RenderObjects(0);
    // Centre (236, 136): disk 2 at its own size there, the exhaust glow added at full weight.
    EXPECT_EQ(Frame().Pixel(236, 136), MakePixel(100, 0, 120));
    // x 248 is past the disk but still under the glow: red 100 from the glow on top of the
    // neighbour's green 50.
    EXPECT_EQ(Frame().Pixel(236 + 12, 136), MakePixel(100, 50, 0)) << "the glow adds over the next cell";
    EXPECT_EQ(Frame().Pixel(218 + 1, 118 + 1), MakePixel(100, 0, 0)) << "no super picture beyond its disks";
}

// ----- Moving blocks ---------------------------------------------------------------------------

TEST_F(RenderTest, BlocksDrawAtTheirOffsetsAndTheMaskCoversRisingOnes) {
    form_->ImageList[ColourItem(ImageListPic::ROMB_RED, RC_RED)].Picture.Fill(Red);
    form_->ImageList[ColourItem(ImageListPic::ROMB_RED, RC_GREEN)].Picture.Fill(Green);
    // The mask hides everything from 10 px below its top; above that it is transparent.
    const TPixel hidden = MakePixel(1, 2, 3);
    // The key colour fills the mask first, so its top ten rows let the board and the blocks show
    // through.
    game.BoardUpMaskSurface = std::make_unique<TSurface>(504, 301, MakePixel(255, 0, 255));
    game.BoardUpMaskSurface->TransparentColor = MakePixel(255, 0, 255);
    game.BoardUpMaskSurface->FillRect({0, 10, 504, 301}, hidden);
    const TPoint maskTop{FieldOrigin.X + 36, FieldOrigin.Y + 288};

    const TPoint cell{15, 20};
    const TPoint at = game.CellToScreen(cell);
    // The blocks of the first part sit on the same cell, so only colour, offset and the active
    // flag tell them apart.
    auto block = [&](std::uint8_t colour, double offsetY, std::uint8_t active) {
        TRhombBlock b;
        b.Rhombs = {TRhombInfo{colour, RT_NORMAL, cell, 1}};
        b.Active = active;
        b.OffsetY = offsetY;
        return b;
    };
    // An offset of 10.4 rounds to 10, so the red rhomb's first row is at.Y + 10 and row 9 must not
    // be red.
    game.FreeBlocks = {block(RC_RED, 10.4, 1), block(RC_GREEN, 60, 0)};
    game.RenderObjects(0);
    EXPECT_EQ(Frame().Pixel(at.X + 18, at.Y + 10), Red) << "down by its rounded offset";
    EXPECT_NE(Frame().Pixel(at.X + 18, at.Y + 9), Red);
    EXPECT_NE(Frame().Pixel(at.X + 18, at.Y + 60 + 30), Green) << "an inactive block is not drawn";

    // A rising block's offset counts upwards; it is drawn from a cell below the mask's top.
    game.FreeBlocks.clear();
    const TPoint low{15, 29};
    const TPoint lowAt = game.CellToScreen(low);
    TRhombBlock rising = block(RC_GREEN, 0, 1);
    rising.Rhombs[0].Cell = low;
    // The rhomb's bottom edge ends 20 px under the mask's top, so 16 of its 36 rows stick out
    // above the mask.
    rising.OffsetY = lowAt.Y + 36 - (maskTop.Y + 20); // its bottom row 20 px under the mask's top
    game.MoveUpBlocks = {rising};
    game.RenderObjects(0);
    const int top = lowAt.Y - Round(rising.OffsetY);
    EXPECT_EQ(Frame().Pixel(lowAt.X + 18, top + 1), Green) << "above the mask's black part";
    // Row 15 of the mask is covered by the rhomb, which reaches down to row 19, and also lies in
    // the hidden part, which starts at row 10. The mask's colour here shows that it is drawn after
    // the blocks.
    EXPECT_EQ(Frame().Pixel(lowAt.X + 18, maskTop.Y + 15), hidden) << "inside it";
}

// ----- Sprites ----------------------------------------------------------------------------------

TEST_F(RenderTest, ProtectorSmallDiskShrinksAsItsFrameGrows) {
    form_->ImageList[ColourItem(ImageListPic::PROTECTOR_RHOMB_RED_smalldisk, RC_BLUE)].Picture.SetSize(
        30, 30, MakePixel(0, 0, 200));
    const TPoint pos{300, 200}; // the disks are centred at (318, 218)
    struct Case {
        double frame;
        bool edgeCovered;
    };
    // The disk loses one pixel of width per frame: 30 at frame 0, 26 at frame 4 and 20 at frame
    // 10, half of which is 15, 13 and 10 px from the centre.
    for (const Case c : {Case{0, true}, Case{4, true}, Case{10, false}}) {
        // Started is left at 0, since sprites draw from their creation on.
        game.RhombSpriteEffects.assign(1, TEffectRecord{.ImageIndex = 50,
                                                        .Pos = pos,
                                                        .Frame = c.frame,
                                                        .Colour = RC_BLUE,
                                                        .RhombType = RT_PROTECTOR});
        game.RenderObjects(0);
        // 12 px right of the centre lies inside a 30 or 26 px disk, outside a 20 px one.
        EXPECT_EQ(Frame().Pixel(318 + 12, 218) == MakePixel(0, 0, 200), c.edgeCovered) << "frame " << c.frame;
    }
}

TEST_F(RenderTest, SpritesDrawTheirRoundedPattern) {
    TImageItem& strip = form_->ImageList[ImageListPic::BOMB_RED];
    strip.Picture.SetSize(36 * 8, 36, Clear);
    strip.PatternWidth = 36;
    // Pattern n is painted red 10 * n + 10, so the colour found on the frame names the pattern: 30
    // is number 2 and 50 is number 4.
    for (int n = 0; n < 8; ++n)
        strip.Picture.FillRect({36 * n, 0, 36 * (n + 1), 36}, MakePixel(10 * n + 10, 0, 0));
    // Two halves are needed to tell the rounding rule: rounding up would give 3 and 4, cutting off
    // 2 and 3, and rounding to even 2 and 4.
    game.RhombSpriteEffects = {TEffectRecord{.ImageIndex = 12, .Pos = {100, 100}, .Frame = 2.5},
                               TEffectRecord{.ImageIndex = 12, .Pos = {200, 100}, .Frame = 3.5}};
    game.RenderObjects(0);
    EXPECT_EQ(Frame().Pixel(110, 110), MakePixel(30, 0, 0)) << "2.5 rounds to the even pattern 2";
    EXPECT_EQ(Frame().Pixel(210, 110), MakePixel(50, 0, 0)) << "3.5 rounds to pattern 4";
}

// ----- Rising score texts ----------------------------------------------------------------------

TEST_F(RenderTest, RisingTextsAreCopiedKeyedAtTheirRoundedRise) {
    struct Case {
        std::uint8_t active, started, finished;
        double rise;
        bool drawn;
    };
    const Case cases[] = {
        {1, 1, 0, 10.5, true},                       // 10.5 rounds to 10
        {1, 1, 0, 11.5, true},                       // 11.5 to 12
        {1, 0, 0, 0, false},                         // created, not yet rising
        {1, 1, 1, 20, false},  {0, 1, 0, 20, false}, // absorbed into another text
    };
    for (const Case& c : cases) {
        game.TextEffects.clear();
        game.TextEffects.resize(1);
        TCommon::TTextEffect& text = game.TextEffects[0];
        text.X = 300;
        text.Y = 200;
        text.Rise = c.rise;
        text.Active = c.active;
        text.Started = c.started;
        text.Finished = c.finished;
        text.Surface = std::make_unique<TSurface>(8, 4, Green);
        // One pixel of the text carries the key colour, so the board must show through at x 301
        // while the text is drawn.
        text.Surface->TransparentColor = Red;
        text.Surface->PutPixel(1, 0, Red);
        game.TextEffectsCount = 1;
        game.RenderObjects(0);
        // nearbyint in its default mode also rounds halves to even: a rise of 10.5 puts the top at
        // 190, and 11.5 at 188.
        const int top = 200 - int(std::nearbyint(c.rise));
        EXPECT_EQ(Frame().Pixel(300, top) == Green, c.drawn) << "rise " << c.rise;
        EXPECT_EQ(Frame().Pixel(300, top - 1), MakePixel(10, 20, 30)) << "rise " << c.rise;
        EXPECT_EQ(Frame().Pixel(301, top), MakePixel(10, 20, 30)) << "the key colour is left out";
    }
    game.TextEffectsCount = 0;
    game.RenderObjects(0);
    EXPECT_EQ(Frame().Pixel(300, 188), MakePixel(10, 20, 30)) << "no texts counted, none drawn";
}

// ----- The counter bar -------------------------------------------------------------------------

TEST_F(RenderTest, CounterBarDrawsOneRowIntoTheBoardSurfaceWhenItsLengthChanges) {
    TImageItem& full = form_->ImageList[ImageListPic::SCALE_FULL];
    // With 315 rows, length 0 belongs to the lowest row, 314, and each further unit to the row
    // above it.
    full.Picture.SetSize(20, 315, MakePixel(255, 255, 255));
    full.Picture.PutPixel(3, 314, Clear); // a keyed pixel stays as it was
    game.FieldSurface->Fill(MakePixel(0, 0, 0));
    game.RhombsCounterBar.Visible = 1;
    const TPoint bottom{TCommon::CounterBarOrigin.X, TCommon::CounterBarOrigin.Y + 314};
    // White comes out as 190 over black, so the row is blended into the board and not simply
    // copied.
    const TPixel blended = MakePixel(190, 190, 190);
    const TPixel before = MakePixel(0, 0, 0);

    // -1 differs from every real length, so even a bar of length 0 gets its first row.
    game.RhombsCounterBar.LastDrawn = -1; // just set up
    game.RhombsCounterBar.Current = 0;
    game.RenderObjects(0);
    EXPECT_EQ(game.FieldSurface->Pixel(bottom.X, bottom.Y), blended) << "the first frame draws row 314";
    EXPECT_EQ(game.FieldSurface->Pixel(bottom.X + 19, bottom.Y), blended);
    EXPECT_EQ(game.FieldSurface->Pixel(bottom.X + 20, bottom.Y), before);
    EXPECT_EQ(game.FieldSurface->Pixel(bottom.X + 3, bottom.Y), before);
    EXPECT_EQ(game.FieldSurface->Pixel(bottom.X, bottom.Y - 1), before);
    EXPECT_EQ(game.RhombsCounterBar.LastDrawn, 0);

    // Wiping the board removes the row drawn before, so a needless second drawing would show.
    game.FieldSurface->Fill(before);
    game.RenderObjects(0);
    EXPECT_EQ(game.FieldSurface->Pixel(bottom.X, bottom.Y), before) << "an unchanged length draws nothing";

    // 1.2 selects row 313. Only that row is drawn: row 314 stays wiped, because the bar relies on
    // the board surface keeping the rows of earlier frames.
    game.RhombsCounterBar.Current = 1.2;
    game.RenderObjects(0);
    EXPECT_EQ(game.FieldSurface->Pixel(bottom.X, bottom.Y - 1), blended) << "one row up";
    EXPECT_EQ(game.FieldSurface->Pixel(bottom.X, bottom.Y), before);
    // The length is remembered unrounded, so the next comparison is made with 1.2 itself.
    EXPECT_EQ(game.RhombsCounterBar.LastDrawn, 1.2);

    game.RhombsCounterBar.Visible = 0;
    // The length does change here, to one that would draw row 312, so only the hidden state holds
    // the drawing back.
    game.RhombsCounterBar.Current = 2;
    game.RenderObjects(0);
    EXPECT_EQ(game.FieldSurface->Pixel(bottom.X, bottom.Y - 2), before) << "a hidden bar is not drawn";
}

// ----- Board surface, shake and guarded blocks -------------------------------------------------

TEST_F(RenderTest, BoardSurfaceIsCopiedAtTheShakeOffset) {
    game.FieldSurface->PutPixel(0, 0, Red);
    // Board pixel (0, 0) lands at (2, 1). The far corner of the frame is then filled from board
    // pixel (797, 598).
    game.ShakeOffset = {2, 1};
    game.RenderObjects(0);
    EXPECT_EQ(Frame().Pixel(2, 1), Red);
    EXPECT_EQ(Frame().Pixel(799, 599), MakePixel(10, 20, 30));
}

TEST_F(RenderTest, AFailingBlockIsLoggedAndTheLaterBlocksStillDraw) {
    // The first frame logs only the first of these messages; the other two come with the second
    // frame, where the later blocks fail as well.
    logCheck.Expect("RenderObjects: before GameOverEffects");
    logCheck.Expect("RenderObjects: GameOverEffects"); // without the back buffer
    logCheck.Expect("RenderObjects: after GameOverEffects");
    game.FieldSurface.reset(); // step 1 fails
    // A started record in each of two lists and a running finale give the later blocks something
    // to report after the first has failed.
    game.GameOverEffects.assign(1, TEffectRecord{.Started = 1});
    game.CloneEffects.assign(1, TEffectRecord{.Started = 1});
    game.Finale.eff.Finished = 0;
    game.RenderObjects(0);
    // The first block is abandoned at step 1, and 22, 23:0 and 27 come from the blocks after it.
    EXPECT_EQ(Trace(), "1 22 23:0 27");
    EXPECT_EQ(game.LastErrorMsg, "RenderObjects: before GameOverEffects");

    // Without this the second frame's steps would be added to those of the first.
    trace.clear();
    MainForm = nullptr; // no back buffer: every block fails on its own
    game.RenderObjects(0);
    // The message is overwritten by each failure, so the one that remains belongs to the last
    // block, which shows that this block was still tried.
    EXPECT_EQ(game.LastErrorMsg, "RenderObjects: after GameOverEffects");
    EXPECT_EQ(Trace(), "22") << "only the curtain's own test runs before its block fails";
}

} // namespace
