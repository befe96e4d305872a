// The display's life cycle over the fake platform: the first initialisation, activation in a
// window and in full screen, the Alt and Windows key guard with the display re-creation, and
// screen-mode changes.
#include <gtest/gtest.h>

#include <ostream>

#include "shell/ShellHarness.h"

namespace {

// Written to one pixel before a display re-creation and read back after it; a surface rebuilt
// without its old contents would not show this colour.
constexpr TPixel Marker = MakePixel(12, 34, 56);

TEST(DisplayLifecycle, FirstInitialisationShowsTheLogoOnceAndSwitchesTheTimerOn) {
    TShellHarness h;
    h.Start();
    EXPECT_EQ(h.Common().ScreenType, ST_LOGO);
    EXPECT_EQ(h.Common().CursorKind, CK_NONE);
    EXPECT_EQ(h.Common().LogoPending, 0);
    EXPECT_EQ(h.Windows().LogoEff.Var1, 1)
        << "the restore that ends the first initialisation starts the logo";
    EXPECT_TRUE(h.Form().DXTimer.Enabled);
    ASSERT_NE(h.Common().FieldSurface, nullptr);
    EXPECT_EQ(h.Common().FieldSurface->Width(), 800);
    EXPECT_FALSE(h.Fake.Display.SystemCursorShown);
    EXPECT_FALSE(h.Fake.Display.Mode.FullScreen);
    EXPECT_EQ(h.Fake.Display.Mode.Caption, "Veltrix");
    EXPECT_TRUE(FormReady);

    // A second initialisation runs none of the first-time steps.
    TSurface* field = h.Common().FieldSurface.get();
    // The 7 and the main menu are values the first initialisation does not leave behind (it leaves
    // 1 and the logo screen), so a repeated first-time step would overwrite them and show up
    // below.
    h.Windows().LogoEff.Var1 = 7;
    h.Common().ScreenType = ST_MAINMENU;
    h.Form().DXDraw.Initialize();
    // Comparing addresses rather than contents shows that the surface object itself was kept, not
    // replaced by an equal one.
    EXPECT_EQ(h.Common().FieldSurface.get(), field);
    EXPECT_EQ(h.Common().ScreenType, ST_MAINMENU);
    EXPECT_EQ(h.Windows().LogoEff.Var1, 7);
    // Unlike the fields above, the cursor kind is changed by the second initialisation: it was
    // CK_NONE after the first.
    EXPECT_EQ(h.Common().CursorKind, CK_ARROW);
}

TEST(DisplayLifecycle, SwitchingAwayFromAWindowAndBackResumesTheLoop) {
    TShellHarness h;
    h.Start();
    h.OnPass = [&](int pass) {
        if (pass == 2) h.Windows().Hint.Visible = true; // shown when the focus goes
    };
    h.PostAtPass(2, TEvent::Of(TEvent::FocusLost));
    ASSERT_TRUE(h.RunPasses(5));
    EXPECT_TRUE(h.Form().Suspended);
    EXPECT_FALSE(h.Windows().Hint.Visible) << "losing activation hides the hint bubble";
    h.OnPass = nullptr;

    h.Fake.Events.Post(TEvent::Of(TEvent::FocusGained));
    h.PumpOutsideLoop();
    EXPECT_FALSE(h.Form().Suspended) << "in a window activation lifts the suspension at once";
    const int opens = h.Fake.Display.OpenCount;
    ASSERT_TRUE(h.RunPasses(2));
    EXPECT_EQ(h.Fake.Display.OpenCount, opens) << "no display re-creation in a window";
    // Of the five passes asked for first, only one flips before the loss of focus posted at pass 2
    // stops the loop; the two passes after the return add one flip each, making 3.
    EXPECT_EQ(h.Fake.Display.FlipCount, 1 + 2);
}

// Full screen: regaining activation after a plain deactivation re-enters the loop directly;
// after the guard saw Alt, the first tick re-creates the display and the next enters the loop.
struct TFullScreenReturnCase {
    // Used both in failure messages and as the suffix of the test's name, so it must be unique
    // within the suite and hold only letters, digits and underscores.
    const char* Name;
    bool AltSeen;
    // Counted from the moment after activation returns, so the opening done by Start is not part
    // of it.
    int ExpectedReopens;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failure would print the case as raw bytes.
void PrintTo(const TFullScreenReturnCase& c, std::ostream* os) {
    *os << c.Name;
}

class FullScreenReturn : public ::testing::TestWithParam<TFullScreenReturnCase> {};

TEST_P(FullScreenReturn, ReEntersTheLoopWithOrWithoutRecreatingTheDisplay) {
    const TFullScreenReturnCase& c = GetParam();
    TShellHarness h;
    h.Common().FullScreen = true;
    h.Start();
    ASSERT_TRUE(h.Fake.Display.Mode.FullScreen);
    // The lock lasts 1000 ms and a pass takes 4 ms, so without this jump the key press at pass 2
    // would still fall inside the lock and be ignored.
    h.Fake.Clock.Advance(2000); // past the lock that follows a restore
    if (c.AltSeen) {
        h.OnPass = [&](int pass) {
            if (pass == 2) h.Fake.Input.KeysDown.insert(VK_MENU);
            // The key is up again before the focus goes at pass 4, so the guard has to remember
            // the press; looking at the keys at deactivation would find nothing.
            if (pass == 3) h.Fake.Input.KeysDown.clear();
        };
    }
    h.PostAtPass(4, TEvent::Of(TEvent::FocusLost));
    ASSERT_TRUE(h.RunPasses(6));
    h.OnPass = nullptr;
    // A cleared SurfacesIntact is how the guard's sighting of Alt is carried over to the first
    // tick after the return, which then re-creates the display.
    EXPECT_EQ(h.Form().SurfacesIntact, !c.AltSeen);

    h.Fake.Events.Post(TEvent::Of(TEvent::FocusGained));
    h.PumpOutsideLoop();
    EXPECT_TRUE(h.Form().Suspended) << "in full screen the tick decides";
    const int opens = h.Fake.Display.OpenCount;
    // Both counters are read before any tick, so the totals at the end cover the re-creating tick
    // as well as the passes that follow it.
    const int flips = h.Fake.Display.FlipCount;
    if (c.AltSeen) {
        ASSERT_TRUE(h.TickTimer()); // the re-creation
        EXPECT_EQ(h.Fake.Display.FlipCount, flips) << "the re-creating tick does not enter the loop";
        EXPECT_TRUE(h.Form().SurfacesIntact);
        EXPECT_FALSE(h.Form().Suspended);
    }
    ASSERT_TRUE(h.RunPasses(2));
    EXPECT_EQ(h.Fake.Display.OpenCount - opens, c.ExpectedReopens);
    // The total is 2 in both cases: the re-creating tick adds no flip, and each of the two passes
    // adds one.
    EXPECT_EQ(h.Fake.Display.FlipCount - flips, 2);
}

INSTANTIATE_TEST_SUITE_P(Shell, FullScreenReturn,
                         ::testing::Values(TFullScreenReturnCase{"WithoutAlt", false, 0},
                                           TFullScreenReturnCase{"AfterAlt", true, 1}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST(DisplayLifecycle, AltHeldInFullScreenSavesAtMostOnceASecond) {
    TShellHarness h;
    h.Common().FullScreen = true;
    h.Start();
    // The restore at the end of Start sets this lock, so it serves as the starting value for
    // spotting later changes and as the bound for the first save.
    const std::uint32_t restoreLock = h.Form().AltLockUntil;
    h.Fake.Input.KeysDown.insert(VK_MENU);
    std::vector<std::uint32_t> saves;
    std::uint32_t lastLock = restoreLock;
    h.OnPass = [&](int) {
        // Each save moves the lock to its own time plus 1000, so a changed lock marks a save, and
        // subtracting 1000 gives its time whenever the hook notices it.
        if (h.Form().AltLockUntil != lastLock) {
            lastLock = h.Form().AltLockUntil;
            saves.push_back(lastLock - 1000); // the pass's clock when it saved
        }
    };
    h.Fake.Display.KeptFrameLimit = 1;
    // Counted from the restore, the lock ends at 1000 ms, so saves fall at about 1004, 2008 and
    // 3012 ms; a fourth would need about 4016 ms, past the 4000 ms that run here.
    ASSERT_TRUE(h.RunPasses(1000)); // 4 s of 4 ms passes
    // Nothing within a second of the restore, then one save a second.
    ASSERT_EQ(saves.size(), 3u);
    // The comparison is strict, here and between saves: the guard still holds at the very instant
    // the lock ends.
    EXPECT_GT(saves[0], restoreLock);
    for (std::size_t i = 1; i < saves.size(); ++i)
        EXPECT_GT(saves[i] - saves[i - 1], 1000u);
    EXPECT_FALSE(h.Form().SurfacesIntact);
    EXPECT_EQ(h.Fake.Display.OpenCount, 1) << "the display is re-created only at a later tick";
}

TEST(DisplayLifecycle, AltIsIgnoredInAWindow) {
    TShellHarness h;
    h.Start();
    // With the restore's lock out of the way, only the window can be the reason why the key has no
    // effect.
    h.Fake.Clock.Advance(2000);
    h.Fake.Input.KeysDown.insert(VK_LWIN);
    ASSERT_TRUE(h.RunPasses(3));
    EXPECT_TRUE(h.Form().SurfacesIntact);
}

// An Alt press saves the surfaces; if activation is lost later without Alt, the re-creation on
// return must not bring back the surfaces as they were at that press.
TEST(DisplayLifecycle, ReCreationAfterAnEarlierAltShowsTheSurfacesAsTheyWereAtDeactivation) {
    TShellHarness h;
    h.Common().FullScreen = true;
    h.Start();
    h.Fake.Clock.Advance(2000);
    // The order matters: the key press at pass 2 saves surfaces without the marker, the marker is
    // drawn at pass 5, and the focus goes at pass 8. Only a fresh save at deactivation can contain
    // the marker.
    h.OnPass = [&](int pass) {
        if (pass == 2) h.Fake.Input.KeysDown.insert(VK_RWIN);
        if (pass == 3) h.Fake.Input.KeysDown.clear();
        if (pass == 5) h.Common().FieldSurface->PutPixel(7, 7, Marker); // play goes on
    };
    h.PostAtPass(8, TEvent::Of(TEvent::FocusLost));
    ASSERT_TRUE(h.RunPasses(10));
    h.OnPass = nullptr;
    h.Fake.Events.Post(TEvent::Of(TEvent::FocusGained));
    h.PumpOutsideLoop();
    ASSERT_TRUE(h.TickTimer()); // re-creation
    // The surface is fetched again through Common, since a pointer taken before the re-creation
    // might no longer be valid.
    ASSERT_NE(h.Common().FieldSurface, nullptr);
    EXPECT_EQ(h.Common().FieldSurface->Pixel(7, 7), Marker);
}

struct TScreenModeCase {
    const char* Name;
    bool StartFullScreen;
    bool EndFullScreen;
    bool EndBordered;
};

void PrintTo(const TScreenModeCase& c, std::ostream* os) {
    *os << c.Name;
}

class ScreenModeChange : public ::testing::TestWithParam<TScreenModeCase> {};

TEST_P(ScreenModeChange, TogglesTheDisplayAndKeepsTheSurfacesAndTheLoop) {
    const TScreenModeCase& c = GetParam();
    TShellHarness h;
    h.Common().FullScreen = c.StartFullScreen;
    h.Start();
    h.Common().FieldSurface->PutPixel(3, 4, Marker);
    bool changed = false;
    h.OnPass = [&](int pass) {
        if (pass != 2) return;
        // An argument of 1 switches between window and full screen. Calling it inside a pass makes
        // the display close and reopen while the loop is still running, which the loop has to
        // survive.
        h.Common().ChangeScreenMode(1); // the options window's Done, inside a pass
        changed = true;
    };
    ASSERT_TRUE(h.RunPasses(4));
    // Without this check, a hook that never ran would show up only as puzzling failures in the
    // expectations below.
    ASSERT_TRUE(changed);
    TDXDraw& display = h.Form().DXDraw;
    EXPECT_EQ(display.HasOption(doFullScreen), c.EndFullScreen);
    // The two options are exclusive: doFlip is set in a window and cleared in full screen.
    EXPECT_EQ(display.HasOption(doFlip), !c.EndFullScreen);
    EXPECT_EQ(h.Fake.Display.Mode.FullScreen, c.EndFullScreen);
    EXPECT_EQ(h.Fake.Display.Mode.Bordered, c.EndBordered);
    // One opening comes from Start and one from the change, so the switch must not reopen the
    // display twice.
    EXPECT_EQ(h.Fake.Display.OpenCount, 2);
    EXPECT_EQ(h.Fake.Display.FlipCount, 4) << "the loop goes on through the change";
    ASSERT_NE(h.Common().FieldSurface, nullptr);
    EXPECT_EQ(h.Common().FieldSurface->Pixel(3, 4), Marker) << "rebuilt from its picture copy";
    EXPECT_FALSE(h.Form().Closing);
}

INSTANTIATE_TEST_SUITE_P(Shell, ScreenModeChange,
                         ::testing::Values(TScreenModeCase{"WindowToFullScreen", false, true, false},
                                           TScreenModeCase{"FullScreenToWindow", true, false, true}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST(DisplayLifecycle, ScreenModeChangePutsTheCursorBack) {
    TShellHarness h;
    h.Start();
    h.Fake.Display.Cursor = {123, 456};
    h.Common().ChangeScreenMode(1);
    EXPECT_EQ(h.Fake.Display.Cursor, (TPoint{123, 456}));
    // The global must hold the same point, which shows that the change recorded the position as
    // well as leaving the cursor there.
    EXPECT_EQ(SavedCursorPos, (TPoint{123, 456}));
}

} // namespace
