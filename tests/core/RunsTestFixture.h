// A game on the real diamond board, for the run search, the destruction and the landing tests:
// boards are painted from text (support/BoardText.h), landing tags from a second picture of
// numbers, and the cells the search picked out are printed back as a picture of counts.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/BoardText.h"
#include "tests/core/EffectTestSupport.h"

namespace RunsText {

// Writes landing tags over the cells of a picture of numbers with its first cell at (top,
// left); "." leaves a cell's tag alone.
inline void PaintTags(TCommon& game, int top, int left, std::string_view text) {
    const auto rows = BoardText::Tokens(text);
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            if (rows[i][j] != ".")
                game.Cell(top + int(i), left + int(j)).LandingTag = std::uint8_t(std::stoi(rows[i][j]));
}

// How often each cell of the window stands in the list: "." never, else the count.
inline std::string Marks(const std::vector<TPoint>& cells, BoardText::TWindow w) {
    std::string out;
    for (int r = w.Top; r < w.Top + w.Rows; ++r) {
        std::vector<std::string> row;
        for (int c = w.Left; c < w.Left + w.Cols; ++c) {
            int n = 0;
            for (TPoint p : cells)
                n += p == TPoint{c, r};
            row.push_back(n == 0 ? "." : std::to_string(n));
        }
        out += BoardText::JoinRow(row) + "\n";
    }
    return out;
}

// A hand-written picture of counts in the form Marks prints; rows left out below the picture
// count as rows of dots.
inline std::string MarksPicture(std::string_view text, int rows = 0, int cols = 0) {
    auto tokens = BoardText::Tokens(text);
    if (cols == 0 && !tokens.empty()) cols = int(tokens.front().size());
    while (int(tokens.size()) < rows)
        tokens.emplace_back(std::size_t(cols), ".");
    std::string out;
    for (const auto& row : tokens)
        out += BoardText::JoinRow(row) + "\n";
    return out;
}

} // namespace RunsText

class RunsGameFixture : public EffectGameFixture {
  protected:
    void SetUp() override {
        EffectGameFixture::SetUp();
        game.InitGameFieldCells();
        for (TGameFieldRow& row : game.GameField)
            for (TGameFieldCell& cell : row)
                cell.LandingTag = 0;
        game.ResetKindSets();
        game.WaveTag = 2;
        game.LevelStats.assign(1, {});
        game.AddIndex = -1;
        game.CellWidth = game.CellHeight = 18;
        // No timed step is due: no figure, no speed-up, no search after a landing.
        game.NextFigureTimer.Finished = 1;
        game.SpeedUpTimer.Finished = 1;
        game.LineCheckTimer.Finished = 1;
        // The explosion pictures: 17 frames of 72 x 72, the big one 13 frames of 108 x 108 (set
        // up by the base), its flash one 160 x 160 picture.
        form_->ImageList[ImageListPic::EXPLOS_YELLOW].Picture.SetSize(72 * 17, 72);
        form_->ImageList[ImageListPic::EXPLOS_YELLOW].PatternWidth =
            form_->ImageList[ImageListPic::EXPLOS_YELLOW].PatternHeight = 72;
        form_->ImageList[ImageListPic::EXPLOS_F_YELLOW].Picture.SetSize(72 * 17, 72);
        form_->ImageList[ImageListPic::EXPLOS_F_YELLOW].PatternWidth =
            form_->ImageList[ImageListPic::EXPLOS_F_YELLOW].PatternHeight = 72;
        form_->Flare[FlarePic::Flare0].Picture.SetSize(160, 160);
    }

    void Paint(int top, int left, std::string_view text) { BoardText::Paint(game, top, left, text); }
    void Tags(int top, int left, std::string_view text) { RunsText::PaintTags(game, top, left, text); }
    std::string Marked(BoardText::TWindow w) const { return RunsText::Marks(game.DestroyList, w); }

    // Puts a three-rhomb figure in play with its grid cell (1, 1) on cellPos, turned from
    // rotation 1 as the game turns it; its rhombs take the colours of the letters in the order of
    // their ordinals ("rgb": the first red).
    void PlaceFigure(int type, int rotation, TPoint cellPos, std::string_view colours) {
        game.FallFigure = TFallFigure{};
        game.SetFallFigureShape(std::uint8_t(type), 1, true);
        std::size_t next = 0;
        for (int i = 1; i <= FigureGridSize; ++i)
            for (int j = 1; j <= FigureGridSize; ++j)
                if (TFallFigureCell& c = game.FallFigure.Cell(i, j); c.Present) {
                    c.Colour = std::uint8_t(BoardText::ColourLetters.find(colours[next++ % colours.size()]));
                    c.Kind = RT_NORMAL;
                }
        for (int r = 1; r < rotation; ++r)
            game.TurnFigureCells(game.FallFigure, std::uint8_t(r + 1));
        game.FallFigure.Active = 1;
        game.FigureInPlay = 1;
        game.SetFallFigurePos(cellPos);
        game.FallFigure.PixelY = game.FallFigure.PixelPos.Y;
    }
    // The figure's rhomb of the given ordinal (1..3).
    TFallFigureCell& FigureRhomb(int ordinal) {
        for (int i = 1; i <= FigureGridSize; ++i)
            for (int j = 1; j <= FigureGridSize; ++j)
                if (TFallFigureCell& c = game.FallFigure.Cell(i, j); c.Present && c.Ordinal == ordinal)
                    return c;
        throw std::logic_error("no such figure rhomb");
    }

    // Explosion records of one type.
    std::vector<TEffectRecord> Explosions(std::uint8_t type) const {
        std::vector<TEffectRecord> found;
        for (const TEffectRecord& e : game.ExplodeEffects)
            if (e.EffType == type) found.push_back(e);
        return found;
    }
};
