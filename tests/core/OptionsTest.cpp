/*
 * Checks how config.txt is read into the game's options and written back. Loading splits the file
 * into lines, takes each option from its item by that option's own rule, and makes the file from
 * built-in lines when there is none. Saving puts the current values into those lines and writes
 * them out, leaving other lines as they were. The help switch is kept in the windows object rather
 * than the game, so loading and saving also need the global pointer to that object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CommonUnit.h"
#include "platform/Files.h"
#include "support/GameGlobals.h"
#include "support/TempFolder.h"
#include "windows/GameWindowsUnit.h"

namespace {

// Has no items for ShowHelp, ShowPrefWindow, KeyboardControl and MouseControl. Their values then
// come from the defaults, and the first save has to append them.
const std::string BuiltInFile = "[= Game Options =]\r\n"
                                "\r\n"
                                "FullScreen=True\r\n"
                                "ColorDepth=default\r\n"
                                "PauseTime=200\r\n"
                                "MusicVolume=60\r\n"
                                "SoundEffectsVolume=80\r\n"
                                "CurPlayer=\r\n"
                                "\r\n"
                                "[= Sound System =]\r\n"
                                "\r\n"
                                "BackgroundMusic=sands-jass.it\r\n"
                                "RhombXRhomb=\\Sound\\bump4b.ogg\r\n"
                                "RhombExplosion=\\Sound\\wood1f.ogg\r\n"
                                "BombExplosion=\\Sound\\explosive2.wav\r\n"
                                "Glow=\\Sound\\glow.ogg\r\n"
                                "RhombBlockMoveUp=\\Sound\\moveup3.ogg\r\n"
                                "Saw=\\Sound\\saw2.ogg\r\n";

// A program folder, the game windows object (it keeps the help switch) and a fresh game object.
class OptionsTest : public ::testing::Test {
  protected:
    // Runs after the members are constructed, so the folder and the global windows object are in
    // place before the game is made.
    void SetUp() override { common = std::make_unique<TCommon>(); }

    void Load(const std::string& fileText) {
        folder.Write("config.txt", fileText);
        common->LoadGameOptions();
    }
    // The error log, so that a test can see what was reported.
    void OpenLog() { common->OpenErrorLog(); }
    // Whether an entry was made under message (as the log keeps it: its first 50 characters).
    bool Logged(const std::string& message) const {
        // Only the end of the line is compared, so whatever the log puts before the arrow does not
        // matter.
        for (const std::string& line : common->ErrorLines)
            if (line.ends_with(" -> " + message.substr(0, 50))) return true;
        return false;
    }

    TempAppFolder folder;
    TWinOperation windows;
    TGameGlobals globals_{&windows};
    // Declared last and so destroyed first, while the windows object and the folder still exist.
    std::unique_ptr<TCommon> common;
};

// The option fields after loading; the initial values are the ones an empty file gives.
struct Options {
    // A case names only the fields that differ from these. The others keep their values and are
    // compared as well, so a case also shows that its item disturbs no other option.
    const char* curPlayer = "";
    int musicVolume = 60;
    int soundEffectsVolume = 80;
    bool fullScreen = true;
    const char* colorDepth = "";
    bool showHelp = false;
    bool showPrefWindow = true;
    bool keyboardControl = true;
    bool mouseControl = false;
};

struct LoadCase {
    const char* label;
    std::string fileText;
    Options expected;
    // Needed for player names with a dot, which are accepted only when a file of that name exists.
    std::vector<std::string> otherFiles = {}; // made in the program folder first
};

// Volumes are limited to 0 to 100, so 150 becomes 100 and -20 becomes 0. Text that is not a whole
// number, such as "loud" or "80.0", gives the default of 60 or 80 instead.
TEST_F(OptionsTest, ReadsEachOptionByItsRule) {
    // A switch leaves its default only for the one word that reverses it, in any case of letters:
    // FullScreen, on by default, ignores "no" and goes off with "fAlSe", while MouseControl, off
    // by default, ignores "yes" and needs "true". Item names, in contrast, must match in case.
    const LoadCase cases[] = {
        {"empty file", "", {}},
        {"the built-in file", BuiltInFile, {.colorDepth = "DEFAULT"}},
        {"volume above 100", "MusicVolume=150", {.musicVolume = 100}},
        {"volume not a number", "MusicVolume=loud", {}},
        {"volume empty", "SoundEffectsVolume=", {}},
        {"volumes at both ends",
         "MusicVolume=0\r\nSoundEffectsVolume=100",
         {.musicVolume = 0, .soundEffectsVolume = 100}},
        {"negative volume",
         "MusicVolume=-20\r\nSoundEffectsVolume=-1",
         {.musicVolume = 0, .soundEffectsVolume = 0}},
        {"volume with a fraction", "MusicVolume=80.0", {}},
        {"full screen no is still on", "FullScreen=no", {}},
        {"full screen off in any case", "FullScreen=fAlSe", {.fullScreen = false}},
        {"mouse control yes is still off", "MouseControl=yes", {}},
        {"mouse control on in any case", "MouseControl=true", {.mouseControl = true}},
        {"help on", "ShowHelp=TRUE", {.showHelp = true}},
        {"help 1 is off", "ShowHelp=1", {}},
        {"keyboard and dialog off",
         "KeyboardControl=False\r\nShowPrefWindow=FALSE",
         {.showPrefWindow = false, .keyboardControl = false}},
        {"name in another case is not the option", "musicvolume=20\r\nFULLSCREEN=False", {}},
        {"the first of two items", "MusicVolume=20\r\nMusicVolume=90", {.musicVolume = 20}},
        {"a bracket anywhere: no item",
         "[MusicVolume=20\r\nSoundEffectsVolume=2[0\r\nFullScreen=False [x]",
         {}},
        {"headings are no items", "[= Game Options =]\r\nMusicVolume=30", {.musicVolume = 30}},
        {"spaces and tabs around name and value",
         "  MusicVolume \t=  40  \r\n\tFullScreen = False",
         {.musicVolume = 40, .fullScreen = false}},
        {"value after the first equals sign", "CurPlayer==Ann", {.curPlayer = "=Ann"}},
        {"player name cut to 20",
         "CurPlayer=ABCDEFGHIJKLMNOPQRSTUVWXYZ",
         {.curPlayer = "ABCDEFGHIJKLMNOPQRST"}},
        {"dotted player name without such a file", "CurPlayer=J.R", {}},
        {"dotted player name with such a file", "CurPlayer=J.R", {.curPlayer = "J.R"}, {"J.R"}},
        {"colour depth upper-cased", "ColorDepth=default", {.colorDepth = "DEFAULT"}},
        {"colour depth number", "ColorDepth=32", {.colorDepth = "32"}},
        {"colour depth cut to 10", "ColorDepth=abcdefghijklmn", {.colorDepth = "ABCDEFGHIJ"}},
        {"line feeds only", "MusicVolume=45\nMouseControl=True\n", {.musicVolume = 45, .mouseControl = true}},
        {"carriage returns only",
         "MusicVolume=45\rMouseControl=True\r",
         {.musicVolume = 45, .mouseControl = true}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A folder for each case, so that a file made for one, such as J.R, is not found by the
        // next.
        TempAppFolder caseFolder;
        for (const std::string& name : c.otherFiles)
            caseFolder.Write(name, "x");
        caseFolder.Write("config.txt", c.fileText);
        TCommon fresh{};
        // Starts at the opposite of the expected value, so the check below passes only if loading
        // really sets the switch, even when the file has no item for it.
        windows.Help.ShowHelp = !c.expected.showHelp;
        fresh.LoadGameOptions();
        EXPECT_EQ(fresh.CurPlayer, c.expected.curPlayer);
        EXPECT_EQ(fresh.MusicVolume, c.expected.musicVolume);
        EXPECT_EQ(fresh.SoundEffectsVolume, c.expected.soundEffectsVolume);
        EXPECT_EQ(fresh.FullScreen, c.expected.fullScreen);
        EXPECT_EQ(fresh.ColorDepth, c.expected.colorDepth);
        EXPECT_EQ(windows.Help.ShowHelp, c.expected.showHelp);
        EXPECT_EQ(fresh.ShowPrefWindow, c.expected.showPrefWindow);
        EXPECT_EQ(fresh.KeyboardControl, c.expected.keyboardControl);
        EXPECT_EQ(fresh.MouseControl, c.expected.mouseControl);
        EXPECT_EQ(caseFolder.Read("config.txt"), c.fileText) << "loading never writes an existing file";
    }
}

TEST_F(OptionsTest, MissingFileIsMadeFromTheBuiltInLines) {
    common->LoadGameOptions();
    EXPECT_EQ(folder.Read("config.txt"), BuiltInFile);
    // Blank lines and headings count too; they are kept so that saving can write them back.
    EXPECT_EQ(common->OptionLines.size(), 18u);
    // First start: the preferences dialog, keyboard steering only, help off, full screen.
    EXPECT_TRUE(common->ShowPrefWindow);
    EXPECT_TRUE(common->KeyboardControl);
    EXPECT_FALSE(common->MouseControl);
    EXPECT_FALSE(windows.Help.ShowHelp);
    EXPECT_TRUE(common->FullScreen);
    // Upper-cased in memory only: the file just made still says "default" until the options are
    // saved.
    EXPECT_EQ(common->ColorDepth, "DEFAULT");
    EXPECT_EQ(common->MusicVolume, 60);
    EXPECT_EQ(common->SoundEffectsVolume, 80);
    EXPECT_EQ(common->CurPlayer, "");
}

TEST_F(OptionsTest, SoundItemsNameTheirFilesOnlyWhenTheFilesExist) {
    folder.Write("Sound/glow.ogg", "x");
    folder.Write("Sound/BUMP4B.OGG", "x"); // case does not matter
    // A sound item reads as empty when its file is missing, just like an item that does not exist.
    // Saw is in the lines but has no file here, and BombExplosion2 is in no line at all. PauseTime
    // is not a sound, so its text comes back without a search for a file.
    common->LoadGameOptions();
    EXPECT_EQ(common->ReadOptionsItem("Glow"), "\\Sound\\glow.ogg");
    EXPECT_EQ(common->ReadOptionsItem("Saw"), "");
    EXPECT_EQ(common->ReadOptionsItem("BackgroundMusic"), "");
    EXPECT_EQ(common->ReadOptionsItem("BombExplosion2"), "");
    EXPECT_EQ(common->ReadOptionsItem("PauseTime"), "200");
    // The answer is the text from the option line, not the spelling of the file found on disk.
    EXPECT_EQ(common->ReadOptionsItem("RhombXRhomb"), "\\Sound\\bump4b.ogg");
}

TEST_F(OptionsTest, PreferencesConfirmedOnTheFirstStartAppendTheMissingItems) {
    common->LoadGameOptions();
    common->ShowPrefWindow = false; // what the dialog's OK leaves
    common->SaveGameOptions();
    std::string expected = BuiltInFile;
    // 18 is the length of "ColorDepth=default". Saving writes the upper-cased value that loading
    // left in memory.
    expected.replace(expected.find("ColorDepth=default"), 18, "ColorDepth=DEFAULT");
    expected += "ShowHelp=False\r\nShowPrefWindow=False\r\nKeyboardControl=True\r\nMouseControl=False\r\n";
    EXPECT_EQ(folder.Read("config.txt"), expected);

    // Closing later, after the display ran full screen at the desktop's depth.
    common->ColorDepth = "32";
    common->SaveGameOptions();
    // The line breaks on both sides make this match a whole line, so a longer value that begins
    // with 32 would not pass.
    EXPECT_NE(folder.Read("config.txt").find("\r\nColorDepth=32\r\n"), std::string::npos);
}

struct SaveCase {
    const char* label;
    std::string fileText;
    // Applied between loading and saving; a plain function pointer is enough because the lambdas
    // capture nothing.
    void (*change)(TCommon&);
    std::string expectedText;
};

// The saved options without MusicVolume and CurPlayer. Each case places those two itself or leaves
// them out to see them appended.
const char* const Rest = "FullScreen=True\r\nShowHelp=False\r\nColorDepth=\r\nSoundEffectsVolume=80\r\n"
                         "ShowPrefWindow=True\r\nKeyboardControl=True\r\nMouseControl=False\r\n";

// An existing item keeps its place and the text before its equals sign; only what follows is
// replaced, in every item of that name. Options without an item are appended in a fixed order, in
// which CurPlayer comes before MusicVolume. Lines that are not saved options keep their text,
// including the spaces in "PauseTime= 250 ".
TEST_F(OptionsTest, SavingRewritesTheItemsInPlace) {
    const SaveCase cases[] = {
        {"both items of one name are written", "MusicVolume=20\r\nMusicVolume=90\r\n" + std::string(Rest),
         [](TCommon& c) { c.MusicVolume = 35; },
         "MusicVolume=35\r\nMusicVolume=35\r\n" + std::string(Rest) + "CurPlayer=\r\n"},
        {"the name keeps its spaces, the value follows the equals sign",
         "  MusicVolume  =  40  \r\n" + std::string(Rest), [](TCommon&) {},
         "  MusicVolume  =40\r\n" + std::string(Rest) + "CurPlayer=\r\n"},
        {"a name in another case stays and a correct item is appended",
         "musicvolume=20\r\n" + std::string(Rest), [](TCommon&) {},
         "musicvolume=20\r\n" + std::string(Rest) + "CurPlayer=\r\nMusicVolume=60\r\n"},
        {"the current player's name decides the stored player",
         "CurPlayer=Old\r\nMusicVolume=60\r\n" + std::string(Rest), [](TCommon& c) { c.Player.Name = "Ann"; },
         "CurPlayer=Ann\r\nMusicVolume=60\r\n" + std::string(Rest)},
        {"headings, pause and sounds keep their text",
         "[= Game Options =]\r\n\r\nPauseTime= 250 \r\nGlow=\\Sound\\none.ogg\r\n[x=1]\r\n", [](TCommon&) {},
         "[= Game Options =]\r\n\r\nPauseTime= 250 \r\nGlow=\\Sound\\none.ogg\r\n[x=1]\r\n"
         "FullScreen=True\r\nShowHelp=False\r\nColorDepth=\r\nCurPlayer=\r\nMusicVolume=60\r\n"
         "SoundEffectsVolume=80\r\nShowPrefWindow=True\r\nKeyboardControl=True\r\nMouseControl=False\r\n"},
        {"changed settings", "FullScreen=True\r\nShowHelp=False\r\nMouseControl=False\r\n",
         [](TCommon& c) {
             c.FullScreen = false;
             // The switch is not a member of the game passed in, so it has to be reached through
             // the global.
             WinOperation->Help.ShowHelp = true;
             c.MouseControl = true;
             c.KeyboardControl = false;
             c.ColorDepth = "16";
         },
         "FullScreen=False\r\nShowHelp=True\r\nMouseControl=True\r\nColorDepth=16\r\nCurPlayer=\r\n"
         "MusicVolume=60\r\nSoundEffectsVolume=80\r\nShowPrefWindow=True\r\nKeyboardControl=False\r\n"},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.label);
        TempAppFolder caseFolder;
        caseFolder.Write("config.txt", c.fileText);
        TCommon fresh{};
        // Loading sets the help switch anew, so the one windows object can serve all cases.
        fresh.LoadGameOptions();
        c.change(fresh);
        fresh.SaveGameOptions();
        EXPECT_EQ(caseFolder.Read("config.txt"), c.expectedText);
        // Saving must not leave a second file, such as a temporary copy, in the program folder.
        EXPECT_EQ(caseFolder.List(), std::vector<std::string>{"config.txt"});
    }
}

TEST_F(OptionsTest, WritingAnItemChangesOnlyTheLines) {
    Load("Glow=\\Sound\\glow.ogg\r\n");
    std::string value = "untouched";
    common->GetWriteOptionsItem("Volume", "7", value, TCommon::OPT_WRITE);
    // Glow is replaced in its line, although no such sound file exists, while Volume, which had no
    // line, went to the end. The file on disk stays as it was, since only SaveGameOptions writes
    // it.
    common->GetWriteOptionsItem("Glow", "\\Sound\\other.ogg", value, TCommon::OPT_WRITE);
    EXPECT_EQ(common->OptionLines, (TStringList{"Glow=\\Sound\\other.ogg", "Volume=7"}));
    EXPECT_EQ(folder.Read("config.txt"), "Glow=\\Sound\\glow.ogg\r\n");
    common->GetWriteOptionsItem("Volume", "", value, TCommon::OPT_READ);
    EXPECT_EQ(value, "7");
}

TEST_F(OptionsTest, FailuresAreLoggedUnderTheOperationsName) {
    OpenLog();
    // Before the options are loaded there are no lines to read from or write to.
    std::string value = "x";
    common->GetWriteOptionsItem("MusicVolume", "70", value, TCommon::OPT_WRITE);
    // The first 50 characters end at "NewVal", so the 70 itself is not compared. The failed call
    // has also emptied value, which held "x" before.
    EXPECT_TRUE(Logged("GetWriteOptionsItem, ItemNAme: MusicVolume, NewVal: 70"));
    EXPECT_EQ(value, "");

    // A read-only file is not replaced.
    Load("MusicVolume=60\r\n");
    // Set only after Load, which has to write the file itself. The volume of 10 differs from the
    // stored 60, so a file that was replaced after all would show.
    SetFileReadOnly(folder.Path("config.txt"), true);
    common->MusicVolume = 10;
    common->SaveGameOptions();
    EXPECT_TRUE(Logged("SaveGameOptions"));
    EXPECT_EQ(folder.Read("config.txt"), "MusicVolume=60\r\n");
}

TEST_F(OptionsTest, LoadingStopsAtAFailureAndKeepsWhatItParsed) {
    WinOperation = nullptr; // the help switch has nowhere to go
    OpenLog();
    // The file does not mention ShowHelp, yet loading still sets the switch and fails there. The
    // volume and full screen were taken before that point and are kept.
    Load("MusicVolume=10\r\nFullScreen=False\r\nColorDepth=32\r\n");
    EXPECT_TRUE(Logged("LoadGameOptions"));
    EXPECT_EQ(common->MusicVolume, 10);
    EXPECT_FALSE(common->FullScreen);
    EXPECT_EQ(common->ColorDepth, ""); // parsed after the help switch
}

} // namespace
