// The falling figure: its shapes, the making of each new figure, its fall speed, the per-stage
// chance rules and the timed steps that bring the next figure and speed the fall up.
#include <cmath>
#include <span>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "sound/SoundUnit.h"

namespace {

// The three cells a type-1 figure enters on: the throat is full when any of them holds a rhomb.
constexpr std::array<TPoint, 3> ThroatCells{{{15, 2}, {14, 3}, {16, 3}}};

// CellPos is the board cell of grid cell (1, 1). Type 1 at X 13, Y 0 puts its rhombs on row 2
// column 15, row 3 column 14 and row 3 column 16, the same cells as ThroatCells, so the two must
// change together.
constexpr TPoint EntryCellPos(std::uint8_t type) {
    return type == 1 ? TPoint{13, 0} : TPoint{13, 2};
}

// The cells next to a figure rhomb on (R, C) that must be free for the figure to enter: below
// right, below, right and left, in this order; the mirror cell below left is not looked at.
constexpr std::array<TPoint, 4> EntryNeighbours{{{1, 1}, {0, 1}, {1, 0}, {-1, 0}}}; // (dX, dY)

struct TWalledInEntry {
    int Row;
    int Col;
    std::uint8_t Kind;
};
using TWalledInPattern = std::array<TWalledInEntry, 5>;

// A goal rhomb at the bottom tip shut in by colour-taking rhombs (table 1) or bombs (table 2).
constexpr std::array<std::array<TWalledInPattern, 2>, 2> WalledInPatterns{{
    {{{{{28, 15, RT_TRG}, {26, 15, RT_MTT}, {25, 16, RT_MTT}, {23, 16, RT_MTT}, {25, 14, RT_MTT}}},
      {{{28, 15, RT_TRG}, {26, 15, RT_MTT}, {25, 16, RT_MTT}, {23, 14, RT_MTT}, {25, 14, RT_MTT}}}}},
    {{{{{28, 15, RT_TRG},
        {26, 15, RT_MTTBOMB},
        {25, 16, RT_MTTBOMB},
        {23, 16, RT_MTTBOMB},
        {25, 14, RT_MTTBOMB}}},
      {{{28, 15, RT_TRG},
        {26, 15, RT_MTTBOMB},
        {25, 16, RT_MTTBOMB},
        {23, 14, RT_MTTBOMB},
        {25, 14, RT_MTTBOMB}}}}},
}};

// One super-rhomb rule of a stage: it holds when the play time exceeds MoreThanMs (if given),
// the top row is at least TopAtLeast (if given) and, where asked, no add level runs or is left.
struct TSuperRule {
    // The -1 defaults switch a condition off; those that are set must all hold.
    std::int64_t MoreThanMs = -1;
    int TopAtLeast = -1;
    bool NoAddLevel = false;
    float Percent = 0;
};

constexpr std::int64_t Never = -1;

constexpr TSuperRule After(std::int64_t ms, float percent) {
    return {ms, -1, false, percent};
}
constexpr TSuperRule TopFrom(int row, float percent) {
    return {Never, row, false, percent};
}
constexpr TSuperRule TopFromNoAdd(int row, float percent) {
    return {Never, row, true, percent};
}
constexpr TSuperRule AfterNoAdd(std::int64_t ms, float percent) {
    return {ms, -1, true, percent};
}

// Each rule that holds overwrites the percentage, so the last one wins and longer times must
// follow shorter ones. In stage 1 with top row 15, 200000 ms gives 5 and 220000 ms gives 10.
constexpr TSuperRule Stage1[] = {After(180000, 5), After(210000, 10), TopFrom(21, 2)};
constexpr TSuperRule Stage2[] = {After(180000, 5), After(240000, 10)};
constexpr TSuperRule Stage2Top[] = {TopFrom(19, 3)}; // not on level 4
constexpr TSuperRule Stage3[] = {After(180000, 3), After(240000, 5), TopFrom(21, 5)};
constexpr TSuperRule Stage4To6[] = {After(210000, 3), After(240000, 5), TopFrom(21, 5)};
constexpr TSuperRule Stage7And10[] = {After(360000, 2), After(480000, 3), After(600000, 5), After(900000, 10),
                                      TopFromNoAdd(18, 10)};
constexpr TSuperRule Stage8[] = {After(240000, 5), TopFrom(19, 10)};
constexpr TSuperRule Stage8Level4[] = {After(300000, 5)};
constexpr TSuperRule Stage9[] = {After(210000, 3), After(240000, 5), TopFrom(19, 10)};
constexpr TSuperRule Stage11Level5[] = {After(300000, 5), TopFromNoAdd(18, 10)};
constexpr TSuperRule Stage11[] = {AfterNoAdd(360000, 2), AfterNoAdd(480000, 3), AfterNoAdd(600000, 5),
                                  AfterNoAdd(900000, 10), TopFromNoAdd(18, 10)};
constexpr TSuperRule Stage12[] = {After(360000, 3)};
constexpr TSuperRule Stage13Level1And2[] = {After(240000, 3), After(300000, 5), TopFrom(19, 10)};
constexpr TSuperRule Stage13Level3And4[] = {After(240000, 3), After(300000, 5)};
constexpr TSuperRule Stage13Level5[] = {After(600000, 2)};
constexpr TSuperRule Stage14[] = {AfterNoAdd(360000, 5)};
constexpr TSuperRule Stage14Top[] = {TopFromNoAdd(18, 10)}; // not on level 5
constexpr TSuperRule Stage15[] = {AfterNoAdd(1200000, 5)};
constexpr TSuperRule Stage15Level1To3[] = {TopFromNoAdd(18, 5)};
constexpr TSuperRule Stage15Level4[] = {TopFromNoAdd(20, 5)};
constexpr TSuperRule Stage16[] = {AfterNoAdd(1200000, 5)};
constexpr TSuperRule Stage16Level3On[] = {TopFromNoAdd(18, 5)};

// The play time after which a stage raises its bomb chance once; 0 for none.
struct TStageRamp {
    std::uint32_t AfterMs;
    double Factor;
};

TStageRamp StageRamp(int stage, int levelNo) {
    switch (stage) {
    case 1:
    case 2:
        return {120000, 1.5};
    case 3:
    case 4:
    case 5:
    case 6:
        return {150000, 1.5};
    case 7:
    case 10:
        return {240000, 1.5};
    case 8:
    case 9:
    case 12:
        return {210000, 1.5};
    case 11:
        // AfterMs 0 means no ramp, so on level 3 the factor is not used.
        return {levelNo == 3 ? 0u : 210000u, 1.5};
    case 13:
        return {180000, 1.5};
    case 14:
        return {300000, 1.5};
    case 15:
        return {300000, 1.2};
    default:
        return {0, 1.0};
    }
}

// The super-rhomb rules of a stage and level, in the order in which they apply.
std::vector<std::span<const TSuperRule>> StageSuperRules(int stage, int levelNo) {
    // Later tables override earlier ones: on stage 2 outside level 4, a top row of 19 or more
    // gives 3 whatever the play time. An empty list leaves SuperPercent as it is.
    switch (stage) {
    case 1:
        return {Stage1};
    case 2:
        if (levelNo != 4) return {Stage2, Stage2Top};
        return {Stage2};
    case 3:
        return {Stage3};
    case 4:
    case 5:
    case 6:
        return {Stage4To6};
    case 7:
    case 10:
        return {Stage7And10};
    case 8:
        if (levelNo == 4) return {Stage8Level4};
        return {Stage8};
    case 9:
        return {Stage9};
    case 11:
        if (levelNo == 5) return {Stage11Level5};
        return {Stage11};
    case 12:
        return {Stage12};
    case 13:
        if (levelNo <= 2) return {Stage13Level1And2};
        if (levelNo <= 4) return {Stage13Level3And4};
        if (levelNo == 5) return {Stage13Level5};
        return {};
    case 14:
        if (levelNo != 5) return {Stage14, Stage14Top};
        return {Stage14};
    case 15:
        if (levelNo <= 3) return {Stage15, Stage15Level1To3};
        if (levelNo == 4) return {Stage15, Stage15Level4};
        return {Stage15};
    case 16:
        if (levelNo >= 3) return {Stage16, Stage16Level3On};
        return {Stage16};
    default:
        return {};
    }
}

// A colour from the set by drawing 1..5 until one is in it, as the game always drew them.
std::uint8_t DrawColour(const TByteSet& colours) {
    // The set must hold at least one of 1..5 or the loop never ends; FigureColourChoice sees to
    // this by never returning an empty set.
    for (;;) {
        int c = Random(5) + 1;
        if (colours.Has(c)) return std::uint8_t(c);
    }
}

} // namespace

// ----- The draws ---------------------------------------------------------------------------------

std::uint8_t FigureTypeForDraw(int n, double type1Percent, double type2Percent) {
    // Both bounds are inclusive and the second is cumulative: with 30 and 40 percent, n 0..30
    // gives type 1, 31..70 type 2 and 71..100 type 3.
    if (n <= type1Percent) return 1;
    if (n <= type1Percent + type2Percent) return 2;
    return 3;
}

TRhombKindChances RhombKindChances(double bombPercent, double clonerPercent, double superPercent) {
    return {Round(bombPercent / 100 * 1000), Round(clonerPercent / 100 * 1000),
            Round(superPercent / 100 * 1000)};
}

std::uint8_t RhombKindForDraw(int r, const TRhombKindChances& chances, bool specialChosen) {
    const int b = chances.Bomb;
    const int l = chances.Cloner;
    const int s = chances.Super;
    // The kinds take adjoining ranges of r. With chances 50, 30 and 20, r 0..50 is a bomb, 51..80
    // a cloner, 81..100 a super rhomb and the rest ordinary.
    if (r <= b) return RT_BOMB;
    // After a cloner or super rhomb, both their ranges fall through to ordinary and the bomb range
    // stays as it was: with the same chances r = 60 now gives RT_NORMAL.
    if (!specialChosen) {
        if (r <= b + l) return RT_CLONER;
        if (r <= b + l + s) return RT_SUPER;
    }
    return RT_NORMAL;
}

TByteSet FigureColourChoice(const TByteSet& allowed, std::uint8_t kind) {
    TByteSet choice;
    for (int c = RC_RED; c <= RC_WHITE; ++c)
        if (allowed.Has(c)) choice.Include(c);
    // White must go before the empty test: for a bomb, a set of white alone is emptied here and
    // then replaced by red to yellow.
    if (kind != RT_NORMAL) choice.Exclude(RC_WHITE);
    if (choice.IsEmpty()) choice = TByteSet::Of({RC_RED, RC_BLUE, RC_GREEN, RC_YELLOW});
    return choice;
}

// ----- Shapes ------------------------------------------------------------------------------------

void TCommon::SetFallFigureShape(std::uint8_t type, std::uint8_t rotation, bool numbering) {
    const TFigureShapeGrid shape = FigureShapes(type, rotation);
    std::uint8_t next = 1;
    for (int i = 1; i <= FigureGridSize; ++i)
        for (int j = 1; j <= FigureGridSize; ++j) {
            TFallFigureCell& cell = FallFigure.Cell(i, j);
            cell.Present = shape[std::size_t(i - 1)][std::size_t(j - 1)];
            if (cell.Present) {
                cell.Kind = RT_NORMAL;
                // Ordinals follow the reading order: type 1 at rotation 1 numbers (3, 3) as 1, (4,
                // 2) as 2 and (4, 4) as 3. Without numbering a present cell keeps its old ordinal,
                // though its kind is still reset.
                if (numbering) cell.Ordinal = next++;
            } else {
                cell.Ordinal = 0;
            }
        }
    if (numbering) {
        FallFigure.RhombCount = FigureRhombCount;
        FallFigure.RhombSet = TByteSet::Of({1, 2, 3});
    }
    FallFigure.FigType = type;
    FallFigure.Rotation = rotation;
}

// ----- Speed -------------------------------------------------------------------------------------

std::int16_t TCommon::CalcFallSpeed() {
    // Speed grows with the top row number, so a higher pile slows the fall. With top row 31, both
    // factors 1 and SpeedLevel 0 the result is 56; with SpeedLevel 4 it is 60. FallSpeed is a
    // stored result and must be worked out again when an input changes.
    const double top = FindTopRhombRow(10);
    FallFigure.FallSpeed = std::int16_t(
        Round(top / 31 * double(Level.FallSpeedFactor) * (FallFigure.SpeedLevel + 56) * SpeedFactor));
    return FallFigure.FallSpeed;
}

void TCommon::OperateSpeedUpTimer() {
    if (SpeedUpTimer.Finished != 0 || CurTime < SpeedUpTimer.BeginTime) return;
    // Counted from the current time, not the old due time, so missed steps are not made up: due at
    // 10000 but called at 10030, the next step is due at 20030.
    SpeedUpTimer.BeginTime = CurTime + 10000;
    FallFigure.SpeedLevel += double(Level.SpeedIncrement);
    CalcFallSpeed();
}

// ----- Chance rules ------------------------------------------------------------------------------

bool TCommon::IsTargetRhombWalledIn() const {
    // Only RombT is compared, at fixed board cells; one pattern whose five cells all match is
    // enough.
    for (const auto& table : WalledInPatterns)
        for (const TWalledInPattern& pattern : table) {
            bool all = true;
            for (const TWalledInEntry& e : pattern)
                if (Cell(e.Row, e.Col).RombT != e.Kind) all = false;
            if (all) return true;
        }
    return false;
}

void TCommon::ApplyStageTimeRamps() {
    const std::uint32_t t = LevelPlayTime;
    const int top = FindTopRhombRow(0);
    const TStageRamp ramp = StageRamp(Level.Stage, Level.LevelNo);
    // The factor multiplies the stored value and this method runs again for later figures, so
    // without RampApplied a chance of 10 would become 15 and then keep growing.
    if (RampApplied == 0 && ramp.AfterMs != 0 && t > ramp.AfterMs) {
        Level.BombPercent = float(Round(double(Level.BombPercent) * ramp.Factor));
        RampApplied = 1;
    }
    // These rules overwrite instead of multiplying, so they need no such flag. When none holds,
    // SuperPercent keeps its former value.
    for (std::span<const TSuperRule> rules : StageSuperRules(Level.Stage, Level.LevelNo))
        for (const TSuperRule& rule : rules) {
            if (rule.MoreThanMs != Never && std::int64_t(t) <= rule.MoreThanMs) continue;
            if (rule.TopAtLeast >= 0 && top < rule.TopAtLeast) continue;
            if (rule.NoAddLevel && AddIndex != -1) continue;
            Level.SuperPercent = rule.Percent;
        }
}

// Narrows Level.ColourSet itself, so a colour that has left the board stays out until the set runs
// empty and LevelColourSet replaces it. With red and blue allowed and only blue on the board, blue
// remains; if later only green lies there, the set empties and is restored.
void TCommon::RestrictFigureColors() {
    TByteSet onBoard;
    bool anyOccupied = false;
    for (int r = 0; r < FieldRows; ++r)
        for (int c = 0; c < FieldCols; ++c)
            if (const TGameFieldCell& cell = Cell(r, c); cell.Occupied) {
                anyOccupied = true;
                onBoard.Include(cell.Colour);
            }
    // On an empty board the loop below would strike out each colour, so the set is left alone.
    if (!anyOccupied) return;
    TByteSet& allowed = Level.ColourSet;
    for (int colour = RC_RED; colour <= RC_WHITE; ++colour)
        if (allowed.Has(colour) && !onBoard.Has(colour)) allowed.Exclude(colour);
    if (allowed.IsEmpty()) allowed = LevelColourSet;
}

// ----- Making a figure ---------------------------------------------------------------------------

bool TCommon::CreateRandomFallFigure() {
    bool result = true;
    Guarded(*this, "CreateRandomFallFigure", [&] {
        ComboArmed = 0;
        ComboLength = 0;
        UpdatePlayTime();
        ApplyStageTimeRamps();

        // A full throat fails before any rhomb is drawn, so nothing is written into the board,
        // unlike a failed entry test further down.
        for (TPoint cell : ThroatCells)
            if (Cell(cell).Occupied) {
                FFHint.Active = 0;
                FFHint.Rhombs.clear();
                result = false;
                return;
            }
        // No figure is made here, yet the result stays true, so OperateNextFigureTimer does not
        // take it for a lost life.
        if (LevelEndDeceleration.Active) return;

        PrepareSavedGame();
        RestrictFigureColors();

        // The grid is reused and SetFallFigureShape leaves colours and animation values alone, so
        // those of the last figure would otherwise remain.
        for (auto& row : FallFigure.Cells)
            for (TFallFigureCell& cell : row) {
                cell.Present = cell.Colour = cell.Kind = 0;
                cell.Frame = cell.SecondFrame = 0;
                cell.Phase = cell.SecondPhase = 0;
            }

        const std::uint8_t type =
            FigureTypeForDraw(Random(101), double(Level.Type1Percent), double(Level.Type2Percent));
        SetFallFigureShape(type, 1, true);
        FallFigure.Rotation = 1;
        CalcFallSpeed();
        // Placed after ApplyStageTimeRamps so that 20 percent overrides the stage rules, and
        // before the kind draws that read it.
        if (IsTargetRhombWalledIn()) Level.SuperPercent = 20.0f;

        bool specialChosen = false;
        bool superChosen = false;
        const TByteSet allowed = Level.ColourSet;
        for (int i = 1; i <= FigureGridSize; ++i)
            for (int j = 1; j <= FigureGridSize; ++j) {
                TFallFigureCell& cell = FallFigure.Cell(i, j);
                if (!cell.Present) continue;
                cell.Colour = DrawColour(FigureColourChoice(allowed, RT_NORMAL));
                const TRhombKindChances chances = RhombKindChances(
                    double(Level.BombPercent), double(Level.ClonerPercent), double(Level.SuperPercent));
                cell.Kind = RhombKindForDraw(Random(1000), chances, specialChosen);
                if (cell.Kind == RT_BOMB) cell.Frame = std::int16_t(Random(7));
                // Allows at most one cloner or super rhomb in a figure; bombs do not set the flag,
                // so there may be three of them.
                if (cell.Kind == RT_CLONER || cell.Kind == RT_SUPER) specialChosen = true;
                if (cell.Kind == RT_SUPER) superChosen = true;
                // White is kept for ordinary rhombs: a special one draws its colour again.
                if (cell.Kind != RT_NORMAL && cell.Colour == RC_WHITE)
                    cell.Colour = DrawColour(FigureColourChoice(allowed, cell.Kind));
            }

        FallFigure.CellPos = EntryCellPos(type);
        CalcFallFigureScreenPos();
        FallFigure.Active = 1;
        CalcFallFigureHint();

        if (!FallFigureCanEnter()) {
            WriteFailedEntryIntoBoard();
            FallFigure.Active = 0;
            FFHint.Active = 0;
            FFHint.Rhombs.clear();
            result = false;
            return;
        }

        FallFigure.MovingLeft = FallFigure.GlideLeft = 0;
        FallFigure.MovingRight = FallFigure.GlideRight = 0;
        FallFigure.PixelY = FallFigure.PixelPos.Y;
        FallFigure.ExhaustLastY = FallFigure.PixelPos.Y;
        FallFigure.Active = 1;
        // The saw sounds only for a super rhomb that is really in play: started before the entry
        // test it would loop on through the lost life's curtain with nothing left to stop it.
        if (superChosen && SoundSys) SoundSys->PlaySound("Saw");
    });
    return result;
}

// Points are (X, Y) but Cell takes (row, column), hence Y first. A rhomb entering on row 2 column
// 15 needs that cell and, as (row, column), (3, 16), (3, 15), (2, 16) and (2, 14) free. Indices
// are not checked here: from the entry places the reads stay within rows 2..6 and columns 12..18.
bool TCommon::FallFigureCanEnter() const {
    for (int i = 1; i <= FigureGridSize; ++i)
        for (int j = 1; j <= FigureGridSize; ++j) {
            if (!FallFigure.Cell(i, j).Present) continue;
            const TPoint at = FallFigure.BoardCell(i, j);
            // A rhomb already lying where a figure rhomb enters would be written over at the landing.
            if (Cell(at).Occupied) return false;
            for (TPoint d : EntryNeighbours)
                if (Cell(at.Y + d.Y, at.X + d.X).Occupied) return false;
        }
    return true;
}

void TCommon::WriteFailedEntryIntoBoard() {
    for (int i = 1; i <= FigureGridSize; ++i)
        for (int j = 1; j <= FigureGridSize; ++j) {
            const TFallFigureCell& rhomb = FallFigure.Cell(i, j);
            if (!rhomb.Present) continue;
            const TPoint at = FallFigure.BoardCell(i, j);
            TGameFieldCell& cell = Cell(at);
            // A rhomb already on the board keeps its cell and the figure's rhomb there is dropped.
            if (cell.Occupied) continue;
            cell.Occupied = 1;
            cell.Colour = rhomb.Colour;
            cell.RombT = rhomb.Kind;
            WriteRhomb(at, rhomb.Kind, rhomb.Colour, false);
        }
}

// ----- The next figure ---------------------------------------------------------------------------

void TCommon::ScheduleNextFallFigure(std::uint32_t delay) {
    // There is one timer, so a new call replaces a due time still waiting; clearing Finished arms
    // it.
    NextFigureTimer.BeginTime = CurTime + delay;
    NextFigureTimer.Finished = 0;
}

void TCommon::OperateNextFigureTimer() {
    if (NextFigureTimer.Finished != 0 || CurTime < NextFigureTimer.BeginTime) return;
    // Marked before the attempt, so one due time gives one attempt and a schedule made during it
    // would not be wiped out.
    NextFigureTimer.Finished = 1;
    if (CreateRandomFallFigure()) {
        FigureInPlay = 1;
        return;
    }
    FigureInPlay = 0;
    CloseLevelStat(LCT_FAIL);
    constexpr double CurtainDelayMs = 250;
    // The last life is not counted down: Lives stays 1 and only the effect differs. With 3 lives
    // the other branch leaves 2 and passes that new count to UpdateStat.
    if (Player.Lives == 1) {
        AddEffect(GameOverEffects, ET_GAMEOVER, {}, {}, CurtainDelayMs, 4, "");
    } else {
        --Player.Lives;
        UpdateStat(std::to_string(Player.Lives), 4);
        AddEffect(GameOverEffects, ET_GAMEOVER, {}, {}, CurtainDelayMs, 2, "");
    }
}
