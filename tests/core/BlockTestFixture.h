// A game on the real diamond board for the falling and sliding blocks and the settling check:
// boards are painted from text, the board surface and the back buffer exist (so that lifting
// erases and landing paints for real), failures are recorded in the error log, and the block
// movers can be run tick by tick until everything has come to rest.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "support/TempFolder.h"
#include "tests/core/RunsTestFixture.h"

class BlockGameFixture : public RunsGameFixture {
  protected:
    TempAppFolder folder_; // the error log is written here

    void SetUp() override {
        RunsGameFixture::SetUp();
        game.FigureInPlay = 0;
        game.SuperRhombDone = 1;
        game.ClonePiecesExpected = 0;
        game.FreeBlocksStopped = game.LeftBlocksStopped = game.RightBlocksStopped = 1;
        game.LevelIndex = 0;
        game.ErrorLogActive = true; // failures land in ErrorLines

        for (int item = 1; item < 64; ++item)
            if (form_->ImageList[item].Picture.Width() == 0) form_->ImageList[item].Picture.SetSize(36, 36);
        form_->ImageList[ImageListPic::GameField].Picture.SetSize(800, 600);
        game.FieldSurface = std::make_unique<TSurface>(800, 600);
        game.BackgroundDIB = std::make_unique<TDIB>();
        game.BackgroundDIB->Surface.SetSize(800, 600);
        game.RhombMaskDIB = std::make_unique<TDIB>();
        game.RhombMaskDIB->Surface.SetSize(36, 36);
        form_->DXDraw.Surface.SetSize(800, 600);
    }

    // Runs the block movers as the per-tick update does until no block moves; false when they
    // were still moving after maxTicks.
    bool RunBlocks(double dt, int maxTicks = 2000) {
        for (int tick = 0; tick < maxTicks; ++tick) {
            if (!Moving()) return true;
            game.CurTime += std::uint32_t(dt * 1000);
            game.CalcFreeRhombsPos(dt);
            game.CalcLeftSlidRhombsPos(dt);
            game.CalcRightSlidRhombsPos(dt);
        }
        return !Moving();
    }
    bool Moving() const {
        return !game.FreeBlocks.empty() || !game.LeftSlidBlocks.empty() || !game.RightSlidBlocks.empty();
    }

    // Settling checks and block moves in turn, as the frames of the game run them, until a
    // check finds nothing more to do; explosions are not run, so a run found stops the waves.
    void SettleBoard(double dt) {
        for (int wave = 0; wave < 50; ++wave) {
            game.FieldChanged = 1;
            game.CheckForFreeAndSlidingRhombs();
            if (!Moving()) return;
            ASSERT_TRUE(RunBlocks(dt)) << "blocks still moving";
            if (!game.ExplodeEffects.empty()) return;
        }
        FAIL() << "the board never came to rest";
    }

    // Every rhomb of the board stands on a rhomb place.
    std::string RhombsOffTheirPlaces() const {
        std::ostringstream off;
        for (int r = 0; r < FieldRows; ++r)
            for (int c = 0; c < FieldCols; ++c)
                if (game.Cell(r, c).Occupied && (!TCommon::IsRhombCell(r, c) || game.Cell(r, c).Wall))
                    off << '(' << r << ", " << c << ") ";
        return off.str();
    }
    int RhombCount() const {
        int n = 0;
        for (const TGameFieldRow& row : game.GameField)
            for (const TGameFieldCell& cell : row)
                n += cell.Occupied;
        return n;
    }
    std::string Errors() const {
        std::string all;
        for (const std::string& line : game.ErrorLines)
            all += line + "\n";
        return all;
    }
};
