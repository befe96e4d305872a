// The steps that falling and sliding blocks share: taking a rhomb's record off the board,
// lifting a set of blocks, writing a rhomb back where its block came to rest, and the run search
// that ends a wave. Defined with the free blocks, whose pattern the sliding blocks follow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/CommonUnit.h"

namespace BlockMoves {

// No block moves by a whole cell in one tick, so its stop test sees every cell it passes.
constexpr double StepLimit = 0.9;

// The record of the rhomb on the cell, counted as a member of the list it goes into.
TRhombInfo TakeInfo(const TCommon& game, TPoint cell);

// Takes every rhomb of the blocks off the board (an animated kind keeps a copy of its sprite),
// erasing each picture while there are at most maxErased rhombs in all and repainting the board
// once otherwise, and sets each block moving from offset 0.
void LiftBlocks(TCommon& game, std::vector<TRhombBlock>& blocks, std::size_t maxErased,
                std::uint8_t& stopped);

// Writes the rhomb on to the cell, tagged with the current WaveTag; an animated kind's new sprite
// takes over the animation where it was.
void PutBack(TCommon& game, const TRhombInfo& rhomb, TPoint cell);

bool AnyActive(const std::vector<TRhombBlock>& blocks);

// The run search once the last block of a wave is down: its runs explode, or, when there are
// none, the board is looked at again on the next tick.
void SearchRunsAfterWave(TCommon& game);

} // namespace BlockMoves
