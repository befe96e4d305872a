// The game core's display resources: colour depths, the display set-up from the options, the
// picture data loader and the surface copies kept across a display re-creation.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "shell/ShellHarness.h"

namespace {

struct TDepthListCase {
    const char* Name;
    std::vector<int> Modes;
    std::vector<std::string> Expected;
};

void PrintTo(const TDepthListCase& c, std::ostream* os) {
    *os << c.Name;
}

class ColorDepthList : public ::testing::TestWithParam<TDepthListCase> {};

TEST_P(ColorDepthList, HoldsEachDepthAboveEightOnceInModeOrder) {
    TShellHarness h;
    // The list is built straight from the fake's modes, so Start is not needed here.
    h.Fake.Display.Modes = GetParam().Modes;
    // The return value tells whether any usable depth was found; with only 8 in the modes it is
    // false and the list stays empty.
    EXPECT_EQ(h.Common().CreateColorDepthArray(), !GetParam().Expected.empty());
    EXPECT_EQ(h.Common().ColorDepths, GetParam().Expected);
}

// The list is not sorted: for 32, 16, 32, 24, 16 the first two are added, the second 32 is
// skipped, 24 is added and the last 16 is skipped, giving 32, 16, 24.
INSTANTIATE_TEST_SUITE_P(Shell, ColorDepthList,
                         ::testing::Values(TDepthListCase{"Usual", {8, 16, 24, 32}, {"16", "24", "32"}},
                                           TDepthListCase{"EightAndSixteen", {8, 16, 8, 16}, {"16"}},
                                           TDepthListCase{
                                               "FirstSeenOrder", {32, 16, 32, 24, 16}, {"32", "16", "24"}},
                                           TDepthListCase{"OnlyEight", {8}, {}}),
                         [](const auto& p) { return std::string(p.param.Name); });

struct TNextDepthCase {
    const char* Name;
    std::vector<std::string> List;
    std::string Before;
    std::string After;
};

void PrintTo(const TNextDepthCase& c, std::ostream* os) {
    *os << c.Name;
}

class NextColorDepth : public ::testing::TestWithParam<TNextDepthCase> {};

TEST_P(NextColorDepth, CyclesThroughTheList) {
    // A bare TCommon is enough, as the selection works only on the list and the current depth.
    TCommon common{};
    common.ColorDepths = GetParam().List;
    common.ColorDepth = GetParam().Before;
    common.SelectNextColorDepth();
    EXPECT_EQ(common.ColorDepth, GetParam().After);
}

// From "32", the last of three, the choice wraps to "16". A depth that is not in the list has no
// successor and is left as it was.
INSTANTIATE_TEST_SUITE_P(Shell, NextColorDepth,
                         ::testing::Values(TNextDepthCase{"Next", {"16", "24", "32"}, "16", "24"},
                                           TNextDepthCase{"LastWrapsToFirst", {"16", "24", "32"}, "32", "16"},
                                           TNextDepthCase{"SingleStays", {"16"}, "16", "16"},
                                           TNextDepthCase{
                                               "DefaultIsNotInTheList", {"16", "32"}, "DEFAULT", "DEFAULT"}),
                         [](const auto& p) { return std::string(p.param.Name); });

// The display as the options set it up: at the main form's creation, and again by a
// colour-depth change.
struct TDepthSetUpCase {
    const char* Name;
    bool FullScreen;
    std::string ColorDepth;
    int Desktop;
    // The display's own depth, taken from the option. In a window it can differ from the depth
    // really in use: the window case expects 16 here but 32 in RealColorDepth.
    int BitCount;
    int RealColorDepth;
    // Only "default" is rewritten, to the desktop's number; text that is not a number, or is
    // empty, stays in the option even though 16 is used in its place.
    std::string ColorDepthAfter;
    // This follows RealColorDepth but does not go below 24 in these cases: 16 gives 24, while 24
    // and 32 stay as they are.
    int WorkDepth; // the work pictures' depth after a colour-depth change
};

void PrintTo(const TDepthSetUpCase& c, std::ostream* os) {
    *os << c.Name;
}

class DisplayDepth : public ::testing::TestWithParam<TDepthSetUpCase> {};

TEST_P(DisplayDepth, FollowsTheOptionsAtCreation) {
    const TDepthSetUpCase& c = GetParam();
    TShellHarness h;
    h.Common().FullScreen = c.FullScreen;
    h.Common().ColorDepth = c.ColorDepth;
    // The options and the desktop depth must be in place before Start, because the main form reads
    // them when it is created.
    h.Fake.Display.DesktopBpp = c.Desktop;
    h.Start();
    const TDXDraw& display = h.Form().DXDraw;
    // In a window the depth comes from the desktop, so BitCount is checked at creation only for
    // full screen.
    if (c.FullScreen) {
        EXPECT_EQ(display.BitCount, c.BitCount);
    }
    EXPECT_EQ(h.Common().RealColorDepth, c.RealColorDepth);
    EXPECT_EQ(h.Common().ColorDepth, c.ColorDepthAfter);
    EXPECT_EQ(display.HasOption(doFullScreen), c.FullScreen);
    EXPECT_EQ(display.HasOption(doFlip), !c.FullScreen);
    EXPECT_EQ(h.Form().BorderStyle, c.FullScreen ? TBorderStyle::bsNone : TBorderStyle::bsSingle);
}

TEST_P(DisplayDepth, FollowsTheOptionsAtAColourDepthChange) {
    const TDepthSetUpCase& c = GetParam();
    TShellHarness h;
    h.Common().FullScreen = c.FullScreen;
    // Starting from a fixed "32" and setting the case's values only after Start means that the
    // results must come from the change, not from the creation.
    h.Common().ColorDepth = "32";
    h.Start();
    h.Common().ColorDepth = c.ColorDepth;
    h.Fake.Display.DesktopBpp = c.Desktop;
    // An argument of 2 applies a new colour depth and, unlike 1, leaves the choice between window
    // and full screen alone.
    h.Common().ChangeScreenMode(2);
    EXPECT_EQ(h.Form().DXDraw.BitCount, c.BitCount);
    EXPECT_EQ(h.Common().RealColorDepth, c.RealColorDepth);
    EXPECT_EQ(h.Common().ColorDepth, c.ColorDepthAfter);
    EXPECT_EQ(h.Common().FieldAreaDIB->BitCount, c.WorkDepth);
    EXPECT_EQ(h.Common().BoardUpMaskDIB->BitCount, c.WorkDepth);
    EXPECT_FALSE(h.Form().Suspended);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, DisplayDepth,
    ::testing::Values(TDepthSetUpCase{"FullDefaultIsTheDesktop", true, "default", 24, 24, 24, "24", 24},
                      TDepthSetUpCase{"FullNumber", true, "32", 24, 32, 32, "32", 32},
                      TDepthSetUpCase{"FullSixteenKeepsWorkPicturesAt24", true, "16", 32, 16, 16, "16", 24},
                      TDepthSetUpCase{"FullNotANumberIs16", true, "abc", 32, 16, 16, "abc", 24},
                      TDepthSetUpCase{"FullEmptyIs16", true, "", 32, 16, 16, "", 24},
                      TDepthSetUpCase{"WindowUsesTheDesktop", false, "16", 32, 16, 32, "16", 32}),
    [](const auto& p) { return std::string(p.param.Name); });

// ----- The picture data loader ------------------------------------------------------------------

std::vector<std::uint8_t> DisguisedBitmap(const TSurface& picture, char a, char b) {
    TDIB dib;
    dib.Surface = picture;
    std::vector<std::uint8_t> bytes = dib.SaveToBmpBytes();
    // A bitmap file starts with the letters B and M. Replacing just these two bytes hides the
    // format while the headers and pixels stay intact.
    bytes[0] = std::uint8_t(a);
    bytes[1] = std::uint8_t(b);
    return bytes;
}

// Every pixel gets its own colour, with red rising by 40 per column up to 160 and green by 80 per
// row up to 160, so a mirrored, flipped or shifted picture would not compare equal.
TSurface SmallPicture() {
    TSurface s(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            s.PutPixel(x, y, MakePixel(40 * x, 80 * y, 7));
    return s;
}

class PictureLoader : public ::testing::Test {
  protected:
    // The log must be open for the failed load to be found later through Logged.
    void SetUp() override { h.Common().OpenErrorLog(); }
    void Put(const std::vector<std::uint8_t>& bytes) {
        // An output stream creates a missing file but not a missing directory.
        std::filesystem::create_directories(h.Fake.PathOf("data"));
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before the loader opens it.
        std::ofstream(h.Fake.PathOf("data/data30.dtx"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<std::uint8_t> FileBytes() { return ReadFileBytes(h.Fake.PathOf("data/data30.dtx")); }
    // The range from which the loader draws both signature letters when it disguises a file again.
    static bool IsLetterAToT(std::uint8_t c) { return c >= 'A' && c <= 'T'; }

    TShellHarness h;
};

TEST_F(PictureLoader, LoadsTheSamePictureEachTimeAndDisguisesTheFileAnew) {
    const std::vector<std::uint8_t> original = DisguisedBitmap(SmallPicture(), 'Q', 'D');
    Put(original);
    std::vector<std::vector<std::uint8_t>> signatures;
    // The second round reads the file as the first one left it, which shows that the loader can
    // undo its own disguise and not only the one made by the test.
    for (int load = 0; load < 2; ++load) {
        TDIB picture;
        h.Common().LoadDIBFromFile(&picture, "data\\data30.dtx");
        EXPECT_EQ(picture.Surface.Pixels(), SmallPicture().Pixels()) << "load " << load + 1;
        const std::vector<std::uint8_t> now = FileBytes();
        // This has to stop the test on a mismatch: the std::equal below takes no end for the
        // second range and would read past a shorter original.
        ASSERT_EQ(now.size(), original.size());
        EXPECT_TRUE(IsLetterAToT(now[0]) && IsLetterAToT(now[1]));
        EXPECT_TRUE(std::equal(now.begin() + 2, now.end(), original.begin() + 2))
            << "only the signature changes";
        signatures.push_back({now[0], now[1]});
    }
    EXPECT_NE(signatures[0], signatures[1]);
}

TEST_F(PictureLoader, ReadOnlyFileIsLoadedAndLeftWritable) {
    // A and T are the two ends of the letter range.
    Put(DisguisedBitmap(SmallPicture(), 'A', 'T'));
    // Loading rewrites the signature in the file itself, so the loader has to clear the read-only
    // attribute first, and it does not set it again.
    ASSERT_TRUE(SetFileReadOnly(h.Fake.PathOf("data/data30.dtx"), true));
    TDIB picture;
    h.Common().LoadDIBFromFile(&picture, "data\\data30.dtx");
    EXPECT_EQ(picture.Surface.Pixels(), SmallPicture().Pixels());
    EXPECT_FALSE(IsFileReadOnly(h.Fake.PathOf("data/data30.dtx")));
}

TEST_F(PictureLoader, AnUnreadablePictureKeepsThePreviousOneAndTheFileKeepsItsSignature) {
    std::vector<std::uint8_t> bytes = DisguisedBitmap(SmallPicture(), 'C', 'C');
    // The file header takes 14 bytes and the information header 40, so 30 bytes leave only 16 of
    // the latter.
    bytes.resize(30); // cut inside the information header
    Put(bytes);
    TDIB picture;
    // Two pixels wide against the file's five, so the width alone tells whether the old picture
    // was kept.
    picture.Surface = TSurface(2, 2, MakePixel(9, 9, 9));
    h.Common().LoadDIBFromFile(&picture, "data\\data30.dtx");
    EXPECT_EQ(picture.Width(), 2);
    const std::vector<std::uint8_t> now = FileBytes();
    // The file began with two Cs, so B and M show that the true signature was written back before
    // decoding failed, and that no new disguise followed.
    EXPECT_EQ(now[0], 'B');
    EXPECT_EQ(now[1], 'M');
    EXPECT_TRUE(h.Logged("LoadDIBFromFile, data\\data30.dtx"));

    h.Common().LoadDIBFromFile(&picture, "data\\data99.dtx"); // missing
    EXPECT_EQ(picture.Width(), 2);
    // A failed load must not leave an empty file behind under the missing name.
    EXPECT_FALSE(FileExists(h.Fake.PathOf("data/data99.dtx")));
}

TEST(DisplayResources, SurfaceCopiesSurviveARecreation) {
    TShellHarness h;
    h.Start();
    h.Common().FieldSurface->PutPixel(1, 2, MakePixel(1, 2, 3));
    h.Windows().MenuBackSurface->PutPixel(3, 4, MakePixel(4, 5, 6));
    h.Common().SaveSurfacesToDIBs();
    // Blacking the surface out makes sure that the pixel checked below can only come from the
    // saved copy.
    h.Common().FieldSurface->Fill(MakePixel(0, 0, 0)); // as if lost
    h.Common().LoadSurfacesFromDIBs();
    EXPECT_EQ(h.Common().FieldSurface->Pixel(1, 2), MakePixel(1, 2, 3));
    EXPECT_EQ(h.Windows().MenuBackSurface->Pixel(3, 4), MakePixel(4, 5, 6));
    // The transparent colour belongs to the surface and not to its pixels, so it is checked
    // separately after the reload.
    EXPECT_EQ(h.Common().BoardUpMaskSurface->TransparentColor, MakePixel(255, 0, 255));
}

} // namespace
