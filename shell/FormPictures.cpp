// The pictures built into the main form: as the form is created every item of its five
// containers gets its name, frame size and transparency, and the items the form carries get
// their pictures (the program folder's "Form" pictures). Items filled later, at start-up or
// while the game runs, keep their settings and wait for their picture.
#include <exception>

#include "core/CommonUnit.h"
#include "platform/Files.h"
#include "platform/PicturePrefetch.h"
#include "shell/Main.h"
#include "shell/PictureCatalogue.h"
#include "windows/GameWindowsUnit.h"

namespace {

void SetUpItem(TImageItem& item, const TPictureEntry& e) {
    item.Name = e.Name;
    item.PatternWidth = e.PatternWidth;
    item.PatternHeight = e.PatternHeight;
    switch (e.Key) {
    case TPictureKey::Magenta:
        item.Transparent = true;
        item.TransparentColor = MakePixel(255, 0, 255);
        break;
    case TPictureKey::Black:
        item.Transparent = true;
        item.TransparentColor = MakePixel(0, 0, 0);
        break;
    case TPictureKey::White:
        item.Transparent = true;
        item.TransparentColor = MakePixel(255, 255, 255);
        break;
    case TPictureKey::Opaque:
    case TPictureKey::Alpha:
    case TPictureKey::Mask:
        item.Transparent = false;
        break;
    }
}

} // namespace

TImageList& TMainForm::PictureContainer(TPictureContainer container) {
    switch (container) {
    case TPictureContainer::ImageList:
        return ImageList;
    case TPictureContainer::Flare:
        return Flare;
    case TPictureContainer::WinImagesList:
        return WinImagesList;
    case TPictureContainer::DigitsPngImageList:
        return DigitsPngImageList;
    case TPictureContainer::PngImageCollection:
        return PngImageCollection;
    case TPictureContainer::None:
        break;
    }
    throw GraphicsError("no picture container");
}

// Every picture file the start reads before the first frame, in the order its steps read them:
// the form's own pictures, the board-up mask (InitGame), the start-up table (InitWindows) and
// the main menu's background (the first display initialisation). A file left off only loses
// its head start; one listed that the start does not read is decoded for nothing.
void TMainForm::StartPicturePrefetch() {
    std::vector<TPrefetchFile> files;
    for (const TPictureEntry& e : PictureCatalogue)
        if (e.Container != TPictureContainer::None && e.DataFile == FromForm)
            files.push_back({FormPictureFileName(e), TPrefetchKind::Png});
    files.push_back({"data\\data12.dtx", TPrefetchKind::Bitmap});
    for (int i = 0; i < StartUpPictureCount; ++i) {
        const TStartUpPicture& p = StartUpPictures[i];
        const bool png = p.Container == TPictureContainer::PngImageCollection;
        files.push_back({StartUpPictureFileName(p), png ? TPrefetchKind::Png : TPrefetchKind::Bitmap});
    }
    files.push_back({"data\\data7.dtx", TPrefetchKind::Bitmap});
    InstallPicturePrefetch(std::make_unique<TPicturePrefetch>(AppPath, std::move(files)));
}

int TMainForm::LoadFormPictures() {
    int missing = 0;
    for (const TPictureEntry& e : PictureCatalogue) {
        if (e.Container == TPictureContainer::None) continue;
        TImageItem& item = PictureContainer(e.Container)[e.Index];
        SetUpItem(item, e);
        if (e.DataFile != FromForm) continue;
        try {
            const std::string name = FormPictureFileName(e);
            item.Picture = LoadPngFilePrefetched(name, ResolvePath(AppPath, name));
        } catch (const std::exception&) {
            // Nothing is logged yet at this point of the start; drawing the empty item fails
            // and is logged where it is drawn.
            ++missing;
        }
    }
    return missing;
}
