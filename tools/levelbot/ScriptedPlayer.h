// A player made of code: for every new figure it reads the board and the figure, picks the turn
// and the column whose landing destroys the most (goal rhombs first) and leaves the stack lowest,
// and steers there with the Up, Left, Right and Down keys, as a player at the keyboard would.
//
//   THeadlessGame h(programFolder);
//   TScriptedPlayer player(h);        // hooks itself into every pass of the harness
//   h.EnterLevel(1, 1);
//   h.RunUntil([&] { return h.Game().Level.RhombsCount == 0; }, 5000);
//
// The choice is a prediction, not a promise: the player sees the figure's way down as the game
// would take it, but the figure keeps falling while it is turned and moved, so now and then it
// lands a column short. That is what a quick human player does too. While the game is paused the
// player lets go of the keys; on resuming it plans the figure afresh, as a new entry of Figures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CommonUnit.h"
#include "tools/levelbot/HeadlessGame.h"

struct TPlacement {
    std::uint8_t Rotation = 1; // the figure's rotation when it lands
    int Column = 0;            // CellPos.X to steer to
    TPoint Landing;            // CellPos where the prediction has it land
    int Targets = 0;           // goal rhombs the landing destroys
    int Destroyed = 0;         // board rhombs the landing destroys
    long Value = 0;
};

class TScriptedPlayer {
  public:
    explicit TScriptedPlayer(THeadlessGame& harness);
    ~TScriptedPlayer();
    TScriptedPlayer(const TScriptedPlayer&) = delete;
    TScriptedPlayer& operator=(const TScriptedPlayer&) = delete;

    // The best placement for the figure now falling, predicted on the board as it is.
    TPlacement Choose();
    // The placement the figure now falling reaches when steered to that rotation and column.
    TPlacement Aim(std::uint8_t rotation, int column);
    // What a landing of the figure at that rotation and cell would destroy, the game left as it was.
    TPlacement Predict(const TFallFigure& figure, TPoint landing);

    // Off: the player lets go of every key and steers nothing.
    bool Playing = true;
    // On: the player plays to lose, each figure where it destroys least and stacks highest, so
    // that the board fills up to the throat.
    bool Losing = false;
    // On: while a level end (or the level-start hint box) waits for the player, a key is given
    // now and then, as a player does who wants to go on.
    bool GoesOn = false;
    // Set: the next figure is steered to this rotation and column instead of the best choice.
    std::optional<std::pair<std::uint8_t, int>> NextAim;

    struct TSteeredFigure {
        TPlacement Plan;
        TPoint Landed;             // CellPos when it left play
        std::uint8_t Rotation = 0; // its rotation then
    };
    std::vector<TSteeredFigure> Figures; // every figure steered, the last one maybe still falling
    TPlacement Plan;                     // the plan for the figure now falling
    // One line per figure: its plan and where it landed; for a test's failure message.
    std::string Log;

  private:
    enum class TPhase { Idle, Turn, Move, Drop };
    void OnPass();
    void StartFigure();
    void Steer();
    void HurryWhile(bool refused);
    // The figure's way down when it is turned to the rotation and then moved toward the column
    // while it falls, as the game's steering takes it; the cell where it comes to rest.
    TPoint WayDown(TFallFigure& figure, std::uint8_t rotation, int column);

    void GoOnWhenAsked();

    THeadlessGame& h_;
    TPhase phase_ = TPhase::Idle;
    int turnPresses_ = 0;
    int waitingPasses_ = 0;
};
