// The program's own screens on the fake platform, with the pictures of the built program folder.
//
//   TScreensHarness h;                 // a shell harness whose program folder holds data/ and Form/
//   h.Start();                         // creation: the pictures load, the display starts the logo
//   h.Fake.Events.PostKey('Q', 'q');   // any key ends the logo
//   h.RunUntil([&] { return h.Windows().MainMenu.eff.Var1 == MM_ACTIVE; }, 16);
//   h.Fake.Display.SaveFramePng(-1, h.OutputPath("menu.png"));
//
// RunUntil gives every pass the frame time asked for, so a screen's timing is tried at 60 Hz as
// well as at the loop's fastest pace; each call enters the main loop anew. The program folder
// holds the build's config.txt; with PicturesAndSound also the sounds it names, and the audio
// is the recording fake.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/fake/AudioFake.h"
#include "shell/ShellHarness.h"
#include "support/ErrorLogCheck.h"

class TScreensHarness : public TShellHarness {
  public:
    enum class TContent { Pictures, PicturesAndSound };

    explicit TScreensHarness(TContent content = TContent::Pictures) {
        const std::string built = std::string(VELTRIX_PROGRAM_DIR) + "/";
        for (const char* folder : {"data", "Form"}) {
            if (!DirectoryExists(built + folder))
                ADD_FAILURE() << "the build laid out no " << folder << " folder";
            Fake.CopyIntoProgramFolder(built + folder, folder);
        }
        // The build's options, in a window.
        std::vector<std::string> options = ReadTextLines(built + "config.txt");
        for (std::string& line : options)
            if (line.starts_with("FullScreen=")) line = "FullScreen=False";
        WriteTextLinesAtomic(Fake.PathOf("config.txt"), options);
        if (content == TContent::PicturesAndSound) {
            Audio = audio::FakeAudio::Install();
            Fake.CopyIntoProgramFolder(built + "Sound", "Sound");
        }
        Fake.Display.KeptFrameLimit = 2;
    }
    ~TScreensHarness() {
        DestroyProgramObjects();
        Effects.clear();
        AudioDevice.reset();
        if (Audio) audio::FakeAudio::Uninstall();
    }

    std::shared_ptr<audio::FakeAudio> Audio;

    // The program's start: the options are read, then the main form is created.
    void Start() {
        Common().LoadGameOptions();
        TShellHarness::Start();
    }
    TErrorLogCheck LogCheck;

    // Runs passes of frameMs each until done() holds after a pass, at most limit passes; returns
    // the number of passes run.
    int RunUntil(const std::function<bool()>& done, std::uint32_t frameMs, int limit = 5000) {
        int passes = 0;
        bool stop = false;
        Fake.Clock.OnSleep = [&] {
            ++passes;
            if (frameMs > 4) Fake.Clock.Advance(frameMs - 4); // the loop's own sleep is 4 ms
            if (Audio) Audio->SetClock(Fake.Clock.Now);
            stop = done() || passes >= limit;
            if (stop) MainForm->Suspended = true;
        };
        Fake.Events.OnPump = [&](int pump) {
            if (OnPass) OnPass(pump);
        };
        // Each run enters the loop again, as a regained activation does.
        MainForm->DXTimer.Enabled = true;
        while (!stop && TickTimer()) {
        }
        Fake.Clock.OnSleep = nullptr;
        Fake.Events.OnPump = nullptr;
        return passes;
    }

    // From creation to the active main menu, the logo ended by a key.
    void StartIntoActiveMenu(std::uint32_t frameMs = 16) {
        Start();
        Fake.Events.PostKey('Q', 'q');
        RunUntil([&] { return Windows().MainMenu.eff.Var1 == MM_ACTIVE; }, frameMs);
    }

    static std::string OutputPath(const std::string& name) {
        return std::string(VELTRIX_TEST_OUTPUT_DIR) + "/windows/" + name;
    }
};
