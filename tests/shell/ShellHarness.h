// The game on the fake platform, driven pass by pass, in a test (see THeadlessProgram).
//
//   TShellHarness h;
//   h.Start();
//   h.RunPasses(10);
//   h.Fake.Display.SaveFramePng(-1, h.OutputPath("my-test.png"));
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tools/levelbot/HeadlessProgram.h"

class TShellHarness : public THeadlessProgram {
  public:
    static std::string OutputPath(const std::string& name) {
        return std::string(VELTRIX_TEST_OUTPUT_DIR) + "/shell/" + name;
    }
};
