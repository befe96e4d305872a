// A whole game played headless in a test (see THeadlessGame): the program folder as the build
// lays it out, and what goes wrong in it a failure of the test.
//
//   TGameHarness h;
//   h.EnterLevel(1, 1);
//   h.RunUntil([&] { return h.FigureFalling(); }, 500);
//   h.SaveFrame("moved");             // the last flipped frame, as PNG in this test's folder
//
// Each test gets its own output folder, VELTRIX_TEST_OUTPUT_DIR/game/<suite>.<test>/. The game's
// error log must stay empty: an entry fails the test when the harness ends, unless the test
// expects it with ExpectLogEntry.
#pragma once

#include <string>

#include "shell/ShellHarness.h"
#include "support/ErrorLogCheck.h"
#include "tools/levelbot/HeadlessGame.h"

class TGameHarness : public THeadlessGame {
  public:
    explicit TGameHarness(const TProgramFiles& filesBeforeStart = {});
    ~TGameHarness() override;
    TGameHarness(const TGameHarness&) = delete;
    TGameHarness& operator=(const TGameHarness&) = delete;

    // A failure the test provokes on purpose: an entry whose message starts with this is expected
    // (and must be there by the end).
    void ExpectLogEntry(const std::string& messageStart) { logCheck_.Expect(messageStart); }

    // Past the level-start hint box with a key, as the box asks; a failure of the test when the
    // box stays.
    void PassTheHintBox();

    // Saves the last flipped frame as <name>.png in this test's folder; returns its path.
    std::string SaveFrame(const std::string& name) const;
    std::string OutputFolder() const { return outputFolder_; }

  protected:
    void LoopNotEntered() override { ADD_FAILURE() << "the display timer did not enter the main loop"; }

  private:
    std::string outputFolder_;
    TErrorLogCheck logCheck_;
};
