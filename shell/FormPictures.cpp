// The pictures built into the main form: as the form is created every item of its five
// containers gets its name, frame size and transparency, and the items the form carries get
// their pictures (the program folder's "Form" pictures). Items filled later, at start-up or
// while the game runs, keep their settings and wait for their picture.
#include <exception>

#include "core/CommonUnit.h"
#include "platform/Files.h"
#include "shell/Main.h"
#include "shell/PictureCatalogue.h"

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

int TMainForm::LoadFormPictures() {
    int missing = 0;
    for (const TPictureEntry& e : PictureCatalogue) {
        if (e.Container == TPictureContainer::None) continue;
        TImageItem& item = PictureContainer(e.Container)[e.Index];
        SetUpItem(item, e);
        if (e.DataFile != FromForm) continue;
        try {
            item.Picture = LoadPngFile(ResolvePath(AppPath, FormPictureFileName(e)));
        } catch (const std::exception&) {
            // Nothing is logged yet at this point of the start; drawing the empty item fails
            // and is logged where it is drawn.
            ++missing;
        }
    }
    return missing;
}
