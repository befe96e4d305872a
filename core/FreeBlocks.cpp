// Free blocks: after the board has changed, rhombs left hanging are grouped into rigid blocks,
// lifted off the board, fall pixel by pixel while no figure is in play and are written back where
// they meet a support. The last block of a wave to land runs the run search.
#include <algorithm>
#include <cmath>
#include <exception>

#include "core/BlockMoves.h"
#include "core/CommonUnit.h"
#include "core/Guarded.h"
#include "sound/SoundUnit.h"

namespace {

constexpr double FallStartSpeed = 163;  // px/s
constexpr double FallAcceleration = 35; // px/s per second
// Above this many lifted rhombs one full repaint of the board is cheaper than erasing each.
constexpr std::size_t MaxErasedOneByOne = 6;

bool HasCell(const TFreeRhombs& rhombs, TPoint cell) {
    return std::any_of(rhombs.begin(), rhombs.end(),
                       [cell](const TRhombInfo& r) { return r.InList == 1 && r.Cell == cell; });
}

bool IsInFreeBlocks(const TCommon& game, TPoint cell) {
    return std::any_of(game.FreeBlocks.begin(), game.FreeBlocks.end(),
                       [cell](const TRhombBlock& b) { return HasCell(b.Rhombs, cell); });
}

// A rhomb or a wall on a lower side holds a rhomb up. Inside the diamond a wall there comes with a
// wall under the lower tip as well, except at the throat's two lower cells, which lean on the
// wall beside them: the stop test would hold such a rhomb where it is at once, and lifted again
// at every check it would keep the board from ever settling.
bool HoldsUp(const TGameFieldCell& side) {
    return side.Occupied || side.Wall;
}

// An occupied cell with nothing holding either lower side and nothing under its lower tip: the
// floor there is a wall cell, so a rhomb resting on the floor is never free.
bool IsFreeCandidate(const TCommon& game, int row, int col) {
    const TGameFieldCell& cell = game.Cell(row, col);
    if (!cell.Occupied || cell.RombT == RT_SOLID || row > LowestRhombRow) return false;
    if (HoldsUp(game.Cell(row + 1, col - 1)) || HoldsUp(game.Cell(row + 1, col + 1))) return false;
    const TGameFieldCell& below = game.Cell(row + 2, col);
    return !below.Occupied && !below.Wall;
}

TFreeRhombs FindFreeRhombCandidates(const TCommon& game) {
    TFreeRhombs candidates;
    for (int row = 0; row < FieldRows; ++row)
        for (int col = 0; col < FieldCols; ++col)
            if (IsFreeCandidate(game, row, col)) candidates.push_back(BlockMoves::TakeInfo(game, {col, row}));
    return candidates;
}

// The group connected to a candidate, grown in passes; anchored when some member rests on a
// solid rhomb or a wall, or stands on the floor.
struct TFreeGroup {
    TFreeRhombs Members;
    bool Anchored = false;
};

TFreeGroup GrowFreeGroup(const TCommon& game, const TRhombInfo& candidate) {
    TFreeGroup group;
    group.Members.push_back(candidate);
    TFreeRhombs frontier{candidate};
    for (;;) {
        group.Anchored = false;
        TFreeRhombs found;
        const auto addBlockNeighbour = [&](int col, int row) {
            const TGameFieldCell& cell = game.Cell(row, col);
            if (!cell.Occupied || cell.RombT == RT_SOLID || HasCell(group.Members, {col, row})) return;
            const TRhombInfo info = BlockMoves::TakeInfo(game, {col, row});
            group.Members.push_back(info);
            found.push_back(info);
        };
        const auto lowerSide = [&](int col, int row) {
            const TGameFieldCell& side = game.Cell(row, col);
            if (side.RombT == RT_SOLID || side.Wall)
                group.Anchored = true;
            else
                addBlockNeighbour(col, row);
        };
        for (const TRhombInfo& m : frontier) {
            const int c = m.Cell.X, r = m.Cell.Y;
            addBlockNeighbour(c - 1, r - 1);
            addBlockNeighbour(c, r - 2);
            addBlockNeighbour(c + 1, r - 1);
            lowerSide(c - 1, r + 1);
            lowerSide(c + 1, r + 1);
            if (r + 2 < FieldRows) {
                const TGameFieldCell& below = game.Cell(r + 2, c);
                if (below.Wall || below.RombT == RT_SOLID)
                    group.Anchored = true;
                else
                    addBlockNeighbour(c, r + 2);
            }
        }
        if (found.empty() || group.Anchored) return group;
        frontier = std::move(found);
    }
}

// A floating group falls as one block, found once from its first candidate; in an anchored group
// only the candidate itself falls, and what hung on it is found at a later check.
void BuildFreeBlock(TCommon& game, const TRhombInfo& candidate) {
    const TFreeGroup group = GrowFreeGroup(game, candidate);
    if (group.Anchored) {
        game.FreeBlocks.push_back(TRhombBlock{.Rhombs = {candidate}});
        game.FreeRhombs.push_back(candidate);
        return;
    }
    game.FreeBlocks.emplace_back();
    for (const TRhombInfo& m : group.Members) {
        if (IsInFreeBlocks(game, m.Cell)) continue;
        game.FreeBlocks.back().Rhombs.push_back(m);
        game.FreeRhombs.push_back(m);
    }
    if (game.FreeBlocks.back().Rhombs.empty()) game.FreeBlocks.pop_back();
}

// The cell a falling rhomb covers now has a rhomb or a wall on a lower side, or a rhomb under its
// lower tip. The floor stops a rhomb through the diagonal walls.
bool NeedToStop(const TCommon& game, const TRhombBlock& block) {
    const int passed = BlockMoves::CellsPassed(block.OffsetY, game.CellHeight);
    for (const TRhombInfo& r : block.Rhombs) {
        const int x = r.Cell.X;
        const int covered = r.Cell.Y + passed;
        const TGameFieldCell& right = game.Cell(covered + 1, x + 1);
        const TGameFieldCell& left = game.Cell(covered + 1, x - 1);
        if (right.Occupied || right.Wall || left.Occupied || left.Wall) return true;
        if (covered + 2 < FieldRows && game.Cell(covered + 2, x).Occupied) return true;
    }
    return false;
}

} // namespace

bool TCommon::FoundFreeRhombs() {
    Guarded(*this, "FoundFreeRhombs", [&] {
        FreeRhombs.clear();
        FreeBlocks.clear();
        for (const TRhombInfo& candidate : FindFreeRhombCandidates(*this))
            BuildFreeBlock(*this, candidate);
    });
    return !FreeRhombs.empty();
}

void TCommon::InitFreeRBlocks() {
    Guarded(*this, "InitFreeRBlocks", [&] {
        BlockMoves::LiftBlocks(*this, FreeBlocks, MaxErasedOneByOne, FreeBlocksStopped);
        FreeBlocksStarted = 1;
    });
}

void TCommon::CalcFreeRhombsPos(double dt) {
    if (FigureInPlay) return;
    FreeBlocksStarted = 0;
    for (std::size_t i = 0; i < FreeBlocks.size(); ++i) {
        TRhombBlock& block = FreeBlocks[i];
        if (!block.Active) continue;
        const double cap = BlockMoves::StepLimit * CellHeight;
        double step = cap;
        if ((FallStartSpeed + block.Speed) * dt <= CellHeight) {
            block.Speed += FallAcceleration * dt;
            // The acceleration can carry the step past a whole cell; held below one, the stop
            // test sees every row the block passes, so it never falls through a rhomb.
            step = std::min((FallStartSpeed + block.Speed) * dt, cap);
        }
        block.OffsetY += step;
        if (NeedToStop(*this, block)) {
            FixFreeBlock(block);
            if (FreeBlocks.empty() || FreeBlocksStarted) return;
            continue;
        }
        block.PrevOffsetY = block.OffsetY;
    }
}

void TCommon::FixFreeBlock(TRhombBlock& block) {
    Guarded(*this, "FixFreeBlock", [&] {
        if (SoundSys) SoundSys->PlaySound("RhombXRhomb");
        block.Active = 0;
        ++WaveTag;
        // Each rhomb lands on the row it covers: the stop test has just found it held there.
        const int passed = BlockMoves::CellsPassed(block.OffsetY, CellHeight);
        for (const TRhombInfo& r : block.Rhombs)
            BlockMoves::PutBack(*this, r, {0, 1}, passed, "FixFreeBlock: landing place taken");
        block.Rhombs.clear();
        if (!BlockMoves::AnyActive(FreeBlocks)) FreeBlocksStopped = 1;
        ReInitializeMTTRHombs();
        if (FreeBlocksStopped == 1) {
            FreeBlocks.clear();
            if (ClonePiecesExpected == 0) BlockMoves::SearchRunsAfterWave(*this);
        }
    });
}

// ----- Steps shared with the sliding blocks ------------------------------------------------------

TRhombInfo BlockMoves::TakeInfo(const TCommon& game, TPoint cell) {
    const TGameFieldCell& c = game.Cell(cell);
    return TRhombInfo{.Colour = c.Colour, .Kind = c.RombT, .Cell = cell, .InList = 1};
}

void BlockMoves::LiftBlocks(TCommon& game, std::vector<TRhombBlock>& blocks, std::size_t maxErased,
                            std::uint8_t& stopped) {
    std::size_t count = 0;
    for (const TRhombBlock& b : blocks)
        count += b.Rhombs.size();
    const bool eraseEach = count <= maxErased;
    for (TRhombBlock& b : blocks) {
        for (TRhombInfo& r : b.Rhombs) {
            TGameFieldCell& cell = game.Cell(r.Cell);
            if (game.AnimatedKinds.Has(cell.RombT)) {
                const std::int32_t sprite = TCommon::FindEffectByCell(game.RhombSpriteEffects, r.Cell);
                if (sprite >= 0) r.eff = game.RhombSpriteEffects[std::size_t(sprite)];
            }
            if (eraseEach) game.WriteRhomb(r.Cell, cell.RombT, cell.Colour, true);
            game.ClearFieldCell(r.Cell);
        }
        b.OffsetX = b.OffsetY = b.PrevOffsetX = b.PrevOffsetY = b.Speed = 0;
        b.Active = 1;
        stopped = 0;
    }
    // The repaint also drops the sprites of the cells just emptied.
    if (!eraseEach) game.DeleteRhombs();
}

int BlockMoves::CellsPassed(double offset, int cellSize) {
    constexpr double OnTheBoundary = 1e-6; // of a cell
    return int(std::floor(std::abs(offset) / cellSize + OnTheBoundary));
}

namespace {

bool IsFreeRhombPlace(const TCommon& game, TPoint cell) {
    const TGameFieldCell& c = game.Cell(cell);
    return !c.Occupied && !c.Wall && TCommon::IsRhombCell(cell.Y, cell.X);
}

} // namespace

std::optional<TPoint> BlockMoves::PutBack(TCommon& game, const TRhombInfo& rhomb, TPoint step, int passed,
                                          const std::string& failureText) {
    const auto along = [&](int n) { return TPoint{rhomb.Cell.X + n * step.X, rhomb.Cell.Y + n * step.Y}; };
    int reached = passed;
    while (reached >= 0 && !IsFreeRhombPlace(game, along(reached)))
        --reached;
    if (reached != passed) game.LogError(failureText);
    if (reached < 0) return std::nullopt; // even the place it was lifted from is taken: nowhere to put it
    const TPoint cell = along(reached);
    TGameFieldCell& c = game.Cell(cell);
    c.Occupied = 1;
    c.Colour = rhomb.Colour;
    c.RombT = rhomb.Kind;
    c.LandingTag = game.WaveTag;
    game.WriteRhomb(cell, rhomb.Kind, rhomb.Colour, false);
    // Only a rhomb that had a sprite when it was lifted has an animation to hand over.
    if (!game.AnimatedKinds.Has(rhomb.Kind) || rhomb.eff.EffType == 0) return cell;
    const std::int32_t index = TCommon::FindEffectByCell(game.RhombSpriteEffects, cell);
    if (index < 0) return cell;
    TEffectRecord& sprite = game.RhombSpriteEffects[std::size_t(index)];
    const TEffectRecord& was = rhomb.eff;
    sprite.Frame = was.Frame;
    sprite.Var1 = was.Var1;
    sprite.Step = was.Step;
    sprite.Var2 = was.Var2;
    sprite.Mode = was.Mode;
    sprite.Var3 = was.Var3;
    sprite.ImageIndex = was.ImageIndex;
    sprite.Angle1 = was.Angle1;
    sprite.Angle2 = was.Angle2;
    sprite.Alpha = was.Alpha;
    sprite.Int1 = was.Int1;
    sprite.Int2 = was.Int2;
    sprite.NextTime = was.NextTime;
    sprite.BeginTime = was.BeginTime;
    return cell;
}

bool BlockMoves::AnyActive(const std::vector<TRhombBlock>& blocks) {
    return std::any_of(blocks.begin(), blocks.end(), [](const TRhombBlock& b) { return b.Active == 1; });
}

void BlockMoves::SearchRunsAfterWave(TCommon& game) {
    if (game.FoundAdjacentRhombs(true))
        game.DestroyAdjacentRhombs();
    else
        game.FieldChanged = 1;
}
