/*
 * Lays out the campaign's records in file order and checks a list of level records against that
 * order and the game's fixed rules. CampaignLayout expands the table of add levels into one entry
 * per record, so a record's position alone decides which level it must be. CampaignLayoutProblems
 * hands the records to a TChecker, which looks at place, board and protectors record by record,
 * then at goal counts across a main level and its add levels, and last at the hint cells. Failed
 * rules become lines of text in one shared list, and checking goes on after them, so one run can
 * report many problems. The record numbers written into the rules hold only while the table keeps
 * its shape.
 */
#include "tools/levelc/CampaignLayout.h"

#include <array>
#include <set>
#include <string_view>
#include <utility>

#include "core/CommonUnit.h"
#include "tools/levelc/LevelSource.h"

namespace {

// The add levels after each main level, stage by stage: 't' on a timer, 'c' by the game's rule
// for the main's record index, 'u' on a timer and pushed up. Add levels go to the stages whose
// super-rhomb rules read the add level running, and where a rule keyed to a record index needs
// them; the other stages have none.
constexpr std::array<std::array<std::string_view, 5>, 16> StageAdds{{
    {"", "", "", "", ""},
    {"", "", "", "", ""},
    {"", "", "", "", "c"}, // 3.5: a second wave of goal rhombs once the board has none
    {"", "", "", "", ""},
    {"", "", "", "", ""},
    {"", "", "", "", "tt"},
    {"ccc", "t", "tcc", "tcct", "c"},
    {"", "", "", "", ""},
    {"", "", "", "", ""},
    {"t", "cc", "tt", "tt", "ccc"},
    {"tt", "ttt", "cc", "tt", "cctt"},
    {"", "", "", "", ""},
    {"", "", "", "", ""},
    {"cccc", "tcc", "t", "t", "t"},
    {"t", "t", "t", "t", "u"}, // 15.5: red protectors come up with the rising layer
    {"", "tt", "cc", "cc", "tc"},
}};

// Main levels whose protectors the game configures; a protector anywhere else fires fireballs
// that never move.
const std::set<int> ProtectorMains{4, 19, 21, 27, 29, 30, 50, 93, 95, 97, 126, 128, 129, 132, 135, 138};
// The add level of a protector main whose rising layer would bring unconfigured protectors.
constexpr int NoProtectorAdd = 32;
// The add levels that come when the board holds no goal rhomb: their goals must come at once.
const std::set<int> GoalWaves{15, 89, 140};

// Record 10 is level 3.1: stages 1 and 2 have five main levels each and no add levels, so they
// take records 0 to 9. An add level given to either stage would shift this number and the other
// record numbers used here.
constexpr int FirstMttIndex = 10;
// TPoint takes the column first: {8, 21} is column 8, row 21, which the messages print the other
// way round as (21, 8).
constexpr TPoint Hint1Cell{8, 21}, Hint2Cell{15, 12};

// "(row, column)", built by appending: the one-expression form trips a false overlap warning.
std::string CellText(int row, int col) {
    std::string text = "(";
    text += std::to_string(row);
    text += ", ";
    text += std::to_string(col);
    text += ')';
    return text;
}

// Walks the records with index_ as its cursor: Record, Place, Name and Problem all work on the
// record it points to, so it must be set before any check runs. The checker keeps references to
// the caller's records and problem list and must not outlive them.
class TChecker {
  public:
    TChecker(const std::vector<TLevelRecord>& records, std::vector<std::string>& problems)
        : records_(records), problems_(problems), layout_(CampaignLayout()) {}

    void Check(TLayoutScope scope) {
        // Only a whole file must have the full count. In the other scope a shorter list passes,
        // but it must still start at record 0, since each record is matched to the layout by its
        // position.
        if (scope == TLayoutScope::WholeFile && records_.size() != CampaignRecordCount)
            problems_.push_back("the levels file holds " + std::to_string(records_.size()) +
                                " records, the campaign " + std::to_string(CampaignRecordCount));
        for (std::size_t i = 0; i < records_.size(); ++i) {
            index_ = int(i);
            if (i >= layout_.size()) {
                // Past the layout there is no place to name the record by.
                problems_.push_back("record " + std::to_string(i) + ": the campaign ends at record " +
                                    std::to_string(layout_.size() - 1));
                // One line is enough for a list that is too long. Going on would make Place() read
                // past the end of the layout.
                break;
            }
            CheckPlace();
            CheckBoard();
            CheckProtectors();
        }
        for (std::size_t i = 0; i < records_.size() && i < layout_.size(); ++i) {
            index_ = int(i);
            // The goal count needs the main level and all its add levels, so a main whose add
            // levels are cut off by the end of a partial list is passed over. Level 6.5 is record
            // 30 with two add levels, so it is checked only when the list has at least 33 records.
            if (!layout_[i].IsAddLevel && i + std::size_t(layout_[i].AddLevels) < records_.size())
                CheckGoals();
        }
        CheckHintCells();
    }

  private:
    const TLevelRecord& Record() const { return records_[std::size_t(index_)]; }
    const TLayoutRecord& Place() const { return layout_[std::size_t(index_)]; }

    // Gives "record 14 (3.5)" for a main level and "record 15 (add level 1 of 3.5)" for its add
    // level. The stage and level come from the layout, not from the record, so the name is right
    // even when the record's own fields are wrong.
    std::string Name() const {
        const TLayoutRecord& p = Place();
        const std::string level = std::to_string(p.Stage) + "." + std::to_string(p.LevelNo);
        return "record " + std::to_string(index_) + " (" +
               (p.IsAddLevel ? "add level " + std::to_string(p.AddIndex) + " of " + level : level) + ")";
    }
    void Problem(const std::string& rule) { problems_.push_back(Name() + ": " + rule); }

    // Rules 1 and 2: main and add records where the layout has them, add levels timed or by rule.
    void CheckPlace() {
        const TLevelRecord& r = Record();
        const TLayoutRecord& p = Place();
        // With the wrong kind of record the remaining comparisons would only add follow-on errors,
        // so the check stops here. CheckBoard and CheckProtectors still run, and they go by the
        // kind the layout asks for.
        if (p.IsAddLevel != (r.IsAddLevel != 0)) {
            Problem(p.IsAddLevel ? "must be an add level" : "must be a main level");
            return;
        }
        if (!p.IsAddLevel) {
            if (r.Stage != p.Stage || r.LevelNo != p.LevelNo)
                Problem("Stage and LevelNo must be " + std::to_string(p.Stage) + "." +
                        std::to_string(p.LevelNo));
            if (r.AddLevelsCount != p.AddLevels)
                Problem("must have " + std::to_string(p.AddLevels) + " add levels, not " +
                        std::to_string(r.AddLevelsCount));
            return;
        }
        // The table's letter decides: 'c' needs Conditional 1, while 't' and 'u' both need
        // Conditional 0 with a non-zero FirstDelay and Period. The two times are not looked at for
        // an add level that comes by rule.
        if (p.ByRule && r.Conditional != 1) Problem("must be conditional: the game's rule for it brings it");
        if (!p.ByRule && r.Conditional != 0)
            Problem("must be timed (Conditional 0): no rule of the game acts for it");
        if (!p.ByRule && (r.FirstDelay == 0 || r.Period == 0))
            Problem("a timed add level needs FirstDelay and Period > 0");
        // AddUp is demanded only for 'u'. Another add level may set it too without being reported
        // here.
        if (p.PushUp && r.AddUp != 1) Problem("must be pushed up (AddUp 1)");
    }

    // Rules 4 and 6: what a board may hold, and where.
    void CheckBoard() {
        const TLevelRecord& r = Record();
        // Taken from the layout. Add boards are patterns that are brought in later, so the rules
        // on the entry area and on support below apply to main boards only.
        const bool main = !Place().IsAddLevel;
        bool colour = false;
        for (int c = RC_RED; c <= RC_WHITE; ++c)
            colour = colour || r.ColourSet.Has(c);
        if (!colour) Problem("ColourSet must hold one of the colours 1..5");
        for (int row = 0; row < FieldRows; ++row)
            for (int col = 0; col < FieldCols; ++col) {
                const TGameFieldCell& cell = r.Board[std::size_t(row)][std::size_t(col)];
                // An empty cell is skipped whole: whatever kind, colour or LandingTag it still
                // holds is not checked.
                if (!cell.Occupied) continue;
                const std::string at = CellText(row, col);
                if (IsOutsideDiamond(row, col) || !IsRhombPosition(row, col) || row < 2 ||
                    row > LowestRhombRow)
                    Problem("a rhomb off the rhomb cells of rows 2..28 at " + at);
                if (cell.LandingTag != 0) Problem("LandingTag must be 0 at " + at);
                if (!KindAndColourFit(r.Board, row, col, main))
                    Problem("kind and colour do not go together at " + at);
                if ((cell.RombT == RT_MTT || cell.RombT == RT_MTTBOMB) && index_ < FirstMttIndex)
                    Problem("no colour-taking rhomb before level 3.1, at " + at);
                if (main && IsEntryAreaCell(row, col)) Problem("the entry area must stay clear, at " + at);
                if (main && cell.RombT != RT_SOLID && !Supported(r.Board, row, col))
                    Problem("a rhomb that rests on nothing at " + at);
            }
    }

    // A cell off the board counts as empty, so callers may ask about neighbours past the edge
    // without testing the range first.
    static bool Occupied(const TGameField& b, int row, int col) {
        return row >= 0 && row < FieldRows && col >= 0 && col < FieldCols &&
               b[std::size_t(row)][std::size_t(col)].Occupied;
    }
    // Cells outside the diamond act as ground for the rhombs above them, except the throat cells,
    // which hold nothing up.
    static bool Floor(int row, int col) { return IsOutsideDiamond(row, col) && !IsThroatCell(row, col); }

    // One support is enough. A rhomb at (20, 15) may rest on a rhomb at (21, 14), (21, 16) or (22,
    // 15), or on the floor at (22, 15). Only the next step down is looked at, because the rhomb
    // found there gets its own check when the loop in CheckBoard reaches it, unless it is
    // RT_SOLID, which needs no support.
    static bool Supported(const TGameField& b, int row, int col) {
        return Occupied(b, row + 1, col - 1) || Occupied(b, row + 1, col + 1) || Occupied(b, row + 2, col) ||
               Floor(row + 2, col);
    }

    static bool KindAndColourFit(const TGameField& b, int row, int col, bool main) {
        const TGameFieldCell& cell = b[std::size_t(row)][std::size_t(col)];
        // White lies outside this range, so it fits RT_NORMAL but none of the kinds that ask for a
        // figure colour.
        const bool figureColour = cell.Colour >= RC_RED && cell.Colour <= RC_YELLOW;
        switch (cell.RombT) {
        case RT_NORMAL:
            return cell.Colour >= RC_RED && cell.Colour <= RC_WHITE;
        case RT_BOMB:
        case RT_TRG:
        case RT_ARMOURED:
        case RT_PROTECTOR:
            return figureColour;
        case RT_MTTBOMB:
            return cell.Colour == RC_NONE || figureColour;
        // RC_NONE fits on any board, and an add board may hold any colour here. On a main board
        // Occupied has to come first in the test: it is false for a row past the board, which
        // keeps the index row + 2 in range.
        case RT_MTT:
            // It shows the colour of the rhomb two rows below until the game first looks again.
            return cell.Colour == RC_NONE || !main ||
                   (Occupied(b, row + 2, col) &&
                    b[std::size_t(row) + 2][std::size_t(col)].Colour == cell.Colour);
        case RT_SOLID:
            return true;
        // A kind value not listed above is reported as a misfit, so a new kind needs its own case
        // here before a level can use it.
        default:
            return false;
        }
    }

    // Rule 3: protectors only where the game configures them, in the colours and cells it names.
    void CheckProtectors() {
        const TLayoutRecord& p = Place();
        // An add level is judged by its main level's number. The layout fills MainIndex for add
        // levels only, so a main level must use its own index.
        const int main = p.IsAddLevel ? p.MainIndex : index_;
        std::vector<std::pair<TPoint, std::uint8_t>> protectors; // cell and colour
        const TGameField& board = Record().Board;
        for (int row = 0; row < FieldRows; ++row)
            for (int col = 0; col < FieldCols; ++col)
                if (const TGameFieldCell& c = board[std::size_t(row)][std::size_t(col)];
                    c.Occupied && c.RombT == RT_PROTECTOR)
                    protectors.push_back({{col, row}, c.Colour});
        // Record 32 is the second add level of 6.5, whose main, record 30, is in the set. It
        // therefore has to be ruled out by its own number, while record 31 may hold protectors.
        if (!ProtectorMains.contains(main) || index_ == NoProtectorAdd) {
            if (!protectors.empty())
                Problem("protectors only on the levels whose protectors the game configures");
            return;
        }
        const auto any = [&](auto&& which) {
            for (const auto& [cell, colour] : protectors)
                if (which(cell, colour)) return true;
            return false;
        };
        // Both halves are needed, so a board whose protectors all have the named colour fails just
        // as one without that colour does. With no protectors at all both problems are reported.
        const auto colourAndOther = [&](std::uint8_t colour, const char* name) {
            if (!any([&](TPoint, std::uint8_t c) { return c == colour; }))
                Problem(std::string("needs ") + name + " protectors");
            if (!any([&](TPoint, std::uint8_t c) { return c != colour; }))
                Problem(std::string("needs protectors of a colour other than ") + name);
        };
        const auto inRows = [&](int from, int to) {
            return any([&](TPoint cell, std::uint8_t) { return cell.Y >= from && cell.Y <= to; });
        };
        // Add levels of a protector main may hold protectors but need not, apart from two: record
        // 127, the pushed-up add level of 15.5, and record 140, the second add level of 16.5.
        if (p.IsAddLevel) {
            if (index_ == 127 && !any([](TPoint, std::uint8_t c) { return c == RC_RED; }))
                Problem("its rising layer must bring red protectors");
            if (index_ == 140 && !any([](TPoint, std::uint8_t c) { return c == RC_RED || c == RC_GREEN; }))
                Problem("its wave must bring red or green protectors");
            return;
        }
        if (protectors.empty()) Problem("needs protectors: the game configures this level's");
        // An empty list does not end the check: the cases below then also report each group of
        // protectors that is missing.
        switch (main) {
        case 27:
        case 129:
        case 132:
            colourAndOther(RC_YELLOW, "yellow");
            break;
        case 29:
        case 135:
        case 138:
            colourAndOther(RC_GREEN, "green");
            break;
        case 97:
            // The points are column first, so TPoint{5, 18} is reported as (18, 5). Any colour
            // will do in these three cells.
            for (TPoint cell : {TPoint{15, 20}, TPoint{5, 18}, TPoint{25, 18}})
                if (!any([&](TPoint at, std::uint8_t) { return at == cell; }))
                    Problem("needs a protector at " + CellText(cell.Y, cell.X));
            break;
        case 126:
            // Each band must have a protector of its own, so this level needs at least three; one
            // in row 17 or 21 counts for none of them.
            if (!inRows(15, 16)) Problem("needs protectors in row 15 or 16");
            if (!inRows(19, 20)) Problem("needs protectors in row 19 or 20");
            if (!inRows(23, 23)) Problem("needs protectors in row 23");
            break;
        case 128:
            // The three tests split the protectors into groups that do not overlap, and each group
            // needs a member: yellow in any row, blue from row 24 down, and all the rest. A blue
            // one in row 23 belongs to the last group, one in row 24 to the second.
            if (!any([](TPoint, std::uint8_t c) { return c == RC_YELLOW; }))
                Problem("needs yellow protectors");
            if (!any([](TPoint at, std::uint8_t c) { return c == RC_BLUE && at.Y >= 24; }))
                Problem("needs blue protectors in rows 24..28");
            if (!any(
                    [](TPoint at, std::uint8_t c) { return c != RC_YELLOW && (c != RC_BLUE || at.Y <= 23); }))
                Problem("needs red, green or high blue protectors");
            break;
        default:
            break;
        }
    }

    // Rule 5: the goal count is every goal rhomb the level will hold, and a wave that comes when
    // the board has none brings its goals with its first action.
    void CheckGoals() {
        const int adds = Place().AddLevels;
        int goals = 0;
        // The add levels directly follow their main, so this range is the whole level. For 3.5 it
        // adds up records 14 and 15, and the main record's RhombsCount must equal that sum.
        for (int i = index_; i <= index_ + adds; ++i)
            goals += CountGoals(records_[std::size_t(i)].Board);
        const TLevelRecord& r = Record();
        if (goals == 0) Problem("the level holds no goal rhomb");
        if (r.RhombsCount != goals)
            Problem("RhombsCount " + std::to_string(r.RhombsCount) +
                    " but the level and its add levels hold " + std::to_string(goals) + " goal rhombs");
        const int main = index_;
        for (int i = main + 1; i <= main + adds; ++i) {
            if (!GoalWaves.contains(i)) continue;
            // index_ moves to the add level so that Problem names that record, and goes back to
            // the main afterwards.
            index_ = i;
            if (!FirstActionBringsAGoal(records_[std::size_t(i)]))
                Problem("a goal wave must bring goal rhombs with its first action");
            index_ = main;
        }
    }

    static int CountGoals(const TGameField& b) {
        int n = 0;
        for (const auto& row : b)
            for (const auto& cell : row)
                n += cell.Occupied && cell.RombT == RT_TRG ? 1 : 0;
        return n;
    }

    // A push brings the pattern's top rows, two board rows a layer; a drop wave brings the lowest
    // rhomb of each column.
    static bool FirstActionBringsAGoal(const TLevelRecord& add) {
        // A LayersPerAction of 0 is treated as one layer.
        const int layers = std::max<int>(add.LayersPerAction, 1);
        const TGameField& b = add.Board;
        if (add.AddUp == 1) {
            // The pattern's top row is the first one with a rhomb in it. If that is row 20 and the
            // action brings two layers, rows 20 to 23 are searched, cut off at the end of the
            // board. On an empty pattern first stays -1 and the answer is false.
            int first = -1;
            for (int row = 0; row < FieldRows && first < 0; ++row)
                for (int col = 0; col < FieldCols; ++col)
                    if (b[std::size_t(row)][std::size_t(col)].Occupied) first = row;
            for (int row = std::max(first, 0); first >= 0 && row < std::min(FieldRows, first + 2 * layers);
                 ++row)
                for (int col = 0; col < FieldCols; ++col)
                    if (b[std::size_t(row)][std::size_t(col)].Occupied &&
                        b[std::size_t(row)][std::size_t(col)].RombT == RT_TRG)
                        return true;
            return false;
        }
        // Counts rhombs, not rows, from the bottom of each column, so gaps use up no layer. With
        // rhombs in rows 28 and 26 and the goal in row 26, two layers find it and one does not.
        for (int col = 0; col < FieldCols; ++col) {
            int taken = 0;
            for (int row = FieldRows - 1; row >= 0 && taken < layers; --row) {
                const TGameFieldCell& cell = b[std::size_t(row)][std::size_t(col)];
                if (!cell.Occupied) continue;
                if (cell.RombT == RT_TRG) return true;
                ++taken;
            }
        }
        return false;
    }

    // Rule 4: the cells the level-start hint boxes glow on.
    void CheckHintCells() {
        if (!records_.empty()) {
            index_ = 0;
            const TGameField& b = Record().Board;
            const TGameFieldCell& hint = b[std::size_t(Hint1Cell.Y)][std::size_t(Hint1Cell.X)];
            if (!hint.Occupied || hint.RombT != RT_TRG)
                Problem("needs a goal rhomb at (21, 8), where the first hint glows");
            // The slope runs one row down and one column right at a time from the goal rhomb: (22,
            // 9), (23, 10) and so on to the lowest rhomb row. Each gap is reported separately.
            for (int row = Hint1Cell.Y + 1, col = Hint1Cell.X + 1; row <= LowestRhombRow; ++row, ++col)
                if (!Occupied(b, row, col))
                    Problem("the slope below the hint's goal rhomb must be filled, " + CellText(row, col) +
                            " is empty");
        }
        // A partial list that ends before level 3.1 has no second hint to check.
        if (records_.size() > std::size_t(FirstMttIndex)) {
            index_ = FirstMttIndex;
            const TGameField& b = Record().Board;
            const TGameFieldCell& hint = b[std::size_t(Hint2Cell.Y)][std::size_t(Hint2Cell.X)];
            // Stricter than KindAndColourFit: a colour-taking rhomb left at RC_NONE above a red
            // rhomb passes there but is reported here.
            const TGameFieldCell& below = b[std::size_t(Hint2Cell.Y) + 2][std::size_t(Hint2Cell.X)];
            if (!hint.Occupied || hint.RombT != RT_MTT)
                Problem("needs a colour-taking rhomb at (12, 15), where the second hint glows");
            else if (!below.Occupied || below.Colour != hint.Colour)
                Problem("the rhomb at (14, 15) must hold the colour of the colour-taking rhomb above it");
        }
    }

    const std::vector<TLevelRecord>& records_;
    std::vector<std::string>& problems_;
    const std::vector<TLayoutRecord>& layout_;
    int index_ = 0;
};

} // namespace

// Built on the first call and kept for the rest of the program, so the reference it returns, which
// TChecker holds on to, stays valid. The table gives 141 records: 80 main levels and 61 add
// levels.
const std::vector<TLayoutRecord>& CampaignLayout() {
    static const std::vector<TLayoutRecord> layout = [] {
        std::vector<TLayoutRecord> records;
        for (int stage = 1; stage <= LastStage; ++stage)
            for (int level = 1; level <= LevelsPerStage; ++level) {
                const std::string_view adds = StageAdds[std::size_t(stage - 1)][std::size_t(level - 1)];
                // Read before the push, so it is the index the main record is about to get. For
                // 3.5 it is 14; the single 'c' then becomes record 15 with MainIndex 14, AddIndex
                // 1 and ByRule set.
                const int main = int(records.size());
                records.push_back({.Stage = stage, .LevelNo = level, .AddLevels = int(adds.size())});
                for (std::size_t a = 0; a < adds.size(); ++a)
                    records.push_back({.IsAddLevel = true,
                                       .Stage = stage,
                                       .LevelNo = level,
                                       .MainIndex = main,
                                       .AddIndex = int(a) + 1,
                                       .ByRule = adds[a] == 'c',
                                       .PushUp = adds[a] == 'u'});
            }
        return records;
    }();
    return layout;
}

// An empty result means that no rule failed. Problems come in the order of the checks, not sorted
// by record: goal counts and hint cells follow after the record-by-record ones.
std::vector<std::string> CampaignLayoutProblems(const std::vector<TLevelRecord>& records,
                                                TLayoutScope scope) {
    std::vector<std::string> problems;
    TChecker(records, problems).Check(scope);
    return problems;
}
