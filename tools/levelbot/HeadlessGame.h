// A whole game played headless: the program as the build lays it out, started on the fake
// platform, entered at a level and run pass by pass with a fixed clock step, steered by key
// events that go through the main form exactly as a player's keys do.
//
//   THeadlessGame h(programFolder);   // program folder laid out, form created, display up
//   h.EnterLevel(1, 1);               // the game screen at level 1.1 of a new game
//   h.RunUntil([&] { return h.FigureFalling(); }, 500);
//   h.PressKey(VK_LEFT);              // a key-down event, and the key held from then on
//   h.RunFor(10);
//   h.ReleaseKey(VK_LEFT);
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/levelbot/HeadlessProgram.h"

class THeadlessGame : public THeadlessProgram {
  public:
    // The clock moves this much from one pass of the main loop to the next (25 passes a second).
    static constexpr std::uint32_t PassMs = 40;
    // This game's step: a long game may take longer steps (the game caps every move at 0.9
    // cell a tick, so no step skips a cell), at least the loop's own 4 ms sleep.
    std::uint32_t StepMs = PassMs;
    // The seed of the game's random generator, so that every run draws the same figures.
    static constexpr std::uint64_t Seed = 20261219;
    std::uint64_t GameSeed = Seed;

    // Files of the program folder by name, as one run of the program leaves them for the next.
    using TProgramFiles = std::map<std::string, std::vector<std::uint8_t>>;

    // Lays out the program folder from the built one and creates the main form; the display
    // comes up on the logo. The files given are put into the folder before the program starts
    // (a levels file of its own among them, say).
    explicit THeadlessGame(const std::string& builtProgramFolder, const TProgramFiles& filesBeforeStart = {});
    virtual ~THeadlessGame() = default;
    THeadlessGame(const THeadlessGame&) = delete;
    THeadlessGame& operator=(const THeadlessGame&) = delete;

    // What the built program folder lacks of what a game needs; the game runs without it, badly.
    std::vector<std::string> MissingFromBuild;

    // Those of the named files that the program folder holds now.
    TProgramFiles ProgramFiles(const std::vector<std::string>& names) const;

    // The game screen at level stage.levelNo, entered as a new game enters its first level: three
    // lives, no score, normal difficulty, and the level's start drop under way.
    void EnterLevel(std::uint8_t stage, std::uint8_t levelNo);
    // A new game begun at the stage as the level pack screen begins it, at the player's difficulty.
    void BeginGame(std::uint8_t stage);
    // The saved game in the game's saved-game area begun, as the name entry begins it.
    void ContinueSavedGame();

    // Runs the main loop until done() holds at the start of a pass, or maxPasses have run;
    // returns whether done() held. The frame of the last pass run is the display's last frame.
    bool RunUntil(const std::function<bool()>& done, int maxPasses);
    void RunFor(int passes);

    // Called at the message pump of every pass, before done() is asked and before the pass's
    // events are delivered, so that the keys it presses reach the game in that same pass.
    std::function<void()> EachPass;
    int PassesRun = 0;

    // Keys as a player gives them: the key-down event and the key held, or the key-up and the key
    // let go. The main form routes the event; the steering reads the held key.
    void PressKey(int vk);
    void ReleaseKey(int vk);
    void ReleaseAllKeys();
    bool Held(int vk) const { return Fake.Input.KeysDown.count(vk) != 0; }

    // ----- What the game shows --------------------------------------------------------------
    TCommon& Game() { return Common(); }
    bool DropDone() { return Game().LevelDropDone != 0 && Game().FallingRhombsEffects.empty(); }
    bool FigureFalling() { return Game().FigureInPlay != 0 && Game().FallFigure.Active != 0; }
    // Nothing on the board moves or waits to explode: no explosion, no block in flight, no run
    // search pending.
    bool BoardAtRest();

  protected:
    // The display timer did not take the game into its main loop (a run that ran nothing).
    virtual void LoopNotEntered() {}

  private:
    void PrepareStage(std::uint8_t stage);
};
