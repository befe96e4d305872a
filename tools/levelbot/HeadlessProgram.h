// The game on the fake platform, driven pass by pass: the program's objects as one process of
// the game has them, in a fresh temporary program folder, for tests and the level bot alike.
//
//   THeadlessProgram h;             // fake platform, the game objects, a temporary program folder
//   h.Common().FullScreen = true; // options as the test wants them (LoadGameOptions is not run)
//   h.Start();                    // the main form's creation and first display initialisation
//   h.RunPasses(10);              // the timer's tick enters the main loop; it ends after 10 passes
//   h.Fake.Display.SaveFramePng(-1, "frame.png");
//
// Events are scripted through PostAtPass (pass n of the next RunPasses, counted from 1) or
// h.Fake.Events, the clock through h.Fake.Clock, held keys through h.Fake.Input.
#pragma once

#include <functional>
#include <string>

#include "core/CommonUnit.h"
#include "core/Random.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Main.h"
#include "shell/Program.h"
#include "sound/SoundUnit.h"
#include "windows/GameWindowsUnit.h"

class THeadlessProgram {
  public:
    TFakePlatform Fake;

    THeadlessProgram() {
        savedAppPath_ = AppPath;
        AppPath = Fake.ProgramFolder;
        Application = new TApplication{};
        Application->Initialize();
        Application->Title = "Veltrix";
        WinOperation = new TWinOperation{};
        ::Common = new TCommon{};
        ::Common->KeyboardControl = true;
        ::Common->ColorDepth = "DEFAULT";
        ::Common->OpenErrorLog(); // as the program opens it, before anything is read
        MainForm = new TMainForm{};
        // The globals of the units start as in a fresh process.
        MousePos = PrevMousePos = SavedCursorPos = TPoint{};
        MouseMoved = false;
        MouseButtonState = 0;
        LastFrameTime = 0;
        FormReady = false;
        RandomSeed(1);
    }
    ~THeadlessProgram() {
        DestroyProgramObjects();
        AppPath = savedAppPath_;
    }
    THeadlessProgram(const THeadlessProgram&) = delete;
    THeadlessProgram& operator=(const THeadlessProgram&) = delete;

    TCommon& Common() { return *::Common; }
    TMainForm& Form() { return *MainForm; }
    TWinOperation& Windows() { return *WinOperation; }

    // The main form's creation: FormCreate, then the display's own first initialisation.
    void Start() { MainForm->Create(); }

    // Lets the application's idle processing run until the display timer fires (the timer must be
    // on); false when it is off.
    bool TickTimer() {
        if (!MainForm->DXTimer.Enabled) return false;
        for (int i = 0; i < 100; ++i) {
            if (MainForm->DXTimer.Idle(Application->Active)) return true;
            Fake.Events.Wait(1);
        }
        return false;
    }

    // The timer's tick enters the main loop, which ends (suspended, nothing released) after the
    // given number of passes, counted by their message pumps: a pass that fails counts, and the
    // loop then ends with the first pass that finishes after it. Returns whether the timer fired.
    bool RunPasses(int passes) {
        const int firstPump = Fake.Events.Pumps + 1;
        const int lastPump = firstPump + passes - 1;
        Fake.Clock.OnSleep = [this, lastPump] {
            if (Fake.Events.Pumps >= lastPump) MainForm->Suspended = true;
        };
        Fake.Events.OnPump = [this, lastPump, firstPump](int pump) {
            if (pump > lastPump + 1000) MainForm->Suspended = true; // every pass failing
            if (OnPass) OnPass(pump - firstPump + 1);
        };
        const bool entered = TickTimer();
        Fake.Clock.OnSleep = nullptr;
        Fake.Events.OnPump = nullptr;
        return entered;
    }

    // The event arrives in the message pump of pass n of the next RunPasses (n from 1).
    void PostAtPass(int pass, const TEvent& e) { Fake.Events.PostAtPump(Fake.Events.Pumps + pass, e); }

    // Runs at the message pump of each pass of RunPasses, with the pass number (from 1).
    std::function<void(int pass)> OnPass;

    // Delivers the pending events outside the main loop (the application's own loop).
    void PumpOutsideLoop() { Application->ProcessMessages(); }

    // The error log holds an entry with this message (the start of its text after " -> ").
    bool Logged(const std::string& message) const {
        for (const std::string& line : ::Common->ErrorLines) {
            const std::size_t arrow = line.find(" -> ");
            if (arrow != std::string::npos && line.compare(arrow + 4, message.size(), message) == 0)
                return true;
        }
        return false;
    }

  private:
    std::string savedAppPath_;
};
