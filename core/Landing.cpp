// Landing: the falling figure that can fall no further is written into the board and the run
// search follows, after the landing pause or at once; and the landing hint, which shows while a
// figure falls which board rhombs its landing straight down would destroy.
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

#include "core/CommonUnit.h"
#include "core/Guarded.h"
#include "sound/SoundUnit.h"

namespace {

constexpr std::uint8_t LandedTag = 1;
constexpr std::uint8_t LandedClonerTag = 255;

// Cells the hint lends its rhombs to for the time of its search. Whatever happens, each cell gets
// back exactly what it held, a resting rhomb included.
class TBorrowedCells {
  public:
    explicit TBorrowedCells(TCommon& game) : game_(game) {}
    TBorrowedCells(const TBorrowedCells&) = delete;
    TBorrowedCells& operator=(const TBorrowedCells&) = delete;
    ~TBorrowedCells() {
        // Given back in reverse, so a cell lent twice ends as it was before the first loan.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            game_.Cell(it->first) = it->second;
    }
    void Lend(TPoint cell, std::uint8_t colour, std::uint8_t kind) {
        TGameFieldCell& target = game_.Cell(cell);
        saved_.emplace_back(cell, target);
        target.Occupied = 1;
        target.Colour = colour;
        target.RombT = kind;
        target.LandingTag = LandedTag;
    }

  private:
    TCommon& game_;
    std::vector<std::pair<TPoint, TGameFieldCell>> saved_;
};

// Whether every rhomb the landing writes comes to a free cell a rhomb may rest on. Anything else
// would corrupt the board: a rhomb written over another, or one on a cell no rhomb belongs to.
bool LandsOnFreeRhombCells(const TCommon& game) {
    const TFallFigure& figure = game.FallFigure;
    for (int i = 1; i <= FigureGridSize; ++i)
        for (int j = 1; j <= FigureGridSize; ++j) {
            const TFallFigureCell& rhomb = figure.Cell(i, j);
            if (!rhomb.Present || rhomb.Kind == RT_SUPER) continue;
            const TPoint at = figure.BoardCell(i, j);
            const TGameFieldCell& cell = game.Cell(at);
            if (!TCommon::IsRhombCell(at.Y, at.X) || cell.Wall || cell.Occupied) return false;
        }
    return true;
}

} // namespace

void TCommon::FixFallFigure() {
    const bool landed = Guarded(*this, "FixFallFigure", [&] {
        if (!LandsOnFreeRhombCells(*this)) throw std::logic_error("the figure lands off free rhomb cells");
        bool cloner = false;
        bool super = false;
        TPoint clonerCell;
        std::uint8_t clonerColour = 0;
        for (int i = 1; i <= FigureGridSize; ++i)
            for (int j = 1; j <= FigureGridSize; ++j) {
                TFallFigureCell& rhomb = FallFigure.Cell(i, j);
                if (!rhomb.Present) continue;
                const TPoint at = FallFigure.BoardCell(i, j);
                TGameFieldCell& cell = Cell(at);
                if (rhomb.Kind == RT_SUPER) {
                    // A super rhomb never rests: it becomes a disk cutting down from its centre.
                    AddEffect(SuperRhombEffects, ET_SUPERDISK, {at.X + 1, at.Y + 1}, {0, 0}, 0, 0, "");
                    if (!SuperRhombEffects.empty()) SuperRhombEffects.back().Angle1 = rhomb.Frame;
                    super = true;
                } else if (rhomb.Kind == RT_CLONER) {
                    // A cloner rests as an ordinary rhomb of its colour; its tag marks the cell
                    // its pieces fly from.
                    rhomb.Kind = RT_NORMAL;
                    cell.Occupied = 1;
                    cell.Colour = rhomb.Colour;
                    cell.RombT = RT_NORMAL;
                    cell.LandingTag = LandedClonerTag;
                    cloner = true;
                    clonerCell = at;
                    clonerColour = rhomb.Colour;
                } else {
                    cell.Occupied = 1;
                    cell.Colour = rhomb.Colour;
                    cell.RombT = rhomb.Kind;
                    cell.LandingTag = LandedTag;
                    FigureJustLanded = 1;
                }
            }
        WriteFallFigureRhombs();
        if (SoundSys) SoundSys->PlaySound("RhombXRhomb");
        if (cloner) StartRhombImpactEffect(clonerCell, clonerColour);
        TakeLandedFigureOutOfPlay();

        if (!cloner && !super) {
            LineCheckTimer.Finished = 0;
            LineCheckTimer.BeginTime = double(CurTime) + PauseTime;
        } else if (FoundAdjacentRhombs(true)) {
            DestroyAdjacentRhombs();
        } else {
            FieldChanged = 1;
        }
        // Armed only now, so that a cloner's or super rhomb's own search is no step of a combo.
        ComboArmed = 1;
    });
    if (landed) return;
    // A landing that failed half-way must not be landed again on every tick: the figure leaves
    // play all the same and the board is looked at as it is.
    TakeLandedFigureOutOfPlay();
    FieldChanged = 1;
}

void TCommon::TakeLandedFigureOutOfPlay() {
    FFHint.Active = 0;
    FallFigure.Active = 0;
    FigureInPlay = 0;
    DestroyList.clear();
    BombChains.clear();
}

void TCommon::OperateLineCheckTimer() {
    if (LineCheckTimer.Finished != 0 || double(CurTime) < LineCheckTimer.BeginTime) return;
    LineCheckTimer.Finished = 1;
    if (FoundAdjacentRhombs(true)) {
        DestroyAdjacentRhombs();
        return;
    }
    if (!LevelStats.empty()) ++LevelStats.back().TotalEmptyMoves;
    FieldChanged = 1;
}

void TCommon::CalcFallFigureHint() {
    if (!FallFigure.Active) {
        FFHint.Active = 0;
        return;
    }
    FFHint.Active = 1;
    FFHint.Rhombs.clear();
    const TPoint pos = FallFigure.CellPos;
    for (int row = pos.Y; row <= LowestRhombRow; ++row) {
        if (CanPlaceFallFigure(FallFigure, {pos.X, row})) continue;
        const int landingRow = row - 1;
        for (int i = 1; i <= FigureGridSize; ++i)
            for (int j = 1; j <= FigureGridSize; ++j)
                if (const TFallFigureCell& rhomb = FallFigure.Cell(i, j); rhomb.Present)
                    FFHint.Rhombs.push_back(
                        {rhomb.Colour, rhomb.Kind, {pos.X + j - 1, landingRow + i - 1}, 0});
        break;
    }
    if (FFHint.Rhombs.empty()) return;

    {
        TBorrowedCells borrowed(*this);
        for (const TRhombInfo& r : FFHint.Rhombs)
            if (r.Kind != RT_SUPER) borrowed.Lend(r.Cell, r.Colour, r.Kind);
        FoundAdjacentRhombs(false);
        BombChains.clear();
        for (const TRhombInfo& r : FFHint.Rhombs)
            RemoveHintPoint(r.Cell);
        RemoveDuplicateHintPoints();
    }
    FFHint.eff.Alpha = 50;
    FFHint.eff.Var1 = 1;
}

void TCommon::RemoveHintPoint(TPoint cell) {
    std::erase(DestroyList, cell);
}

// A cell that two runs would take is glowed once; it moves to the end of the list.
void TCommon::RemoveDuplicateHintPoints() {
    for (;;) {
        const auto repeated = std::find_if(DestroyList.begin(), DestroyList.end(), [&](TPoint p) {
            return std::count(DestroyList.begin(), DestroyList.end(), p) > 1;
        });
        if (repeated == DestroyList.end()) return;
        const TPoint cell = *repeated;
        std::erase(DestroyList, cell);
        DestroyList.push_back(cell);
    }
}
