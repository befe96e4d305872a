// Saved games: the capture of the game being played, its resume, and "sgames.sgx", the saved
// games of every player.
//
// The file is rewritten whole through a temporary file whenever the list changes, so an
// interrupted write leaves the old file; a file cut short keeps every whole record it holds.
// Every value read back is checked before it picks a level, a background or a picture: a record
// that the game could not use safely is left out with a log entry, the others stay.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ByteCodec.h"
#include "core/CommonUnit.h"
#include "core/Guarded.h"
#include "platform/Files.h"

namespace {

const char* const SavedGamesFileName = "sgames.sgx";

constexpr std::uint8_t MaxKind = RT_PROTECTOR;
constexpr std::uint8_t MaxColour = RC_WHITE;

std::string SavedGamesPath() {
    return ResolvePath(AppPath, SavedGamesFileName);
}

void WriteLevel(TByteWriter& out, const TLevelRecord& level) {
    std::vector<std::uint8_t> bytes(LevelRecordSize);
    EncodeLevelRecord(level, bytes.data());
    out.Raw(bytes);
}

TLevelRecord ReadLevel(TByteReader& in) {
    return DecodeLevelRecord(in.Raw(LevelRecordSize).data());
}

// Only the first four bytes of a cell are the board; the fifth belongs to the run search.
void CopyBoardBytes(const TGameField& from, TGameField& to) {
    for (std::size_t r = 0; r < from.size(); ++r)
        for (std::size_t c = 0; c < from[r].size(); ++c) {
            to[r][c].Wall = from[r][c].Wall;
            to[r][c].Occupied = from[r][c].Occupied;
            to[r][c].Colour = from[r][c].Colour;
            to[r][c].RombT = from[r][c].RombT;
        }
}

// The embedded records' readers bring every value into its range; for a saved game a name that
// does not fit, a count of lives or a difficulty the game does not know means the record is not
// the game that was saved, so those refuse it. The other repairs are kept, and logged.
bool RefusesTheRecord(const std::string& repair) {
    for (const char* field : {"Name", "Lives", "Difficulty"})
        if (repair.rfind(field, 0) == 0) return true;
    return false;
}

std::string FieldProblem(const TGameField& field) {
    for (int r = 0; r < FieldRows; ++r)
        for (int c = 0; c < FieldCols; ++c) {
            const TGameFieldCell& cell = field[std::size_t(r)][std::size_t(c)];
            if (cell.Colour <= MaxColour && cell.RombT <= MaxKind) continue;
            const std::string at = "cell " + std::to_string(r) + "," + std::to_string(c);
            if (cell.Colour > MaxColour) return at + " colour " + std::to_string(cell.Colour);
            return at + " kind " + std::to_string(cell.RombT);
        }
    return "";
}

// The values that pick pictures, tables and levels, as far as the record alone can tell.
std::string RecordProblem(const TSavedGameRecord& r) {
    const auto outside = [](long long value, long long lo, long long hi) { return value < lo || value > hi; };
    if (outside(r.AtLevelEnd, 0, 1)) return "level end flag " + std::to_string(r.AtLevelEnd);
    if (outside(r.Level.Stage, 1, LastStage)) return "stage " + std::to_string(r.Level.Stage);
    if (outside(r.Level.LevelNo, 1, LevelsPerStage)) return "level " + std::to_string(r.Level.LevelNo);
    if (r.MainIndex < 0) return "main index " + std::to_string(r.MainIndex);
    if (r.LevelIndex < 0) return "level index " + std::to_string(r.LevelIndex);
    if (r.AddIndex == 0 || r.AddIndex < -1) return "add index " + std::to_string(r.AddIndex);
    if (!std::isfinite(r.SpeedLevel) || r.SpeedLevel < 0) return "speed level";
    if (r.AtLevelEnd == 0 && (r.InitialRhombsCount > std::numeric_limits<std::uint16_t>::max() ||
                              r.InitialRhombsCount < r.Level.RhombsCount))
        return "goal count " + std::to_string(r.InitialRhombsCount);
    if (std::string p = FieldProblem(r.Field); !p.empty()) return "board " + p;
    if (std::string p = FieldProblem(r.Level.Board); !p.empty()) return "level " + p;
    if (std::string p = FieldProblem(r.AddLevel.Board); !p.empty()) return "add " + p;
    return "";
}

// How many add levels of the main level at mainIndex the levels file holds (a file cut short
// keeps the ones it has, as a level start counts them).
std::size_t AvailableAddLevels(const std::vector<TLevelRecord>& levels, std::int32_t mainIndex,
                               std::uint16_t wanted) {
    const std::size_t first = std::size_t(mainIndex) + 1;
    const std::size_t available = levels.size() > first ? levels.size() - first : 0;
    return std::min<std::size_t>(wanted, available);
}

bool HasAddLevelInProgress(const TSavedGameRecord& r) {
    return r.Level.AddLevelsCount != 0 && r.AddIndex != -1;
}

} // namespace

// ----- The record ----------------------------------------------------------------------------

void WriteSavedGameRecord(TByteWriter& out, const TSavedGameRecord& r) {
    out.U8(r.Valid);
    out.U8(r.AtLevelEnd);
    out.Zeros(2);
    WritePlayerRecord(out, r.Player);
    WriteHighScoreRecord(out, r.Score);
    out.I16(r.ReservedWord);
    out.Zeros(2);
    out.I32(r.MainIndex);
    out.I32(r.AddIndex);
    out.F64(r.SpeedLevel);
    out.U32(r.InitialRhombsCount);
    out.I32(r.RhombsDestroyed);
    out.I32(r.TargetsDestroyed);
    out.I32(r.Combos);
    out.U8(r.MaxCombo);
    out.U8(r.StageTimerOn);
    out.Zeros(2);
    out.U32(r.StageTime);
    out.U16(r.TimeBonus);
    out.Zeros(2);
    out.U32(r.StageScore);
    WriteLevel(out, r.Level);
    out.U8(r.LevelDropDone);
    out.Zeros(3);
    out.I32(r.LevelIndex);
    out.U32(r.AddTimerStart);
    out.U32(r.LastAddTime);
    out.U8(r.AddTimerStarted);
    out.U8(r.AddAlternate);
    out.Zeros(2);
    WriteLevel(out, r.AddLevel);
    WriteBoard(out, r.Field);
    out.Zeros(7);
}

TSavedGameReading ReadSavedGameRecord(TByteReader& in) {
    TSavedGameReading reading;
    TSavedGameRecord& r = reading.Record;
    std::vector<std::string> repairs;
    r.Valid = in.U8();
    r.AtLevelEnd = in.U8();
    in.Skip(2);
    r.Player = ReadPlayerRecord(in, &repairs);
    for (std::string& repair : repairs)
        repair = "player " + repair;
    std::vector<std::string> scoreRepairs;
    r.Score = ReadHighScoreRecord(in, &scoreRepairs);
    for (const std::string& repair : scoreRepairs)
        repairs.push_back("score " + repair);
    r.ReservedWord = in.I16();
    in.Skip(2);
    r.MainIndex = in.I32();
    r.AddIndex = in.I32();
    r.SpeedLevel = in.F64();
    r.InitialRhombsCount = in.U32();
    r.RhombsDestroyed = in.I32();
    r.TargetsDestroyed = in.I32();
    r.Combos = in.I32();
    r.MaxCombo = in.U8();
    r.StageTimerOn = in.U8();
    in.Skip(2);
    r.StageTime = in.U32();
    r.TimeBonus = in.U16();
    in.Skip(2);
    r.StageScore = in.U32();
    r.Level = ReadLevel(in);
    r.LevelDropDone = in.U8();
    in.Skip(3);
    r.LevelIndex = in.I32();
    r.AddTimerStart = in.U32();
    r.LastAddTime = in.U32();
    r.AddTimerStarted = in.U8();
    r.AddAlternate = in.U8();
    in.Skip(2);
    r.AddLevel = ReadLevel(in);
    ReadBoard(in, r.Field);
    in.Skip(7);

    for (const std::string& repair : repairs) {
        const std::string field = repair.substr(repair.find(' ') + 1);
        if (RefusesTheRecord(field)) {
            reading.Refusal = repair;
            return reading;
        }
        reading.Repairs.push_back(repair);
    }
    reading.Refusal = RecordProblem(r);
    return reading;
}

// ----- Capture and resume --------------------------------------------------------------------

void TCommon::PrepareSavedGame() {
    if (SaveAllowed != 1) return;
    Guarded(*this, "PrepareSavedGame", [&] {
        TSavedGameRecord& s = SavedGame;
        s.Valid = 1;
        s.Player = Player;
        s.Score = ScoreRecord;
        s.RhombsDestroyed = StageStat.RhombsDestroyed;
        s.TargetsDestroyed = StageStat.TargetsDestroyed;
        s.Combos = StageStat.Combos;
        s.MaxCombo = StageStat.MaxCombo;
        s.StageTimerOn = StageTimerOn;
        s.StageTime = StageStat.StageTime;
        s.TimeBonus = StageStat.TimeBonus;
        s.StageScore = StageStat.StageScore;
        s.Level = Level;
        s.LevelDropDone = LevelDropDone;
        s.LevelIndex = LevelIndex;
        s.AddTimerStart = AddTimerStart;
        s.LastAddTime = LastAddTime;
        s.AddTimerStarted = AddTimerStarted;
        s.AddAlternate = AddAlternate;

        if (LevelEndDeceleration.Active) {
            // Resumes at the start of the next level, or of this one again after a lost life.
            s.AtLevelEnd = 1;
            const std::uint8_t end = LevelEndDeceleration.EndType;
            if (end == LE_LEVELCOMPLETE || end == LE_STAGECOMPLETE) ++s.LevelIndex;
            return;
        }
        s.AtLevelEnd = 0;
        s.ReservedWord = 0;
        s.MainIndex = MainIndex;
        s.AddIndex = AddIndex;
        s.SpeedLevel = FallFigure.SpeedLevel;
        CopyBoardBytes(GameField, s.Field);
        if (Level.AddLevelsCount != 0 && AddIndex != -1) s.AddLevel = AddLevels.at(std::size_t(AddIndex - 1));
    });
}

void TCommon::GotoSavedGame() {
    if (SavedGame.Valid != 1) return;
    Guarded(*this, "GotoSavedGame", [&] {
        // The area may come from anywhere the file came from: it must fit the levels loaded now.
        if (std::string problem = SavedGameLevelsProblem(SavedGame); !problem.empty()) {
            LogError("GotoSavedGame, " + problem);
            return;
        }
        Player = SavedGame.Player;
        ScoreRecord = SavedGame.Score;
        if (SavedGame.AtLevelEnd == 1)
            ResumeAtLevelStart();
        else
            ResumeInsideLevel();
    });
}

void TCommon::ResumeAtLevelStart() {
    const TSavedGameRecord saved = SavedGame; // the level start captures nothing, but keep it whole
    GotoLevel(saved.LevelIndex, 1);
    // A stage completed before the save: the next stage counts from nothing, as it does in a game
    // that goes straight on.
    if (Level.Stage == saved.Level.Stage) RestoreStageCounters(saved);
}

void TCommon::ResumeInsideLevel() {
    const TSavedGameRecord& s = SavedGame;
    InitVars();
    RampApplied = 0;
    MainIndex = s.MainIndex;
    AddIndex = s.AddIndex;
    FallFigure.SpeedLevel = s.SpeedLevel;
    Level = s.Level;
    LevelDropDone = s.LevelDropDone;
    LevelIndex = s.LevelIndex;
    AddTimerStart = s.AddTimerStart;
    LastAddTime = s.LastAddTime;
    AddTimerStarted = s.AddTimerStarted;
    AddAlternate = s.AddAlternate;

    SetBackgroundImage(std::uint8_t((Level.Stage - 1) / 4));
    CreateGameField();

    // The board as it was becomes the level's board, which the start drop brings in.
    CopyBoardBytes(s.Field, Level.Board);

    UpdateStat(LevelNumberText(), StatLevel);
    UpdateStat(std::to_string(ScoreRecord.Score), StatScore);
    UpdateStat(std::to_string(Player.Lives), StatLives);

    if (Level.Stage > Player.MaxStage) {
        Player.MaxStage = Level.Stage;
        Player.MaxLevel = Level.LevelNo;
    }
    SavePlayers();

    InitRhombsCounter(std::uint16_t(s.InitialRhombsCount));
    ResetStageStat();
    RestoreStageCounters(s);
    if (Level.LevelNo == LevelsPerStage) InitStageCompleteWindow();
    StageTimerOn = 1;
    UpdateRhombsCounterBar();

    AddLevels.clear();
    // The level's own colours: the play narrows Level's set as colours run out, and a narrowed
    // set could never bring them back.
    LevelColourSet = Levels[std::size_t(LevelIndex)].ColourSet;
    if (HasAddLevelInProgress(s)) {
        const std::size_t first = std::size_t(MainIndex) + 1;
        const std::size_t count = AvailableAddLevels(Levels, MainIndex, Level.AddLevelsCount);
        AddLevels.assign(Levels.begin() + std::ptrdiff_t(first),
                         Levels.begin() + std::ptrdiff_t(first + count));
        AddLevels.at(std::size_t(AddIndex - 1)) = s.AddLevel;
        SavedLayersPerAction = s.AddLevel.LayersPerAction;
    } else {
        AddIndex = -1;
    }

    StartHelpOrFieldDrop();
    ConfineMouse = 1;
    OpenLevelStat();
}

// The stage clock is not among the counters: the resumed level starts it, as every level start does.
void TCommon::RestoreStageCounters(const TSavedGameRecord& s) {
    StageStat.RhombsDestroyed = s.RhombsDestroyed;
    StageStat.TargetsDestroyed = s.TargetsDestroyed;
    StageStat.Combos = s.Combos;
    StageStat.MaxCombo = s.MaxCombo;
    StageStat.StageTime = s.StageTime;
    StageStat.TimeBonus = s.TimeBonus;
    StageStat.StageScore = s.StageScore;
}

std::string TCommon::SavedGameLevelsProblem(const TSavedGameRecord& r) const {
    const auto size =
        std::int32_t(std::min<std::size_t>(Levels.size(), std::numeric_limits<std::int32_t>::max()));
    if (r.LevelIndex < 0 || r.LevelIndex >= size) return "level index " + std::to_string(r.LevelIndex);
    if (r.AtLevelEnd == 1) return "";
    if (r.MainIndex < 0 || r.MainIndex >= size || Levels[std::size_t(r.MainIndex)].IsAddLevel != 0)
        return "main index " + std::to_string(r.MainIndex);
    const TLevelRecord& own = Levels[std::size_t(r.LevelIndex)];
    if (own.Stage != r.Level.Stage || own.LevelNo != r.Level.LevelNo)
        return "level index " + std::to_string(r.LevelIndex) + " is not " + std::to_string(r.Level.Stage) +
               "." + std::to_string(r.Level.LevelNo);
    if (HasAddLevelInProgress(r) &&
        (r.AddIndex < 1 ||
         std::size_t(r.AddIndex) > AvailableAddLevels(Levels, r.MainIndex, r.Level.AddLevelsCount)))
        return "add index " + std::to_string(r.AddIndex);
    return "";
}

// ----- The list and the file -----------------------------------------------------------------

bool TCommon::FindSavedGame(const std::string& Name) {
    return GuardedValue(*this, "FindSavedGame", false, [&] {
        auto found = std::find_if(SavedGames.begin(), SavedGames.end(),
                                  [&](const TSavedGameRecord& s) { return s.Player.Name == Name; });
        if (found == SavedGames.end()) return false;
        if (std::string problem = SavedGameLevelsProblem(*found); !problem.empty()) {
            LogError("FindSavedGame, " + problem);
            return false;
        }
        SavedGame = *found;
        return true;
    });
}

void TCommon::DeleteSavedGame(const std::string& Name) {
    Guarded(*this, "DeleteSavedGame", [&] {
        // The area goes too, or the game would come back with the next save or a typed name.
        if (SavedGame.Player.Name == Name) SavedGame.Valid = 0;
        if (std::erase_if(SavedGames, [&](const TSavedGameRecord& s) { return s.Player.Name == Name; }) != 0)
            WriteSavedGamesFile();
    });
}

void TCommon::DeleteUnlistedSavedGames() {
    Guarded(*this, "DeleteSavedGame", [&] {
        const auto listed = [this](const std::string& name) {
            return std::any_of(Players.begin(), Players.end(),
                               [&](const TPlayerRecord& p) { return p.Name == name; });
        };
        if (SavedGame.Valid && !listed(SavedGame.Player.Name)) SavedGame.Valid = 0;
        if (std::erase_if(SavedGames, [&](const TSavedGameRecord& s) { return !listed(s.Player.Name); }) != 0)
            WriteSavedGamesFile();
    });
}

void TCommon::SaveGames() {
    Guarded(*this, "SaveGames", [&] {
        bool replaced = false;
        if (!SavedGames.empty() && SavedGame.Valid) {
            auto same = std::find_if(SavedGames.begin(), SavedGames.end(), [&](const TSavedGameRecord& s) {
                return s.Player.Name == SavedGame.Player.Name;
            });
            if (same != SavedGames.end()) {
                *same = SavedGame;
                replaced = true;
            }
        }
        if (!replaced && ScreenType == ST_GAME && SavedGame.Valid) SavedGames.push_back(SavedGame);
        WriteSavedGamesFile();
    });
}

void TCommon::WriteSavedGamesFile() {
    const std::string path = SavedGamesPath();
    if (SavedGames.empty()) {
        DeleteFile(path);
        return;
    }
    TByteWriter out;
    for (const TSavedGameRecord& s : SavedGames)
        WriteSavedGameRecord(out, s);
    WriteFileAtomic(path, out.Bytes());
}

void TCommon::LoadSavedGames() {
    Guarded(*this, "LoadSavedGames", [&] {
        SavedGames.clear();
        const std::string path = SavedGamesPath();
        if (!FileExists(path)) {
            SavedGame.Valid = 0;
            return;
        }
        // An unreadable file is kept: it may hold every player's game and be readable next time.
        const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
        TByteReader in(bytes);
        for (int number = 1; in.Remaining() >= SavedGameRecordSize; ++number) {
            TSavedGameReading reading = ReadSavedGameRecord(in);
            const std::string record = "LoadSavedGames, record " + std::to_string(number) + ": ";
            if (!reading.Refusal.empty()) {
                LogError(record + reading.Refusal);
                continue;
            }
            for (const std::string& repair : reading.Repairs)
                LogError(record + repair);
            reading.Record.Valid = 1;
            SavedGames.push_back(reading.Record);
        }
        // A write torn before the file was made safe; the whole records before it stay.
        if (in.Remaining() != 0)
            LogError("LoadSavedGames, partial record: " + std::to_string(in.Remaining()) + " bytes");
    });
}
