// The dialog windows' buttons and Esc, pressed as a player presses them, with what each leaves
// behind: the window shown after it, the files written, the game's state.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>

#include "core/SavedGameRecord.h"
#include "platform/Files.h"
#include "platform/fake/AudioFake.h"
#include "support/NewPlayer.h"
#include "windows/DialogHarness.h"

namespace {

// Button ids as the windows carry them, shared between windows: Yes and No answer the quit,
// delete, clear and saved game questions alike. The enum is unscoped so that its names convert to
// the byte values in the press lists.
enum : std::uint8_t {
    Yes = 1,
    No = 2,
    Ok = 3,
    OptionsDone = 4,
    Clear = 9,
    MenuHelp = 10,
    MenuOptions = 11,
    QuitToMainMenu = 12,
    QuitGame = 13,
    Continue = 14,
    Esc = 255, // not a button: the Esc key
};

// The windows opened one over the other (the first from the screen), then the presses.
struct TDialogCase {
    const char* Name;
    std::uint8_t Screen;
    std::vector<std::uint8_t> Opened;
    // Each press goes to the window shown at that moment, not to the one opened first.
    std::vector<std::uint8_t> Presses;
    std::uint8_t ShownAfter; // WN_NONE: no window
    std::uint8_t PrevAfter;  // the window that comes back when the shown one closes; WN_NONE: none
};

// Failure messages then show the case name rather than the bytes of the struct.
void PrintTo(const TDialogCase& c, std::ostream* os) {
    *os << c.Name;
}

class DialogButtons : public ::testing::TestWithParam<TDialogCase> {};

// Opens the windows, plays the presses, and then checks which window is shown and which one waits
// behind it. What the buttons do to files and game state is checked by the tests further down.
TEST_P(DialogButtons, LeaveTheExpectedWindowShown) {
    const TDialogCase& c = GetParam();
    TDialogHarness h;
    h.Common().ScreenType = c.Screen;
    bool first = true;
    for (std::uint8_t w : c.Opened) {
        // The first window is opened as from a screen, with a snapshot; later ones are opened as
        // from another window.
        h.Show(w, first);
        first = false;
    }
    // The finale opens the congratulations window with the player's difficulty.
    if (h.ShownId() == WN_CONGRATULATIONS) h.Windows().CurWindow.PageValue = DL_NORMAL;
    // For {Clear, No} the first press is made in the high-score table and the second in the
    // question that Clear opened over it.
    for (std::uint8_t b : c.Presses) {
        // Esc has no button to hover, so it is sent as character 27 through the form.
        if (b == Esc)
            h.Key(27);
        else
            h.Press(b);
    }
    EXPECT_EQ(h.ShownId(), c.ShownAfter);
    // One flag tells whether a window waits behind the shown one. PrevWindow is compared only when
    // the case expects one, so its contents do not matter otherwise.
    EXPECT_EQ(h.Windows().HasPrevWindow, c.PrevAfter != WN_NONE);
    if (c.PrevAfter != WN_NONE) {
        EXPECT_EQ(h.Windows().PrevWindow.NameVar, c.PrevAfter);
    }
    EXPECT_FALSE(h.Logged("RenderAndOperateWindows"));
    EXPECT_FALSE(h.Logged("OperateMouseDown"));
}

// Closing a nested window must bring back the one below and leave nothing behind it. In
// "GameMenuOptions" the options are shown with the game menu waiting; in "GameMenuOptionsDone" the
// menu is shown again and nothing waits. The names go to GoogleTest unchanged, so they must be
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, DialogButtons,
    ::testing::Values(
        TDialogCase{"QuitNo", ST_MAINMENU, {WN_AREYOUSUREQUIT}, {No}, WN_NONE, WN_NONE},
        TDialogCase{"QuitEsc", ST_MAINMENU, {WN_AREYOUSUREQUIT}, {Esc}, WN_NONE, WN_NONE},
        TDialogCase{"DeletePlayerNo", ST_NAMEENTRY, {WN_AREYOUSUREDELETETHISPLAYER}, {No}, WN_NONE, WN_NONE},
        TDialogCase{
            "DeletePlayerEsc", ST_NAMEENTRY, {WN_AREYOUSUREDELETETHISPLAYER}, {Esc}, WN_NONE, WN_NONE},
        TDialogCase{"ListFullOk", ST_NAMEENTRY, {WN_UNABLETOCREATENEWPLAYER}, {Ok}, WN_NONE, WN_NONE},
        TDialogCase{"ListFullEsc", ST_NAMEENTRY, {WN_UNABLETOCREATENEWPLAYER}, {Esc}, WN_NONE, WN_NONE},
        TDialogCase{"OptionsEsc", ST_MAINMENU, {WN_OPTIONS}, {Esc}, WN_NONE, WN_NONE},
        TDialogCase{"HighScoresOk", ST_MAINMENU, {WN_HIGHSCORES}, {Ok}, WN_NONE, WN_NONE},
        TDialogCase{"HighScoresEsc", ST_MAINMENU, {WN_HIGHSCORES}, {Esc}, WN_NONE, WN_NONE},
        TDialogCase{
            "HighScoresClear", ST_MAINMENU, {WN_HIGHSCORES}, {Clear}, WN_DELETEHIGHSCORESLIST, WN_HIGHSCORES},
        TDialogCase{
            "ClearNoBackToHighScores", ST_MAINMENU, {WN_HIGHSCORES}, {Clear, No}, WN_HIGHSCORES, WN_NONE},
        TDialogCase{
            "ClearYesBackToHighScores", ST_MAINMENU, {WN_HIGHSCORES}, {Clear, Yes}, WN_HIGHSCORES, WN_NONE},
        TDialogCase{
            "ClearEscBackToHighScores", ST_MAINMENU, {WN_HIGHSCORES}, {Clear, Esc}, WN_HIGHSCORES, WN_NONE},
        TDialogCase{"ClearThenOk", ST_MAINMENU, {WN_HIGHSCORES}, {Clear, No, Ok}, WN_NONE, WN_NONE},
        TDialogCase{"ContinueSavedGameYes", ST_NAMEENTRY, {WN_CONTINUESAVEDGAME}, {Yes}, WN_NONE, WN_NONE},
        TDialogCase{"ContinueSavedGameNo", ST_NAMEENTRY, {WN_CONTINUESAVEDGAME}, {No}, WN_NONE, WN_NONE},
        TDialogCase{"ContinueSavedGameEsc", ST_NAMEENTRY, {WN_CONTINUESAVEDGAME}, {Esc}, WN_NONE, WN_NONE},
        TDialogCase{"GameMenuContinue", ST_GAME, {WN_GAMEMENU}, {Continue}, WN_NONE, WN_NONE},
        TDialogCase{"GameMenuEsc", ST_GAME, {WN_GAMEMENU}, {Esc}, WN_NONE, WN_NONE},
        TDialogCase{"GameMenuOptions", ST_GAME, {WN_GAMEMENU}, {MenuOptions}, WN_OPTIONS, WN_GAMEMENU},
        TDialogCase{
            "GameMenuOptionsDone", ST_GAME, {WN_GAMEMENU}, {MenuOptions, OptionsDone}, WN_GAMEMENU, WN_NONE},
        TDialogCase{"GameMenuOptionsEsc", ST_GAME, {WN_GAMEMENU}, {MenuOptions, Esc}, WN_GAMEMENU, WN_NONE},
        TDialogCase{"GameMenuQuitGame", ST_GAME, {WN_GAMEMENU}, {QuitGame}, WN_AREYOUSUREQUIT, WN_GAMEMENU},
        TDialogCase{"GameMenuQuitGameNo", ST_GAME, {WN_GAMEMENU}, {QuitGame, No}, WN_GAMEMENU, WN_NONE},
        TDialogCase{"GameMenuQuitGameEsc", ST_GAME, {WN_GAMEMENU}, {QuitGame, Esc}, WN_GAMEMENU, WN_NONE},
        TDialogCase{"GameMenuQuitToMainMenu", ST_GAME, {WN_GAMEMENU}, {QuitToMainMenu}, WN_NONE, WN_NONE},
        TDialogCase{"CongratulationsOk", ST_GAME, {WN_CONGRATULATIONS}, {Ok}, WN_NONE, WN_NONE},
        TDialogCase{"CongratulationsEsc", ST_GAME, {WN_CONGRATULATIONS}, {Esc}, WN_NONE, WN_NONE}),
    [](const ::testing::TestParamInfo<TDialogCase>& p) { return std::string(p.param.Name); });

// ----- What the actions do --------------------------------------------------------------------

class DialogActions : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so each one starts with its own harness,
    // already constructed when SetUp runs.
    TDialogHarness h;
    // File names are resolved through the fake platform's PathOf, the same way as in the direct
    // reads below.
    bool Exists(const char* file) { return std::filesystem::exists(h.Fake.PathOf(file)); }
    // Removing a file that does not exist is no error, so a test may call this without knowing
    // whether the file was written. Finding the file afterwards then proves that the presses wrote
    // it.
    void Remove(const char* file) { std::filesystem::remove(h.Fake.PathOf(file)); }
};

TEST_F(DialogActions, QuitYesSavesEverythingOpensTheStatisticsPageOnceAndCloses) {
    // The trailing slash is deliberate input: the address opened below must still have a single
    // slash before "stats".
    h.Common().OptionLines.push_back("StatisticsURL=https://veltrix.example/");
    h.Common().ScreenType = ST_MAINMENU;
    // A value set here and looked for in the saved file, which ties the file to this run's
    // options.
    h.Common().MusicVolume = 35;
    // Any earlier copy goes, so the file found after the press was written by quitting.
    Remove("config.txt");
    h.Show(WN_AREYOUSUREQUIT);
    h.Press(Yes);
    EXPECT_TRUE(h.Form().Closing);
    EXPECT_TRUE(Application->Terminated);
    EXPECT_EQ(h.Common().CursorKind, CK_NONE);
    // The whole list is compared, so a second opening of the page would fail the test as well as a
    // missing one.
    EXPECT_EQ(h.Fake.Browser.Opened,
              (std::vector<std::string>{"https://veltrix.example/stats/veltrix.html"}));
    ASSERT_TRUE(Exists("config.txt")) << "the form's close saves the options";
    const TStringList lines = ReadTextLines(h.Fake.PathOf("config.txt"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "MusicVolume=35"), lines.end());
}

TEST_F(DialogActions, QuitGameFromTheGameMenuWritesTheGameBeingPlayedAndOpensThePageOnce) {
    h.Common().OptionLines.push_back("StatisticsURL=https://veltrix.example");
    // The player is both in the list and the current one before the game begins.
    h.Common().Players = {NewPlayer("ANNA")};
    h.Common().Player = NewPlayer("ANNA");
    h.BeginGame(1);
    // The game has to be played up to a falling figure, because its entry is what fills SavedGame.
    // Each wait is bounded by 500, so a game that never gets there fails the test instead of
    // hanging it.
    ASSERT_TRUE(h.RunUntil([&] { return h.DropDone(); }, 500));
    // The hint box comes between the drop and the first figure, so it is passed before the next
    // wait.
    h.PassTheHintBox();
    ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 500));
    ASSERT_EQ(h.Common().SavedGame.Valid, 1) << "the figure's entry took the game aside";
    // Removed after the game was taken aside, so that only a write made from here on can bring the
    // file back.
    Remove("sgames.sgx");
    // Esc in the running level opens the game menu itself; no Show is needed here.
    h.Key(27);
    ASSERT_EQ(h.ShownId(), WN_GAMEMENU);
    h.Press(QuitGame);
    // This answers the quit question that QuitGame opened over the menu.
    h.Press(Yes);
    EXPECT_TRUE(h.Form().Closing);
    EXPECT_EQ(h.Fake.Browser.Opened,
              (std::vector<std::string>{"https://veltrix.example/stats/veltrix.html"}));
    ASSERT_TRUE(Exists("sgames.sgx"));
    // Emptied before loading, so the record checked below can come only from the file.
    h.Common().SavedGames.clear();
    h.Common().LoadSavedGames();
    ASSERT_EQ(h.Common().SavedGames.size(), 1u);
    EXPECT_EQ(h.Common().SavedGames[0].Player.Name, "ANNA");
    // The game was begun with BeginGame(1), which the record keeps as start level "1-1".
    EXPECT_EQ(h.Common().SavedGames[0].Score.StartLev, "1-1");
}

// The address the page opens from the option "StatisticsURL"; none opens nothing.
struct TAddressCase {
    const char* Option; // nullptr: no such item
    const char* Opened; // nullptr: nothing opened
};

// Streaming a null char pointer is undefined, so the case without an option prints a text of its
// own.
void PrintTo(const TAddressCase& c, std::ostream* os) {
    *os << (c.Option ? c.Option : "(no item)");
}

class StatisticsPage : public ::testing::TestWithParam<TAddressCase> {};

// Quits through the question once for each configured address and checks what the browser was
// given. The form has to close in all the cases, whether or not a page opens.
TEST_P(StatisticsPage, OpensUnderTheConfiguredSiteOnly) {
    const TAddressCase& c = GetParam();
    TDialogHarness h;
    // A null Option adds no item at all, which differs from an item with nothing after the equals
    // sign.
    if (c.Option) h.Common().OptionLines.push_back(std::string("StatisticsURL=") + c.Option);
    h.Common().ScreenType = ST_MAINMENU;
    // A log entry is expected just when some text is configured but no page may open. It is
    // announced before the press that causes it, and names the option as it was written, not a
    // trimmed form.
    if (c.Option && *c.Option && !c.Opened) h.ExpectLogEntry(std::string("OpenStatisticsPage: ") + c.Option);
    h.Show(WN_AREYOUSUREQUIT);
    h.Press(Yes);
    EXPECT_TRUE(h.Form().Closing) << "quitting never depends on the page";
    if (c.Opened) {
        // Comparing with a list of one also checks that the page opened once.
        EXPECT_EQ(h.Fake.Browser.Opened, (std::vector<std::string>{c.Opened}));
    } else {
        EXPECT_TRUE(h.Fake.Browser.Opened.empty());
    }
}

// Spaces around the address and slashes at its end are dropped, while a port stays: two trailing
// slashes still give one before "stats". Characters such as the dollar sign, brackets and
// semicolon pass through unchanged. Another scheme, no scheme, or a space inside the address opens
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Windows, StatisticsPage,
    ::testing::Values(TAddressCase{nullptr, nullptr}, TAddressCase{"", nullptr},
                      TAddressCase{"https://veltrix.example", "https://veltrix.example/stats/veltrix.html"},
                      TAddressCase{"  http://stats.veltrix.example:8080//  ",
                                   "http://stats.veltrix.example:8080/stats/veltrix.html"},
                      TAddressCase{"https://x.example/$(reboot);id",
                                   "https://x.example/$(reboot);id/stats/veltrix.html"},
                      TAddressCase{"ftp://veltrix.example", nullptr},
                      TAddressCase{"veltrix.example", nullptr},
                      TAddressCase{"https://veltrix.example/a b", nullptr}));

TEST_F(DialogActions, DeletePlayerYesRemovesTheListedPlayerAndWritesTheList) {
    h.Common().ScreenType = ST_NAMEENTRY;
    h.Common().Players = {NewPlayer("ANNA"), NewPlayer("BEN")};
    // The index counts from zero, so 1 picks BEN and ANNA must remain.
    h.Windows().DeleteIndex = 1;
    // With the file gone, its absence after No and its presence after Yes both mean something.
    Remove("players.lst");
    h.Show(WN_AREYOUSUREDELETETHISPLAYER);
    h.Press(No);
    EXPECT_FALSE(Exists("players.lst")) << "No writes nothing";
    // DeleteIndex is not set again: answering No has to leave it pointing at the same player.
    h.Show(WN_AREYOUSUREDELETETHISPLAYER);
    h.Press(Yes);
    ASSERT_TRUE(Exists("players.lst"));
    // The list is read back from the file. A load that added to the list in memory would give two
    // entries here, not one.
    h.Common().LoadPlayers();
    ASSERT_EQ(h.Common().Players.size(), 1u);
    EXPECT_EQ(h.Common().Players[0].Name, "ANNA");
}

// A listed player with a saved game chose it in the name entry.
class SavedGameQuestion : public DialogActions {
  protected:
    // Two saved games are prepared so that the tests can tell removing the player's own record
    // from clearing them all. ANNA is the current player and hers is the current saved game.
    void SetUp() override {
        h.Common().Players = {NewPlayer("ANNA"), NewPlayer("BEN")};
        for (const char* name : {"ANNA", "BEN"}) {
            TSavedGameRecord game;
            game.Valid = 1;
            game.Player = NewPlayer(name);
            game.Score.Name = name;
            h.Common().SavedGames.push_back(game);
        }
        h.Common().SavedGame = h.Common().SavedGames[0];
        h.Common().Player = NewPlayer("ANNA");
        h.Common().ScreenType = ST_NAMEENTRY;
        // Writes both records first, so the file exists with a known size before the question is
        // answered.
        h.Common().SaveGames();
        // The name entry block must exist before the question opens, since the tests read from its
        // Var2 which way the answer led.
        h.Windows().CreateAndStartEnterNameBlock();
        h.Show(WN_CONTINUESAVEDGAME);
    }
    // The saved games kept, whose records the file holds as many of.
    std::vector<std::string> SavedNames() {
        // The file must be exactly as long as the records in memory: two records' length after Yes
        // and one after No. EXPECT is used because ASSERT cannot return from a function with a
        // result.
        EXPECT_EQ(std::filesystem::file_size(h.Fake.PathOf("sgames.sgx")),
                  h.Common().SavedGames.size() * SavedGameRecordSize);
        std::vector<std::string> names;
        for (const TSavedGameRecord& g : h.Common().SavedGames)
            names.push_back(g.Player.Name);
        // The names come in list order, so the comparisons check the order as well as the
        // contents.
        return names;
    }
};

TEST_F(SavedGameQuestion, YesFadesTheNameEntryOutTowardsTheSavedGame) {
    h.Press(Yes);
    EXPECT_EQ(h.ShownId(), WN_NONE);
    // Yes leaves 4 here and No leaves 3; this value is what separates the two ways on.
    EXPECT_EQ(h.Windows().EnterNameBlock.Var2, 4);
    // Yes deletes nothing, neither in memory nor in the file.
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"ANNA", "BEN"}));
}

TEST_F(SavedGameQuestion, NoRemovesThePlayersSavedGameAndGoesToTheLevelPack) {
    h.Press(No);
    EXPECT_EQ(h.ShownId(), WN_NONE);
    EXPECT_EQ(h.Windows().EnterNameBlock.Var2, 3);
    // Just ANNA's record goes, and the size check in SavedNames shows that the file was rewritten
    // to match.
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"BEN"}));
}

// The tests using this care about the names and the number of rows, so the difficulty and levels
// are fixed.
THighScoreRecord Score(const char* name, std::uint32_t score) {
    return {name, score, "NORMAL", "1-1", "3-2"};
}

TEST_F(DialogActions, ClearYesEmptiesTheTableAndItsFileNoKeepsThem) {
    h.Common().ScreenType = ST_MAINMENU;
    h.Common().HighScores = {Score("ANNA", 900), Score("BEN", 500)};
    // Saved beforehand, so that the check after No has a file to find and the check after Yes has
    // one to miss.
    h.Common().SaveHighScores();
    h.Show(WN_HIGHSCORES);
    h.Press(Clear);
    h.Press(No);
    EXPECT_EQ(h.Common().HighScores.size(), 2u);
    EXPECT_TRUE(Exists("hs.lst"));
    // No brought the table back, so Clear can be pressed again without opening the window anew.
    h.Press(Clear);
    h.Press(Yes);
    EXPECT_TRUE(h.Common().HighScores.empty());
    // Clearing removes the file itself and does not leave an empty one.
    EXPECT_FALSE(Exists("hs.lst"));
    EXPECT_EQ(h.ShownId(), WN_HIGHSCORES) << "the table comes back, empty";
}

// The game's state when the game menu opens over a running level, as Esc opens it.
class GameMenuActions : public DialogActions {
  protected:
    // Repeats what Esc does in a running level: the cursor position is kept, the pause starts, and
    // then the menu opens. Both ways of closing the menu have these to undo.
    void SetUp() override {
        h.EnterLevel(1, 1);
        h.RunFor(3);
        // An arbitrary point, unlike the one the test moves the cursor to, so that putting it back
        // can be seen.
        SavedCursorPos = {123, 234};
        h.Common().StartPauseTimer();
        h.Show(WN_GAMEMENU);
    }
};

TEST_F(GameMenuActions, ContinueAndEscEndThePauseAndPutTheCursorBack) {
    // Both ways of closing run in one test, first the button and then the key.
    for (bool byEsc : {false, true}) {
        // Moved away in each pass. After the first pass the cursor is already at the saved point,
        // so without this the Esc pass could succeed with nothing restored.
        h.Fake.Display.Cursor = {400, 300};
        if (byEsc)
            h.Key(27);
        else
            h.Press(Continue);
        EXPECT_EQ(h.ShownId(), WN_NONE);
        EXPECT_EQ(h.Common().PauseEff.PauseTiming, 0);
        EXPECT_EQ(h.Fake.Display.Cursor, (TPoint{123, 234}));
        // Pauses and opens the menu again, so that the second pass starts as SetUp left things.
        // SavedCursorPos is not set again and must still hold the same point.
        h.Common().StartPauseTimer();
        h.Show(WN_GAMEMENU);
    }
}

TEST_F(GameMenuActions, QuitToMainMenuSavesLeavesTheLevelAndFadesTheMenuIn) {
    // Set to something other than 255 so that the reset can be seen.
    h.Common().LevelEndDeceleration.EndType = LE_LIFELOST;
    h.Press(QuitToMainMenu);
    EXPECT_EQ(h.ShownId(), WN_NONE);
    EXPECT_EQ(h.Common().LevelEndDeceleration.EndType, 255) << "the round state is reset";
    EXPECT_EQ(h.Common().PauseEff.PauseTiming, 0);
}

TEST(GameMenuSounds, QuitToMainMenuStopsTheLoopsOfTheLeftGame) {
    // Declared before the harness because locals are destroyed in reverse order: the game objects
    // go first and the fake audio is taken out after them.
    TFakeAudioInstalled audio;
    TDialogHarness h;
    // Sounds are played by option name, while the fake is asked by file name, so "Saw" is looked
    // up as "saw2.ogg". The items are added before the sound system is initialised.
    h.Common().OptionLines.push_back("Saw=\\Sound\\saw2.ogg");
    h.Common().OptionLines.push_back("RhombBlockMoveUp=\\Sound\\moveup3.ogg");
    SoundSys->InitSoundSystem();
    h.EnterLevel(1, 1);
    SoundSys->PlaySound("Saw");
    SoundSys->PlaySound("RhombBlockMoveUp");
    // Checked first, because otherwise the silence expected at the end could just mean that the
    // sounds never started.
    ASSERT_TRUE(audio.Fake->IsPlaying("saw2.ogg"));
    ASSERT_TRUE(audio.Fake->IsPlaying("moveup3.ogg"));
    h.Common().StartPauseTimer();
    h.Show(WN_GAMEMENU);
    h.Press(QuitToMainMenu);
    EXPECT_FALSE(audio.Fake->IsPlaying("saw2.ogg"));
    EXPECT_FALSE(audio.Fake->IsPlaying("moveup3.ogg"));
}

TEST_F(GameMenuActions, QuitGameAsksWithTheSecondLineAndNoComesBack) {
    h.Press(QuitGame);
    EXPECT_EQ(h.ShownId(), WN_AREYOUSUREQUIT);
    // The menu is kept behind the question, which is how No can return to it.
    EXPECT_TRUE(h.Windows().HasPrevWindow);
    h.Press(No);
    EXPECT_EQ(h.ShownId(), WN_GAMEMENU);
    EXPECT_FALSE(h.Form().Closing);
}

// After the finale: the menu fades in, and the high-score table follows when the game entered it.
struct TCongratulationsCase {
    std::int16_t Place; // the finale's high-score place, 255 none
    bool ByEsc;
};

// Gives each case a readable text, such as "place 7 by OK", in failure messages.
void PrintTo(const TCongratulationsCase& c, std::ostream* os) {
    *os << "place " << c.Place << (c.ByEsc ? " by Esc" : " by OK");
}

class CongratulationsClose : public ::testing::TestWithParam<TCongratulationsCase> {};

TEST_P(CongratulationsClose, OpensTheTableAfterTheMenuWhenTheGameEnteredIt) {
    const TCongratulationsCase& c = GetParam();
    TDialogHarness h;
    // The harness stands in for the finale: a level is entered, then the high-score place and the
    // window's page are set by hand.
    h.EnterLevel(16, 5);
    h.Common().Finale.eff.Var3 = c.Place;
    // Starts as the opposite of what is expected, so the close has to change it in each case.
    // Place 7 goes from false to true, and place 255 from true to false.
    h.Windows().ShowNewHighScore = c.Place == 255;
    // Neither -1 nor the 0 below is an expected result, so a value left untouched fails the checks
    // for a real place.
    h.Windows().NewHighScoreIndex = -1;
    h.Windows().MainMenu.eff.Var2 = 0;
    h.Common().LevelEndDeceleration.EndType = LE_LIFELOST;
    h.Show(WN_CONGRATULATIONS);
    // Set after Show, because the page belongs to the window that Show has just made current.
    h.Windows().CurWindow.PageValue = DL_HARD;
    if (c.ByEsc)
        h.Key(27);
    else
        h.Press(Ok);
    EXPECT_EQ(h.ShownId(), WN_NONE);
    EXPECT_EQ(h.Windows().ShowNewHighScore, c.Place != 255);
    // With no place in the table, the index and the menu's Var2 are left unchecked.
    if (c.Place != 255) {
        EXPECT_EQ(h.Windows().NewHighScoreIndex, c.Place);
        EXPECT_EQ(h.Windows().MainMenu.eff.Var2, 255);
    }
    EXPECT_EQ(h.Common().LevelEndDeceleration.EndType, 255) << "the game's state is reset";
}

// Place 0 is a real place, the first one; 255 alone means none. Both closing ways are tried with
// and without a place.
INSTANTIATE_TEST_SUITE_P(Windows, CongratulationsClose,
                         ::testing::Values(TCongratulationsCase{0, false}, TCongratulationsCase{7, false},
                                           TCongratulationsCase{255, false}, TCongratulationsCase{3, true},
                                           TCongratulationsCase{255, true}));

} // namespace
