// The game's pictures: every item of the main form's five picture containers and every picture
// file of the "data" folder, with its size, frame grid and transparency.
//
// One table serves three readers: the main form, which sets each item's pattern size and colour
// key at creation and loads the pictures built into it; the asset generator, which paints every
// entry at exactly this size; and the tests, which check the generated program folder against it.
// Header-only on purpose, so the generator can use it without linking the game.
#pragma once

#include <array>
#include <cstdint>
#include <string>

enum class TPictureContainer : std::uint8_t {
    None, // a picture file that no container holds (backgrounds, menu backdrop, masks, finale)
    ImageList,
    Flare,
    WinImagesList,
    DigitsPngImageList,
    PngImageCollection,
};

// How an item's transparent pixels are marked.
enum class TPictureKey : std::uint8_t {
    Magenta, // colour key (255, 0, 255)
    Black,   // colour key (0, 0, 0): glows and fire on black, drawn additively or keyed
    White,   // colour key (255, 255, 255): pictures drawn onto white-keyed surfaces
    Opaque,  // no transparency
    Alpha,   // PNG with per-pixel alpha
    Mask,    // never drawn: only its exact black and its exact second colour count
};

// Where an item's picture comes from.
constexpr int FromForm = 0; // built into the main form ("Form\..." picture of the program folder)
constexpr int RunTime = -1; // filled by the program while it runs; nothing to load

struct TPictureEntry {
    TPictureContainer Container;
    int Index; // item index in its container; the file number for Container None
    const char* Name;
    int Width;        // whole picture
    int Height;       // whole picture
    int PatternWidth; // frame size; 0 when the picture is one frame
    int PatternHeight;
    TPictureKey Key;
    int DataFile; // FromForm, RunTime, or N for "data\dataN.dtx"

    int FrameCount() const {
        if (PatternWidth <= 0 || PatternHeight <= 0) return 1;
        return (Width / PatternWidth) * (Height / PatternHeight);
    }
    bool IsPng() const {
        return Container == TPictureContainer::DigitsPngImageList ||
               Container == TPictureContainer::PngImageCollection || (DataFile >= 45 && DataFile <= 47);
    }
};

namespace picture_catalogue_detail {
using C = TPictureContainer;
using K = TPictureKey;
constexpr C IL = C::ImageList, FL = C::Flare, WIN = C::WinImagesList, DIG = C::DigitsPngImageList,
            PNG = C::PngImageCollection, FILE_ = C::None;
constexpr K KM = K::Magenta, KB = K::Black, KW = K::White, KO = K::Opaque, KA = K::Alpha, KMASK = K::Mask;
} // namespace picture_catalogue_detail

// clang-format off
inline constexpr auto PictureCatalogue = [] {
    using namespace picture_catalogue_detail;
    return std::to_array<TPictureEntry>({
    // ----- ImageList: the board and rhomb sprites -----
    {IL, 0, "GameField", 800, 600, 0, 0, KO, RunTime},
    {IL, 1, "ROMB_NIL", 36, 36, 0, 0, KM, FromForm},
    {IL, 2, "ROMB_RED", 36, 36, 0, 0, KM, FromForm},
    {IL, 3, "ROMB_BLUE", 36, 36, 0, 0, KM, FromForm},
    {IL, 4, "ROMB_GREEN", 36, 36, 0, 0, KM, FromForm},
    {IL, 5, "ROMB_YELLOW", 36, 36, 0, 0, KM, FromForm},
    {IL, 6, "ROMB_WHITE", 36, 36, 0, 0, KM, FromForm},
    {IL, 7, "EXPLOS_YELLOW", 1224, 72, 72, 72, KB, 10},
    {IL, 8, "SCORE_DIGITS", 160, 23, 16, 23, KW, FromForm},
    {IL, 9, "PLUSCHAR", 16, 23, 0, 0, KW, FromForm},
    {IL, 10, "EXPLOS_F_YELLOW", 1224, 72, 72, 72, KB, 11},
    {IL, 12, "BOMB_RED", 288, 36, 36, 36, KM, 27},
    {IL, 13, "BOMB_BLUE", 288, 36, 36, 36, KM, 28},
    {IL, 14, "BOMB_GREEN", 288, 36, 36, 36, KM, 29},
    {IL, 15, "BOMB_YELLOW", 288, 36, 36, 36, KM, 30},
    {IL, 16, "MTT_RHOMBRED", 360, 36, 36, 36, KM, 31},
    {IL, 17, "MTT_RHOMBBLUE", 360, 36, 36, 36, KM, 32},
    {IL, 18, "MTT_RHOMBGREEN", 360, 36, 36, 36, KM, 33},
    {IL, 19, "MTT_RHOMBYELLOW", 360, 36, 36, 36, KM, 34},
    {IL, 20, "TRG_RHOMBRED", 36, 36, 0, 0, KM, FromForm},
    {IL, 21, "TRG_RHOMBBLUE", 36, 36, 0, 0, KM, FromForm},
    {IL, 22, "TRG_RHOMBGREEN", 36, 36, 0, 0, KM, FromForm},
    {IL, 23, "TRG_RHOMBYELLOW", 36, 36, 0, 0, KM, FromForm},
    {IL, 24, "MTTBOMBRHOMBRED", 288, 36, 36, 36, KM, 35},
    {IL, 25, "MTTBOMBRHOMBBLUE", 288, 36, 36, 36, KM, 36},
    {IL, 26, "MTTBOMBRHOMBGREEN", 288, 36, 36, 36, KM, 37},
    {IL, 27, "MTTBOMBRHOMBYELLOW", 288, 36, 36, 36, KM, 38},
    {IL, 28, "ARMOUREDRHOMB_RED", 36, 36, 0, 0, KM, FromForm},
    {IL, 29, "ARMOUREDRHOMB_BLUE", 36, 36, 0, 0, KM, FromForm},
    {IL, 30, "ARMOUREDRHOMB_GREEN", 36, 36, 0, 0, KM, FromForm},
    {IL, 31, "ARMOUREDRHOMB_YELLOW", 36, 36, 0, 0, KM, FromForm},
    {IL, 32, "SOLIDRHOMB", 36, 36, 0, 0, KM, FromForm},
    {IL, 33, "GAMEOVERTEXT", 360, 90, 0, 0, KM, FromForm},
    {IL, 34, "CLONERRHOMB_RED", 432, 36, 36, 36, KM, 39},
    {IL, 35, "CLONERRHOMB_BLUE", 432, 36, 36, 36, KM, 40},
    {IL, 36, "CLONERRHOMB_GREEN", 432, 36, 36, 36, KM, 41},
    {IL, 37, "CLONERRHOMB_YELLOW", 432, 36, 36, 36, KM, 42},
    {IL, 38, "SUPERRHOMB_DISK1", 36, 36, 0, 0, KM, FromForm},
    {IL, 39, "SUPERRHOMB_DISK2", 24, 24, 0, 0, KM, FromForm},
    {IL, 40, "RHOMB_MASK", 36, 36, 0, 0, KMASK, FromForm},
    {IL, 43, "MTTRHOMB_CLEAR", 36, 36, 0, 0, KM, FromForm},
    {IL, 44, "LEVELCOMPLETETEXT", 340, 64, 0, 0, KM, FromForm},
    {IL, 45, "LIVESLEFTTEXT", 200, 32, 0, 0, KM, FromForm},
    {IL, 46, "LIVELEFTTEXT", 180, 32, 0, 0, KM, FromForm},
    {IL, 47, "LLDIGITS", 80, 32, 16, 32, KM, FromForm},
    {IL, 48, "SCALE_EMPTY", 40, 315, 0, 0, KM, 43},
    {IL, 49, "SCALE_FULL", 40, 315, 0, 0, KM, 44},
    {IL, 50, "PROTECTOR_RHOMB_RED", 36, 36, 0, 0, KM, FromForm},
    {IL, 51, "PROTECTOR_RHOMB_BLUE", 36, 36, 0, 0, KM, FromForm},
    {IL, 52, "PROTECTOR_RHOMB_GREEN", 36, 36, 0, 0, KM, FromForm},
    {IL, 53, "PROTECTOR_RHOMB_YELLOW", 36, 36, 0, 0, KM, FromForm},
    {IL, 54, "PROTECTOR_RHOMB_RED_bigdisk", 28, 28, 0, 0, KM, FromForm},
    {IL, 55, "PROTECTOR_RHOMB_BLUE_bigdisk", 28, 28, 0, 0, KM, FromForm},
    {IL, 56, "PROTECTOR_RHOMB_GREEN_bigdisk", 28, 28, 0, 0, KM, FromForm},
    {IL, 57, "PROTECTOR_RHOMB_YELLOW_bigdisk", 28, 28, 0, 0, KM, FromForm},
    {IL, 58, "PROTECTOR_RHOMB_RED_smalldisk", 18, 18, 0, 0, KM, FromForm},
    {IL, 59, "PROTECTOR_RHOMB_BLUE_smalldisk", 18, 18, 0, 0, KM, FromForm},
    {IL, 60, "PROTECTOR_RHOMB_GREEN_smalldisk", 18, 18, 0, 0, KM, FromForm},
    {IL, 61, "PROTECTOR_RHOMB_YELLOW_smalldisk", 18, 18, 0, 0, KM, FromForm},
    {IL, 62, "PROTECTOR_RHOMB_SMALLDISK_SHADOW", 18, 18, 0, 0, KM, FromForm},
    {IL, 63, "EXPL_MASK", 60, 60, 0, 0, KMASK, FromForm},

    // ----- Flare: glows, flares and fire, all on black -----
    {FL, 0, "Flare0", 160, 160, 0, 0, KB, 23},
    {FL, 2, "Lighting", 36, 72, 0, 0, KB, FromForm},
    {FL, 3, "LightingGlow", 36, 72, 0, 0, KB, FromForm},
    {FL, 4, "LightingBigGlow", 100, 130, 0, 0, KB, 24},
    {FL, 5, "MTTRhombSplinter", 12, 12, 0, 0, KB, FromForm},
    {FL, 6, "MTTRhombSplinterGlow", 28, 28, 0, 0, KB, FromForm},
    {FL, 7, "TRGRhombSplinter", 14, 14, 0, 0, KB, FromForm},
    {FL, 8, "MTTBOMBRHOMB_EXPLOSION", 1404, 108, 108, 108, KB, 25},
    {FL, 9, "ARMOUREDRHOMBSPLINTER_YELLOW", 72, 18, 18, 18, KB, FromForm},
    {FL, 12, "CloningGlow_RED", 36, 36, 0, 0, KB, FromForm},
    {FL, 13, "CloningGlow_BLUE", 36, 36, 0, 0, KB, FromForm},
    {FL, 14, "CloningGlow_GREEN", 36, 36, 0, 0, KB, FromForm},
    {FL, 15, "CloningGlow_YELLOW", 36, 36, 0, 0, KB, FromForm},
    {FL, 16, "CIRCLE_RED", 36, 36, 0, 0, KB, FromForm},
    {FL, 17, "CIRCLE_BLUE", 36, 36, 0, 0, KB, FromForm},
    {FL, 18, "CIRCLE_GREEN", 36, 36, 0, 0, KB, FromForm},
    {FL, 19, "CIRCLE_YELLOW", 36, 36, 0, 0, KB, FromForm},
    {FL, 20, "EXHAUST", 36, 36, 0, 0, KB, FromForm},
    {FL, 21, "PROTECTOR_RHOMB_EXHAUST", 14, 14, 0, 0, KB, FromForm},
    {FL, 22, "PROTFB_EXHAUST", 18, 18, 0, 0, KB, FromForm},

    // ----- WinImagesList: screens, windows, buttons, hints and cursors -----
    {WIN, 3, "FMW_Loading", 273, 70, 0, 0, KM, 48},
    {WIN, 4, "FMW_LoadingRed", 273, 70, 0, 0, KM, 49},
    {WIN, 5, "FMW_PlayGameBTN_Normal", 318, 84, 0, 0, KM, 50},
    {WIN, 6, "FMW_PlayGameBTN_HL", 318, 84, 0, 0, KM, 51},
    {WIN, 7, "FMW_PlayGameBTN_Mask", 318, 84, 0, 0, KMASK, 52},
    {WIN, 8, "FMW_HelpBTN_Normal", 114, 122, 0, 0, KM, 53},
    {WIN, 9, "FMW_HelpBTN_HL", 114, 122, 0, 0, KM, 54},
    {WIN, 10, "FMW_HelpBTN_Mask", 114, 122, 0, 0, KMASK, 55},
    {WIN, 11, "FMW_QuitBTN_Normal", 112, 122, 0, 0, KM, 56},
    {WIN, 12, "FMW_QuitBTN_HL", 112, 122, 0, 0, KM, 57},
    {WIN, 13, "FMW_QuitBTN_Mask", 112, 122, 0, 0, KMASK, 58},
    {WIN, 14, "FMW_HighScoresBTN_Normal", 169, 239, 0, 0, KM, 59},
    {WIN, 15, "FMW_HighScoresBTN_HL", 169, 239, 0, 0, KM, 60},
    {WIN, 16, "FMW_HighScoresBTN_Mask", 169, 239, 0, 0, KMASK, 61},
    {WIN, 17, "FMW_OptionsBTN_Normal", 167, 241, 0, 0, KM, 62},
    {WIN, 18, "FMW_OptionsBTN_HL", 167, 241, 0, 0, KM, 63},
    {WIN, 19, "FMW_OptionsBTN_Mask", 167, 241, 0, 0, KMASK, 64},
    {WIN, 20, "EnterYourNameBlock", 260, 76, 0, 0, KO, 65},
    {WIN, 21, "OrChooseFromAListBlock", 260, 26, 0, 0, KO, FromForm},
    {WIN, 22, "SavedNameBlock", 260, 46, 0, 0, KO, 66},
    {WIN, 23, "EnterBtn", 54, 24, 0, 0, KM, FromForm},
    {WIN, 24, "DelPlayerBtn", 58, 29, 0, 0, KM, FromForm},
    {WIN, 25, "BACKBTN_ENB", 100, 32, 0, 0, KO, FromForm},
    {WIN, 26, "BACKBTN_HL_ENB", 94, 26, 0, 0, KM, FromForm},
    {WIN, 27, "EASYBTN", 112, 30, 0, 0, KM, FromForm},
    {WIN, 28, "NORMALBTN", 112, 30, 0, 0, KM, FromForm},
    {WIN, 29, "HARDBTN", 112, 30, 0, 0, KM, FromForm},
    {WIN, 30, "EASYBTN_HL", 112, 30, 0, 0, KM, FromForm},
    {WIN, 31, "NORMALBTN_HL", 112, 30, 0, 0, KM, FromForm},
    {WIN, 32, "HARDBTN_HL", 112, 30, 0, 0, KM, FromForm},
    {WIN, 33, "BACKBTN_HL", 112, 30, 0, 0, KM, FromForm},
    {WIN, 34, "LP_BORDERMASK", 196, 198, 0, 0, KMASK, 13},
    {WIN, 35, "LP_LID_UP", 54, 50, 0, 0, KM, FromForm},
    {WIN, 36, "LP_LIP_RIGHT", 48, 60, 0, 0, KM, FromForm},
    {WIN, 37, "LP_LID_DOWN", 56, 49, 0, 0, KM, FromForm},
    {WIN, 38, "LP_LID_LEFT", 50, 62, 0, 0, KM, FromForm},
    {WIN, 39, "LP_LEVIMAGES", 1552, 96, 97, 96, KM, 6},
    {WIN, 42, "YESBTN_HL", 61, 28, 0, 0, KM, FromForm},
    {WIN, 43, "NOBTN_HL", 61, 28, 0, 0, KM, FromForm},
    {WIN, 45, "OKBTN_HL", 61, 28, 0, 0, KM, FromForm},
    {WIN, 47, "WIN_OPTIONS", 300, 345, 0, 0, KW, 17},
    {WIN, 48, "DONEBTN_HL", 81, 29, 0, 0, KM, FromForm},
    {WIN, 49, "WIN_HIGHSCORES", 540, 490, 0, 0, KW, 9},
    {WIN, 50, "OKBTN_HS_HL", 89, 31, 0, 0, KM, FromForm},
    {WIN, 51, "CLEARBTN_HL", 89, 31, 0, 0, KM, FromForm},
    {WIN, 53, "WIN_CONTINUESAVEDGAME", 296, 155, 0, 0, KW, 19},
    {WIN, 54, "WIN_GAMEMENU", 244, 244, 0, 0, KW, 20},
    {WIN, 55, "HELPBTN_HL", 181, 31, 0, 0, KM, FromForm},
    {WIN, 56, "OPTIONSBTN_HL", 181, 31, 0, 0, KM, FromForm},
    {WIN, 57, "QTMMBTN_HL", 181, 31, 0, 0, KM, FromForm},
    {WIN, 58, "QUITGAMEBTN_HL", 181, 31, 0, 0, KM, FromForm},
    {WIN, 59, "CONTINUEBTN_HL", 181, 31, 0, 0, KM, FromForm},
    {WIN, 60, "WIN_STAGECOMPLETE", 376, 350, 0, 0, KW, 21},
    {WIN, 61, "WIN_HELP", 686, 506, 0, 0, KW, 8},
    {WIN, 62, "HELPNEXTBTN_NORMAL", 81, 29, 0, 0, KM, FromForm},
    {WIN, 63, "HELPNEXTBTN_HL", 81, 29, 0, 0, KM, FromForm},
    {WIN, 64, "HELPCREDITSBTN_NORMAL", 81, 29, 0, 0, KM, FromForm},
    {WIN, 65, "HELPCREDITSBTN_HL", 81, 29, 0, 0, KM, FromForm},
    {WIN, 66, "HELPCLOSEBTN_NORMAL", 81, 29, 0, 0, KM, FromForm},
    {WIN, 67, "HELPCLOSEBTN_HL", 81, 29, 0, 0, KM, FromForm},
    {WIN, 70, "HINT_ITEM", 0, 0, 0, 0, KW, RunTime},
    {WIN, 76, "WIN_CONGRATULATIONS", 364, 335, 0, 0, KW, 68},
    {WIN, 77, "WIN_DIALOG", 296, 180, 0, 0, KW, 14},
    {WIN, 78, "YESBTN_NORMAL", 61, 28, 0, 0, KM, FromForm},
    {WIN, 79, "NOBTN_NORMAL", 61, 28, 0, 0, KM, FromForm},
    {WIN, 80, "OKBTN_NORMAL", 61, 28, 0, 0, KM, FromForm},
    {WIN, 81, "HINT1", 330, 90, 0, 0, KM, FromForm},
    {WIN, 82, "HINT2", 320, 170, 0, 0, KM, FromForm},
    {WIN, 83, "MCursor", 32, 32, 0, 0, KM, FromForm},
    {WIN, 84, "MCursor_Shadow", 32, 34, 0, 0, KM, FromForm},
    {WIN, 85, "SavedNameBlock_LIGHT", 157, 27, 0, 0, KM, FromForm},
    {WIN, 86, "OrvelLogo", 800, 600, 0, 0, KO, 69},

    // ----- DigitsPngImageList: the level pack's cell numbers (item n-1 shows n, item 9 shows 0) -----
    {DIG, 0, "digit_1", 41, 41, 0, 0, KA, FromForm},
    {DIG, 1, "digit_2", 41, 41, 0, 0, KA, FromForm},
    {DIG, 2, "digit_3", 41, 41, 0, 0, KA, FromForm},
    {DIG, 3, "digit_4", 41, 41, 0, 0, KA, FromForm},
    {DIG, 4, "digit_5", 41, 41, 0, 0, KA, FromForm},
    {DIG, 5, "digit_6", 41, 41, 0, 0, KA, FromForm},
    {DIG, 6, "digit_7", 41, 41, 0, 0, KA, FromForm},
    {DIG, 7, "digit_8", 41, 41, 0, 0, KA, FromForm},
    {DIG, 8, "digit_9", 41, 41, 0, 0, KA, FromForm},
    {DIG, 9, "digit_0", 41, 41, 0, 0, KA, FromForm},

    // ----- PngImageCollection: pictures with their own alpha -----
    {PNG, 0, "LevelComplete", 340, 64, 0, 0, KA, FromForm},
    {PNG, 1, "LivesLeft", 200, 32, 0, 0, KA, FromForm},
    {PNG, 2, "LifeLeft", 180, 32, 0, 0, KA, FromForm},
    {PNG, 3, "LivesDigit1", 16, 32, 0, 0, KA, FromForm},
    {PNG, 4, "LivesDigit2", 16, 32, 0, 0, KA, FromForm},
    {PNG, 5, "LivesDigit3", 16, 32, 0, 0, KA, FromForm},
    {PNG, 6, "LivesDigit4", 16, 32, 0, 0, KA, FromForm},
    {PNG, 7, "LivesDigit5", 16, 32, 0, 0, KA, FromForm},
    {PNG, 8, "CheckTick", 40, 38, 0, 0, KA, FromForm},
    {PNG, 9, "SliderKnob", 16, 40, 0, 0, KA, FromForm},
    {PNG, 10, "HelpBoxTicked", 38, 34, 0, 0, KA, FromForm},
    {PNG, 11, "HelpBoxEmpty", 38, 34, 0, 0, KA, FromForm},
    {PNG, 12, "HelpCaptionLevelStart", 300, 40, 0, 0, KA, FromForm},
    {PNG, 13, "HelpCaptionMenu", 300, 40, 0, 0, KA, FromForm},
    {PNG, 14, "HelpPage1", 644, 368, 0, 0, KA, 45},
    {PNG, 15, "HelpPage2", 644, 368, 0, 0, KA, 46},
    {PNG, 16, "HelpPage3", 644, 368, 0, 0, KA, 47},
    {PNG, 17, "CreditsPage", 644, 368, 0, 0, KA, FromForm},
    {PNG, 18, "Pause", 146, 62, 0, 0, KA, FromForm},
    {PNG, 19, "QuitQuestionSaved", 248, 44, 0, 0, KA, FromForm},
    {PNG, 20, "DifficultyLabel", 170, 32, 0, 0, KA, FromForm},
    {PNG, 21, "DifficultyEasy", 87, 32, 0, 0, KA, FromForm},
    {PNG, 22, "DifficultyNormal", 111, 32, 0, 0, KA, FromForm},
    {PNG, 23, "DifficultyHard", 87, 32, 0, 0, KA, FromForm},
    {PNG, 24, "QuitQuestion", 266, 48, 0, 0, KA, FromForm},
    {PNG, 25, "DeletePlayerQuestion", 264, 60, 0, 0, KA, FromForm},
    {PNG, 26, "ClearScoresQuestion", 228, 60, 0, 0, KA, FromForm},
    {PNG, 27, "PlayerListFull", 214, 80, 0, 0, KA, FromForm},
    {PNG, 28, "CursorArrow", 32, 32, 0, 0, KA, FromForm},
    {PNG, 29, "CursorArrowHover", 32, 32, 0, 0, KA, FromForm},
    {PNG, 30, "OptionsPage1", 240, 190, 0, 0, KA, FromForm},
    {PNG, 31, "OptionsPage2", 240, 120, 0, 0, KA, FromForm},
    {PNG, 32, "CupSmallBlue", 40, 40, 0, 0, KA, FromForm},
    {PNG, 33, "CupSmallGreen", 40, 40, 0, 0, KA, FromForm},
    {PNG, 34, "CupSmallYellow", 40, 40, 0, 0, KA, FromForm},
    {PNG, 35, "CupSmallRed", 40, 40, 0, 0, KA, FromForm},
    {PNG, 36, "CupLargeBlue", 70, 50, 0, 0, KA, FromForm},
    {PNG, 37, "CupLargeGreen", 70, 50, 0, 0, KA, FromForm},
    {PNG, 38, "CupLargeYellow", 70, 50, 0, 0, KA, FromForm},
    {PNG, 39, "CupLargeRed", 70, 50, 0, 0, KA, FromForm},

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

// The item counts of the five containers.
constexpr int ImageListCount = 64;
constexpr int FlareCount = 23;
constexpr int WinImagesListCount = 87;
constexpr int DigitsPngImageListCount = 10;
constexpr int PngImageCollectionCount = 40;

// The point list of the finale picture, in the program folder.
inline const char* const FinalePointsFileName = "epf.dtx";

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
        break;
    }
    return "data";
}

// "data\dataN.dtx", as the game names its picture files.
inline std::string DataFileName(int number) {
    return "data\\data" + std::to_string(number) + ".dtx";
}

// The file of a picture built into the form: "Form\<container>\<index>-<name>.png".
inline std::string FormPictureFileName(const TPictureEntry& e) {
    std::string index = std::to_string(e.Index);
    if (index.size() < 2) index = "0" + index;
    return std::string("Form\\") + ContainerName(e.Container) + "\\" + index + "-" + e.Name + ".png";
}

inline const TPictureEntry* FindPicture(TPictureContainer c, int index) {
    for (const auto& e : PictureCatalogue)
        if (e.Container == c && e.Index == index) return &e;
    return nullptr;
}
