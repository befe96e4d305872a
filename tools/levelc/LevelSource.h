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
// Lines starting with ';' are comments. The compiler refuses what the game could not play:
// rhombs off the rhomb cells or in the entry area, unknown kinds or colours, a colour set
// without a colour, a count of add levels that does not match, a goal count that differs from
// the goal rhombs of the board and its add patterns.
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
