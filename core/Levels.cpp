// The levels file and the level start: finding a level, starting it, its start drop and the
// hint box that waits at the first levels of a new game.
#include "core/CommonUnit.h"
#include "platform/Files.h"

void TCommon::LoadLevelsFromFile() {
    const std::string name = ResolvePath(AppPath, "levels.lvx");
    Levels.clear();
    if (!FileExists(name)) return;
    try {
        const auto bytes = ReadFileBytes(name);
        const std::size_t whole = bytes.size() / LevelRecordSize;
        for (std::size_t i = 0; i < whole; ++i) {
            auto record = DecodeLevelRecord(bytes.data() + i * LevelRecordSize);
            // A record the game cannot index safely is left out; the others keep their places in
            // the play order.
            if (auto problem = LevelRecordProblem(record); !problem.empty()) {
                LogError("LoadLevelsFromFile: record " + std::to_string(i) + " refused, " + problem);
                continue;
            }
            Levels.push_back(record);
        }
        if (bytes.size() % LevelRecordSize != 0)
            LogError("LoadLevelsFromFile: " + std::to_string(bytes.size() % LevelRecordSize) +
                     " bytes after the last whole record ignored");
    } catch (const std::exception&) {
        LogError("LoadLevelsFromFile");
        Levels.clear();
    }
}

int TCommon::FindMainLevel(int stage, int levelNo) const {
    // Main levels are numbered by their order in the file, five to a stage; the records' own
    // stage and level fields play no part.
    int n = 0;
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        if (Levels[i].IsAddLevel != 0) continue;
        ++n;
        if ((n + 4) / 5 == stage && (n - 1) % 5 + 1 == levelNo) return int(i);
    }
    return -1;
}
