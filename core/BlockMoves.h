// The steps that falling and sliding blocks share: taking a rhomb's record off the board,
// lifting a set of blocks, writing a rhomb back where its block came to rest, and the run search
// that ends a wave. Defined with the free blocks, whose pattern the sliding blocks follow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/CommonUnit.h"

namespace BlockMoves {

// No block moves by a whole cell in one tick, so its stop test sees every cell it passes.
constexpr double StepLimit = 0.9;

// Where a moving block is: the whole cells its offset (in pixels, of either sign) has passed.
// The stop tests and the landing read a block's place through this alone, so that no offset can
// give two answers. Steps of 0.9 cell fall a hair short of a whole cell (ten give
// 161.99999999999997 px), so an offset within a millionth of a cell of a boundary is on it.
int CellsPassed(double offset, int cellSize);

// The record of the rhomb on the cell, counted as a member of the list it goes into.
TRhombInfo TakeInfo(const TCommon& game, TPoint cell);

// Takes every rhomb of the blocks off the board (an animated kind keeps a copy of its sprite),
// erasing each picture while there are at most maxErased rhombs in all and repainting the board
// once otherwise, and sets each block moving from offset 0.
void LiftBlocks(TCommon& game, std::vector<TRhombBlock>& blocks, std::size_t maxErased,
                std::uint8_t& stopped);

// Writes the rhomb back where its block came to rest, passed steps of step from the cell it was
// lifted from, tagged with the current WaveTag; an animated kind's new sprite takes over the
// animation where it was. It is never written over a rhomb, on a wall or off the rhomb places:
// it then stays on the last free rhomb place of its path, and the failure is logged. The cell it
// was written to, if any.
std::optional<TPoint> PutBack(TCommon& game, const TRhombInfo& rhomb, TPoint step, int passed,
                              const std::string& failureText);

bool AnyActive(const std::vector<TRhombBlock>& blocks);

// The run search once the last block of a wave is down: its runs explode, or, when there are
// none, the board is looked at again on the next tick.
void SearchRunsAfterWave(TCommon& game);

} // namespace BlockMoves
