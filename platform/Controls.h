// Stand-ins for the class library's controls a dialog is made of: where each one is, what it
// shows and what a click does. The dialog that holds them draws them and routes the input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Canvas.h"
#include "platform/Graphics.h"

class TControl {
  public:
    virtual ~TControl() = default;
    TRect BoundsRect;
    std::string Caption;
    TFont Font;
    bool TabStop = false; // takes the keyboard focus (Tab, or a click on it)
    std::function<void()> OnClick;

    bool Contains(TPoint p) const {
        return p.X >= BoundsRect.Left && p.X < BoundsRect.Right && p.Y >= BoundsRect.Top &&
               p.Y < BoundsRect.Bottom;
    }
    // What a click of the player's does.
    virtual void Click() {
        if (OnClick) OnClick();
    }
};

// A check box: a click toggles it, and setting it from code raises its click event too, but only
// when the value changes (setting the value it has raises nothing).
class TCheckBox final : public TControl {
  public:
    TCheckBox() { TabStop = true; }
    bool Checked() const { return checked_; }
    void SetChecked(bool checked) {
        if (checked == checked_) return;
        checked_ = checked;
        if (OnClick) OnClick();
    }
    void Click() override { SetChecked(!checked_); }

  private:
    bool checked_ = false;
};

class TLabel final : public TControl {};

class TImage final : public TControl {
  public:
    TSurface Picture; // empty while none could be read
};

// A button showing a picture in place of a caption.
class TPngBitBtn final : public TControl {
  public:
    TPngBitBtn() { TabStop = true; }
    TSurface Picture; // empty while none could be read
};

// A frame around a part of a dialog, or a separator line.
class TBevel final : public TControl {
  public:
    enum class TShape : std::uint8_t { Frame, TopLine };
    TShape Shape = TShape::Frame;
};

class TGroupBox final : public TControl {};
