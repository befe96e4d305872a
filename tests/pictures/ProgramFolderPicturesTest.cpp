// The pictures the build lays out in the program folder: every catalogue item is there at its
// size with its frames, the picture files are in the formats the game reads, and the colours
// the drawing code relies on are exact.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "pictures/ProgramPictures.h"

namespace {

// Tests share one set of decoded pictures, keyed by the address of each catalogue entry, so a
// lookup works only with the pointer FindPicture returns, not with the address of a copied entry.
// The tests must treat the shared pictures as read-only, since a change made in one would show in
// those that run after it.
class ProgramFolderPictures : public ::testing::Test {
  protected:
    static std::map<const TPictureEntry*, TSurface>& Pictures() {
        // The function-local static decodes the files on the first call only. If a read throws,
        // the map stays unset and the next call tries again.
        static std::map<const TPictureEntry*, TSurface> pictures = [] {
            std::map<const TPictureEntry*, TSurface> all;
            // The loop variable must stay a reference: with a copy, &e would be the address of a
            // local instead of the catalogue's own entry. RunTime entries have no file to read and
            // are left out of the map.
            for (const auto& e : PictureCatalogue)
                if (e.DataFile != RunTime) all[&e] = ReadProgramPicture(e);
            return all;
        }();
        return pictures;
    }
    static const TSurface& Picture(TPictureContainer c, int index) {
        // at() throws for a null pointer or a RunTime entry, so asking for a picture that is not
        // there fails the test; operator[] would quietly add an empty one.
        return Pictures().at(FindPicture(c, index));
    }
    static const TSurface& DataPicture(int n) { return Picture(TPictureContainer::None, n); }
};

// Measures from pixel centres to (18, 18), the corner shared by the four middle pixels of a 36 x
// 36 frame. In row 0 the vertical distance is 17.5, so x = 17 gives 17.5 + 0.5 = 18 and is inside,
// while x = 16 gives 19 and is outside. Row 17 is inside from x = 0 to x = 35.
bool InRhombOutline(int x, int y) {
    return std::fabs(x + 0.5 - 18) + std::fabs(y + 0.5 - 18) <= 18;
}

// Alpha is dropped first, so pixels that differ only in alpha count as one colour.
std::set<TPixel> Colours(const TSurface& s) {
    std::set<TPixel> colours;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            colours.insert(Rgb24(s.Row(y)[x]));
    return colours;
}

// Keys other than Magenta and White fall through to black, so callers must first check that the
// entry has a key for which that answer makes sense.
TPixel KeyOf(TPictureKey k) {
    return k == TPictureKey::Magenta ? 0xFF00FF : k == TPictureKey::White ? 0xFFFFFF : 0x000000;
}

} // namespace

TEST_F(ProgramFolderPictures, EveryItemHasItsSizeAndWholeFrames) {
    for (const auto& [entry, picture] : Pictures()) {
        EXPECT_EQ(picture.Width(), entry->Width) << Describe(*entry);
        EXPECT_EQ(picture.Height(), entry->Height) << Describe(*entry);
        // A pattern width of 0 marks a picture that is not cut into frames, and the check also
        // keeps the remainder from dividing by zero. An entry with a pattern width therefore needs
        // a pattern height above 0 as well.
        if (entry->PatternWidth > 0) {
            EXPECT_EQ(entry->Width % entry->PatternWidth, 0) << Describe(*entry);
            EXPECT_EQ(entry->Height % entry->PatternHeight, 0) << Describe(*entry);
        }
    }
}

TEST_F(ProgramFolderPictures, StripsHoldEveryFrameTheDrawingCodeCanReach) {
    using C = TPictureContainer;
    // The range first to last is inclusive, and frames is the least number each strip must hold,
    // not the exact one.
    struct Strip {
        C container;
        int first, last;
        int frameW, frameH, frames;
    };
    const Strip strips[] = {
        {C::ImageList, 7, 7, 72, 72, 17},       {C::ImageList, 10, 10, 72, 72, 17},
        {C::ImageList, 8, 8, 16, 23, 10},       {C::ImageList, 12, 15, 36, 36, 8},
        {C::ImageList, 16, 19, 36, 36, 10},     {C::ImageList, 24, 27, 36, 36, 8},
        {C::ImageList, 34, 37, 36, 36, 12},     {C::ImageList, 47, 47, 16, 32, 5},
        {C::Flare, 8, 8, 108, 108, 13},         {C::Flare, 9, 9, 18, 18, 4},
        {C::WinImagesList, 39, 39, 97, 96, 16},
    };
    for (const auto& s : strips)
        for (int i = s.first; i <= s.last; ++i) {
            const TPictureEntry* e = FindPicture(s.container, i);
            // This has to be an ASSERT, because the checks below dereference e.
            ASSERT_NE(e, nullptr) << ContainerName(s.container) << " " << i;
            EXPECT_EQ(e->PatternWidth, s.frameW) << Describe(*e);
            EXPECT_EQ(e->PatternHeight, s.frameH) << Describe(*e);
            EXPECT_GE(e->FrameCount(), s.frames) << Describe(*e);
            // With the height equal to one frame, the frames can only lie side by side: 17 frames
            // of 72 pixels in ImageList 7 need a width of at least 1224.
            EXPECT_EQ(Picture(s.container, i).Height(), s.frameH) << "one row of frames: " << Describe(*e);
        }
}

TEST_F(ProgramFolderPictures, PictureFilesAreDisguisedBitmapsAndTheHelpPagesPlainPng) {
    std::set<int> numbers;
    for (const auto& e : PictureCatalogue) {
        // Entries without a numbered data file have nothing to check here.
        if (e.DataFile <= 0) continue;
        numbers.insert(e.DataFile);
        const auto bytes = ReadFileBytes(ResolvePath(ProgramFolder(), DataFileName(e.DataFile)));
        if (e.DataFile >= 45 && e.DataFile <= 47) {
            // The size is checked before bytes[1] is read; 8 bytes is the length of the PNG
            // signature, whose second byte is 'P'.
            ASSERT_GE(bytes.size(), 8u);
            EXPECT_EQ(bytes[1], 'P') << e.DataFile;
            EXPECT_NO_THROW(LoadPngBytes(bytes)) << e.DataFile;
        } else {
            EXPECT_TRUE(IsDtxFile(bytes)) << DataFileName(e.DataFile);
        }
    }
    // Every number the game loads, and none of the numbers it never names.
    for (int n = 1; n <= 69; ++n) {
        const bool unused = n == 15 || n == 16 || n == 18 || n == 22 || n == 26;
        EXPECT_EQ(numbers.count(n), unused ? 0u : 1u) << n;
    }
}

TEST_F(ProgramFolderPictures, KeyColourMeansSeeThroughAndNothingElse) {
    // Every keyed item has see-through pixels of exactly its key and painted pixels that are not,
    // and the pictures composited onto white-keyed surfaces hold no pure white at all.
    for (const auto& [e, picture] : Pictures()) {
        if (e->Key == TPictureKey::Magenta || e->Key == TPictureKey::White) {
            // The colours are a set, so the count is 1 however many pixels carry the key and 0
            // when none does.
            EXPECT_EQ(Colours(picture).count(KeyOf(e->Key)), 1u)
                << "no see-through pixel in " << Describe(*e);
        }
        if (e->Key == TPictureKey::Alpha) {
            bool opaqueSomewhere = false;
            for (TPixel p : picture.Pixels())
                opaqueSomewhere |= PixelA(p) > 200;
            EXPECT_TRUE(opaqueSomewhere) << Describe(*e);
        }
    }
    using C = TPictureContainer;
    const std::pair<C, std::vector<int>> onWhiteSurfaces[] = {
        {C::PngImageCollection, {10, 11, 12, 13, 14, 15, 16, 17, 32, 33, 34, 35, 36, 37, 38, 39}},
        {C::WinImagesList, {62, 64, 66}},
    };
    for (const auto& [container, items] : onWhiteSurfaces)
        for (int i : items) {
            const TSurface& s = Picture(container, i);
            for (TPixel p : s.Pixels())
                if (PixelA(p) > 0 && Rgb24(p) == 0xFFFFFF) {
                    ADD_FAILURE() << "pure white in " << ContainerName(container) << " " << i;
                    break;
                }
        }
    // The white-keyed windows and the score digits: white only where they are see-through,
    // so a window's inside never shows what lies under it.
    for (int i : {47, 49, 53, 54, 60, 61, 76, 77}) {
        const TSurface& s = Picture(C::WinImagesList, i);
        const int cx = s.Width() / 2, cy = s.Height() / 2;
        EXPECT_NE(Rgb24(s.Row(cy)[cx]), 0xFFFFFFu) << "WinImagesList " << i;
    }
}

TEST_F(ProgramFolderPictures, StaticRhombsStayInsideTheRhombMask) {
    const TSurface& mask = Picture(TPictureContainer::ImageList, 40);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x)
            ASSERT_EQ(Rgb24(mask.Row(y)[x]), InRhombOutline(x, y) ? 0x000000u : 0xFFFFFFu) << x << "," << y;
    // Erasing a rhomb takes back exactly its mask's pixels, so no painted pixel may lie outside.
    for (int i : {1, 2, 3, 4, 5, 6, 20, 21, 22, 23, 28, 29, 30, 31, 32}) {
        const TSurface& s = Picture(TPictureContainer::ImageList, i);
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x) {
                const bool seeThrough = Rgb24(s.Row(y)[x]) == 0xFF00FF;
                // The equality works both ways: a painted pixel outside the outline would stay
                // behind after erasing, and a magenta one inside would be a hole in the rhomb.
                ASSERT_EQ(seeThrough, !InRhombOutline(x, y)) << "ImageList " << i << " at " << x << "," << y;
            }
    }
}

TEST_F(ProgramFolderPictures, MasksHoldOnlyTheirTwoExactColours) {
    using C = TPictureContainer;
    for (const auto& [e, picture] : Pictures()) {
        if (e->Key != TPictureKey::Mask) continue;
        const TPixel second = e->Container == C::None ? 0xFF00FF : 0xFFFFFF; // the board-up mask keys magenta
        for (TPixel c : Colours(picture))
            EXPECT_TRUE(c == 0 || c == second) << Describe(*e) << " holds " << std::hex << c;
        // The loop above would also pass a mask of a single colour, so both colours are required
        // to be present.
        EXPECT_EQ(Colours(picture).size(), 2u) << Describe(*e);
    }
    // The board-up mask hides exactly what lies below the diamond's two lower edges.
    const TSurface& up = DataPicture(12);
    // Row y keeps magenta from x = y to x = 503 - y: the whole of 0 to 503 in row 0, only 251 and
    // 252 in row 251, and nothing from row 252 down.
    for (int y = 0; y < up.Height(); ++y)
        for (int x = 0; x < up.Width(); ++x)
            ASSERT_EQ(Rgb24(up.Row(y)[x]), (y > x || x + y >= 504) ? 0x000000u : 0xFF00FFu) << x << "," << y;
    // The finale's brush holds at least the disc of radius 24 about its centre.
    const TSurface& brush = Picture(C::ImageList, 63);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (std::hypot(x - 29.5, y - 29.5) <= 24) {
                ASSERT_EQ(Rgb24(brush.Row(y)[x]), 0u) << x << "," << y;
            }
}

TEST_F(ProgramFolderPictures, FinalePointListCoversThePicture) {
    const auto bytes = ReadFileBytes(ResolvePath(ProgramFolder(), FinalePointsFileName));
    // A point is two 4-byte numbers, x then y, so a remainder would mean a truncated record and
    // would let the loop below read past the end.
    ASSERT_EQ(bytes.size() % 8, 0u);
    ASSERT_GT(bytes.size(), 0u);
    const TSurface& picture = DataPicture(67);
    const TSurface& brush = Picture(TPictureContainer::ImageList, 63);
    std::vector<std::uint8_t> covered(800 * 600, 0);
    for (std::size_t at = 0; at < bytes.size(); at += 8) {
        auto get = [&](std::size_t o) {
            // Puts the little-endian bytes together the same way on any machine. They are widened
            // to unsigned before the shift so that the top byte does not run into an int's sign
            // bit; FE FF FF FF becomes -2 and fails the range check.
            return std::int32_t(std::uint32_t(bytes[o]) | std::uint32_t(bytes[o + 1]) << 8 |
                                std::uint32_t(bytes[o + 2]) << 16 | std::uint32_t(bytes[o + 3]) << 24);
        };
        const int px = get(at), py = get(at + 4);
        // The point is the top left corner of the 60 x 60 brush. 740 + 60 = 800 and 540 + 60 =
        // 600, so this limit also keeps the writes to covered within its bounds.
        ASSERT_TRUE(px >= 0 && px <= 740 && py >= 0 && py <= 540) << px << "," << py;
        for (int j = 0; j < 60; ++j)
            for (int i = 0; i < 60; ++i)
                if (Rgb24(brush.Row(j)[i]) == 0) covered[std::size_t(py + j) * 800 + std::size_t(px + i)] = 1;
    }
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (Rgb24(picture.Row(y)[x]) != 0xFFFFFF) {
                ASSERT_TRUE(covered[std::size_t(y) * 800 + std::size_t(x)])
                    << "never stamped: " << x << "," << y;
            }
}
