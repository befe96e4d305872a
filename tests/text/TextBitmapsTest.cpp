/*
 * Checks the in-place smoothing filter on tiny pictures and the text pictures that BlurTextDIB
 * draws into a TDIB. The filter test builds its input with Picture and reads the result back with
 * Blue, so one colour channel carries all the numbers. The fixture tests share one dib pointer and
 * one size across calls, and measure the expected size separately with Extent. For kind 1 they
 * also follow the caret and text fields of EnterNameBlock.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/CommonUnit.h"
#include "platform/Canvas.h"
#include "support/GameGlobals.h"
#include "text/TextBitmaps.h"
#include "windows/GameWindowsUnit.h"

namespace {

// Blue channel values of a w x h picture, row by row.
TSurface Picture(int w, int h, std::initializer_list<int> blue) {
    // The list must hold at least w * h values, because the iterator is not checked against its
    // end.
    TSurface s(w, h);
    auto it = blue.begin();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.PutPixel(x, y, MakePixel(0, 0, *it++));
    return s;
}

std::vector<int> Blue(const TSurface& s) {
    std::vector<int> out;
    for (TPixel p : s.Pixels())
        out.push_back(PixelB(p));
    return out;
}

TEST(AntiAliasEffect, AveragesFourNeighboursInPlaceAndKeepsTheFrame) {
    // In the second case the middle pixel becomes (200 + 9 + 11 + 3) / 4 = 55, rounded down, and
    // its own 77 does not count. In the 4 x 4 case 255 / 4 gives 63, then 63 / 4 gives 15 to the
    // right and below, then (15 + 15) / 4 gives 7. A picture two pixels wide has no inner pixel,
    // so it stays as it was.
    struct Case {
        TSurface in;
        std::vector<int> out;
    } cases[] = {
        {Picture(3, 3, {0, 0, 0, 0, 255, 0, 0, 0, 0}), {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {Picture(3, 3, {0, 200, 0, 9, 77, 11, 0, 3, 0}), {0, 200, 0, 9, 55, 11, 0, 3, 0}},
        // The filtered left and upper neighbours feed the next pixels.
        {Picture(4, 4, {0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         {0, 0, 0, 0, 255, 63, 15, 0, 0, 15, 7, 0, 0, 0, 0, 0}},
        {Picture(2, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (Case& c : cases) {
        AntiAliasEffect(c.in);
        EXPECT_EQ(Blue(c.in), c.out);
    }
    TSurface empty;
    EXPECT_NO_THROW(AntiAliasEffect(empty));
}

class TextBitmaps : public ::testing::Test {
  protected:
    void SetUp() override { Common->CurTime = 4321; }

    // The extent of a text in the font of a kind, as plain text output measures it.
    static TPoint Extent(const std::string& text, std::uint8_t kind) {
        // Must match the font BlurTextDIB uses for the kind, or every size comparison below fails.
        TCanvas c;
        c.Font.SetSize(kind == 1 ? 12 : 18);
        c.Font.Style = kind == 1 ? fsBold : fsBold | fsItalic;
        return c.TextExtent(text);
    }

    // Declared before globals_, whose initializer takes the pointer; members are built in this
    // order and destroyed in reverse.
    std::unique_ptr<TCommon> common = std::make_unique<TCommon>();
    TGameGlobals globals_{common.get()};
    TWinOperation win;
    TDIB* dib = nullptr;
    TPoint size;
};

TEST_F(TextBitmaps, PanelTextIsAquaOnBlackAndNeverShortened) {
    const std::string text = "12345678901234567890";
    win.BlurTextDIB(text, dib, size, 3);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(size, Extent(text, 3));
    EXPECT_GT(size.X, MaxNameWidth);
    EXPECT_EQ(dib->Width(), size.X);
    EXPECT_EQ(dib->Height(), size.Y);
    EXPECT_EQ(dib->BitCount, 24);
    int bright = 0;
    for (TPixel p : dib->Surface.Pixels()) {
        EXPECT_EQ(PixelR(p), 0);
        EXPECT_EQ(PixelG(p), PixelB(p));
        bright += PixelB(p) > 128;
    }
    EXPECT_GT(bright, 20);
    EXPECT_EQ(dib->Surface.Pixel(0, 0), MakePixel(0, 0, 0));
}

TEST_F(TextBitmaps, EveryCallReplacesThePictureWithTheSameResultForTheSameText) {
    win.BlurTextDIB("1.1", dib, size, 2);
    TDIB* first = dib;
    // A copy, so the next call can't change the pixels it is compared with.
    const std::vector<TPixel> pixels = dib->Surface.Pixels();
    win.BlurTextDIB("88800", dib, size, 2);
    EXPECT_EQ(dib, first);
    EXPECT_NE(dib->Surface.Pixels(), pixels);
    win.BlurTextDIB("1.1", dib, size, 2);
    EXPECT_EQ(dib->Surface.Pixels(), pixels);
    EXPECT_EQ(win.TextDIBs.size(), 1u);
}

TEST_F(TextBitmaps, NameCaretFollowsTheText) {
    struct Case {
        std::string name;
        int caretX;
        int caretHeight;
    } cases[] = {
        {"", 0, Extent("A", 1).Y - 2},
        {"   ", 0, Extent("A", 1).Y - 2},
        {"Ann", Extent("Ann", 1).X, Extent("Ann", 1).Y - 2},
    };
    for (const Case& c : cases) {
        win.EnterNameBlock.Text = c.name;
        // A value other than 0, so the check below proves that the call resets it.
        win.EnterNameBlock.Step = 5;
        win.BlurTextDIB(c.name, dib, size, 1);
        EXPECT_EQ(win.EnterNameBlock.Int9, c.caretX) << '"' << c.name << '"';
        EXPECT_EQ(win.EnterNameBlock.Int10, c.caretHeight) << '"' << c.name << '"';
        EXPECT_EQ(win.EnterNameBlock.NextTime, 4321u);
        EXPECT_EQ(win.EnterNameBlock.Step, 0);
        EXPECT_EQ(win.EnterNameBlock.Text, c.name);
        EXPECT_EQ(size, Extent(c.name, 1));
    }
    EXPECT_GT(size.X, 0); // blanks are still rendered
}

TEST_F(TextBitmaps, ANameNeverRendersWiderThanItsField) {
    std::string name;
    // Stops at the first width above the limit, so name is exactly one letter too long and
    // dropping its last letter gives the longest name that fits.
    while (Extent(name, 1).X <= MaxNameWidth)
        name += 'W';
    const std::string fits = name.substr(0, name.size() - 1);
    win.EnterNameBlock.Text = name;
    win.BlurTextDIB(name, dib, size, 1);
    EXPECT_EQ(win.EnterNameBlock.Text, fits);
    EXPECT_EQ(size, Extent(fits, 1));
    EXPECT_LE(size.X, MaxNameWidth);
    EXPECT_EQ(dib->Width(), size.X);
    EXPECT_EQ(win.EnterNameBlock.Int9, size.X);
}

} // namespace
