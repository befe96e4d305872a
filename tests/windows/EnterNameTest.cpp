// The name-entry screen: typing, Enter, the listed players with their cups and delete buttons,
// and what stays round the block.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Files.h"
#include "text/TextBitmaps.h"
#include "windows/ScreenFixture.h"

namespace {

using Kinds = std::vector<std::uint8_t>;

// The expected kinds follow MaxStage - 1 split into fours. Each full four gives one large cup,
// kinds 5 to 8 in turn, and the remainder gives that many small cups, whose kind is the number of
// full fours plus one. For 12 that is 11 = 2 * 4 + 3, so 5, 6 and three cups of kind 3. Counts
// above 16 act as 16, where completion puts the fourth large cup in place of the three small ones.
TEST(AwardCups, KindsByOpenStagesAndCompletion) {
    struct Case {
        int maxStage;
        bool completed;
        Kinds kinds;
    } cases[] = {
        {0, false, {}}, // taken as 1
        {1, false, {}},
        {2, false, {1}},
        {4, false, {1, 1, 1}},
        {5, false, {5}},
        {6, false, {5, 2}},
        {9, false, {5, 6}},
        {12, false, {5, 6, 3, 3, 3}},
        {16, false, {5, 6, 7, 4, 4, 4}},
        {16, true, {5, 6, 7, 8}},
        {4, true, {1, 1, 1}}, // completion shows only from five open stages on
        {17, false, {5, 6, 7, 4, 4, 4}},
        {255, false, {5, 6, 7, 4, 4, 4}},
        {255, true, {5, 6, 7, 8}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TWinOperation::AwardCupKinds(c.maxStage, c.completed), c.kinds)
            << "MaxStage " << c.maxStage << (c.completed ? ", completed" : "");
}

// The bytes are read as Windows-1252, where 0x80 is the euro sign while 0x81 and 0x9D have no
// character at all. The opening bracket and the equals sign are printable but refused, because in
// an options file they would read as the start of a section or the end of an item's name.
TEST(NameCharacters, PrintableAndSafeInTheOptionsFile) {
    struct Case {
        unsigned char c;
        bool allowed;
        const char* what;
    } cases[] = {
        {'A', true, "letter"},
        {'7', true, "digit"},
        {' ', true, "space"},
        {'.', true, "full stop"},
        {'~', true, "tilde"},
        {0xE9, true, "e acute"},
        {0x80, true, "euro sign"},
        {0xDF, true, "sharp s"},
        {'[', false, "section bracket"},
        {'=', false, "item sign"},
        {0, false, "NUL"},
        {9, false, "Tab"},
        {10, false, "line feed"},
        {13, false, "carriage return"},
        {27, false, "Esc"},
        {0x7F, false, "DEL"},
        {0x81, false, "undefined 0x81"},
        {0x9D, false, "undefined 0x9D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TWinOperation::NameCharAllowed(c.c), c.allowed) << c.what;
}

class NameEntry : public ScreenFixture {
  protected:
    // A reference to the live record, so each call after a key or a click sees the new state; a
    // test that needs an earlier value has to copy it.
    TEffectRecord& block() { return w().EnterNameBlock; }
    // Keeps the order of the list, so comparing the result checks where a new player was put as
    // well as who is listed.
    std::vector<std::string> ListedNames() {
        std::vector<std::string> names;
        for (const TPlayerRecord& p : g().Players)
            names.push_back(p.Name);
        return names;
    }
};

// Refused characters are dropped one by one while the rest of the input goes on, so "a[b=c" leaves
// "abc". Backspace takes off the last character and does nothing on an empty text: two of them
// before "A" still give "A".
TEST_F(NameEntry, TypingKeepsPrintableCharactersOnly) {
    struct Case {
        std::string keys;
        std::string text;
    } cases[] = {
        {"Ann", "Ann"},
        {"Anx\b", "An"},
        {"\b\bA", "A"},
        {"A\tB\nC\x01\x7f", "ABC"},
        {"a[b=c", "abc"},
        {"Zo\xe9", "Zo\xe9"},
        {"\x81\x8d\x8f\x90\x9d", ""},
        {"I\x80", "I\x80"},
    };
    StartNameEntry();
    for (const Case& c : cases) {
        // One running screen serves all the rows. Without the clearing, the second row would go on
        // from the first one's "Ann" and end as "AnnAn".
        block().Text.clear();
        Type(c.keys);
        // PrintToString escapes control characters and bytes above 0x7F, so a failing row can be
        // read in the test's output.
        EXPECT_EQ(block().Text, c.text) << "keys " << ::testing::PrintToString(c.keys);
    }
}

// The limit is on the drawn width in pixels, not on the number of characters, so the test only
// brackets the length: more than 5 and fewer than 40 of a wide letter.
TEST_F(NameEntry, TypedNameStopsAtTheFieldWidth) {
    StartNameEntry();
    Type(std::string(40, 'W'));
    // A copy, because the text behind block() changes with the keys typed below.
    const std::string full = block().Text;
    EXPECT_LT(full.size(), 40u);
    EXPECT_GT(full.size(), 5u);
    EXPECT_LE(block().Int9, MaxNameWidth) << "the caret sits after a name of at most 144 pixels";
    Type("W");
    EXPECT_EQ(block().Text, full) << "a character that would make it wider is taken off again";
    // A full field must still take Backspace, and it must remove one character of the name, not
    // merely undo the refused one.
    Type("\b");
    EXPECT_EQ(block().Text, full.substr(0, full.size() - 1));
}

// Names are matched without regard to letter case, but a trailing space counts, so "Ann " is a new
// player. The stored name holds at most 20 characters and the match is made on the cut name: 21
// typed letters find the listed 20. A name of blanks alone is refused just as an empty one is.
TEST_F(NameEntry, EnterOnTypedNames) {
    // The letter i is narrow, so even 22 of them fit the field's pixel width. That makes it
    // possible to type a name longer than the 20 characters that are stored.
    const std::string twentyI(20, 'i');
    struct Case {
        const char* what;
        std::string typed;
        bool starts;        // the fade towards the level pack begins
        std::string player; // the current player afterwards
        std::vector<std::string> listed;
    } cases[] = {
        {"a new name", "Bob", true, "Bob", {"Ann", twentyI, "Bob"}},
        {"a listed name in other letter case", "aNN", true, "Ann", {"Ann", twentyI}},
        {"a trailing space makes another name", "Ann ", true, "Ann ", {"Ann", twentyI, "Ann "}},
        {"all blanks", "   ", false, "", {"Ann", twentyI}},
        {"empty", "", false, "", {"Ann", twentyI}},
        {"equal to a stored name once cut to 20", std::string(21, 'i'), true, twentyI, {"Ann", twentyI}},
        {"same, other case", std::string(22, 'I'), true, twentyI, {"Ann", twentyI}},
        {"a long new name is stored cut to 20",
         std::string(22, 'l'),
         true,
         std::string(20, 'l'),
         {"Ann", twentyI, std::string(20, 'l')}},
    };
    for (const Case& c : cases) {
        // The rows change the list, so each starts again from the same two players; otherwise a
        // "Bob" added by the first row would show up in all later ones.
        g().Players.clear();
        AddListedPlayer("Ann", 3);
        AddListedPlayer(twentyI, 2);
        // The blank and empty rows expect no current player. Without this reset the name chosen by
        // the row before would still stand there.
        g().Player = TPlayerRecord{};
        StartNameEntry();
        Type(c.typed);
        // If the field had stopped the typing early, the text might never pass 20 characters and
        // the rows about the cut would prove nothing.
        ASSERT_EQ(block().Text, c.typed) << c.what << ": the whole name fits the field";
        Key(13);
        // Var1 is 1 while the screen stays and 2 once its fade out has begun.
        EXPECT_EQ(block().Var1, c.starts ? 2 : 1) << c.what;
        if (c.starts) {
            // Var2 tells where the fade leads: 3 is the level pack, 1 the main menu. It is checked
            // only where a fade begins.
            EXPECT_EQ(block().Var2, 3) << c.what;
        }
        EXPECT_EQ(g().Player.Name, c.player) << c.what;
        EXPECT_EQ(ListedNames(), c.listed) << c.what;
    }
}

TEST_F(NameEntry, NewPlayerStartsAtTheBeginningAndGoesOnToTheLevelPack) {
    StartNameEntry();
    Type("Eve");
    Key(13);
    // Has to stop the test on failure, since the next line takes the first element of the list.
    ASSERT_EQ(g().Players.size(), 1u);
    const TPlayerRecord& p = g().Players[0];
    // The list and the current player must hold the same record in full, so the field checks below
    // stand for both.
    EXPECT_EQ(p, g().Player);
    EXPECT_EQ(p.Reserved, 0);
    EXPECT_EQ(p.Lives, 3);
    EXPECT_EQ(p.MaxStage, 1);
    EXPECT_EQ(p.MaxLevel, 1);
    EXPECT_EQ(p.Progress, (std::array<std::uint32_t, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(p.Difficulty, DL_NORMAL);
    EXPECT_EQ(p.Completed, 0);
    EXPECT_EQ(g().CursorKind, CK_NONE);
    // Enter only begins the fade; frames have to run before the screen changes. Afterwards the
    // name entry must be finished and the level pack not, so that just one of them is at work.
    ASSERT_TRUE(RunUntilScreen(ST_LEVELPACK));
    EXPECT_EQ(block().Finished, 1);
    EXPECT_EQ(w().LevelPack.eff.Finished, 0) << "the level pack has started";
}

// The list is full at nine. "Zed" matches none of the names A to I, so Enter would have to add a
// player, and the message window opens instead.
TEST_F(NameEntry, NinePlayersListedMakeNoTenth) {
    for (int i = 0; i < 9; ++i)
        AddListedPlayer(std::string(1, char('A' + i)), 1);
    StartNameEntry();
    Type("Zed");
    Key(13);
    EXPECT_EQ(g().Players.size(), 9u);
    EXPECT_TRUE(w().WinExists);
    EXPECT_EQ(w().CurWindow.NameVar, WN_UNABLETOCREATENEWPLAYER);
    EXPECT_EQ(block().Var1, 1) << "the screen stays for the list-full message";
}

TEST_F(NameEntry, EscGoesBackToTheMainMenu) {
    StartNameEntry();
    Key(27);
    EXPECT_EQ(block().Var1, 2);
    EXPECT_EQ(block().Var2, 1);
    // The fade has to end first, since the check below is about a finished screen and not about
    // one still fading.
    ASSERT_TRUE(h.RunUntil([&] { return block().Finished != 0; }, 100));
    Key('a');
    EXPECT_TRUE(block().Text.empty()) << "a finished screen takes no keys";
}

TEST_F(NameEntry, ClickOnAListedNameChoosesThatPlayer) {
    AddListedPlayer("Ann", 3);
    AddListedPlayer("Bob", 9);
    StartNameEntry();
    ASSERT_EQ(w().SavedNameEntries.size(), 2u);
    // A click carries no position of its own: it acts on what the pointer was last moved over, so
    // each Click needs a PointAt before it.
    PointAt(Centre(w().SavedNameEntries[1].NameRect));
    EXPECT_TRUE(w().SavedNameEntries[1].NameHovered);
    EXPECT_FALSE(w().SavedNameEntries[0].NameHovered);
    EXPECT_EQ(g().CursorKind, CK_HOVER);
    Click();
    EXPECT_EQ(g().Player.Name, "Bob");
    // The whole stored record becomes the current player, not just the name; the nine open stages
    // come with it.
    EXPECT_EQ(g().Player.MaxStage, 9);
    EXPECT_EQ(block().Var2, 3);
    ASSERT_TRUE(RunUntilScreen(ST_LEVELPACK));
}

// A point on the Right or Bottom line still hits, and one pixel further misses. Each row checks
// all three flags, so a point that lit a second button, or left the one from the row before lit,
// would fail too.
TEST_F(NameEntry, HoverEdgesOfTheButtonsAreInclusive) {
    AddListedPlayer("Ann", 3);
    StartNameEntry();
    const TRect enter = block().Rect1, back = block().Rect2, del = w().SavedNameEntries[0].DeleteRect;
    struct Case {
        TPoint p;
        bool enter, back, del;
    } cases[] = {
        {{enter.Left, enter.Top}, true, false, false},
        {{enter.Right, enter.Bottom}, true, false, false},
        {{enter.Right + 1, enter.Bottom}, false, false, false},
        {{back.Right, back.Bottom}, false, true, false},
        {{back.Left - 1, back.Top}, false, false, false},
        {{del.Right, del.Top}, false, false, true},
        {{del.Left, del.Bottom + 1}, false, false, false},
    };
    for (const Case& c : cases) {
        PointAt(c.p);
        EXPECT_EQ(block().StateFlag != 0, c.enter) << c.p.X << ", " << c.p.Y;
        EXPECT_EQ(block().StateFlag2 != 0, c.back) << c.p.X << ", " << c.p.Y;
        EXPECT_EQ(w().SavedNameEntries[0].DeleteHovered, c.del) << c.p.X << ", " << c.p.Y;
    }
}

TEST_F(NameEntry, ClickOnEnterAndBack) {
    StartNameEntry();
    Type("Kim");
    PointAt(Centre(block().Rect1));
    Click();
    EXPECT_EQ(g().Players.size(), 1u) << "the Enter button enters the typed name";
    EXPECT_EQ(block().Var2, 3);

    // The first click has already begun the way to the level pack, so Back needs a screen started
    // afresh, here with an empty list.
    g().Players.clear();
    StartNameEntry();
    PointAt(Centre(block().Rect2));
    Click();
    EXPECT_EQ(block().Var1, 2);
    EXPECT_EQ(block().Var2, 1) << "Back leads to the main menu";
}

TEST_F(NameEntry, DeleteButtonAsksAndTheBlockShrinks) {
    AddListedPlayer("Ann", 3);
    AddListedPlayer("Bob", 6);
    AddListedPlayer("Cid", 2);
    StartNameEntry();
    // Taken before the deletion, because the block is rebuilt with one row fewer and both values
    // change.
    const int oldTop = block().Int8, oldHeight = w().EnterNameSurface->Height();
    PointAt(Centre(w().SavedNameEntries[1].DeleteRect));
    EXPECT_TRUE(w().SavedNameEntries[1].DeleteHovered);
    Click();
    // The index counts from 0, so Bob, second in the list, is 1. It has to outlast the question,
    // as the deletion below is made with it.
    EXPECT_EQ(w().DeleteIndex, 1);
    EXPECT_EQ(w().CurWindow.NameVar, WN_AREYOUSUREDELETETHISPLAYER);
    EXPECT_EQ(g().Players.size(), 3u) << "the question decides";
    PointAt({795, 595});

    // The question's Yes: the player goes, the question closes over its darkened backdrop.
    w().DeletePlayer(w().DeleteIndex);
    w().CloseWindow(WN_AREYOUSUREDELETETHISPLAYER);
    EXPECT_EQ((std::vector<std::string>{g().Players[0].Name, g().Players[1].Name}),
              (std::vector<std::string>{"Ann", "Cid"}));
    ASSERT_EQ(w().SavedNameEntries.size(), 2u);
    EXPECT_EQ(w().SavedNameEntries[1].PlayerCopy.Name, "Cid");
    // A row is 46 pixels high. A centred block that loses one starts about 23 pixels lower and
    // ends as much higher, which is why its top is expected to grow.
    EXPECT_EQ(w().EnterNameSurface->Height(), oldHeight - 46) << "one row fewer";
    EXPECT_GT(block().Int8, oldTop) << "centred again";
    EXPECT_TRUE(block().Text.empty());

    PointAt({795, 595});
    // The first two points, 2 pixels above the old bottom and 3 below the old top, lie in the
    // strips that the smaller block no longer covers. Remains of the old block would show there,
    // and remains of the question's darkening at the others.
    const TSurface& shown = h.Form().DXDraw.Surface;
    const TSurface& backdrop = *w().EnterNameBackdrop;
    // Where the old block's bottom and Back button were, and far from the block.
    for (TPoint p : {TPoint{400, oldTop + oldHeight - 2}, TPoint{300, oldTop + 3}, TPoint{20, 20},
                     TPoint{780, 300}, TPoint{400, 590}})
        EXPECT_EQ(shown.Pixel(p.X, p.Y), backdrop.Pixel(p.X, p.Y))
            << p.X << ", " << p.Y << " shows the backdrop";
}

TEST_F(NameEntry, BackdropComesBackUndarkenedAfterADialog) {
    AddListedPlayer("Ann", 3);
    StartNameEntry();
    // A copy, not a reference: if the dialog darkened the stored backdrop itself, the screen would
    // match it and the comparison below would miss the fault.
    const TSurface backdrop = *w().EnterNameBackdrop;
    w().DisplayWindow(WN_UNABLETOCREATENEWPLAYER, true);
    // Gives the dialog frames in which to appear before it is closed.
    h.RunFor(2);
    w().CloseWindow(WN_UNABLETOCREATENEWPLAYER); // puts back the darkened copy, then the block
    const TSurface& shown = h.Form().DXDraw.Surface;
    const int x = block().Int7, y = block().Int8;
    const int bw = w().EnterNameSurface->Width(), bh = w().EnterNameSurface->Height();
    int differing = 0;
    // Samples every seventh pixel both ways, about one in 49, which is enough for a darkening that
    // covers whole areas.
    for (int py = 0; py < FrameHeight; py += 7)
        for (int px = 0; px < FrameWidth; px += 7) {
            const bool inBlock = px >= x && px < x + bw && py >= y && py < y + bh;
            // The cups are drawn outside the block, to the left of it, so this strip differs from
            // the backdrop with good reason and is left out.
            const bool nearCups = px >= x - 170 && px < x && py >= y && py < y + bh;
            if (!inBlock && !nearCups && shown.Pixel(px, py) != backdrop.Pixel(px, py)) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

TEST_F(NameEntry, TypedNameWithASavedGameAsksAsAClickDoes) {
    // Sam's game, captured at its first figure and kept in the saved-games list.
    AddListedPlayer("Sam", 1);
    g().Player = g().Players[0];
    h.BeginGame(1);
    // A hint box may or may not come up before the figure, so the wait ends at either and its
    // result is not checked; the asserted wait follows once the box is out of the way.
    h.RunUntil([&] { return g().HintBox.Active != 0 || h.FigureFalling(); }, 500);
    h.PassTheHintBox();
    ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 500));
    ASSERT_EQ(g().SavedGame.Valid, 1);
    // Moves the captured game from the area into the list, so that the rows below can set the two
    // independently.
    g().SavedGames = {g().SavedGame};
    g().SavedGame = TSavedGameRecord{};

    struct Case {
        const char* what;
        bool listed;        // the list holds Sam's game
        std::uint8_t valid; // what the saved-game area holds for Sam meanwhile
        bool asks;          // the continue question, not the way to the level pack
    } cases[] = {
        {"a saved game in the list", true, 0, true},
        {"only a dead game in the area (after a game over)", false, 0, false},
        {"a game in the area that the list no longer has (declined)", false, 1, false},
    };
    // A copy, since the rows overwrite the list and the second one empties it.
    const std::vector<TSavedGameRecord> list = g().SavedGames;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g().SavedGames = c.listed ? list : std::vector<TSavedGameRecord>{};
        g().SavedGame = list[0];
        // Set anew in each row, because the row that asks leaves a valid game behind in the area.
        // That row starts from 0, so the 1 found after Enter can only have come from the list.
        g().SavedGame.Valid = c.valid;
        StartNameEntry();
        Type("sAM");
        Key(13);
        EXPECT_EQ(g().Player.Name, "Sam");
        if (c.asks) {
            EXPECT_EQ(w().CurWindow.NameVar, WN_CONTINUESAVEDGAME);
            EXPECT_EQ(block().Var1, 1) << "the screen waits for the answer";
            EXPECT_EQ(g().SavedGame.Valid, 1) << "the listed game is in the area for the answer's Yes";
        } else {
            EXPECT_EQ(block().Var2, 3);
            ASSERT_TRUE(RunUntilScreen(ST_LEVELPACK));
        }
        EXPECT_NE(g().ScreenType, ST_GAME) << "never straight into a game";
        // The question is still open after the first row and would otherwise stand over the next
        // row's screen.
        if (w().WinExists) w().CloseWindow(w().CurWindow.NameVar);
    }
}

TEST_F(NameEntry, StoredStageCountOutOfRangeIsLoggedBeforeItPicksCups) {
    AddListedPlayer("Big", 255);
    AddListedPlayer("Nil", 0);
    // Both entries are announced before the screen starts, as starting it is what writes them.
    h.ExpectLogEntry("CreateAndStartEnterNameBlock, Big, MaxStage: 255");
    h.ExpectLogEntry("CreateAndStartEnterNameBlock, Nil, MaxStage: 0");
    StartNameEntry();
    ASSERT_EQ(w().AwardCups.size(), 2u);
    // 255 counts as 16, and 15 = 3 * 4 + 3 gives three large and three small cups. The 0 of the
    // other player counts as 1 and gives none.
    EXPECT_EQ(w().AwardCups[0].size(), 6u) << "the cups of sixteen open stages";
    EXPECT_TRUE(w().AwardCups[1].empty());
}

TEST_F(NameEntry, CupsSitLeftOfTheirNameRow) {
    AddListedPlayer("Sue", 3); // two small cups, no large one
    AddListedPlayer("Tom", 6); // a large cup and a small green one
    AddListedPlayer("Una", 16, true);
    StartNameEntry();
    const TRect sue = w().SavedNameEntries[0].NameRect, tom = w().SavedNameEntries[1].NameRect;
    const auto& cups = w().AwardCups;
    ASSERT_EQ(cups[0].size(), 2u);
    // Cups run leftwards from the name: small ones are 40 by 40 and 26 pixels apart, large ones 70
    // by 50 and 38 apart. With no large cup the first small one starts 75 left of the name; behind
    // Tom's one large cup it starts 65 + 26 = 91 left. Una's fourth large cup is at 70 + 3 * 38 =
    // 184.
    EXPECT_EQ(cups[0][0].Rect, Bounds(sue.Left - 75, sue.Top - 6, 40, 40));
    EXPECT_EQ(cups[0][1].Rect, Bounds(sue.Left - 75 - 26, sue.Top - 6, 40, 40));
    ASSERT_EQ(cups[1].size(), 2u);
    EXPECT_EQ(cups[1][0].Rect, Bounds(tom.Left - 70, tom.Top - 17, 70, 50));
    EXPECT_EQ(cups[1][1].Rect, Bounds(tom.Left - 65 - 26, tom.Top - 6, 40, 40));
    ASSERT_EQ(cups[2].size(), 4u);
    EXPECT_EQ(cups[2][3].Rect.Left, w().SavedNameEntries[2].NameRect.Left - 70 - 3 * 38);

    // A cup is hovered by its inner rectangle only.
    const TRect& large = cups[1][0].Rect;
    // The inner rectangle of a large cup begins 17 pixels in from its left side: 17 hits, and 16
    // misses although it is well inside the drawn picture.
    PointAt({large.Left + 17, large.Top + 6});
    EXPECT_TRUE(w().AwardCups[1][0].Hovered);
    PointAt({large.Left + 16, large.Top + 20});
    EXPECT_FALSE(w().AwardCups[1][0].Hovered);
}

// Compares nothing itself; it saves two pictures to be looked at, one with a name row under the
// pointer and one with a delete button.
TEST_F(NameEntry, FrameWithThreePlayersAndTheirCups) {
    AddListedPlayer("Ann", 16, true);
    AddListedPlayer("Bob", 7);
    AddListedPlayer("Cid", 3);
    StartNameEntry();
    Type("Dan");
    PointAt(Centre(w().SavedNameEntries[1].NameRect));
    h.SaveFrame("name-entry-three-players");
    PointAt(Centre(w().SavedNameEntries[2].DeleteRect));
    h.SaveFrame("name-entry-delete-hovered");
}

} // namespace
