// Keys and mouse buttons as the main form routes them, delivered through the application's
// event dispatch.
#include <gtest/gtest.h>

#include <ostream>

#include "shell/ShellHarness.h"

namespace {

// One row of the table. The rows below fill it by position, so adding or moving a field means
// touching each row.
struct TRoutingCase {
    const char* Name;
    std::uint8_t Screen;
    // Written inverted into the pause effect: true becomes Running = 0, which is how a paused game
    // is represented here.
    bool Paused;
    bool FormReady;
    std::vector<TEvent> Events;
    // Expected afterwards:
    bool Running;
    std::int16_t LogoState; // LogoEff.Var1, 1 before: 2 once the fade-out started
    // One flag for the whole keyboard, not one per key. A key going down sets it on whatever
    // screen, and a key going up clears it.
    bool KeyHeld;
    // Follows VK_UP alone, and only on the game screen: on the main menu the same key sets KeyHeld
    // but leaves this false.
    bool UpHeld;
};

void PrintTo(const TRoutingCase& c, std::ostream* os) {
    *os << c.Name;
}

TEvent Down(int vk) {
    return TEvent::KeyDownEvent(vk);
}
TEvent Up(int vk) {
    return TEvent::KeyUpEvent(vk);
}

class KeyRouting : public ::testing::TestWithParam<TRoutingCase> {};

TEST_P(KeyRouting, FollowsTheScreenAndTheHeldKeys) {
    const TRoutingCase& c = GetParam();
    TShellHarness h;
    h.Start();
    // The case's state is written after Start, so these values are in force when the events
    // arrive, whatever Start left there.
    h.Common().ScreenType = c.Screen;
    h.Common().PauseEff.Running = c.Paused ? 0 : 1;
    h.Common().CursorKind = CK_ARROW;
    h.Windows().LogoEff.Var1 = 1;
    FormReady = c.FormReady;
    // Order matters: a key that goes down first is already held when the next event is handled.
    for (const TEvent& e : c.Events)
        h.Fake.Events.Post(e);
    h.PumpOutsideLoop();
    EXPECT_EQ(h.Common().PauseEff.Running != 0, c.Running);
    EXPECT_EQ(h.Windows().LogoEff.Var1, c.LogoState);
    EXPECT_EQ(h.Form().KeyHeld, c.KeyHeld);
    EXPECT_EQ(h.Form().UpHeld, c.UpHeld);
    // Only the cases that went from paused to running look at the cursor. It was set to CK_ARROW
    // above, so CK_NONE can only come from the resume.
    if (c.Paused && c.Running) {
        EXPECT_EQ(h.Common().CursorKind, CK_NONE) << "resuming hides the arrow";
    }
}

// The third row shows how the single held flag works: Left down sets it, so the first Space is
// ignored; Left up clears it although Space has not been released; the second Space then resumes
// the game and sets the flag again. The repeat row rests on the same rule: the first Space
// resumes, and the two that follow find the flag set and do not pause again.
INSTANTIATE_TEST_SUITE_P(
    Shell, KeyRouting,
    ::testing::Values(
        TRoutingCase{"SpaceResumesAPausedGame",
                     ST_GAME,
                     true,
                     true,
                     {Down(VK_SPACE), Up(VK_SPACE)},
                     true,
                     1,
                     false,
                     false},
        TRoutingCase{"SpaceWhileAnArrowIsHeldDoesNothing",
                     ST_GAME,
                     true,
                     true,
                     {Down(VK_LEFT), Down(VK_SPACE)},
                     false,
                     1,
                     true,
                     false},
        TRoutingCase{"SpaceAgainAfterTheArrowWasReleased",
                     ST_GAME,
                     true,
                     true,
                     {Down(VK_LEFT), Down(VK_SPACE), Up(VK_LEFT), Down(VK_SPACE)},
                     true,
                     1,
                     true,
                     false},
        TRoutingCase{"HeldSpaceRepeatsDoNotToggle",
                     ST_GAME,
                     true,
                     true,
                     {Down(VK_SPACE), Down(VK_SPACE), Down(VK_SPACE)},
                     true,
                     1,
                     true,
                     false},
        TRoutingCase{"UpIsHeldUntilReleased", ST_GAME, false, true, {Down(VK_UP)}, true, 1, true, true},
        TRoutingCase{"UpReleased", ST_GAME, false, true, {Down(VK_UP), Up(VK_UP)}, true, 1, false, false},
        TRoutingCase{
            "UpOffTheGameScreenIsNotTracked", ST_MAINMENU, false, true, {Down(VK_UP)}, true, 1, true, false},
        TRoutingCase{"AnyKeyFadesTheLogo", ST_LOGO, false, true, {Down('Q')}, true, 2, true, false},
        TRoutingCase{"KeyBeforeCreationCompletedKeepsTheLogo",
                     ST_LOGO,
                     false,
                     false,
                     {Down('Q')},
                     true,
                     1,
                     true,
                     false},
        TRoutingCase{
            "SpaceOnTheLogoDoesNotResume", ST_LOGO, true, true, {Down(VK_SPACE)}, false, 2, true, false}),
    [](const auto& p) { return std::string(p.param.Name); });

// One mouse button and whether letting it go must be noticed.
struct TMouseCase {
    const char* Name;
    TMouseButton Button;
    bool Released; // the left button's release was recorded
};

void PrintTo(const TMouseCase& c, std::ostream* os) {
    *os << c.Name;
}

class MouseRelease : public ::testing::TestWithParam<TMouseCase> {};

TEST_P(MouseRelease, OnlyTheLeftButtonsReleaseIsRecorded) {
    TShellHarness h;
    h.Start();
    // All three values start on the opposite side of what a left release produces: held 1 becomes
    // 0, state 1 becomes 2, and ClicksAllowed turns from false to true. For the other buttons the
    // same comparisons must come out false.
    h.Common().MouseButtonHeld = 1;
    MouseButtonState = 1;
    h.Windows().CurWindow.ClicksAllowed = false;
    h.Fake.Events.Post(TEvent::MouseUpEvent(GetParam().Button, 10, 10));
    h.PumpOutsideLoop();
    EXPECT_EQ(h.Common().MouseButtonHeld == 0, GetParam().Released);
    EXPECT_EQ(MouseButtonState == 2, GetParam().Released);
    EXPECT_EQ(h.Windows().CurWindow.ClicksAllowed, GetParam().Released);
}

INSTANTIATE_TEST_SUITE_P(Shell, MouseRelease,
                         ::testing::Values(TMouseCase{"Left", TMouseButton::mbLeft, true},
                                           TMouseCase{"Right", TMouseButton::mbRight, false},
                                           TMouseCase{"Middle", TMouseButton::mbMiddle, false}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST(InputRouting, AClickOnTheLogoFadesItOnlyOnceCreationCompleted) {
    // Each round gets its own harness, so a fade started in one cannot show up in the other. Var1
    // is not set here: the test relies on Start leaving it at 1.
    for (bool ready : {false, true}) {
        TShellHarness h;
        h.Start();
        FormReady = ready;
        h.Fake.Events.PostClick(TMouseButton::mbRight, 5, 5);
        h.PumpOutsideLoop();
        EXPECT_EQ(h.Windows().LogoEff.Var1, ready ? 2 : 1) << "FormReady " << ready;
    }
}

TEST(InputRouting, MousePositionAndMovementAreTakenOncePerPass) {
    TShellHarness h;
    h.Start();
    std::vector<bool> moved;
    // The hook runs inside the pump, before its own pass has judged the movement. Pass 1 is
    // therefore skipped, and passes 2, 3 and 4 record the verdicts of passes 1, 2 and 3. The
    // verdict of pass 4 is not recorded.
    h.OnPass = [&](int pass) {
        if (pass > 1) moved.push_back(MouseMoved); // the previous pass's verdict
        // Moved during the pump of pass 2 and expected as movement of that same pass, so the
        // position must be read after the pump.
        if (pass == 2) h.Fake.Display.Cursor = {17, 590};
    };
    h.Fake.Display.Cursor = {400, 300};
    ASSERT_TRUE(h.RunPasses(4));
    EXPECT_EQ(MousePos, (TPoint{17, 590}));
    // Passes 3 and 4 both saw the cursor at rest, so the previous position has caught up with the
    // current one.
    EXPECT_EQ(PrevMousePos, (TPoint{17, 590}));
    EXPECT_EQ(moved, (std::vector<bool>{true, true, false})); // from (0,0), then the move, then still
}

} // namespace
