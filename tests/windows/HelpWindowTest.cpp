// The help window as a player meets it: opened from the main menu, from the game menu and at the
// first level of a new game, paged with Next and Credits, closed with Close and Esc, and the game
// under it handed back exactly as it was; frames of every page saved for review.
#include <gtest/gtest.h>

#include <ostream>

#include "core/EffectLists.h"
#include "platform/fake/AudioFake.h"
#include "sound/SoundUnit.h"
#include "windows/DialogHarness.h"

namespace {

// Button ids as the windows number them. MenuHelp belongs to the game menu, the others to the help
// window, so each can be pressed only while its own window is shown.
enum : std::uint8_t {
    HelpSwitch = 5,
    Close = 15,
    Credits = 16,
    Next = 17,
    MenuHelp = 10,
};

// A new game of a player at 1.1, as Play and the level pack begin one.
void BeginNewGame(TDialogHarness& h) {
    TPlayerRecord p;
    p.Name = "ANNA";
    p.Lives = 3;
    p.MaxStage = 1;
    p.MaxLevel = 1;
    p.Progress = {1, 1, 1, 1, 1, 1};
    p.Difficulty = DL_NORMAL;
    // The player has to be in the list as well as current, as after a real name entry.
    h.Common().Players = {p};
    h.Common().Player = p;
    h.BeginGame(1);
}

// Skips the menu's fade in by setting its state by hand. The mouse press acts on the highlighted
// item, so no pointer position is needed.
void OpenFromMainMenu(TDialogHarness& h) {
    h.Common().ScreenType = ST_MAINMENU;
    h.Form().DXDraw.Surface.Draw(0, 0, *h.Windows().MenuBackSurface, false);
    h.Windows().MainMenu.eff.Var1 = MM_ACTIVE;
    h.Windows().MainMenu.Highlighted.Id = MI_HELP;
    h.Windows().MainMenuMouseDown();
    h.Frame();
}

// A game at 1.1 with its figure falling, then Esc and the game menu's Help.
void OpenFromGameMenu(TDialogHarness& h) {
    BeginNewGame(h);
    // The order matters: the board drops in, then a hint box may stand in the way, and only then
    // does a figure fall. Esc is pressed in a game that is fully running.
    ASSERT_TRUE(h.RunUntil([&] { return h.DropDone(); }, 500));
    h.PassTheHintBox();
    ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 500));
    h.Key(27);
    // A failed ASSERT leaves only this helper, not the test that called it, so callers check
    // ShownId again themselves.
    ASSERT_EQ(h.ShownId(), WN_GAMEMENU);
    h.Press(MenuHelp);
    h.Frame();
}

void OpenAtLevelStart(TDialogHarness& h) {
    // The switch must be on before the game begins, because the start of the level is when it
    // decides whether the help opens.
    h.Windows().Help.ShowHelp = true;
    BeginNewGame(h);
    h.Frame();
}

bool HasButton(const TWinInfo& w, std::uint8_t id) {
    for (const TWinButton& b : w.Buttons)
        if (b.Id == id) return true;
    return false;
}

TRect ButtonRect(const TWinInfo& w, std::uint8_t id) {
    for (const TWinButton& b : w.Buttons)
        if (b.Id == id) return b.Rect;
    // ASSERT and FAIL cannot be used in a function that returns a value, so the failure is
    // recorded and an empty rectangle goes back; the caller's comparison then fails as well.
    ADD_FAILURE() << "no button " << int(id);
    return {};
}

// ===== Where it opens from ======================================================================

struct TOpenCase {
    const char* Name;
    void (*Open)(TDialogHarness&);
    // True only for the help at the start of a level. Help opened from the game menu has a game
    // under it too, but counts as false and keeps its Credits button.
    bool InGame;
    std::uint8_t ShownAfterClose; // the game menu comes back over the game it was opened from
};

// Lets a failure print the case by name instead of by its bytes.
void PrintTo(const TOpenCase& c, std::ostream* os) {
    *os << c.Name;
}

class HelpOpening : public ::testing::TestWithParam<TOpenCase> {};

// Runs the same checks for each way in; the cases differ in the button layout and in what is shown
// after Close.
TEST_P(HelpOpening, ShowsPageZeroWithItsButtonsAndClosesBack) {
    const TOpenCase& c = GetParam();
    TDialogHarness h;
    c.Open(h);
    ASSERT_EQ(h.ShownId(), WN_HELP);
    const THelpState& help = h.Windows().Help;
    EXPECT_EQ(help.PageNdx, 0);
    EXPECT_FALSE(help.CreditsShown);
    EXPECT_EQ(help.InGame, c.InGame);
    const TRect& r = h.Shown().Rect;
    // Buttons are 80 by 28 and stand in slots 92 pixels apart, at 374, 466 and 558 from the
    // window's left side. Close has the last slot in both layouts.
    EXPECT_EQ(ButtonRect(h.Shown(), Close), (TRect{r.Left + 558, r.Top + 446, r.Left + 638, r.Top + 474}));
    if (c.InGame) {
        // No Credits: Next takes its place, and nothing is found where Next stands otherwise.
        EXPECT_FALSE(HasButton(h.Shown(), Credits));
        EXPECT_EQ(ButtonRect(h.Shown(), Next), (TRect{r.Left + 466, r.Top + 446, r.Left + 546, r.Top + 474}));
        // The middle of the first slot: 374 + 40 = 414 and 446 + 14 = 460.
        h.MoveMouse({r.Left + 414, r.Top + 460});
        h.Frame();
        EXPECT_FALSE(h.Shown().ButtonHovered);
    } else {
        EXPECT_EQ(ButtonRect(h.Shown(), Next), (TRect{r.Left + 374, r.Top + 446, r.Left + 454, r.Top + 474}));
        EXPECT_EQ(ButtonRect(h.Shown(), Credits),
                  (TRect{r.Left + 466, r.Top + 446, r.Left + 546, r.Top + 474}));
    }
    h.Press(Close);
    EXPECT_EQ(h.ShownId(), c.ShownAfterClose);
    if (c.InGame) {
        // The level waits under the help, so closing it has to clear this flag and set the rhombs
        // of the board falling.
        EXPECT_EQ(h.Game().GameJustBegun, 0) << "the board's drop-in starts once the help closes";
        EXPECT_FALSE(h.Game().FallingRhombsEffects.empty());
    }
    EXPECT_FALSE(h.Logged("RenderAndOperateWindows"));
    EXPECT_FALSE(h.Logged("CreateHelpPage"));
}

INSTANTIATE_TEST_SUITE_P(Windows, HelpOpening,
                         ::testing::Values(TOpenCase{"MainMenu", OpenFromMainMenu, false, WN_NONE},
                                           TOpenCase{"GameMenu", OpenFromGameMenu, false, WN_GAMEMENU},
                                           TOpenCase{"LevelStart", OpenAtLevelStart, true, WN_NONE}),
                         [](const auto& p) { return std::string(p.param.Name); });

// ===== Paging ====================================================================================

TEST(HelpPaging, NextGoesRoundThePagesAndCreditsKeepThePageBeforeThem) {
    TDialogHarness h;
    OpenFromMainMenu(h);
    const THelpState& help = h.Windows().Help;
    // There are three pages, so from page 0 the third press wraps round to 0, and the fourth shows
    // that the round goes on.
    for (int expected : {1, 2, 0, 1}) {
        h.Press(Next);
        h.Frame();
        EXPECT_EQ(help.PageNdx, expected);
        EXPECT_FALSE(help.CreditsShown);
    }
    h.Press(Credits);
    h.Frame();
    EXPECT_TRUE(help.CreditsShown);
    // The credits are not a page of their own: PageNdx stays at 1 beneath them, and that is how
    // Next knows to go on to 2.
    EXPECT_EQ(help.PageNdx, 1);
    h.Press(Next);
    EXPECT_FALSE(help.CreditsShown);
    EXPECT_EQ(help.PageNdx, 2) << "the page after the one shown before the credits";
    h.Key(27);
    EXPECT_EQ(h.ShownId(), WN_NONE);
    EXPECT_FALSE(h.Logged("RenderAndOperateWindows"));
}

TEST(HelpPaging, EscFromTheGameMenusHelpGoesBackToTheGameMenu) {
    TDialogHarness h;
    OpenFromGameMenu(h);
    h.Press(Next);
    h.Key(27);
    EXPECT_EQ(h.ShownId(), WN_GAMEMENU);
    // The game menu was remembered as the window to go back to. Once it is shown again nothing may
    // remain remembered, or closing it could bring up a window that is already done with.
    EXPECT_FALSE(h.Windows().HasPrevWindow);
}

TEST(HelpPaging, TheCheckBoxTogglesTheSwitchAndTheOptionsKeepIt) {
    TDialogHarness h;
    OpenAtLevelStart(h);
    h.Press(HelpSwitch);
    EXPECT_FALSE(h.Windows().Help.ShowHelp);
    h.Game().SaveGameOptions();
    // Turned back on in memory after saving, so the false found after loading can only have come
    // from the saved options.
    h.Windows().Help.ShowHelp = true;
    h.Game().LoadGameOptions();
    EXPECT_FALSE(h.Windows().Help.ShowHelp);
    h.Press(HelpSwitch);
    EXPECT_TRUE(h.Windows().Help.ShowHelp);
    EXPECT_EQ(h.ShownId(), WN_HELP);
}

// ===== The help's records ========================================================================

TEST(HelpEffects, ClearingRemovesEveryHelpRecordAndOnlyThoseWithTheirCounters) {
    TDialogHarness h;
    TCommon& g = h.Game();
    // Help records side by side, so a walk that skipped the one after a removal would leave one.
    const std::int16_t modes[] = {EM_HELP, EM_HELP, EM_GAME, EM_HELP, EM_GAME};
    const char* cleared[] = {
        "RhombSpriteEffects",      "ExplodeEffects",    "TRGSplinterEffects", "MTTSplinterEffects",
        "ArmouredSplinterEffects", "SuperRhombEffects", "ExhaustEffects",     "CloneEffects",
        "LightningEffects"};
    for (const TEffectListRef& l : AllEffectLists) {
        // The table holds pointers to members, so this picks the named list out of this one game
        // object.
        TEffsArray& list = g.*l.List;
        list.clear();
        for (std::int16_t m : modes) {
            TEffectRecord e;
            e.ID = std::int32_t(list.size()) + 1;
            e.Mode = m;
            list.push_back(e);
        }
        // Some lists have no counter, and their pointer is null.
        if (l.Count) g.*l.Count = 5;
    }
    // The loop above gave this list five records as well. It is cut down to a single help record
    // with a count of 1, and checked separately at the end, which is why the loop below passes it
    // over.
    g.ClonePulseEffects.resize(1);
    g.ClonePulseEffects[0].Mode = EM_HELP;
    g.ClonePulseCount = 1;

    h.Windows().ClearHelpEffects();

    for (const TEffectListRef& l : AllEffectLists) {
        const std::string name = l.Name;
        if (name == "ClonePulseEffects") continue;
        bool isCleared = false;
        for (const char* c : cleared)
            isCleared = isCleared || name == c;
        const TEffsArray& list = g.*l.List;
        ASSERT_EQ(list.size(), isCleared ? 2u : 5u) << name;
        for (const TEffectRecord& e : list) {
            if (isCleared) {
                EXPECT_EQ(e.Mode, EM_GAME) << name;
            }
        }
        if (l.Count) {
            EXPECT_EQ(g.*l.Count, isCleared ? 2 : 5) << name;
        }
    }
    EXPECT_TRUE(g.ClonePulseEffects.empty());
    EXPECT_EQ(g.ClonePulseCount, 0) << "the pulse's counter goes with it";
}

// Everything of the game that the help may touch, compared whole.
struct TGameSnapshot {
    TGameField Board;
    TFallFigure Figure;
    std::vector<TEffsArray> Lists;
    // Runs parallel to Lists. A list without a counter is entered as -1, so that the same index
    // means the same list in both.
    std::vector<std::int16_t> Counts;
    std::uint8_t ClonePiecesExpected;
    std::uint8_t SuperRhombDone;

    static TGameSnapshot Of(const TCommon& g) {
        // The values go in by position and must follow the order of the fields. The last two have
        // the same type, so swapping them would still compile.
        TGameSnapshot s{g.GameField, g.FallFigure, {}, {}, g.ClonePiecesExpected, g.SuperRhombDone};
        for (const TEffectListRef& l : AllEffectLists) {
            s.Lists.push_back(g.*l.List);
            s.Counts.push_back(l.Count ? g.*l.Count : std::int16_t(-1));
        }
        return s;
    }
};

void ExpectSameGame(const TGameSnapshot& before, const TGameSnapshot& after) {
    EXPECT_TRUE(before.Board == after.Board) << "the board";
    EXPECT_TRUE(before.Figure == after.Figure) << "the falling figure";
    // Both snapshots were filled in the order of AllEffectLists, so index i also finds the name to
    // report.
    for (std::size_t i = 0; i < before.Lists.size(); ++i) {
        EXPECT_TRUE(before.Lists[i] == after.Lists[i]) << AllEffectLists[i].Name;
        EXPECT_EQ(before.Counts[i], after.Counts[i]) << AllEffectLists[i].Name;
    }
    EXPECT_EQ(before.ClonePiecesExpected, after.ClonePiecesExpected);
    EXPECT_EQ(before.SuperRhombDone, after.SuperRhombDone);
}

// What a cloner example does to the game while it plays: the board and the flying clone pieces
// taken aside, the board's cells emptied, pieces of its own in flight, the super-disk flag reset.
void BorrowAsTheClonerExampleDoes(TWinOperation& w, TCommon& g) {
    w.SavedBoard = g.GameField;
    // Marks that a copy is waiting to be put back. Saving the board without the flag would leave
    // the help no sign that there is anything to restore.
    w.BoardSaved = true;
    // Runs only after the copy is made; the other way round, an emptied board would be saved and
    // handed back.
    for (TGameFieldRow& row : g.GameField)
        for (TGameFieldCell& cell : row)
            cell.Occupied = cell.Colour = cell.RombT = 0;
    w.SavedCloneEffects = g.CloneEffects;
    w.SavedCloneCount = g.CloneCount;
    w.SavedClonePiecesExpected = g.ClonePiecesExpected;
    w.CloneSaved = true;
    g.CloneEffects.clear();
    g.CloneCount = 0;
    g.ClonePiecesExpected = 0;
    // Three pieces of the example against the game's two, so a mix-up of the two sets shows in the
    // length of the list and in the counters.
    for (int i = 0; i < 3; ++i)
        g.AddEffect(g.CloneEffects, ET_CLONEPIECE, {5, 5}, {300, 200}, 0, RC_RED, "");
    g.ClonePiecesExpected = 3;
    // The test sets this flag to 1 before its snapshot, so a help that closed without restoring it
    // would be found out.
    g.SuperRhombDone = 0;
}

class HelpHandBack : public ::testing::TestWithParam<bool> {}; // true: closed with Esc

TEST_P(HelpHandBack, TheGameIsExactlyAsBeforeTheHelp) {
    TDialogHarness h;
    OpenFromGameMenu(h);
    ASSERT_EQ(h.ShownId(), WN_HELP);
    h.Key(27); // back to the game menu, to give the game some records of its own first
    TCommon& g = h.Game();
    // A filled cell, with all three of its fields given, so that emptying the board makes a
    // difference the snapshot can see.
    TGameFieldCell& cell = g.Cell(20, 3);
    cell.Occupied = 1;
    cell.Colour = RC_BLUE;
    cell.RombT = RT_NORMAL;
    for (int i = 0; i < 2; ++i)
        g.AddEffect(g.CloneEffects, ET_CLONEPIECE, {4, 10}, {250, 150}, 0, RC_GREEN, "");
    g.ClonePiecesExpected = 2;
    g.AddEffect(g.ExplodeEffects, ET_RHOMBEXPLOSION, {6, 12}, {260, 170}, 0, RC_RED, "");
    g.SuperRhombDone = 1;
    // Taken after the game's own records are in and before the help opens again, with the game
    // menu shown, which is also the state at the second snapshot.
    const TGameSnapshot before = TGameSnapshot::Of(g);

    h.Press(MenuHelp);
    ASSERT_EQ(h.ShownId(), WN_HELP);
    h.Press(Next); // page 1, with its decorations
    // Done by hand while page 1 is shown, so the state is borrowed whatever the page itself plays.
    // The frames and the page change that follow run on the borrowed game.
    BorrowAsTheClonerExampleDoes(h.Windows(), g);
    h.RunFor(10);
    h.Press(Next); // page 2, with its sprites
    h.RunFor(5);
    if (GetParam())
        h.Key(27);
    else
        h.Press(Close);
    EXPECT_EQ(h.ShownId(), WN_GAMEMENU);
    ExpectSameGame(before, TGameSnapshot::Of(g));
    // The copies must be given up once they are put back; a flag left set could bring this old
    // board into a later game.
    EXPECT_FALSE(h.Windows().BoardSaved);
    EXPECT_FALSE(h.Windows().CloneSaved);
    EXPECT_TRUE(h.Windows().SavedCloneEffects.empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, HelpHandBack, ::testing::Values(false, true),
                         [](const auto& p) { return std::string(p.param ? "Esc" : "Close"); });

TEST(HelpSounds, TheGamesLoopsAreSilentWhileTheHelpStandsOverIt) {
    // Declared before the harness, so it is destroyed after it and the harness never outlives the
    // audio it plays through.
    TFakeAudioInstalled audio;
    TDialogHarness h;
    // Ties the name to a file before the sound system starts. The game plays by the name "Saw",
    // while the fake is asked by file name.
    h.Common().OptionLines.push_back("Saw=\\Sound\\saw2.ogg");
    SoundSys->InitSoundSystem();
    OpenFromGameMenu(h);
    // Goes back to the game menu first, so that the loop starts under the menu and the next
    // opening of the help is what has to silence it.
    h.Key(27);
    ASSERT_EQ(h.ShownId(), WN_GAMEMENU);
    SoundSys->PlaySound("Saw"); // a super rhomb in flight under the menu
    ASSERT_TRUE(audio.Fake->IsPlaying("saw2.ogg"));
    h.Press(MenuHelp);
    h.RunFor(3);
    EXPECT_FALSE(audio.Fake->IsPlaying("saw2.ogg"));
    h.Press(Close);
    EXPECT_TRUE(audio.Fake->IsPlaying("saw2.ogg")) << "back under the game menu as it was";
}

// ===== Frames for review =========================================================================

TEST(HelpFrames, EveryPageSaved) {
    TDialogHarness h;
    OpenFromGameMenu(h);
    h.RunFor(3);
    h.SaveFrame("help-page-0");
    h.Press(Next);
    h.RunFor(3);
    h.SaveFrame("help-page-1");
    h.Press(Next);
    // Pressing leaves no promise about the hover picture, so the pointer is put on Next expressly
    // for this frame.
    h.Hover(Next);
    h.RunFor(3);
    h.SaveFrame("help-page-2-next-hovered");
    h.Press(Credits);
    h.RunFor(3);
    h.SaveFrame("help-credits");
    EXPECT_FALSE(h.Logged("RenderAndOperateWindows"));
}

// Needs its own picture, because at the start of a level Credits is missing and Next stands in its
// slot.
TEST(HelpFrames, LevelStartLayoutSaved) {
    TDialogHarness h;
    OpenAtLevelStart(h);
    h.RunFor(3);
    h.SaveFrame("help-level-start");
    EXPECT_EQ(h.ShownId(), WN_HELP);
}

} // namespace
