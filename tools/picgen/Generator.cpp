/*
 * Paints the pictures of the catalogue and packs them as named files in memory, which a separate
 * step writes to disk. GeneratePictureFiles drives the work: PaintPicture picks a painter by
 * container and index, the result is checked against the catalogue's size and then encoded as PNG
 * or DTX. Two of the pictures are also kept to work out the stamp positions that uncover the
 * finale, and the preferences pictures follow at the end. An index without a painter or a picture
 * of the wrong size throws std::logic_error, so the run stops before a file list is returned.
 */
#include "tools/picgen/Generator.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/Files.h"
#include "tools/picgen/Painters.h"

namespace picgen {

namespace {

// Maps an index to its painter. Runs of four are passed on as 1 to 4: index 14, for example, is
// bomb strip 3. Indices 0, 11, 41 and 42 have no painter and throw if the catalogue asks for them.
TSurface PaintImageListItem(int i) {
    // Unlike the runs of four below, the rhombs are passed on counted from 0.
    if (i >= 1 && i <= 6) return PaintRhomb(i - 1);
    if (i == 7) return PaintExplosionStrip(false);
    if (i == 8) return PaintScoreDigits();
    if (i == 9) return PaintPlusChar();
    if (i == 10) return PaintExplosionStrip(true);
    if (i >= 12 && i <= 15) return PaintBombStrip(i - 11);
    if (i >= 16 && i <= 19) return PaintMttStrip(i - 15);
    if (i >= 20 && i <= 23) return PaintTargetRhomb(i - 19);
    if (i >= 24 && i <= 27) return PaintMttBombStrip(i - 23);
    if (i >= 28 && i <= 31) return PaintArmouredRhomb(i - 27);
    if (i == 32) return PaintSolidRhomb();
    if (i == 33) return PaintBigBanner("GAME OVER", 360, 90, true);
    if (i >= 34 && i <= 37) return PaintClonerStrip(i - 33);
    if (i == 38) return PaintSawDisk();
    if (i == 39) return PaintSawHub();
    if (i == 40) return PaintRhombMask();
    if (i == 43) return PaintMttClear();
    // Items 44 to 46 share their words and sizes with items 0 to 2 of PaintPngItem. Only the last
    // argument differs, so a change to one set usually belongs in the other too.
    if (i == 44) return PaintBigBanner("LEVEL COMPLETE", 340, 64, true);
    if (i == 45) return PaintLivesText("LIVES LEFT", 200, true);
    if (i == 46) return PaintLivesText("LIFE LEFT", 180, true);
    // The other calls to this painter, for digits 1 to 5, are in PaintPngItem.
    if (i == 47) return PaintLivesDigits(true, 0);
    if (i == 48) return PaintCounterBar(false);
    if (i == 49) return PaintCounterBar(true);
    if (i >= 50 && i <= 53) return PaintProtector(i - 49);
    if (i >= 54 && i <= 57) return PaintProtectorBigDisk(i - 53);
    if (i >= 58 && i <= 61) return PaintProtectorSmallDisk(i - 57);
    if (i == 62) return PaintDiskShadow();
    // GeneratePictureFiles also takes this picture, by its index, as the brush for the finale
    // points. Moving it means changing the index there as well.
    if (i == 63) return PaintExplosionMask();
    throw std::logic_error("no painter for ImageList " + std::to_string(i));
}

// Single pictures are matched in the switch, and the two runs of four are handled after it.
// Indices 1, 10 and 11 have no painter.
TSurface PaintFlareItem(int i) {
    switch (i) {
    case 0:
        return PaintFlash();
    case 2:
        return PaintLightning();
    case 3:
        return PaintLightningGlow();
    case 4:
        return PaintLightningBigGlow();
    case 5:
        return PaintGlassSplinter();
    case 6:
        return PaintSplinterGlow();
    case 7:
        return PaintStarSplinter();
    case 8:
        return PaintBigExplosionStrip();
    case 9:
        return PaintArmourSplinters();
    case 20:
        return PaintExhaust();
    case 21:
        return PaintProtectorGlowDot();
    case 22:
        return PaintFireballTrail();
    default:
        break;
    }
    // Both runs pass on 1 to 4, so 12 and 16 are the glow and the circle of the same colour.
    if (i >= 12 && i <= 15) return PaintCloningGlow(i - 11);
    if (i >= 16 && i <= 19) return PaintCloningCircle(i - 15);
    throw std::logic_error("no painter for Flare " + std::to_string(i));
}

TSurface PaintWinItem(int i) {
    switch (i) {
    case 3:
        return PaintLoadingBar(true);
    case 4:
        return PaintLoadingBar(false);
    case 20:
        return PaintEnterNameBlock();
    case 21:
        return PaintChooseListBlock();
    case 22:
        return PaintSavedNameBlock();
    case 23:
        return PaintEnterButton();
    case 24:
        return PaintDeletePlayerButton();
    case 25:
        return PaintNameBackButton(false);
    case 26:
        return PaintNameBackButton(true);
    case 27:
        // The three packs come twice, first with false and then with true, in the same order. BACK
        // exists only with true.
        return PaintLevelPackButton("EASY", false);
    case 28:
        return PaintLevelPackButton("NORMAL", false);
    case 29:
        return PaintLevelPackButton("HARD", false);
    case 30:
        return PaintLevelPackButton("EASY", true);
    case 31:
        return PaintLevelPackButton("NORMAL", true);
    case 32:
        return PaintLevelPackButton("HARD", true);
    case 33:
        return PaintLevelPackButton("BACK", true);
    case 34:
        return PaintCellBorderMask();
    case 35:
        return PaintCellLid(0);
    case 36:
        return PaintCellLid(1);
    case 37:
        return PaintCellLid(2);
    case 38:
        return PaintCellLid(3);
    case 39:
        return PaintStagePictures();
    case 42:
        // The lit forms of these three buttons are 42, 43 and 45; their normal forms, with the
        // same sizes, are 78 to 80.
        return PaintButton("YES", 61, 28, ButtonLook::Lit);
    case 43:
        return PaintButton("NO", 61, 28, ButtonLook::Lit);
    case 45:
        return PaintButton("OK", 61, 28, ButtonLook::Lit);
    case 47:
        return PaintOptionsWindow();
    case 48:
        return PaintButton("DONE", 81, 29, ButtonLook::Lit);
    case 49:
        return PaintHighScoresWindow();
    case 50:
        return PaintButton("OK", 89, 31, ButtonLook::Lit);
    case 51:
        return PaintButton("CLEAR", 89, 31, ButtonLook::Lit);
    case 53:
        return PaintContinueWindow();
    case 54:
        return PaintGameMenuWindow();
    case 55:
        return PaintButton("HELP", 181, 31, ButtonLook::Lit);
    case 56:
        return PaintButton("OPTIONS", 181, 31, ButtonLook::Lit);
    case 57:
        return PaintButton("QUIT TO MAIN MENU", 181, 31, ButtonLook::Lit);
    case 58:
        return PaintButton("QUIT GAME", 181, 31, ButtonLook::Lit);
    case 59:
        return PaintButton("CONTINUE", 181, 31, ButtonLook::Lit);
    case 60:
        return PaintStageCompleteWindow();
    case 61:
        return PaintHelpWindow();
    case 62:
        // The help buttons come in pairs, the normal look first and the lit one straight after.
        return PaintHelpButton("NEXT", ButtonLook::Normal);
    case 63:
        return PaintHelpButton("NEXT", ButtonLook::Lit);
    case 64:
        return PaintHelpButton("CREDITS", ButtonLook::Normal);
    case 65:
        return PaintHelpButton("CREDITS", ButtonLook::Lit);
    case 66:
        return PaintHelpButton("CLOSE", ButtonLook::Normal);
    case 67:
        return PaintHelpButton("CLOSE", ButtonLook::Lit);
    case 76:
        return PaintCongratulationsWindow();
    case 77:
        return PaintDialogWindow();
    case 78:
        return PaintButton("YES", 61, 28, ButtonLook::Normal);
    case 79:
        return PaintButton("NO", 61, 28, ButtonLook::Normal);
    case 80:
        return PaintButton("OK", 61, 28, ButtonLook::Normal);
    case 81:
        return PaintHint(1);
    case 82:
        return PaintHint(2);
    case 83:
        return PaintMouseCursor();
    case 84:
        return PaintMouseCursorShadow();
    case 85:
        return PaintSavedNameLight();
    case 86:
        return PaintLogo();
    default:
        break;
    }
    // Fifteen pictures, three in a row for each of five buttons. Index 12 gives 7 / 3 = 2 and 7 %
    // 3 = 1: button 2, picture 1.
    if (i >= 5 && i <= 19) return PaintMenuButton((i - 5) / 3, (i - 5) % 3);
    throw std::logic_error("no painter for WinImagesList " + std::to_string(i));
}

TSurface PaintPngItem(int i) {
    switch (i) {
    case 0:
        // The first three items repeat banners of the ImageList with the last argument false.
        return PaintBigBanner("LEVEL COMPLETE", 340, 64, false);
    case 1:
        return PaintLivesText("LIVES LEFT", 200, false);
    case 2:
        return PaintLivesText("LIFE LEFT", 180, false);
    case 8:
        return PaintCheckTick();
    case 9:
        return PaintSliderKnob();
    case 10:
        return PaintHelpCheckBox(true);
    case 11:
        return PaintHelpCheckBox(false);
    case 12:
        return PaintHelpCaption("Show this help at the start of every new game");
    case 13:
        return PaintHelpCaption("Show help when a new game starts");
    case 14:
        return PaintHelpPage(0);
    case 15:
        return PaintHelpPage(1);
    case 16:
        return PaintHelpPage(2);
    case 17:
        return PaintHelpPage(3);
    case 18:
        return PaintPause();
    case 19:
        return PaintMessage("Your game is saved and can be continued later.", 248, 44, 14);
    case 20:
        return PaintWord("Difficulty:", 170, 32, 20, false);
    case 21:
        return PaintWord("EASY", 87, 32, 20, true);
    case 22:
        return PaintWord("NORMAL", 111, 32, 20, true);
    case 23:
        return PaintWord("HARD", 87, 32, 20, true);
    case 24:
        return PaintMessage("Are you sure you want to quit?", 266, 48, 17);
    case 25:
        return PaintMessage("Are you sure you want to delete this player?", 264, 60, 17);
    case 26:
        return PaintMessage("Clear the high score list?", 228, 60, 17);
    case 27:
        return PaintMessage("The player list is full (9 players). Delete a player to add a new one.", 214, 80,
                            15);
    case 28:
        return PaintCursorArrow(false);
    case 29:
        return PaintCursorArrow(true);
    case 30:
        // Options pages are numbered from 1, while the help pages above count from 0.
        return PaintOptionsPage(1);
    case 31:
        return PaintOptionsPage(2);
    default:
        break;
    }
    // Indices 3 to 7 stand for 1 to 5, and 32 to 39 below for cups 1 to 8.
    if (i >= 3 && i <= 7) return PaintLivesDigits(false, i - 2);
    if (i >= 32 && i <= 39) return PaintCup(i - 31);
    throw std::logic_error("no painter for PngImageCollection " + std::to_string(i));
}

TSurface PaintDataFile(int n) {
    // Here the index is the number of the data file itself. Files 1 to 4 hold backgrounds 0 to 3.
    if (n >= 1 && n <= 4) return PaintBackground(n - 1);
    if (n == 5) return PaintLevelPackBackdrop();
    if (n == 7) return PaintMenuBackdrop();
    if (n == 12) return PaintBoardUpMask();
    if (n == 67) return PaintFinalePicture();
    throw std::logic_error("no painter for data file " + std::to_string(n));
}

} // namespace

// The index is a position in PreferencesPictures. GeneratePictureFiles asks for each position in
// turn, so a new entry there needs a case here.
TSurface PaintPreferencesPicture(int index) {
    switch (index) {
    case PreferencesPic::Keyboard:
        return PaintPreferencesKeyboard();
    case PreferencesPic::Mouse:
        return PaintPreferencesMouse();
    case PreferencesPic::OkButton:
        return PaintPreferencesOkButton();
    default:
        break;
    }
    throw std::logic_error("no painter for preferences picture " + std::to_string(index));
}

// An index has meaning only together with its container: index 8 is a strip of explosion frames in
// Flare and a check tick among the PNG items.
TSurface PaintPicture(const TPictureEntry& e) {
    switch (e.Container) {
    case TPictureContainer::ImageList:
        return PaintImageListItem(e.Index);
    case TPictureContainer::Flare:
        return PaintFlareItem(e.Index);
    case TPictureContainer::WinImagesList:
        return PaintWinItem(e.Index);
    case TPictureContainer::DigitsPngImageList:
        // Digits are stored as 1 to 9 followed by 0, so index 0 is the digit 1 and index 9 is the
        // digit 0.
        return PaintCellDigit(e.Index == 9 ? 0 : e.Index + 1);
    case TPictureContainer::PngImageCollection:
        return PaintPngItem(e.Index);
    case TPictureContainer::None:
        return PaintDataFile(e.Index);
    }
    // Reached only by a container value outside the enumeration.
    throw std::logic_error("unknown container");
}

// Finds the top-left corners at which to stamp the brush over the painted part of the picture. A
// regular lattice does most of the work, a scan adds stamps for painted pixels it missed, and the
// list is then sorted and freed of duplicates.
std::vector<TPoint> FinalePoints(const TSurface& picture, const TSurface& brush) {
    const int W = picture.Width(), H = picture.Height();
    const int bw = brush.Width(), bh = brush.Height();
    // White counts as empty in the picture and black as solid in the brush. Alpha is ignored in
    // both.
    auto painted = [&](int x, int y) { return (picture.Row(y)[x] & 0xFFFFFF) != 0xFFFFFF; };
    auto inBrush = [&](int x, int y) { return (brush.Row(y)[x] & 0xFFFFFF) == 0; };

    // The bounds start inside out, so the first painted pixel sets all four. If maxX is still -1
    // afterwards, the picture is blank and no points are returned.
    int minX = W, minY = H, maxX = -1, maxY = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (painted(x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    std::vector<TPoint> points;
    if (maxX < 0) return points;

    // Turns a stamp's centre into its top-left corner and keeps the brush within the picture. The
    // inner max keeps the upper limit at 0 when the brush is the larger, since std::clamp needs a
    // range that is not reversed.
    auto clampPoint = [&](int cx, int cy) {
        return TPoint{std::clamp(cx - bw / 2, 0, std::max(0, W - bw)),
                      std::clamp(cy - bh / 2, 0, std::max(0, H - bh))};
    };
    // Tests the brush's whole rectangle, not its solid shape. A kept stamp may therefore add
    // nothing, but a stamp that would cover a painted pixel is not thrown away.
    auto windowPainted = [&](TPoint p) {
        for (int y = p.Y; y < std::min(H, p.Y + bh); ++y)
            for (int x = p.X; x < std::min(W, p.X + bw); ++x)
                if (painted(x, y)) return true;
        return false;
    };
    // A lattice of stamp centres 32 pixels apart: a brush that holds a disc of radius 24
    // covers the plane at that spacing.
    constexpr int Spacing = 32;
    // Centres start half a step in and run past the far edge. For rows 0 to 99 they are 16, 48, 80
    // and 112. The point furthest from four centres is 16 times the root of 2 away, about 22.6,
    // which is within the radius of 24.
    for (int cy = minY + Spacing / 2; cy < maxY + Spacing; cy += Spacing)
        for (int cx = minX + Spacing / 2; cx < maxX + Spacing; cx += Spacing) {
            const TPoint p = clampPoint(cx, cy);
            if (windowPainted(p)) points.push_back(p);
        }

    // Whatever the lattice missed (near the clamped borders) gets a stamp of its own.
    std::vector<std::uint8_t> covered(std::size_t(W) * std::size_t(H), 0);
    auto stamp = [&](TPoint p) {
        for (int j = 0; j < bh; ++j)
            for (int i = 0; i < bw; ++i) {
                const int x = p.X + i, y = p.Y + j;
                // Corners are never negative after clamping, so only the far edges need a check,
                // for a brush larger than the picture.
                if (x < W && y < H && inBrush(i, j))
                    covered[std::size_t(y) * std::size_t(W) + std::size_t(x)] = 1;
            }
    };
    // The lattice must be marked as covered before the scan, or the scan would stamp the whole
    // picture again.
    for (const TPoint& p : points)
        stamp(p);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (painted(x, y) && !covered[std::size_t(y) * std::size_t(W) + std::size_t(x)]) {
                const TPoint p = clampPoint(x, y);
                points.push_back(p);
                // Marking the new stamp at once lets it serve the missed pixels around it, so they
                // do not each add their own.
                stamp(p);
            }

    // Orders the stamps from top to bottom and left to right. It also brings equal points
    // together, which std::unique needs, as it removes only neighbours. Equal points arise when
    // clamping pulls different centres to the same corner.
    std::sort(points.begin(), points.end(),
              [](TPoint a, TPoint b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// Writes eight bytes a point, X and then Y, each with its lowest byte first whatever the machine:
// 300 becomes 44, 1, 0, 0. DecodeFinalePoints must follow any change to this layout.
std::vector<std::uint8_t> EncodeFinalePoints(const std::vector<TPoint>& points) {
    std::vector<std::uint8_t> out;
    out.reserve(points.size() * 8);
    auto put = [&](std::int32_t v) {
        // Shifting the unsigned form gives the same bytes for negative values as for any others.
        const auto u = std::uint32_t(v);
        for (int b = 0; b < 4; ++b)
            out.push_back(std::uint8_t((u >> (8 * b)) & 255));
    };
    for (const TPoint& p : points) {
        put(p.X);
        put(p.Y);
    }
    return out;
}

std::vector<TPoint> DecodeFinalePoints(const std::vector<std::uint8_t>& bytes) {
    std::vector<TPoint> points;
    auto get = [&](std::size_t at) {
        std::uint32_t u = 0;
        for (int b = 0; b < 4; ++b)
            u |= std::uint32_t(bytes[at + std::size_t(b)]) << (8 * b);
        return std::int32_t(u);
    };
    // Comparing at + 8 with the size, rather than subtracting 8 from it, keeps short input from
    // wrapping round. Leftover bytes that do not make a whole point are ignored.
    for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8)
        points.push_back({get(at), get(at + 4)});
    return points;
}

TDtxSignature GeneratedLetters(int fileNumber) {
    // Depends on the file number alone, so a file gets the same letters on each run. File 5 passes
    // 38 and 70.
    return DtxLetters(fileNumber * 7 + 3, fileNumber * 13 + 5);
}

std::vector<GeneratedFile> GeneratePictureFiles() {
    std::vector<GeneratedFile> files;
    // Filled while the catalogue is walked and used after it. Both entries must be in the
    // catalogue, or FinalePoints gets a default-made surface.
    TSurface finale, brush;
    for (const TPictureEntry& e : PictureCatalogue) {
        // Entries marked RunTime are not painted here and get no file.
        if (e.DataFile == RunTime) continue;
        TSurface picture = PaintPicture(e);
        if (picture.Width() != e.Width || picture.Height() != e.Height)
            throw std::logic_error(std::string("painted at the wrong size: ") + e.Name);
        if (e.Container == TPictureContainer::ImageList && e.Index == 63) brush = picture;
        if (e.Container == TPictureContainer::None && e.Index == 67) finale = picture;
        // The FromForm case comes first, because there DataFile is a marker and not a number to
        // build a file name from.
        if (e.DataFile == FromForm)
            files.push_back({FormPictureFileName(e), EncodePng(picture)});
        else if (e.IsPng())
            files.push_back({DataFileName(e.DataFile), EncodePng(picture)});
        else
            files.push_back({DataFileName(e.DataFile), EncodeDtx(picture, GeneratedLetters(e.DataFile))});
    }
    // Has to wait for the end of the loop, since the brush and the finale may come in any order.
    files.push_back({FinalePointsFileName, EncodeFinalePoints(FinalePoints(finale, brush))});
    for (std::size_t i = 0; i < PreferencesPictures.size(); ++i) {
        const TPreferencesPicture& p = PreferencesPictures[i];
        // The loop position doubles as the painter's index, so the order of PreferencesPictures
        // must agree with the PreferencesPic constants.
        const TSurface picture = PaintPreferencesPicture(int(i));
        if (picture.Width() != p.Width || picture.Height() != p.Height)
            throw std::logic_error(std::string("painted at the wrong size: ") + p.Name);
        files.push_back({p.File, EncodePng(picture)});
    }
    return files;
}

// Files are written one after another, so an exception part way leaves the earlier ones on disk.
void WriteGeneratedFiles(const std::string& folder, const std::vector<GeneratedFile>& files) {
    for (const GeneratedFile& f : files) {
        std::string rel = f.Name;
        // Names may use backslashes, which outside Windows would be an ordinary character in the
        // file name instead of a folder separator.
        std::replace(rel.begin(), rel.end(), '\\', '/');
        const std::filesystem::path path = std::filesystem::path(folder) / rel;
        // Existing folders are left as they are. A failure to create one throws.
        std::filesystem::create_directories(path.parent_path());
        WriteFileAtomic(path.string(), f.Bytes);
    }
}

} // namespace picgen
