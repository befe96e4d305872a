// The players "players.lst" and the high-score table "hs.lst".
//
// Both files are headerless runs of fixed-size records, read whole at start and rewritten whole
// (through a temporary file) whenever they change; a list that is empty when it would be written
// deletes its file instead.
#include <algorithm>

#include "core/ByteCodec.h"
#include "core/CommonUnit.h"
#include "core/Guarded.h"
#include "platform/Files.h"

namespace {

const char* const PlayersFileName = "players.lst";
const char* const HighScoresFileName = "hs.lst";

// Field widths in bytes. With the numbers between them they add up to the record sizes: a player
// takes 24 + 4 + 1 + 1 + 2 + 2 + 24 + 1 + 1 = 60, a score 24 + 4 + 7 + 7 + 10 = 52. Changing a
// width shifts the fields behind it and misreads existing files.
constexpr std::size_t PlayerNameField = 24;
constexpr std::size_t DiffTextField = 7;
constexpr std::size_t StartLevField = 7;
constexpr std::size_t EndLevField = 10;

std::string PathInProgramFolder(const char* name) {
    return ResolvePath(AppPath, name);
}

// Reads a short string and cuts it to maxLength characters, noting any repair.
std::string ReadText(TByteReader& in, std::size_t fieldSize, std::size_t maxLength, const char* field,
                     std::vector<std::string>* fixes) {
    bool clamped = false;
    std::string text = in.ShortString(fieldSize, &clamped);
    // The name's field has 24 bytes but a name only 20 characters, so a stored name of 22 can pass
    // the reader and is cut here, noted as "Name length".
    if (text.size() > maxLength) {
        text.resize(maxLength);
        clamped = true;
    }
    if (clamped && fixes) fixes->push_back(std::string(field) + " length");
    return text;
}

// Brings value into lo..hi (fallback when it lies outside), noting the repair.
template <typename T>
T CheckRange(T value, T lo, T hi, T fallback, const std::string& field, std::vector<std::string>* fixes) {
    if (value >= lo && value <= hi) return value;
    if (fixes) fixes->push_back(field + ": " + std::to_string(value));
    return fallback;
}

// The fallback is the nearest limit, so a MaxStage of 40 becomes 16 and 0 becomes 1. CheckRange
// still sees the raw value and notes that one.
template <typename T>
T ClampRange(T value, T lo, T hi, const std::string& field, std::vector<std::string>* fixes) {
    return CheckRange(value, lo, hi, std::clamp(value, lo, hi), field, fixes);
}

// Decodes every whole record of bytes; a trailing partial record (a torn write of an older
// version, or a file cut short) is left out and reported through the log.
template <typename Record, typename ReadFn>
std::vector<Record> ReadRecords(TCommon& common, const std::vector<std::uint8_t>& bytes, std::size_t size,
                                ReadFn read, const std::string& operation) {
    std::vector<Record> records;
    TByteReader in(bytes);
    // read must take exactly size bytes each time, or the next record would start at the wrong
    // place. With 130 bytes and a size of 60 the loop yields two records and leaves 10 bytes for
    // the report below.
    while (in.Remaining() >= size) {
        std::vector<std::string> fixes;
        records.push_back(read(in, &fixes));
        for (const std::string& fix : fixes)
            common.LogError(operation + ", record " + std::to_string(records.size()) + ", " + fix);
    }
    if (in.Remaining() != 0)
        common.LogError(operation + ", partial record: " + std::to_string(in.Remaining()) + " bytes");
    return records;
}

template <typename Record, typename WriteFn>
std::vector<std::uint8_t> WriteRecords(const std::vector<Record>& records, WriteFn write) {
    TByteWriter out;
    for (const Record& record : records)
        write(out, record);
    return out.TakeBytes();
}

// The progress pair (stage index, level index) of a difficulty, or -1 for an unknown one.
int ProgressSlot(std::uint8_t difficulty) {
    if (difficulty < DL_EASY || difficulty > DL_HARD) return -1;
    // Each difficulty owns two neighbouring entries, stage then level: easy starts at 0, normal at
    // 2, hard at 4.
    return (difficulty - DL_EASY) * 2;
}

} // namespace

// ----- Record layouts ------------------------------------------------------------------------

void WritePlayerRecord(TByteWriter& out, const TPlayerRecord& record) {
    // Order and widths have to mirror ReadPlayerRecord, since the records follow one another
    // without any marker.
    out.ShortString(record.Name, PlayerNameField);
    out.I32(record.Reserved);
    out.U8(record.Lives);
    // One filler byte after Lives puts MaxStage at offset 30; ReadPlayerRecord skips the same
    // byte.
    out.Zeros(1);
    out.U16(record.MaxStage);
    out.U16(record.MaxLevel);
    for (std::uint32_t value : record.Progress)
        out.U32(value);
    out.U8(record.Difficulty);
    out.U8(record.Completed);
}

TPlayerRecord ReadPlayerRecord(TByteReader& in, std::vector<std::string>* fixes) {
    TPlayerRecord record;
    record.Name = ReadText(in, PlayerNameField, PlayerNameLength, "Name", fixes);
    record.Reserved = in.I32();
    record.Lives = ClampRange<std::uint8_t>(in.U8(), 1, 5, "Lives", fixes);
    in.Skip(1);
    record.MaxStage = ClampRange<std::uint16_t>(in.U16(), 1, LastStage, "MaxStage", fixes);
    record.MaxLevel = ClampRange<std::uint16_t>(in.U16(), 1, LevelsPerStage, "MaxLevel", fixes);
    // Even entries are stages up to 16, odd ones levels up to 5. A stored 0 comes back as 1, so an
    // unset pair reads as stage 1, level 1.
    for (std::size_t i = 0; i < record.Progress.size(); ++i) {
        const bool isStage = i % 2 == 0;
        record.Progress[i] = ClampRange<std::uint32_t>(in.U32(), 1, isStage ? LastStage : LevelsPerStage,
                                                       "Progress" + std::to_string(i), fixes);
    }
    // An unknown difficulty goes to normal and not to the nearest limit, so 0 and 7 end up alike.
    // ProgressSlot therefore finds a slot for every record read from a file.
    record.Difficulty = CheckRange<std::uint8_t>(in.U8(), DL_EASY, DL_HARD, DL_NORMAL, "Difficulty", fixes);
    record.Completed = in.U8();
    return record;
}

void WriteHighScoreRecord(TByteWriter& out, const THighScoreRecord& record) {
    out.ShortString(record.Name, PlayerNameField);
    out.U32(record.Score);
    out.ShortString(record.DiffText, DiffTextField);
    out.ShortString(record.StartLev, StartLevField);
    out.ShortString(record.EndLev, EndLevField);
}

THighScoreRecord ReadHighScoreRecord(TByteReader& in, std::vector<std::string>* fixes) {
    THighScoreRecord record;
    record.Name = ReadText(in, PlayerNameField, PlayerNameLength, "Name", fixes);
    record.Score = in.U32();
    record.DiffText = ReadText(in, DiffTextField, DiffTextField - 1, "DiffText", fixes);
    record.StartLev = ReadText(in, StartLevField, StartLevField - 1, "StartLev", fixes);
    record.EndLev = ReadText(in, EndLevField, EndLevField - 1, "EndLev", fixes);
    return record;
}

// ----- Players -------------------------------------------------------------------------------

void TCommon::LoadPlayers() {
    Guarded(*this, "LoadPlayers", [&] {
        Players.clear();
        const std::string path = PathInProgramFolder(PlayersFileName);
        if (!FileExists(path)) {
            Player.Name.clear();
        } else {
            // Read before anything is kept, so an unreadable file selects no current player.
            const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
            Players =
                ReadRecords<TPlayerRecord>(*this, bytes, PlayerRecordSize, ReadPlayerRecord, "LoadPlayers");
            if (Players.size() > MaxPlayers) {
                LogError("LoadPlayers, players beyond nine: " + std::to_string(Players.size() - MaxPlayers));
                Players.resize(MaxPlayers);
            }
        }
        // If no record carries the name in CurPlayer, Player is not replaced; with two of the same
        // name the first counts.
        auto current = std::find_if(Players.begin(), Players.end(),
                                    [&](const TPlayerRecord& record) { return record.Name == CurPlayer; });
        if (current != Players.end()) Player = *current;
    });
}

void TCommon::SavePlayers() {
    Guarded(*this, "SavePlayers", [&] {
        // Stands before the empty check so that it also runs when the last player has gone.
        DeleteUnlistedSavedGames();
        const std::string path = PathInProgramFolder(PlayersFileName);
        if (Players.empty()) {
            DeleteFile(path);
            return;
        }
        // The running pair has to reach Progress before Player is copied over its list entry. On
        // normal at stage 7, level 3, this sets Progress[2] to 7 and Progress[3] to 3; an unknown
        // difficulty leaves Progress alone.
        if (int slot = ProgressSlot(Player.Difficulty); slot >= 0) {
            Player.Progress[std::size_t(slot)] = Player.MaxStage;
            Player.Progress[std::size_t(slot) + 1] = Player.MaxLevel;
        }
        // Only a player already in the list is updated; a new one has to go through AddPlayer
        // first.
        for (TPlayerRecord& record : Players)
            if (record.Name == Player.Name) record = Player;
        WriteFileAtomic(path, WriteRecords(Players, WritePlayerRecord));
    });
}

// Appends the current Player to the list in memory only; the file changes with the next
// SavePlayers. A full list refuses the player and logs the count.
void TCommon::AddPlayer() {
    Guarded(*this, "AddPlayer", [&] {
        if (Players.size() >= MaxPlayers) {
            LogError("AddPlayer, players: " + std::to_string(Players.size()));
            return;
        }
        Players.push_back(Player);
    });
}

// ----- High scores ---------------------------------------------------------------------------

void TCommon::LoadHighScores() {
    Guarded(*this, "LoadHighScores", [&] {
        HighScores.clear();
        const std::string path = PathInProgramFolder(HighScoresFileName);
        if (!FileExists(path)) {
            SaveHighScores();
            return;
        }
        HighScores = ReadRecords<THighScoreRecord>(*this, ReadFileBytes(path), HighScoreRecordSize,
                                                   ReadHighScoreRecord, "LoadHighScores");
        if (HighScores.size() > MaxHighScores) {
            LogError("LoadHighScores, scores beyond ten: " +
                     std::to_string(HighScores.size() - MaxHighScores));
            HighScores.resize(MaxHighScores);
        }
    });
}

void TCommon::SaveHighScores() {
    Guarded(*this, "SaveHighScores", [&] {
        const std::string path = PathInProgramFolder(HighScoresFileName);
        if (HighScores.empty()) {
            DeleteFile(path);
            return;
        }
        WriteFileAtomic(path, WriteRecords(HighScores, WriteHighScoreRecord));
    });
}

// Returns the zero-based place of the current game's record in the table, or 255 when it did not
// get in.
std::uint8_t TCommon::AddNewHighScore() {
    return GuardedValue(*this, "AddNewHighScore", std::uint8_t(255), [&]() -> std::uint8_t {
        if (ScoreRecord.Score == 0) return 255;
        // An equal score does not push anyone out of a full table.
        if (HighScores.size() >= MaxHighScores && ScoreRecord.Score <= HighScores[MaxHighScores - 1].Score)
            return 255;
        // Reached only with a free place or a score above the last one: in a full table that ends
        // with 500, 501 gets in and 500 does not.
        HighScores.push_back(ScoreRecord);
        // Sorting comes before the cut, so the entry dropped from eleven is the lowest.
        if (HighScores.size() > 1) SortHighScores();
        if (HighScores.size() > MaxHighScores) HighScores.resize(MaxHighScores);
        SaveHighScores();
        auto place = std::find(HighScores.begin(), HighScores.end(), ScoreRecord);
        return place == HighScores.end() ? std::uint8_t(0) : std::uint8_t(place - HighScores.begin());
    });
}

// Best first; records of equal score keep their order, so a new entry goes below the older
// ones with its score.
void TCommon::SortHighScores() {
    // Each record goes in front of the first one that is not lower, and the reversed list is the
    // result. For A 300, B 500, C 300 the list grows from A to A B to C A B, and reversed gives B
    // A C: the older A stays above C.
    std::vector<THighScoreRecord> ascending;
    ascending.reserve(HighScores.size());
    for (const THighScoreRecord& record : HighScores) {
        auto before = std::find_if(ascending.begin(), ascending.end(), [&](const THighScoreRecord& earlier) {
            return earlier.Score >= record.Score;
        });
        ascending.insert(before, record);
    }
    HighScores.assign(ascending.rbegin(), ascending.rend());
}

// Empties only the list in memory; "hs.lst" is deleted when SaveHighScores next finds the list
// empty.
void TCommon::ClearHighScores() {
    HighScores.clear();
}
