// The program block: a second start, and a whole run from start to a close request.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/CommonUnit.h"
#include "platform/Files.h"
#include "platform/SingleInstance.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Main.h"
#include "shell/Program.h"
#include "shell/ShellHarness.h"

namespace {

// Each test owns one fake platform, built before SetUp runs, so savedAppPath_ holds AppPath as it
// stands once the fake exists. The hook in the second test also uses asked_ to act just once.
class Program : public ::testing::Test {
  protected:
    void SetUp() override { savedAppPath_ = AppPath; }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so the program objects go while the fake
        // platform still stands. It also runs after the test that created none.
        DestroyProgramObjects();
        AppPath = savedAppPath_;
    }
    TFakePlatform fake;
    std::string savedAppPath_;
    bool asked_ = false;
};

TEST_F(Program, ASecondStartRaisesTheFirstAndCreatesNothing) {
    fake.Instance.OtherRunning = true;
    // The result is 0 here and after a full run alike, so the null globals below are what tell the
    // two apart.
    EXPECT_EQ(StartProgram(), 0);
    EXPECT_EQ(fake.Instance.ActivationsSent, 1);
    EXPECT_EQ(Application, nullptr);
    EXPECT_EQ(Common, nullptr);
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(fake.ProgramFolder)) << "no file is read or written";
    EXPECT_EQ(fake.Display.OpenCount, 0);
}

TEST_F(Program, RunsUntilACloseRequestAndSavesTheOptions) {
    // The first start shows the preferences: confirmed at once. A request during the logo then
    // closes at once, saving as the quit question's Yes would.
    fake.Events.PostKey(VK_RETURN, 13);
    fake.Events.PostAtTime(fake.Clock.Now + 200, TEvent::Of(TEvent::CloseRequest));
    // The first pump that finds MainForm sets one pending request; asked_ is set after that test,
    // so later pumps add no more. RaiseCount of 1 below depends on this.
    fake.Events.OnPump = [this](int) {
        if (MainForm != nullptr && !asked_) fake.Instance.PendingRequests = 1; // a second start
        asked_ = asked_ || MainForm != nullptr;
    };
    // StartProgram returns only when the loop has ended, so keys, events and hook must be in place
    // before it. Application and MainForm outlive the call and are read below.
    EXPECT_EQ(StartProgram(), 0);
    EXPECT_TRUE(fake.Instance.Registered);
    EXPECT_EQ(fake.Display.RaiseCount, 1);
    EXPECT_TRUE(Application->Terminated);
    EXPECT_TRUE(MainForm->Closing);
    EXPECT_GT(fake.Display.FlipCount, 10) << "the loop ran";
    EXPECT_EQ(Common->FieldSurface, nullptr) << "resources released at the loop's end";
    EXPECT_EQ(fake.Display.Mode.Caption, "Veltrix");
    EXPECT_TRUE(FileExists(fake.PathOf("config.txt")));
}

TEST(CloseRequest, OnTheScreensTheQuitQuestionAsksAndARepeatedRequestIsItsYes) {
    TShellHarness h;
    h.Start();
    h.Common().ScreenType = ST_MAINMENU;
    h.Fake.Events.Post(TEvent::Of(TEvent::CloseRequest));
    h.PumpOutsideLoop();
    EXPECT_FALSE(h.Form().Closing) << "the game's own quit question decides";
    EXPECT_FALSE(Application->Terminated);

    // The question is put up by hand: the window must both exist and bear this name for the next
    // request to count as its Yes.
    h.Windows().WinExists = true; // the question is up
    h.Windows().CurWindow.NameVar = WN_AREYOUSUREQUIT;
    h.Fake.Events.Post(TEvent::Of(TEvent::CloseRequest));
    h.PumpOutsideLoop();
    EXPECT_TRUE(h.Form().Closing);
    EXPECT_TRUE(Application->Terminated);
    EXPECT_TRUE(FileExists(h.Fake.PathOf("config.txt")));
}

TEST(SingleInstance, OneInstancePerProgramFolder) {
    const std::string folder =
        "/veltrix-test/" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
    auto first = std::make_unique<TSocketSingleInstance>(folder + "/a/");
    ASSERT_FALSE(first->ActivateRunningInstance());
    ASSERT_TRUE(first->Register());

    TSocketSingleInstance second(folder + "/a/");
    EXPECT_TRUE(second.ActivateRunningInstance());
    EXPECT_FALSE(second.Register());
    // The one request taken here is the one second sent through ActivateRunningInstance.
    EXPECT_TRUE(first->TakeActivationRequest());
    EXPECT_FALSE(first->TakeActivationRequest()) << "each request is taken once";

    // Only the last folder differs, which shows that the folder decides who counts as running.
    TSocketSingleInstance elsewhere(folder + "/b/");
    EXPECT_FALSE(elsewhere.ActivateRunningInstance());

    // Destroying the holder frees the folder, and the same second object that was refused above
    // can now register.
    first.reset(); // the first instance ends
    EXPECT_FALSE(second.ActivateRunningInstance());
    EXPECT_TRUE(second.Register());
}

} // namespace
