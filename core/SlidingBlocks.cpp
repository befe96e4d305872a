// Sliding blocks: on a board where nothing hangs free, a rhomb on the lowest line of one of the
// two lower slopes whose next place down the slope is free slides down it, together with the
// rhombs connected to it, until it meets a rhomb, the floor or a block sliding down the other
// slope. The lower-left slope's blocks move down-right, the lower-right slope's down-left.
//
// One implementation serves both slopes; everything in which they differ is written out in the
// slope's description.
#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <string>

#include "core/BlockMoves.h"
#include "core/CommonUnit.h"
#include "core/Guarded.h"
#include "sound/SoundUnit.h"

namespace {

constexpr double SlideStartSpeed = 51;   // px/s along each axis
constexpr double SlideAcceleration = 35; // px/s per second
constexpr std::size_t MaxErasedOneByOne = 4;
constexpr int CandidatesPerSlope = 13;

struct TStep {
    int DCol;
    int DRow;
};

struct TSlope {
    int Forward;     // the column step down the slope: +1 on the left slope, -1 on the right
    int FirstColumn; // candidates run from here, Forward at a time
    int LineBase;    // the slope's lowest line: row = LineBase + Forward * column
    // The neighbours a group grows through: the first four only in the wide search.
    std::array<TStep, 4> WideOnly;
    std::array<TStep, 4> Both;
    int WallFrom, WallTo; // wall cells in these columns block a group (the other half's walls)
    bool MeetsOtherSlope; // its stop test looks at the other slope's blocks
    std::vector<TRhombBlock> TCommon::*Blocks;
    TFreeRhombs TCommon::*Rhombs;
    std::uint8_t TCommon::*Stopped;
    std::uint8_t TCommon::*Started;
    std::vector<TRhombBlock> TCommon::*OtherBlocks;
    const char* FoundText;
    const char* InitText;
    const char* CalcText;
    const char* StopText;
    const char* FixText;
};

const TSlope LeftSlope{
    .Forward = 1,
    .FirstColumn = 2,
    .LineBase = 13,
    .WideOnly = {{{-1, -1}, {0, -2}, {-1, 1}, {-2, 0}}},
    .Both = {{{1, -1}, {1, 1}, {2, 0}, {0, 2}}},
    .WallFrom = 15,
    .WallTo = std::numeric_limits<int>::max(),
    .MeetsOtherSlope = true,
    .Blocks = &TCommon::LeftSlidBlocks,
    .Rhombs = &TCommon::LeftSlidRhombs,
    .Stopped = &TCommon::LeftBlocksStopped,
    .Started = &TCommon::LeftBlocksStarted,
    .OtherBlocks = &TCommon::RightSlidBlocks,
    .FoundText = "FoundSlidingRhombs_L",
    .InitText = "InitSlidingRBlocks_L",
    .CalcText = "CalcLeftSlidRhombsPos",
    .StopText = "CalcLeftSlidRhombsPos: NeedToStop",
    .FixText = "FixSlidBlock_L",
};

const TSlope RightSlope{
    .Forward = -1,
    .FirstColumn = 28,
    .LineBase = 43,
    .WideOnly = {{{1, -1}, {0, -2}, {1, 1}, {2, 0}}},
    .Both = {{{-1, 1}, {-1, -1}, {-2, 0}, {0, 2}}},
    .WallFrom = std::numeric_limits<int>::min(),
    .WallTo = 14,
    .MeetsOtherSlope = false,
    .Blocks = &TCommon::RightSlidBlocks,
    .Rhombs = &TCommon::RightSlidRhombs,
    .Stopped = &TCommon::RightBlocksStopped,
    .Started = &TCommon::RightBlocksStarted,
    .OtherBlocks = &TCommon::LeftSlidBlocks,
    .FoundText = "FoundSlidingRhombs_R",
    .InitText = "InitSlidingRBlocks_R",
    .CalcText = "CalcRightSlidRhombsPos",
    .StopText = "CalcRightSlidRhombsPos: NeedToStop",
    .FixText = "FixSlidBlock_R",
};

// Levels whose record stands at these places of the levels file keep a blocked group where it is.
bool NarrowRetryAllowed(const TCommon& game) {
    return game.LevelIndex != 19 && game.LevelIndex != 20;
}

bool HasCell(const TFreeRhombs& rhombs, TPoint cell) {
    return std::any_of(rhombs.begin(), rhombs.end(),
                       [cell](const TRhombInfo& r) { return r.InList == 1 && r.Cell == cell; });
}

bool IsInSlidingBlocks(const TCommon& game, const TSlope& s, TPoint cell) {
    const auto& blocks = game.*s.Blocks;
    return std::any_of(blocks.begin(), blocks.end(),
                       [cell](const TRhombBlock& b) { return HasCell(b.Rhombs, cell); });
}

TFreeRhombs FindSlidingCandidates(const TCommon& game, const TSlope& s) {
    TFreeRhombs candidates;
    for (int k = 0; k < CandidatesPerSlope; ++k) {
        const int col = s.FirstColumn + s.Forward * k;
        const int row = s.LineBase + s.Forward * col;
        const TGameFieldCell& cell = game.Cell(row, col);
        if (!cell.Occupied || cell.RombT == RT_SOLID) continue;
        if (game.Cell(row + 1, col + s.Forward).Occupied) continue;
        if (IsInSlidingBlocks(game, s, {col, row})) continue;
        candidates.push_back(BlockMoves::TakeInfo(game, {col, row}));
    }
    return candidates;
}

enum class TSearch { Wide, Narrow };

// The group connected to a candidate, grown in passes, and whether something that does not
// slide (a solid rhomb, a wall of the other half) holds it.
struct TSlidGroup {
    TFreeRhombs Members;
    bool Blocked = false;
};

TSlidGroup GrowSlidGroup(const TCommon& game, const TSlope& s, const TRhombInfo& candidate, TSearch search) {
    TSlidGroup group;
    group.Members.push_back(candidate);
    TFreeRhombs frontier{candidate};
    for (;;) {
        group.Blocked = false;
        TFreeRhombs found;
        const auto addSlidNeighbour = [&](int col, int row) {
            const TGameFieldCell& cell = game.Cell(row, col);
            if ((cell.Wall && col >= s.WallFrom && col <= s.WallTo) || cell.RombT == RT_SOLID) {
                group.Blocked = true;
            } else if (cell.Occupied && !HasCell(group.Members, {col, row})) {
                const TRhombInfo info = BlockMoves::TakeInfo(game, {col, row});
                group.Members.push_back(info);
                found.push_back(info);
            }
        };
        for (const TRhombInfo& m : frontier) {
            if (search == TSearch::Wide)
                for (const TStep d : s.WideOnly)
                    addSlidNeighbour(m.Cell.X + d.DCol, m.Cell.Y + d.DRow);
            for (const TStep d : s.Both)
                addSlidNeighbour(m.Cell.X + d.DCol, m.Cell.Y + d.DRow);
        }
        if (found.empty() || group.Blocked) return group;
        frontier = std::move(found);
    }
}

void BuildSlidBlock(TCommon& game, const TSlope& s, const TRhombInfo& candidate, TSearch search) {
    const TSlidGroup group = GrowSlidGroup(game, s, candidate, search);
    if (group.Blocked) return; // the candidate stays where it is
    TRhombBlock block;
    for (const TRhombInfo& m : group.Members)
        // The narrow search follows one direction only, so a later group can reach into an
        // earlier block; a rhomb lifted twice would come down twice.
        if (!IsInSlidingBlocks(game, s, m.Cell)) block.Rhombs.push_back(m);
    if (block.Rhombs.empty()) return;
    (game.*s.Rhombs).insert((game.*s.Rhombs).end(), block.Rhombs.begin(), block.Rhombs.end());
    (game.*s.Blocks).push_back(std::move(block));
}

void InitSlidingRBlocks(TCommon& game, const TSlope& s) {
    Guarded(game, s.InitText, [&] {
        BlockMoves::LiftBlocks(game, game.*s.Blocks, MaxErasedOneByOne, game.*s.Stopped);
        game.*s.Started = 1;
        if (!s.MeetsOtherSlope) game.SlidingBlocksMet = 0;
    });
}

bool FoundSlidingRhombs(TCommon& game, const TSlope& s) {
    Guarded(game, s.FoundText, [&] {
        (game.*s.Rhombs).clear();
        (game.*s.Blocks).clear();
        const TFreeRhombs candidates = FindSlidingCandidates(game, s);
        for (const TRhombInfo& c : candidates)
            if (!IsInSlidingBlocks(game, s, c.Cell)) BuildSlidBlock(game, s, c, TSearch::Wide);
        // A blocked group may still give way at its front: what lies behind stays on the board
        // and is looked at again by the next check.
        if (NarrowRetryAllowed(game) && (game.*s.Blocks).empty())
            for (const TRhombInfo& c : candidates)
                if (!IsInSlidingBlocks(game, s, c.Cell)) BuildSlidBlock(game, s, c, TSearch::Narrow);
        if (!(game.*s.Blocks).empty()) InitSlidingRBlocks(game, s);
    });
    return !(game.*s.Blocks).empty();
}

// A block goes one column down the slope for every row it goes down, so the rows it has passed
// say where it is, on the slope's line whatever the offset: reading the column and the row
// apart, an offset on a cell boundary could put the two on different sides of it.
int CellsPassed(const TCommon& game, const TRhombBlock& b) {
    return BlockMoves::CellsPassed(b.OffsetY, game.CellHeight);
}

// The cell a sliding rhomb covers now.
TPoint CoveredCell(const TCommon& game, const TSlope& s, const TRhombInfo& r, const TRhombBlock& b) {
    const int passed = CellsPassed(game, b);
    return {r.Cell.X + s.Forward * passed, r.Cell.Y + passed};
}

// The left slope's blocks look out for the right slope's; a left block that runs into one leaves
// word for the right slope's next stop test, which then stops whatever its own cells show.
bool MeetsOtherSlope(TCommon& game, TPoint next, TPoint ahead) {
    for (const TRhombBlock& other : game.RightSlidBlocks)
        for (const TRhombInfo& r : other.Rhombs) {
            const TPoint at = CoveredCell(game, RightSlope, r, other);
            if (at == next || at == ahead) {
                game.SlidingBlocksMet = 1;
                return true;
            }
        }
    return false;
}

bool NeedToStop(TCommon& game, const TSlope& s, const TRhombBlock& block) {
    if (!s.MeetsOtherSlope && game.SlidingBlocksMet) {
        game.SlidingBlocksMet = 0;
        return true;
    }
    return GuardedValue(game, s.StopText, false, [&] {
        const int f = s.Forward;
        for (const TRhombInfo& r : block.Rhombs) {
            const TPoint at = CoveredCell(game, s, r, block);
            const TPoint next{at.X + f, at.Y + 1};  // the next place down the slope
            const TPoint ahead{at.X + 2 * f, at.Y}; // the place its forward tip touches
            const TGameFieldCell& nextCell = game.Cell(next);
            if (nextCell.Occupied || nextCell.Wall || game.Cell(ahead).Occupied) return true;
            if (s.MeetsOtherSlope && MeetsOtherSlope(game, next, ahead)) return true;
        }
        return false;
    });
}

void FixSlidBlock(TCommon& game, const TSlope& s, TRhombBlock& block) {
    Guarded(game, s.FixText, [&] {
        if (SoundSys) SoundSys->PlaySound("RhombXRhomb");
        block.Active = 0;
        ++game.WaveTag;
        // Each rhomb lands on the cell it covers: the stop test has just found it held there.
        const int passed = CellsPassed(game, block);
        for (const TRhombInfo& r : block.Rhombs)
            BlockMoves::PutBack(game, r, {s.Forward, 1}, passed,
                                std::string(s.FixText) + ": landing place taken");
        block.Rhombs.clear();
        game.ReInitializeMTTRHombs();
        auto& blocks = game.*s.Blocks;
        if (!BlockMoves::AnyActive(blocks)) game.*s.Stopped = 1;
        if (game.*s.Stopped != 1) return;
        blocks.clear();
        // One search for both slopes, when the second one has come to rest.
        if (!(game.*s.OtherBlocks).empty()) return;
        game.FigureInPlay = 0;
        if (game.ClonePiecesExpected == 0) BlockMoves::SearchRunsAfterWave(game);
    });
}

void CalcSlidRhombsPos(TCommon& game, const TSlope& s, double dt) {
    if (game.FigureInPlay) return;
    Guarded(game, s.CalcText, [&] {
        game.*s.Started = 0;
        auto& blocks = game.*s.Blocks;
        const double capX = BlockMoves::StepLimit * game.CellWidth;
        const double capY = BlockMoves::StepLimit * game.CellHeight;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            TRhombBlock& block = blocks[i];
            if (!block.Active) continue;
            // The test comes before the step: a block stops where an earlier tick brought it.
            if (NeedToStop(game, s, block)) {
                FixSlidBlock(game, s, block);
                if (blocks.empty() || game.*s.Started) return;
                continue;
            }
            block.PrevOffsetX = block.OffsetX;
            block.PrevOffsetY = block.OffsetY;
            double stepX = capX, stepY = capY;
            if ((SlideStartSpeed + block.Speed) * dt <= game.CellWidth) {
                block.Speed += SlideAcceleration * dt;
                // Held below a cell, as the fall is, so that no cell of the slope is skipped.
                const double step = (SlideStartSpeed + block.Speed) * dt;
                stepX = std::min(step, capX);
                stepY = std::min(step, capY);
            }
            block.OffsetX += s.Forward * stepX;
            block.OffsetY += stepY;
        }
    });
}

} // namespace

bool TCommon::FoundSlidingRhombs_L() {
    return FoundSlidingRhombs(*this, LeftSlope);
}
bool TCommon::FoundSlidingRhombs_R() {
    return FoundSlidingRhombs(*this, RightSlope);
}
void TCommon::InitSlidingRBlocks_L() {
    InitSlidingRBlocks(*this, LeftSlope);
}
void TCommon::InitSlidingRBlocks_R() {
    InitSlidingRBlocks(*this, RightSlope);
}
void TCommon::CalcLeftSlidRhombsPos(double dt) {
    CalcSlidRhombsPos(*this, LeftSlope, dt);
}
void TCommon::CalcRightSlidRhombsPos(double dt) {
    CalcSlidRhombsPos(*this, RightSlope, dt);
}
void TCommon::FixSlidBlock_L(TRhombBlock& block) {
    FixSlidBlock(*this, LeftSlope, block);
}
void TCommon::FixSlidBlock_R(TRhombBlock& block) {
    FixSlidBlock(*this, RightSlope, block);
}
