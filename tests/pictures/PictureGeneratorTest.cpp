// The generator itself: same bytes on every run, the finale's point list, the review sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "pictures/ProgramPictures.h"
#include "tools/picgen/Generator.h"

// Paints the generator's output again inside the test process and holds it against what lies in
// the program's folder, then replays the finale's point list as stamps of a round brush over plain
// rectangles, and last saves the contact sheet as a PNG for a person to look at. The cases share
// no state, but the first needs the built files to be in place.
TEST(PictureGenerator, AnotherRunGivesTheSameBytesAsTheBuild) {
    // The build ran the generator as its own process; painting everything again must agree byte
    // for byte. Picture files are compared after their signature, which the game's loader
    // rewrites whenever it reads one.
    for (const auto& file : picgen::GeneratePictureFiles()) {
        const auto built = ReadFileBytes(ResolvePath(ProgramFolder(), file.Name));
        ASSERT_EQ(built.size(), file.Bytes.size()) << file.Name;
        // The size check keeps the two letter reads in bounds. The finale's points are compared
        // from byte 0 even if they happen to begin with two letters of the range.
        const bool disguised = built.size() > 2 && IsDtxLetter(built[0]) && file.Name.ends_with(".dtx") &&
                               file.Name != FinalePointsFileName;
        const std::size_t from = disguised ? 2 : 0;
        // Only the built file's end is given, so the size assertion above is what keeps this from
        // reading past file.Bytes.
        EXPECT_TRUE(std::equal(built.begin() + std::ptrdiff_t(from), built.end(),
                               file.Bytes.begin() + std::ptrdiff_t(from)))
            << file.Name;
    }
}

TEST(PictureGenerator, FinalePointsCoverEveryPaintedPixelAndOnlyThoseWindows) {
    // The black disc spans pixels 6 to 53 each way, so the stamp's square has white edges and
    // corners that paint nothing.
    TSurface brush(60, 60, MakePixel(255, 255, 255));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (std::hypot(x - 29.5, y - 29.5) <= 24.5) brush.Row(y)[x] = MakePixel(0, 0, 0);

    struct Case {
        const char* what;
        TRect painted; // the non-white part of an 800 x 600 picture
    };
    const Case cases[] = {
        {"nothing painted", {0, 0, 0, 0}},
        {"one pixel", {400, 300, 401, 301}},
        {"the board area", {96, 47, 600, 551}},
        // As near the corners as a stamp that must stay on the screen can reach.
        {"the top-left corner", {30, 30, 60, 50}},
        {"the bottom-right corner", {740, 540, 770, 570}},
    };
    for (const auto& c : cases) {
        TSurface picture(800, 600, MakePixel(255, 255, 255));
        picture.FillRect(c.painted, MakePixel(200, 30, 40));
        const auto points = picgen::FinalePoints(picture, brush);
        if (c.painted.Empty()) {
            EXPECT_TRUE(points.empty()) << c.what;
            continue;
        }
        EXPECT_FALSE(points.empty()) << c.what;
        for (const TPoint p : points) {
            // 740 and 540 are 800 - 60 and 600 - 60: the whole stamp stays on the screen.
            EXPECT_TRUE(p.X >= 0 && p.X <= 740 && p.Y >= 0 && p.Y <= 540) << c.what;
            const TRect window = Bounds(p.X, p.Y, 60, 60);
            // Edges are half-open, so a stamp that merely abuts the painted part fails: for the
            // one pixel at x = 400, p.X must lie in 341 to 400.
            const bool touches = window.Left < c.painted.Right && c.painted.Left < window.Right &&
                                 window.Top < c.painted.Bottom && c.painted.Top < window.Bottom;
            EXPECT_TRUE(touches) << c.what << ": a stamp over nothing at " << p.X << "," << p.Y;
        }
        for (int y = c.painted.Top; y < c.painted.Bottom; ++y)
            for (int x = c.painted.Left; x < c.painted.Right; ++x) {
                bool hit = false;
                for (const TPoint p : points) {
                    const int i = x - p.X, j = y - p.Y;
                    // The range tests come first, so that Row is never read outside the brush; the
                    // mask ignores the top byte. Pixel (769, 569) under a stamp at (740, 540)
                    // reads brush (29, 29), which is black.
                    hit |= i >= 0 && j >= 0 && i < 60 && j < 60 && (brush.Row(j)[i] & 0xFFFFFF) == 0;
                }
                ASSERT_TRUE(hit) << c.what << ": " << x << "," << y;
            }
    }
    const auto many = picgen::FinalePoints(
        [] {
            TSurface p(800, 600, MakePixel(255, 255, 255));
            p.FillRect({96, 47, 600, 551}, MakePixel(1, 2, 3));
            return p;
        }(),
        brush);
    // Vector equality also demands the same order and count of points after the round trip.
    EXPECT_EQ(picgen::DecodeFinalePoints(picgen::EncodeFinalePoints(many)), many);
}

TEST(PictureGenerator, ContactSheetShowsEveryPicture) {
    const TSurface sheet = picgen::ContactSheet();
    EXPECT_GE(sheet.Width(), 800);
    EXPECT_GE(sheet.Height(), 600);
    std::filesystem::create_directories(VELTRIX_TEST_OUTPUT_DIR);
    const std::string path = std::string(VELTRIX_TEST_OUTPUT_DIR) + "/pictures-contact-sheet.png";
    SavePng(sheet, path);
    // A blank sheet would compress to far less than this.
    EXPECT_GT(FileSize(path), 100000);
}
