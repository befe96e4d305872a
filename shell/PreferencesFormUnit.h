// The preferences dialog, shown in a small window of its own before the main window when the
// options ask for it: how to steer (keyboard, mouse or both) and whether to play full screen.
// OK stores the choice in the options file and the dialog is not shown again.
#pragma once

#include <array>
#include <string>

#include "platform/Controls.h"
#include "platform/DialogWindow.h"
#include "shell/PreferencesPictures.h"

class TPreferencesForm {
  public:
    // ----- The form and its controls, in drawing order ----------------------------------------
    std::string Caption = "Preferences";
    static constexpr int ClientWidth = 366;
    static constexpr int ClientHeight = 425;
    TBevel Bevel2;       // the frame around the upper part
    TGroupBox GroupBox1; // "Control"
    TImage Image1;       // the keyboard choice
    TCheckBox KeyboardCheckBox;
    TLabel KeyboardLabel;
    TBevel Bevel1; // the separator between the two choices
    TImage Image2; // the mouse choice
    TCheckBox MouseCheckBox;
    TLabel MouseLabel;
    TCheckBox FullscreenCheckBox;
    TPngBitBtn PngBitBtn1; // OK

    // Lays the controls out, binds their events and reads the pictures from the program folder
    // (a picture that cannot be read leaves its control without one).
    TPreferencesForm();
    TPreferencesForm(const TPreferencesForm&) = delete;
    TPreferencesForm& operator=(const TPreferencesForm&) = delete;

    // Shows the dialog modally; true once OK closed it, false when the window was closed.
    bool ShowModal();

    // ----- Events -----------------------------------------------------------------------------
    void FormShow();
    void KeyboardCheckBoxClick();
    void KeyboardLabelClick();
    void MouseCheckBoxClick();
    void MouseLabelClick();
    void PngBitBtn1Click();

    // ----- The window's side ------------------------------------------------------------------
    // One event of the dialog's window: the mouse on the controls; Tab, Shift+Tab and the arrows
    // move the focus, Space works the focused control, Enter is OK; a close request ends the
    // dialog without OK.
    void HandleEvent(const TEvent& event);
    // Draws the whole client area; the cursor (client coordinates) lights the button under it.
    void Paint(TSurface& picture, TPoint cursor);
    TControl* Focused() const { return focused_; }
    bool Confirmed() const { return confirmed_; }

  private:
    void LoadPictures();
    TControl* ClickableAt(TPoint p);
    void MoveFocus(int step);
    void KeyDown(int key, TShiftState shift);
    void KeyUp(int key);
    TOkButtonLook ButtonLook(TPoint cursor) const;

    TDialogWindow window_;
    std::array<TSurface, OkButtonLooks> buttonLooks_;
    TControl* focused_ = &PngBitBtn1;
    TControl* captured_ = nullptr; // the control a held mouse button went down on
    bool spaceHeld_ = false;
    bool enterHeld_ = false;
    bool confirmed_ = false;
};

// The program block's step: the dialog created, shown modally and freed. False when the player
// closed its window instead of confirming: the program then ends, having written nothing. A
// dialog that fails is logged and counts as passed.
bool RunPreferencesDialog();
