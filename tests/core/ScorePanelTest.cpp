/*
 * Checks what the score panel draws and counts: the background, the three text boxes, the counter
 * bar, the rising point texts with the extra lives they bring, and shadowed screen text. The
 * fixture swaps the program's pictures for flat colours, so a pixel's colour tells which picture
 * reached it, or that nothing did. Most tests set the game's fields directly, call one operation
 * and read back the fields or the board surface. Time is passed to the Calc calls as seconds, so
 * movement is checked with exact numbers and without waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CommonUnit.h"
#include "pictures/ProgramPictures.h"
#include "shell/Main.h"
#include "support/GameObjectFixture.h"
#include "support/TempFolder.h"
#include "windows/GameWindowsUnit.h"

namespace {

const TPixel Backdrop = MakePixel(10, 20, 30); // the background outside the panel boxes
const TPixel Black = MakePixel(0, 0, 0);       // inside the boxes, as the real backgrounds are
// Fills the board surface before drawing; a pixel that still has this colour was not touched.
const TPixel Scribble = MakePixel(200, 0, 200);
const TPixel White = MakePixel(255, 255, 255);
const TPixel Plus = MakePixel(0, 200, 0);

// Pattern p of the digit strip is one flat colour, so each cell of a text shows which pattern
// was drawn into it.
TPixel DigitPattern(int p) {
    // Red runs from 20 for pattern 0 to 200 for pattern 9. Blue 100 keeps the last one apart from
    // Scribble, which has the same red.
    return MakePixel(20 * (p + 1), 0, 100);
}

// Right and Bottom are exclusive, as in the loops that walk the boxes.
bool InAnyBox(int x, int y) {
    for (const TRect& b : TCommon::StatBoxes)
        if (x >= b.Left && x < b.Right && y >= b.Top && y < b.Bottom) return true;
    return false;
}

class ScorePanel : public GameObjectFixture {
  protected:
    TGameGlobals commonGlobal_{&game};

    void SetUp() override {
        // The base must run first, because the lines below already use its form and the game.
        GameObjectFixture::SetUp();
        game.RealColorDepth = 32;

        TImageItem& background = form_->ImageList[ImageListPic::GameField];
        background.Picture.SetSize(800, 600, Backdrop);
        // The panel restores a box from this picture before it writes. Black boxes on a coloured
        // backdrop show whether the right part was copied.
        for (const TRect& b : TCommon::StatBoxes)
            background.Picture.FillRect(b, Black);
        background.Transparent = false;

        TImageItem& digits = form_->ImageList[ImageListPic::SCORE_DIGITS];
        // Ten patterns of 16 pixels side by side. PatternWidth and PatternHeight must agree with
        // this, since they are what cuts the strip into digits.
        digits.Picture.SetSize(160, 23);
        for (int p = 0; p < 10; ++p)
            digits.Picture.FillRect(Bounds(16 * p, 0, 16, 23), DigitPattern(p));
        digits.PatternWidth = 16;
        digits.PatternHeight = 23;
        digits.Transparent = false;
        TImageItem& plus = form_->ImageList[ImageListPic::PLUSCHAR];
        plus.Picture.SetSize(16, 23, Plus);
        plus.Transparent = false;

        game.FieldSurface = std::make_unique<TSurface>(800, 600, Scribble);
    }

    // True only if the whole rectangle has the one colour; an empty rectangle also gives true, so
    // callers must pass one with an area.
    bool FieldRegionIs(const TRect& r, TPixel p) const {
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (game.FieldSurface->Pixel(x, y) != p) return false;
        return true;
    }
    // Uses at(), so a missing text throws and fails the test instead of reading past the list.
    TCommon::TTextEffect& Text(std::size_t i) { return game.TextEffects.at(i); }
};

// ----- Background ---------------------------------------------------------------------------------

TEST_F(ScorePanel, BackgroundPictureBecomesTheScreenTheBoardSurfaceAndTheBoardArea) {
    TSurface picture(800, 600, Backdrop);
    // The board area is the square from 96,47 to 599,550, which is 504 pixels each way. Marks on
    // its two corners and one just left of it reveal a copy that is shifted by a single pixel.
    picture.PutPixel(96, 47, MakePixel(1, 2, 3));   // the board area's first pixel
    picture.PutPixel(599, 550, MakePixel(4, 5, 6)); // and its last
    picture.PutPixel(95, 47, MakePixel(7, 8, 9));   // just outside it
    picture.PutPixel(700, 500, MakePixel(9, 9, 9)); // elsewhere on the screen
    for (auto& b : game.Backgrounds)
        b = std::make_unique<TDIB>();
    game.Backgrounds[2]->Surface = picture;
    // Deliberately not 32: the two target DIBs must end with the display's depth, not with that of
    // the picture.
    game.Backgrounds[2]->BitCount = 24;
    game.BackgroundDIB = std::make_unique<TDIB>();
    game.FieldAreaDIB = std::make_unique<TDIB>();
    // The size is set beforehand, as SetBackgroundImage is expected to fill this surface at the
    // size it has.
    game.FieldAreaDIB->Surface.SetSize(504, 504);
    const TPixel fieldKey = MakePixel(0xFF, 0xF2, 0x6B);
    // The key is a property of the board surface, and copying a picture's pixels over it must not
    // replace it.
    game.FieldSurface->TransparentColor = fieldKey;

    game.SetBackgroundImage(2);

    EXPECT_EQ(form_->ImageList[ImageListPic::GameField].Picture.Pixels(), picture.Pixels());
    EXPECT_EQ(game.FieldSurface->Pixels(), picture.Pixels());
    EXPECT_EQ(game.FieldSurface->TransparentColor, fieldKey) << "the board surface keeps its key";
    EXPECT_EQ(game.BackgroundDIB->Surface.Pixels(), picture.Pixels());
    EXPECT_EQ(game.BackgroundDIB->BitCount, 32);
    EXPECT_EQ(game.FieldAreaDIB->BitCount, 32);
    const TSurface& area = game.FieldAreaDIB->Surface;
    ASSERT_EQ(area.Width(), 504);
    EXPECT_EQ(area.Pixel(0, 0), MakePixel(1, 2, 3));
    EXPECT_EQ(area.Pixel(503, 503), MakePixel(4, 5, 6));
    EXPECT_EQ(std::count(area.Pixels().begin(), area.Pixels().end(), MakePixel(7, 8, 9)), 0);
}

// ----- Panel ----------------------------------------------------------------------------------------

TEST_F(ScorePanel, PanelTextsAreDrawnRightAlignedIntoTheirBoxes) {
    struct Case {
        std::uint8_t kind;
        std::string text;
    };
    // Kinds 2, 3 and 4 belong to StatBoxes 0, 1 and 2, hence the kind - 2 below.
    const Case cases[] = {{2, "1.1"}, {3, "12340"}, {4, "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        game.UpdateStat(c.text, c.kind);

        ASSERT_TRUE(game.HudTextEff.DIB);
        const TSurface& text = game.HudTextEff.DIB->Surface;
        ASSERT_FALSE(text.Empty());
        const TRect box = TCommon::StatBoxes[c.kind - 2];
        // The text's right edge is fixed 99 pixels from the box's left, so a wider text starts
        // further left: one 40 pixels wide starts at Left + 59. Its top is 9 pixels below the
        // box's.
        const TRect placed = Bounds(box.Left + 99 - text.Width(), box.Top + 9, text.Width(), text.Height());
        int lit = 0;
        for (int y = box.Top; y < box.Bottom; ++y)
            for (int x = box.Left; x < box.Right; ++x) {
                const TPixel p = game.FieldSurface->Pixel(x, y);
                const bool inText =
                    x >= placed.Left && x < placed.Right && y >= placed.Top && y < placed.Bottom;
                if (inText) {
                    // Compared with the text's own surface, black parts included, which shows that
                    // the text is copied opaque.
                    ASSERT_EQ(p, text.Pixel(x - placed.Left, y - placed.Top)) << x << "," << y;
                    lit += p != Black;
                } else {
                    ASSERT_EQ(p, Black) << "the rest of the box is restored, at " << x << "," << y;
                }
            }
        // Without this count a text that came out entirely black would equal its own copy and
        // pass.
        EXPECT_GT(lit, 20) << "the text shows";
    }
    // The rest of the board surface is left as it was.
    for (int y = 0; y < 600; y += 3)
        for (int x = 0; x < 800; x += 3)
            if (!InAnyBox(x, y)) {
                ASSERT_EQ(game.FieldSurface->Pixel(x, y), Scribble) << x << "," << y;
            }

    std::filesystem::create_directories(VELTRIX_TEST_OUTPUT_DIR);
    SavePng(*game.FieldSurface, std::string(VELTRIX_TEST_OUTPUT_DIR) + "/score-panel.png");
}

TEST_F(ScorePanel, EmptyTextOnlyRestoresTheBoxAndOtherKindsDoNothing) {
    game.UpdateStat("88888", 3);
    const TRect score = TCommon::StatBoxes[1];
    // Proves that there is something to erase; otherwise the empty text below would pass without
    // doing anything.
    ASSERT_FALSE(FieldRegionIs(score, Black));

    game.UpdateStat("", 3);
    EXPECT_TRUE(FieldRegionIs(score, Black));

    game.FieldSurface->Fill(Scribble);
    // For these kinds an index of kind - 2 would be -2, -1, 3 and 253, so they have to be turned
    // away before a box is looked up.
    for (const std::uint8_t kind : {std::uint8_t(0), std::uint8_t(1), std::uint8_t(5), std::uint8_t(255)})
        game.UpdateStat("7", kind);
    EXPECT_TRUE(FieldRegionIs(game.FieldSurface->ClientRect(), Scribble));
}

TEST_F(ScorePanel, ShorterTextLeavesNoTraceOfTheLongerOne) {
    game.UpdateStat("1234567", 3);
    game.UpdateStat("5", 3);
    const TRect box = TCommon::StatBoxes[1];
    // Left edge of the short text. The strip between the box's left and this edge is where the
    // longer text would still show.
    const int textLeft = box.Left + 99 - game.HudTextEff.DIB->Width();
    EXPECT_TRUE(FieldRegionIs({box.Left, box.Top, textLeft, box.Bottom}, Black));
}

// Uses the real pictures in place of the fixture's flat ones, since readable texts depend on the
// pictures as much as on the code.
TEST_F(ScorePanel, TheProgramsPicturesMakeAReadablePanelAndScoreTexts) {
    int missing = 0;
    {
        TGameGlobals programFolder(ProgramFolder());
        missing = form_->LoadFormPictures();
    }
    // Stops here if a picture is missing, because the checks that follow would then fail for no
    // clear reason.
    ASSERT_EQ(missing, 0);
    game.Backgrounds[0] = std::make_unique<TDIB>();
    game.Backgrounds[0]->Surface = DecodeDtx(ReadFileBytes(ResolvePath(ProgramFolder(), DataFileName(1))));
    game.BackgroundDIB = std::make_unique<TDIB>();
    game.FieldAreaDIB = std::make_unique<TDIB>();
    game.FieldAreaDIB->Surface.SetSize(504, 504);

    game.SetBackgroundImage(0);
    game.UpdateStat("1.1", 2);
    game.UpdateStat("0", 3);
    game.UpdateStat("3", 4);
    // The panel texts are drawn opaque on black: the boxes of the picture must be black inside.
    for (int kind = 2; kind <= 4; ++kind) {
        const TRect box = TCommon::StatBoxes[kind - 2];
        // The 40 pixels before the texts' right edge are left out, as the short texts stand there;
        // all to the left of them must be black.
        for (int y = box.Top; y < box.Bottom; ++y)
            for (int x = box.Left; x < box.Left + 99 - 40; ++x)
                ASSERT_EQ(Rgb24(game.FieldSurface->Pixel(x, y)), 0u)
                    << "box " << kind << " at " << x << "," << y;
    }
    std::filesystem::create_directories(VELTRIX_TEST_OUTPUT_DIR);
    SavePng(*game.FieldSurface, std::string(VELTRIX_TEST_OUTPUT_DIR) + "/score-panel-program.png");

    // Three characters, "+10", of 16 pixels each give the width of 48.
    game.RunTextEffect(10, {200, 300});
    ASSERT_EQ(game.TextEffects.size(), 1u);
    const TSurface& text = *Text(0).Surface;
    EXPECT_EQ(text.Width(), 48);
    EXPECT_EQ(text.Height(), 23);
    for (int cell = 0; cell < 3; ++cell) {
        int shown = 0;
        for (int y = 0; y < 23; ++y)
            for (int x = 16 * cell; x < 16 * cell + 16; ++x)
                shown += Rgb24(text.Pixel(x, y)) != Rgb24(text.TransparentColor);
        EXPECT_GT(shown, 10) << "character " << cell << " shows";
    }
}

// ----- Counter bar ----------------------------------------------------------------------------------

TEST_F(ScorePanel, CounterBarIsShownOnlyForLevelsWithTargets) {
    // The order is Visible, Current, LastDrawn, Target, Redraw, Initial. Values left by an earlier
    // level make it visible that starting a new one resets them.
    game.RhombsCounterBar = {1, 120, 77, 200, 1, 9};
    game.Level.RhombsCount = 0;
    game.InitRhombsCounter(0);
    EXPECT_EQ(game.RhombsCounterBar.Visible, 0);

    game.Level.RhombsCount = 12;
    game.InitRhombsCounter(12);
    const TCommon::TRhombsCounterBar& bar = game.RhombsCounterBar;
    EXPECT_EQ(bar.Visible, 1);
    EXPECT_EQ(bar.Current, 0);
    // Current starts at 0 and never goes below it, so -1 can't be taken for a position already
    // drawn.
    EXPECT_EQ(bar.LastDrawn, -1);
    EXPECT_EQ(bar.Target, 0);
    EXPECT_EQ(bar.Initial, 12);
}

TEST_F(ScorePanel, CounterBarTargetFollowsTheShareDestroyed) {
    struct Case {
        std::uint16_t left, initial;
        std::int32_t target;
    };
    // With c = Round(315 * left / initial) the target is 315 - c, or 307 - c once c is below 8.
    // Halves round to the even number: 157.5 becomes 158 and gives 157, while 150 of 100 gives
    // 472.5, which becomes 472 and thus -157. The target may therefore be negative, and it drops
    // from 306 to 301 as the last few targets go.
    const Case cases[] = {
        {100, 100, 0},                // nothing destroyed yet
        {50, 100, 157},               // 157.5 rounds to the even 158
        {98, 100, 6},                 // c = Round(308.7) = 309
        {3, 100, 306},                // c = Round(9.45) = 9: not yet near the end
        {2, 100, 301},                // c = 6 < 8: 307 - 6, not 309
        {0, 100, 307},                // all gone: 8 short of full
        {1, 1, 0},                    // a level of one target, at its start
        {0, 1, 307},     {1, 3, 210}, // c = 105
        {150, 100, -157}              // targets counted again above the start count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " of " + std::to_string(c.initial));
        game.RhombsCounterBar.Initial = c.initial;
        // Cleared before the call, so the 1 checked afterwards was set by it.
        game.RhombsCounterBar.Redraw = 0;
        game.Level.RhombsCount = c.left;
        game.UpdateRhombsCounterBar();
        EXPECT_EQ(game.RhombsCounterBar.Target, c.target);
        EXPECT_EQ(game.RhombsCounterBar.Redraw, 1);
    }

    // Initial is 0 here, and the share would be a division by zero; the call has to leave Target
    // and Redraw as they are.
    game.RhombsCounterBar = {1, 40, 40, 123, 0, 0};
    game.Level.RhombsCount = 5;
    game.UpdateRhombsCounterBar();
    EXPECT_EQ(game.RhombsCounterBar.Target, 123) << "without a start count nothing is computed";
    EXPECT_EQ(game.RhombsCounterBar.Redraw, 0);
}

TEST_F(ScorePanel, CounterBarMovesAtMostOnePixelATickAndStopsAtItsTarget) {
    game.RhombsCounterBar = {1, 0, -1, 307, 1, 100};
    double previous = 0;
    int ticks = 0;
    // The limit ends the test if the bar stops short of its target and Redraw is never cleared.
    while (game.RhombsCounterBar.Redraw != 0 && ticks < 10000) {
        game.CalcRhombsCounterBar(0.05);
        // The small margin allows for rounding when fractions of a pixel are added up.
        ASSERT_LE(game.RhombsCounterBar.Current - previous, 1.0 + 1e-12);
        ASSERT_GT(game.RhombsCounterBar.Current, previous);
        previous = game.RhombsCounterBar.Current;
        ++ticks;
    }
    EXPECT_EQ(game.RhombsCounterBar.Redraw, 0);
    // The bar counts as arrived when its rounded position reaches the target. The step shrinks
    // with the distance left, so waiting for exactly 307 could take very long.
    EXPECT_GE(std::nearbyint(game.RhombsCounterBar.Current), 307);
    EXPECT_LE(game.RhombsCounterBar.Current, 314);
    EXPECT_GT(ticks, 307) << "a pixel a tick while far from the target, slower near it";

    // Near the target the step is 4 per second of the distance left.
    game.RhombsCounterBar = {1, 100, 100, 110, 1, 100};
    // 10 pixels left * 4 * 0.01 s = 0.4. At 0.05 s a tick the same rule gives a fifth of the
    // distance, so the limit of one pixel applies while more than 5 pixels are left.
    game.CalcRhombsCounterBar(0.01);
    EXPECT_DOUBLE_EQ(game.RhombsCounterBar.Current, 100.4);
}

TEST_F(ScorePanel, CounterBarStaysInsideItsRows) {
    struct Case {
        double current;
        std::int32_t target;
        double expected;
    };
    // In the first case one second would move the bar 4.8 pixels; the limit makes that 1, and
    // 314.8 is cut to 314. In the second it falls the whole 100 pixels in a single call, so the
    // limit of one pixel applies upward only. Both end the movement, although neither target was
    // reached.
    const Case cases[] = {
        {313.8, 315, 314}, // never past the top row
        {100, -157, 0},    // a target below empty stops at empty
    };
    for (const Case& c : cases) {
        game.RhombsCounterBar = {1, c.current, c.current, c.target, 1, 100};
        game.CalcRhombsCounterBar(1.0);
        EXPECT_DOUBLE_EQ(game.RhombsCounterBar.Current, c.expected) << c.current << " to " << c.target;
        EXPECT_EQ(game.RhombsCounterBar.Redraw, 0);
    }
}

TEST_F(ScorePanel, CounterBarStandsStillWhenHiddenSettledOrUnderTheHelpWindow) {
    struct Case {
        std::uint8_t visible, redraw, window;
    };
    // Each case has exactly one reason to stand still: hidden, no redraw pending, or the help
    // window open.
    for (const Case c : {Case{0, 1, WN_NONE}, Case{1, 0, WN_NONE}, Case{1, 1, WN_HELP}}) {
        game.RhombsCounterBar = {c.visible, 20, 20, 300, c.redraw, 100};
        windows.CurWindow.NameVar = c.window;
        game.CalcRhombsCounterBar(0.05);
        EXPECT_EQ(game.RhombsCounterBar.Current, 20);
    }
    windows.CurWindow.NameVar = WN_OPTIONS;
    // The distance of 280 would give 56 pixels, which the limit cuts to 1.
    game.CalcRhombsCounterBar(0.05);
    EXPECT_EQ(game.RhombsCounterBar.Current, 21) << "other windows do not stop it";
}

// ----- Rising texts ---------------------------------------------------------------------------------

TEST_F(ScorePanel, TextIsWrittenInScoreDigitsOnAWhiteKey) {
    game.RunTextEffect(10, {200, 300});
    ASSERT_EQ(game.TextEffects.size(), 1u);
    const TSurface& s = *Text(0).Surface;
    EXPECT_EQ(s.Width(), 48);
    EXPECT_EQ(s.Height(), 23);
    EXPECT_EQ(s.TransparentColor, White);
    // Characters are 16 pixels wide, so x = 8, 24 and 40 are the middles of the first three.
    EXPECT_EQ(s.Pixel(8, 11), Plus);
    EXPECT_EQ(s.Pixel(24, 11), DigitPattern(0)) << "'1' is pattern 0";
    EXPECT_EQ(s.Pixel(40, 11), DigitPattern(9)) << "'0' is pattern 9";

    // Nine digits and the plus sign make 160 pixels. Together with the '1' checked above, each
    // digit is seen once: digit d uses pattern d - 1, and 0 uses pattern 9.
    game.RunTextEffect(234567890, {500, 300});
    const TSurface& all = *Text(1).Surface;
    ASSERT_EQ(all.Width(), 160);
    const int patterns[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(all.Pixel(16 * (k + 1) + 8, 0), DigitPattern(patterns[k])) << "character " << k + 1;

    // The text becomes "+-5", and the minus in the second cell has no picture. The three texts
    // start far enough apart not to be merged.
    game.RunTextEffect(-5, {200, 500});
    EXPECT_EQ(Text(2).Surface->Pixel(24, 5), White) << "a character without a picture stays white";
}

TEST_F(ScorePanel, TextsWhoseStartRectanglesOverlapAreMerged) {
    struct Case {
        TPoint second;
        bool merged;
    };
    // Both texts are 48 by 23 pixels, so the first covers x 100 to 147 and y 100 to 122. A start
    // at 148 or 123, or one at 52 whose last column is 99, touches it without sharing a pixel.
    const Case cases[] = {
        {{100, 100}, true},  // the same spot
        {{147, 122}, true},  // one pixel of overlap
        {{60, 80}, true},    // from above left
        {{148, 100}, false}, // touching on the right
        {{100, 123}, false}, // touching below
        {{52, 100}, false},  // touching on the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.second.X) + "," + std::to_string(c.second.Y));
        game.ClearTextEffects();
        game.RunTextEffect(90, {100, 100});
        Text(0).Started = 1;
        Text(0).Rise = 30; // risen away from its start: does not count
        game.RunTextEffect(20, c.second);
        if (c.merged) {
            ASSERT_EQ(game.TextEffects.size(), 1u);
            EXPECT_EQ(game.TextEffectsCount, 1);
            EXPECT_EQ(Text(0).Value, 110);
            // "+110" has four characters of 16 pixels, so the surface must be made anew and not
            // just drawn over.
            EXPECT_EQ(Text(0).Surface->Width(), 64) << "rewritten as +110";
            EXPECT_EQ(Text(0).Surface->Pixel(40, 0), DigitPattern(0));
            EXPECT_EQ(Text(0).Rise, 30) << "it keeps rising from where it is";
            EXPECT_EQ(Text(0).X, 100);
        } else {
            ASSERT_EQ(game.TextEffects.size(), 2u);
            EXPECT_EQ(game.TextEffectsCount, 2);
            EXPECT_EQ(Text(0).Value, 90);
            EXPECT_EQ(Text(1).Value, 20);
            EXPECT_EQ(Text(1).Active, 1);
            EXPECT_EQ(Text(1).Started, 0);
        }
    }
}

TEST_F(ScorePanel, TheFirstUnfinishedOverlappingTextTakesThePoints) {
    game.RunTextEffect(10, {100, 100});
    // 130 lies inside the first text's 100 to 147. The fourth text runs from 280 to 327 and so
    // reaches the third at 300; each pair becomes one text.
    game.RunTextEffect(20, {130, 100}); // overlaps the first: merged
    game.RunTextEffect(40, {300, 100});
    game.RunTextEffect(50, {280, 110}); // overlaps the third
    ASSERT_EQ(game.TextEffects.size(), 2u);
    EXPECT_EQ(Text(0).Value, 30);
    EXPECT_EQ(Text(1).Value, 90);

    // The same spot would merge if this flag were 0; with it the points have to go into a text of
    // their own.
    Text(0).Finished = 1;
    game.RunTextEffect(5, {100, 100});
    ASSERT_EQ(game.TextEffects.size(), 3u) << "a finished text takes no points";
    EXPECT_EQ(Text(0).Value, 30);
}

TEST_F(ScorePanel, TextsStartAtTheFirstTickRiseAndGoAfterFiftySixPixels) {
    game.CurTime = 5000;
    game.RunTextEffect(10, {100, 100});
    game.RunTextEffect(10, {400, 100});

    // The first call only marks the texts as started. Its time is not counted, so a long tick
    // before it can't make a new text jump.
    game.CalcTextEffects(0.25);
    EXPECT_EQ(Text(0).Started, 1);
    EXPECT_EQ(Text(0).Rise, 0) << "the starting tick does not rise";

    game.CalcTextEffects(0.25);
    // Texts rise 56 pixels a second: 0.25 s gives 14, and the next 0.75 s adds 42. These times are
    // exact in binary, so the sum is exactly 56 and tests the limit itself.
    EXPECT_DOUBLE_EQ(Text(0).Rise, 14);
    game.CalcTextEffects(0.75);
    EXPECT_DOUBLE_EQ(Text(0).Rise, 56);
    ASSERT_EQ(game.TextEffects.size(), 2u) << "reaching 56 exactly is not yet the end";

    // Set back so that it outlives the first text. When that one is removed the second moves to
    // index 0, and a loop that stepped on regardless would skip it for this tick; it must still go
    // from 20 to 34.
    Text(1).Rise = 20; // the second text is behind the first
    game.CalcTextEffects(0.25);
    ASSERT_EQ(game.TextEffects.size(), 1u);
    EXPECT_EQ(game.TextEffectsCount, 1);
    EXPECT_EQ(Text(0).X, 400);
    EXPECT_DOUBLE_EQ(Text(0).Rise, 34) << "the record behind the removed one still moves";

    Text(0).Rise = 60;
    game.CalcTextEffects(0.01);
    EXPECT_TRUE(game.TextEffects.empty());
    EXPECT_EQ(game.TextEffectsCount, 0);
}

TEST_F(ScorePanel, TextsStandStillUnderTheHelpWindow) {
    game.RunTextEffect(10, {100, 100});
    Text(0).Started = 1;
    windows.CurWindow.NameVar = WN_HELP;
    game.CalcTextEffects(0.5);
    EXPECT_EQ(Text(0).Rise, 0);
    // The game menu is a window too but does not stop the texts; half a second gives 28 pixels.
    windows.CurWindow.NameVar = WN_GAMEMENU;
    game.CalcTextEffects(0.5);
    EXPECT_DOUBLE_EQ(Text(0).Rise, 28);
}

TEST_F(ScorePanel, LevelStartAndDisplayRecreationDropTheTexts) {
    // Each of the two calls gets a text of its own to drop. The separate count is checked too, as
    // it must stay equal to the list's size.
    game.RunTextEffect(10, {100, 100});
    game.InitVars();
    EXPECT_TRUE(game.TextEffects.empty());
    EXPECT_EQ(game.TextEffectsCount, 0);

    game.RunTextEffect(10, {100, 100});
    game.SaveSurfacesToDIBs();
    EXPECT_TRUE(game.TextEffects.empty());
    EXPECT_EQ(game.TextEffectsCount, 0);
}

// ----- Extra lives -----------------------------------------------------------------------------------

TEST_F(ScorePanel, ALifeForEveryTwentyFiveThousandPointsUpToFive) {
    struct Case {
        std::uint32_t score;
        std::uint8_t given, lives;
        std::uint8_t expectGiven, expectLives;
    };
    // ExtraLivesGiven becomes the number of whole 25000 steps in the score, and a rise of any size
    // adds one life unless there are five already. 50010 goes from 0 to 2 steps but from 3 to 4
    // lives. The first case shows that the score is taken as it stands: 24990 stays below the step
    // although the text is worth 10.
    const Case cases[] = {
        {24990, 0, 3, 0, 3}, {25000, 0, 3, 1, 4},
        {50010, 0, 3, 2, 4},                      // two steps crossed in one scoring: one life
        {49990, 1, 4, 1, 4},                      // the step already rewarded
        {75000, 2, 4, 3, 5}, {30000, 0, 5, 1, 5}, // at five lives the step is used up
        {55000, 1, 5, 2, 5},
    };
    const TRect livesBox = TCommon::StatBoxes[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + " points, " + std::to_string(c.lives) + " lives");
        game.ClearTextEffects();
        // Repainted for each case, so any other colour in the lives box means that this call drew
        // it.
        game.FieldSurface->Fill(Scribble);
        game.ScoreRecord.Score = c.score;
        game.ExtraLivesGiven = c.given;
        game.Player.Lives = c.lives;

        game.RunTextEffect(10, {100, 100});

        EXPECT_EQ(game.ExtraLivesGiven, c.expectGiven);
        EXPECT_EQ(game.Player.Lives, c.expectLives);
        const bool shown = !FieldRegionIs(livesBox, Scribble);
        EXPECT_EQ(shown, c.expectLives != c.lives) << "the lives box is redrawn only for a new life";
    }
}

TEST_F(ScorePanel, MergedPointsGrantTheirLifeToo) {
    game.RunTextEffect(10, {100, 100});
    // Raised only after the first text, so the life must come from the second call, the one that
    // merges.
    game.ScoreRecord.Score = 25010;
    game.Player.Lives = 2;
    game.RunTextEffect(10, {100, 100});
    EXPECT_EQ(game.TextEffects.size(), 1u);
    EXPECT_EQ(game.Player.Lives, 3);
}

// ----- Shadowed text ----------------------------------------------------------------------------------

TEST_F(ScorePanel, ScreenTextHasABlackShadowAndTheColourAsGiven) {
    // A middle grey differs from both the ink and the black shadow, so each pixel that is not grey
    // belongs to the text.
    const TPixel grey = MakePixel(128, 128, 128);
    TSurface& back = form_->DXDraw.Surface;
    back.Fill(grey);
    // A TColor keeps blue in its high byte and red in its low one: 0x16 is 22 and 0xDC is 220.
    const TColor yellow = 0x16DCDC; // red 220, green 220, blue 22
    const TPixel ink = ColorToPixel(yellow);

    game.DrawScreenText({300, 200}, "Level 1", yellow);

    int inkPixels = 0, shadowPixels = 0, darkPixels = 0, swapped = 0, lowest = 0;
    for (int y = 0; y < back.Height(); ++y)
        for (int x = 0; x < back.Width(); ++x) {
            const TPixel p = back.Pixel(x, y);
            if (p == grey) continue;
            ASSERT_GE(x, 300) << "the text's top-left is the point given";
            ASSERT_GE(y, 200);
            if (p == ink) {
                ++inkPixels;
                // Only ink counts for the height, as the shadow reaches one row further down.
                lowest = std::max(lowest, y);
            }
            // The same yellow with red and blue exchanged. Red and blue differ widely here, so a
            // mix-up could not hide.
            if (p == MakePixel(22, 220, 220)) ++swapped;
            // Also counts the blended edges of the shadow, of which few pixels may be fully black.
            if (std::max({PixelR(p), PixelG(p), PixelB(p)}) < 100) ++darkPixels;
            if (p == Black) {
                ++shadowPixels;
                // A fully covered shadow pixel lies one pixel right of and below a fully covered
                // pixel of the text itself.
                ASSERT_EQ(back.Pixel(x - 1, y - 1), ink) << x << "," << y;
            }
        }
    EXPECT_GT(inkPixels, 30);
    EXPECT_GT(shadowPixels, 0);
    EXPECT_GT(darkPixels, 30) << "the shadow shows beside the letters";
    EXPECT_EQ(swapped, 0) << "red and blue stay where the colour has them";
    EXPECT_LE(lowest - 200, 16) << "16 pixels high";
}

// ----- Failures ----------------------------------------------------------------------------------------

TEST_F(ScorePanel, FailuresAreLoggedAndThePlayGoesOn) {
    // Must exist before the log is opened, so that the log is written into a folder that goes away
    // with the test.
    TempAppFolder folder;
    game.OpenErrorLog();
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // The order matters, as the later cases take something away for good: the third drops the
    // board surface, and the fourth runs without the form as well.
    const Case cases[] = {
        {"no background picture", [&] { game.SetBackgroundImage(1); }, "SetBackgroundImage"},
        {"background index past the four", [&] { game.SetBackgroundImage(4); }, "SetBackgroundImage"},
        {"no board surface",
         [&] {
             game.FieldSurface.reset();
             game.UpdateStat("1", 3);
         },
         "UpdateStat"},
        {"no pictures",
         [&] {
             MainForm = nullptr;
             game.RunTextEffect(10, {0, 0});
         },
         "RunTextEffect: WriteTextToSurface"},
    };
    for (const Case& c : cases) {
        // Cleared each time, or the second background case would pass on the message left by the
        // first.
        game.LastErrorMsg.clear();
        c.call();
        EXPECT_EQ(game.LastErrorMsg, c.message) << c.what;
    }
    // The entry is added to the list even though its picture could not be written, so scoring does
    // not depend on the drawing.
    EXPECT_EQ(game.TextEffects.size(), 1u) << "a text whose picture failed still counts";
}

} // namespace
