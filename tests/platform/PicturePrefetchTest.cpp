/*
 * Checks that pictures read ahead of time match what a direct read of the file gives, that each
 * one is handed out once, and that a request the prefetch cannot serve comes back empty. Every
 * test starts from a freshly written folder and asks by listed name together with the resolved
 * path. The last test puts the prefetch into the program-wide slot the loaders look in, and takes
 * it out again before it ends.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "platform/DtxFormat.h"
#include "platform/Files.h"
#include "platform/PicturePrefetch.h"

namespace {

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Truncating matters when a test rewrites an existing file: a shorter picture must not keep
    // the tail of the old one. The stream closes on return, so the bytes can be read at once.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A program folder with a picture data file "data\a.dtx", a PNG "Form\b.png" and a damaged PNG.
class PicturePrefetchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The running test's name keeps the folders of different tests apart; removing the folder
        // first drops what an earlier run left.
        folder_ = std::string(VELTRIX_TEST_OUTPUT_DIR) + "/prefetch-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ + "data");
        std::filesystem::create_directories(folder_ + "Form");
        WriteBytes(Path("data\\a.dtx"), EncodeDtx(NumberedPicture(7, 5), DtxLetters(3, 17)));
        WriteBytes(Path("Form\\b.png"), EncodePng(NumberedPicture(4, 6, 50)));
        // Forty equal bytes have no PNG signature, so decoding this file fails.
        WriteBytes(Path("Form\\bad.png"), std::vector<std::uint8_t>(40, 0x5A));
    }
    std::string Path(const std::string& name) const { return ResolvePath(folder_, name); }
    // The files must be written before this is called, since the prefetch may start reading them
    // from its construction on.
    std::unique_ptr<TPicturePrefetch> Prefetch() const {
        return std::make_unique<TPicturePrefetch>(
            folder_, std::vector<TPrefetchFile>{{"data\\a.dtx", TPrefetchKind::Bitmap},
                                                {"Form\\b.png", TPrefetchKind::Png},
                                                {"Form\\bad.png", TPrefetchKind::Png}});
    }
    std::string folder_;
};

TEST_F(PicturePrefetchTest, GivesEachPictureAsTheFileReadNowWouldOnce) {
    auto prefetch = Prefetch();
    TDIB read;
    std::vector<std::uint8_t> bytes = ReadFileBytes(Path("data\\a.dtx"));
    // With its first two bytes set to 'B' and 'M' the data file loads as an ordinary BMP, which
    // gives a reference picture made without the prefetch.
    bytes[0] = 'B';
    bytes[1] = 'M';
    read.LoadFromBmpBytes(bytes);

    std::optional<TDIB> bitmap = prefetch->TakeBitmap("data\\a.dtx", Path("data\\a.dtx"));
    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(bitmap->Surface.Pixels(), read.Surface.Pixels());
    EXPECT_EQ(bitmap->BitCount, 24);
    std::optional<TSurface> png = prefetch->TakePng("Form\\b.png", Path("Form\\b.png"));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->Pixels(), LoadPngFile(Path("Form\\b.png")).Pixels());

    // Taken once: a second load of the same file reads it itself.
    EXPECT_FALSE(prefetch->TakeBitmap("data\\a.dtx", Path("data\\a.dtx")).has_value());
    EXPECT_FALSE(prefetch->TakePng("Form\\b.png", Path("Form\\b.png")).has_value());
}

TEST_F(PicturePrefetchTest, LeavesToTheLoaderWhatItCannotStandFor) {
    auto prefetch = Prefetch();
    // Not listed, listed as the other kind, damaged, or asked for at another path.
    EXPECT_FALSE(prefetch->TakePng("Form\\other.png", Path("Form\\other.png")).has_value());
    EXPECT_FALSE(prefetch->TakeBitmap("Form\\b.png", Path("Form\\b.png")).has_value());
    EXPECT_FALSE(prefetch->TakePng("Form\\bad.png", Path("Form\\bad.png")).has_value());
    // The name is listed with the right kind and only the path differs, so a match by name alone
    // would fail here.
    EXPECT_FALSE(prefetch->TakeBitmap("data\\a.dtx", Path("Form\\b.png")).has_value());
}

TEST_F(PicturePrefetchTest, NeverGivesAnOlderPictureThanTheFileHoldsNow) {
    auto prefetch = Prefetch();
    // Rewritten while the workers may or may not have read it: what is given is the new picture.
    WriteBytes(Path("data\\a.dtx"), EncodeDtx(NumberedPicture(9, 2, 80), DtxLetters(1, 2)));
    std::optional<TDIB> bitmap = prefetch->TakeBitmap("data\\a.dtx", Path("data\\a.dtx"));
    // An empty result is accepted, as the caller then reads the file itself. Only the old 7 x 5
    // picture would fail the test.
    if (bitmap) {
        EXPECT_EQ(bitmap->Surface.Pixels(), NumberedPicture(9, 2, 80).Pixels());
    }
}

TEST_F(PicturePrefetchTest, TheInstalledPrefetchServesTheLoadersUntilItIsRemoved) {
    InstallPicturePrefetch(Prefetch());
    EXPECT_EQ(LoadPngFilePrefetched("Form\\b.png", Path("Form\\b.png")).Pixels(),
              NumberedPicture(4, 6, 50).Pixels());
    // The damaged file is not served, so the loader reads it itself and the decoding error reaches
    // the caller.
    EXPECT_THROW(LoadPngFilePrefetched("Form\\bad.png", Path("Form\\bad.png")), GraphicsError);
    EXPECT_TRUE(TakePrefetchedBitmap("data\\a.dtx", Path("data\\a.dtx")).has_value());
    // Installing null empties the slot; otherwise this folder's pictures would stay on offer to
    // later tests in the same process.
    InstallPicturePrefetch(nullptr);
    EXPECT_EQ(PicturePrefetch(), nullptr);
    EXPECT_FALSE(TakePrefetchedBitmap("data\\a.dtx", Path("data\\a.dtx")).has_value());
    EXPECT_EQ(LoadPngFilePrefetched("Form\\b.png", Path("Form\\b.png")).Pixels(),
              NumberedPicture(4, 6, 50).Pixels());
}

} // namespace
