// Every picture of the game, one painting function each (colour runs take the colour number:
// 1 red, 2 blue, 3 green, 4 yellow, 5 white; 0 colourless). Each returns the finished picture at
// its catalogue size, keyed or opaque as the catalogue says.
#pragma once

#include <functional>
#include <string>

#include "platform/Graphics.h"

namespace picgen {

// ----- Rhomb sprites (36 x 36, frames left to right) -----
bool InRhomb(int x, int y); // the pixels every statically painted rhomb may cover
TSurface PaintRhomb(int colour);
TSurface PaintTargetRhomb(int colour);
TSurface PaintArmouredRhomb(int colour);
TSurface PaintSolidRhomb();
TSurface PaintBombStrip(int colour);
TSurface PaintMttStrip(int colour);
TSurface PaintMttClear();
TSurface PaintMttBombStrip(int colour);
TSurface PaintClonerStrip(int colour);
TSurface PaintProtector(int colour);
TSurface PaintProtectorBigDisk(int colour);
TSurface PaintProtectorSmallDisk(int colour);
TSurface PaintDiskShadow();
TSurface PaintSawDisk();
TSurface PaintSawHub();
TSurface PaintRhombMask();
TSurface PaintExplosionMask();

// ----- Fire, light and glows (on black) -----
TSurface PaintExplosionStrip(bool fierce);
TSurface PaintBigExplosionStrip();
TSurface PaintFlash();
TSurface PaintLightning();
TSurface PaintLightningGlow();
TSurface PaintLightningBigGlow();
TSurface PaintGlassSplinter();
TSurface PaintSplinterGlow();
TSurface PaintStarSplinter();
TSurface PaintArmourSplinters();
TSurface PaintCloningGlow(int colour);
TSurface PaintCloningCircle(int colour);
TSurface PaintExhaust();
TSurface PaintProtectorGlowDot();
TSurface PaintFireballTrail();

// ----- Game-screen texts, digits and the counter bar -----
TSurface PaintScoreDigits();
TSurface PaintPlusChar();
TSurface PaintBigBanner(const std::string& text, int width, int height,
                        bool keyed); // GAME OVER, LEVEL COMPLETE
TSurface PaintLivesText(const std::string& text, int width, bool keyed);
TSurface PaintLivesDigits(bool keyed, int digit); // digit 0: the keyed strip of 1..5
TSurface PaintCounterBar(bool full);
TSurface PaintPause();

// ----- Windows, buttons, pages -----
enum class ButtonLook { Normal, Lit };
TSurface PaintButton(const std::string& label, int width, int height, ButtonLook look, int fontSize = 0);
TSurface PaintDialogWindow();
TSurface PaintOptionsWindow();
TSurface PaintHighScoresWindow();
TSurface PaintContinueWindow();
TSurface PaintGameMenuWindow();
TSurface PaintStageCompleteWindow();
TSurface PaintHelpWindow();
TSurface PaintCongratulationsWindow();
TSurface PaintHelpButton(const std::string& label, ButtonLook look);
TSurface PaintMessage(const std::string& text, int width, int height, int size);
TSurface PaintWord(const std::string& text, int width, int height, int size, bool accent);
TSurface PaintCheckTick();
TSurface PaintSliderKnob();
TSurface PaintHelpCheckBox(bool ticked);
TSurface PaintHelpCaption(const std::string& text);
TSurface PaintHelpPage(int page); // 0..2, and 3 for the credits
TSurface PaintOptionsPage(int page);
TSurface PaintCursorArrow(bool hover);
TSurface PaintMouseCursor();
TSurface PaintMouseCursorShadow();
TSurface PaintCup(int kind);   // 1..8
TSurface PaintHint(int which); // 1 or 2

// ----- The preferences dialog (shell/PreferencesPictures.h) -----
TSurface PaintPreferencesKeyboard();
TSurface PaintPreferencesMouse();
TSurface PaintPreferencesOkButton(); // normal, lit and pressed looks, one under the other

// ----- Screens: logo, menu, name entry, level pack -----
TSurface PaintLogo();
TSurface PaintMenuBackdrop();
TSurface PaintLoadingBar(bool filled);
TSurface
PaintMenuButton(int item,
                int look); // item 0..4 (Play, Help, Quit, High scores, Options); look 0 normal, 1 lit, 2 mask
TSurface PaintEnterNameBlock();
TSurface PaintChooseListBlock();
TSurface PaintSavedNameBlock();
TSurface PaintEnterButton();
TSurface PaintDeletePlayerButton();
TSurface PaintNameBackButton(bool lit);
TSurface PaintSavedNameLight();
TSurface PaintLevelPackBackdrop();
TSurface PaintLevelPackButton(const std::string& label, bool lit);
TSurface PaintCellBorderMask();
TSurface PaintCellLid(int side); // 0 up, 1 right, 2 down, 3 left
TSurface PaintStagePictures();
TSurface PaintCellDigit(int digit);

// ----- Game backgrounds, board-up mask, finale -----
TSurface PaintBackground(int group); // 0..3
TSurface PaintBoardUpMask();
TSurface PaintFinalePicture();

// Joins frames of equal size into one horizontal strip.
TSurface Strip(int frames, const std::function<TSurface(int frame)>& frame);

} // namespace picgen
