// The hint bubble: its picture built around the text (size, outline, fill), the arming that
// draws it once per stay on a control, and where the main loop puts it next to the mouse, also
// at the screen's edges; a frame of a bubble near the right edge saved for review.
#include <gtest/gtest.h>

#include <ostream>

#include "core/GameDrawing.h"
#include "platform/Canvas.h"
#include "text/SmoothText.h"
#include "windows/DialogHarness.h"

namespace {

const TPixel White = MakePixel(255, 255, 255);
const TPixel Green = ColorToPixel(ColorToRGB(clGreen));
const TPixel Lime = ColorToPixel(ColorToRGB(clLime));

// The text measures of the bubble's font.
TPoint Measure(const std::string& line, const std::string& whole) {
    TCanvas canvas;
    canvas.Font.Name = "Arial";
    canvas.Font.SetSize(10);
    return {SmoothTextWidth(canvas, line), SmoothTextHeight(canvas, whole)};
}

struct TSizeCase {
    const char* Text;
    const char* LongestLine;
    int Lines;
};

void PrintTo(const TSizeCase& c, std::ostream* os) {
    *os << c.Text;
}

class HintBubbleSize : public ::testing::TestWithParam<TSizeCase> {};

TEST_P(HintBubbleSize, IsTheLongestLineAndEveryLineAroundElevenPixels) {
    const TSizeCase& c = GetParam();
    TDialogHarness h;
    THint& hint = h.Windows().Hint;
    hint.Rebuild = true;
    h.Windows().CreateGameHint(c.Text);
    ASSERT_TRUE(hint.Surface);
    const TPoint m = Measure(c.LongestLine, c.Text);
    EXPECT_EQ(hint.Surface->Width(), m.X + 11);
    EXPECT_EQ(hint.Surface->Height(), m.Y * c.Lines + 11);
    EXPECT_EQ(hint.Text, c.Text);
    EXPECT_TRUE(hint.Visible);
    EXPECT_FALSE(hint.Rebuild);
    // The item the main loop draws holds the same picture, white see-through.
    const TImageItem& item = h.Form().WinImagesList[WinPic::HINT_ITEM];
    EXPECT_EQ(item.Picture.Width(), hint.Surface->Width());
    EXPECT_EQ(item.TransparentColor, White);
}

INSTANTIATE_TEST_SUITE_P(Windows, HintBubbleSize,
                         ::testing::Values(TSizeCase{"next page", "next page", 1},
                                           TSizeCase{"delete player", "delete player", 1},
                                           TSizeCase{"Large red cup.#Awarded for completing the game",
                                                     "Awarded for completing the game", 2},
                                           TSizeCase{"Large blue cup.#Awarded for completing 4 stages",
                                                     "Awarded for completing 4 stages", 2}));

TEST(HintBubbleShape, AGreenOutlineWithATailFilledLimeThatDoesNotLeak) {
    TDialogHarness h;
    THint& hint = h.Windows().Hint;
    hint.Rebuild = true;
    h.Windows().CreateGameHint("Large red cup.#Awarded for completing the game");
    const TSurface& s = *hint.Surface;
    const int w = s.Width() - 11, ht = s.Height() - 11;
    EXPECT_EQ(s.Pixel(0, 0), Green) << "the tail's tip at the mouse";
    EXPECT_EQ(s.Pixel(8, 4), Green);
    EXPECT_EQ(s.Pixel(4, ht + 7), Green);
    EXPECT_EQ(s.Pixel(5, 12), Lime) << "inside, left of the text";
    EXPECT_EQ(s.Pixel(2, 12), White) << "outside the box's left side";
    EXPECT_EQ(s.Pixel(w + 10, 2), White) << "above the box";
    EXPECT_EQ(s.Pixel(w + 10, 12), Lime) << "the fill reaches the surface's right edge";
    EXPECT_EQ(s.Pixel(1, ht + 10), White) << "below the cut corner";
    // Outside the outline nothing is lime: every lime pixel lies in the box or the tail.
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.Pixel(x, y) == Lime) {
                ASSERT_TRUE(y >= 1 && y <= ht + 9 && x >= 1) << x << "," << y;
            }
}

TEST(HintBubbleArming, DrawnOncePerStayAndOnlyWhenArmed) {
    TDialogHarness h;
    TWinOperation& w = h.Windows();
    THint& hint = w.Hint;
    hint.Rebuild = true;
    w.CreateGameHint("next page");
    const TSurface* first = hint.Surface.get();
    const int firstWidth = first->Width();

    w.CreateGameHint("delete player"); // not armed: nothing changes
    EXPECT_EQ(hint.Surface.get(), first);
    EXPECT_EQ(hint.Text, "next page");

    hint.Visible = false; // the mouse left the control
    hint.Rebuild = true;
    w.CreateGameHint("next page"); // back on it: the stored picture, not drawn again
    EXPECT_EQ(hint.Surface.get(), first);
    EXPECT_TRUE(hint.Visible);

    hint.Visible = false;
    hint.Rebuild = true;
    w.CreateGameHint(""); // an empty text shows the picture drawn last
    EXPECT_EQ(hint.Surface.get(), first);
    EXPECT_EQ(hint.Surface->Width(), firstWidth);
    EXPECT_TRUE(hint.Visible);

    hint.Visible = false;
    hint.Rebuild = true;
    w.CreateGameHint("delete player");
    EXPECT_NE(hint.Text, "next page");
    EXPECT_FALSE(h.Logged("CreateGameHint"));
}

TEST(HintBubbleArming, HoveringTheHelpsNextShowsItAndLeavingArmsItAgain) {
    TDialogHarness h;
    h.Common().ScreenType = ST_MAINMENU;
    h.Windows().OpenHelpWindow(0, true, false);
    h.Hover(17);
    h.Frame();
    EXPECT_TRUE(h.Windows().Hint.Visible);
    EXPECT_EQ(h.Windows().Hint.Text, "next page");
    h.Hover(15);
    EXPECT_FALSE(h.Windows().Hint.Visible);
    EXPECT_TRUE(h.Windows().Hint.Rebuild);
}

// Where the main loop draws the bubble: its tail's tip 5 right of and 13 below the mouse, clipped
// by the screen's edges, never moved away from them.
struct TPlaceCase {
    const char* Name;
    TPoint Mouse;
};

void PrintTo(const TPlaceCase& c, std::ostream* os) {
    *os << c.Name;
}

class HintBubblePlace : public ::testing::TestWithParam<TPlaceCase> {};

TEST_P(HintBubblePlace, FollowsTheMouseAndIsClippedAtTheEdges) {
    const TPlaceCase& c = GetParam();
    TDialogHarness h;
    h.Common().ScreenType = ST_MAINMENU;
    h.Form().DXDraw.Surface.Draw(0, 0, *h.Windows().MenuBackSurface, false);
    THint& hint = h.Windows().Hint;
    hint.Rebuild = true;
    h.Windows().CreateGameHint("Large red cup.#Awarded for completing the game");
    h.MoveMouse(c.Mouse);
    h.Frame();
    const TSurface& frame = h.Form().DXDraw.Surface;
    const TPoint inside = {c.Mouse.X + 5 + 5, c.Mouse.Y + 13 + 12}; // lime in the bubble
    if (inside.X < frame.Width() && inside.Y < frame.Height()) {
        const TPixel p = frame.Pixel(inside.X, inside.Y);
        const int g = int((p >> 8) & 255), r = int((p >> 16) & 255);
        EXPECT_GT(g, 150) << "the bubble's lime, blended";
        EXPECT_LT(r, 120);
    }
    EXPECT_FALSE(h.Logged("CreateGameHint"));
    if (std::string(c.Name) == "RightEdge") h.SaveFrame("hint-near-right-edge");
}

INSTANTIATE_TEST_SUITE_P(Windows, HintBubblePlace,
                         ::testing::Values(TPlaceCase{"Middle", {300, 250}}, TPlaceCase{"LeftEdge", {0, 250}},
                                           TPlaceCase{"TopEdge", {300, 0}},
                                           TPlaceCase{"RightEdge", {700, 300}},
                                           TPlaceCase{"BottomEdge", {300, 580}},
                                           TPlaceCase{"BottomRightCorner", {799, 599}}),
                         [](const auto& p) { return std::string(p.param.Name); });

} // namespace
