// The game's pictures: every item of the main form's five picture containers and every picture
// file of the "data" folder, with its size, frame grid and transparency.
//
// One table serves three readers: the main form, which sets each item's pattern size and colour
// key at creation and loads the pictures built into it; the asset generator, which paints every
// entry at exactly this size; and the tests, which check the generated program folder against it.
// Header-only on purpose, so the generator can use it without linking the game.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/PictureItems.h"

// How an item's transparent pixels are marked.
enum class TPictureKey : std::uint8_t {
    // The key names the exact colour that counts as transparent. Most rhomb sprites and
    // highlighted buttons use this one, as magenta is a colour their artwork can do without.
    Magenta, // colour key (255, 0, 255)
    // Every row of the Flare container has this key. Black adds nothing when a picture is drawn
    // additively, so the same picture works in both ways of drawing. The two EXPLOS strips of
    // ImageList use it as well.
    Black,   // colour key (0, 0, 0): glows and fire on black, drawn additively or keyed
    // Used by the window bodies whose names begin with WIN_, by the score digits and their plus
    // sign, by the hint item and by the finale picture.
    White,   // colour key (255, 255, 255): pictures drawn onto white-keyed surfaces
    // Full-screen backdrops and the blocks of the name-entry screen are of this kind: they cover
    // their whole rectangle, so no colour in them is set aside.
    Opaque,  // no transparency
    // Each row of the two PNG containers has this key, and no row outside them does. No colour is
    // reserved; the transparency travels in the picture itself.
    Alpha,   // PNG with per-pixel alpha
    // Such a picture answers questions about points instead of being shown. Each main-menu
    // button's mask has the size of the button's normal and highlighted pictures, 318 x 84 for
    // Play Game, so a point inside the button has the same coordinates in all three. Smoothing or
    // recompressing a mask would change its exact colours.
    Mask,    // never drawn: only its exact black and its exact second colour count
};

// Where an item's picture comes from.
constexpr int FromForm = 0; // built into the main form ("Form\..." picture of the program folder)
// Negative, so it can be mistaken neither for FromForm (0) nor for a file number, which starts at
// 1. Two rows carry it: the 800 x 600 game field and the hint item. The hint item's size is 0 x 0
// because each hint brings its own; DrawHintBubble takes it from the hint's surface.
constexpr int RunTime = -1; // filled by the program while it runs; nothing to load

// A plain aggregate: the rows of the table fill the fields by position, so a field added or moved
// here changes the meaning of every row. It owns nothing; Name points to a string literal that
// lives as long as the program, and entries can be copied freely.
struct TPictureEntry {
    // None marks a picture file that no container holds, such as a stage background. Such rows are
    // left out of the compile-time check and are found by file number.
    TPictureContainer Container;
    // In the rows of Container None this repeats DataFile: the main menu backdrop has 7 in both.
    // That lets FindPicture use one search for both kinds of row.
    int Index; // item index in its container; the file number for Container None
    // More than a label: for a picture built into the form it is part of the file's name, so
    // renaming a row here means renaming its file in the program folder too.
    const char* Name;
    // For an animation this is the full strip and not one frame. BOMB_RED is 288 wide and holds
    // eight frames of 36.
    int Width;        // whole picture
    int Height;       // whole picture
    // Width and height are given together or are both 0. A strip's height equals its frame height
    // in each of the table's animations, so the frames lie in a single row from left to right.
    int PatternWidth; // frame size; 0 when the picture is one frame
    int PatternHeight;
    TPictureKey Key;
    // No file number occurs twice in the table, and the compile-time check does not look at this
    // field, so a new row needs a number picked with care. The numbers have gaps: no row uses 15,
    // 16, 18, 22 or 26.
    int DataFile; // FromForm, RunTime, or N for "data\dataN.dtx"

    // Counts whole frames only: both divisions drop a remainder, so a strip a few pixels too short
    // loses its last frame. EXPLOS_YELLOW gives 1224 / 72 = 17 columns times 72 / 72 = 1 row, so
    // 17 frames; LP_LEVIMAGES gives 1552 / 97 = 16.
    int FrameCount() const {
        // Keeps the divisions below from dividing by zero. A picture without a grid is one frame,
        // and so is the hint item, although its size is 0 x 0.
        if (PatternWidth <= 0 || PatternHeight <= 0) return 1;
        return (Width / PatternWidth) * (Height / PatternHeight);
    }
    // Tells how the picture is treated, not how its file is named: ROMB_RED answers false although
    // FormPictureFileName gives its path the ending .png. The file numbers 45 to 47 are the three
    // help pages. Their rows already lie in PngImageCollection, so in this table the container
    // test alone settles them.
    bool IsPng() const {
        return Container == TPictureContainer::DigitsPngImageList ||
               Container == TPictureContainer::PngImageCollection || (DataFile >= 45 && DataFile <= 47);
    }
};

namespace picture_catalogue_detail {
using C = TPictureContainer;
using K = TPictureKey;
// Short names that keep each row of the table on one line. They live in a namespace of their own
// and are brought in only inside the table's lambda, so files that include this header do not get
// them. The underscore keeps FILE_ apart from the C library's FILE.
constexpr C IL = C::ImageList, FL = C::Flare, WIN = C::WinImagesList, DIG = C::DigitsPngImageList,
            PNG = C::PngImageCollection, FILE_ = C::None;
// KM, KB, KW, KO and KA take the first letter of their key; Mask is written out because KM already
// means Magenta.
constexpr K KM = K::Magenta, KB = K::Black, KW = K::White, KO = K::Opaque, KA = K::Alpha, KMASK = K::Mask;
} // namespace picture_catalogue_detail

// clang-format off
inline constexpr auto PictureCatalogue = [] {
    using namespace picture_catalogue_detail;
    // to_array counts the rows, so adding one needs no size to be changed. The lambda runs at
    // compile time, and the inline constant is one object for the whole program. Rows may stand in
    // any order, as look-ups compare container and index. A new item needs an index constant below
    // its container's count; a strip also needs its frame size, or FrameCount will take it for one
    // picture.
    return std::to_array<TPictureEntry>({
    // ----- ImageList: the board and rhomb sprites -----
    {IL, ImageListPic::GameField, "GameField", 800, 600, 0, 0, KO, RunTime},
    {IL, ImageListPic::ROMB_NIL, "ROMB_NIL", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::ROMB_RED, "ROMB_RED", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::ROMB_BLUE, "ROMB_BLUE", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::ROMB_GREEN, "ROMB_GREEN", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::ROMB_YELLOW, "ROMB_YELLOW", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::ROMB_WHITE, "ROMB_WHITE", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::EXPLOS_YELLOW, "EXPLOS_YELLOW", 1224, 72, 72, 72, KB, 10},
    {IL, ImageListPic::SCORE_DIGITS, "SCORE_DIGITS", 160, 23, 16, 23, KW, FromForm},
    {IL, ImageListPic::PLUSCHAR, "PLUSCHAR", 16, 23, 0, 0, KW, FromForm},
    {IL, ImageListPic::EXPLOS_F_YELLOW, "EXPLOS_F_YELLOW", 1224, 72, 72, 72, KB, 11},
    {IL, ImageListPic::BOMB_RED, "BOMB_RED", 288, 36, 36, 36, KM, 27},
    {IL, ImageListPic::BOMB_BLUE, "BOMB_BLUE", 288, 36, 36, 36, KM, 28},
    {IL, ImageListPic::BOMB_GREEN, "BOMB_GREEN", 288, 36, 36, 36, KM, 29},
    {IL, ImageListPic::BOMB_YELLOW, "BOMB_YELLOW", 288, 36, 36, 36, KM, 30},
    {IL, ImageListPic::MTT_RHOMBRED, "MTT_RHOMBRED", 360, 36, 36, 36, KM, 31},
    {IL, ImageListPic::MTT_RHOMBBLUE, "MTT_RHOMBBLUE", 360, 36, 36, 36, KM, 32},
    {IL, ImageListPic::MTT_RHOMBGREEN, "MTT_RHOMBGREEN", 360, 36, 36, 36, KM, 33},
    {IL, ImageListPic::MTT_RHOMBYELLOW, "MTT_RHOMBYELLOW", 360, 36, 36, 36, KM, 34},
    {IL, ImageListPic::TRG_RHOMBRED, "TRG_RHOMBRED", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::TRG_RHOMBBLUE, "TRG_RHOMBBLUE", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::TRG_RHOMBGREEN, "TRG_RHOMBGREEN", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::TRG_RHOMBYELLOW, "TRG_RHOMBYELLOW", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::MTTBOMBRHOMBRED, "MTTBOMBRHOMBRED", 288, 36, 36, 36, KM, 35},
    {IL, ImageListPic::MTTBOMBRHOMBBLUE, "MTTBOMBRHOMBBLUE", 288, 36, 36, 36, KM, 36},
    {IL, ImageListPic::MTTBOMBRHOMBGREEN, "MTTBOMBRHOMBGREEN", 288, 36, 36, 36, KM, 37},
    {IL, ImageListPic::MTTBOMBRHOMBYELLOW, "MTTBOMBRHOMBYELLOW", 288, 36, 36, 36, KM, 38},
    {IL, ImageListPic::ARMOUREDRHOMB_RED, "ARMOUREDRHOMB_RED", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::ARMOUREDRHOMB_BLUE, "ARMOUREDRHOMB_BLUE", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::ARMOUREDRHOMB_GREEN, "ARMOUREDRHOMB_GREEN", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::ARMOUREDRHOMB_YELLOW, "ARMOUREDRHOMB_YELLOW", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::SOLIDRHOMB, "SOLIDRHOMB", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::GAMEOVERTEXT, "GAMEOVERTEXT", 360, 90, 0, 0, KM, FromForm},
    {IL, ImageListPic::CLONERRHOMB_RED, "CLONERRHOMB_RED", 432, 36, 36, 36, KM, 39},
    {IL, ImageListPic::CLONERRHOMB_BLUE, "CLONERRHOMB_BLUE", 432, 36, 36, 36, KM, 40},
    {IL, ImageListPic::CLONERRHOMB_GREEN, "CLONERRHOMB_GREEN", 432, 36, 36, 36, KM, 41},
    {IL, ImageListPic::CLONERRHOMB_YELLOW, "CLONERRHOMB_YELLOW", 432, 36, 36, 36, KM, 42},
    {IL, ImageListPic::SUPERRHOMB_DISK1, "SUPERRHOMB_DISK1", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::SUPERRHOMB_DISK2, "SUPERRHOMB_DISK2", 24, 24, 0, 0, KM, FromForm},
    {IL, ImageListPic::RHOMB_MASK, "RHOMB_MASK", 36, 36, 0, 0, KMASK, FromForm},
    {IL, ImageListPic::MTTRHOMB_CLEAR, "MTTRHOMB_CLEAR", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::LEVELCOMPLETETEXT, "LEVELCOMPLETETEXT", 340, 64, 0, 0, KM, FromForm},
    {IL, ImageListPic::LIVESLEFTTEXT, "LIVESLEFTTEXT", 200, 32, 0, 0, KM, FromForm},
    {IL, ImageListPic::LIVELEFTTEXT, "LIVELEFTTEXT", 180, 32, 0, 0, KM, FromForm},
    {IL, ImageListPic::LLDIGITS, "LLDIGITS", 80, 32, 16, 32, KM, FromForm},
    {IL, ImageListPic::SCALE_EMPTY, "SCALE_EMPTY", 40, 315, 0, 0, KM, 43},
    {IL, ImageListPic::SCALE_FULL, "SCALE_FULL", 40, 315, 0, 0, KM, 44},
    {IL, ImageListPic::PROTECTOR_RHOMB_RED, "PROTECTOR_RHOMB_RED", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::PROTECTOR_RHOMB_BLUE, "PROTECTOR_RHOMB_BLUE", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::PROTECTOR_RHOMB_GREEN, "PROTECTOR_RHOMB_GREEN", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::PROTECTOR_RHOMB_YELLOW, "PROTECTOR_RHOMB_YELLOW", 36, 36, 0, 0, KM, FromForm},
    {IL, ImageListPic::PROTECTOR_RHOMB_RED_bigdisk, "PROTECTOR_RHOMB_RED_bigdisk", 28, 28, 0, 0, KM, FromForm},
    {IL, ImageListPic::PROTECTOR_RHOMB_BLUE_bigdisk, "PROTECTOR_RHOMB_BLUE_bigdisk", 28, 28, 0, 0, KM, FromForm},
    {IL, ImageListPic::PROTECTOR_RHOMB_GREEN_bigdisk, "PROTECTOR_RHOMB_GREEN_bigdisk", 28, 28, 0, 0, KM, FromForm},
    {IL, ImageListPic::PROTECTOR_RHOMB_YELLOW_bigdisk, "PROTECTOR_RHOMB_YELLOW_bigdisk", 28, 28, 0, 0, KM, FromForm},
    {IL, ImageListPic::PROTECTOR_RHOMB_RED_smalldisk, "PROTECTOR_RHOMB_RED_smalldisk", 18, 18, 0, 0, KM, FromForm},
    {IL, ImageListPic::PROTECTOR_RHOMB_BLUE_smalldisk, "PROTECTOR_RHOMB_BLUE_smalldisk", 18, 18, 0, 0, KM, FromForm},
    {IL, ImageListPic::PROTECTOR_RHOMB_GREEN_smalldisk, "PROTECTOR_RHOMB_GREEN_smalldisk", 18, 18, 0, 0, KM, FromForm},
    {IL, ImageListPic::PROTECTOR_RHOMB_YELLOW_smalldisk, "PROTECTOR_RHOMB_YELLOW_smalldisk", 18, 18, 0, 0, KM, FromForm},
    {IL, ImageListPic::PROTECTOR_RHOMB_SMALLDISK_SHADOW, "PROTECTOR_RHOMB_SMALLDISK_SHADOW", 18, 18, 0, 0, KM, FromForm},
    {IL, ImageListPic::EXPL_MASK, "EXPL_MASK", 60, 60, 0, 0, KMASK, FromForm},

    // ----- Flare: glows, flares and fire, all on black -----
    {FL, FlarePic::Flare0, "Flare0", 160, 160, 0, 0, KB, 23},
    {FL, FlarePic::Lighting, "Lighting", 36, 72, 0, 0, KB, FromForm},
    {FL, FlarePic::LightingGlow, "LightingGlow", 36, 72, 0, 0, KB, FromForm},
    {FL, FlarePic::LightingBigGlow, "LightingBigGlow", 100, 130, 0, 0, KB, 24},
    {FL, FlarePic::MTTRhombSplinter, "MTTRhombSplinter", 12, 12, 0, 0, KB, FromForm},
    {FL, FlarePic::MTTRhombSplinterGlow, "MTTRhombSplinterGlow", 28, 28, 0, 0, KB, FromForm},
    {FL, FlarePic::TRGRhombSplinter, "TRGRhombSplinter", 14, 14, 0, 0, KB, FromForm},
    {FL, FlarePic::MTTBOMBRHOMB_EXPLOSION, "MTTBOMBRHOMB_EXPLOSION", 1404, 108, 108, 108, KB, 25},
    {FL, FlarePic::ARMOUREDRHOMBSPLINTER_YELLOW, "ARMOUREDRHOMBSPLINTER_YELLOW", 72, 18, 18, 18, KB, FromForm},
    {FL, FlarePic::CloningGlow_RED, "CloningGlow_RED", 36, 36, 0, 0, KB, FromForm},
    {FL, FlarePic::CloningGlow_BLUE, "CloningGlow_BLUE", 36, 36, 0, 0, KB, FromForm},
    {FL, FlarePic::CloningGlow_GREEN, "CloningGlow_GREEN", 36, 36, 0, 0, KB, FromForm},
    {FL, FlarePic::CloningGlow_YELLOW, "CloningGlow_YELLOW", 36, 36, 0, 0, KB, FromForm},
    {FL, FlarePic::CIRCLE_RED, "CIRCLE_RED", 36, 36, 0, 0, KB, FromForm},
    {FL, FlarePic::CIRCLE_BLUE, "CIRCLE_BLUE", 36, 36, 0, 0, KB, FromForm},
    {FL, FlarePic::CIRCLE_GREEN, "CIRCLE_GREEN", 36, 36, 0, 0, KB, FromForm},
    {FL, FlarePic::CIRCLE_YELLOW, "CIRCLE_YELLOW", 36, 36, 0, 0, KB, FromForm},
    {FL, FlarePic::EXHAUST, "EXHAUST", 36, 36, 0, 0, KB, FromForm},
    {FL, FlarePic::PROTECTOR_RHOMB_EXHAUST, "PROTECTOR_RHOMB_EXHAUST", 14, 14, 0, 0, KB, FromForm},
    {FL, FlarePic::PROTFB_EXHAUST, "PROTFB_EXHAUST", 18, 18, 0, 0, KB, FromForm},

    // ----- WinImagesList: screens, windows, buttons, hints and cursors -----
    {WIN, WinPic::FMW_Loading, "FMW_Loading", 273, 70, 0, 0, KM, 48},
    {WIN, WinPic::FMW_LoadingRed, "FMW_LoadingRed", 273, 70, 0, 0, KM, 49},
    {WIN, WinPic::FMW_PlayGameBTN_Normal, "FMW_PlayGameBTN_Normal", 318, 84, 0, 0, KM, 50},
    {WIN, WinPic::FMW_PlayGameBTN_HL, "FMW_PlayGameBTN_HL", 318, 84, 0, 0, KM, 51},
    {WIN, WinPic::FMW_PlayGameBTN_Mask, "FMW_PlayGameBTN_Mask", 318, 84, 0, 0, KMASK, 52},
    {WIN, WinPic::FMW_HelpBTN_Normal, "FMW_HelpBTN_Normal", 114, 122, 0, 0, KM, 53},
    {WIN, WinPic::FMW_HelpBTN_HL, "FMW_HelpBTN_HL", 114, 122, 0, 0, KM, 54},
    {WIN, WinPic::FMW_HelpBTN_Mask, "FMW_HelpBTN_Mask", 114, 122, 0, 0, KMASK, 55},
    {WIN, WinPic::FMW_QuitBTN_Normal, "FMW_QuitBTN_Normal", 112, 122, 0, 0, KM, 56},
    {WIN, WinPic::FMW_QuitBTN_HL, "FMW_QuitBTN_HL", 112, 122, 0, 0, KM, 57},
    {WIN, WinPic::FMW_QuitBTN_Mask, "FMW_QuitBTN_Mask", 112, 122, 0, 0, KMASK, 58},
    {WIN, WinPic::FMW_HighScoresBTN_Normal, "FMW_HighScoresBTN_Normal", 169, 239, 0, 0, KM, 59},
    {WIN, WinPic::FMW_HighScoresBTN_HL, "FMW_HighScoresBTN_HL", 169, 239, 0, 0, KM, 60},
    {WIN, WinPic::FMW_HighScoresBTN_Mask, "FMW_HighScoresBTN_Mask", 169, 239, 0, 0, KMASK, 61},
    {WIN, WinPic::FMW_OptionsBTN_Normal, "FMW_OptionsBTN_Normal", 167, 241, 0, 0, KM, 62},
    {WIN, WinPic::FMW_OptionsBTN_HL, "FMW_OptionsBTN_HL", 167, 241, 0, 0, KM, 63},
    {WIN, WinPic::FMW_OptionsBTN_Mask, "FMW_OptionsBTN_Mask", 167, 241, 0, 0, KMASK, 64},
    {WIN, WinPic::EnterYourNameBlock, "EnterYourNameBlock", 260, 76, 0, 0, KO, 65},
    {WIN, WinPic::OrChooseFromAListBlock, "OrChooseFromAListBlock", 260, 26, 0, 0, KO, FromForm},
    {WIN, WinPic::SavedNameBlock, "SavedNameBlock", 260, 46, 0, 0, KO, 66},
    {WIN, WinPic::EnterBtn, "EnterBtn", 54, 24, 0, 0, KM, FromForm},
    {WIN, WinPic::DelPlayerBtn, "DelPlayerBtn", 58, 29, 0, 0, KM, FromForm},
    {WIN, WinPic::BACKBTN_ENB, "BACKBTN_ENB", 100, 32, 0, 0, KO, FromForm},
    {WIN, WinPic::BACKBTN_HL_ENB, "BACKBTN_HL_ENB", 94, 26, 0, 0, KM, FromForm},
    {WIN, WinPic::EASYBTN, "EASYBTN", 112, 30, 0, 0, KM, FromForm},
    {WIN, WinPic::NORMALBTN, "NORMALBTN", 112, 30, 0, 0, KM, FromForm},
    {WIN, WinPic::HARDBTN, "HARDBTN", 112, 30, 0, 0, KM, FromForm},
    {WIN, WinPic::EASYBTN_HL, "EASYBTN_HL", 112, 30, 0, 0, KM, FromForm},
    {WIN, WinPic::NORMALBTN_HL, "NORMALBTN_HL", 112, 30, 0, 0, KM, FromForm},
    {WIN, WinPic::HARDBTN_HL, "HARDBTN_HL", 112, 30, 0, 0, KM, FromForm},
    {WIN, WinPic::BACKBTN_HL, "BACKBTN_HL", 112, 30, 0, 0, KM, FromForm},
    {WIN, WinPic::LP_BORDERMASK, "LP_BORDERMASK", 196, 198, 0, 0, KMASK, 13},
    {WIN, WinPic::LP_LID_UP, "LP_LID_UP", 54, 50, 0, 0, KM, FromForm},
    {WIN, WinPic::LP_LIP_RIGHT, "LP_LIP_RIGHT", 48, 60, 0, 0, KM, FromForm},
    {WIN, WinPic::LP_LID_DOWN, "LP_LID_DOWN", 56, 49, 0, 0, KM, FromForm},
    {WIN, WinPic::LP_LID_LEFT, "LP_LID_LEFT", 50, 62, 0, 0, KM, FromForm},
    {WIN, WinPic::LP_LEVIMAGES, "LP_LEVIMAGES", 1552, 96, 97, 96, KM, 6},
    {WIN, WinPic::YESBTN_HL, "YESBTN_HL", 61, 28, 0, 0, KM, FromForm},
    {WIN, WinPic::NOBTN_HL, "NOBTN_HL", 61, 28, 0, 0, KM, FromForm},
    {WIN, WinPic::OKBTN_HL, "OKBTN_HL", 61, 28, 0, 0, KM, FromForm},
    {WIN, WinPic::WIN_OPTIONS, "WIN_OPTIONS", 300, 345, 0, 0, KW, 17},
    {WIN, WinPic::DONEBTN_HL, "DONEBTN_HL", 81, 29, 0, 0, KM, FromForm},
    {WIN, WinPic::WIN_HIGHSCORES, "WIN_HIGHSCORES", 540, 490, 0, 0, KW, 9},
    {WIN, WinPic::OKBTN_HS_HL, "OKBTN_HS_HL", 89, 31, 0, 0, KM, FromForm},
    {WIN, WinPic::CLEARBTN_HL, "CLEARBTN_HL", 89, 31, 0, 0, KM, FromForm},
    {WIN, WinPic::WIN_CONTINUESAVEDGAME, "WIN_CONTINUESAVEDGAME", 296, 155, 0, 0, KW, 19},
    {WIN, WinPic::WIN_GAMEMENU, "WIN_GAMEMENU", 244, 244, 0, 0, KW, 20},
    {WIN, WinPic::HELPBTN_HL, "HELPBTN_HL", 181, 31, 0, 0, KM, FromForm},
    {WIN, WinPic::OPTIONSBTN_HL, "OPTIONSBTN_HL", 181, 31, 0, 0, KM, FromForm},
    {WIN, WinPic::QTMMBTN_HL, "QTMMBTN_HL", 181, 31, 0, 0, KM, FromForm},
    {WIN, WinPic::QUITGAMEBTN_HL, "QUITGAMEBTN_HL", 181, 31, 0, 0, KM, FromForm},
    {WIN, WinPic::CONTINUEBTN_HL, "CONTINUEBTN_HL", 181, 31, 0, 0, KM, FromForm},
    {WIN, WinPic::WIN_STAGECOMPLETE, "WIN_STAGECOMPLETE", 376, 350, 0, 0, KW, 21},
    {WIN, WinPic::WIN_HELP, "WIN_HELP", 686, 506, 0, 0, KW, 8},
    {WIN, WinPic::HELPNEXTBTN_NORMAL, "HELPNEXTBTN_NORMAL", 81, 29, 0, 0, KM, FromForm},
    {WIN, WinPic::HELPNEXTBTN_HL, "HELPNEXTBTN_HL", 81, 29, 0, 0, KM, FromForm},
    {WIN, WinPic::HELPCREDITSBTN_NORMAL, "HELPCREDITSBTN_NORMAL", 81, 29, 0, 0, KM, FromForm},
    {WIN, WinPic::HELPCREDITSBTN_HL, "HELPCREDITSBTN_HL", 81, 29, 0, 0, KM, FromForm},
    {WIN, WinPic::HELPCLOSEBTN_NORMAL, "HELPCLOSEBTN_NORMAL", 81, 29, 0, 0, KM, FromForm},
    {WIN, WinPic::HELPCLOSEBTN_HL, "HELPCLOSEBTN_HL", 81, 29, 0, 0, KM, FromForm},
    {WIN, WinPic::HINT_ITEM, "HINT_ITEM", 0, 0, 0, 0, KW, RunTime},
    {WIN, WinPic::WIN_CONGRATULATIONS, "WIN_CONGRATULATIONS", 364, 335, 0, 0, KW, 68},
    {WIN, WinPic::WIN_DIALOG, "WIN_DIALOG", 296, 180, 0, 0, KW, 14},
    {WIN, WinPic::YESBTN_NORMAL, "YESBTN_NORMAL", 61, 28, 0, 0, KM, FromForm},
    {WIN, WinPic::NOBTN_NORMAL, "NOBTN_NORMAL", 61, 28, 0, 0, KM, FromForm},
    {WIN, WinPic::OKBTN_NORMAL, "OKBTN_NORMAL", 61, 28, 0, 0, KM, FromForm},
    {WIN, WinPic::HINT1, "HINT1", 330, 90, 0, 0, KM, FromForm},
    {WIN, WinPic::HINT2, "HINT2", 320, 170, 0, 0, KM, FromForm},
    {WIN, WinPic::MCursor, "MCursor", 32, 32, 0, 0, KM, FromForm},
    {WIN, WinPic::MCursor_Shadow, "MCursor_Shadow", 32, 34, 0, 0, KM, FromForm},
    {WIN, WinPic::SavedNameBlock_LIGHT, "SavedNameBlock_LIGHT", 157, 27, 0, 0, KM, FromForm},
    {WIN, WinPic::OrvelLogo, "OrvelLogo", 800, 600, 0, 0, KO, 69},

    // ----- DigitsPngImageList: the level pack's cell numbers (item n-1 shows n, item 9 shows 0) -----
    {DIG, DigitsPic::digit_1, "digit_1", 41, 41, 0, 0, KA, FromForm},
    {DIG, DigitsPic::digit_2, "digit_2", 41, 41, 0, 0, KA, FromForm},
    {DIG, DigitsPic::digit_3, "digit_3", 41, 41, 0, 0, KA, FromForm},
    {DIG, DigitsPic::digit_4, "digit_4", 41, 41, 0, 0, KA, FromForm},
    {DIG, DigitsPic::digit_5, "digit_5", 41, 41, 0, 0, KA, FromForm},
    {DIG, DigitsPic::digit_6, "digit_6", 41, 41, 0, 0, KA, FromForm},
    {DIG, DigitsPic::digit_7, "digit_7", 41, 41, 0, 0, KA, FromForm},
    {DIG, DigitsPic::digit_8, "digit_8", 41, 41, 0, 0, KA, FromForm},
    {DIG, DigitsPic::digit_9, "digit_9", 41, 41, 0, 0, KA, FromForm},
    {DIG, DigitsPic::digit_0, "digit_0", 41, 41, 0, 0, KA, FromForm},

    // ----- PngImageCollection: pictures with their own alpha -----
    {PNG, PngPic::LevelComplete, "LevelComplete", 340, 64, 0, 0, KA, FromForm},
    {PNG, PngPic::LivesLeft, "LivesLeft", 200, 32, 0, 0, KA, FromForm},
    {PNG, PngPic::LifeLeft, "LifeLeft", 180, 32, 0, 0, KA, FromForm},
    {PNG, PngPic::LivesDigit1, "LivesDigit1", 16, 32, 0, 0, KA, FromForm},
    {PNG, PngPic::LivesDigit2, "LivesDigit2", 16, 32, 0, 0, KA, FromForm},
    {PNG, PngPic::LivesDigit3, "LivesDigit3", 16, 32, 0, 0, KA, FromForm},
    {PNG, PngPic::LivesDigit4, "LivesDigit4", 16, 32, 0, 0, KA, FromForm},
    {PNG, PngPic::LivesDigit5, "LivesDigit5", 16, 32, 0, 0, KA, FromForm},
    {PNG, PngPic::CheckTick, "CheckTick", 40, 38, 0, 0, KA, FromForm},
    {PNG, PngPic::SliderKnob, "SliderKnob", 16, 40, 0, 0, KA, FromForm},
    {PNG, PngPic::HelpBoxTicked, "HelpBoxTicked", 38, 34, 0, 0, KA, FromForm},
    {PNG, PngPic::HelpBoxEmpty, "HelpBoxEmpty", 38, 34, 0, 0, KA, FromForm},
    {PNG, PngPic::HelpCaptionLevelStart, "HelpCaptionLevelStart", 300, 40, 0, 0, KA, FromForm},
    {PNG, PngPic::HelpCaptionMenu, "HelpCaptionMenu", 300, 40, 0, 0, KA, FromForm},
    {PNG, PngPic::HelpPage1, "HelpPage1", 644, 368, 0, 0, KA, 45},
    {PNG, PngPic::HelpPage2, "HelpPage2", 644, 368, 0, 0, KA, 46},
    {PNG, PngPic::HelpPage3, "HelpPage3", 644, 368, 0, 0, KA, 47},
    {PNG, PngPic::CreditsPage, "CreditsPage", 644, 368, 0, 0, KA, FromForm},
    {PNG, PngPic::Pause, "Pause", 146, 62, 0, 0, KA, FromForm},
    {PNG, PngPic::QuitQuestionSaved, "QuitQuestionSaved", 248, 44, 0, 0, KA, FromForm},
    {PNG, PngPic::DifficultyLabel, "DifficultyLabel", 170, 32, 0, 0, KA, FromForm},
    {PNG, PngPic::DifficultyEasy, "DifficultyEasy", 87, 32, 0, 0, KA, FromForm},
    {PNG, PngPic::DifficultyNormal, "DifficultyNormal", 111, 32, 0, 0, KA, FromForm},
    {PNG, PngPic::DifficultyHard, "DifficultyHard", 87, 32, 0, 0, KA, FromForm},
    {PNG, PngPic::QuitQuestion, "QuitQuestion", 266, 48, 0, 0, KA, FromForm},
    {PNG, PngPic::DeletePlayerQuestion, "DeletePlayerQuestion", 264, 60, 0, 0, KA, FromForm},
    {PNG, PngPic::ClearScoresQuestion, "ClearScoresQuestion", 228, 60, 0, 0, KA, FromForm},
    {PNG, PngPic::PlayerListFull, "PlayerListFull", 214, 80, 0, 0, KA, FromForm},
    {PNG, PngPic::CursorArrow, "CursorArrow", 32, 32, 0, 0, KA, FromForm},
    {PNG, PngPic::CursorArrowHover, "CursorArrowHover", 32, 32, 0, 0, KA, FromForm},
    {PNG, PngPic::OptionsPage1, "OptionsPage1", 240, 190, 0, 0, KA, FromForm},
    {PNG, PngPic::OptionsPage2, "OptionsPage2", 240, 120, 0, 0, KA, FromForm},
    {PNG, PngPic::CupSmallBlue, "CupSmallBlue", 40, 40, 0, 0, KA, FromForm},
    {PNG, PngPic::CupSmallGreen, "CupSmallGreen", 40, 40, 0, 0, KA, FromForm},
    {PNG, PngPic::CupSmallYellow, "CupSmallYellow", 40, 40, 0, 0, KA, FromForm},
    {PNG, PngPic::CupSmallRed, "CupSmallRed", 40, 40, 0, 0, KA, FromForm},
    {PNG, PngPic::CupLargeBlue, "CupLargeBlue", 70, 50, 0, 0, KA, FromForm},
    {PNG, PngPic::CupLargeGreen, "CupLargeGreen", 70, 50, 0, 0, KA, FromForm},
    {PNG, PngPic::CupLargeYellow, "CupLargeYellow", 70, 50, 0, 0, KA, FromForm},
    {PNG, PngPic::CupLargeRed, "CupLargeRed", 70, 50, 0, 0, KA, FromForm},

    // ----- Picture files that no container holds -----
    {FILE_, 1, "Background stages 1-4", 800, 600, 0, 0, KO, 1},
    {FILE_, 2, "Background stages 5-8", 800, 600, 0, 0, KO, 2},
    {FILE_, 3, "Background stages 9-12", 800, 600, 0, 0, KO, 3},
    {FILE_, 4, "Background stages 13-16", 800, 600, 0, 0, KO, 4},
    {FILE_, 5, "Level pack backdrop", 800, 600, 0, 0, KO, 5},
    {FILE_, 7, "Main menu backdrop", 800, 600, 0, 0, KO, 7},
    {FILE_, 12, "Board-up mask", 504, 301, 0, 0, KMASK, 12},
    {FILE_, 67, "Finale picture", 800, 600, 0, 0, KW, 67},
    });
}();
// clang-format on

constexpr int ContainerCount(TPictureContainer c) {
    // The same counts with which the form's constructor sizes its containers, so an index that
    // passes the check below also exists in the running form. The switch has no default on purpose
    // of completeness: a compiler that warns about unhandled enumerators will point here when a
    // container is added.
    switch (c) {
    case TPictureContainer::ImageList:
        return ImageListCount;
    case TPictureContainer::Flare:
        return FlareCount;
    case TPictureContainer::WinImagesList:
        return WinImagesListCount;
    case TPictureContainer::DigitsPngImageList:
        return DigitsPngImageListCount;
    case TPictureContainer::PngImageCollection:
        return PngImageCollectionCount;
    // Loose files have no item list and therefore no count; they leave the switch and get 0.
    case TPictureContainer::None:
        break;
    }
    // With a count of 0, no index can pass a range test.
    return 0;
}

// Each item of a container lies inside it and has one row: a name given to the wrong row shows
// here, at compile time.
static_assert([] {
    // Compares each row with those before it. That is enough to meet every pair once, at the
    // moment the later row is reached. The work grows with the square of the number of rows, but
    // it is done by the compiler and costs nothing when the game runs.
    for (std::size_t i = 0; i < PictureCatalogue.size(); ++i) {
        const TPictureEntry& e = PictureCatalogue[i];
        // The Index of these rows is a file number, for instance 67 for the finale picture, and
        // has no container count to be measured against.
        if (e.Container == TPictureContainer::None) continue;
        // Stops the build when an index lies outside its container; a negative one is caught too.
        // Such an item would otherwise reach past the end of the container while the game runs.
        if (e.Index < 0 || e.Index >= ContainerCount(e.Container)) return false;
        // If a copied row keeps the index constant of its source, the later row finds the earlier
        // one here and the build fails. The same index in two different containers is allowed,
        // since both fields must match.
        for (std::size_t j = 0; j < i; ++j)
            if (PictureCatalogue[j].Container == e.Container && PictureCatalogue[j].Index == e.Index)
                return false;
    }
    // Reached when each contained row is in range and no two share an item. An item that has no
    // row at all also gets this far; FindPicture answers null for it.
    return true;
}());

// The point list of the finale picture, in the program folder.
inline const char* const FinalePointsFileName = "epf.dtx";

// The names double as folder names: FormPictureFileName puts them into the path below "Form", so a
// changed spelling here sends the look-up to another folder. The returned text is a literal and
// must not be freed.
inline const char* ContainerName(TPictureContainer c) {
    switch (c) {
    case TPictureContainer::ImageList:
        return "ImageList";
    case TPictureContainer::Flare:
        return "Flare";
    case TPictureContainer::WinImagesList:
        return "WinImagesList";
    case TPictureContainer::DigitsPngImageList:
        return "DigitsPngImageList";
    case TPictureContainer::PngImageCollection:
        return "PngImageCollection";
    case TPictureContainer::None:
        // None has no container name and takes the general answer below.
        break;
    }
    // The folder of the loose picture files. DataFileName writes that folder itself and does not
    // call this function, so the two have to be changed together.
    return "data";
}

// "data\dataN.dtx", as the game names its picture files.
inline std::string DataFileName(int number) {
    // The number is not padded: 7 gives data\data7.dtx, the menu background that DXDrawInitialize
    // loads, and 10 gives data\data10.dtx. Check DataFile first: FromForm (0) and RunTime (-1)
    // would also yield a name, but they do not stand for a numbered file.
    return "data\\data" + std::to_string(number) + ".dtx";
}

// The file of a picture built into the form: "Form\<container>\<index>-<name>.png".
inline std::string FormPictureFileName(const TPictureEntry& e) {
    // Meant for rows whose DataFile is FromForm. Other rows would get a well-formed path too, so
    // the caller has to make that distinction.
    std::string index = std::to_string(e.Index);
    // Pads to two digits: 5 becomes 05, while 12 stays as it is. An index of 100 or more would
    // keep its three digits and not be cut.
    if (index.size() < 2) index = "0" + index;
    // Item 0 of the digits container, digit_1, gives Form\DigitsPngImageList\00-digit_1.png. The
    // first piece is made a std::string because two plain character pointers cannot be joined with
    // +. The ending is .png for keyed pictures as well as for those with alpha.
    return std::string("Form\\") + ContainerName(e.Container) + "\\" + index + "-" + e.Name + ".png";
}

// Searches the rows from the top; the compile-time check guarantees at most one match within a
// container. The pointer leads into the constant table, so it stays valid for the whole run and
// must not be deleted. With Container None the index is a file number: 7 finds the main menu
// backdrop, but 10 finds nothing, because that file belongs to an ImageList item.
inline const TPictureEntry* FindPicture(TPictureContainer c, int index) {
    // The reference matters: with a copy as loop variable, the returned address would be that of a
    // local that is gone after the return.
    for (const auto& e : PictureCatalogue)
        if (e.Container == c && e.Index == index) return &e;
    // No row matches, so callers must test for null before they use the entry.
    return nullptr;
}
