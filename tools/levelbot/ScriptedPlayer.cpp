#include "tools/levelbot/ScriptedPlayer.h"

#include <algorithm>
#include <array>
#include <set>
#include <sstream>

namespace {

constexpr std::array<int, 4> SteeringKeys{VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};

// The sideways speed of the keyboard steering, in pixels a second; a cell is 18 pixels wide.
constexpr int SideSpeed = 110;

// The predictions borrow the game's own board, falling figure and run search; this puts back
// everything they touch, so that the game goes on exactly as if nobody had looked.
class TGameLookAhead {
  public:
    explicit TGameLookAhead(TCommon& game)
        : game_(game), field_(game.GameField), figure_(game.FallFigure), hint_(game.FFHint),
          destroy_(game.DestroyList), chains_(game.BombChains), queue_(game.BombQueue),
          search_(game.RunSearch), waveTag_(game.WaveTag), started_(game.ExplosionsStarted),
          expected_(game.ExplosionsExpected) {}
    ~TGameLookAhead() {
        game_.GameField = field_;
        game_.FallFigure = figure_;
        game_.FFHint = hint_;
        game_.DestroyList = destroy_;
        game_.BombChains = chains_;
        game_.BombQueue = queue_;
        game_.RunSearch = search_;
        game_.WaveTag = waveTag_;
        game_.ExplosionsStarted = started_;
        game_.ExplosionsExpected = expected_;
    }
    TGameLookAhead(const TGameLookAhead&) = delete;
    TGameLookAhead& operator=(const TGameLookAhead&) = delete;

  private:
    TCommon& game_;
    TGameField field_;
    TFallFigure figure_;
    TCommon::TFFHint hint_;
    std::vector<TPoint> destroy_;
    std::vector<TCommon::TBombChain> chains_;
    std::vector<TPoint> queue_;
    TCommon::TRunSearch search_;
    std::uint8_t waveTag_;
    std::int16_t started_;
    std::int16_t expected_;
};

// Rhombs of the figure's colour that already line up with it, on the board or in the figure: a
// landing that makes no run still leaves the next one a run to finish.
int LinedUpNeighbours(const TCommon& game, const TFallFigure& figure) {
    static constexpr std::array<TPoint, 8> Steps{
        {{2, 0}, {-2, 0}, {0, 2}, {0, -2}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}}};
    int n = 0;
    for (int i = 1; i <= FigureGridSize; ++i)
        for (int j = 1; j <= FigureGridSize; ++j) {
            const TFallFigureCell& rhomb = figure.Cell(i, j);
            if (!rhomb.Present) continue;
            const TPoint at = figure.BoardCell(i, j);
            for (TPoint s : Steps) {
                const TGameFieldCell& cell = game.Cell(at.Y + s.Y, at.X + s.X);
                if (cell.Occupied && cell.Colour == rhomb.Colour && !game.NoRunKinds.Has(cell.RombT)) ++n;
            }
        }
    return n;
}

// Landings high up the board choke the throat and end the game.
constexpr int SafeRow = 10;

} // namespace

TScriptedPlayer::TScriptedPlayer(THeadlessGame& harness) : h_(harness) {
    h_.EachPass = [this] { OnPass(); };
}

TScriptedPlayer::~TScriptedPlayer() {
    h_.EachPass = nullptr;
}

TPoint TScriptedPlayer::WayDown(TFallFigure& f, std::uint8_t rotation, int column) {
    TCommon& g = h_.Game();
    const auto canFall = [&] { return g.CanPlaceFallFigure(f, {f.CellPos.X, f.CellPos.Y + 1}); };
    // Turned first, one quarter at a time, where the board leaves room; falling meanwhile.
    for (int guard = 0; f.Rotation != rotation && guard < 4 * FieldRows; ++guard) {
        g.FallFigure = f; // the turn test looks at the game's own figure
        if (g.CanRotateFallFigure(f.Rotation))
            g.TurnFigureCells(f, TCommon::NextRotation(f.Rotation));
        else if (canFall())
            ++f.CellPos.Y;
        else
            return f.CellPos;
    }
    // Then sideways while it falls: as many columns in the time of one row as the keys move it.
    const int perRow = std::clamp(SideSpeed / std::max<int>(f.FallSpeed, 1), 1, FieldCols);
    while (f.CellPos.X != column) {
        const int step = column < f.CellPos.X ? -1 : 1;
        for (int n = 0; n < perRow && f.CellPos.X != column &&
                        g.CanPlaceFallFigure(f, {f.CellPos.X + step, f.CellPos.Y});
             ++n)
            f.CellPos.X += step;
        if (f.CellPos.X == column) break;
        if (!canFall()) return f.CellPos;
        ++f.CellPos.Y;
    }
    // Then straight down.
    while (canFall())
        ++f.CellPos.Y;
    return f.CellPos;
}

TPlacement TScriptedPlayer::Predict(const TFallFigure& figure, TPoint landing) {
    TCommon& g = h_.Game();
    TGameLookAhead keep(g);
    TPlacement p;
    p.Rotation = figure.Rotation;
    p.Column = landing.X;
    p.Landing = landing;

    // The landing hint of the game is what the landing would destroy.
    g.FallFigure = figure;
    g.FallFigure.CellPos = landing;
    g.FallFigure.Active = 1;
    g.CalcFallFigureHint();
    const std::set<std::pair<int, int>> cells = [&] {
        std::set<std::pair<int, int>> s;
        for (TPoint c : g.DestroyList)
            s.insert({c.Y, c.X});
        return s;
    }();
    p.Destroyed = int(cells.size());
    for (auto [row, col] : cells)
        if (g.Cell(row, col).RombT == RT_TRG) ++p.Targets;

    int lowest = 0, top = FieldRows;
    for (int i = 1; i <= FigureGridSize; ++i)
        for (int j = 1; j <= FigureGridSize; ++j)
            if (figure.Cell(i, j).Present) {
                lowest = std::max(lowest, landing.Y + i - 1);
                top = std::min(top, landing.Y + i - 1);
            }
    for (int i = 1; i <= FigureGridSize; ++i)
        for (int j = 1; j <= FigureGridSize; ++j)
            if (const TFallFigureCell& r = figure.Cell(i, j); r.Present) {
                TGameFieldCell& cell = g.Cell(landing.Y + i - 1, landing.X + j - 1);
                cell.Occupied = 1;
                cell.Colour = r.Colour;
                cell.RombT = r.Kind;
            }
    const int lined = LinedUpNeighbours(g, g.FallFigure);

    if (Losing) {
        p.Value = -long(p.Destroyed) * 1000 - long(lowest) * 10;
    } else {
        // The figure's top row, not its lowest: a figure stood on end in a low pit still
        // raises the stack, and the rising add levels leave no room for that.
        p.Value = long(p.Targets) * 100000 + long(p.Destroyed) * 1000 + long(lined) * 60 + long(top) * 40;
        if (lowest < SafeRow) p.Value -= 10000000;
    }
    return p;
}

TPlacement TScriptedPlayer::Aim(std::uint8_t rotation, int column) {
    TCommon& g = h_.Game();
    TFallFigure f = g.FallFigure;
    TPoint landing;
    {
        TGameLookAhead keep(g);
        landing = WayDown(f, rotation, column);
    }
    TPlacement p = Predict(f, landing);
    p.Rotation = rotation;
    p.Column = column;
    return p;
}

TPlacement TScriptedPlayer::Choose() {
    TCommon& g = h_.Game();
    const TFallFigure now = g.FallFigure;
    TPlacement best;
    bool any = false;
    for (std::uint8_t rotation = 1; rotation <= FigureRotationCount; ++rotation)
        for (int column = 0; column < FieldCols; ++column) {
            TFallFigure f = now;
            TPoint landing;
            {
                TGameLookAhead keep(g);
                landing = WayDown(f, rotation, column);
            }
            if (f.Rotation != rotation || landing.X != column) continue; // not reached this way
            const TPlacement p = Predict(f, landing);
            if (!any || p.Value > best.Value) best = p;
            any = true;
        }
    if (!any) {
        best.Rotation = now.Rotation;
        best.Column = now.CellPos.X;
    }
    return best;
}

void TScriptedPlayer::StartFigure() {
    if (NextAim) {
        Plan = Aim(NextAim->first, NextAim->second);
        NextAim.reset();
    } else {
        Plan = Choose();
    }
    Figures.push_back({Plan, {}, 0});
    turnPresses_ = 0;
    phase_ = TPhase::Turn;
    std::ostringstream line;
    line << "figure " << Figures.size() << " (type " << int(h_.Game().FallFigure.FigType) << "): turn to "
         << int(Plan.Rotation) << ", column " << Plan.Column << ", land at row " << Plan.Landing.Y << ", "
         << Plan.Destroyed << " destroyed, " << Plan.Targets << " goal\n";
    Log += line.str();
}

// Down is held only while it changes nothing but the time: while the board refuses the turn or
// the step sideways (in the narrow throat), so the figure takes the way the plan foresaw.
void TScriptedPlayer::HurryWhile(bool refused) {
    if (refused && !h_.Held(VK_DOWN)) h_.PressKey(VK_DOWN);
    if (!refused) h_.ReleaseKey(VK_DOWN);
}

void TScriptedPlayer::Steer() {
    TCommon& g = h_.Game();
    const TFallFigure& f = g.FallFigure;
    if (phase_ == TPhase::Turn) {
        // One press a pass and the release the next, as long as the figure has not turned far
        // enough; a turn the board refuses is tried again while the figure falls.
        if (f.Rotation != Plan.Rotation && turnPresses_ < 4 * FieldRows) {
            HurryWhile(!g.CanRotateFallFigure(f.Rotation));
            if (h_.Held(VK_UP)) {
                h_.ReleaseKey(VK_UP);
            } else {
                h_.PressKey(VK_UP);
                ++turnPresses_;
            }
            return;
        }
        h_.ReleaseKey(VK_UP);
        phase_ = TPhase::Move;
    }
    if (phase_ == TPhase::Move) {
        if (f.CellPos.X != Plan.Column) {
            const bool right = f.CellPos.X < Plan.Column;
            HurryWhile(!g.CanPlaceFallFigure(f, {f.CellPos.X + (right ? 1 : -1), f.CellPos.Y}));
            h_.ReleaseKey(right ? VK_LEFT : VK_RIGHT);
            if (!h_.Held(right ? VK_RIGHT : VK_LEFT)) h_.PressKey(right ? VK_RIGHT : VK_LEFT);
            return;
        }
        h_.ReleaseKey(VK_LEFT);
        h_.ReleaseKey(VK_RIGHT);
        phase_ = TPhase::Drop;
    }
    if (phase_ == TPhase::Drop && !h_.Held(VK_DOWN)) h_.PressKey(VK_DOWN);
}

void TScriptedPlayer::GoOnWhenAsked() {
    const TCommon& g = h_.Game();
    const bool hintBox = g.ScreenType == ST_GAME && g.HintBox.Active != 0;
    // The stage window is let finish its tally first: a key during it would cost the time bonus.
    const bool tallying = g.LevelEndDeceleration.EndType == LE_STAGECOMPLETE && g.StageStat.eff.Var1 != 255;
    const bool asked =
        hintBox || (g.ScreenType == ST_GAME && g.LevelEndDeceleration.Active != 0 && !tallying);
    if (!asked) {
        waitingPasses_ = 0;
        h_.ReleaseKey(VK_RETURN);
        return;
    }
    // A key every few passes: the game takes it only once it waits for one.
    ++waitingPasses_;
    if (h_.Held(VK_RETURN))
        h_.ReleaseKey(VK_RETURN);
    else if (waitingPasses_ % 4 == 0)
        h_.PressKey(VK_RETURN);
}

void TScriptedPlayer::OnPass() {
    const TCommon& g = h_.Game();
    if (GoesOn) GoOnWhenAsked();
    // While the level's rhombs drop in, the drop takes any figure out of play again at once.
    const bool steering = Playing && g.ScreenType == ST_GAME && g.PauseEff.Running != 0 &&
                          h_.FigureFalling() && g.FallingRhombsEffects.empty();
    if (!steering) {
        if (phase_ != TPhase::Idle) {
            // The figure has landed (or the level ended under it): where it stopped.
            Figures.back().Landed = g.FallFigure.CellPos;
            Figures.back().Rotation = g.FallFigure.Rotation;
            Log += "  left play at column " + std::to_string(g.FallFigure.CellPos.X) + ", row " +
                   std::to_string(g.FallFigure.CellPos.Y) + ", turned to " +
                   std::to_string(g.FallFigure.Rotation) + "\n";
            for (int vk : SteeringKeys)
                h_.ReleaseKey(vk);
            phase_ = TPhase::Idle;
        }
        return;
    }
    if (phase_ == TPhase::Idle) StartFigure();
    Steer();
}
