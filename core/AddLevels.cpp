// Add levels: the records after a main level add rhombs from their pattern boards while the main
// level is played, pushed up from below as rising blocks that carry whatever rests on them, or
// dropped in from above one rhomb a column, on a timer or by a rule keyed to the level's place in
// the levels file. Adding only ever starts on a settled board, and the next figure waits until the
// added rhombs have come to rest.
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "core/BlockMoves.h"
#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "core/PictureItems.h"
#include "core/Random.h"
#include "sound/SoundUnit.h"

namespace {

constexpr const char* RisingSound = "RhombBlockMoveUp";
constexpr double RiseSpeed = 39;        // px/s at one layer per action
constexpr double RiseStepLimit = 4;     // px a tick
constexpr double RisingStepHeight = 36; // two rows: one layer
constexpr double DropSpeed = 675;       // px/s
constexpr double DropStepLimit = 36;    // px a tick
constexpr double BrakingDistance = 72;  // px above the obstacle
constexpr double CrawlSpeed = 30;       // px/s at the least: half a pixel a tick at 60 ticks a second
constexpr double DropStep = 0.004;      // s of fall in one step
constexpr double StepTolerance = 1e-9;  // s: sums of frame times fall a hair short
constexpr int ExhaustSpacing = 45;      // px of fall between two puffs
constexpr int UpperHalfRows = 15;
constexpr int LowStackTop = 25; // a top row from here down counts as a low stack

void PlayLoop() {
    if (SoundSys) SoundSys->PlaySound(RisingSound);
}
void StopLoop() {
    if (SoundSys) SoundSys->StopSound(RisingSound);
}

std::string Keyed(const char* operation, const TCommon& game) {
    return std::string(operation) + ", MainIndex: " + std::to_string(game.MainIndex) +
           ", AddIndex: " + std::to_string(game.AddIndex);
}

int FirstPatternRow(const TGameField& pattern) {
    for (int row = 0; row < FieldRows; ++row)
        for (const TGameFieldCell& cell : pattern[std::size_t(row)])
            if (cell.Occupied) return row;
    return -1;
}

int LastPatternRow(const TGameField& pattern) {
    for (int row = FieldRows - 1; row >= 0; --row)
        for (const TGameFieldCell& cell : pattern[std::size_t(row)])
            if (cell.Occupied) return row;
    return -1;
}

bool PatternEmpty(const TGameField& pattern) {
    return FirstPatternRow(pattern) < 0;
}

void EmptyPattern(TGameField& pattern) {
    for (TGameFieldRow& row : pattern)
        for (TGameFieldCell& cell : row)
            cell.Occupied = cell.Colour = cell.RombT = 0;
}

// Takes a rhomb out of the pattern. White is kept for ordinary rhombs: a special kind would pick
// the picture of another kind, so it comes as yellow, the last colour of its pictures.
TGameFieldCell TakePatternCell(TGameFieldCell& cell) {
    TGameFieldCell taken = cell;
    if (taken.RombT != RT_NORMAL && taken.Colour > RC_YELLOW) taken.Colour = RC_YELLOW;
    cell.Occupied = cell.Colour = cell.RombT = 0;
    return taken;
}

// How a rhomb pushed in from the pattern animates while it rises, handed to its sprite where it
// lands. Its own Colour and RhombType stay 0: while it rises a colour-taking rhomb shows clear
// and a protector stands still.
TEffectRecord RisingAnimation(const TCommon& game, std::uint8_t kind, std::uint8_t colour) {
    TEffectRecord e{};
    constexpr std::array<std::uint8_t, RT_PROTECTOR + 1> SpriteTypes{
        0, 0, ET_BOMBSPRITE, ET_MTTSPRITE, 0, ET_MTTBOMBSPRITE, 0, 0, 0, 0, ET_PROTECTORSPRITE};
    if (kind < SpriteTypes.size()) e.EffType = SpriteTypes[kind];
    switch (kind) {
    case RT_BOMB:
        e.Frame = Random(8);
        e.ImageIndex = std::int16_t(ColourItem(ImageListPic::BOMB_RED, colour));
        break;
    case RT_MTT:
        e.Var1 = 1;
        e.Frame = colour == RC_NONE ? 0 : Random(8) + 1;
        e.ImageIndex = std::int16_t(colour == RC_NONE ? ImageListPic::MTTRHOMB_CLEAR
                                                      : ColourItem(ImageListPic::MTT_RHOMBRED, colour));
        break;
    case RT_MTTBOMB:
        e.Var1 = 1;
        e.Frame = colour == RC_NONE ? 0 : Random(8);
        e.ImageIndex = std::int16_t(colour == RC_NONE ? ImageListPic::MTTBOMBRHOMBRED
                                                      : ColourItem(ImageListPic::MTTBOMBRHOMBRED, colour));
        break;
    case RT_PROTECTOR:
        e.ImageIndex = std::int16_t(ColourItem(ImageListPic::PROTECTOR_RHOMB_RED, colour));
        e.Frame = Random(ImageListItem(ImageListPic::PROTECTOR_RHOMB_RED_smalldisk).FrameWidth() / 2);
        e.PuffFrame = 0;
        e.OffsetX = 0;
        e.Alpha = 256;
        e.Angle1 = 255;
        e.Angle2 = 0;
        e.Var1 = -1;
        e.Step = 0;
        e.Var2 = 140;
        e.BeginTime = game.CurTime;
        e.Int1 = 10000;
        e.Int2 = 10000;
        e.NextTime = game.CurTime + 10000;
        e.StateFlag = 0;
        break;
    default:
        break;
    }
    return e;
}

// ----- The rules of the conditional add levels ---------------------------------------------------

enum class TRuleTest { Always, NoTargets, Top };
enum class TRuleAction { ByAddUp, Drop, Push, Alternate };
enum class TRuleLayers { Unchanged, Plain, AtLeastOne, ZeroToOne };

// One line of the table: for these add levels of this main level, when the test holds, the
// action; when it added rhombs, LayersPerAction becomes T div 2 - Less (T the top row from
// Column), bounded as Layers says.
struct TAddRule {
    int MainIndex;
    int FirstAdd, LastAdd; // 0, 0: any add level
    TRuleTest Test;
    int Column;
    int Least; // the test: T(Column) >= Least
    TRuleAction Action;
    TRuleLayers Layers;
    int Less;
    // An odd T passes from OddLeast on and gives T div 2 - OddLess (0: like an even T).
    int OddLeast = 0;
    int OddLess = 0;
};

using A = TRuleAction;
using L = TRuleLayers;
using Q = TRuleTest;
constexpr TAddRule AddRules[] = {
    {14, 0, 0, Q::NoTargets, 0, 0, A::ByAddUp, L::Unchanged, 0},
    {33, 1, 2, Q::Top, 9, 12, A::Drop, L::AtLeastOne, 6},
    {33, 3, 3, Q::Top, 9, 11, A::Drop, L::AtLeastOne, 5},
    {39, 2, 2, Q::Top, 10, 11, A::Push, L::ZeroToOne, 5},
    {39, 3, 3, Q::Top, 0, 11, A::Alternate, L::Plain, 0},
    {43, 2, 2, Q::Top, 12, 10, A::Push, L::ZeroToOne, 4},
    {43, 3, 3, Q::Top, 0, 11, A::Drop, L::AtLeastOne, 6},
    {48, 0, 0, Q::Always, 0, 0, A::ByAddUp, L::Unchanged, 0},
    {62, 0, 0, Q::Top, 8, 16, A::Push, L::Plain, 3},
    {71, 0, 0, Q::Top, 6, 10, A::ByAddUp, L::Plain, 4},
    {82, 0, 0, Q::Top, 6, 10, A::ByAddUp, L::Plain, 4},
    // T div 2 - 4 when T div 2 > 4, else 1: the same as at least 1.
    {88, 1, 1, Q::NoTargets, 6, 0, A::ByAddUp, L::AtLeastOne, 4},
    {88, 2, 2, Q::Top, 6, 10, A::ByAddUp, L::AtLeastOne, 4},
    {103, 1, 1, Q::Top, 6, 10, A::ByAddUp, L::Plain, 4},
    {103, 2, 4, Q::Top, 0, 11, A::Drop, L::AtLeastOne, 6},
    {108, 2, 2, Q::Top, 12, 10, A::ByAddUp, L::Plain, 4, 9, 3},
    {108, 3, 3, Q::Top, 6, 10, A::ByAddUp, L::Plain, 3},
    {132, 1, 2, Q::Top, 10, 10, A::Drop, L::AtLeastOne, 4},
    {135, 1, 2, Q::Top, 12, 10, A::ByAddUp, L::AtLeastOne, 4},
    {138, 2, 2, Q::NoTargets, 0, 0, A::ByAddUp, L::Unchanged, 0},
};

const TAddRule* FindAddRule(int mainIndex, int addIndex) {
    for (const TAddRule& rule : AddRules)
        if (rule.MainIndex == mainIndex &&
            (rule.FirstAdd == 0 || (addIndex >= rule.FirstAdd && addIndex <= rule.LastAdd)))
            return &rule;
    return nullptr;
}

bool RuleHolds(const TCommon& game, const TAddRule& rule, int top) {
    switch (rule.Test) {
    case Q::Always:
        return true;
    case Q::NoTargets:
        return game.CountTargetRhombs() == 0;
    case Q::Top:
        return top >= (rule.OddLeast != 0 && top % 2 == 1 ? rule.OddLeast : rule.Least);
    }
    return false;
}

int RuleLayers(TRuleLayers layers, int value) {
    switch (layers) {
    case L::AtLeastOne:
        return std::max(value, 1);
    case L::ZeroToOne:
        return value == 0 ? 1 : value;
    default:
        return value;
    }
}

std::uint16_t StoredLayers(int value) {
    return std::uint16_t(std::clamp(value, 0, 0xFFFF));
}

} // namespace

// ----- Schedule ------------------------------------------------------------------------------------

TLevelRecord& TCommon::CurrentAddLevel() {
    if (AddIndex < 1 || std::size_t(AddIndex) > AddLevels.size())
        throw std::out_of_range("no add level " + std::to_string(AddIndex));
    return AddLevels[std::size_t(AddIndex - 1)];
}

int TCommon::LayersPerActionNow() const {
    if (AddIndex < 1 || std::size_t(AddIndex) > AddLevels.size()) return 1;
    // A level that asks for no layers at all would push its whole pattern in one action.
    return std::max<int>(AddLevels[std::size_t(AddIndex - 1)].LayersPerAction, 1);
}

std::uint32_t TCommon::AddLevelTime(std::uint32_t ms) const {
    const double scaled = std::nearbyint(double(ms) * TimeFactor);
    return std::uint32_t(std::clamp(scaled, 0.0, 4294967295.0));
}

bool TCommon::CheckForAddRhombs() {
    return GuardedValue(
        *this, [&] { return Keyed("CheckForAddRhombs", *this); }, false,
        [&] {
            if (Level.AddLevelsCount == 0 || AddIndex == -1) return false;
            const TLevelRecord& addLevel = CurrentAddLevel();
            if (addLevel.Conditional) return RunOnConditionAddLevel();

            const std::uint32_t period = AddLevelTime(addLevel.Period);
            if (AddTimerStarted == 0 && CurTime - AddTimerStart >= AddLevelTime(addLevel.FirstDelay)) {
                AddTimerStarted = 1;
                LastAddTime = CurTime - period - 1; // the first action follows at once
            }
            if (AddTimerStarted != 1 || CurTime - LastAddTime <= period) return false;
            LastAddTime = CurTime;
            const int top = FindTopRhombRow(0);
            const bool added = addLevel.AddUp == 1 ? CheckForUPAddRhombs() : CheckForDOWNAddRhombs();
            // The action may have moved on to the next add level: its copy is the one changed.
            if (AddIndex != -1) {
                TLevelRecord& now = CurrentAddLevel();
                if (top < LowStackTop)
                    now.LayersPerAction = StoredLayers(int(SavedLayersPerAction));
                else if (!IsLevel(16, 2))
                    now.LayersPerAction = StoredLayers(top / 2 - 5);
            }
            return added;
        });
}

bool TCommon::HasAddLevelRule(int mainIndex, int addIndex) {
    return FindAddRule(mainIndex, addIndex) != nullptr;
}

bool TCommon::RunOnConditionAddLevel() {
    return GuardedValue(
        *this, [&] { return Keyed("RunOnConditionAddLevel", *this); }, false,
        [&] {
            if (AddIndex <= 0) {
                LogError("RunOnConditionAddLevel:AddIndex=" + std::to_string(AddIndex));
                return false;
            }
            const TAddRule* rule = FindAddRule(MainIndex, AddIndex);
            if (!rule) return false;
            const int top = FindTopRhombRow(rule->Column);
            if (!RuleHolds(*this, *rule, top)) return false;

            TLevelRecord& addLevel = CurrentAddLevel();
            bool push = addLevel.AddUp == 1;
            TRuleLayers layers = rule->Layers;
            int less = rule->OddLess != 0 && top % 2 == 1 ? rule->OddLess : rule->Less;
            if (rule->Action == A::Drop) push = false;
            if (rule->Action == A::Push) push = true;
            if (rule->Action == A::Alternate) {
                AddAlternate = std::uint8_t(1 - AddAlternate);
                push = AddAlternate != 1;
                layers = push ? L::ZeroToOne : L::AtLeastOne;
                less = push ? 5 : 6;
            }
            const bool added = push ? CheckForUPAddRhombs() : CheckForDOWNAddRhombs();
            if (!added) return false;
            TLevelRecord& now = CurrentAddLevel();
            if (layers != L::Unchanged)
                now.LayersPerAction = StoredLayers(RuleLayers(layers, top / 2 - less));
            if (now.LayersPerAction == 0)
                LogError("Result=True and (AddLevels[AddIndex-1].LayersPerAction=0)");
            return true;
        });
}

void TCommon::MoveToNextAddLevel() {
    if (AddIndex < 1 || std::size_t(AddIndex) >= AddLevels.size()) {
        AddIndex = -1;
        return;
    }
    ++AddIndex;
    SavedLayersPerAction = CurrentAddLevel().LayersPerAction;
    AddTimerStart = CurTime;
    AddTimerStarted = 0;
    UpLayersDone = 0;
    DownLayersDone = 0;
}

void TCommon::PrepareNextAddLevel(const TLevelRecord& addLevel) {
    if (!PatternEmpty(addLevel.Board) || AddIndex < 1 || std::size_t(AddIndex) >= AddLevels.size()) return;
    AddTimerStart = CurTime - AddLevelTime(addLevel.FirstDelay);
    AddTimerStarted = 0;
}

// ----- Pushing up ----------------------------------------------------------------------------------

bool TCommon::CheckForUPAddRhombs() {
    return GuardedValue(
        *this, [&] { return Keyed("CheckForUPAddRhombs", *this); }, false,
        [&] {
            TLevelRecord& addLevel = CurrentAddLevel();
            const int first = FirstPatternRow(addLevel.Board);
            if (first < 0) {
                MoveToNextAddLevel();
                return false;
            }
            MoveUpBlocks.emplace_back();
            TFreeRhombs taken;
            // The pattern's top row comes in at row 31 - n. Every cell of a pattern on the rhomb
            // places of the diamond enters by the time its row has come up to its own place.
            const int lastShift = FieldRows + LastPatternRow(addLevel.Board) - first;
            for (int n = 1; n <= lastShift && taken.empty(); ++n)
                for (int row = 0; row < FieldRows; ++row)
                    for (int col = 0; col < FieldCols; ++col) {
                        TGameFieldCell& cell = addLevel.Board[std::size_t(row)][std::size_t(col)];
                        const int r = FieldRows - n + (row - first);
                        if (!cell.Occupied || r >= FieldRows || !IsRhombCell(r, col)) continue;
                        if (Cell(r - 1, col - 1).Wall && Cell(r - 1, col).Wall && Cell(r - 1, col + 1).Wall)
                            continue;
                        const TGameFieldCell rhomb = TakePatternCell(cell);
                        taken.push_back(TRhombInfo{.Colour = rhomb.Colour,
                                                   .Kind = rhomb.RombT,
                                                   .Cell = {col, r},
                                                   .InList = 1,
                                                   .eff = RisingAnimation(*this, rhomb.RombT, rhomb.Colour)});
                    }
            if (taken.empty()) {
                LogError("CheckForUPAddRhombs: the pattern's rhombs can never enter, dropped");
                EmptyPattern(addLevel.Board);
                MoveUpBlocks.clear();
                MoveToNextAddLevel();
                return false;
            }
            MoveUpBlocks.back().Rhombs = taken;
            for (const TRhombInfo& rhomb : taken)
                AddLeaningRhombs(rhomb);
            TRhombBlock& block = MoveUpBlocks.back();
            block.OffsetX = block.OffsetY = block.PrevOffsetX = block.PrevOffsetY = block.Speed = 0;
            block.Active = 1;
            DeleteRhombs(); // the leaning rhombs have left the board
            PlayLoop();
            PrepareNextAddLevel(addLevel);
            Level.ColourSet = addLevel.ColourSet;
            return true;
        });
}

bool TCommon::IsInRhombBlock(TPoint cell) const {
    return std::any_of(MoveUpBlocks.begin(), MoveUpBlocks.end(), [cell](const TRhombBlock& block) {
        return std::any_of(block.Rhombs.begin(), block.Rhombs.end(),
                           [cell](const TRhombInfo& r) { return r.Cell == cell; });
    });
}

void TCommon::AddLeaningRhombs(const TRhombInfo& rhomb) {
    Guarded(
        *this, [&] { return Keyed("CheckForUPAddRhombs: AddLeaningRhombs", *this); },
        [&] {
            TFreeRhombs frontier{rhomb};
            while (!frontier.empty()) {
                TFreeRhombs next;
                const auto lean = [&](int col, int row) {
                    const TGameFieldCell& cell = Cell(row, col);
                    if (!cell.Occupied || cell.RombT == RT_SOLID || cell.Wall) return;
                    TRhombInfo leaning = BlockMoves::TakeInfo(*this, {col, row});
                    if (AnimatedKinds.Has(cell.RombT)) {
                        const std::int32_t sprite = FindEffectByCell(RhombSpriteEffects, {col, row});
                        if (sprite >= 0) leaning.eff = RhombSpriteEffects[std::size_t(sprite)];
                    }
                    ClearFieldCell({col, row});
                    next.push_back(leaning);
                    if (!IsInRhombBlock(leaning.Cell)) MoveUpBlocks.back().Rhombs.push_back(leaning);
                };
                for (const TRhombInfo& m : frontier) {
                    lean(m.Cell.X, m.Cell.Y - 2);
                    lean(m.Cell.X - 1, m.Cell.Y - 1);
                    lean(m.Cell.X + 1, m.Cell.Y - 1);
                }
                frontier = std::move(next);
            }
        });
}

void TCommon::CalcMoveUPAddRhombsPos(double dt) {
    if (FigureInPlay || MoveUpBlocks.empty()) return;
    Guarded(*this, "CalcMoveUPAddRhombsPos", [&] {
        for (std::size_t i = 0; i < MoveUpBlocks.size(); ++i) {
            TRhombBlock& block = MoveUpBlocks[i];
            if (!block.Active) continue;
            block.PrevOffsetY = block.OffsetY;
            CheckForSpareRhombs(block, block.OffsetY);
            // More layers an action rise faster; the step is held to a few pixels, so the top
            // check sees every row a rhomb passes, whatever the frame time.
            const double step = RiseSpeed * dt * ((LayersPerActionNow() - 1) / 10.0 + 1);
            block.OffsetY += std::min(step, RiseStepLimit);
            if (block.OffsetY < RisingStepHeight) continue;
            FixMoveUpRhombsBlock(block);
            if (MoveUpBlocks.empty()) return;
        }
    });
}

void TCommon::CheckForSpareRhombs(TRhombBlock& block, double offset) {
    Guarded(*this, "CheckForSpareRhombs", [&] {
        for (std::size_t k = 0; k < block.Rhombs.size();) {
            const TRhombInfo rhomb = block.Rhombs[k];
            const int x = rhomb.Cell.X;
            const int top =
                ScreenToCell(int(std::trunc(CellHeight * rhomb.Cell.Y - offset)) + FieldOrigin.Y, 2);
            if (top + 1 >= UpperHalfRows || (!Cell(top, x - 1).Wall && !Cell(top, x + 1).Wall)) {
                ++k;
                continue;
            }
            block.Rhombs.erase(block.Rhombs.begin() + std::ptrdiff_t(k));
            const TPoint at{x, top + 1};
            TGameFieldCell& cell = Cell(at);
            // Only a free cell inside the diamond can show its explosion; anywhere else the
            // rhomb would stay behind as an invisible one.
            if (cell.Wall || cell.Occupied) {
                LogError("CheckForSpareRhombs: no free cell for a rhomb at the top");
                continue;
            }
            cell.Occupied = 1;
            cell.Colour = rhomb.Colour;
            cell.RombT = rhomb.Kind;
            DestroyCell(at, false, 0, false);
        }
    });
}

void TCommon::FixMoveUpRhombsBlock(TRhombBlock& block) {
    Guarded(*this, "FixMoveUpRhombsBlock", [&] {
        block.Active = 0;
        ++UpLayersDone;
        for (const TRhombInfo& rhomb : block.Rhombs) {
            const int row = Round((CellHeight * rhomb.Cell.Y - block.PrevOffsetY) / CellWidth);
            const auto landed = BlockMoves::PutBack(*this, rhomb, {0, -1}, rhomb.Cell.Y - row,
                                                    "FixMoveUpRhombsBlock: landing place taken");
            if (!landed) continue;
            // Risen rhombs count as settled for the run search.
            Cell(*landed).LandingTag = 0;
            if (!AnimatedKinds.Has(rhomb.Kind)) continue;
            if (const std::int32_t sprite = FindEffectByCell(RhombSpriteEffects, *landed); sprite >= 0)
                RhombSpriteEffects[std::size_t(sprite)].StateFlag = rhomb.eff.StateFlag;
        }
        block.Rhombs.clear();
        InitProtectorRhombs(false);
        const bool more = UpLayersDone < LayersPerActionNow();
        if (!more) ReInitializeMTTRHombs();
        MoveUpBlocks.clear(); // block is gone from here on
        if (more) {
            if (CheckForUPAddRhombs()) return;
            UpLayersDone = 0;
            DownLayersDone = 0;
            FieldChanged = 1;
            StopLoop();
            return;
        }
        StopLoop();
        UpLayersDone = 0;
        DownLayersDone = 0;
        if (ClonePiecesExpected == 0) BlockMoves::SearchRunsAfterWave(*this);
    });
}

void TCommon::DiscardRisingBlocks() {
    MoveUpBlocks.clear();
    UpLayersDone = 0;
    DownLayersDone = 0;
    StopLoop();
}

// ----- Dropping down -------------------------------------------------------------------------------

bool TCommon::CheckForDOWNAddRhombs() {
    return GuardedValue(
        *this, [&] { return Keyed("CheckForDOWNAddRhombs", *this); }, false,
        [&] {
            TLevelRecord& addLevel = CurrentAddLevel();
            if (PatternEmpty(addLevel.Board)) {
                MoveToNextAddLevel();
                return false;
            }
            bool dropped = false;
            for (int col = 0; col < FieldCols; ++col) {
                for (int row = FieldRows - 1; row >= 0; --row) {
                    TGameFieldCell& cell = addLevel.Board[std::size_t(row)][std::size_t(col)];
                    if (!cell.Occupied) continue;
                    if (cell.RombT != RT_NORMAL && cell.Colour > RC_YELLOW) cell.Colour = RC_YELLOW;
                    const double delay = addLevel.RandomDropDelay ? Random(10) * 80.0 : 100.0;
                    const std::size_t before = DOWNAddRhombsEffects.size();
                    AddEffect(DOWNAddRhombsEffects, ET_DOWNDROP, {col, 0}, {col, row}, delay, cell.Colour,
                              "");
                    TakePatternCell(cell);
                    if (DOWNAddRhombsEffects.size() == before) break;
                    dropped = true;
                    TEffectRecord& drop = DOWNAddRhombsEffects.back();
                    for (int k = 0; k < FieldRows; ++k) {
                        const bool beside =
                            Cell(k, col).Occupied || Cell(k, col + 1).Occupied || Cell(k, col - 1).Occupied;
                        const bool floor = k >= UpperHalfRows && (Cell(k, col + 1).Wall ||
                                                                  Cell(k, col).Wall || Cell(k, col - 1).Wall);
                        if (!beside && !floor) continue;
                        if (k < 4 || Cell(k - 3, col).Wall) {
                            drop.StateFlag = 0; // nowhere to brake: it falls at full speed
                        } else {
                            drop.TargetYF = k * CellHeight;
                            drop.StateFlag = 1;
                        }
                        break;
                    }
                    break;
                }
            }
            PrepareNextAddLevel(addLevel);
            if (dropped) Level.ColourSet = addLevel.ColourSet;
            return dropped;
        });
}

void TCommon::CalcDOWNAddRhombsEffects(double dt) {
    const auto name = [&] {
        return "CalcEffects: DOWNAddRhombsEffects, length=" + std::to_string(DOWNAddRhombsEffects.size());
    };
    Guarded(*this, name, [&] {
        // Each drop keeps the time it still has to fall (Dist, in seconds) and falls it in steps
        // of a fixed length, the drop furthest behind first: drops side by side meet in the order
        // of their times, and a wave ends the same at any frame time.
        for (TEffectRecord& e : DOWNAddRhombsEffects) {
            if (e.Finished) continue;
            FigureInPlay = 0;
            FallFigure.Active = 0;
            if (e.Started) {
                e.Dist += dt;
            } else if (CurTime >= e.BeginTime) {
                e.Started = 1;
                e.Dist = (CurTime - e.BeginTime) / 1000.0;
            }
        }
        for (;;) {
            const std::size_t none = DOWNAddRhombsEffects.size();
            std::size_t next = none;
            for (std::size_t i = 0; i < none; ++i) {
                const TEffectRecord& e = DOWNAddRhombsEffects[i];
                if (!e.Started || e.Finished || e.Dist < DropStep - StepTolerance) continue;
                if (next == none || e.Dist > DOWNAddRhombsEffects[next].Dist + StepTolerance) next = i;
            }
            if (next == none) return;
            TEffectRecord& e = DOWNAddRhombsEffects[next];
            e.Dist -= DropStep;
            if (!StepAddDrop(e, DropStep)) continue;
            DeleteEffect(DOWNAddRhombsEffects, e.ID);
            --DOWNAddRhombsCount;
            // The next wave's drops start on a later tick.
            if (DOWNAddRhombsEffects.empty()) EndDropWave();
        }
    });
}

bool TCommon::StepAddDrop(TEffectRecord& e, double dt) {
    const double y = e.Pos.Y - FieldOrigin.Y + e.Frame;
    if (e.StateFlag == 1 && y >= e.TargetYF - BrakingDistance) {
        const double v = (e.TargetYF - y) / RisingStepHeight * 3 * 80 * dt;
        e.Frame += std::max(v, CrawlSpeed * dt);
    } else {
        e.Frame += std::min(DropSpeed * dt, DropStepLimit);
    }
    if (Round(e.Frame) - e.Int3 > ExhaustSpacing) {
        AddEffect(ExhaustEffects, ET_EXHAUST, {0, 0}, {e.Pos.X - FieldOrigin.X, Round(y)}, 0,
                  std::uint8_t(Random(3)), "");
        e.Int3 = Round(e.Frame);
    }
    const int reached = int(std::trunc(y / CellHeight));
    if (reached == e.Int8) return false;
    e.Int10 = reached;
    const int x = e.FStartPoint.X;
    for (int row = e.Int8 + 1; row <= reached; ++row) {
        const std::array<TPoint, 3> below{TPoint{x, row + 2}, TPoint{x + 1, row + 1}, TPoint{x - 1, row + 1}};
        if (Cell(row, x).Wall)
            for (const TPoint p : below)
                if (Cell(p).Occupied) DestroyCell(p, true, 0, false);
        const bool landed =
            std::any_of(below.begin(), below.end(), [&](TPoint p) { return Cell(p).Occupied; }) ||
            (Cell(below[0]).Wall && row + 2 >= UpperHalfRows);
        if (landed) {
            LandAddDrop(e, {x, row});
            return true;
        }
    }
    e.Int8 = e.Int10;
    return false;
}

void TCommon::LandAddDrop(TEffectRecord& drop, TPoint cell) {
    drop.Finished = 1;
    drop.Started = 0;
    TGameFieldCell& c = Cell(cell);
    // A drop whose column holds no rhomb place where it stops, or whose place is taken, has
    // nowhere to go: it is lost rather than written over a rhomb or into a wall.
    if (c.Wall || c.Occupied || !IsRhombCell(cell.Y, cell.X)) {
        LogError("CalcEffects: DOWNAddRhombsEffects, no place for a drop");
        return;
    }
    c.Occupied = 1;
    c.Colour = drop.Colour;
    c.RombT = drop.RhombType;
    c.LandingTag = 0;
    WriteRhomb(cell, drop.RhombType, drop.Colour, false);
    if (drop.RhombType == RT_PROTECTOR) InitProtectorRhombs(true);
    if (MTTKinds.Has(drop.RhombType)) ReInitializeMTTRHombs();
}

void TCommon::EndDropWave() {
    ++DownLayersDone;
    const bool more = DownLayersDone < LayersPerActionNow();
    ReInitializeMTTRHombs();
    if (more) {
        if (CheckForDOWNAddRhombs()) return;
        UpLayersDone = 0;
        DownLayersDone = 0;
        FieldChanged = 1;
        return;
    }
    UpLayersDone = 0;
    DownLayersDone = 0;
    if (ClonePiecesExpected == 0) BlockMoves::SearchRunsAfterWave(*this);
}

void TCommon::DrawDownAddDrop(TSurface& target, const TEffectRecord& e) const {
    ImageListItem(e.ImageIndex).Draw(target, e.Pos.X, e.Pos.Y + Round(e.Frame), 0);
}
