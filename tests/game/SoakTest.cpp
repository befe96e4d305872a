// A long game: the scripted player plays the campaign's levels one after another on the fake
// clock, and the game must neither log an error, nor stall, nor grow. scripts/soak.sh runs it for
// an hour of game time with a drawn seed; the ordinary suite runs a few minutes of it.
//   VELTRIX_SOAK_MINUTES  game time to play (5 by default)
//   VELTRIX_SOAK_SEED     the random generator's seed, to replay a run (the harness's by default)
// One level in eight, drawn from the seed, is played to lose, so that lives are lost and games end
// now and then too. A lost game is begun again at the stage after the one it ended on, and the campaign's
// last stage is followed by its first, so that a long run goes through every stage the levels file holds.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "core/EffectLists.h"
#include "core/Random.h"
#include "game/GameHarness.h"
#include "support/BoardText.h"
#include "tools/levelbot/ScriptedPlayer.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELTRIX_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTRIX_SOAK_SANITIZED 1
#endif
#endif

namespace {

constexpr std::uint32_t StepMs = 60;
// A figure leaves play, or a level ends or starts, within every minute of play.
constexpr std::uint32_t StallMs = 60'000;
// Memory is measured from this many level starts on; the first levels load the stage's pictures.
constexpr int WarmUpLevels = 3;
// What the heap may grow by after the warm-up: the backdrops of the later stage groups (a
// 1.4 MB picture each, three of them) and the allocator's own slack, not a level's worth of
// effects or boards kept.
constexpr std::size_t MemoryBoundBytes = std::size_t(12) << 20;
// No effect list holds more than two explosions and a splinter burst for every cell of the board.
constexpr std::size_t EffectListBound = 4 * FieldRows * FieldCols;

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// Bytes the allocator has handed out and not had back; 0 under AddressSanitizer, whose allocator
// glibc's counters do not see (LeakSanitizer checks that build instead).
std::size_t HeapInUse() {
#ifdef VELTRIX_SOAK_SANITIZED
    return 0;
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

double Mib(std::size_t bytes) {
    return double(bytes) / double(1 << 20);
}

int LastStageInFile(const TCommon& g) {
    int last = 1;
    for (const TLevelRecord& level : g.Levels)
        if (level.IsAddLevel == 0) last = std::max<int>(last, level.Stage);
    return last;
}

struct TSoakFigures {
    std::uint32_t PlayedMs = 0;
    int Games = 0;
    int LevelsStarted = 0;
    int LevelsWon = 0;
    int LivesLost = 0;
    int Figures = 0;
    std::set<std::string> LevelsSeen;
    std::size_t HeapAtWarmUp = 0;
    std::size_t HeapPeak = 0;
    std::size_t HeapFinal = 0;
    std::size_t ResidentPeak = 0;
    std::size_t ResidentFinal = 0;
    std::array<std::size_t, std::size(AllEffectLists)> ListPeaks{};
};

void Print(const TSoakFigures& f, std::size_t errorLines) {
    std::printf("soak: game time %u min %u s, %d games, %d levels started (%zu different ones), %d won, %d "
                "lives lost, "
                "%d figures\n",
                f.PlayedMs / 60'000, f.PlayedMs / 1000 % 60, f.Games, f.LevelsStarted, f.LevelsSeen.size(),
                f.LevelsWon, f.LivesLost, f.Figures);
#ifdef VELTRIX_SOAK_SANITIZED
    std::printf("soak: heap not measured under AddressSanitizer\n");
#else
    std::printf(
        "soak: heap in use %.1f MiB after the warm-up, peak %.1f MiB, final %.1f MiB (bound +%.0f MiB)\n",
        Mib(f.HeapAtWarmUp), Mib(f.HeapPeak), Mib(f.HeapFinal), Mib(MemoryBoundBytes));
#endif
    std::printf("soak: resident peak %.1f MiB, final %.1f MiB\n", Mib(f.ResidentPeak), Mib(f.ResidentFinal));
    std::string lists;
    for (std::size_t i = 0; i < std::size(AllEffectLists); ++i)
        if (f.ListPeaks[i] != 0) {
            lists += ' ';
            lists += AllEffectLists[i].Name;
            lists += '=';
            lists += std::to_string(f.ListPeaks[i]);
        }
    std::printf("soak: effect list peaks (bound %zu):%s\n", EffectListBound, lists.c_str());
    std::printf("soak: error-log lines %zu\n", errorLines);
    std::fflush(stdout);
}

TEST(Soak, TheCampaignPlayedOnAndOnNeitherLogsNorStallsNorGrows) {
    const std::uint32_t playMs = std::uint32_t(EnvNumber("VELTRIX_SOAK_MINUTES", 5) * 60'000);
    const std::uint64_t seed = EnvNumber("VELTRIX_SOAK_SEED", TGameHarness::Seed);
    std::printf("soak: seed %llu, %u min of game time (VELTRIX_SOAK_SEED=%llu replays it)\n",
                static_cast<unsigned long long>(seed), playMs / 60'000,
                static_cast<unsigned long long>(seed));
    std::fflush(stdout);

    TGameHarness h;
    h.StepMs = StepMs;
    TScriptedPlayer player(h);
    player.GoesOn = true;
    TCommon& g = h.Game();
    g.Player.Difficulty = DL_NORMAL;
    const int lastStage = LastStageInFile(g);
    // Its own generator: the game's draws stay the game's.
    std::mt19937_64 choices(seed);
    const auto chooseHowToPlay = [&] { player.Losing = choices() % 8 == 0; };

    TSoakFigures f;
    const std::uint32_t start = h.Fake.Clock.Now;
    std::uint32_t lastProgress = start;
    std::string stallAt;
    bool falling = false;
    bool levelEnding = false;
    std::string failure;

    const auto beginGame = [&](int stage) {
        falling = levelEnding = false;
        lastProgress = h.Fake.Clock.Now;
        ++f.LevelsStarted;
        chooseHowToPlay();
        h.BeginGame(std::uint8_t(stage));
        RandomSeed(seed + std::uint64_t(f.Games));
        ++f.Games;
    };
    // Called at the start of every pass; true ends the run of passes.
    const auto watch = [&]() -> bool {
        const std::uint32_t now = h.Fake.Clock.Now;
        f.PlayedMs = now - start;
        if (falling && !h.FigureFalling()) {
            ++f.Figures;
            lastProgress = now;
        }
        falling = h.FigureFalling();
        // A key after the level end starts the next level (or the same one again) at once.
        const bool ending = g.LevelEndDeceleration.Active != 0;
        if (levelEnding && !ending) {
            ++f.LevelsStarted;
            lastProgress = now;
            chooseHowToPlay();
            // Only the figure now falling matters to the player; its notes of a whole hour would
            // grow as no game does.
            player.Log.clear();
            if (player.Figures.size() > 1)
                player.Figures.erase(player.Figures.begin(), player.Figures.end() - 1);
            const std::size_t heap = HeapInUse();
            if (f.LevelsStarted == WarmUpLevels) f.HeapAtWarmUp = heap;
            if (f.LevelsStarted > WarmUpLevels && heap > f.HeapAtWarmUp + MemoryBoundBytes)
                failure = "the heap grew from " + std::to_string(f.HeapAtWarmUp) + " to " +
                          std::to_string(heap) + " bytes by level start " + std::to_string(f.LevelsStarted);
        }
        if (ending && !levelEnding) {
            lastProgress = now;
            const auto end = g.LevelEndDeceleration.EndType;
            f.LevelsSeen.insert(g.LevelNumberText());
            if (end == LE_LEVELCOMPLETE || end == LE_STAGECOMPLETE) ++f.LevelsWon;
            if (end == LE_LIFELOST) ++f.LivesLost;
        }
        levelEnding = ending;
        if (f.LevelsStarted >= WarmUpLevels) f.HeapPeak = std::max(f.HeapPeak, HeapInUse());
        for (std::size_t i = 0; i < std::size(AllEffectLists); ++i) {
            const std::size_t n = (g.*AllEffectLists[i].List).size();
            f.ListPeaks[i] = std::max(f.ListPeaks[i], n);
            if (n > EffectListBound)
                failure = std::string(AllEffectLists[i].Name) + " holds " + std::to_string(n) + " effects";
        }
        if (!g.ErrorLines.empty()) failure = "the game logged: " + g.ErrorLines.back();
        if (now - lastProgress > StallMs) {
            failure =
                "nothing happened for a minute at level " + g.LevelNumberText() + "\n" + BoardText::Print(g);
        }
        return !failure.empty() || f.PlayedMs >= playMs || g.ScreenType != ST_GAME;
    };

    beginGame(1);
    while (failure.empty() && f.PlayedMs < playMs) {
        h.RunUntil(watch, int(playMs / StepMs) + 1);
        if (!failure.empty() || f.PlayedMs >= playMs) break;
        // The game is over (the menu comes back): a new one at the next stage.
        beginGame(g.Level.Stage >= lastStage ? 1 : g.Level.Stage + 1);
    }
    f.HeapFinal = HeapInUse();
    f.ResidentFinal = ResidentBytes();
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    f.ResidentPeak = std::size_t(usage.ru_maxrss) * 1024;
    Print(f, g.ErrorLines.size());

    EXPECT_TRUE(failure.empty()) << "seed " << seed << ", after " << f.PlayedMs / 1000
                                 << " s of play: " << failure;
    EXPECT_GE(f.PlayedMs, playMs);
    EXPECT_GT(f.LevelsWon, 0) << "the player won no level at all";
}

} // namespace
