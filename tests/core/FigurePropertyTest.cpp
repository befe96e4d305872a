// Figures played with random keys over many random boards, stacks resting from the bottom and
// solid rhombs hanging above them as explosions leave them, at short, middling and long frames.
// Every frame must pass the checks of FigurePlayFixture.h, every figure must land within its
// time, and nothing may be logged. The draws are our own, from fixed seeds, so that every run and
// every machine plays the same games.
#include <cstdint>
#include <cstdlib>

#include "FigurePlayFixture.h"

namespace {

using namespace FigurePlay;

// A small generator (splitmix64): the same numbers with every standard library.
class TDraw {
  public:
    explicit TDraw(std::uint64_t seed) : state_(seed) {}
    int Below(int n) {
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return int(z % std::uint64_t(n));
    }
    bool Chance(int percent) { return Below(100) < percent; }

  private:
    std::uint64_t state_;
};

constexpr int BoardsPerFrameTime = 600;
constexpr int FiguresPerBoard = 3;
constexpr double LongestFall = 60; // s: a figure that has not landed by then has stalled

const std::uint8_t KeyChoices[] = {0,           Left,         Right, Left | Right, Down,
                                   Left | Down, Right | Down, Left,  Right};

class FigureProperty : public FigurePlayFixture, public ::testing::WithParamInterface<double> {
  protected:
    bool Supported(int r, int c) const {
        return game.Cell(r + 1, c - 1).Occupied || game.Cell(r + 1, c + 1).Occupied ||
               game.Cell(r + 2, c).Occupied || game.Cell(r + 2, c).Wall;
    }

    // Stacks built from the bottom up, each rhomb on a supported cell, up to a random height,
    // with a solid rhomb here and there; explosions then blow holes into them, and what an
    // explosion leaves without support falls away, all but the solid rhombs, which hang on.
    // Last, a few ledges of solid rhombs, tip to tip, hang in the open below the throat the
    // figures enter by, where a figure passes beside and under them.
    void RandomBoard(TDraw& draw) {
        game.InitGameFieldCells();
        for (TGameFieldRow& row : game.GameField)
            for (TGameFieldCell& cell : row)
                cell.LandingTag = 0;
        const int top = 8 + draw.Below(16);
        const int density = 40 + draw.Below(60);
        const int solids = 5 + draw.Below(25);
        for (int r = LowestRhombRow; r >= top; --r)
            for (int c = 0; c < FieldCols; ++c) {
                if (!TCommon::IsRhombCell(r, c) || game.Cell(r, c).Wall || !Supported(r, c)) continue;
                if (!draw.Chance(density)) continue;
                const bool solid = draw.Chance(solids);
                game.Cell(r, c) = {0, 1, solid ? std::uint8_t(RC_NONE) : std::uint8_t(RC_RED + draw.Below(4)),
                                   solid ? std::uint8_t(RT_SOLID) : std::uint8_t(RT_NORMAL), 0};
            }
        for (int k = 2 + draw.Below(8); k > 0; --k)
            Explode(6 + draw.Below(LowestRhombRow - 6), 4 + draw.Below(FieldCols - 8), 1 + draw.Below(6));
        DropUnsupported();
        for (int k = 2 + draw.Below(3); k > 0; --k) {
            const int r = 8 + draw.Below(14);
            int c = draw.Below(FieldCols);
            if (!TCommon::IsRhombCell(r, c)) ++c;
            for (int n = 1 + draw.Below(4); n > 0; --n, c += 2)
                if (!game.Cell(r, c).Wall && !game.Cell(r, c).Occupied)
                    game.Cell(r, c) = {0, 1, RC_NONE, RT_SOLID, 0};
        }
    }
    void Explode(int row, int col, int reach) {
        for (int r = row - reach; r <= row + reach; ++r)
            for (int c = col - reach; c <= col + reach; ++c)
                if (std::abs(r - row) + std::abs(c - col) <= reach && TCommon::OnBoard(r, c) &&
                    game.Cell(r, c).RombT != RT_SOLID)
                    game.Cell(r, c).Occupied = game.Cell(r, c).Colour = game.Cell(r, c).RombT = 0;
    }
    void DropUnsupported() {
        for (bool dropped = true; dropped;) {
            dropped = false;
            for (int r = 0; r < FieldRows; ++r)
                for (int c = 0; c < FieldCols; ++c) {
                    TGameFieldCell& cell = game.Cell(r, c);
                    if (!cell.Occupied || cell.RombT == RT_SOLID || Supported(r, c)) continue;
                    cell.Occupied = cell.Colour = cell.RombT = 0;
                    dropped = true;
                }
        }
    }

    // A new figure at its place of entry; false when the board leaves it no room there.
    bool EnterFigure(TDraw& draw) {
        const int type = 1 + draw.Below(3);
        const std::string colours = {"rbgy"[draw.Below(4)], "rbgy"[draw.Below(4)], "rbgy"[draw.Below(4)]};
        PlaceFigure(type, 1, type == 1 ? TPoint{13, 0} : TPoint{13, 2}, colours);
        game.FallFigure.FallSpeed =
            std::int16_t(draw.Chance(70) ? 20 + draw.Below(60) : 80 + draw.Below(220));
        return game.FallFigureCanEnter() && game.CanPlaceFallFigure(game.FallFigure, game.FallFigure.CellPos);
    }

    // Plays the figure with spells of random keys, a turn now and then, until it lands.
    void PlayFigure(TDraw& draw, double dt, std::string& fault) {
        const int most = int(LongestFall / dt);
        int frames = 0;
        while (game.FallFigure.Active && fault.empty() && frames < most) {
            const std::uint8_t keys = KeyChoices[draw.Below(int(std::size(KeyChoices)))];
            // Spells of up to 0.6 s; one frame long as often as not, so that keys change from
            // one frame to the next.
            const int spell = draw.Chance(50) ? 1 : 1 + int(draw.Below(600) / 1000.0 / dt);
            for (int n = 0; n < spell && game.FallFigure.Active && fault.empty(); ++n, ++frames)
                Frame(keys, draw.Chance(n == 0 ? 30 : 2), dt, fault);
        }
        if (fault.empty() && game.FallFigure.Active) fault = "the figure never landed";
    }
};

TEST_P(FigureProperty, EveryFrameOfEveryFigureKeepsTheBoardWhole) {
    const double dt = GetParam();
    TDraw draw(0x5eed0000u + std::uint64_t(std::lround(dt * 1000)));
    int landings = 0;
    for (int board = 0; board < BoardsPerFrameTime; ++board) {
        RandomBoard(draw);
        for (int figure = 0; figure < FiguresPerBoard; ++figure) {
            if (!EnterFigure(draw)) break;
            const TGameField before = game.GameField;
            std::string fault;
            PlayFigure(draw, dt, fault);
            if (!fault.empty()) {
                const std::string now = BoardText::Print(game, {}, &game.FallFigure);
                game.GameField = before;
                FAIL() << fault << "\nboard " << board << ", figure " << figure << "; the board before:\n"
                       << BoardText::Print(game) << "and now, with the figure:\n"
                       << now;
            }
            ++landings;
            game.LineCheckTimer.Finished = 1; // the run search is no business of this test
        }
    }
    // Most boards leave room for all their figures.
    EXPECT_GT(landings, BoardsPerFrameTime * FiguresPerBoard * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(Frames, FigureProperty, ::testing::Values(0.016, 0.1, 0.3),
                         [](const auto& p) { return std::to_string(std::lround(p.param * 1000)) + "ms"; });

} // namespace
