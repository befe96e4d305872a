// The options window: page 1 with full screen, the music and effects sliders and the colour
// depth; page 2 with keyboard and mouse control. The options change in place as the player
// presses; Done applies a changed screen mode, and "config.txt" takes them all at exit.
#include <algorithm>
#include <array>

#include "core/CommonUnit.h"
#include "core/Conversions.h"
#include "platform/Display.h"
#include "sound/SoundUnit.h"
#include "text/SmoothText.h"
#include "windows/DialogParts.h"

using namespace dialogs;

namespace {

enum : std::uint8_t {
    BTN_DONE = 4,
    BTN_FULLSCREEN = 5,
    BTN_MUSICSLIDER = 6,
    BTN_SOUNDSLIDER = 7,
    BTN_COLORDEPTH = 8,
    BTN_NEXTPAGE = 17,
    BTN_KEYBOARD = 81,
    BTN_MOUSE = 82,
};

// The knob's centre runs from x 138 to 248 of the window: offset 0..110.
constexpr int SliderStart = 138;
constexpr int SliderLength = 110;
constexpr int MusicKnobTop = 123;
constexpr int SoundKnobTop = 169;

int KnobWidth() {
    return PngCollectionItem(PngPic::SliderKnob).Picture.Width();
}

TPoint KnobPos(const TRect& window, int offset, int top) {
    return {window.Left + SliderStart + offset - KnobWidth() / 2, window.Top + top};
}

int KnobOffsetOfVolume(int volume) {
    return Round(volume * double(SliderLength) / 100);
}

void DrawTick(const TWinInfo& window, std::uint8_t buttonId) {
    const TRect& box = ButtonOf(window, buttonId).Rect;
    DrawPng(PngPic::CheckTick, box.Left - 7, box.Top - 7);
}

// The chosen depth as it stands in the options ("DEFAULT" or bits), grey with an aqua copy one
// pixel down and right, centred on the depth button.
void DrawColorDepthText(const TWinInfo& window) {
    TCanvas& canvas = FormDisplay().Canvas;
    const TRect& b = ButtonOf(window, BTN_COLORDEPTH).Rect;
    const int c = b.Left + (b.Right - b.Left) / 2;
    canvas.Font.Name = "Arial";
    canvas.Font.SetSize(Round(1152.0 / canvas.Font.PixelsPerInch));
    canvas.Font.Style = fsBold;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font.Color = clGray;
    SmoothTextOut(canvas, c, b.Top + 9, 2, Common->ColorDepth);
    canvas.Font.Color = clAqua;
    SmoothTextOut(canvas, c + 1, b.Top + 10, 2, Common->ColorDepth);
}

// The two controls are never both off: turning off the last one turns the other on.
void ToggleControl(bool& control, bool& other) {
    control = !control;
    if (!control && !other) other = true;
}

// Done: a full-screen change first; otherwise a colour depth that differs from the display's.
// A depth that is no number (the built-in "DEFAULT" in a window) asks for no change.
void ApplyScreenOptions() {
    TDXDraw& display = FormDisplay();
    if (Common->FullScreen != display.HasOption(doFullScreen)) {
        Common->ChangeScreenMode(1);
        return;
    }
    int bits = 0;
    if (TryStrToInt(Common->ColorDepth, bits) && bits != display.BitCount) Common->ChangeScreenMode(2);
}

} // namespace

void TWinOperation::PlaceOptionsKnobs() {
    const TWinInfo* entry = FindWindow(WN_OPTIONS);
    if (entry == nullptr) return;
    MusicKnobOffset = KnobOffsetOfVolume(Common->MusicVolume);
    MusicKnobPos = KnobPos(entry->Rect, MusicKnobOffset, MusicKnobTop);
    SoundKnobOffset = KnobOffsetOfVolume(Common->SoundEffectsVolume);
    SoundKnobPos = KnobPos(entry->Rect, SoundKnobOffset, SoundKnobTop);
}

void TWinOperation::SwitchOptionsPage() {
    TWinInfo* entry = FindWindow(WN_OPTIONS);
    if (entry == nullptr) throw GraphicsError("the options window does not exist");
    const int page = CurWindow.PageValue == 1 ? 2 : 1;
    BuildWindowButtons(*entry, page);
    if (page == 1) PlaceOptionsKnobs();
    entry->PageValue = page;
    entry->ButtonHovered = false;
    // The press that turned the page must not count as a slider drag's start, nor forget one.
    const bool clicksAllowed = CurWindow.ClicksAllowed;
    CurWindow = *entry;
    CurWindow.ClicksAllowed = clicksAllowed;
    RefreshMousePos();
}

void TWinOperation::MoveOptionsKnob(std::uint8_t sliderId) {
    const int x = std::clamp(MousePos.X - CurWindow.Rect.Left, SliderStart, SliderStart + SliderLength);
    const int offset = x - SliderStart;
    const auto volume = std::uint8_t(Round(offset / double(SliderLength) * 100));
    if (sliderId == BTN_MUSICSLIDER) {
        MusicKnobOffset = offset;
        Common->MusicVolume = volume;
        if (SoundSys) SoundSys->SetMusicVolume(volume);
        MusicKnobPos = KnobPos(CurWindow.Rect, offset, MusicKnobTop);
    } else if (sliderId == BTN_SOUNDSLIDER) {
        SoundKnobOffset = offset;
        Common->SoundEffectsVolume = volume;
        if (SoundSys) SoundSys->SetSoundVolume(volume);
        SoundKnobPos = KnobPos(CurWindow.Rect, offset, SoundKnobTop);
    }
}

void TWinOperation::RenderOptionsWindow() {
    const TRect& r = CurWindow.Rect;
    if (CurWindow.PageValue == 1) {
        DrawPng(PngPic::OptionsPage1, r.Left + 32, r.Top + 70);
        if (Common->FullScreen) DrawTick(CurWindow, BTN_FULLSCREEN);
        // The knob follows a held button only while the mouse stays on its slider, since the
        // hover scan decides which button is under it.
        const bool dragging = CurWindow.ButtonHovered && MouseButtonState == 1 && CurWindow.ClicksAllowed;
        if (dragging) MoveOptionsKnob(CurWindow.HoverButton.Id);
        BackBuffer().DrawAlphaPicture(MusicKnobPos.X, MusicKnobPos.Y,
                                      PngCollectionItem(PngPic::SliderKnob).Picture);
        BackBuffer().DrawAlphaPicture(SoundKnobPos.X, SoundKnobPos.Y,
                                      PngCollectionItem(PngPic::SliderKnob).Picture);
        DrawColorDepthText(CurWindow);
    } else {
        DrawPng(PngPic::OptionsPage2, r.Left + 36, r.Top + 69);
        if (Common->KeyboardControl) DrawTick(CurWindow, BTN_KEYBOARD);
        if (Common->MouseControl) DrawTick(CurWindow, BTN_MOUSE);
    }
    const std::uint8_t hovered = CurWindow.HoverButton.Id;
    if (CurWindow.ButtonHovered && (hovered == BTN_DONE || hovered == BTN_NEXTPAGE))
        DrawHoverHighlight(CurWindow);
}

void TWinOperation::OperateOptionsButton(std::uint8_t buttonId) {
    switch (buttonId) {
    case BTN_DONE:
        ApplyScreenOptions();
        CloseWindow(WN_OPTIONS);
        return;
    case BTN_NEXTPAGE:
        SwitchOptionsPage();
        return;
    default:
        break;
    }
    if (CurWindow.PageValue == 1) {
        if (buttonId == BTN_FULLSCREEN) Common->FullScreen = !Common->FullScreen;
        if (buttonId == BTN_MUSICSLIDER || buttonId == BTN_SOUNDSLIDER) MoveOptionsKnob(buttonId);
        if (buttonId == BTN_COLORDEPTH) Common->SelectNextColorDepth();
    } else {
        if (buttonId == BTN_KEYBOARD) ToggleControl(Common->KeyboardControl, Common->MouseControl);
        if (buttonId == BTN_MOUSE) ToggleControl(Common->MouseControl, Common->KeyboardControl);
    }
}
