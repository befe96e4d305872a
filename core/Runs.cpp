// The run search: lines of three or more rhombs of one colour that the latest landing made, and
// the bomb chains they set off.
//
// Rhombs touch at their tips along a row or a column (every second cell) and share edges along a
// diagonal (every cell), so the six scans cover every line the board has. One run state machine
// serves them all: a cell either extends the open run or closes it, and a closed run that is long
// enough and new enough goes into DestroyList.
#include <algorithm>
#include <exception>

#include "core/CommonUnit.h"
#include "core/Guarded.h"

namespace {

constexpr int LastIndex = FieldRows - 1;
constexpr std::size_t MinRunLength = 3;

// The search's statistics go to the level's record; without one (no level started) they are
// simply not kept.
TCommon::TPlayStatRecord* CurrentLevelStat(TCommon& game) {
    return game.LevelStats.empty() ? nullptr : &game.LevelStats.back();
}

bool HoldsBomb(const TGameFieldCell& cell) {
    return cell.Occupied && cell.RombT == RT_BOMB;
}

bool IsColourTaking(std::uint8_t kind) {
    return kind == RT_MTT || kind == RT_MTTBOMB;
}

} // namespace

bool TCommon::FoundAdjacentRhombs(bool real) {
    ExplosionsStarted = 0;
    ExplosionsExpected = 0;
    DestroyList.clear();
    RunSearch = TRunSearch{};
    RunSearch.Real = real;
    const bool scanned = Guarded(*this, "FoundAdjacentRhombs", [&] {
        ScanRows();
        ScanColumns();
        ScanDiagonals();
    });
    if (!scanned) return false;
    // Whatever lies on the board now counts as settled for the next search.
    WaveTag = 2;
    for (TGameFieldRow& row : GameField)
        for (TGameFieldCell& cell : row)
            if (cell.Occupied) cell.LandingTag = 0;
    return RunSearch.Added > 0;
}

void TCommon::ScanRows() {
    RunSearch.ColumnMode = false;
    for (int row = 0; row <= LastIndex; ++row) {
        for (int col = (row % 2 == 0) ? 1 : 0; col <= LastIndex; col += 2)
            CheckLineCell({col, row}, true);
        EndRhombLine(true);
    }
}

void TCommon::ScanColumns() {
    RunSearch.ColumnMode = true;
    for (int col = 0; col <= LastIndex; ++col) {
        const int lastRow = (col % 2 == 0) ? LastIndex - 1 : LastIndex - 2;
        for (int row = (col % 2 == 0) ? 1 : 0; row <= lastRow; row += 2)
            CheckLineCell({col, row}, true);
        EndRhombLine(true);
    }
    RunSearch.ColumnMode = false;
}

void TCommon::ScanDiagonals() {
    // Falling to the right: from the left edge, then from the top edge.
    for (int n = LastIndex; n >= 1; --n) {
        for (int k = 0; k <= LastIndex - n; ++k)
            CheckLineCell({k, n + k}, false);
        EndRhombLine(false);
    }
    for (int c = 0; c <= LastIndex; ++c) {
        for (int k = 0; k <= LastIndex - c; ++k)
            CheckLineCell({c + k, k}, false);
        EndRhombLine(false);
    }
    // Falling to the left: from the right edge, then from the top edge.
    for (int n = LastIndex; n >= 1; --n) {
        for (int k = 0; k <= LastIndex - n; ++k)
            CheckLineCell({LastIndex - k, n + k}, false);
        EndRhombLine(false);
    }
    for (int c = LastIndex; c >= 0; --c) {
        for (int k = 0; k <= c; ++k)
            CheckLineCell({c - k, k}, false);
        EndRhombLine(false);
    }
}

void TCommon::StartRhombLine(TPoint cell, std::uint8_t colour) {
    RunSearch.Cells.assign(1, cell);
    RunSearch.Colour = colour;
    RunSearch.Open = true;
}

void TCommon::CheckLineCell(TPoint cell, bool straight) {
    if (cell.X > LastIndex || cell.Y > LastIndex) return;
    const TGameFieldCell& here = Cell(cell);
    const std::uint8_t colour = here.Colour;
    if (!RunSearch.Open) {
        if (here.Occupied && !NoRunKinds.Has(here.RombT)) StartRhombLine(cell, colour);
        return;
    }
    if (!here.Occupied) {
        CloseRhombLine(colour, cell, straight);
        return;
    }
    // A colour-taking rhomb carries its colour down a column only; anywhere else it, like a
    // solid rhomb, breaks the line.
    const bool carriesColour = IsColourTaking(here.RombT) && RunSearch.ColumnMode && colour != RC_NONE;
    const bool breaksLine = (IsColourTaking(here.RombT) && !carriesColour) || here.RombT == RT_SOLID;
    if (breaksLine) {
        CloseRhombLine(RC_NONE, cell, straight);
    } else if (colour == RunSearch.Colour) {
        RunSearch.Cells.push_back(cell);
    } else {
        CloseRhombLine(colour, cell, straight);
    }
}

void TCommon::CloseRhombLine(std::uint8_t nextColour, TPoint cell, bool straight) {
    TakeRunIfCounted(straight);
    // A run starts only on a rhomb that can begin one: an empty or wall cell opens none, so no
    // empty cell can ever be taken as part of a run.
    const TGameFieldCell& here = Cell(cell);
    if (here.Occupied && !NoRunKinds.Has(here.RombT))
        StartRhombLine(cell, nextColour);
    else
        RunSearch.Open = false;
}

// Lines end on walls, except that the foot of the middle column is open and the next column
// begins in the open throat: the run is closed at every line's end so that it never carries over.
void TCommon::EndRhombLine(bool straight) {
    if (!RunSearch.Open) return;
    TakeRunIfCounted(straight);
    RunSearch.Open = false;
}

bool TCommon::IsNewRhombLine() const {
    const std::vector<TPoint>& cells = RunSearch.Cells;
    if (cells.empty()) return false;
    const std::uint8_t first = Cell(cells.front()).LandingTag;
    const bool allEqual =
        std::all_of(cells.begin(), cells.end(), [&](TPoint p) { return Cell(p).LandingTag == first; });
    // All settled (0) or all one block's wave: nothing new lies in the run. A figure's rhombs
    // (1) or a landed cloner (255) alone do make a new run.
    return !allEqual || first == 1 || first == 255;
}

void TCommon::TakeRunIfCounted(bool straight) {
    if (RunSearch.Cells.size() < MinRunLength || !IsNewRhombLine()) {
        RunSearch.Cells.clear();
        return;
    }
    const std::vector<TPoint> cells = std::move(RunSearch.Cells);
    RunSearch.Cells.clear();

    if (RunSearch.Real) CountRunStatistics(int(cells.size()), straight);
    DestroyList.insert(DestroyList.end(), cells.begin(), cells.end());
    RunSearch.Added += int(cells.size());
    for (TPoint p : cells)
        if (HoldsBomb(Cell(p)) && !IsInBombChains(p)) PrepareBombExplosion(p);
    if (RunSearch.ColumnMode)
        for (TPoint p : cells)
            TakeColumnRunSpecial(p);
}

void TCommon::CountRunStatistics(int length, bool straight) {
    if (TPlayStatRecord* stat = CurrentLevelStat(*this)) {
        (straight ? stat->TotalVHRDestr : stat->TotalDRDestr) += length;
        if (FigureJustLanded) (straight ? stat->TVHRDestrAF : stat->TDRDestrAF) += length;
    }
    // Only the first counted run of a search adds to the combo: one search is one step of it.
    if (!RunSearch.ComboCounted && ComboArmed) {
        RunSearch.ComboCounted = true;
        ++ComboLength;
        if (ComboLength > 1) {
            ++StageStat.Combos;
            StageStat.MaxCombo = std::max(StageStat.MaxCombo, ComboLength);
        }
    }
}

// A colour-taking rhomb in a column run strikes downwards: a plain one with lightning and a big
// explosion two rows below, a colour-taking bomb by taking the two rhombs below it.
void TCommon::TakeColumnRunSpecial(TPoint p) {
    const std::uint8_t kind = Cell(p).RombT;
    if (kind == RT_MTT) {
        if (!RunSearch.Real) return;
        AddEffect(LightningEffects, ET_LIGHTNING, p, {0, 0}, double(CurTime), RunSearch.Colour, "");
        AddEffect(ExplodeEffects, ET_BIGEXPLOSION, {p.X, p.Y + 2}, {0, 0}, double(CurTime), 0, "");
        return;
    }
    if (kind != RT_MTTBOMB) return;
    for (TPoint below : {TPoint{p.X + 1, p.Y + 1}, TPoint{p.X - 1, p.Y + 1}}) {
        const TGameFieldCell& target = Cell(below);
        if (target.Wall || NoRunKinds.Has(target.RombT)) continue;
        if (RunSearch.Real) AddEffect(ExplodeEffects, ET_BIGEXPLOSION, below, {0, 0}, double(CurTime), 0, "");
        if (!target.Occupied) continue;
        DestroyList.push_back(below);
        ++RunSearch.Added;
        if (HoldsBomb(target) && !IsInBombChains(below)) PrepareBombExplosion(below);
    }
}

void TCommon::PrepareBombExplosion(TPoint bomb) {
    Guarded(*this, "PrepareBombExplosion", [&] {
        BombQueue.clear();
        BombChains.emplace_back();
        CollectBombChain(bomb);
        // The queue grows while it is worked through: bombs reach further bombs without limit.
        for (std::size_t i = 0; i < BombQueue.size(); ++i)
            CollectBombChain(BombQueue[i]);
    });
}

void TCommon::CollectBombChain(TPoint p) {
    if (!IsInBombChains(p)) AddToBombChain(p);
    static constexpr TPoint Neighbours[] = {{-2, 0}, {-1, -1}, {0, -2}, {1, -1},
                                            {2, 0},  {1, 1},   {0, 2},  {-1, 1}};
    for (TPoint d : Neighbours) {
        const TPoint n{p.X + d.X, p.Y + d.Y};
        const TGameFieldCell& cell = Cell(n); // off the board reads as a wall
        if (cell.Wall || IsInBombChains(n) || NoRunKinds.Has(cell.RombT)) continue;
        AddToBombChain(n);
        if (HoldsBomb(cell)) BombQueue.push_back(n);
    }
}

void TCommon::AddToBombChain(TPoint p) {
    const TGameFieldCell& cell = Cell(p);
    BombChains.back().push_back(TRhombInfo{cell.Colour, cell.RombT, p, 0});
}

bool TCommon::IsInBombChains(TPoint p) const {
    for (const TBombChain& chain : BombChains)
        for (const TRhombInfo& member : chain)
            if (member.Cell == p) return true;
    return false;
}

bool TCommon::IsInDestroyList(int n, TPoint p) const {
    const auto end =
        DestroyList.begin() + std::clamp<std::ptrdiff_t>(n, 0, std::ptrdiff_t(DestroyList.size()));
    return std::find(DestroyList.begin(), end, p) != end;
}
