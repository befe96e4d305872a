#include "tools/levelbot/HeadlessGame.h"

#include <filesystem>

#include "core/Random.h"
#include "platform/Files.h"

THeadlessGame::THeadlessGame(const std::string& builtProgramFolder, const TProgramFiles& filesBeforeStart) {
    namespace fs = std::filesystem;
    const fs::path built = builtProgramFolder;
    // The game's picture loader rewrites the first two bytes of every data/ file it reads, so
    // each game gets its own copy: a shared one would be read by one game while another is
    // halfway through rewriting it. The form's pictures and the sounds are only read, and linked.
    for (const char* folder : {"Form", "Sound"}) {
        if (fs::is_directory(built / folder))
            fs::create_directory_symlink(built / folder, fs::path(Fake.ProgramFolder) / folder);
        else
            MissingFromBuild.push_back((built / folder).string());
    }
    for (const char* item : {"data", "levels.lvx", "epf.dtx"}) {
        if (fs::exists(built / item))
            Fake.CopyIntoProgramFolder((built / item).string(), item);
        else
            MissingFromBuild.push_back((built / item).string());
    }

    // The options as a player of these games has them: a window, the keyboard, no help pages.
    WriteTextLinesAtomic(Fake.PathOf("config.txt"),
                         {"ShowPrefWindow=FALSE", "FullScreen=FALSE", "KeyboardControl=TRUE",
                          "MouseControl=FALSE", "ShowHelp=FALSE", "PauseTime=200"});
    Common().LoadGameOptions();
    for (const auto& [name, bytes] : filesBeforeStart)
        WriteFileAtomic(Fake.PathOf(name), bytes);

    // Two frames are enough to save the one just shown; a whole game of frames would not fit.
    Fake.Display.KeptFrameLimit = 2;
    Start();
}

void THeadlessGame::PrepareStage(std::uint8_t stage) {
    TCommon& game = Game();
    // The main menu loads the stage backgrounds; these games go to the board without it, so the
    // ones play can reach from this stage on are loaded here (a game that starts on stage 1 may
    // play on through every group; the earlier groups' large pictures are never shown).
    for (std::size_t background = std::size_t(stage - 1) / 4; background < game.Backgrounds.size();
         ++background)
        if (game.Backgrounds[background] && game.Backgrounds[background]->Surface.Empty())
            game.LoadDIBFromFile(game.Backgrounds[background].get(),
                                 "data\\data" + std::to_string(background + 1) + ".dtx");
    // The form seeds the generator from the wall clock; a scripted game needs the same draws.
    RandomSeed(GameSeed);
}

void THeadlessGame::BeginGame(std::uint8_t stage) {
    PrepareStage(stage);
    Game().BeginGame(stage, TCommon::BG_NEWGAME);
}

void THeadlessGame::ContinueSavedGame() {
    PrepareStage(std::uint8_t(Game().SavedGame.Level.Stage));
    Game().BeginGame(0, TCommon::BG_SAVEDGAME);
}

THeadlessGame::TProgramFiles THeadlessGame::ProgramFiles(const std::vector<std::string>& names) const {
    TProgramFiles files;
    for (const std::string& name : names)
        if (FileExists(Fake.PathOf(name))) files[name] = ReadFileBytes(Fake.PathOf(name));
    return files;
}

void THeadlessGame::EnterLevel(std::uint8_t stage, std::uint8_t levelNo) {
    TCommon& game = Game();
    PrepareStage(stage);
    game.GameType = TCommon::BG_NEWGAME;
    game.GameJustBegun = 1;
    game.PauseEff.Running = 1;
    game.PauseEff.PauseTiming = 0;
    game.PauseEff.LevelPauseTime = 0;
    game.HintBox.Active = 0;
    game.SpeedFactor = 1.0;
    game.TimeFactor = 1.0;
    game.Player.Lives = 3;
    game.ScoreRecord.Score = 0;
    game.GotoStageLevel(stage, levelNo);
    game.CursorKind = CK_NONE;
    game.ScreenType = ST_GAME;
}

bool THeadlessGame::RunUntil(const std::function<bool()>& done, int maxPasses) {
    bool reached = false;
    int passes = 0;
    // The main loop sleeps 4 ms at the end of every pass; the clock makes up the rest of the step.
    Fake.Clock.OnSleep = [this] { Fake.Clock.Advance(StepMs > 4 ? StepMs - 4 : 0); };
    Fake.Events.OnPump = [&](int) {
        // The pass's hook sees the game as the previous pass left it, as done() does.
        if (EachPass) EachPass();
        if (done()) {
            reached = true;
            MainForm->Suspended = true; // this pass draws nothing and the loop ends after it
            return;
        }
        if (passes == maxPasses) {
            MainForm->Suspended = true;
            return;
        }
        ++passes;
        ++PassesRun;
    };
    // The loop was left suspended last time; the timer comes back as on regaining the display.
    MainForm->DXTimer.Enabled = true;
    const bool entered = TickTimer();
    Fake.Clock.OnSleep = nullptr;
    Fake.Events.OnPump = nullptr;
    if (!entered) LoopNotEntered();
    return reached;
}

void THeadlessGame::RunFor(int passes) {
    RunUntil([] { return false; }, passes);
}

void THeadlessGame::PressKey(int vk) {
    Fake.Input.KeysDown.insert(vk);
    Fake.Events.Post(TEvent::KeyDownEvent(vk));
}

void THeadlessGame::ReleaseKey(int vk) {
    if (Fake.Input.KeysDown.erase(vk) == 0) return;
    Fake.Events.Post(TEvent::KeyUpEvent(vk));
}

void THeadlessGame::ReleaseAllKeys() {
    const std::set<int> held = Fake.Input.KeysDown;
    for (int vk : held)
        ReleaseKey(vk);
}

bool THeadlessGame::BoardAtRest() {
    const TCommon& g = Game();
    return g.ExplodeCount == 0 && g.LineCheckTimer.Finished != 0 && g.FreeBlocksStopped != 0 &&
           g.LeftBlocksStopped != 0 && g.RightBlocksStopped != 0 && g.FallingRhombsEffects.empty() &&
           g.CloneCount == 0 && g.SuperRhombCount == 0;
}
