/*
 * Lays out a fixed-size modal dialog by hand, draws it pixel by pixel on a surface and feeds the
 * window's events to its controls. The constructor places and binds the controls, then ShowModal
 * copies the options into the boxes and hands HandleEvent and Paint to the window as callbacks.
 * Mouse and keys end in a control's Click, whose handler keeps the boxes consistent or, for OK,
 * writes the choice back to Common and closes the window. The fields focused_, captured_,
 * spaceHeld_ and enterHeld_ link the two sides: input sets them and Paint reads them for the focus
 * ring and the button's look.
 */
#include "shell/PreferencesFormUnit.h"

#include <algorithm>
#include <exception>

#include "core/CommonUnit.h"
#include "core/Guarded.h"
#include "platform/Files.h"
#include "text/SmoothText.h"

namespace {

constexpr TPixel FormColour = MakePixel(192, 220, 192); // money green
// Edges read as lit from the top left: a sunken box has the two shadows at its top and left and
// the two light tones at its bottom and right. A raised button swaps the sides.
constexpr TPixel Shadow = MakePixel(128, 128, 128);
constexpr TPixel DarkShadow = MakePixel(64, 64, 64);
constexpr TPixel Light = MakePixel(224, 236, 224);
constexpr TPixel Highlight = MakePixel(255, 255, 255);
constexpr TPixel Ink = MakePixel(0, 0, 0);
constexpr int BoxSize = 13;

TFont FormFont() {
    TFont f;
    f.Name = "Tahoma";
    f.SetSize(9);
    f.Color = clBlack;
    return f;
}

TFont LabelFont() {
    TFont f;
    f.Name = "Verdana";
    f.SetSize(9);
    f.Style = fsBold;
    f.Color = clMaroon;
    return f;
}

// Measures on a canvas with no surface behind it, so the constructor can size controls before
// anything is drawn. The font must already be the one the text will be drawn with.
int TextWidthOf(const TFont& font, const std::string& text) {
    TCanvas measure;
    measure.Font = font;
    return measure.TextWidth(text);
}

// A fixed sample with a capital and a descender keeps the height the same for every caption in a
// font, so rows line up whatever their text.
int TextHeightOf(const TFont& font) {
    TCanvas measure;
    measure.Font = font;
    return measure.TextHeight("Xg");
}

// The end x1 is exclusive, as y1 is in VLine. The frame code below passes ri to stop one pixel
// short of the last column and ri + 1 to include it.
void HLine(TSurface& s, int x0, int x1, int y, TPixel p) {
    s.FillRect({x0, y, x1, y + 1}, p);
}

void VLine(TSurface& s, int x, int y0, int y1, TPixel p) {
    s.FillRect({x, y0, x + 1, y1}, p);
}

// An etched rectangle: a shadow line with a highlight line just inside-right and below it.
void EtchedFrame(TSurface& s, const TRect& r) {
    const int l = r.Left, t = r.Top, ri = r.Right - 1, b = r.Bottom - 1;
    HLine(s, l, ri, t, Shadow);
    VLine(s, l, t, b, Shadow);
    HLine(s, l, ri, b - 1, Shadow);
    VLine(s, ri - 1, t, b, Shadow);
    HLine(s, l + 1, ri - 1, t + 1, Highlight);
    VLine(s, l + 1, t + 1, b - 1, Highlight);
    HLine(s, l, ri + 1, b, Highlight);
    VLine(s, ri, t, b + 1, Highlight);
}

// Puts a dot at every even offset from the top left corner, along all four sides. A ring 17 pixels
// wide gets dots at offsets 0, 2, up to 16, which is nine on each horizontal side, corners
// included.
void DottedFrame(TSurface& s, const TRect& r) {
    for (int x = r.Left; x < r.Right; ++x) {
        if (((x - r.Left) & 1) != 0) continue;
        s.PutPixel(x, r.Top, Ink);
        s.PutPixel(x, r.Bottom - 1, Ink);
    }
    for (int y = r.Top; y < r.Bottom; ++y) {
        if (((y - r.Top) & 1) != 0) continue;
        s.PutPixel(r.Left, y, Ink);
        s.PutPixel(r.Right - 1, y, Ink);
    }
}

// The clear brush leaves the background between the letters as it is, so text can go over the form
// colour or a frame already painted.
void DrawText(TSurface& s, const TFont& font, int x, int y, const std::string& text) {
    TCanvas canvas(&s);
    canvas.Font = font;
    canvas.Brush.Style = TBrushStyle::bsClear;
    SmoothTextOut(canvas, x, y, 0, text);
}

// The box of a check box sits at the left of its bounds, centred in their height.
TRect BoxRect(const TCheckBox& box) {
    const int top = box.BoundsRect.Top + (box.BoundsRect.Height() - BoxSize) / 2;
    return Bounds(box.BoundsRect.Left + 2, top, BoxSize, BoxSize);
}

// Draws a sunken box with a two-pixel border, the tick if checked, and the focus ring. The later
// lines overwrite corners of the earlier ones, so their order settles which tone a shared corner
// gets.
void DrawCheckBox(TSurface& s, const TCheckBox& box, bool focused) {
    const TRect r = BoxRect(box);
    const int l = r.Left, t = r.Top, ri = r.Right - 1, b = r.Bottom - 1;
    s.FillRect(r, Highlight);
    HLine(s, l, ri, t, Shadow);
    VLine(s, l, t, b, Shadow);
    HLine(s, l + 1, ri - 1, t + 1, DarkShadow);
    VLine(s, l + 1, t + 1, b - 1, DarkShadow);
    HLine(s, l + 1, ri, b - 1, Light);
    VLine(s, ri - 1, t + 1, b, Light);
    HLine(s, l, ri + 1, b, Highlight);
    VLine(s, ri, t, b + 1, Highlight);
    if (box.Checked()) {
        // The classic tick, seven pixels square.
        static const char* const tick[7] = {"......X", ".....XX", "X...XXX", "XX.XXX.",
                                            "XXXXX..", ".XXX...", "..X...."};
        // The border takes two pixels on each side of the 13, leaving offsets 2 to 10. The tick
        // fills offsets 3 to 9, so one white pixel stays free all round it.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                if (tick[y][x] == 'X') s.PutPixel(l + 3 + x, t + 3 + y, Ink);
    }
    // Without a caption the ring goes round the box itself. For the keyboard box, bounds 17 by 17
    // at (68, 144), the box starts at (70, 146) and the ring comes out as exactly those bounds.
    // With a caption the ring goes round the text instead.
    TRect ring = {r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2};
    if (!box.Caption.empty()) {
        const int x = r.Right + 5;
        const int y = box.BoundsRect.Top + (box.BoundsRect.Height() - TextHeightOf(box.Font)) / 2;
        DrawText(s, box.Font, x, y, box.Caption);
        ring = {x - 2, y - 1, x + TextWidthOf(box.Font, box.Caption) + 2, y + TextHeightOf(box.Font) + 1};
    }
    if (focused) DottedFrame(s, ring);
}

// The group box's frame runs through the middle of its caption, which interrupts it.
void DrawGroupBox(TSurface& s, const TGroupBox& group) {
    const int captionHeight = TextHeightOf(group.Font);
    TRect frame = group.BoundsRect;
    frame.Top += captionHeight / 2;
    EtchedFrame(s, frame);
    const int x = group.BoundsRect.Left + 8;
    // Erases two rows, since the etched top edge is a shadow line with a highlight line under it.
    // The gap reaches two pixels past the caption on both sides, and the text must be drawn after
    // it or it would be wiped out.
    s.FillRect({x - 2, frame.Top, x + TextWidthOf(group.Font, group.Caption) + 2, frame.Top + 2}, FormColour);
    DrawText(s, group.Font, x, group.BoundsRect.Top, group.Caption);
}

// A plain raised button with its caption, for a button whose picture could not be read.
void DrawPlainButton(TSurface& s, const TPngBitBtn& button, bool pressed) {
    const TRect r = button.BoundsRect;
    s.FillRect(r, FormColour);
    // Swapping the two tones turns the raised edge into a sunken one, and the caption moves one
    // pixel right and down with it, so the press shows without a picture.
    const TPixel topLeft = pressed ? DarkShadow : Highlight, bottomRight = pressed ? Highlight : DarkShadow;
    HLine(s, r.Left, r.Right, r.Top, topLeft);
    VLine(s, r.Left, r.Top, r.Bottom, topLeft);
    HLine(s, r.Left, r.Right, r.Bottom - 1, bottomRight);
    VLine(s, r.Right - 1, r.Top, r.Bottom, bottomRight);
    TCanvas canvas(&s);
    canvas.Font = FormFont();
    canvas.Font.Style = fsBold;
    canvas.Brush.Style = TBrushStyle::bsClear;
    SmoothTextOut(canvas, (r.Left + r.Right) / 2 + (pressed ? 1 : 0),
                  (r.Top + r.Bottom) / 2 + (pressed ? 1 : 0), 2, "OK");
}

// Turns a failed read into an empty surface, so one missing file does not stop the dialog. Callers
// must check the size before drawing: Paint skips a picture of width zero, and LoadPictures
// compares the strip's dimensions.
TSurface LoadPicture(int index) {
    try {
        return LoadPngFile(ResolvePath(AppPath, PreferencesPictures[std::size_t(index)].File));
    } catch (const std::exception&) {
        return TSurface{}; // the control shows without its picture
    }
}

} // namespace

TPreferencesForm::TPreferencesForm() {
    // Every control gets the common font first, and the exceptions are set afterwards. Fonts have
    // to be final before the TextWidthOf calls below, because those widths become the clickable
    // bounds.
    const TFont font = FormFont();
    for (TControl* c : std::initializer_list<TControl*>{&Bevel2, &GroupBox1, &Image1, &KeyboardCheckBox,
                                                        &KeyboardLabel, &Bevel1, &Image2, &MouseCheckBox,
                                                        &MouseLabel, &FullscreenCheckBox, &PngBitBtn1})
        c->Font = font;
    Bevel2.BoundsRect = Bounds(8, 8, 350, 360);
    GroupBox1.BoundsRect = Bounds(16, 14, 334, 306);
    GroupBox1.Caption = "Control";
    GroupBox1.Font.Style = fsBold;
    Image1.BoundsRect = Bounds(70, 36, 225, 101);
    KeyboardCheckBox.BoundsRect = Bounds(68, 144, 17, 17);
    KeyboardCheckBox.SetChecked(true); // as the form was designed; FormShow sets it from the options
    KeyboardLabel.Caption = "Keyboard (recommended)";
    KeyboardLabel.Font = LabelFont();
    // The two extra pixels leave one on each side of the text, as Paint starts it at Left + 1. The
    // label begins at x 90 while its box ends at 85, so the two click areas do not overlap.
    KeyboardLabel.BoundsRect =
        Bounds(90, 144, TextWidthOf(KeyboardLabel.Font, KeyboardLabel.Caption) + 2, 17);
    Bevel1.Shape = TBevel::TShape::TopLine;
    Bevel1.BoundsRect = Bounds(32, 172, 302, 2);
    Image2.BoundsRect = Bounds(50, 184, 265, 90);
    MouseCheckBox.BoundsRect = Bounds(48, 284, 17, 17);
    MouseLabel.Caption = "Mouse";
    MouseLabel.Font = LabelFont();
    MouseLabel.BoundsRect = Bounds(70, 284, TextWidthOf(MouseLabel.Font, MouseLabel.Caption) + 2, 17);
    FullscreenCheckBox.Caption = "Fullscreen";
    FullscreenCheckBox.BoundsRect =
        Bounds(22, 332, BoxSize + 12 + TextWidthOf(FullscreenCheckBox.Font, FullscreenCheckBox.Caption), 19);
    FullscreenCheckBox.SetChecked(true);
    PngBitBtn1.BoundsRect = Bounds((ClientWidth - OkButtonWidth) / 2, 382, OkButtonWidth, OkButtonHeight);

    // The handlers capture this, and focused_ points at a member control, so the form must stay
    // where it was built. That is why copying is deleted.
    KeyboardCheckBox.OnClick = [this] { KeyboardCheckBoxClick(); };
    KeyboardLabel.OnClick = [this] { KeyboardLabelClick(); };
    MouseCheckBox.OnClick = [this] { MouseCheckBoxClick(); };
    MouseLabel.OnClick = [this] { MouseLabelClick(); };
    PngBitBtn1.OnClick = [this] { PngBitBtn1Click(); };
    LoadPictures();
}

// Splits the OK button's strip, whose looks are stacked from top to bottom, into one surface per
// look, in the order of TOkButtonLook's values, which Paint uses as the index.
void TPreferencesForm::LoadPictures() {
    Image1.Picture = LoadPicture(PreferencesPic::Keyboard);
    Image2.Picture = LoadPicture(PreferencesPic::Mouse);
    const TSurface strip = LoadPicture(PreferencesPic::OkButton);
    // The exact size is required because the loop reads rows up to OkButtonHeight * OkButtonLooks
    // - 1. On a mismatch the button keeps no picture and Paint falls back to the plain one.
    if (strip.Width() != OkButtonWidth || strip.Height() != OkButtonHeight * OkButtonLooks) return;
    for (int look = 0; look < OkButtonLooks; ++look) {
        TSurface& s = buttonLooks_[std::size_t(look)];
        s.SetSize(OkButtonWidth, OkButtonHeight);
        for (int y = 0; y < OkButtonHeight; ++y)
            std::copy_n(strip.Row(look * OkButtonHeight + y), OkButtonWidth, s.Row(y));
    }
    // Set last, because Paint takes a non-empty Picture as the sign that buttonLooks_ is filled.
    PngBitBtn1.Picture = strip;
}

// The callbacks and the boxes must be ready before the modal call, which returns only when the
// window has closed. On a fresh form confirmed_ is false and only PngBitBtn1Click sets it, so
// closing the window any other way gives false.
bool TPreferencesForm::ShowModal() {
    window_.Caption = Caption;
    window_.ClientWidth = ClientWidth;
    window_.ClientHeight = ClientHeight;
    window_.OnEvent = [this](const TEvent& e) { HandleEvent(e); };
    window_.OnPaint = [this](TSurface& picture, TPoint cursor) { Paint(picture, cursor); };
    FormShow();
    window_.ShowModal();
    return confirmed_;
}

// ----- Events ---------------------------------------------------------------------------------

void TPreferencesForm::FormShow() {
    // Options with neither control chosen would break the rule that one box is checked. The
    // correction goes into Common itself, not just the box, and reaches the file only if OK saves
    // it.
    if (!Common->KeyboardControl && !Common->MouseControl) Common->KeyboardControl = true;
    KeyboardCheckBox.SetChecked(Common->KeyboardControl);
    MouseCheckBox.SetChecked(Common->MouseControl);
    FullscreenCheckBox.SetChecked(Common->FullScreen);
}

// The two control boxes are never both unchecked.
void TPreferencesForm::KeyboardCheckBoxClick() {
    // Relies on the box having flipped before its handler runs: unchecking the last checked box
    // turns the other one on, while checking a box leaves the other alone, so both may be on.
    if (!KeyboardCheckBox.Checked()) MouseCheckBox.SetChecked(true);
}

void TPreferencesForm::MouseCheckBoxClick() {
    if (!MouseCheckBox.Checked()) KeyboardCheckBox.SetChecked(true);
}

// Toggles the keyboard choice by hand, as a label has no state of its own. From keyboard only, one
// click gives mouse only and the next gives both. A third switches the keyboard off again, leaving
// the mouse on.
void TPreferencesForm::KeyboardLabelClick() {
    if (KeyboardCheckBox.Checked()) {
        KeyboardCheckBox.SetChecked(false);
        MouseCheckBox.SetChecked(true);
    } else {
        KeyboardCheckBox.SetChecked(true);
    }
}

void TPreferencesForm::MouseLabelClick() {
    if (MouseCheckBox.Checked()) {
        MouseCheckBox.SetChecked(false);
        KeyboardCheckBox.SetChecked(true);
    } else {
        MouseCheckBox.SetChecked(true);
    }
}

void TPreferencesForm::PngBitBtn1Click() {
    // All the fields are set before SaveGameOptions, so that the save sees the new choice together
    // with the cleared ShowPrefWindow.
    Common->ShowPrefWindow = false;
    Common->FullScreen = FullscreenCheckBox.Checked();
    Common->KeyboardControl = KeyboardCheckBox.Checked();
    Common->MouseControl = MouseCheckBox.Checked();
    Common->SaveGameOptions();
    confirmed_ = true;
    window_.Close();
}

// ----- Input ------------------------------------------------------------------------------------

TControl* TPreferencesForm::ClickableAt(TPoint p) {
    for (TControl* c : std::initializer_list<TControl*>{&KeyboardCheckBox, &KeyboardLabel, &MouseCheckBox,
                                                        &MouseLabel, &FullscreenCheckBox, &PngBitBtn1})
        if (c->Contains(p)) return c;
    return nullptr;
}

void TPreferencesForm::MoveFocus(int step) {
    const std::array<TControl*, 4> order = {&KeyboardCheckBox, &MouseCheckBox, &FullscreenCheckBox,
                                            &PngBitBtn1};
    const auto at = std::find(order.begin(), order.end(), focused_);
    const int i = at == order.end() ? 0 : int(at - order.begin());
    // Adding the size before the remainder keeps the index from going negative: from the first
    // control with step -1, (0 - 1 + 4) % 4 gives 3, the OK button. A focus outside the list
    // counts as position 0. The step must not go below -4.
    focused_ = order[std::size_t((i + step + int(order.size())) % int(order.size()))];
}

void TPreferencesForm::HandleEvent(const TEvent& event) {
    switch (event.Kind) {
    case TEvent::KeyDown:
        KeyDown(event.Key, event.Shift);
        break;
    case TEvent::KeyUp:
        KeyUp(event.Key);
        break;
    case TEvent::MouseDown:
        if (event.Button != TMouseButton::mbLeft) break;
        captured_ = ClickableAt({event.X, event.Y});
        // Only a tab stop takes the focus. A press elsewhere leaves it where it was, though the
        // control is still captured and can be clicked.
        if (captured_ != nullptr && captured_->TabStop) focused_ = captured_;
        break;
    case TEvent::MouseUp: {
        if (event.Button != TMouseButton::mbLeft) break;
        // The capture is dropped before Click and also when the button comes up elsewhere, so no
        // press outlives its release and the OK button is not drawn as held.
        TControl* pressed = captured_;
        captured_ = nullptr;
        // A click counts where the button went down and came up on the same control.
        if (pressed != nullptr && pressed->Contains({event.X, event.Y})) pressed->Click();
        break;
    }
    case TEvent::CloseRequest:
        // No OK: the choice is not confirmed, nothing is written, and the program does not go on.
        window_.Close();
        break;
    default:
        break;
    }
}

// A key works the dialog when it comes up after going down here, as a button is worked: the
// key's own up never reaches the window that follows the dialog.
void TPreferencesForm::KeyDown(int key, TShiftState shift) {
    switch (key) {
    case VK_TAB:
        MoveFocus(shift.Shift ? -1 : 1);
        break;
    case VK_UP:
    case VK_LEFT:
        MoveFocus(-1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        MoveFocus(1);
        break;
    case VK_SPACE:
        // Only notes the press, so the repeats of a held key change nothing. The click comes once,
        // from KeyUp.
        spaceHeld_ = true;
        break;
    case VK_RETURN:
        enterHeld_ = true;
        break;
    default:
        break;
    }
}

void TPreferencesForm::KeyUp(int key) {
    // An up whose down was not seen here is ignored, such as that of a key already held when the
    // dialog opened. Space goes to whichever control has the focus at release, Enter to OK
    // regardless of focus.
    if (key == VK_SPACE && spaceHeld_) {
        spaceHeld_ = false;
        if (focused_ != nullptr) focused_->Click();
    } else if (key == VK_RETURN && enterHeld_) {
        enterHeld_ = false;
        PngBitBtn1.Click(); // OK is the dialog's default button
    }
}

// ----- Drawing ----------------------------------------------------------------------------------

TOkButtonLook TPreferencesForm::ButtonLook(TPoint cursor) const {
    const bool over = PngBitBtn1.Contains(cursor);
    // Pressed wins over Lit. Dragging a held mouse off the button raises it again, which matches
    // HandleEvent, where a release outside does not click. Enter shows it pressed wherever the
    // focus is, since Enter works OK.
    if ((captured_ == &PngBitBtn1 && over) || enterHeld_ || (spaceHeld_ && focused_ == &PngBitBtn1))
        return TOkButtonLook::Pressed;
    if (over || focused_ == &PngBitBtn1) return TOkButtonLook::Lit;
    return TOkButtonLook::Normal;
}

void TPreferencesForm::Paint(TSurface& picture, TPoint cursor) {
    // Each paint starts from a surface filled with the form colour, so old rings and ticks need no
    // erasing. What follows is painted back to front: frames, pictures, boxes and labels, then the
    // button.
    picture.SetSize(ClientWidth, ClientHeight, FormColour);
    EtchedFrame(picture, Bevel2.BoundsRect);
    DrawGroupBox(picture, GroupBox1);
    for (const TImage* image : {&Image1, &Image2})
        if (image->Picture.Width() > 0)
            picture.DrawAlphaPicture(image->BoundsRect.Left, image->BoundsRect.Top, image->Picture);
    const TRect line = Bevel1.BoundsRect;
    HLine(picture, line.Left, line.Right, line.Top, Shadow);
    HLine(picture, line.Left, line.Right, line.Top + 1, Highlight);
    for (const TCheckBox* box : {&KeyboardCheckBox, &MouseCheckBox, &FullscreenCheckBox})
        DrawCheckBox(picture, *box, focused_ == box);
    for (const TLabel* label : {&KeyboardLabel, &MouseLabel})
        DrawText(picture, label->Font, label->BoundsRect.Left + 1,
                 label->BoundsRect.Top + (label->BoundsRect.Height() - TextHeightOf(label->Font)) / 2,
                 label->Caption);

    const TOkButtonLook look = ButtonLook(cursor);
    const TRect b = PngBitBtn1.BoundsRect;
    if (PngBitBtn1.Picture.Width() > 0)
        picture.DrawAlphaPicture(b.Left, b.Top, buttonLooks_[std::size_t(look)]);
    else
        DrawPlainButton(picture, PngBitBtn1, look == TOkButtonLook::Pressed);
    // Drawn after the button so that its face does not cover the ring, and set four pixels in from
    // the edges.
    if (focused_ == &PngBitBtn1) DottedFrame(picture, {b.Left + 4, b.Top + 4, b.Right - 4, b.Bottom - 4});
}

bool RunPreferencesDialog() {
    // Declared outside the lambda because the form is gone by the time the result is needed.
    bool confirmed = false;
    // A dialog that cannot be shown (no window for it) is logged and the game starts without it,
    // with the options as they were read.
    const bool shown = Guarded("RunPreferencesDialog", [&] {
        TPreferencesForm form; // created without an owner, shown modally, freed when it closes
        confirmed = form.ShowModal();
    });
    // OK gives true. A window closed without OK was shown but not confirmed, which gives false. A
    // failure leaves shown false and so gives true.
    return confirmed || !shown;
}
