// The main form's five picture containers: which they are, how many items each holds, and the
// names of their items. The game core, the windows and the form reach an item by its name here;
// shell/PictureCatalogue.h gives each named item its size, frames, transparency and file.
#pragma once

#include <cstdint>

// Fixes the numbers by which pictures are reached: the container, how many slots it has, and a
// name for each slot in use. An index means nothing without its container, since the namespaces
// overlap: 5 is ROMB_YELLOW in ImageListPic but MTTRhombSplinter in FlarePic. A name therefore has
// to go to the accessor of its own container, as DrawHintBox does when it passes WinPic::HINT1 to
// WinImagesItem. Each count is one more than the highest name in its namespace, so a new name past
// the end needs a larger count too.
enum class TPictureContainer : std::uint8_t {
    // Being first, it has the value 0, so a zero-initialised TPictureContainer names no container.
    None, // a picture file that no container holds (backgrounds, menu backdrop, masks, finale)
    ImageList,
    Flare,
    WinImagesList,
    DigitsPngImageList,
    PngImageCollection,
};

// The item counts of the five containers.
constexpr int ImageListCount = 64;
// Indexes 0 to 22; 1, 10 and 11 have no name but still take up a slot.
constexpr int FlareCount = 23;
constexpr int WinImagesListCount = 87;
constexpr int DigitsPngImageListCount = 10;
// The names below fill all forty slots, 0 to 39, without a gap.
constexpr int PngImageCollectionCount = 40;

// The items, by the names the pictures carry. Items without a name are never drawn.

// ImageList: the board and rhomb sprites.
namespace ImageListPic {
// Zero is a real item, so "no picture" needs a value outside the range, such as the -1 in
// DrawHintBox.
inline constexpr int GameField = 0;
inline constexpr int ROMB_NIL = 1;
// The four-colour runs in this namespace all go red, blue, green, yellow. An index worked out as
// the red item plus a colour offset holds only while that order is kept: green is 2 + 2 = 4.
inline constexpr int ROMB_RED = 2;
inline constexpr int ROMB_BLUE = 3;
inline constexpr int ROMB_GREEN = 4;
inline constexpr int ROMB_YELLOW = 5;
// White follows only this run. The same offset of 4 from BOMB_RED gives 16, which is MTT_RHOMBRED.
inline constexpr int ROMB_WHITE = 6;
inline constexpr int EXPLOS_YELLOW = 7;
inline constexpr int SCORE_DIGITS = 8;
inline constexpr int PLUSCHAR = 9;
inline constexpr int EXPLOS_F_YELLOW = 10;
// Five runs of four stand back to back from 12 to 31, so the same colour of the next kind is 4
// higher: BOMB_GREEN is 14 and MTT_RHOMBGREEN 18.
inline constexpr int BOMB_RED = 12;
inline constexpr int BOMB_BLUE = 13;
inline constexpr int BOMB_GREEN = 14;
inline constexpr int BOMB_YELLOW = 15;
inline constexpr int MTT_RHOMBRED = 16;
inline constexpr int MTT_RHOMBBLUE = 17;
inline constexpr int MTT_RHOMBGREEN = 18;
inline constexpr int MTT_RHOMBYELLOW = 19;
inline constexpr int TRG_RHOMBRED = 20;
inline constexpr int TRG_RHOMBBLUE = 21;
inline constexpr int TRG_RHOMBGREEN = 22;
inline constexpr int TRG_RHOMBYELLOW = 23;
inline constexpr int MTTBOMBRHOMBRED = 24;
inline constexpr int MTTBOMBRHOMBBLUE = 25;
inline constexpr int MTTBOMBRHOMBGREEN = 26;
inline constexpr int MTTBOMBRHOMBYELLOW = 27;
inline constexpr int ARMOUREDRHOMB_RED = 28;
inline constexpr int ARMOUREDRHOMB_BLUE = 29;
inline constexpr int ARMOUREDRHOMB_GREEN = 30;
inline constexpr int ARMOUREDRHOMB_YELLOW = 31;
// A single item without colours ends the row of fours, so the cloner run starts at 34 and not at a
// further step of 4.
inline constexpr int SOLIDRHOMB = 32;
inline constexpr int GAMEOVERTEXT = 33;
inline constexpr int CLONERRHOMB_RED = 34;
inline constexpr int CLONERRHOMB_BLUE = 35;
inline constexpr int CLONERRHOMB_GREEN = 36;
inline constexpr int CLONERRHOMB_YELLOW = 37;
inline constexpr int SUPERRHOMB_DISK1 = 38;
inline constexpr int SUPERRHOMB_DISK2 = 39;
inline constexpr int RHOMB_MASK = 40;
// Follows a gap: 41 and 42 are unnamed, and closing it would shift the items after it.
inline constexpr int MTTRHOMB_CLEAR = 43;
inline constexpr int LEVELCOMPLETETEXT = 44;
inline constexpr int LIVESLEFTTEXT = 45;
inline constexpr int LIVELEFTTEXT = 46;
inline constexpr int LLDIGITS = 47;
inline constexpr int SCALE_EMPTY = 48;
inline constexpr int SCALE_FULL = 49;
// Three runs in the same colour order, the big disks 4 and the small disks 8 above these: blue is
// 51, 55 and 59.
inline constexpr int PROTECTOR_RHOMB_RED = 50;
inline constexpr int PROTECTOR_RHOMB_BLUE = 51;
inline constexpr int PROTECTOR_RHOMB_GREEN = 52;
inline constexpr int PROTECTOR_RHOMB_YELLOW = 53;
inline constexpr int PROTECTOR_RHOMB_RED_bigdisk = 54;
inline constexpr int PROTECTOR_RHOMB_BLUE_bigdisk = 55;
inline constexpr int PROTECTOR_RHOMB_GREEN_bigdisk = 56;
inline constexpr int PROTECTOR_RHOMB_YELLOW_bigdisk = 57;
inline constexpr int PROTECTOR_RHOMB_RED_smalldisk = 58;
inline constexpr int PROTECTOR_RHOMB_BLUE_smalldisk = 59;
inline constexpr int PROTECTOR_RHOMB_GREEN_smalldisk = 60;
inline constexpr int PROTECTOR_RHOMB_YELLOW_smalldisk = 61;
// One shadow with no colour variants; a colour offset added here would reach EXPL_MASK at 63 and
// then leave the container.
inline constexpr int PROTECTOR_RHOMB_SMALLDISK_SHADOW = 62;
inline constexpr int EXPL_MASK = 63;
} // namespace ImageListPic

// Flare: glows, flares and fire.
namespace FlarePic {
inline constexpr int Flare0 = 0;
inline constexpr int Lighting = 2;
inline constexpr int LightingGlow = 3;
inline constexpr int LightingBigGlow = 4;
inline constexpr int MTTRhombSplinter = 5;
inline constexpr int MTTRhombSplinterGlow = 6;
inline constexpr int TRGRhombSplinter = 7;
inline constexpr int MTTBOMBRHOMB_EXPLOSION = 8;
// Only yellow is named here, and 10 and 11 have no names, so this is not the start of a colour
// run.
inline constexpr int ARMOUREDRHOMBSPLINTER_YELLOW = 9;
// The glows and the circles below share the red, blue, green, yellow order, each circle 4 above
// the glow of its colour.
inline constexpr int CloningGlow_RED = 12;
inline constexpr int CloningGlow_BLUE = 13;
inline constexpr int CloningGlow_GREEN = 14;
inline constexpr int CloningGlow_YELLOW = 15;
inline constexpr int CIRCLE_RED = 16;
inline constexpr int CIRCLE_BLUE = 17;
inline constexpr int CIRCLE_GREEN = 18;
inline constexpr int CIRCLE_YELLOW = 19;
inline constexpr int EXHAUST = 20;
inline constexpr int PROTECTOR_RHOMB_EXHAUST = 21;
inline constexpr int PROTFB_EXHAUST = 22;
} // namespace FlarePic

// WinImagesList: screens, windows, buttons, hints and cursors.
namespace WinPic {
// Names start at 3 because slots 0 to 2 are unnamed; numbering from zero would shift the whole
// list.
inline constexpr int FMW_Loading = 3;
inline constexpr int FMW_LoadingRed = 4;
// Five buttons of three items each, in the order normal, HL, mask. Counting buttons from 0, one
// starts at 5 + 3 * k: for Quit, k is 2, which gives 11, 12 and 13.
inline constexpr int FMW_PlayGameBTN_Normal = 5;
inline constexpr int FMW_PlayGameBTN_HL = 6;
inline constexpr int FMW_PlayGameBTN_Mask = 7;
inline constexpr int FMW_HelpBTN_Normal = 8;
inline constexpr int FMW_HelpBTN_HL = 9;
inline constexpr int FMW_HelpBTN_Mask = 10;
inline constexpr int FMW_QuitBTN_Normal = 11;
inline constexpr int FMW_QuitBTN_HL = 12;
inline constexpr int FMW_QuitBTN_Mask = 13;
inline constexpr int FMW_HighScoresBTN_Normal = 14;
inline constexpr int FMW_HighScoresBTN_HL = 15;
inline constexpr int FMW_HighScoresBTN_Mask = 16;
inline constexpr int FMW_OptionsBTN_Normal = 17;
inline constexpr int FMW_OptionsBTN_HL = 18;
inline constexpr int FMW_OptionsBTN_Mask = 19;
inline constexpr int EnterYourNameBlock = 20;
inline constexpr int OrChooseFromAListBlock = 21;
inline constexpr int SavedNameBlock = 22;
inline constexpr int EnterBtn = 23;
inline constexpr int DelPlayerBtn = 24;
inline constexpr int BACKBTN_ENB = 25;
// Not the same item as BACKBTN_HL at 33.
inline constexpr int BACKBTN_HL_ENB = 26;
// Grouped by state rather than by button, so the HL item is 3 higher: HARDBTN is 29 and HARDBTN_HL
// 32.
inline constexpr int EASYBTN = 27;
inline constexpr int NORMALBTN = 28;
inline constexpr int HARDBTN = 29;
inline constexpr int EASYBTN_HL = 30;
inline constexpr int NORMALBTN_HL = 31;
inline constexpr int HARDBTN_HL = 32;
inline constexpr int BACKBTN_HL = 33;
inline constexpr int LP_BORDERMASK = 34;
// The four sides run clockwise from the top: up, right, down, left.
inline constexpr int LP_LID_UP = 35;
inline constexpr int LP_LIP_RIGHT = 36;
inline constexpr int LP_LID_DOWN = 37;
inline constexpr int LP_LID_LEFT = 38;
inline constexpr int LP_LEVIMAGES = 39;
// The normal forms of YES, NO and OK are far off at 78 to 80, and no single offset joins them: 36
// for YES and NO, 35 for OK.
inline constexpr int YESBTN_HL = 42;
inline constexpr int NOBTN_HL = 43;
inline constexpr int OKBTN_HL = 45;
inline constexpr int WIN_OPTIONS = 47;
inline constexpr int DONEBTN_HL = 48;
inline constexpr int WIN_HIGHSCORES = 49;
inline constexpr int OKBTN_HS_HL = 50;
inline constexpr int CLEARBTN_HL = 51;
inline constexpr int WIN_CONTINUESAVEDGAME = 53;
inline constexpr int WIN_GAMEMENU = 54;
inline constexpr int HELPBTN_HL = 55;
inline constexpr int OPTIONSBTN_HL = 56;
inline constexpr int QTMMBTN_HL = 57;
inline constexpr int QUITGAMEBTN_HL = 58;
inline constexpr int CONTINUEBTN_HL = 59;
inline constexpr int WIN_STAGECOMPLETE = 60;
inline constexpr int WIN_HELP = 61;
// From here to 67 each normal item is followed directly by its HL item.
inline constexpr int HELPNEXTBTN_NORMAL = 62;
inline constexpr int HELPNEXTBTN_HL = 63;
inline constexpr int HELPCREDITSBTN_NORMAL = 64;
inline constexpr int HELPCREDITSBTN_HL = 65;
inline constexpr int HELPCLOSEBTN_NORMAL = 66;
inline constexpr int HELPCLOSEBTN_HL = 67;
inline constexpr int HINT_ITEM = 70;
inline constexpr int WIN_CONGRATULATIONS = 76;
inline constexpr int WIN_DIALOG = 77;
inline constexpr int YESBTN_NORMAL = 78;
inline constexpr int NOBTN_NORMAL = 79;
inline constexpr int OKBTN_NORMAL = 80;
// DrawHintBox also picks the drawing position by comparing with this value, so HINT1 and HINT2
// must stay different.
inline constexpr int HINT1 = 81;
inline constexpr int HINT2 = 82;
inline constexpr int MCursor = 83;
inline constexpr int MCursor_Shadow = 84;
inline constexpr int SavedNameBlock_LIGHT = 85;
inline constexpr int OrvelLogo = 86;
} // namespace WinPic

// DigitsPngImageList: the level pack's cell numbers (item n-1 shows n, item 9 shows 0).
namespace DigitsPic {
// A digit d is at (d + 9) % 10: 7 gives 6 and 0 gives 9. The number 10 therefore takes items 0 and
// 9.
inline constexpr int digit_1 = 0;
inline constexpr int digit_2 = 1;
inline constexpr int digit_3 = 2;
inline constexpr int digit_4 = 3;
inline constexpr int digit_5 = 4;
inline constexpr int digit_6 = 5;
inline constexpr int digit_7 = 6;
inline constexpr int digit_8 = 7;
inline constexpr int digit_9 = 8;
inline constexpr int digit_0 = 9;
} // namespace DigitsPic

// PngImageCollection: pictures with their own alpha.
namespace PngPic {
inline constexpr int LevelComplete = 0;
inline constexpr int LivesLeft = 1;
inline constexpr int LifeLeft = 2;
// Digit n is at 2 + n, for 1 to 5 only; a 6 would give 8, which is CheckTick.
inline constexpr int LivesDigit1 = 3;
inline constexpr int LivesDigit2 = 4;
inline constexpr int LivesDigit3 = 5;
inline constexpr int LivesDigit4 = 6;
inline constexpr int LivesDigit5 = 7;
inline constexpr int CheckTick = 8;
inline constexpr int SliderKnob = 9;
// The ticked box comes first, so a 0 or 1 "ticked" flag cannot simply be added to this index.
inline constexpr int HelpBoxTicked = 10;
inline constexpr int HelpBoxEmpty = 11;
inline constexpr int HelpCaptionLevelStart = 12;
inline constexpr int HelpCaptionMenu = 13;
// Page n is at 13 + n for pages 1 to 3; the next index is already the credits page.
inline constexpr int HelpPage1 = 14;
inline constexpr int HelpPage2 = 15;
inline constexpr int HelpPage3 = 16;
inline constexpr int CreditsPage = 17;
inline constexpr int Pause = 18;
inline constexpr int QuitQuestionSaved = 19;
inline constexpr int DifficultyLabel = 20;
// Easy, normal, hard, the same order as EASYBTN to HARDBTN in WinPic, so one difficulty offset
// from 0 to 2 fits both.
inline constexpr int DifficultyEasy = 21;
inline constexpr int DifficultyNormal = 22;
inline constexpr int DifficultyHard = 23;
inline constexpr int QuitQuestion = 24;
inline constexpr int DeletePlayerQuestion = 25;
inline constexpr int ClearScoresQuestion = 26;
inline constexpr int PlayerListFull = 27;
inline constexpr int CursorArrow = 28;
inline constexpr int CursorArrowHover = 29;
inline constexpr int OptionsPage1 = 30;
inline constexpr int OptionsPage2 = 31;
// The cups go blue, green, yellow, red, unlike the runs that start with red. A red-first offset c
// becomes (c + 3) % 4 here: red 0 gives 3, blue 1 gives 0. The large cups are 4 higher in the same
// order.
inline constexpr int CupSmallBlue = 32;
inline constexpr int CupSmallGreen = 33;
inline constexpr int CupSmallYellow = 34;
inline constexpr int CupSmallRed = 35;
inline constexpr int CupLargeBlue = 36;
inline constexpr int CupLargeGreen = 37;
inline constexpr int CupLargeYellow = 38;
inline constexpr int CupLargeRed = 39;
} // namespace PngPic
