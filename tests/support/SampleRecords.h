// Records with every field its own value, for the tests of the stored files and the fuzz
// targets' seeds: a player part way through the campaign and a game saved in the middle of a level.
#pragma once

#include <string>

#include "core/CommonUnit.h"

inline TPlayerRecord PlayerNamed(const std::string& name, std::uint8_t difficulty = DL_NORMAL) {
    TPlayerRecord p;
    p.Name = name;
    p.Lives = 4;
    p.MaxStage = 3;
    p.MaxLevel = 2;
    p.Progress = {1, 1, 3, 2, 1, 1};
    p.Difficulty = difficulty;
    return p;
}

// A game in the middle of level 3.2 with every field its own value.
inline TSavedGameRecord MidLevelGame(const std::string& name = "Ann") {
    TSavedGameRecord s;
    s.Valid = 1;
    s.AtLevelEnd = 0;
    s.Player = PlayerNamed(name);
    s.Score = {name, 123456, "NORMAL", "1-1", ""};
    s.MainIndex = 0x0B;
    s.AddIndex = 2;
    s.SpeedLevel = 2.5;
    s.InitialRhombsCount = 31;
    s.RhombsDestroyed = 0x01020304;
    s.TargetsDestroyed = 77;
    s.Combos = 9;
    s.MaxCombo = 5;
    s.StageTimerOn = 1;
    s.StageTime = 0x00ABCDEF;
    s.TimeBonus = 0x1234;
    s.StageScore = 99999;
    s.Level.Stage = 3;
    s.Level.LevelNo = 2;
    s.Level.RhombsCount = 17;
    s.Level.AddLevelsCount = 2;
    s.Level.ColourSet = TByteSet::Of({1, 2, 4});
    s.Level.Board[20][9] = {0, 1, RC_GREEN, RT_BOMB, 0};
    s.LevelDropDone = 1;
    s.LevelIndex = 0x0B;
    s.AddTimerStart = 0xA0B0C0D0;
    s.LastAddTime = 4000;
    s.AddTimerStarted = 1;
    s.AddAlternate = 1;
    s.AddLevel.IsAddLevel = 1;
    s.AddLevel.LayersPerAction = 3;
    s.AddLevel.Board[1][1] = {0, 1, RC_RED, RT_NORMAL, 0};
    s.Field[28][15] = {0, 1, RC_YELLOW, RT_TRG, 0};
    s.Field[0][0] = {1, 0, 0, 0, 0};
    return s;
}
