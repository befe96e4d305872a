// The campaign's record layout: which record of the levels file is which level, and what the
// game's rules keyed to a record index or to a stage ask of that record. Saved games and those
// rules depend on the record order, so once the campaign ships no record may move.
//
//   auto problems = CampaignLayoutProblems(records, TLayoutScope::WholeFile);
//   for (const auto& p : problems) puts(p.c_str());   // "record 14 (3.5): ..."
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/LevelRecord.h"

constexpr std::size_t CampaignRecordCount = 141;

// WholeFile: the file must be the whole campaign. RecordsPresent: the records the file holds
// are checked as the start of the campaign, for a file still being written.
enum class TLayoutScope { RecordsPresent, WholeFile };

// What each record of the layout is.
struct TLayoutRecord {
    bool IsAddLevel = false;
    int Stage = 0, LevelNo = 0;
    int AddLevels = 0;   // main: the add levels that follow it
    int MainIndex = 0;   // add: its main's record index
    int AddIndex = 0;    // add: 1 for the first add level of its main
    bool ByRule = false; // add: acts by the game's rule for (MainIndex, AddIndex), not by its timer
    bool PushUp = false; // add: must be pushed up from below
};
const std::vector<TLayoutRecord>& CampaignLayout();

// Every rule of the layout the records break, each naming the record and the rule; empty when
// they keep them all.
std::vector<std::string> CampaignLayoutProblems(const std::vector<TLevelRecord>& records, TLayoutScope scope);
