// The statistics log "Log\statlog.txt": one record per level played, one for the game, and the
// block of "key = value" lines a game leaves in the log once it is over.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "platform/Files.h"

namespace {

const char* const StatLogFolder = "Log";
const char* const StatLogFile = "Log\\statlog.txt";
constexpr std::size_t LevelNameLength = 6;
constexpr std::uint32_t FPSSampleInterval = 5000; // ms between two frame-rate samples
constexpr double SpeedLevelBase = 56;             // the speed level a level starts from, as shown

// Joins stage and level number and cuts the result to six characters: stage 12, level 34 with "."
// gives "12.34", while stage 12, level 3456 gives "12.345".
std::string LevelName(const TLevelRecord& level, const char* separator) {
    return (std::to_string(level.Stage) + separator + std::to_string(level.LevelNo))
        .substr(0, LevelNameLength);
}

// Play time less pause time; the pause is timed by the real clock and the play by the pass's,
// so a level paused from its first pass can show a few ms more pause than play.
std::uint32_t TimePlayed(const TCommon::TPlayStatRecord& r) {
    // Both times are unsigned, so the comparison has to come before the subtraction: 1000 ms of
    // play with 1003 ms of pause yields 0 instead of wrapping to a huge number.
    return r.PlayTime > r.PauseTime ? r.PlayTime - r.PauseTime : 0;
}

void AppendCounterLines(TStringList& lines, const TCommon::TPlayStatRecord& r) {
    lines.push_back("FFRotCount = " + std::to_string(r.FFRotCount));
    lines.push_back("FFDownCount = " + std::to_string(r.FFDownCount));
    lines.push_back("TotalRDestr = " + std::to_string(r.TotalRDestr));
    lines.push_back("TotalDRDestr = " + std::to_string(r.TotalDRDestr));
    lines.push_back("TotalVHRDestr = " + std::to_string(r.TotalVHRDestr));
    lines.push_back("TDRDestrAF = " + std::to_string(r.TDRDestrAF));
    lines.push_back("TVHRDestrAF = " + std::to_string(r.TVHRDestrAF));
    lines.push_back("TotalEmptyMoves = " + std::to_string(r.TotalEmptyMoves));
}

// Adds net play time, pauses already taken out, so the total's PlayTime is printed without going
// through TimePlayed again. MaxSpeed is the highest of the levels, not a sum.
void AddCounters(TCommon::TPlayStatRecord& total, const TCommon::TPlayStatRecord& r) {
    total.PlayTime += TimePlayed(r);
    total.FFRotCount += r.FFRotCount;
    total.FFDownCount += r.FFDownCount;
    total.TotalRDestr += r.TotalRDestr;
    total.TotalDRDestr += r.TotalDRDestr;
    total.TotalVHRDestr += r.TotalVHRDestr;
    total.TDRDestrAF += r.TDRDestrAF;
    total.TVHRDestrAF += r.TVHRDestrAF;
    total.TotalEmptyMoves += r.TotalEmptyMoves;
    total.MaxSpeed = std::max(total.MaxSpeed, r.MaxSpeed);
}

// Returns null for a type outside the three cases; StatBlockLines then leaves the CompleteType
// line out.
const char* CompleteTypeName(std::uint8_t type) {
    switch (type) {
    case LCT_SUCC:
        return "LCT_SUCC";
    case LCT_FAIL:
        return "LCT_FAIL";
    case LCT_EXIT:
        return "LCT_EXIT";
    default:
        return nullptr;
    }
}

// Clamps before narrowing, so 300 becomes 255 rather than wrapping to 44, and a negative depth
// becomes 0.
std::uint8_t DepthByte(int bits) {
    return std::uint8_t(std::clamp(bits, 0, 255));
}

} // namespace

std::string TCommon::FormatPlayTime(std::int64_t ms) {
    // Rounding to whole seconds comes before the split into minutes, so 59700 ms reads "1:00" and
    // not "0:60". There is no hours part: 3725000 ms gives "62:05".
    const auto s = std::int64_t(std::nearbyint(double(ms) / 1000.0));
    if (s < 60) return "0:" + std::to_string(s);
    const std::int64_t seconds = s % 60;
    return std::to_string(s / 60) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

void TCommon::OpenLevelStat() {
    TPlayStatRecord record;
    // Until the level is closed, PlayTime holds the start time; CloseLevelStat turns it into a
    // duration. A record must therefore be closed before its time is summed or printed.
    record.PlayTime = CurTime;
    record.LevNo = LevelName(Level, ".");
    LevelStats.push_back(std::move(record));
}

void TCommon::CloseLevelStat(std::uint8_t completeType) {
    if (LevelStats.empty()) return;
    TPlayStatRecord& record = LevelStats.back();
    // A second close would also subtract the duration from the clock as if it were still the start
    // time.
    if (record.Closed) return; // the first close is how the level ended
    record.PlayTime = CurTime - record.PlayTime;
    if (PauseEff.LevelPauseTime != 0) record.PauseTime = PauseEff.LevelPauseTime;
    record.CompleteType = completeType;
    // The speed is shifted to the displayed scale and clamped before the cast to 16 bits: a
    // SpeedLevel of 4 is stored as 60, and anything below -56 as 0.
    record.MaxSpeed = std::uint16_t(std::clamp(Round(FallFigure.SpeedLevel + SpeedLevelBase), 0,
                                               int(std::numeric_limits<std::uint16_t>::max())));
    record.Closed = true;
}

// Takes a frame-rate sample at intervals once BeginTime is reached. Int1 gathers the sum, Int2 the
// number of samples, Int3 the lowest and Int4 the highest. While the help window is shown nothing
// is sampled, and an overdue sample is taken on the first call after it closes.
void TCommon::OperateFPSStat() {
    if (FPSStat.Finished || HelpWindowShown()) return;
    if (!FPSStat.Started) {
        if (double(CurTime) >= FPSStat.BeginTime) {
            FPSStat.Started = 1;
            FPSStat.NextTime = CurTime + FPSSampleInterval;
        }
        return;
    }
    // The first sample falls more than one interval after the start: started at 10000, it is taken
    // at 15001 or later.
    if (FPSStat.NextTime >= CurTime) return;
    const std::int32_t fps = FormFramesLastSecond();
    // The first sample sets both bounds; each later one widens them.
    if (FPSStat.Int2 == 0 || fps < FPSStat.Int3) FPSStat.Int3 = fps;
    if (FPSStat.Int2 == 0 || fps > FPSStat.Int4) FPSStat.Int4 = fps;
    FPSStat.Int1 += fps;
    // Counted only after both bounds are updated, because they recognise the first sample by a
    // count of zero.
    ++FPSStat.Int2;
    // Timed from now rather than from the missed moment, so a late call does not cause a burst of
    // samples.
    FPSStat.NextTime = CurTime + FPSSampleInterval;
}

// Only formats: SessionStat, with its Totals, must already be filled in, as SaveStat does before
// calling.
TStringList TCommon::StatBlockLines() const {
    const TSessionStat& s = SessionStat;
    TStringList lines = {
        "",
        "****** New Session ******",
        "",
        FullScreen ? "FullScreen = True" : "FullScreen = False",
        "SysColorDepth = " + std::to_string(s.SysColorDepth),
        "CurColorDepth = " + std::to_string(s.CurColorDepth),
        "AvrFPS = " + std::to_string(s.AvrFPS),
        "MinFPS = " + std::to_string(s.MinFPS),
        "MaxFPS = " + std::to_string(s.MaxFPS),
        "StartLev = " + s.StartLev,
        "EndLev = " + s.EndLev,
        "MCtrlTime = " + FormatPlayTime(s.MCtrlTime),
        "KCtrlTime = " + FormatPlayTime(s.KCtrlTime),
        "PlayTime = " + FormatPlayTime(s.Totals.PlayTime),
    };
    AppendCounterLines(lines, s.Totals);
    lines.push_back("MaxSpeed = " + std::to_string(s.Totals.MaxSpeed));
    lines.push_back("");
    lines.push_back("**************");
    for (const TPlayStatRecord& r : LevelStats) {
        lines.push_back("");
        lines.push_back("LevNo = " + r.LevNo);
        lines.push_back("PlayTime = " + FormatPlayTime(TimePlayed(r)));
        if (r.PauseTime != 0) lines.push_back("PauseTime = " + FormatPlayTime(r.PauseTime));
        AppendCounterLines(lines, r);
        lines.push_back("MaxSpeed = " + std::to_string(r.MaxSpeed));
        if (const char* type = CompleteTypeName(r.CompleteType))
            lines.push_back(std::string("CompleteType = ") + type);
    }
    lines.push_back("");
    lines.push_back("****** End of Session ******");
    return lines;
}

void TCommon::OpenStatLog() {
    const std::string path = ResolvePath(AppPath, StatLogFile);
    // The earlier log is loaded because SaveStat writes StatLines out as the whole file; new
    // blocks are appended after these lines.
    if (FileSize(path) > 0) StatLines = ReadTextLines(path);
}

void TCommon::SaveStat() {
    Guarded(*this, "SaveStat", [&] {
        if (StatLogStopped || JoinedLength(StatLines) > std::size_t(StatLogLimit) || SessionStat.StatSaved)
            return;
        // Set before the work begins, so a later call cannot append the same block twice, even if
        // this one ends early.
        SessionStat.StatSaved = true;
        SessionStat.SysColorDepth = DepthByte(DesktopBitsPerPixel());
        SessionStat.CurColorDepth = DepthByte(FormDisplay().BitCount);
        // Without a sample there is nothing to divide by, and the three rates keep their values.
        // Samples of 58 and 62 give 120 / 2 = 60.
        if (FPSStat.Int2 > 0) {
            SessionStat.AvrFPS = std::uint16_t(Round(double(FPSStat.Int1) / double(FPSStat.Int2)));
            SessionStat.MinFPS = std::uint16_t(FPSStat.Int3);
            SessionStat.MaxFPS = std::uint16_t(FPSStat.Int4);
        }
        SessionStat.EndLev = LevelName(Level, "-");
        // Cleared first so that the totals hold only what the loop below adds.
        SessionStat.Totals = TPlayStatRecord{};
        for (const TPlayStatRecord& r : LevelStats)
            AddCounters(SessionStat.Totals, r);

        // Built last, since it reads the depths, rates, end level and totals set above.
        const TStringList block = StatBlockLines();
        StatLines.insert(StatLines.end(), block.begin(), block.end());

        CreateDirectory(ResolvePath(AppPath, StatLogFolder));
        const std::string path = ResolvePath(AppPath, StatLogFile);
        // Measures the file before this block is written, so the save that first takes it past the
        // limit still goes through.
        if (FileSize(path) > StatLogLimit) {
            // Stopped for the rest of the run; the file is not touched again.
            StatLines.clear();
            StatLogStopped = true;
            return;
        }
        WriteTextLinesAtomic(path, StatLines);
    });
}
