// The help window: three pages of text with small animated examples over them and a credits
// page, the help-at-start check box and the buttons Next, Credits and Close. Its examples run on
// the game core's effect lists with records of their own (Mode 9) and may borrow the game's
// board and clone pieces; whatever they borrowed is given back when the window closes, so a help
// opened over a game leaves that game exactly as it was.
#include <array>
#include <string>

#include "core/CommonUnit.h"
#include "core/Guarded.h"
#include "platform/Input.h"
#include "sound/SoundUnit.h"
#include "windows/DialogParts.h"

using namespace dialogs;

namespace {

enum : std::uint8_t {
    BTN_HELPSWITCH = 5,
    BTN_CLOSE = 15,
    BTN_CREDITS = 16,
    BTN_NEXT = 17,
    BTN_NONE = 255,
};

constexpr const char* NextPageHint = "next page";

// The button rows of the window, relative to its top-left corner (all edges inclusive).
struct THelpButtonRow {
    std::uint8_t Id;
    TRect Rect;
    std::uint8_t Highlight;
};
constexpr std::array<THelpButtonRow, 4> HelpButtonRows = {{
    {BTN_HELPSWITCH, {49, 452, 72, 473}, PngPic::HelpBoxTicked}, // never drawn: the box redraws itself
    {BTN_NEXT, {374, 446, 454, 474}, WinPic::HELPNEXTBTN_HL},
    {BTN_CREDITS, {466, 446, 546, 474}, WinPic::HELPCREDITSBTN_HL},
    {BTN_CLOSE, {558, 446, 638, 474}, WinPic::HELPCLOSEBTN_HL},
}};
// The inclusive hit test would still find a point in a zero rectangle; this one holds none.
constexpr TRect NoHitRect = {0, 0, -1, -1};

constexpr TPoint PagePicturePos = {21, 68};
constexpr TPoint CheckBoxPos = {42, 446};
constexpr TPoint CaptionPos = {63, 439};
constexpr TPoint NextPos = {374, 446};
constexpr TPoint CreditsPos = {466, 446};
constexpr TPoint ClosePos = {558, 446};

// Page 1's decorations and page 2's sprites, at window positions.
constexpr TPoint SuperDiskPos = {93, 371};
constexpr TPoint ClonePulsePos = {385, 142};
constexpr TPoint MTTSpritePos = {74, 142};
constexpr TPoint MTTBombSpritePos = {385, 142};

TRect Moved(const TRect& r, TPoint by) {
    return {r.Left + by.X, r.Top + by.Y, r.Right + by.X, r.Bottom + by.Y};
}

void DrawPngOnto(TSurface& target, int png, TPoint at) {
    target.DrawAlphaPicture(at.X, at.Y, PngCollectionItem(png).Picture);
}

void DrawWinImageOnto(TSurface& target, int item, TPoint at) {
    WinImagesItem(item).Draw(target, at.X, at.Y, 0);
}

int CheckBoxPicture(bool on) {
    return on ? PngPic::HelpBoxTicked : PngPic::HelpBoxEmpty;
}

} // namespace

// ===== Opening and pages ========================================================================

void TWinOperation::OpenHelpWindow(std::uint8_t page, bool snapshot, bool inGame) {
    BoardSaved = false; // a copy left from an earlier opening is never put back
    CloneSaved = false;
    SavedSuperRhombDone = Common->SuperRhombDone != 0;
    Help.InGame = inGame;
    // The game under the help stands paused: its looping sounds would go on over every page.
    if (Common->ScreenType == ST_GAME && SoundSys) SoundSys->StopAllSounds();
    DisplayWindow(WN_HELP, snapshot);
    CreateHelpPage(page);
}

void TWinOperation::CreateHelpPage(std::uint8_t page) {
    Guarded([&] { return "CreateHelpPage, PageNdx: " + std::to_string(page); },
            [&] {
                ClearHelpEffects();
                if (!Help.Surface) Help.Surface = std::make_unique<TSurface>();
                TSurface& surface = *Help.Surface;
                const TImageItem& window = WinImagesItem(WinPic::WIN_HELP);
                surface.SetSize(window.FrameWidth(), window.FrameHeight());
                window.Draw(surface, 0, 0, 0);

                if (page == HelpCreditsPage) {
                    Help.CreditsShown = true;
                } else {
                    Help.PageNdx = page > 2 ? 0 : page;
                    Help.CreditsShown = false;
                }
                const TPoint origin = {CurWindow.Rect.Left, CurWindow.Rect.Top};
                auto at = [&](TPoint p) { return TPoint{origin.X + p.X, origin.Y + p.Y}; };
                if (Help.CreditsShown) {
                    DrawPngOnto(surface, PngPic::CreditsPage, PagePicturePos);
                } else if (Help.PageNdx == 0) {
                    InitAnimEffect(1);
                    DrawPngOnto(surface, PngPic::HelpPage1, PagePicturePos);
                } else if (Help.PageNdx == 1) {
                    InitAnimEffect(1);
                    DrawPngOnto(surface, PngPic::HelpPage2, PagePicturePos);
                    Common->AddEffect(Common->SuperRhombEffects, ET_SUPERDISK, {0, 0}, at(SuperDiskPos), 0, 0,
                                      "");
                    Common->AddEffect(Common->ClonePulseEffects, ET_CLONEPULSE, {0, 0}, at(ClonePulsePos), 0,
                                      4, "");
                } else {
                    Help.Variant = 2;
                    InitAnimEffect(1);
                    DrawPngOnto(surface, PngPic::HelpPage3, PagePicturePos);
                    Common->AddEffect(Common->RhombSpriteEffects, ET_MTTSPRITE, {0, 0}, at(MTTSpritePos), 0,
                                      4, "");
                    MTTSpriteIndex = std::int32_t(Common->RhombSpriteEffects.size()) - 1;
                    Help.Variant = 1;
                    InitAnimEffect(1);
                    Common->AddEffect(Common->RhombSpriteEffects, ET_MTTBOMBSPRITE, {0, 0},
                                      at(MTTBombSpritePos), 0, 2, "");
                    MTTBombSpriteIndex = std::int32_t(Common->RhombSpriteEffects.size()) - 1;
                }

                DrawPngOnto(surface, CheckBoxPicture(Help.ShowHelp), CheckBoxPos);
                if (Help.InGame) {
                    DrawPngOnto(surface, PngPic::HelpCaptionLevelStart, CaptionPos);
                    DrawWinImageOnto(surface, WinPic::HELPNEXTBTN_NORMAL, CreditsPos);
                    DrawWinImageOnto(surface, WinPic::HELPCLOSEBTN_NORMAL, ClosePos);
                } else {
                    DrawPngOnto(surface, PngPic::HelpCaptionMenu, CaptionPos);
                    DrawWinImageOnto(surface, WinPic::HELPNEXTBTN_NORMAL, NextPos);
                    DrawWinImageOnto(surface, WinPic::HELPCREDITSBTN_NORMAL, CreditsPos);
                    DrawWinImageOnto(surface, WinPic::HELPCLOSEBTN_NORMAL, ClosePos);
                }

                std::vector<TWinButton> buttons;
                for (const THelpButtonRow& row : HelpButtonRows)
                    buttons.push_back({row.Id, Moved(row.Rect, origin), false, row.Highlight});
                if (Help.InGame) {
                    buttons[1].Id = BTN_NONE;
                    buttons[1].Rect = NoHitRect;
                    buttons[2].Id = BTN_NEXT;
                    buttons[2].HighlightImage = WinPic::HELPNEXTBTN_HL;
                }
                CurWindow.Buttons = std::move(buttons);
                CurWindow.ButtonHovered = false;

                surface.TransparentColor = MakePixel(255, 255, 255);
                Common->CursorKind = CK_ARROW;
                RefreshMousePos();
            });
}

// ===== The frame and the presses ===============================================================

void TWinOperation::RenderHelpWindow(double dt) {
    const TWinButton& hovered = CurWindow.HoverButton;
    const bool onButton = CurWindow.ButtonHovered && hovered.Id != BTN_HELPSWITCH;
    if (onButton) DrawWinImage(hovered.HighlightImage, TopLeft(hovered.Rect));
    if (onButton && hovered.Id == BTN_NEXT) {
        CreateGameHint(NextPageHint);
    } else {
        Hint.Visible = false;
        Hint.Rebuild = true;
    }
    if (Help.CreditsShown) return;
    if (!Help.Anim.Idle) {
        OperateAnimEffect(dt);
        if (Help.PageNdx == 2) {
            // The page's two examples take turns within the frame; between frames Anim holds
            // the first.
            VariantStore[1] = Help.Anim;
            Help.Anim = VariantStore[2];
            Help.Variant = 2;
            OperateAnimEffect(dt);
            VariantStore[2] = Help.Anim;
            Help.Anim = VariantStore[1];
            Help.Variant = 1;
        }
    }
    Common->AnimateBoardRhombs(dt);
    Common->CalcEffects(dt);
    Common->RenderObjects(dt);
}

void TWinOperation::OperateHelpButton(std::uint8_t buttonId) {
    switch (buttonId) {
    case BTN_HELPSWITCH:
        Help.ShowHelp = !Help.ShowHelp;
        if (Help.Surface) DrawPngOnto(*Help.Surface, CheckBoxPicture(Help.ShowHelp), CheckBoxPos);
        break;
    case BTN_CLOSE:
        CloseHelpWindow();
        break;
    case BTN_CREDITS:
        CreateHelpPage(HelpCreditsPage);
        break;
    case BTN_NEXT:
        CreateHelpPage(std::uint8_t((Help.PageNdx + 1) % 3));
        break;
    default:
        break;
    }
}

// ===== Closing and the help's records ===========================================================

void TWinOperation::CloseHelpWindow() {
    TCommon& game = *Common;
    if (CloneSaved) {
        game.CloneEffects = std::move(SavedCloneEffects);
        game.CloneCount = SavedCloneCount;
        game.ClonePiecesExpected = SavedClonePiecesExpected;
        game.ClonePiecesLanded = SavedClonePiecesLanded;
        SavedCloneEffects.clear();
        CloneSaved = false;
    }
    game.SuperRhombDone = SavedSuperRhombDone ? 1 : 0;
    if (BoardSaved) {
        game.GameField = SavedBoard;
        BoardSaved = false;
    }
    ClearHelpEffects();
    CloseWindow(WN_HELP);
    if (game.ScreenType == ST_GAME && SoundSys) SoundSys->PlayAllSounds();
}

void TWinOperation::ClearHelpEffects() {
    Guarded("ClearHelpEffects", [&] {
        TCommon& game = *Common;
        DeleteHelpEffects(game.RhombSpriteEffects, nullptr);
        DeleteHelpEffects(game.ExplodeEffects, &game.ExplodeCount);
        DeleteHelpEffects(game.TRGSplinterEffects, &game.TRGSplinterCount);
        DeleteHelpEffects(game.MTTSplinterEffects, &game.MTTSplinterCount);
        DeleteHelpEffects(game.ArmouredSplinterEffects, &game.ArmouredSplinterCount);
        DeleteHelpEffects(game.SuperRhombEffects, &game.SuperRhombCount);
        DeleteHelpEffects(game.ExhaustEffects, &game.ExhaustCount);
        DeleteHelpEffects(game.CloneEffects, &game.CloneCount);
        DeleteHelpEffects(game.LightningEffects, &game.LightningCount);
        // Only help page 1 makes a clone pulse, one at a time; its counter goes with it, or the
        // pulse section would go on walking an empty list.
        if (!game.ClonePulseEffects.empty()) {
            TCommon::DeleteEffect(game.ClonePulseEffects, game.ClonePulseEffects.front().ID);
            if (game.ClonePulseCount > 0) --game.ClonePulseCount;
        }
        MTTSpriteIndex = -1;
        MTTBombSpriteIndex = -1;
    });
}

void TWinOperation::DeleteHelpEffects(TEffsArray& effs, std::int16_t* count) {
    std::size_t i = 0;
    while (i < effs.size()) {
        if (effs[i].Mode != EM_HELP) {
            ++i;
            continue;
        }
        TCommon::DeleteEffect(effs, effs[i].ID);
        if (count && *count > 0) --*count;
    }
}
