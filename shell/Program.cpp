#include "shell/Program.h"

#include "core/CommonUnit.h"
#include "platform/Platform.h"
#include "shell/Main.h"
#include "shell/PreferencesFormUnit.h"
#include "sound/SoundUnit.h"
#include "windows/GameWindowsUnit.h"

int StartProgram() {
    ISingleInstance& instance = *Platform().Instance;
    // Before anything is created or read: a running instance is raised instead. Registering can
    // lose a race against an instance starting at the same moment; that one is then raised too.
    if (instance.ActivateRunningInstance()) return 0;
    if (!instance.Register()) {
        instance.ActivateRunningInstance();
        return 0;
    }

    Application = new TApplication{};
    Application->Initialize();
    Application->Title = "Veltrix";

    AppPath = Platform().ProgramFolder;

    WinOperation = new TWinOperation{};
    Common = new TCommon{};
    // Open before anything is read, so that a file repaired or refused at start-up is logged.
    Common->OpenErrorLog();
    Common->LoadGameOptions();
    // Closing the dialog's window instead of confirming it ends the program: it is the only
    // window there is, and nothing the player did not confirm is written.
    if (Common->ShowPrefWindow && !RunPreferencesDialog()) return 0;

    MainForm = new TMainForm{};
    MainForm->Create();
    Application->Run();
    return 0;
}

void DestroyProgramObjects() {
    delete MainForm;
    MainForm = nullptr;
    delete SoundSys;
    SoundSys = nullptr;
    delete Common;
    Common = nullptr;
    delete WinOperation;
    WinOperation = nullptr;
    delete Application;
    Application = nullptr;
}
