// The main form's pictures at its creation and the data files InitWindows loads into its items,
// over a copy of the generated program folder (the loader rewrites the files it reads).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/CommonUnit.h"
#include "pictures/ProgramPictures.h"
#include "shell/Main.h"
#include "support/GameGlobals.h"
#include "support/TempFolder.h"
#include "windows/GameWindowsUnit.h"

namespace {

// Each test works on its own copy of the form pictures and data files, so it may delete or shorten
// them, and the loader may rewrite them, without touching the built folder or another test.
// Nothing is loaded by the fixture itself: a test calls LoadFormPictures first, which sets up the
// items, and then InitWindows, which fills those that have data files.
class StartUpLoading : public ::testing::Test {
  protected:
    StartUpLoading() {
        for (const char* folder : {"Form", "data"})
            std::filesystem::copy(ProgramFolder() + folder, Folder.Path(folder),
                                  std::filesystem::copy_options::recursive);
    }

    TImageItem& Item(TPictureContainer c, int index) { return form_.PictureContainer(c)[index]; }
    TImageItem& Item(const TPictureEntry& e) { return Item(e.Container, e.Index); }

    TempAppFolder Folder;
    TCommon common_{};
    TWinOperation windows_{};
    TMainForm form_;
    // Declared last because it takes the addresses of the three objects above; it is also
    // destroyed before them, so its pointers do not outlive what they point to.
    TGameGlobals globals_{&common_, &form_, &windows_};
};

// Matches by container and index, not by file number, so an item counts as loaded whichever file
// its row names.
bool LoadedAtStartUp(const TPictureEntry& e) {
    for (int i = 0; i < StartUpPictureCount; ++i)
        if (StartUpPictures[i].Container == e.Container && StartUpPictures[i].Index == e.Index) return true;
    return false;
}

} // namespace

TEST_F(StartUpLoading, LoadingTableMatchesTheCatalogue) {
    std::set<int> files;
    for (int i = 0; i < StartUpPictureCount; ++i) {
        const TStartUpPicture& row = StartUpPictures[i];
        const TPictureEntry* e = FindPicture(row.Container, row.Index);
        ASSERT_NE(e, nullptr) << row.File;
        EXPECT_EQ(e->DataFile, row.File) << Describe(*e);
        // insert reports false in second when the number is already in the set, which catches two
        // rows naming one file.
        EXPECT_TRUE(files.insert(row.File).second) << "loaded twice: " << row.File;
    }
    // Every container item with a file is loaded here, but the stage pictures (data 6), which the
    // main menu's loading puts in.
    for (const auto& e : PictureCatalogue) {
        if (e.Container == TPictureContainer::None || e.DataFile <= 0) continue;
        // Comparing the two truths checks both directions: an item missing from the table fails,
        // and so does a data 6 item that has slipped into it.
        EXPECT_EQ(LoadedAtStartUp(e), e.DataFile != 6) << Describe(e);
    }
    EXPECT_EQ(StartUpPictures[0].File, 69); // the logo is read first
}

TEST_F(StartUpLoading, FormAndInitWindowsFillEveryItemTheGameDraws) {
    // The result is the number of form pictures that could not be read.
    EXPECT_EQ(form_.LoadFormPictures(), 0);
    for (const auto& e : PictureCatalogue) {
        if (e.Container == TPictureContainer::None) continue;
        const TImageItem& item = Item(e);
        EXPECT_EQ(item.Name, e.Name);
        EXPECT_EQ(item.PatternWidth, e.PatternWidth) << Describe(e);
        EXPECT_EQ(item.PatternHeight, e.PatternHeight) << Describe(e);
        // Alpha and Mask items must not be marked Transparent, since colour keying applies only to
        // these three keys.
        const bool keyed =
            e.Key == TPictureKey::Magenta || e.Key == TPictureKey::Black || e.Key == TPictureKey::White;
        EXPECT_EQ(item.Transparent, keyed) << Describe(e);
        if (e.DataFile == FromForm) {
            EXPECT_EQ(item.Picture.Width(), e.Width) << Describe(e);
        }
        if (e.DataFile > 0) {
            // Proves that the sizes checked after InitWindows come from its own loading and were
            // not there already.
            EXPECT_TRUE(item.Picture.Empty()) << "filled before InitWindows: " << Describe(e);
        }
    }
    // The top byte is masked off so that only the 24-bit colour is compared.
    EXPECT_EQ(Item(TPictureContainer::ImageList, 1).TransparentColor & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(Item(TPictureContainer::WinImagesList, 61).TransparentColor & 0xFFFFFF, 0xFFFFFFu);

    windows_.InitWindows();
    for (const auto& e : PictureCatalogue) {
        if (e.Container == TPictureContainer::None || e.DataFile == RunTime || e.DataFile == 6) continue;
        const TImageItem& item = Item(e);
        EXPECT_EQ(item.Picture.Width(), e.Width) << Describe(e);
        EXPECT_EQ(item.Picture.Height(), e.Height) << Describe(e);
        if (e.PatternWidth > 0) {
            // The item's own count is held against the catalogue's, so a wrong picture size or
            // pattern size shows up here.
            EXPECT_EQ(item.PatternCount(), e.FrameCount()) << Describe(e);
        }
    }
    // Loaded pictures are those of their files, pixel for pixel.
    const TPictureEntry& bombs = *FindPicture(TPictureContainer::ImageList, 12);
    // The item was loaded from the test's copy, while the expected pixels are decoded afresh from
    // the built folder.
    EXPECT_EQ(Item(bombs).Picture.Pixels(), ReadProgramPicture(bombs).Pixels());
}

TEST_F(StartUpLoading, UnreadableFileLeavesItsItemAsTheFormHadIt) {
    using C = TPictureContainer;
    struct Case {
        const char* what;
        int file;
        C container;
        int index;
    };
    // data11 follows data10 in the table: its item must not get data10's picture.
    const Case cases[] = {
        {"missing after a good file", 11, C::ImageList, 10},
        {"cut short", 27, C::ImageList, 12},
        {"missing help page", 46, C::PngImageCollection, 15},
        {"missing first file", 69, C::WinImagesList, 86},
    };
    form_.LoadFormPictures();
    common_.OpenErrorLog();
    // A 3 x 2 picture in its own colour stands in for what the form had. An item that is cleared,
    // or given a neighbour's picture, no longer matches it.
    const TSurface sentinel(3, 2, MakePixel(1, 2, 3));
    for (const auto& c : cases) {
        Item(c.container, c.index).Picture = sentinel;
        const std::string path = Folder.Path("data/data" + std::to_string(c.file) + ".dtx");
        // Cutting to 200 bytes leaves a file that can still be opened but has too little data,
        // unlike the others, which are not there at all.
        if (c.file == 27) {
            std::filesystem::resize_file(path, 200);
        } else {
            std::filesystem::remove(path);
        }
    }
    windows_.InitWindows();
    for (const auto& c : cases) {
        const TSurface& picture = Item(c.container, c.index).Picture;
        EXPECT_EQ(picture.Width(), 3) << c.what;
        EXPECT_EQ(picture.Pixels(), sentinel.Pixels()) << c.what;
    }
    // Each failure is in the error log under the file's name.
    auto logged = [&](const std::string& text) {
        for (const std::string& line : common_.ErrorLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("LoadDIBFromFile, data\\data11.dtx"));
    EXPECT_TRUE(logged("LoadDIBFromFile, data\\data27.dtx"));
    EXPECT_TRUE(logged("LoadDIBFromFile, data\\data69.dtx"));
    // The help page is a PNG and its failure is logged under InitWindows, where the bitmaps use
    // LoadDIBFromFile.
    EXPECT_TRUE(logged("InitWindows, data\\data46.dtx"));
    // The good file read just before the missing one must not be blamed for it.
    EXPECT_FALSE(logged("data\\data10.dtx"));
    // The files around them load as usual.
    EXPECT_EQ(Item(C::ImageList, 7).Picture.Width(), 1224);
    EXPECT_EQ(Item(C::ImageList, 13).Picture.Width(), 288);
    EXPECT_EQ(Item(C::PngImageCollection, 16).Picture.Width(), 644);
    EXPECT_EQ(Item(C::WinImagesList, 61).Picture.Width(), 686);
}

TEST_F(StartUpLoading, MissingFormPicturesAreCountedAndLeaveTheItemEmpty) {
    std::filesystem::remove_all(Folder.Path("Form/Flare"));
    int flarePictures = 0;
    // The expected count is taken from the catalogue, so it stays right when Flare pictures are
    // added or removed.
    for (const auto& e : PictureCatalogue)
        if (e.Container == TPictureContainer::Flare && e.DataFile == FromForm) ++flarePictures;
    EXPECT_EQ(form_.LoadFormPictures(), flarePictures);
    EXPECT_TRUE(Item(TPictureContainer::Flare, 2).Picture.Empty());
    // The name is set even though the picture is missing, and the item in another container still
    // gets its picture, so one failure does not stop the loading.
    EXPECT_EQ(Item(TPictureContainer::Flare, 2).Name, "Lighting");
    EXPECT_FALSE(Item(TPictureContainer::ImageList, 2).Picture.Empty());
}
