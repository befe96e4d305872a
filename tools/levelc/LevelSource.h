// The readable source of the levels file and its compiler.
//
// A source file holds main levels, each followed by its add levels:
//
//   level 1.1                  a main level; its number must match its place in the files
//   RhombsCount 3              record fields by name (see FieldNames in LevelSource.cpp)
//   ColourSet red blue green
//   board                      then 31 rows of the 31 x 31 board, two characters a cell:
//     ...                        colour r b g y w (or - for none) and kind: space ordinary,
//   end                          * bomb, @ target, # armoured, = solid, m colour-taking,
//   add                          x colour-taking bomb, p protector; ". " or blanks are empty
//   Conditional 1
//   board ... end
//
// An add level's board is its pattern: "AddUp 1" pushes it up from below a layer at a time, its
// top row first; "AddUp 0" drops it in from above, the lowest rhomb of each column first.
// "Conditional 0" acts after FirstDelay and then every Period ms; "Conditional 1" acts by the
// game's rule for the main level's record index and the add level's number. LayersPerAction
// layers (or drop waves) make one action; "RandomDropDelay 1" staggers the drops of a wave.
//
// Lines starting with ';' are comments. The compiler refuses what the game could not play:
// rhombs off the rhomb cells or in the entry area, unknown kinds or colours, a colour set
// without a colour, a count of add levels that does not match, a goal count that differs from
// the goal rhombs of the board and its add patterns, an add level without layers, a flag other
// than 0 or 1, a conditional add level where no rule acts for it. The campaign's record layout
// is checked apart from the format, by CampaignLayoutProblems (CampaignLayout.h).
#pragma once

#include <string>
#include <vector>

#include "core/LevelRecord.h"

struct TLevelSource {
    std::string Name; // file name, for messages
    std::string Text;
};

struct TCompiledLevels {
    std::vector<TLevelRecord> Records;
    std::vector<std::string> Errors; // "file:line: message"
    bool Ok() const { return Errors.empty(); }
};

TCompiledLevels CompileLevels(const std::vector<TLevelSource>& sources);

// The board as source rows (the inverse of the board section), for messages and tools.
std::vector<std::string> BoardToSourceRows(const TGameField& board);

// Cells a figure needs free to enter.
bool IsEntryAreaCell(int row, int col);
