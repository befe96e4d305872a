/*
 * Plays one level headless and reports how it ended, and lists the main levels of a levels file.
 * PlayLevel sets up a THeadlessGame, lets a TScriptedPlayer press the keys from the game's pass
 * hook, and itself only waits for a win, a lost life or the end of the game time allowed. Every
 * wait draws on that one time limit, so lost lives do not extend it.
 */
#include "tools/levelbot/LevelBot.h"

#include "core/LevelRecord.h"
#include "platform/Files.h"
#include "tools/levelbot/HeadlessGame.h"
#include "tools/levelbot/ScriptedPlayer.h"

namespace {

constexpr std::int16_t CurtainOfTheGameEnd = 4;

// A lost life also activates LevelEndDeceleration, with LE_LIFELOST, so the end type has to be
// checked as well.
bool LevelWon(const TCommon& g) {
    const bool levelEnd =
        g.LevelEndDeceleration.Active != 0 && (g.LevelEndDeceleration.EndType == LE_LEVELCOMPLETE ||
                                               g.LevelEndDeceleration.EndType == LE_STAGECOMPLETE);
    // The last level of the game has no level end: winning it starts the finale.
    return levelEnd || g.Finale.eff.Finished == 0;
}

} // namespace

std::uint8_t DifficultyFromName(const std::string& name) {
    if (name == "easy") return DL_EASY;
    if (name == "normal") return DL_NORMAL;
    if (name == "hard") return DL_HARD;
    return 0;
}

const char* DifficultyName(std::uint8_t difficulty) {
    switch (difficulty) {
    case DL_EASY:
        return "easy";
    case DL_HARD:
        return "hard";
    // Any value other than DL_EASY and DL_HARD comes out as "normal".
    default:
        return "normal";
    }
}

TBotResult PlayLevel(const TBotOptions& o) {
    TBotResult result;
    THeadlessGame::TProgramFiles files;
    if (!o.LevelsFile.empty()) {
        if (!FileExists(o.LevelsFile)) {
            result.Why = o.LevelsFile + ": no such levels file";
            return result;
        }
        files["levels.lvx"] = ReadFileBytes(o.LevelsFile);
    }
    THeadlessGame h(o.ProgramFolder, files);
    // The built folder needs its own levels.lvx even when LevelsFile replaces it, because the
    // harness looks for it there.
    if (!h.MissingFromBuild.empty()) {
        result.Why = h.MissingFromBuild.front() + ": not in the program folder";
        return result;
    }
    // The seed must be in place before BeginGame, which seeds the generator from it.
    h.StepMs = o.StepMs;
    h.GameSeed = o.Seed;
    TCommon& g = h.Game();
    if (g.FindMainLevel(o.Stage, o.LevelNo) < 0) {
        result.Why =
            "the levels file holds no level " + std::to_string(o.Stage) + "." + std::to_string(o.LevelNo);
        return result;
    }

    // The player hooks itself into h and unhooks in its destructor, so it must be declared after
    // h.
    TScriptedPlayer player(h);
    player.GoesOn = true; // past the hint box and on after a lost life, as a player goes on
    // A new game at the stage, so that the difficulty sets its factors as the game sets them;
    // then on to the level, as a game continued there goes on.
    g.Player.Difficulty = o.Difficulty;
    h.BeginGame(o.Stage);
    if (o.LevelNo != 1) g.GotoStageLevel(o.Stage, o.LevelNo);

    const std::uint32_t start = h.Fake.Clock.Now;
    const auto elapsedMs = [&] { return h.Fake.Clock.Now - start; };
    const auto passesLeft = [&] {
        const std::uint32_t limit = o.GiveUpSeconds * 1000;
        // The extra pass covers a remainder shorter than a step: with 60 ms steps, 150 ms left
        // gives 2 + 1 = 3 passes. The max keeps a zero step from dividing by zero.
        return elapsedMs() >= limit ? 0
                                    : int((limit - elapsedMs()) / std::max<std::uint32_t>(o.StepMs, 1)) + 1;
    };
    const auto finish = [&](bool won, std::string why) {
        result.Won = won;
        result.Why = std::move(why);
        result.PlaySeconds = elapsedMs() / 1000.0;
        result.Figures = int(player.Figures.size());
        return result;
    };
    for (;;) {
        if (!h.RunUntil([&] { return LevelWon(g) || g.GameOverCount != 0; }, passesLeft()))
            return finish(false, "not won after " + std::to_string(o.GiveUpSeconds) + " s");
        // The win is tested before the loss, so it counts if both hold in the same pass.
        if (LevelWon(g)) return finish(true, "");
        // Counted before the check for the end of the game, so the last life is included.
        ++result.LivesUsed;
        if (g.GameOverEffects.empty() || g.GameOverEffects.front().Var2 == CurtainOfTheGameEnd)
            return finish(false, "every life lost");
        // The curtain falls, the lost life is shown, and the level starts again from its record.
        const bool again =
            h.RunUntil(
                [&] {
                    // The life-lost phase has to be seen starting before its end is awaited;
                    // otherwise the second wait could be met at once by the state before it.
                    return g.LevelEndDeceleration.Active != 0 &&
                           g.LevelEndDeceleration.EndType == LE_LIFELOST;
                },
                passesLeft()) &&
            h.RunUntil([&] { return g.LevelEndDeceleration.Active == 0 && h.DropDone(); }, passesLeft());
        if (!again) return finish(false, "the level did not start again after a lost life");
    }
}

std::vector<std::string> MainLevelsOf(const std::string& levelsFile) {
    std::vector<std::string> levels;
    if (!FileExists(levelsFile)) return levels;
    const std::vector<std::uint8_t> bytes = ReadFileBytes(levelsFile);
    // A trailing piece shorter than a whole record is ignored.
    for (std::size_t at = 0; at + LevelRecordSize <= bytes.size(); at += LevelRecordSize) {
        const TLevelRecord record = DecodeLevelRecord(bytes.data() + at);
        if (record.IsAddLevel == 0)
            levels.push_back(std::to_string(record.Stage) + "." + std::to_string(record.LevelNo));
    }
    return levels;
}
