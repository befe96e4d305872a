// The name-entry and level pack screens on the built program, headless: the main form with its
// pictures, the backdrops the main menu's loading leaves, and the mouse and keys as a player
// gives them.
//
//   TEST_F(ScreenFixture, Example) {
//       AddListedPlayer("Ann", 5);
//       StartNameEntry();           // over the main menu's backdrop
//       Type("Bob");                // character keys into the name-entry branch
//       PointAt({400, 300});        // the cursor moved and one pass run, so hovers are recomputed
//       h.SaveFrame("example");
//   }
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/GameHarness.h"

class ScreenFixture : public ::testing::Test {
  protected:
    TGameHarness h;
    TWinOperation& w() { return h.Windows(); }
    TCommon& g() { return h.Game(); }

    void SetUp() override {
        // What the main menu's loading leaves for these screens: the level pack backdrop in the
        // work bitmap and the stage pictures in their item.
        g().LoadDIBFromFile(w().WorkDIB.get(), "data\\data5.dtx");
        TDIB stages;
        g().LoadDIBFromFile(&stages, "data\\data6.dtx");
        h.Form().WinImagesList[39].Picture = stages.Surface;
        // The background of stages 1 to 4, for the games the level pack begins.
        g().LoadDIBFromFile(g().Backgrounds.at(0).get(), "data\\data1.dtx");
        ASSERT_FALSE(w().WorkDIB->Surface.Empty());
        ASSERT_FALSE(stages.Surface.Empty());
    }

    static TPlayerRecord MakePlayer(const std::string& name, int maxStage, bool completed = false) {
        TPlayerRecord p;
        p.Name = name;
        p.Lives = 3;
        p.MaxStage = std::uint16_t(maxStage);
        p.MaxLevel = 1;
        p.Progress.fill(1);
        p.Progress[2] = std::uint32_t(maxStage);
        p.Difficulty = DL_NORMAL;
        p.Completed = completed ? 1 : 0;
        return p;
    }
    void AddListedPlayer(const std::string& name, int maxStage, bool completed = false) {
        g().Players.push_back(MakePlayer(name, maxStage, completed));
    }

    // The main menu's backdrop on the display, then the name entry as the menu's Play starts it.
    void StartNameEntry() {
        g().ScreenType = ST_MAINMENU;
        PointAt({790, 590});
        TDIB menu;
        g().LoadDIBFromFile(&menu, "data\\data7.dtx");
        h.Form().DXDraw.Surface.Draw(0, 0, menu.Surface, false);
        w().CreateAndStartEnterNameBlock();
        h.RunFor(1);
    }

    void PointAt(TPoint p) {
        h.Fake.Display.Cursor = p;
        h.RunFor(1);
    }
    void Key(char key) {
        char k = key;
        if (g().ScreenType == ST_LEVELPACK)
            w().LevelPackKeyPress(k);
        else
            w().EnterNameKeyPress(k);
    }
    void Type(const std::string& text) {
        for (char c : text)
            Key(c);
    }
    void Click() {
        if (g().ScreenType == ST_LEVELPACK)
            w().LevelPackMouseDown();
        else
            w().EnterNameMouseDown();
    }
    TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

    // Runs until the name entry's or the level pack's fade has ended.
    bool RunUntilScreen(std::uint8_t screen, int maxPasses = 200) {
        return h.RunUntil([&] { return g().ScreenType == screen; }, maxPasses);
    }
    bool RunUntilLevelPackActive(int maxPasses = 400) {
        return h.RunUntil([&] { return g().ScreenType == ST_LEVELPACK && w().LevelPack.eff.Var1 == 1; },
                          maxPasses);
    }
};
