// One pass of the game screen, as the main loop runs it 200 times a second: UpdateObjects, then
// RenderObjects into the back buffer, on the pictures and levels the build lays out.
//
//  - BM_GamePass/0, "quiet": a level just started, its drop landed and the first figure falling.
//  - BM_GamePass/1, "busy": the same level with its board three quarters full of mixed rhombs (the
//    animated kinds as sprites), 60 live effects of mixed types and the figure falling.
//
// Every timed pass starts from the same snapshot of what a pass changes, so effects that end,
// rhombs that land and the bar that grows do not drain the scene between iterations; the
// snapshot is put back outside the timed part, and the back buffer is read once there as the
// previous frame's present reads it. The counters split the pass into its two halves.
// BM_BoardCopy times the frame's first step alone, the board surface copied onto the back buffer.
//
// Run it on one core of an idle machine, e.g.
//   taskset -c 2 build/bench/veltrix_bench --benchmark_filter=GamePass --benchmark_repetitions=5
// With VELTRIX_BENCH_FRAMES set to a folder, the last frame of each scene is saved there as PNG.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/CommonUnit.h"
#include "core/EffectLists.h"
#include "core/Random.h"
#include "platform/Files.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Main.h"
#include "shell/Program.h"
#include "windows/GameWindowsUnit.h"

namespace {

constexpr double PassSeconds = 0.005; // the loop's 4 ms sleep plus a short frame
constexpr std::uint32_t PassMs = 5;
constexpr int BusyEffects = 60;
constexpr std::uint64_t Seed = 7;

// The rising texts own their pictures, so a copy copies those too.
std::vector<TCommon::TTextEffect> CopyTexts(const std::vector<TCommon::TTextEffect>& texts) {
    std::vector<TCommon::TTextEffect> out(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TCommon::TTextEffect& from = texts[i];
        TCommon::TTextEffect& to = out[i];
        to.Value = from.Value;
        to.X = from.X;
        to.Y = from.Y;
        if (from.Surface) to.Surface = std::make_unique<TSurface>(*from.Surface);
        to.Rise = from.Rise;
        to.StartTime = from.StartTime;
        to.Started = from.Started;
        to.Active = from.Active;
        to.Finished = from.Finished;
    }
    return out;
}

// What one pass of the game screen changes, taken and put back whole.
struct TPassSnapshot {
    std::vector<TEffsArray> Lists;
    std::vector<std::int16_t> Counts;
    std::vector<TCommon::TTextEffect> Texts;
    std::int16_t TextCount = 0;
    TGameField Field{};
    TFallFigure Figure;
    TCommon::TFFHint Hint;
    TCommon::THintBox HintBox;
    std::vector<TPoint> DestroyList;
    TEffectRecord NextFigureTimer, SpeedUpTimer, LineCheckTimer, FPSStat, KeyCtrlStat, MouseCtrlStat;
    TCommon::TRhombsCounterBar Bar;
    std::uint8_t FigureInPlay = 0;
    std::uint32_t CurTime = 0;
    TSurface FieldSurface;

    void Take(const TCommon& c) {
        Lists.clear();
        Counts.clear();
        for (const TEffectListRef& ref : AllEffectLists) {
            Lists.push_back(c.*ref.List);
            Counts.push_back(ref.Count ? c.*ref.Count : 0);
        }
        Texts = CopyTexts(c.TextEffects);
        TextCount = c.TextEffectsCount;
        Field = c.GameField;
        Figure = c.FallFigure;
        Hint = c.FFHint;
        HintBox = c.HintBox;
        DestroyList = c.DestroyList;
        NextFigureTimer = c.NextFigureTimer;
        SpeedUpTimer = c.SpeedUpTimer;
        LineCheckTimer = c.LineCheckTimer;
        FPSStat = c.FPSStat;
        KeyCtrlStat = c.KeyCtrlStat;
        MouseCtrlStat = c.MouseCtrlStat;
        Bar = c.RhombsCounterBar;
        FigureInPlay = c.FigureInPlay;
        CurTime = c.CurTime;
        FieldSurface = *c.FieldSurface;
    }

    void Put(TCommon& c) const {
        for (std::size_t i = 0; i < std::size(AllEffectLists); ++i) {
            c.*AllEffectLists[i].List = Lists[i];
            if (AllEffectLists[i].Count) c.*AllEffectLists[i].Count = Counts[i];
        }
        c.TextEffects = CopyTexts(Texts);
        c.TextEffectsCount = TextCount;
        c.GameField = Field;
        c.FallFigure = Figure;
        c.FFHint = Hint;
        c.HintBox = HintBox;
        c.DestroyList = DestroyList;
        c.NextFigureTimer = NextFigureTimer;
        c.SpeedUpTimer = SpeedUpTimer;
        c.LineCheckTimer = LineCheckTimer;
        c.FPSStat = FPSStat;
        c.KeyCtrlStat = KeyCtrlStat;
        c.MouseCtrlStat = MouseCtrlStat;
        c.RhombsCounterBar = Bar;
        c.FigureInPlay = FigureInPlay;
        c.CurTime = CurTime;
        *c.FieldSurface = FieldSurface;
        RandomSeed(Seed);
    }
};

int LiveEffects(const TCommon& c) {
    int n = 0;
    for (const TEffectListRef& ref : AllEffectLists)
        if (ref.List != &TCommon::RhombSpriteEffects)
            for (const TEffectRecord& e : c.*ref.List)
                n += e.Finished ? 0 : 1;
    for (const TCommon::TTextEffect& t : c.TextEffects)
        n += t.Active && !t.Finished ? 1 : 0;
    return n;
}

// The game objects on the fake platform with the built program folder, a level started and its
// drop landed; the two scenes are snapshots of it.
class TGameScenes {
  public:
    TPassSnapshot Quiet, Busy;
    std::string Problem; // why the scenes could not be set up; empty when they were
    int BusyRhombs = 0, BoardCells = 0;

    TGameScenes() {
        savedAppPath_ = AppPath;
        for (const char* item : {"data", "Form", "levels.lvx", "epf.dtx", "config.txt"}) {
            const std::string source = std::string(VELTRIX_PROGRAM_DIR) + "/" + item;
            if (FileExists(source) || DirectoryExists(source)) fake_.CopyIntoProgramFolder(source, item);
        }
        AppPath = fake_.ProgramFolder;
        Application = new TApplication{};
        Application->Initialize();
        WinOperation = new TWinOperation{};
        ::Common = new TCommon{};
        ::Common->OpenErrorLog(); // as the program opens it, so that log_lines shows a failing pass
        ::Common->LoadGameOptions();
        MainForm = new TMainForm{};
        MainForm->Create();
        RandomSeed(Seed);
        if (!StartLevel()) return;
        Quiet.Take(*::Common);
        FillBoard();
        AddBusyEffects();
        Busy.Take(*::Common);
    }
    ~TGameScenes() {
        DestroyProgramObjects();
        AppPath = savedAppPath_;
    }
    TGameScenes(const TGameScenes&) = delete;
    TGameScenes& operator=(const TGameScenes&) = delete;

  private:
    TFakePlatform fake_;
    std::string savedAppPath_;

    TCommon& C() { return *::Common; }

    void Tick() {
        C().CurTime += 10;
        C().CheckForFreeAndSlidingRhombs();
        C().UpdateObjects(0.010);
        C().RenderObjects(0.010);
    }

    // A level past the first ones, so no hint box waits; its drop runs to the first figure.
    bool StartLevel() {
        TCommon& c = C();
        const int level = c.FindMainLevel(2, 1);
        if (level < 0) return Fail("the levels file holds no level 2.1");
        c.ScreenType = ST_GAME;
        c.PauseEff.Running = 1;
        c.GameType = TCommon::BG_NEWGAME;
        c.GameJustBegun = 0;
        c.Player.Lives = 3;
        c.CurTime = fake_.Clock.Now;
        // The four board backgrounds, as the main menu's loading reads them.
        for (std::size_t i = 0; i < c.Backgrounds.size(); ++i)
            c.LoadDIBFromFile(c.Backgrounds[i].get(), "data\\data" + std::to_string(i + 1) + ".dtx");
        c.GotoLevel(level, 1);
        const auto figureFalls = [&c] { return c.LevelDropDone && c.FigureInPlay && c.FallFigure.Active; };
        for (int i = 0; i < 2000 && !figureFalls(); ++i)
            Tick();
        if (!figureFalls()) return Fail("the level start never put a figure in play");
        return true;
    }

    // Rhombs from the bottom row up until three quarters of the open rhomb cells hold one; the
    // still kinds are painted into the board surface, the animated ones become sprites.
    void FillBoard() {
        TCommon& c = C();
        std::vector<TPoint> open;
        for (int row = FieldRows - 1; row >= 3; --row)
            for (int col = 0; col < FieldCols; ++col)
                if (!TCommon::IsWallCell(row, col) && TCommon::IsRhombCell(row, col))
                    open.push_back({col, row});
        BoardCells = int(open.size());
        const std::uint8_t kinds[] = {RT_NORMAL, RT_NORMAL, RT_NORMAL, RT_NORMAL, RT_NORMAL,   RT_NORMAL,
                                      RT_NORMAL, RT_BOMB,   RT_MTT,    RT_TRG,    RT_ARMOURED, RT_SOLID};
        int filled = 0;
        for (std::size_t i = 0; i < open.size() && filled * 4 < BoardCells * 3; ++i) {
            TGameFieldCell& cell = c.Cell(open[i]);
            ++filled;
            if (cell.Occupied) continue;
            const std::uint8_t kind = kinds[std::size_t(Random(int(std::size(kinds))))];
            cell.Occupied = 1;
            cell.RombT = kind;
            cell.Colour = kind == RT_SOLID ? std::uint8_t(RC_NONE) : std::uint8_t(RC_RED + Random(4));
            c.WriteRhomb(open[i], kind, cell.Colour, false);
        }
        BusyRhombs = filled;
    }

    // Occupied cells of the kind, in board order.
    std::vector<TPoint> CellsOf(std::uint8_t kind) {
        std::vector<TPoint> cells;
        for (int row = 0; row < FieldRows; ++row)
            for (int col = 0; col < FieldCols; ++col)
                if (C().Cell(row, col).Occupied && C().Cell(row, col).RombT == kind)
                    cells.push_back({col, row});
        return cells;
    }

    void AddOn(TEffsArray& list, std::uint8_t type, TPoint cell, TPoint pos, std::uint8_t param) {
        C().AddEffect(list, type, cell, pos, 0, param, "");
    }

    // 24 explosions of the three kinds, 6 turning targets, 6 lightnings, 16 splinters in two
    // bursts, 3 exhaust puffs, 2 clone pulses and 3 rising score texts, all moving, spread over
    // the board.
    void AddBusyEffects() {
        TCommon& c = C();
        const std::vector<TPoint> normal = CellsOf(RT_NORMAL), targets = CellsOf(RT_TRG);
        auto spread = [&](int i) { return normal[(std::size_t(i) * 37) % normal.size()]; };
        for (int i = 0; i < 24; ++i) {
            const std::uint8_t types[] = {ET_RHOMBEXPLOSION, ET_RHOMBEXPLOSION, ET_RHOMBEXPLOSION,
                                          ET_RHOMBEXPLOSION, ET_BOMBEXPLOSION,  ET_BIGEXPLOSION};
            AddOn(c.ExplodeEffects, types[i % 6], spread(i), {}, 0);
        }
        for (int i = 0; i < 6 && i < int(targets.size()); ++i)
            AddOn(c.TRGRotationEffects, ET_TRGROTATION, targets[std::size_t(i)], {}, 0);
        for (int i = 0; i < 6; ++i)
            AddOn(c.LightningEffects, ET_LIGHTNING, spread(30 + i), {}, 0);
        c.AddSplintersScatteringEffect(c.MTTSplinterEffects, ET_MTTSPLINTERS, RC_BLUE,
                                       c.CellToScreen(spread(40)), 0);
        c.AddSplintersScatteringEffect(c.ArmouredSplinterEffects, ET_ARMOUREDSPLINTERS, RC_RED,
                                       c.CellToScreen(spread(41)), 0);
        for (int i = 0; i < 3; ++i)
            AddOn(c.ExhaustEffects, ET_EXHAUST, {}, {200 + 9 * i, 60 + 4 * i}, std::uint8_t(i % 3));
        for (int i = 0; i < 2; ++i)
            AddOn(c.ClonePulseEffects, ET_CLONEPULSE, spread(50 + i), c.CellToScreen(spread(50 + i)),
                  RC_GREEN);

        for (int i = 0; i < 3; ++i)
            c.RunTextEffect(10 * (i + 1), c.CellToScreen(spread(60 + 7 * i)));

        // Each record part way through its life, so it is drawn and keeps moving for a while.
        int n = 0;
        for (const TEffectListRef& ref : AllEffectLists) {
            if (ref.List == &TCommon::RhombSpriteEffects) continue;
            for (TEffectRecord& e : c.*ref.List) {
                e.Started = 1;
                e.Frame = double(n % 5);
                e.Angle1 = double(n * 23 % 256);
                ++n;
            }
        }
        for (TCommon::TTextEffect& t : c.TextEffects)
            t.Started = 1;
        if (LiveEffects(c) != BusyEffects) {
            std::string counts;
            for (const TEffectListRef& ref : AllEffectLists) {
                counts += ' ';
                counts += std::to_string((c.*ref.List).size());
            }
            Fail("the busy scene holds " + std::to_string(LiveEffects(c)) + " effects, not " +
                 std::to_string(BusyEffects) + ":" + counts);
        }
    }

    bool Fail(const std::string& why) {
        if (Problem.empty()) Problem = why;
        return false;
    }
};

// The time this thread has run: on a shared machine it leaves out the time others had the core.
double ThreadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// On a shared machine the fastest repetition is the one least disturbed by others.
double Fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

TGameScenes& Scenes() {
    static TGameScenes scenes;
    return scenes;
}

void BM_GamePass(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    TGameScenes& scenes = Scenes();
    if (!scenes.Problem.empty()) {
        state.SkipWithError(scenes.Problem.c_str());
        return;
    }
    const bool busy = state.range(0) != 0;
    const std::string name = busy ? "busy" : "quiet";
    state.SetLabel(name);
    const TPassSnapshot& scene = busy ? scenes.Busy : scenes.Quiet;
    TCommon& c = *::Common;
    double updateUs = 0, renderUs = 0, cpuUs = 0;
    bool figureKept = true;
    int effectsAfter = 0;
    TSurface presented = MainForm->DXDraw.Surface;
    for (auto _ : state) {
        scene.Put(c);
        // The previous frame's present reads the back buffer, as the display's texture upload does.
        presented = MainForm->DXDraw.Surface;
        c.CurTime += PassMs;
        const double cpu0 = ThreadCpuMicroseconds();
        const auto t0 = Clock::now();
        c.UpdateObjects(PassSeconds);
        const auto t1 = Clock::now();
        c.RenderObjects(PassSeconds);
        const auto t2 = Clock::now();
        cpuUs += ThreadCpuMicroseconds() - cpu0;
        benchmark::DoNotOptimize(MainForm->DXDraw.Surface.Pixels().data());
        benchmark::ClobberMemory();
        updateUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        renderUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        figureKept = figureKept && c.FallFigure.Active && c.FigureInPlay;
        effectsAfter = LiveEffects(c);
    }
    if (!figureKept) state.SkipWithError("the falling figure left play during a pass");
    if (const char* folder = std::getenv("VELTRIX_BENCH_FRAMES"))
        SavePng(MainForm->DXDraw.Surface, std::string(folder) + "/game-pass-" + name + ".png");
    const double n = double(state.iterations());
    state.counters["update_us"] = updateUs / n;
    state.counters["render_us"] = renderUs / n;
    state.counters["pass_cpu_us"] = cpuUs / n;
    state.counters["effects"] = effectsAfter;
    state.counters["sprites"] = double(c.RhombSpriteEffects.size());
    // Lines in the error log: a pass that logs failures is not the pass meant to be measured.
    state.counters["log_lines"] = double(c.ErrorLines.size());
}
// The first step of every frame alone: the board surface copied whole onto the back buffer, from
// the same state a busy pass starts in.
void BM_BoardCopy(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    TGameScenes& scenes = Scenes();
    if (!scenes.Problem.empty()) {
        state.SkipWithError(scenes.Problem.c_str());
        return;
    }
    TCommon& c = *::Common;
    TSurface& backBuffer = MainForm->DXDraw.Surface;
    TSurface presented = backBuffer;
    for (auto _ : state) {
        scenes.Busy.Put(c);
        presented = backBuffer;
        const auto t0 = Clock::now();
        backBuffer.Draw(0, 0, *c.FieldSurface, false);
        benchmark::DoNotOptimize(backBuffer.Pixels().data());
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}

BENCHMARK(BM_GamePass)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_BoardCopy)->UseManualTime()->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

} // namespace
