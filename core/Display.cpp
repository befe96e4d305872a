// Display resources: the work pictures and board surfaces of the game screen, their picture
// copies across a display re-creation, the colour depths and the screen mode, and the loader of
// the picture data files.
#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "core/CommonUnit.h"
#include "core/Conversions.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "platform/Files.h"
#include "platform/PicturePrefetch.h"
#include "windows/GameWindowsUnit.h"

// Prepares the game's pictures and carries the board and window surfaces across a change of screen
// mode. Both copy directions walk one table of surface and picture pairs, so a surface listed
// there is saved and rebuilt alike. A mode change finalises the display, alters options and colour
// depth, then initialises it again; the depth in effect is also pushed into the work pictures.
// Picture files are loaded through a step that rewrites their first two bytes before and after
// reading.
std::int32_t MouseSpeed = 0;
TPoint SavedCursorPos;

namespace {

// The system's mouse speed; Linux desktops keep none that applies here, so the middle one.
constexpr int SystemMouseSpeed = 10;

// Given to the board mask surface as its transparent colour each time that surface is rebuilt.
constexpr TPixel Magenta = MakePixel(255, 0, 255);

// Overwrites the first two bytes of a file in place.
void WriteSignature(const std::string& path, char first, char second) {
    // Opening for both reading and writing keeps the rest of the file and fails if the file does
    // not exist; output mode alone would truncate it.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!file) throw std::runtime_error("cannot open " + path + " for writing");
    const char bytes[2] = {first, second};
    file.seekp(0);
    file.write(bytes, 2);
    file.close();
    // Tested after the close because buffered bytes may reach the disk only then, so a late write
    // error is still reported.
    if (!file) throw std::runtime_error("cannot write " + path);
}

// A surface that survives a display re-creation through its picture copy.
struct TSurfacePair {
    // Points at the owning pointer, not at the surface, so that loading can put a new surface in
    // its place. The pair itself owns nothing.
    std::unique_ptr<TSurface>* Surface;
    std::unique_ptr<TDIB>* Picture;
    bool Keyed;
    // Used only when Keyed is true.
    TPixel Key;
};

// WinOperation must exist before this is called, since two rows take addresses of its members.
std::vector<TSurfacePair> SurfacePairs(TCommon& common) {
    return {
        {&common.FieldSurface, &common.FieldSaveDIB, false, 0},
        {&common.BoardUpMaskSurface, &common.BoardUpMaskSaveDIB, true, Magenta},
        {&WinOperation->MenuBackSurface, &WinOperation->MenuBackDIB, false, 0},
        {&WinOperation->WinBackSurface, &WinOperation->SnapshotDIB, false, 0},
    };
}

std::string ResolveGameFile(const std::string& name) {
    return ResolvePath(AppPath, name);
}

} // namespace

void TCommon::InitGame() {
    Guarded(*this, "InitGame", [&] {
        // The containers are created before anything fills them. FieldSaveDIB, MenuBackDIB and
        // BoardUpMaskSaveDIB start empty and are filled when the surfaces are saved.
        RhombMaskDIB = std::make_unique<TDIB>();
        RhombMaskDIB->Surface = ImageListItem(ImageListPic::RHOMB_MASK).Picture;

        BackgroundDIB = std::make_unique<TDIB>();
        FieldAreaDIB = std::make_unique<TDIB>();
        FieldAreaDIB->Surface.SetSize(504, 504);
        FieldAreaDIB->BitCount = 24;
        FieldSaveDIB = std::make_unique<TDIB>();
        BoardUpMaskDIB = std::make_unique<TDIB>();
        LoadDIBFromFile(BoardUpMaskDIB.get(), "data\\data12.dtx");
        WinOperation->MenuBackDIB = std::make_unique<TDIB>();
        BoardUpMaskSaveDIB = std::make_unique<TDIB>();

        MouseSpeed = SystemMouseSpeed;
        if (MouseSpeed < 1 || MouseSpeed > 20) MouseSpeed = 10;

        for (auto& background : Backgrounds)
            background = std::make_unique<TDIB>();

        MainLoopRunning = 0;
        ConfineMouse = 0;
        LogoPending = 1;

        LoadLevelsFromFile();

        OpenStatLog();
    });
}

void TCommon::FreeResources() {
    Guarded(*this, "FreeResources", [&] {
        RhombMaskDIB.reset();
        BackgroundDIB.reset();
        FieldAreaDIB.reset();
        FieldSurface.reset();
        BoardUpMaskDIB.reset();
    });
}

void TCommon::SaveSurfacesToDIBs() {
    Guarded(*this, "SaveSurfacesToDIBs", [&] {
        ClearTextEffects(); // their pictures are not kept
        for (const TSurfacePair& pair : SurfacePairs(*this)) {
            const std::unique_ptr<TSurface>& surface = *pair.Surface;
            // A missing or zero-width surface is skipped, so its picture copy keeps what it held
            // before.
            if (!surface || surface->Width() == 0) continue;
            Require(*pair.Picture, "picture copy of a surface").Surface = *surface;
        }
    });
}

void TCommon::LoadSurfacesFromDIBs() {
    Guarded(*this, "LoadSurfacesFromDIBs", [&] {
        for (const TSurfacePair& pair : SurfacePairs(*this)) {
            auto surface = std::make_unique<TSurface>();
            const std::unique_ptr<TDIB>& picture = *pair.Picture;
            // Without a usable picture the slot still receives a new, empty surface rather than
            // null.
            if (picture && !picture->Surface.Empty()) *surface = picture->Surface;
            // Set after the picture is assigned, so that the assignment cannot overwrite the key.
            if (pair.Keyed) surface->TransparentColor = pair.Key;
            *pair.Surface = std::move(surface);
        }
        if (RealColorDepth > 16) {
            Require(BackgroundDIB, "BackgroundDIB").BitCount = RealColorDepth;
            Require(FieldAreaDIB, "FieldAreaDIB").BitCount = RealColorDepth;
        }
    });
}

bool TCommon::CreateColorDepthArray() {
    Guarded(*this, "CreateColorDepthArray", [&] {
        for (int bits : FormDisplay().ModeBitCounts()) {
            if (bits <= 8) continue;
            const std::string text = std::to_string(bits).substr(0, 2);
            // Several screen modes can share a depth, so each text is added once; a repeated call
            // adds no duplicates either.
            if (std::find(ColorDepths.begin(), ColorDepths.end(), text) == ColorDepths.end())
                ColorDepths.push_back(text);
        }
    });
    return !ColorDepths.empty();
}

void TCommon::SelectNextColorDepth() {
    const auto it = std::find(ColorDepths.begin(), ColorDepths.end(), ColorDepth);
    // Also covers an empty list, where stepping on or taking the front would be invalid. With 16,
    // 24 and 32 listed, 32 wraps round to 16.
    if (it == ColorDepths.end()) return;
    ColorDepth = std::next(it) == ColorDepths.end() ? ColorDepths.front() : *std::next(it);
}

void TCommon::ChangeScreenMode(std::uint8_t screenOperType) {
    auto logName = [&] {
        return "ChangeScreenMode, ScreenOperType: " + std::to_string(screenOperType) +
               ",RealColorDepth: " + std::to_string(RealColorDepth);
    };
    Guarded(*this, logName, [&] {
        // Type 1 toggles between window and full screen and reapplies the depth, type 2 only
        // reapplies the depth, and other values just finalise and initialise the display again.
        TDXDraw& display = FormDisplay();
        SuspendMainForm();
        display.Finalize(); // its finalise event stops the music and copies the surfaces away
        if (screenOperType == 1) {
            SavedCursorPos = GetCursorPos();
            if (display.HasOption(doFullScreen)) {
                FormToWindow();
                display.RemoveOption(doFullScreen);
                display.AddOption(doFlip);
            } else {
                FormToFullScreen();
                display.AddOption(doFullScreen);
                display.RemoveOption(doFlip);
            }
            // Must follow the option change, because SetColorDepth reads doFullScreen to choose
            // the real depth.
            SetColorDepth();
        } else if (screenOperType == 2) {
            SetColorDepth();
        }
        display.Initialize(); // its restore rebuilds the surfaces and lifts the suspension
    });
}

void TCommon::SetColorDepth() {
    Guarded(*this, "SetColorDepth", [&] {
        TDXDraw& display = FormDisplay();
        if (ScreenType == ST_MAINMENU) SavedCursorPos = GetCursorPos();
        int bits = 0;
        if (UpperCase(ColorDepth) == "DEFAULT") {
            const int desktop = DesktopBitsPerPixel();
            // The word is replaced by the desktop's number, so later calls take the numeric
            // branch.
            ColorDepth = std::to_string(desktop).substr(0, 10);
            display.BitCount = desktop;
            RealColorDepth = display.BitCount;
        } else if (TryStrToInt(ColorDepth, bits)) {
            display.BitCount = bits;
            // A window is shown at the desktop's depth whatever was asked for: 16 on a 32-bit
            // desktop gives a RealColorDepth of 32.
            RealColorDepth = display.HasOption(doFullScreen) ? display.BitCount : DesktopBitsPerPixel();
        } else {
            display.BitCount = 16;
            RealColorDepth = 16;
        }
        // Work pictures never go below 24 bits: a real depth of 16 gives 24, while 32 stays 32.
        const int workDepth = RealColorDepth > 16 ? RealColorDepth : 24;
        for (TDIB* picture : {BoardUpMaskDIB.get(), BackgroundDIB.get(), FieldAreaDIB.get()})
            if (picture != nullptr) picture->BitCount = workDepth;
    });
}

void TCommon::LoadDIBFromFile(TDIB* picture, const std::string& fileName) {
    auto logName = [&] { return "LoadDIBFromFile, " + fileName; };
    Guarded(*this, logName, [&] {
        if (picture == nullptr) throw GraphicsError("no picture to load into");
        const std::string path = ResolveGameFile(fileName);
        SetFileReadOnly(path, false); // archive only, so that the signature can be written
        std::optional<TDIB> early = TakePrefetchedBitmap(fileName, path); // before the file changes
        WriteSignature(path, 'B', 'M');
        // Loading into a local picture leaves the caller's picture untouched if reading fails.
        TDIB loaded;
        if (early)
            loaded = std::move(*early);
        else
            loaded.LoadFromFile(path); // a file that fails to read keeps "BM"
        picture->Surface = std::move(loaded.Surface);
        picture->BitCount = loaded.BitCount;
        // Comes last, once the pixels are in memory, because it overwrites the signature the
        // loader needs. If this write fails, the picture has already been handed over.
        WriteSignature(path, char('A' + Random(20)), char('A' + Random(20)));
    });
}
