// The options file "config.txt": one "name=value" item per line, kept whole in OptionLines.
#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>

#include "core/CommonUnit.h"
#include "core/Guarded.h"
#include "platform/Files.h"
#include "windows/GameWindowsUnit.h"

namespace {

// Keeps the options file in memory as lines and moves values between those lines and the game's
// fields. Items are found by name and changed in place, so headings, blank lines and items the
// game does not know survive a save. LoadGameOptions must run first: until it sets
// OptionLinesLoaded, each read or write of an item throws inside its guard. Writing an item
// changes only the memory copy; SaveGameOptions brings the items up to date and then writes the
// lines to disk.
const char* const OptionsFileName = "config.txt";

// Written as a new "config.txt" when there is none.
const TStringList BuiltInOptionLines = {
    "[= Game Options =]",
    "",
    "FullScreen=True",
    "ColorDepth=default",
    "PauseTime=200",
    "MusicVolume=60",
    "SoundEffectsVolume=80",
    "CurPlayer=",
    "",
    "[= Sound System =]",
    "",
    "BackgroundMusic=sands-jass.it",
    "RhombXRhomb=\\Sound\\bump4b.ogg",
    "RhombExplosion=\\Sound\\wood1f.ogg",
    "BombExplosion=\\Sound\\explosive2.wav",
    "Glow=\\Sound\\glow.ogg",
    "RhombBlockMoveUp=\\Sound\\moveup3.ogg",
    "Saw=\\Sound\\saw2.ogg",
};

// Spaces and control characters, as the old string trim saw them.
bool IsBlank(char ch) {
    // Without the cast, bytes from 128 up would be negative where char is signed and would count
    // as blanks.
    return static_cast<unsigned char>(ch) <= ' ';
}

std::string Trim(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    // For text that is all blanks first has already reached last, so this loop does not run and
    // the result is empty.
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string UpperCase(std::string text) {
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    return text;
}

// A heading such as "[= Game Options =]" holds an equals sign too, hence the bracket test.
bool IsItemLine(const std::string& line) {
    return line.find('=') != std::string::npos && line.find('[') == std::string::npos;
}

bool IsItemNamed(const std::string& line, const std::string& name) {
    // The name ends at the first equals sign and is compared with case: " MusicVolume = 60"
    // matches "MusicVolume", but "musicvolume=60" does not.
    return IsItemLine(line) && Trim(line.substr(0, line.find('='))) == name;
}

std::string ItemValue(const std::string& line) {
    // Only the first equals sign separates, so "A=b=c" has the value "b=c".
    return Trim(line.substr(line.find('=') + 1));
}

// A dot after the last path separator, as the old file-extension test reads a name.
bool HasFileExtension(const std::string& value) {
    std::size_t dot = value.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::size_t separator = value.find_last_of("\\/:");
    // "\Sound\glow.ogg" counts as a file name; "a.b\c" does not, as its dot lies before the
    // separator.
    return separator == std::string::npos || dot > separator;
}

// A volume in percent: anything but a whole number gives the default, and the number is kept
// within 0..100 (below 0 the old byte would have wrapped round to a loud volume).
std::uint8_t ReadVolume(const std::string& text, std::uint8_t defaultVolume) {
    long long value = 0;
    if (!TCommon::ParseWholeNumber(text, value)) return defaultVolume;
    // Clamped while still a wide number, before the cast to a byte: "150" gives 100 and "-5" gives
    // 0, while "6x" or an empty text has already given the default.
    return std::uint8_t(std::clamp<long long>(value, 0, 100));
}

bool IsText(const std::string& value, const char* word) {
    // Only the value is folded, so word must be passed in upper case.
    return UpperCase(value) == word;
}

const char* BoolText(bool on) {
    return on ? "True" : "False";
}

TWinOperation& Windows() {
    // Throwing lets the guard around loading or saving report the failure instead of following a
    // null pointer.
    if (!WinOperation) throw std::logic_error("the game windows object does not exist");
    return *WinOperation;
}

} // namespace

// Accepts one optional sign followed by digits and nothing else, not even spaces. The caller's
// value is written only on success.
bool TCommon::ParseWholeNumber(const std::string& text, long long& value) {
    // The cap stops overflow: ten times it plus 9 still fits in a long long, so a digit string of
    // any length ends at the cap, with its sign kept.
    constexpr long long Saturated = 1'000'000'000'000'000LL;
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Catches both an empty text and a sign with no digits.
    if (i == text.size()) return false;
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), Saturated);
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

void TCommon::GetWriteOptionsItem(const std::string& name, const std::string& newValue, std::string& value,
                                  int mode) {
    auto logName = [&] { return "GetWriteOptionsItem, ItemNAme: " + name + ", NewVal: " + newValue; };
    Guarded(*this, logName, [&] {
        // Cleared before anything can throw, so a failed read hands back an empty text.
        value.clear();
        if (!OptionLinesLoaded) throw std::logic_error("the options are not loaded");
        if (mode == OPT_READ) {
            value = ReadOptionsText(name);
            // A value that names a file reads as empty while the file is missing, so that a
            // sound without its file stays silent.
            if (HasFileExtension(value) && !FileExists(ResolvePath(AppPath, value))) value.clear();
        } else if (mode == OPT_WRITE) {
            bool found = false;
            for (std::string& line : OptionLines) {
                // The loop does not stop at a match, so repeated items all get the new value; a
                // read uses the first of them.
                if (!IsItemNamed(line, name)) continue;
                // What stands up to the equals sign is kept and the rest replaced: "MusicVolume =
                // 60" with "45" becomes "MusicVolume =45".
                line = line.substr(0, line.find('=') + 1) + newValue;
                found = true;
            }
            if (!found) OptionLines.push_back(name + "=" + newValue);
        }
    });
}

// Gives the plain value without the file test that ReadOptionsItem goes through. An absent item
// and one with no value both read as empty.
std::string TCommon::ReadOptionsText(const std::string& name) const {
    auto item = std::find_if(OptionLines.begin(), OptionLines.end(),
                             [&](const std::string& line) { return IsItemNamed(line, name); });
    return item == OptionLines.end() ? std::string() : ItemValue(*item);
}

std::string TCommon::ReadOptionsItem(const std::string& name) {
    std::string value;
    GetWriteOptionsItem(name, "", value, OPT_READ);
    return value;
}

void TCommon::WriteOptionsItem(const std::string& name, const std::string& newValue) {
    std::string unused;
    GetWriteOptionsItem(name, newValue, unused, OPT_WRITE);
}

void TCommon::LoadGameOptions() {
    Guarded(*this, "LoadGameOptions", [&] {
        OptionLines.clear();
        // Must be set before the reads below, which would otherwise throw.
        OptionLinesLoaded = true;
        std::string path = ResolvePath(AppPath, OptionsFileName);
        if (FileExists(path)) {
            OptionLines = ReadTextLines(path);
        } else {
            OptionLines = BuiltInOptionLines;
            WriteTextLinesAtomic(path, OptionLines);
        }

        CurPlayer = ReadOptionsItem("CurPlayer").substr(0, CurPlayerLength);
        // The form of the test decides the default: "not FALSE" leaves an absent item on, as here
        // and for KeyboardControl and FullScreen, while "is TRUE" leaves MouseControl and ShowHelp
        // off.
        ShowPrefWindow = !IsText(ReadOptionsItem("ShowPrefWindow"), "FALSE");
        KeyboardControl = !IsText(ReadOptionsItem("KeyboardControl"), "FALSE");
        MouseControl = IsText(ReadOptionsItem("MouseControl"), "TRUE");
        MusicVolume = ReadVolume(ReadOptionsItem("MusicVolume"), 60);
        SoundEffectsVolume = ReadVolume(ReadOptionsItem("SoundEffectsVolume"), 80);
        FullScreen = !IsText(ReadOptionsItem("FullScreen"), "FALSE");
        Windows().Help.ShowHelp = IsText(ReadOptionsItem("ShowHelp"), "TRUE");
        ColorDepth = UpperCase(ReadOptionsItem("ColorDepth")).substr(0, ColorDepthLength);
    });
}

void TCommon::SaveGameOptions() {
    Guarded(*this, "SaveGameOptions", [&] {
        WriteOptionsItem("FullScreen", BoolText(FullScreen));
        WriteOptionsItem("ShowHelp", BoolText(Windows().Help.ShowHelp));
        WriteOptionsItem("ColorDepth", ColorDepth);
        WriteOptionsItem("CurPlayer", CurPlayer);
        WriteOptionsItem("MusicVolume", std::to_string(MusicVolume));
        WriteOptionsItem("SoundEffectsVolume", std::to_string(SoundEffectsVolume));
        WriteOptionsItem("CurPlayer", Player.Name); // the stored value is the current player's
        WriteOptionsItem("ShowPrefWindow", BoolText(ShowPrefWindow));
        WriteOptionsItem("KeyboardControl", BoolText(KeyboardControl));
        WriteOptionsItem("MouseControl", BoolText(MouseControl));
        // Written last, so an exception on the way here leaves the file on disk untouched.
        WriteTextLinesAtomic(ResolvePath(AppPath, OptionsFileName), OptionLines);
    });
}
