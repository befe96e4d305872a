// The preferences dialog before the main window: the two control boxes are never both unchecked,
// OK stores the choice, the keyboard works it, a close of its window ends the program unwritten,
// and the program block shows it after the single-instance guard and before the main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "core/CommonUnit.h"
#include "platform/Files.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Main.h"
#include "shell/PreferencesFormUnit.h"
#include "shell/Program.h"
#include "support/ErrorLogCheck.h"
#include "support/GameGlobals.h"
#include "windows/GameWindowsUnit.h"

namespace {

// The middle of a control's bounds, rounded by integer division, used as the point for clicks.
TPoint Centre(const TControl& c) {
    return {(c.BoundsRect.Left + c.BoundsRect.Right) / 2, (c.BoundsRect.Top + c.BoundsRect.Bottom) / 2};
}

// Hands both halves of a click straight to the form, without the event queue, so it works without
// a modal loop. Press and release must fall on the same control, since a press dragged off is no
// click.
void Click(TPreferencesForm& form, const TControl& c) {
    const TPoint p = Centre(c);
    form.HandleEvent(TEvent::MouseDownEvent(TMouseButton::mbLeft, p.X, p.Y));
    form.HandleEvent(TEvent::MouseUpEvent(TMouseButton::mbLeft, p.X, p.Y));
}

// The queued counterpart of Click: nothing happens until ShowModal pumps the events, so a whole
// sequence can be prepared before the dialog runs.
void PostClick(TFakeEvents& events, const TControl& c) {
    const TPoint p = Centre(c);
    events.PostClick(TMouseButton::mbLeft, p.X, p.Y);
}

// Keeps the low 24 bits, so that pixels differing only in their top byte compare as equal.
TPixel Rgb24(TPixel p) {
    return p & 0xFFFFFFu;
}

// Creates the folder on first use; a folder that already exists is no error. The name is appended
// directly, which is why the folder string ends with a slash.
std::string OutputPath(const std::string& name) {
    const std::string folder = std::string(VELTRIX_TEST_OUTPUT_DIR) + "/shell/preferences/";
    std::filesystem::create_directories(folder);
    return folder + name;
}

// Works the dialog by itself, without the program block, on a fake platform with its own program
// folder and options object.
class PreferencesDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        // The dialog reads its pictures from the program folder, so they must be there before a
        // test makes its form.
        fake.CopyIntoProgramFolder(std::string(VELTRIX_PROGRAM_DIR) + "/Form/Preferences",
                                   "Form/Preferences");
        game.OpenErrorLog();
    }
    // Sends the options through a real file instead of setting the fields, so a test can also
    // check what is in the file afterwards.
    void LoadOptions(const std::vector<std::string>& lines) {
        WriteTextLinesAtomic(fake.PathOf("config.txt"), lines);
        game.LoadGameOptions();
    }
    // Returns the raw bytes, not split lines, because the tests check the line endings and compare
    // the file as a whole.
    std::string ConfigText() const {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(fake.PathOf("config.txt"));
        return {bytes.begin(), bytes.end()};
    }

    TFakePlatform fake;
    TCommon game{};
    TWinOperation windows{};
    // Declared last because it takes the addresses of the two objects and the folder above.
    // Members are destroyed in reverse order, so it also goes before them.
    TGameGlobals globals{&game, &windows, fake.ProgramFolder};
};

TEST_F(PreferencesDialog, TheControlBoxesAreNeverBothUnchecked) {
    // Used as an index into the targets array further down, so the two must keep the same order.
    enum TClick { KeyboardBox, MouseBox, KeyboardLabel, MouseLabel };
    struct Case {
        const char* label;
        bool keyboardOption, mouseOption;
        std::vector<TClick> clicks;
        bool keyboard, mouse; // the boxes afterwards
    };
    // Two rows worth tracing. Both labels in turn: from both checked, the keyboard label leaves
    // the mouse alone; the mouse label then unchecks the last box, so the keyboard is checked in
    // its place. Back and forth: from the mouse alone, clicking its box swaps to the keyboard, and
    // clicking the keyboard box swaps back. A label acts exactly as its box does.
    const Case cases[] = {
        {"both options off show the keyboard box checked", false, false, {}, true, false},
        {"keyboard only", true, false, {}, true, false},
        {"mouse only", false, true, {}, false, true},
        {"both", true, true, {}, true, true},
        {"the keyboard label with both checked leaves only the mouse",
         true,
         true,
         {KeyboardLabel},
         false,
         true},
        {"the mouse label with both checked leaves only the keyboard", true, true, {MouseLabel}, true, false},
        {"the keyboard label with the keyboard alone swaps to the mouse",
         true,
         false,
         {KeyboardLabel},
         false,
         true},
        {"the keyboard label with the mouse alone adds the keyboard",
         false,
         true,
         {KeyboardLabel},
         true,
         true},
        {"the mouse label with the keyboard alone adds the mouse", true, false, {MouseLabel}, true, true},
        {"only the mouse checked, then unchecked, checks the keyboard", false, true, {MouseBox}, true, false},
        {"only the keyboard checked, then unchecked, checks the mouse",
         true,
         false,
         {KeyboardBox},
         false,
         true},
        {"unchecking one of two leaves the other", true, true, {KeyboardBox}, false, true},
        {"checking the second box keeps the first", false, true, {KeyboardBox}, true, true},
        {"both labels in turn", true, true, {KeyboardLabel, MouseLabel}, true, false},
        {"a box unchecked back and forth", false, true, {MouseBox, KeyboardBox}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The options are set before the form is shown, since the boxes take their first state
        // from them. Both may be false here, and the dialog must still show one box checked.
        game.KeyboardControl = c.keyboardOption;
        game.MouseControl = c.mouseOption;
        TPreferencesForm form;
        // Called directly: the boxes are filled in without a modal loop, and the clicks go through
        // HandleEvent.
        form.FormShow();
        TControl* const targets[] = {&form.KeyboardCheckBox, &form.MouseCheckBox, &form.KeyboardLabel,
                                     &form.MouseLabel};
        for (TClick click : c.clicks)
            Click(form, *targets[click]);
        EXPECT_EQ(form.KeyboardCheckBox.Checked(), c.keyboard);
        EXPECT_EQ(form.MouseCheckBox.Checked(), c.mouse);
    }
}

TEST_F(PreferencesDialog, OkStoresTheChoiceAndTheNextStartShowsNoDialog) {
    game.LoadGameOptions(); // no options file: the built-in lines, without "ShowPrefWindow"
    ASSERT_TRUE(game.ShowPrefWindow);
    TPreferencesForm form;
    // The four clicks are queued ahead and worked off in this order by ShowModal. OK has to be the
    // last, because it ends the dialog.
    PostClick(fake.Events, form.MouseLabel);         // keyboard and mouse
    PostClick(fake.Events, form.KeyboardLabel);      // the mouse alone
    PostClick(fake.Events, form.FullscreenCheckBox); // windowed
    PostClick(fake.Events, form.PngBitBtn1);
    // True means confirmed; a dialog closed by its window returns false.
    EXPECT_TRUE(form.ShowModal());
    EXPECT_FALSE(fake.Dialog.Opened);

    const std::string text = ConfigText();
    // The line breaks on both sides make each search match a whole line, so a longer name or value
    // that merely contains the text does not count. Each search starts from the beginning, so
    // neighbouring lines may share a break.
    for (const char* item : {"\r\nShowPrefWindow=False\r\n", "\r\nFullScreen=False\r\n",
                             "\r\nKeyboardControl=False\r\n", "\r\nMouseControl=True\r\n"})
        EXPECT_NE(text.find(item), std::string::npos) << item << " in\n" << text;
    // Plays the next start: a fresh options object that can know the choice only from the file.
    TCommon next{};
    TGameGlobals nextGlobals{&next};
    next.LoadGameOptions();
    EXPECT_FALSE(next.ShowPrefWindow);
    EXPECT_FALSE(next.FullScreen);
    EXPECT_FALSE(next.KeyboardControl);
    EXPECT_TRUE(next.MouseControl);
    EXPECT_TRUE(LoggedMessages(game).empty());
}

TEST_F(PreferencesDialog, TheKeyboardMovesTheFocusWorksTheBoxesAndConfirms) {
    LoadOptions({"ShowPrefWindow=TRUE", "KeyboardControl=TRUE", "MouseControl=FALSE", "FullScreen=TRUE"});
    TPreferencesForm form;
    EXPECT_EQ(form.Focused(), &form.PngBitBtn1) << "Space or Enter confirm what the dialog shows";
    std::vector<bool> stillOpen;
    fake.Events.OnPump = [&](int) { stillOpen.push_back(fake.Dialog.Opened); };
    // ShowModal returns true below, so Escape cannot have closed the dialog; the keys after it
    // would have had no effect.
    fake.Events.PostKey(VK_ESCAPE, 27); // no cancel: nothing happens
    fake.Events.PostKey(VK_TAB);        // the keyboard box
    fake.Events.PostKey(VK_SPACE, ' '); // unchecked: the mouse box is checked
    fake.Events.PostKey(VK_DOWN);       // the mouse box
    fake.Events.PostKey(VK_DOWN);       // the full-screen box
    fake.Events.PostKey(VK_SPACE, ' '); // windowed
    // Enter confirms without working the focused control. The focus is on the full-screen box, and
    // FullScreen must still be false afterwards, as the Space before left it.
    fake.Events.PostKey(VK_RETURN, 13); // OK, from wherever the focus is
    EXPECT_TRUE(form.ShowModal());
    EXPECT_EQ(form.Focused(), &form.FullscreenCheckBox);
    EXPECT_FALSE(game.KeyboardControl);
    EXPECT_TRUE(game.MouseControl);
    EXPECT_FALSE(game.FullScreen);
    EXPECT_FALSE(game.ShowPrefWindow);
    EXPECT_NE(ConfigText().find("ShowPrefWindow=False"), std::string::npos);

    // A key that went down before the dialog (its up alone) works nothing.
    LoadOptions({"ShowPrefWindow=TRUE"});
    // The first dialog stored ShowPrefWindow=False, so the options were loaded anew for this one.
    TPreferencesForm second;
    fake.Events.Post(TEvent::KeyUpEvent(VK_RETURN));
    fake.Events.Post(TEvent::KeyUpEvent(VK_SPACE));
    // Ends the modal loop if the two releases did nothing. Had either of them pressed OK,
    // ShowModal would have returned true.
    fake.Events.Post(TEvent::Of(TEvent::CloseRequest));
    EXPECT_FALSE(second.ShowModal());
}

// The clicks do change the boxes, but the choice stays in the form: both the file and the options
// in memory must be as they were.
TEST_F(PreferencesDialog, ClosingItsWindowConfirmsNothingAndWritesNothing) {
    LoadOptions({"ShowPrefWindow=TRUE", "FullScreen=TRUE", "KeyboardControl=TRUE"});
    // Taken after loading and before the form exists, so anything the dialog writes would show up
    // as a difference.
    const std::string before = ConfigText();
    TPreferencesForm form;
    PostClick(fake.Events, form.MouseLabel);
    PostClick(fake.Events, form.FullscreenCheckBox);
    fake.Events.Post(TEvent::Of(TEvent::CloseRequest));
    EXPECT_FALSE(form.ShowModal());
    EXPECT_FALSE(fake.Dialog.Opened);
    EXPECT_EQ(ConfigText(), before);
    EXPECT_TRUE(game.ShowPrefWindow);
    EXPECT_TRUE(game.FullScreen);
    EXPECT_FALSE(game.MouseControl);
}

// What the dialog shows, as a player sees it: its frames saved for review, and the places that
// tell its state (the tick of each box, the button's look) read back.
TEST_F(PreferencesDialog, FramesShowTheChoiceTheFocusAndTheButtonsLook) {
    LoadOptions({"ShowPrefWindow=TRUE", "KeyboardControl=TRUE", "MouseControl=FALSE", "FullScreen=TRUE"});
    TPreferencesForm form;
    // Reads the one pixel that tells a checked box from an unchecked one: black where the tick
    // crosses, white where there is none.
    auto tickPixel = [&](const TSurface& s, const TCheckBox& box) {
        // The box is at the left of its bounds; the tick crosses its centre.
        const TPoint c = {box.BoundsRect.Left + 2 + 6, Centre(box).Y};
        return Rgb24(s.Row(c.Y)[c.X]);
    };
    // One step per pump. Each sets up the input for the frame drawn after it, and the last one
    // closes the dialog.
    std::vector<std::function<void()>> steps = {
        [&] {
            // Inside the dialog but away from the button, so the first frames show the button lit
            // by its focus and not by the mouse.
            fake.Dialog.Cursor = {10, 415};
        },                                                     // 1: as shown
        [&] { PostClick(fake.Events, form.MouseLabel); },      // 2: both boxes
        [&] { fake.Dialog.Cursor = Centre(form.PngBitBtn1); }, // 3: the mouse over OK
        [&] {
            const TPoint p = Centre(form.PngBitBtn1); // 4: held down on OK
            // Only the press is posted. The release waits for the next step, so a whole frame is
            // drawn with the button held.
            fake.Events.Post(TEvent::MouseDownEvent(TMouseButton::mbLeft, p.X, p.Y));
        },
        [&] {
            fake.Dialog.Cursor = {10, 415}; // 5: dragged off and let go
            // Released away from the button. If this still counted as a click on OK, the dialog
            // would be confirmed and ShowModal would return true.
            fake.Events.Post(TEvent::MouseUpEvent(TMouseButton::mbLeft, 10, 415));
            // Moves the focus from OK to the keyboard box, so the fifth frame has neither focus
            // nor mouse on the button.
            fake.Events.Post(TEvent::KeyDownEvent(VK_TAB));
            fake.Events.Post(TEvent::KeyUpEvent(VK_TAB));
        },
        [&] { fake.Events.Post(TEvent::Of(TEvent::CloseRequest)); },
    };
    std::vector<TSurface> frames;
    std::size_t step = 0;
    // A pump first collects the frame that the previous step led to, then takes its own step. Pump
    // 1 has no earlier frame, so frames[0] belongs to step 1, and pump 6 collects the fifth frame
    // before it posts the close. Later pumps take no step.
    fake.Events.OnPump = [&](int pump) {
        if (pump > 1) frames.push_back(fake.Dialog.LastFrame());
        if (step < steps.size()) steps[step++]();
    };
    EXPECT_FALSE(form.ShowModal());
    EXPECT_EQ(form.Image1.Picture.Width(), 225) << "the built pictures were read";
    EXPECT_EQ(form.Image2.Picture.Width(), 265);
    EXPECT_EQ(form.PngBitBtn1.Picture.Height(), 90);
    // An assertion and not an expectation, because five frames are indexed below.
    ASSERT_GE(frames.size(), 5u);
    const char* names[] = {"1-as-shown", "2-both-boxes", "3-over-ok", "4-ok-held", "5-focus-keyboard-box"};
    for (std::size_t i = 0; i < 5; ++i)
        SavePng(frames[i], OutputPath(std::string(names[i]) + ".png"));

    EXPECT_EQ(fake.Dialog.Caption, "Preferences");
    EXPECT_EQ(frames[0].Width(), 366);
    EXPECT_EQ(frames[0].Height(), 425);
    const TPixel ink = 0x000000, paper = 0xFFFFFF;
    EXPECT_EQ(tickPixel(frames[0], form.KeyboardCheckBox), ink);
    EXPECT_EQ(tickPixel(frames[0], form.MouseCheckBox), paper);
    EXPECT_EQ(tickPixel(frames[0], form.FullscreenCheckBox), ink);
    EXPECT_EQ(tickPixel(frames[1], form.MouseCheckBox), ink);
    // The button: lit under the mouse, pressed while held, lit by the focus alone otherwise.
    const TPoint ok = {form.PngBitBtn1.BoundsRect.Left + 12, form.PngBitBtn1.BoundsRect.Top + 8};
    // The frame taken as normal still has the focus on OK, which is why it must equal the one with
    // the mouse over it.
    const TPixel normal = Rgb24(frames[1].Row(ok.Y)[ok.X]), over = Rgb24(frames[2].Row(ok.Y)[ok.X]),
                 held = Rgb24(frames[3].Row(ok.Y)[ok.X]);
    EXPECT_EQ(normal, over) << "the focused button is lit already";
    EXPECT_NE(over, held);
    EXPECT_NE(Rgb24(frames[4].Row(ok.Y)[ok.X]), over) << "no focus, no mouse: the normal look";
    // The mouse box was checked in step 2, but nothing was confirmed, so the option itself is
    // unchanged.
    EXPECT_FALSE(game.MouseControl) << "a press dragged off the button is no click";
}

TEST_F(PreferencesDialog, WithoutItsPicturesTheDialogStillConfirms) {
    // Removed before the form is made, so the dialog finds no pictures to read.
    std::filesystem::remove_all(fake.PathOf("Form"));
    LoadOptions({"ShowPrefWindow=TRUE"});
    TPreferencesForm form;
    EXPECT_EQ(form.PngBitBtn1.Picture.Width(), 0);
    // The click aims at the control's bounds, which must stay usable although the picture is
    // empty.
    PostClick(fake.Events, form.PngBitBtn1);
    EXPECT_TRUE(form.ShowModal());
    SavePng(fake.Dialog.LastFrame(), OutputPath("without-pictures.png"));
    EXPECT_FALSE(game.ShowPrefWindow);
}

// ----- The program block -------------------------------------------------------------------------

class PreferencesAtStart : public ::testing::Test {
  protected:
    // Runs before the fixture's members are destroyed, so the program's objects go while the fake
    // platform still exists. StartProgram leaves them in place, which lets the tests look at
    // Common and Application after it has returned.
    void TearDown() override { DestroyProgramObjects(); }
    TFakePlatform fake;
    TGameGlobals globals; // the program makes its own
};

TEST_F(PreferencesAtStart, ShownAfterTheInstanceGuardAndBeforeTheMainWindow) {
    WriteTextLinesAtomic(fake.PathOf("config.txt"), {"ShowPrefWindow=True", "FullScreen=False"});
    fake.Instance.PendingRequests = 1; // a second start while the dialog is up
    bool guardedFirst = false, mainWindowLater = false, closed = false;
    // StartProgram returns only when the program has ended, so anything that must be seen or done
    // while it runs happens in this hook.
    fake.Events.OnPump = [&](int pump) {
        // The first pump is the dialog's own and the moment to see the order: guard registered,
        // dialog open, no main window yet. The results are kept in flags and checked after the
        // program has ended.
        if (pump == 1) {
            guardedFirst = fake.Instance.Registered && fake.Dialog.Opened;
            mainWindowLater = fake.Display.OpenCount == 0 && MainForm == nullptr;
            // Confirms the dialog, since Enter works as OK wherever the focus is.
            fake.Events.PostKey(VK_RETURN, 13);
        }
        // The null test comes first because the dialog's pumps happen before the main form exists.
        // The form is closed only once it is ready and more than 20 pumps have passed, and the
        // flag keeps later pumps from closing it again.
        if (MainForm != nullptr && FormReady && pump > 20 && !closed) {
            closed = true;
            MainForm->Close();
        }
    };
    EXPECT_EQ(StartProgram(), 0);
    EXPECT_TRUE(guardedFirst);
    EXPECT_TRUE(mainWindowLater);
    // The pending request was set before the program began, so it is answered while the dialog is
    // the only window.
    EXPECT_EQ(fake.Dialog.RaiseCount, 1) << "the dialog is what a second start raises";
    EXPECT_EQ(fake.Dialog.OpenCount, 1);
    EXPECT_FALSE(fake.Dialog.Opened);
    EXPECT_EQ(fake.Display.OpenCount, 1) << "the main window came after the dialog";
    EXPECT_TRUE(Application->Terminated);
    EXPECT_FALSE(Common->ShowPrefWindow);
}

TEST_F(PreferencesAtStart, ClosingTheDialogEndsTheProgramWithoutItsMainWindow) {
    // Queued before the program starts, so the dialog is the first to receive it.
    fake.Events.Post(TEvent::Of(TEvent::CloseRequest)); // no options file: the dialog shows
    EXPECT_EQ(StartProgram(), 0);
    EXPECT_EQ(fake.Dialog.OpenCount, 1);
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_EQ(fake.Display.OpenCount, 0);
    // The options file is read back from disk, because the check is about what was written and not
    // what is in memory.
    const std::vector<std::string> lines = ReadTextLines(fake.PathOf("config.txt"));
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("ShowPrefWindow", 0), std::string::npos) << "nothing was confirmed";
}

TEST_F(PreferencesAtStart, ADialogThatCannotBeShownIsLoggedAndTheGameStarts) {
    // Without a dialog window the attempt must fail, be written to the log, and let the start go
    // on.
    fake.Bundle.Dialog = nullptr; // no window for it
    fake.Events.OnPump = [&](int pump) {
        // No dialog is there to pump, so the pumps counted here are the main window's and MainForm
        // exists by the fifth.
        if (pump == 5) MainForm->Close();
    };
    EXPECT_EQ(StartProgram(), 0);
    EXPECT_EQ(fake.Display.OpenCount, 1);
    const std::vector<std::string> logged = LoggedMessages(*Common);
    // Stops here if nothing was logged, because front() of an empty vector is undefined.
    ASSERT_FALSE(logged.empty());
    // The first message must begin with the name of the failing step, so no other error may be
    // logged ahead of it.
    EXPECT_EQ(logged.front().rfind("RunPreferencesDialog", 0), 0u) << logged.front();
}

TEST_F(PreferencesAtStart, NotShownWhenTheOptionsSayNo) {
    WriteTextLinesAtomic(fake.PathOf("config.txt"), {"ShowPrefWindow=False", "FullScreen=False"});
    fake.Events.OnPump = [&](int pump) {
        // As the dialog is skipped, the count begins with the main window and MainForm can be used
        // without a null test.
        if (pump == 5) MainForm->Close();
    };
    EXPECT_EQ(StartProgram(), 0);
    EXPECT_EQ(fake.Dialog.OpenCount, 0);
    EXPECT_EQ(fake.Display.OpenCount, 1);
}

} // namespace
