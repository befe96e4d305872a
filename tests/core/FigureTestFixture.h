// A game on a bare board with a plain level, for the falling-figure tests.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <string_view>

#include "core/CommonUnit.h"
#include "support/BoardText.h"

// A test name made of the letters and digits of a case's description.
inline std::string CaseName(const char* description) {
    std::string name;
    for (const char* c = description; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

class FigureTest : public ::testing::Test {
  protected:
    std::unique_ptr<TCommon> game = std::make_unique<TCommon>();
    TCommon& g = *game;

    void SetUp() override {
        BoardText::Clear(g);
        g.CellWidth = g.CellHeight = 18;
        g.ScreenType = ST_GAME;
        g.PauseEff.Running = 1;
        MouseSpeed = 10;
        g.SpeedFactor = 1.0;
        g.AddIndex = -1;
        g.Level.Stage = 1;
        g.Level.LevelNo = 1;
        g.Level.FallSpeedFactor = 1;
        g.Level.Type1Percent = 34;
        g.Level.Type2Percent = 33;
        // Negative chances keep a figure free of special rhombs, even of the one bomb in 1000.
        g.Level.BombPercent = -1;
        g.Level.ClonerPercent = 0;
        g.Level.SuperPercent = 0;
        g.Level.ColourSet = TByteSet::Of({RC_RED, RC_BLUE, RC_GREEN, RC_YELLOW});
        g.LevelColourSet = g.Level.ColourSet;
        RandomSeed(20261219);
    }

    // The level makes figures of this type only.
    void OnlyType(int type) {
        g.Level.Type1Percent = type == 1 ? 100 : -1;
        g.Level.Type2Percent = type == 2 ? 200 : -1;
    }

    // Puts a three-rhomb figure of the given shape on the board with its grid cell (1, 1) on
    // cellPos. Its rhombs take the colours of the letters in the order of their ordinals ("rgb":
    // the first rhomb red), and it is turned from rotation 1 as the game turns it.
    void PlaceFigure(int type, int rotation, TPoint cellPos, std::string_view colours = "rgb") {
        g.FallFigure = TFallFigure{};
        g.SetFallFigureShape(std::uint8_t(type), 1, true);
        std::size_t next = 0;
        for (int i = 1; i <= FigureGridSize; ++i)
            for (int j = 1; j <= FigureGridSize; ++j)
                if (TFallFigureCell& c = g.FallFigure.Cell(i, j); c.Present)
                    c.Colour = std::uint8_t(BoardText::ColourLetters.find(colours[next++ % colours.size()]));
        for (int r = 1; r < rotation; ++r)
            g.TurnFigureCells(g.FallFigure, std::uint8_t(r + 1));
        g.FallFigure.Active = 1;
        g.FigureInPlay = 1;
        g.SetFallFigurePos(cellPos);
        g.FallFigure.PixelY = g.FallFigure.PixelPos.Y;
    }

    std::string Show(BoardText::TWindow w) const { return BoardText::Print(g, w, &g.FallFigure); }
};
