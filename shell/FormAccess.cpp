// The main form as the game core reaches it (core/GameDrawing.h): the core draws into the form's
// containers and display but never sees the form's declaration.
#include "core/GameDrawing.h"
#include "shell/Main.h"

namespace {

// Gives the accessors below one check for a missing form. The part only fills the error text:
// "Flare" gives "Flare does not exist". The index passed to a container is not checked here.
TMainForm& Form(const char* part) {
    if (!MainForm) throw GraphicsError(std::string(part) + " does not exist");
    return *MainForm;
}

} // namespace

TImageItem& ImageListItem(int index) {
    return Form("ImageList").ImageList[index];
}

TImageItem& FlareItem(int index) {
    return Form("Flare").Flare[index];
}

TImageItem& WinImagesItem(int index) {
    return Form("WinImagesList").WinImagesList[index];
}

TImageItem& PngCollectionItem(int index) {
    return Form("PngImageCollection").PngImageCollection[index];
}

bool MainFormExists() {
    return MainForm != nullptr;
}

TDXDraw& FormDisplay() {
    return Form("DXDraw").DXDraw;
}

// Goes through FormDisplay, so without a form the error names DXDraw.
TSurface& BackBuffer() {
    return FormDisplay().Surface;
}

// Unlike the accessors that throw, this answers 0 without a form, so callers need no check first.
int FormFramesLastSecond() {
    return MainForm ? MainForm->FPS : 0;
}

// Without a form this is a value-initialised TDXInputStates, not an error.
TDXInputStates FormInputStates() {
    return MainForm ? MainForm->DXInput.States : TDXInputStates{};
}

void SuspendMainForm() {
    Form("the main form").Suspended = true;
}

void FormToWindow() {
    TMainForm& form = Form("the main form");
    form.RestoreWindowPlacement();
    form.BorderStyle = TBorderStyle::bsSingle;
    form.CenterOnScreen();
}

void FormToFullScreen() {
    TMainForm& form = Form("the main form");
    // Saved before the border style changes; FormToWindow restores the placement first, then sets
    // its border and centres.
    form.SaveWindowPlacement();
    form.BorderStyle = TBorderStyle::bsNone;
}
