// A player as the name entry makes a new one: three lives, stage 1 level 1 open at every
// difficulty, normal difficulty, nothing completed.
#pragma once

#include <string>

#include "core/PlayerRecords.h"

inline TPlayerRecord NewPlayer(const std::string& name) {
    TPlayerRecord p;
    p.Name = name;
    p.Lives = 3;
    p.MaxStage = 1;
    p.MaxLevel = 1;
    p.Progress = {1, 1, 1, 1, 1, 1};
    p.Difficulty = DL_NORMAL;
    return p;
}
