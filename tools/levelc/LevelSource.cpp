/*
 * Compiles the text of level sources into level records, and writes a board back as source rows.
 * CompileLevels feeds the sources in order to a single TCompiler, which walks the lines and sends
 * fields and board cells to the record current_ points at. A main level stays open until the next
 * "level" line or the end of its source; its counts and add levels are checked then, because they
 * depend on the records behind it. Errors are collected instead of stopping the run, so the
 * records count only when Errors is empty.
 */
#include "tools/levelc/LevelSource.h"

#include "core/CommonUnit.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

namespace {

constexpr int FirstRhombRow = 2;

// Serves both directions: ReadBoardRow looks up by Symbol, BoardToSourceRows by Kind. Both must
// stay unique, since the lookups run on after a match and the last would win.
struct TKindChar {
    char Symbol;
    std::uint8_t Kind;
    bool NeedsColour;
};
constexpr TKindChar KindChars[] = {
    {' ', RT_NORMAL, true}, {'*', RT_BOMB, true}, {'@', RT_TRG, true},      {'#', RT_ARMOURED, true},
    {'=', RT_SOLID, false}, {'m', RT_MTT, false}, {'x', RT_MTTBOMB, false}, {'p', RT_PROTECTOR, true},
};
constexpr char ColourChars[] = "-rbgyw"; // index = colour value

std::vector<std::string> SplitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Records is a growing vector, so the open main level is kept as an index and current_ is taken
// anew after each append; a pointer kept over an append could dangle.
class TCompiler {
  public:
    explicit TCompiler(TCompiledLevels& out) : out_(out) {}

    // mainCount_ carries over to the next source, but the open level does not: if the first source
    // holds five main levels, the second must begin with "level 2.1" and can't begin with "add".
    void Compile(const TLevelSource& source) {
        file_ = source.Name;
        std::istringstream in(source.Text);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) {
            // main.cpp reads the sources in binary, so CRLF ends arrive here. In a board row the
            // '\r' would count as a character and make a full row 63 long.
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            line_ = int(i) + 1;
            auto words = SplitWords(lines[i]);
            if (words.empty() || words[0][0] == ';') continue;
            const std::string& key = words[0];
            if (key == "level") {
                StartMainLevel(words);
            } else if (key == "add") {
                StartAddLevel();
            } else if (key == "board") {
                if (!current_) {
                    Error("board outside a level");
                    continue;
                }
                // ReadBoard returns the last line it has used up, and the loop's ++i steps past
                // it.
                i = ReadBoard(lines, i + 1);
            } else if (current_) {
                SetField(words);
            } else {
                Error("'" + key + "' outside a level");
            }
        }
        FinishMainLevel();
    }

  private:
    void Error(const std::string& message) {
        out_.Errors.push_back(file_ + ":" + std::to_string(line_) + ": " + message);
    }

    void StartMainLevel(const std::vector<std::string>& words) {
        // Must come before the append: FinishMainLevel counts the records behind mainAt_, and the
        // new main level would pass for an add level of the old one.
        FinishMainLevel();
        ++mainCount_;
        out_.Records.emplace_back();
        mainAt_ = out_.Records.size() - 1;
        current_ = &out_.Records.back();
        mainLine_ = line_;
        mainFile_ = file_;
        declaredAdds_ = -1;
        declaredGoal_ = -1;
        boardSeen_ = false;
        // The game numbers main levels by their order in the file: five to a stage.
        const int stage = (mainCount_ + 4) / 5, level = (mainCount_ - 1) % 5 + 1;
        // The counted number is stored even when the source states another. The seventh main level
        // is stage (7 + 4) / 5 = 2, level 6 % 5 + 1 = 2, so its line must read "level 2.2".
        current_->Stage = std::uint16_t(stage);
        current_->LevelNo = std::uint16_t(level);
        const std::string expected = std::to_string(stage) + "." + std::to_string(level);
        if (words.size() != 2 || words[1] != expected)
            Error("main level number " + std::to_string(mainCount_) + " is level " + expected);
    }

    void StartAddLevel() {
        if (mainAt_ == npos) {
            Error("add level before any main level");
            return;
        }
        out_.Records.emplace_back();
        current_ = &out_.Records.back();
        const auto& main = out_.Records[mainAt_];
        current_->Stage = main.Stage;
        current_->LevelNo = main.LevelNo;
        current_->IsAddLevel = 1;
    }

    // Closes the open main level, or does nothing when there is none. Afterwards current_ is null,
    // so fields and boards are refused until the next "level" line.
    void FinishMainLevel() {
        if (mainAt_ == npos) return;
        // The errors below belong to the "level" line, not to the line being read. The position is
        // put back because StartMainLevel then notes it as the new level's own.
        const int savedLine = line_;
        const std::string savedFile = file_;
        line_ = mainLine_;
        file_ = mainFile_;
        auto& main = out_.Records[mainAt_];
        // With the main record at 10 and 13 records in all, 13 - 10 - 1 = 2 add levels follow.
        // This number is stored; the declared one is merely compared.
        const std::size_t adds = out_.Records.size() - mainAt_ - 1;
        if (declaredAdds_ >= 0 && std::size_t(declaredAdds_) != adds)
            Error("AddLevelsCount " + std::to_string(declaredAdds_) + " but " + std::to_string(adds) +
                  " add levels follow");
        main.AddLevelsCount = std::uint16_t(adds);
        int goals = 0;
        // Goals in add patterns count too: 3 on the main board and 4 in an add level make
        // RhombsCount 7.
        for (std::size_t i = mainAt_; i < out_.Records.size(); ++i)
            goals += CountKind(out_.Records[i].Board, RT_TRG);
        if (declaredGoal_ >= 0 && declaredGoal_ != goals)
            Error("RhombsCount " + std::to_string(declaredGoal_) + " but the level holds " +
                  std::to_string(goals) + " goal rhombs");
        if (goals == 0) Error("the level holds no goal rhomb");
        main.RhombsCount = std::uint16_t(goals);
        if (!boardSeen_ || CountKind(main.Board, 0, true) == 0)
            Error("the main level's board holds no rhomb");
        if (!HasFigureColour(main.ColourSet)) Error("ColourSet holds none of the colours 1..5");
        for (std::size_t add = 1; add <= adds; ++add)
            CheckAddLevel(out_.Records[mainAt_ + add], int(mainAt_), int(add));
        // SetField bounds each percentage alone, so 60 and 50 pass there and are caught here as
        // 110.
        if (main.Type1Percent + main.Type2Percent > 100.0f) Error("Type1Percent + Type2Percent exceed 100");
        mainAt_ = npos;
        current_ = nullptr;
        line_ = savedLine;
        file_ = savedFile;
    }

    // The game keys the rules of conditional add levels to the main level's place in the file.
    void CheckAddLevel(const TLevelRecord& add, int mainIndex, int addIndex) {
        // mainIndex counts the add levels before it as well. A record inserted earlier in the
        // sources shifts it, and a conditional add level can lose its rule that way.
        const std::string which =
            "add level " + std::to_string(addIndex) + " of record " + std::to_string(mainIndex);
        if (add.Conditional > 1 || add.AddUp > 1 || add.RandomDropDelay > 1)
            Error(which + ": Conditional, AddUp and RandomDropDelay are 0 or 1");
        if (add.LayersPerAction == 0) Error(which + ": LayersPerAction must be at least 1");
        if (add.Conditional == 1 && !TCommon::HasAddLevelRule(mainIndex, addIndex))
            Error(which + " is conditional, but no rule acts for it there");
    }

    static bool HasFigureColour(const TByteSet& set) {
        for (int c = RC_RED; c <= RC_WHITE; ++c)
            if (set.Has(c)) return true;
        return false;
    }

    static int CountKind(const TGameField& board, std::uint8_t kind, bool any = false) {
        int n = 0;
        for (const auto& row : board)
            for (const auto& cell : row)
                if (cell.Occupied && (any || cell.RombT == kind)) ++n;
        return n;
    }

    // The entire text must be one number: "12x" fails, and value then keeps what it held. Whole
    // numbers are read as long long and held against T's limits, so 300 for a byte is refused
    // instead of wrapping to 44.
    template <class T> bool ParseNumber(const std::string& text, T& value) {
        if constexpr (std::is_floating_point_v<T>) {
            try {
                std::size_t used = 0;
                double v = std::stod(text, &used);
                if (used != text.size() || !std::isfinite(v)) return false;
                value = T(v);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        } else {
            long long v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc() || end != text.data() + text.size()) return false;
            if (v < (long long)std::numeric_limits<T>::min() || v > (long long)std::numeric_limits<T>::max())
                return false;
            value = T(v);
            return true;
        }
    }

    void SetField(const std::vector<std::string>& words) {
        const std::string& key = words[0];
        auto& r = *current_;
        // Handled before the one-value check because it takes a list. A repeated line replaces the
        // earlier set.
        if (key == "ColourSet") {
            r.ColourSet.Clear();
            for (std::size_t i = 1; i < words.size(); ++i) {
                static const std::map<std::string, int> names{{"red", RC_RED},
                                                              {"blue", RC_BLUE},
                                                              {"green", RC_GREEN},
                                                              {"yellow", RC_YELLOW},
                                                              {"white", RC_WHITE}};
                auto it = names.find(words[i]);
                if (it == names.end())
                    Error("unknown colour '" + words[i] + "'");
                else
                    r.ColourSet.Include(it->second);
            }
            return;
        }
        if (words.size() != 2) {
            Error("'" + key + "' takes one value");
            return;
        }
        const std::string& v = words[1];
        // An out-of-range number is already in the field when the error is raised; main.cpp stops
        // on that error before writing the file.
        auto percent = [&](float& field) {
            if (!ParseNumber(v, field) || field < 0 || field > 100)
                Error(key + " must be a percentage 0..100");
        };
        auto positive = [&](float& field) {
            if (!ParseNumber(v, field) || field < 0) Error(key + " must be a number >= 0");
        };
        auto whole = [&](auto& field) {
            if (!ParseNumber(v, field)) Error(key + " must be a whole number in range");
        };
        const bool main = !r.IsAddLevel;
        // Without this guard a RhombsCount inside an add level would overwrite the count declared
        // for its main level.
        auto mainOnly = [&](auto&& set) {
            if (!main)
                Error(key + " belongs to a main level");
            else
                set();
        };
        auto addOnly = [&](auto&& set) {
            if (main)
                Error(key + " belongs to an add level");
            else
                set();
        };
        // These two go to the declared counts, not into the record; FinishMainLevel compares them
        // and stores its own.
        if (key == "RhombsCount")
            mainOnly([&] { whole(declaredGoal_); });
        else if (key == "AddLevelsCount")
            mainOnly([&] { whole(declaredAdds_); });
        else if (key == "BombPercent")
            percent(r.BombPercent);
        else if (key == "ClonerPercent")
            percent(r.ClonerPercent);
        else if (key == "SuperPercent")
            percent(r.SuperPercent);
        else if (key == "Type1Percent")
            percent(r.Type1Percent);
        else if (key == "Type2Percent")
            percent(r.Type2Percent);
        else if (key == "FallSpeedFactor")
            positive(r.FallSpeedFactor);
        else if (key == "SpeedIncrement")
            positive(r.SpeedIncrement);
        else if (key == "Conditional")
            addOnly([&] { whole(r.Conditional); });
        else if (key == "AddUp")
            addOnly([&] { whole(r.AddUp); });
        else if (key == "FirstDelay")
            addOnly([&] { whole(r.FirstDelay); });
        else if (key == "Period")
            addOnly([&] { whole(r.Period); });
        else if (key == "LayersPerAction")
            addOnly([&] { whole(r.LayersPerAction); });
        else if (key == "RandomDropDelay")
            addOnly([&] { whole(r.RandomDropDelay); });
        else
            Error("unknown field '" + key + "'");
    }

    // Reads the 31 board rows after "board" and the closing "end"; returns the index of "end".
    std::size_t ReadBoard(const std::vector<std::string>& lines, std::size_t first) {
        auto& board = current_->Board;
        // ReadBoardRow writes just the cells that hold a rhomb, so the board is emptied first. A
        // second board in the same level therefore replaces the first.
        for (int r = 0; r < FieldRows; ++r)
            for (int c = 0; c < FieldCols; ++c)
                board[std::size_t(r)][std::size_t(c)] =
                    TGameFieldCell{std::uint8_t(IsOutsideDiamond(r, c)), 0, 0, 0, 0};
        boardSeen_ = boardSeen_ || !current_->IsAddLevel;
        for (int r = 0; r < FieldRows; ++r) {
            const std::size_t i = first + std::size_t(r);
            line_ = int(i) + 1;
            // An early "end" still closes the board. Otherwise the lines behind it would be read
            // as rows and raise errors of their own.
            if (i >= lines.size() || SplitWords(lines[i]) == std::vector<std::string>{"end"}) {
                Error("the board needs 31 rows");
                return i >= lines.size() ? lines.size() : i;
            }
            ReadBoardRow(lines[i], r);
        }
        const std::size_t end = first + FieldRows;
        line_ = int(end) + 1;
        if (end >= lines.size() || SplitWords(lines[end]) != std::vector<std::string>{"end"}) {
            Error("'end' expected after the 31 board rows");
            // Steps back one so that Compile reads the line found in place of "end" as an ordinary
            // line; it may be the next "level".
            return end - 1;
        }
        return end;
    }

    // A cell that fails a check is reported and stays empty, and the rest of the row is still
    // read. text is a copy because it is cut or padded.
    void ReadBoardRow(std::string text, int row) {
        if (text.size() > 2 * FieldCols) {
            Error("a board row has at most 62 characters");
            text.resize(2 * FieldCols);
        }
        // Trailing empty cells may thus be left out, and a lone "r" at the end is an ordinary red
        // rhomb.
        text.resize(2 * FieldCols, ' ');
        for (int col = 0; col < FieldCols; ++col) {
            const char colourChar = text[2 * std::size_t(col)], kindChar = text[2 * std::size_t(col) + 1];
            if ((colourChar == ' ' || colourChar == '.') && kindChar == ' ') continue;
            const std::string where = "row " + std::to_string(row) + ", column " + std::to_string(col);
            // The length 6 keeps the terminating null out of the search.
            const auto* colourPos = std::char_traits<char>::find(ColourChars, 6, colourChar);
            const TKindChar* kind = nullptr;
            for (const auto& k : KindChars)
                if (k.Symbol == kindChar) kind = &k;
            if (!colourPos || !kind) {
                Error(where + ": unknown rhomb '" + std::string{colourChar, kindChar} + "'");
                continue;
            }
            const auto colour = std::uint8_t(colourPos - ColourChars);
            // The first broken rule is the one reported. The entry area binds main boards alone;
            // an add pattern may use those cells.
            if (IsOutsideDiamond(row, col) || !IsRhombPosition(row, col) || row < FirstRhombRow ||
                row > LowestRhombRow)
                Error(where + ": a rhomb off the rhomb cells");
            else if (!current_->IsAddLevel && IsEntryAreaCell(row, col))
                Error(where + ": a rhomb in the entry area");
            else if (kind->NeedsColour && colour == RC_NONE)
                Error(where + ": this kind needs a colour");
            else if (colour == RC_WHITE && kind->Kind != RT_NORMAL)
                Error(where + ": only ordinary rhombs are white");
            else
                current_->Board[std::size_t(row)][std::size_t(col)] =
                    TGameFieldCell{0, 1, colour, kind->Kind, 0};
        }
    }

    static constexpr std::size_t npos = std::size_t(-1);
    TCompiledLevels& out_;
    std::string file_, mainFile_;
    int line_ = 0, mainLine_ = 0;
    int mainCount_ = 0;
    std::size_t mainAt_ = npos;
    TLevelRecord* current_ = nullptr;
    int declaredAdds_ = -1;
    int declaredGoal_ = -1;
    bool boardSeen_ = false;
};

} // namespace

bool IsEntryAreaCell(int row, int col) {
    return row <= 6 && col >= 12 && col <= 18;
}

TCompiledLevels CompileLevels(const std::vector<TLevelSource>& sources) {
    TCompiledLevels out;
    TCompiler compiler(out);
    for (const auto& s : sources)
        compiler.Compile(s);
    // These messages follow those of the sources and go in with no file or line put in front.
    for (const auto& rec : out.Records)
        if (auto problem = LevelRecordProblem(rec); !problem.empty()) out.Errors.push_back(problem);
    return out;
}

std::vector<std::string> BoardToSourceRows(const TGameField& board) {
    std::vector<std::string> rows;
    for (int r = 0; r < FieldRows; ++r) {
        std::string text;
        for (int c = 0; c < FieldCols; ++c) {
            const auto& cell = board[std::size_t(r)][std::size_t(c)];
            if (!cell.Occupied) {
                text += (!IsOutsideDiamond(r, c) && IsRhombPosition(r, c)) ? ". " : "  ";
                continue;
            }
            // A '?' marks an unknown kind or colour; ReadBoardRow refuses it.
            char kind = '?';
            for (const auto& k : KindChars)
                if (k.Kind == cell.RombT) kind = k.Symbol;
            text += cell.Colour <= RC_WHITE ? ColourChars[cell.Colour] : '?';
            text += kind;
        }
        // This also cuts "r " to "r", which ReadBoardRow's padding restores.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        rows.push_back(text);
    }
    return rows;
}
