// Pictures still to be painted: a plain panel of the right size and key.
#include <cstdlib>

#include "shell/PictureCatalogue.h"
#include "tools/picgen/Painters.h"
#include "tools/picgen/Palette.h"

namespace picgen {
namespace {
TSurface Placeholder(TPictureContainer c, int index) {
    const TPictureEntry* e = FindPicture(c, index);
    if (e == nullptr) return TSurface(1, 1);
    const bool mask = e->Key == TPictureKey::Mask;
    TSurface s(e->Width, e->Height, mask ? KeyBlack : MakePixel(60, 70, 90));
    // Pictures with none of the keys tested below keep this grey ring. For the others the
    // one-pixel ring takes the key colour, or zero alpha, while the body colour matches none of
    // the keys; a mask is black inside a white ring.
    TPixel ring = MakePixel(150, 160, 180);
    if (e->Key == TPictureKey::Magenta) ring = KeyMagenta;
    if (e->Key == TPictureKey::White || mask) ring = KeyWhite;
    if (e->Key == TPictureKey::Black) ring = KeyBlack;
    if (e->Key == TPictureKey::Alpha) ring = MakePixel(0, 0, 0, 0);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (x == 0 || y == 0 || x == s.Width() - 1 || y == s.Height() - 1) s.Row(y)[x] = ring;
    return s;
}
constexpr auto IL = TPictureContainer::ImageList;
constexpr auto FL = TPictureContainer::Flare;
constexpr auto WIN = TPictureContainer::WinImagesList;
constexpr auto DIG = TPictureContainer::DigitsPngImageList;
constexpr auto PNG = TPictureContainer::PngImageCollection;
constexpr auto FILE_ = TPictureContainer::None;
} // namespace

TSurface PaintCheckTick() {
    return Placeholder(PNG, 8);
}
TSurface PaintSliderKnob() {
    return Placeholder(PNG, 9);
}
TSurface PaintHelpCheckBox(bool ticked) {
    return Placeholder(PNG, ticked ? 10 : 11);
}
// The text is ignored, so captions all look the same here.
TSurface PaintHelpCaption(const std::string&) {
    return Placeholder(PNG, 12);
}
// Pages 0 to 3 map to entries 14 to 17.
TSurface PaintHelpPage(int page) {
    return Placeholder(PNG, 14 + page);
}
// Pages count from 1, giving 30 for the first; 0 would land on 29, the hover cursor.
TSurface PaintOptionsPage(int page) {
    return Placeholder(PNG, 29 + page);
}
TSurface PaintCursorArrow(bool hover) {
    return Placeholder(PNG, hover ? 29 : 28);
}
TSurface PaintMouseCursor() {
    return Placeholder(WIN, 83);
}
TSurface PaintMouseCursorShadow() {
    return Placeholder(WIN, 84);
}
// Kinds 1 to 8 map to entries 32 to 39.
TSurface PaintCup(int kind) {
    return Placeholder(PNG, 31 + kind);
}
TSurface PaintHint(int which) {
    return Placeholder(WIN, 80 + which);
}

TSurface PaintLogo() {
    return Placeholder(WIN, 86);
}
TSurface PaintMenuBackdrop() {
    return Placeholder(FILE_, 7);
}
TSurface PaintLoadingBar(bool filled) {
    return Placeholder(WIN, filled ? 3 : 4);
}
// Three looks in a row per button, from entry 5: item 4 with look 2 gives 5 + 12 + 2 = 19, the
// last before the name block at 20. A look above 2 would run into the next button.
TSurface PaintMenuButton(int item, int look) {
    return Placeholder(WIN, 5 + item * 3 + look);
}
TSurface PaintEnterNameBlock() {
    return Placeholder(WIN, 20);
}
TSurface PaintChooseListBlock() {
    return Placeholder(WIN, 21);
}
TSurface PaintSavedNameBlock() {
    return Placeholder(WIN, 22);
}
TSurface PaintEnterButton() {
    return Placeholder(WIN, 23);
}
TSurface PaintDeletePlayerButton() {
    return Placeholder(WIN, 24);
}
TSurface PaintNameBackButton(bool lit) {
    return Placeholder(WIN, lit ? 26 : 25);
}
TSurface PaintSavedNameLight() {
    return Placeholder(WIN, 85);
}
TSurface PaintLevelPackBackdrop() {
    return Placeholder(FILE_, 5);
}
TSurface PaintLevelPackButton(const std::string&, bool) {
    return Placeholder(WIN, 27);
}
TSurface PaintCellBorderMask() {
    return Placeholder(WIN, 34);
}
// Sides 0 to 3 map to entries 35 to 38, right before the stage pictures at 39.
TSurface PaintCellLid(int side) {
    return Placeholder(WIN, 35 + side);
}
TSurface PaintStagePictures() {
    return Placeholder(WIN, 39);
}
// The digits are stored as 1 to 9 and then 0, so digit 1 is entry 0 and digit 0 is entry 9.
TSurface PaintCellDigit(int digit) {
    return Placeholder(DIG, digit == 0 ? 9 : digit - 1);
}

} // namespace picgen
