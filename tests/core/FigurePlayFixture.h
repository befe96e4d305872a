// A falling figure played frame by frame on the real diamond board, each frame checked by
// FigurePlayChecks.h.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/core/BlockTestFixture.h"
#include "tests/core/FigurePlayChecks.h"

// The figure falls, steers and turns as in a game: each frame the turn of an Up press, if any,
// then the frame's movement with the keys held.
class FigurePlayFixture : public BlockGameFixture {
  protected:
    void SetUp() override {
        BlockGameFixture::SetUp();
        game.ScreenType = ST_GAME;
        game.PauseEff.Running = 1;
        game.PauseTime = 200;
        game.FigureInPlay = 1;
        MouseSpeed = 10;
    }

    // One frame; every check of the frame is recorded in fault (empty when all pass).
    void Frame(std::uint8_t keys, bool turn, double dt, std::string& fault) {
        if (turn) game.RotateFallFigureByKey();
        const TFallFigure before = game.FallFigure;
        const TGameField board = game.GameField;
        game.CurTime += std::uint32_t(std::lround(dt * 1000));
        game.MoveFallFigure(keys, false, true, dt);
        if (!fault.empty()) return;
        if (game.FallFigure.Active) {
            fault = FigurePlay::OverlapFault(game);
            if (fault.empty()) fault = FigurePlay::SidewaysFault(game, before, keys, dt);
            if (fault.empty()) fault = FigurePlay::FallFault(game, before);
        } else {
            fault = FigurePlay::LandingFault(board, game.FallFigure, game);
        }
        if (fault.empty() && !game.ErrorLines.empty()) fault = "an error was logged: " + game.ErrorLines[1];
    }

    // The same keys for the frames that make up the given time.
    void Hold(std::uint8_t keys, double seconds, double dt, std::string& fault) {
        for (int n = int(std::lround(seconds / dt)); n > 0 && game.FallFigure.Active; --n)
            Frame(keys, false, dt, fault);
    }

    // Lets the figure fall with Down held until it lands; false when it never does.
    bool DropToLanding(double dt, std::string& fault) {
        for (int n = 0; n < 100000 && game.FallFigure.Active; ++n)
            Frame(FigurePlay::Down, false, dt, fault);
        return !game.FallFigure.Active;
    }

    // The board cells of the figure's rhombs, top to bottom, left to right.
    std::vector<TPoint> FigureCells() const {
        std::vector<TPoint> cells;
        for (int i = 1; i <= FigureGridSize; ++i)
            for (int j = 1; j <= FigureGridSize; ++j)
                if (game.FallFigure.Cell(i, j).Present) cells.push_back(game.FallFigure.BoardCell(i, j));
        return cells;
    }
};
