/*
 * Ties a headless game to the running test: construction turns missing build files into failures
 * and makes the folder SaveFrame writes to, and destruction checks the error log.
 */
#include "game/GameHarness.h"

#include <filesystem>

namespace {

// The test's own name as a folder name: "Suite.Test", parameters kept, slashes made dashes.
std::string CurrentTestFolderName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "outside-a-test";
    // A slash left in would nest folders: "Frames/HangingRhombSteering" becomes
    // "Frames-HangingRhombSteering".
    for (char& c : name)
        if (c == '/') c = '-';
    return name;
}

} // namespace

TGameHarness::TGameHarness(const TProgramFiles& filesBeforeStart)
    : THeadlessGame(VELTRIX_PROGRAM_DIR, filesBeforeStart),
      outputFolder_(std::string(VELTRIX_TEST_OUTPUT_DIR) + "/game/" + CurrentTestFolderName()) {
    for (const std::string& missing : MissingFromBuild)
        ADD_FAILURE() << missing << ": the build writes it";
    std::filesystem::create_directories(outputFolder_);
}

TGameHarness::~TGameHarness() {
    // The game belongs to the base class, which is destroyed only after this body, so it can still
    // be read here.
    logCheck_.Check(Game());
}

void TGameHarness::PassTheHintBox() {
    if (!Game().HintBox.Active) return;
    PressKey(VK_RETURN);
    // Runs the game with the key still down, so that the press is not undone before the game can
    // see it.
    RunFor(1);
    ReleaseKey(VK_RETURN);
    RunFor(1);
    EXPECT_EQ(Game().HintBox.Active, 0) << "the hint box gives way to a key";
}

std::string TGameHarness::SaveFrame(const std::string& name) const {
    std::string path = outputFolder_ + "/" + name + ".png";
    Fake.Display.SaveFramePng(-1, path);
    return path;
}
