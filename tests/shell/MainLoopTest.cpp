// The main loop over the fake platform: frame time, the clock's one write per pass, failing
// passes, suspension and close, the keyboard state set.
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "shell/ShellHarness.h"

namespace {

// One run of the loop. The length of Expected also decides how many passes are run.
struct TFrameTimeCase {
    const char* Name;
    std::uint32_t StartClock;
    int StallPass; // in this pass's pump the clock jumps by StallMs (0: none)
    std::uint32_t StallMs;
    std::vector<double> Expected; // DeltaTime of passes 1, 2, ...
};

void PrintTo(const TFrameTimeCase& c, std::ostream* os) {
    *os << c.Name;
}

class FrameTime : public ::testing::TestWithParam<TFrameTimeCase> {};

// Collects DeltaTime from inside each pass and compares the whole series, in seconds, with the
// table.
TEST_P(FrameTime, IsTheUnsignedClockDifferenceSinceThePreviousPass) {
    const TFrameTimeCase& c = GetParam();
    TShellHarness h;
    h.Start();
    // Set after Start and before the first pass, so the loop begins at exactly this clock value.
    h.Fake.Clock.Now = c.StartClock;
    std::vector<double> seen;
    h.OnPass = [&](int pass) {
        seen.push_back(h.Form().DeltaTime); // computed before the pump of its own pass
        // The time is added after this pass's DeltaTime was computed, so it shows up in the next
        // one: a stall of 3000 ms in pass 2 makes pass 3 measure 3000 + 4 ms, that is 3.004.
        if (pass == c.StallPass) h.Fake.Clock.Advance(c.StallMs);
    };
    ASSERT_TRUE(h.RunPasses(int(c.Expected.size())));
    // Stops here on a mismatch, because the loop below indexes both vectors together.
    ASSERT_EQ(seen.size(), c.Expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], c.Expected[i], 1e-9) << "pass " << i + 1;
}

// The wrap row starts 6 ms before 2^32. With 4 ms a pass the clock reads 2^32 - 6, then 2^32 - 2,
// then 2. The last difference is 2 - (2^32 - 2), which is 4 in unsigned 32-bit arithmetic; a
// signed or widened subtraction would give a huge negative time. The first pass is 5 ms in each
// row, whatever the clock says.
INSTANTIATE_TEST_SUITE_P(
    Shell, FrameTime,
    ::testing::Values(TFrameTimeCase{"FirstPassIsFiveMs", 5000, 0, 0, {0.005, 0.004, 0.004}},
                      // Uncapped: the pass after a stall advances the game by the whole stall.
                      TFrameTimeCase{"StallIsNotCapped", 5000, 2, 3000, {0.005, 0.004, 3.004, 0.004}},
                      TFrameTimeCase{
                          "ClockWrapsPast2To32", 0xFFFFFFFFu - 5, 0, 0, {0.005, 0.004, 0.004, 0.004}}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST(MainLoop, CurTimeIsWrittenOncePerPassAfterThePump) {
    TShellHarness h;
    h.Start();
    std::vector<std::uint32_t> inPump, clockAtPump;
    // Takes two readings at the same moment: the stored time that handlers would use, and the
    // clock itself.
    h.OnPass = [&](int) {
        inPump.push_back(h.Common().CurTime);
        clockAtPump.push_back(GetTimeMs());
    };
    ASSERT_TRUE(h.RunPasses(4));
    // Handlers inside the pump see the previous pass's clock, never their own pass's.
    for (std::size_t i = 1; i < inPump.size(); ++i) {
        EXPECT_EQ(inPump[i], clockAtPump[i - 1]) << "pass " << i + 1;
        // Keeps the check above meaningful: the clock must really have moved between two passes,
        // or a stale value could not be told from a fresh one.
        EXPECT_NE(inPump[i], clockAtPump[i]);
    }
    // The last pass has no successor to observe its write, so it is checked after the loop.
    EXPECT_EQ(h.Common().CurTime, clockAtPump.back());
}

TEST(MainLoop, AFailingPassSkipsItsFlipAndSleepAndTheLoopGoesOn) {
    TShellHarness h;
    h.Start();
    h.OnPass = [&](int pass) {
        // Armed in the pump of pass 3, so it is the present at the end of that same pass that
        // fails.
        if (pass == 3) h.Fake.Display.FailNextPresent = true;
    };
    // Sleeps are counted as a difference, so those made before the loop do not matter. The pump
    // and flip counts are compared as they stand and rely on Start adding none.
    const int sleepsBefore = h.Fake.Clock.Sleeps;
    ASSERT_TRUE(h.RunPasses(6));
    EXPECT_EQ(h.Fake.Events.Pumps, 6); // five good passes and the failed one
    EXPECT_EQ(h.Fake.Display.FlipCount, 5);
    EXPECT_EQ(h.Fake.Clock.Sleeps - sleepsBefore, 5);
    EXPECT_EQ(h.Form().FrameCount, 5);
    EXPECT_TRUE(h.Logged("MainGameProc"));
}

TEST(MainLoop, LosingFocusEndsTheLoopWithoutReleasingAndRegainingItReEntersFresh) {
    TShellHarness h;
    h.Start();
    h.PostAtPass(3, TEvent::Of(TEvent::FocusLost));
    std::uint32_t curTimeAtPass3 = 0;
    h.OnPass = [&](int pass) {
        if (pass == 3) curTimeAtPass3 = GetTimeMs();
    };
    // The count is an upper limit: the loop leaves in pass 3, and RunPasses still reports success.
    ASSERT_TRUE(h.RunPasses(10));
    // The pass that lost focus still took the clock, but drew and flipped nothing.
    EXPECT_EQ(h.Fake.Display.FlipCount, 2);
    EXPECT_EQ(h.Common().CurTime, curTimeAtPass3);
    EXPECT_TRUE(h.Form().Suspended);
    // Stays set although the loop has returned, so this flag alone does not tell whether passes
    // are being made.
    EXPECT_TRUE(h.Common().MainLoopRunning);
    EXPECT_FALSE(h.Form().DXTimer.Enabled);
    EXPECT_NE(h.Common().FieldSurface, nullptr) << "nothing is released on a suspension";
    EXPECT_FALSE(h.TickTimer()) << "an inactive application's timer is off";

    // If the time away were counted, the first DeltaTime after the return would be about 60
    // seconds instead of 5 ms.
    h.Fake.Clock.Advance(60000); // a minute away
    h.Fake.Events.Post(TEvent::Of(TEvent::FocusGained));
    // No loop is running at this point, so the focus event has to be delivered by a pump of its
    // own.
    h.PumpOutsideLoop();
    EXPECT_TRUE(h.Form().DXTimer.Enabled);
    double firstDelta = 0;
    h.OnPass = [&](int pass) {
        if (pass == 1) firstDelta = h.Form().DeltaTime;
    };
    ASSERT_TRUE(h.RunPasses(3));
    EXPECT_NEAR(firstDelta, 0.005, 1e-9) << "the time away is not frame time";
    // Two flips from before the suspension plus three new ones; the counter is not reset in
    // between.
    EXPECT_EQ(h.Fake.Display.FlipCount, 5);
}

TEST(MainLoop, ClosingDrawsThePassInFullThenReleasesAndEndsTheApplication) {
    TShellHarness h;
    h.Start();
    h.OnPass = [&](int pass) {
        // Called in the pump of pass 2, yet two flips are expected: unlike a loss of focus, a
        // close lets the current pass draw and flip before the loop ends.
        if (pass == 2) h.Form().Close();
    };
    ASSERT_TRUE(h.RunPasses(10));
    EXPECT_EQ(h.Fake.Display.FlipCount, 2);
    EXPECT_TRUE(h.Form().Closing);
    EXPECT_TRUE(Application->Terminated);
    EXPECT_FALSE(h.Form().DXTimer.Enabled);
    EXPECT_EQ(h.Common().FieldSurface, nullptr);
    EXPECT_EQ(h.Common().RhombMaskDIB, nullptr);
    EXPECT_EQ(h.Common().BoardUpMaskDIB, nullptr);
}

TEST(MainLoop, TheLoopCannotBeEnteredTwice) {
    TShellHarness h;
    h.Start();
    // Starts at -1, so a hook that never ran cannot pass for an inner call that flipped nothing.
    int innerFlips = -1;
    h.OnPass = [&](int pass) {
        if (pass != 1) return;
        const int before = h.Fake.Display.FlipCount;
        h.Form().MainGameProc(); // from inside a pass: returns at once
        innerFlips = h.Fake.Display.FlipCount - before;
    };
    ASSERT_TRUE(h.RunPasses(2));
    EXPECT_EQ(innerFlips, 0);
    EXPECT_EQ(h.Fake.Display.FlipCount, 2);
}

// The display is closed before the first pass, and the loop must notice this before it pumps: no
// pump, no flip, and the timer is switched off.
TEST(MainLoop, AnUndrawableDisplayEndsTheLoopAtOnce) {
    TShellHarness h;
    h.Start();
    h.Fake.Display.Close();
    ASSERT_TRUE(h.RunPasses(3));
    EXPECT_EQ(h.Fake.Events.Pumps, 0);
    EXPECT_EQ(h.Fake.Display.FlipCount, 0);
    EXPECT_FALSE(h.Form().DXTimer.Enabled);
}

TEST(MainLoop, FpsCountsThePassesOfTheLastFullSecond) {
    TShellHarness h;
    h.Start();
    // Nothing here looks at the kept frames, so one is enough for a run this long.
    h.Fake.Display.KeptFrameLimit = 1;
    // 260 passes take about 1040 ms, just enough to complete one second and publish its count.
    ASSERT_TRUE(h.RunPasses(260)); // 4 ms a pass: 250 passes a second
    EXPECT_EQ(h.Form().FPS, 250);
}

// Both state fields are bit sets built with Bit() below. Held lists the virtual keys that the fake
// keyboard reports as down.
struct TKeyboardCase {
    const char* Name;
    bool KeyboardControl;
    std::vector<int> Held;
    std::uint32_t StatesBefore;
    std::uint32_t StatesAfter;
};

void PrintTo(const TKeyboardCase& c, std::ostream* os) {
    *os << c.Name;
}

class KeyboardStateSet : public ::testing::TestWithParam<TKeyboardCase> {};

TEST_P(KeyboardStateSet, IsPolledOnlyUnderKeyboardControl) {
    const TKeyboardCase& c = GetParam();
    TShellHarness h;
    h.Common().KeyboardControl = c.KeyboardControl;
    h.Start();
    // A value left from before, planted after Start. It must survive when the keyboard is not
    // polled and must be replaced when it is.
    h.Form().DXInput.States.Bits = c.StatesBefore;
    h.Fake.Input.KeysDown.insert(c.Held.begin(), c.Held.end());
    ASSERT_TRUE(h.RunPasses(2));
    EXPECT_EQ(h.Form().DXInput.States.Bits, c.StatesAfter);
}

// Turns a state's enum value into its mask, the value being the bit's position.
constexpr std::uint32_t Bit(TDXInputState s) {
    return 1u << s;
}

// In the second row isRight is set beforehand and missing afterwards, so a poll replaces the whole
// set and does not add to it. The last row shows the same with no key held: the set becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Shell, KeyboardStateSet,
    ::testing::Values(TKeyboardCase{"OffKeepsTheLastValue", false, {VK_LEFT}, Bit(isRight), Bit(isRight)},
                      TKeyboardCase{"OnReadsTheBindings",
                                    true,
                                    {VK_LEFT, 'J', VK_SPACE},
                                    Bit(isRight),
                                    Bit(isLeft) | Bit(isDown) | Bit(isButton1)},
                      TKeyboardCase{
                          "OnNumericPadAndF2", true, {VK_NUMPAD0 + 8, VK_F2}, 0, Bit(isUp) | Bit(isButton9)},
                      TKeyboardCase{"OnNothingHeldClears", true, {}, Bit(isLeft), 0}),
    [](const auto& p) { return std::string(p.param.Name); });

} // namespace

namespace {

TEST(MainLoop, EveryFlippedFrameIsKeptAndCanBeSavedAsPng) {
    TShellHarness h;
    h.Start();
    h.OnPass = [&](int pass) {
        // Pass n paints x from 10n to 10n + 9, so the probe at x = 25 is reached by pass 2 only.
        // Frame 0 must still be black there after the later passes, which holds only if each kept
        // frame is a copy and not a view of the surface.
        h.Form().DXDraw.Surface.FillRect(Bounds(10 * pass, 0, 10, 10), MakePixel(255, 0, 0));
    };
    ASSERT_TRUE(h.RunPasses(3));
    ASSERT_EQ(h.Fake.Display.Frames.size(), 3u);
    EXPECT_EQ(h.Fake.Display.Frames[0].Pixel(25, 5), MakePixel(0, 0, 0));
    EXPECT_EQ(h.Fake.Display.Frames[1].Pixel(25, 5), MakePixel(255, 0, 0));
    const std::string path = TShellHarness::OutputPath("kept-frame.png");
    // Index -1 selects the last frame, as the comparison below confirms.
    h.Fake.Display.SaveFramePng(-1, path);
    EXPECT_EQ(LoadPngFile(path).Pixels(), h.Fake.Display.LastFrame().Pixels());
}

} // namespace
