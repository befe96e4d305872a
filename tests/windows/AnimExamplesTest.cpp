// The help pages' animated examples: the engine's opcodes and animations, a trace of every
// example compared with its committed trace, the examples' stores kept apart, the same course at
// any frame time, frames of every example for review, and the stage-3 hint playing its example
// over the game until a key ends it.
//
// A trace is the run of one example at a fixed clock step from its start through two of its
// cycles: a line for each step of either track as it ends, with the opcode, the figure's offset
// and alpha, the rhombs the step changed and the game effects it started. The other examples of
// the page run between the two cycles unrecorded. The traces live in tests/windows/traces/;
// after a deliberate change to an example, rewrite them with
//
//     VELTRIX_UPDATE_GOLDEN=1 ./build/tests/veltrix_tests --gtest_filter='Examples/ExampleTrace*'
//
// and read the difference before committing it. A rewriting run compares nothing (its trace
// tests are skipped), and under CI (CI set) the variable is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/EffectLists.h"
#include "core/Random.h"
#include "game/ScriptedPlayer.h"
#include "support/GoldenReference.h"
#include "tools/levelc/LevelSource.h"
#include "windows/DialogHarness.h"

namespace {

std::string TracePath(const std::string& name) {
    return std::string(VELTRIX_SOURCE_DIR) + "/tests/windows/traces/" + name + ".trace";
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line that differs, with its neighbours, rather than two whole traces.
void ExpectSameLines(const std::string& actual, const std::string& expected, const std::string& path) {
    std::istringstream a(actual), e(expected);
    std::string la, le;
    for (int line = 1;; ++line) {
        const bool moreA = bool(std::getline(a, la)), moreE = bool(std::getline(e, le));
        if (!moreA && !moreE) return;
        if (moreA == moreE && la == le) continue;
        ADD_FAILURE() << path << ":" << line << " differs\n  run:   " << (moreA ? la : "(ends)")
                      << "\n  trace: " << (moreE ? le : "(ends)");
        return;
    }
}

// The help window shown over the main menu at a page, as the menu's Help and Next leave it.
void OpenHelpAt(TDialogHarness& h, std::uint8_t page) {
    h.Common().ScreenType = ST_MAINMENU;
    h.Windows().OpenHelpWindow(page, true, false);
    ASSERT_EQ(h.ShownId(), WN_HELP);
}

std::string Rhomb(const TRhombInfo& r) {
    std::ostringstream s;
    if (r.Kind == RT_NONE) return "-";
    s << int(r.Kind) << "/" << int(r.Colour) << "(" << r.Cell.X << "," << r.Cell.Y << ")";
    return s.str();
}

// The lists the examples start effects in, by name.
const char* const TracedLists[] = {"ExplodeEffects", "LightningEffects", "TRGSplinterEffects",
                                   "MTTSplinterEffects", "CloneEffects"};

const TEffectListRef& ListNamed(const std::string& name) {
    for (const TEffectListRef& l : AllEffectLists)
        if (name == l.Name) return l;
    throw std::runtime_error("no list " + name);
}

// Drives one example of the help window's page frame by frame, as the help window's frame does
// (the example, then the game core's effects), and writes what each step did.
class TExampleRun {
  public:
    TExampleRun(TDialogHarness& h, std::uint8_t page, std::uint8_t example, std::uint8_t variant)
        : w_(h.Windows()), g_(h.Game()), example_(example) {
        OpenHelpAt(h, page);
        RandomSeed(TGameHarness::Seed);
        w_.Help.Variant = variant;
        if (page == 2) {
            w_.Help.Anim = w_.VariantStore[variant]; // the page's other example stands still
        } else {
            w_.InitAnimEffect(example);
        }
        g_.CurTime = 100000;
    }

    // Runs at the step until the example has run its cycles (false: it never got that far).
    bool Run(std::uint32_t stepMs, int cycles, bool withTimes) {
        const TAnimationEffect& a = w_.Help.Anim;
        int started = 0;
        bool inOtherExamples = false;
        for (int frame = 0; frame < 20000; ++frame) {
            const TAnimationEffect before = a;
            std::map<std::string, TEffsArray> lists;
            for (const char* name : TracedLists)
                lists[name] = g_.*ListNamed(name).List;
            const TGameField board = g_.GameField;
            const std::int16_t sprite = SpritePicture();
            g_.CurTime += stepMs;
            w_.OperateAnimEffect(stepMs / 1000.0);

            const bool newStep = a.FigureEff.ID != before.FigureEff.ID || a.CurExampleN != before.CurExampleN;
            const bool newExample = newStep && a.FigureEff.ID == 1;
            if (newExample && a.CurExampleN == example_) {
                FlushBoardSteps();
                if (++started > cycles) return true;
                cycleStart_ = g_.CurTime - stepMs;
                out_ << "cycle " << started << "\n";
                inOtherExamples = false;
            }
            const bool recording = a.CurExampleN == example_ && started > 0;
            if (!recording && started > 0 && !inOtherExamples) {
                FlushBoardSteps();
                out_ << "  the page's other examples run\n";
                inOtherExamples = true;
            }
            if (recording) {
                if (newStep) BeginFigureStep(before, board, lists, sprite);
                if (a.FigureEff.Finished) EndFigureStep(withTimes);
                // The board's track steps on its own; an example set up anew starts it again.
                if (a.BoardEff.ID != before.BoardEff.ID || newExample) BoardStep(withTimes);
            }
            g_.AnimateBoardRhombs(stepMs / 1000.0);
            g_.CalcEffects(stepMs / 1000.0);
        }
        return false;
    }

    std::string Text() const { return out_.str(); }

  private:
    std::int16_t SpritePicture() const {
        const std::int32_t i = w_.Help.Variant == 2 ? w_.MTTBombSpriteIndex : w_.MTTSpriteIndex;
        if (w_.Help.PageNdx != 2 || i < 0 || std::size_t(i) >= g_.RhombSpriteEffects.size()) return -1;
        return g_.RhombSpriteEffects[std::size_t(i)].ImageIndex;
    }

    // What the step's set-up changed: the figure, the board's rhombs, the game's board, the
    // effects it started, page 2's sprite.
    void BeginFigureStep(const TAnimationEffect& before, const TGameField& board,
                         const std::map<std::string, TEffsArray>& lists, std::int16_t sprite) {
        const TAnimationEffect& a = w_.Help.Anim;
        std::ostringstream s;
        s << "  step " << a.FigureEff.ID << " op " << int(a.FigureScript[std::size_t(a.FigureEff.ID - 1)]);
        s << " figure";
        for (const TRhombInfo& r : a.FigureRhombs)
            s << " " << Rhomb(r);
        const bool sameExample = before.CurExampleN == a.CurExampleN && before.FigureEff.ID != 0;
        for (std::size_t k = 0; k < a.BoardRhombs.size(); ++k) {
            const bool existed = sameExample && k < before.BoardRhombs.size();
            if (existed) {
                const TRhombInfo& was = before.BoardRhombs[k];
                const TRhombInfo& now = a.BoardRhombs[k];
                if (was.Kind == now.Kind && was.Colour == now.Colour && was.Cell == now.Cell) continue;
            } else if (sameExample == false) {
                continue; // a new example's board is its template
            }
            s << " | B" << k << " " << Rhomb(a.BoardRhombs[k]);
        }
        int cells = 0;
        for (int r = 0; r < FieldRows; ++r)
            for (int c = 0; c < FieldCols; ++c)
                cells += board[std::size_t(r)][std::size_t(c)] == g_.GameField[std::size_t(r)][std::size_t(c)]
                             ? 0
                             : 1;
        if (cells) s << " | game board " << cells << " cells";
        for (const char* name : TracedLists) {
            // The step only adds records (a cloner's run starts its list afresh).
            const TEffsArray& was = lists.at(name);
            TEffsArray added;
            for (const TEffectRecord& e : g_.*ListNamed(name).List)
                if (std::find(was.begin(), was.end(), e) == was.end()) added.push_back(e);
            for (std::size_t i = 0; i < added.size();) {
                const TEffectRecord& e = added[i];
                std::size_t same = i + 1;
                while (same < added.size() && added[same].EffType == e.EffType && added[same].Pos == e.Pos)
                    ++same;
                s << " | " << name << " type " << int(e.EffType) << " at (" << e.Pos.X << "," << e.Pos.Y
                  << ") mode " << e.Mode;
                if (same - i > 1) s << " x" << same - i;
                i = same;
            }
        }
        if (SpritePicture() != sprite) s << " | sprite picture " << SpritePicture();
        pending_ = s.str();
    }

    void EndFigureStep(bool withTimes) {
        const TEffectRecord& f = w_.Help.Anim.FigureEff;
        out_ << pending_ << " | ends";
        if (withTimes) out_ << " at " << g_.CurTime - cycleStart_;
        out_ << " offset (" << f.Int3 << "," << f.Int4 << ") alpha " << f.Alpha << "\n";
        pending_.clear();
    }

    // The board's steps of a cycle are written after the figure's: the two tracks' steps come in
    // another order at another frame time.
    void BoardStep(bool withTimes) {
        const TEffectRecord& b = w_.Help.Anim.BoardEff;
        if (b.ID < 1) return;
        boardOut_ << "  board step " << b.ID << " op "
                  << int(w_.Help.Anim.BoardScript[std::size_t(b.ID - 1)]);
        if (withTimes) boardOut_ << " at " << g_.CurTime - cycleStart_;
        boardOut_ << "\n";
    }

    void FlushBoardSteps() {
        out_ << boardOut_.str();
        boardOut_.str("");
    }

    TWinOperation& w_;
    TCommon& g_;
    std::uint8_t example_;
    std::uint32_t cycleStart_ = 0;
    std::ostringstream out_;
    std::ostringstream boardOut_;
    std::string pending_;
};

struct TExampleCase {
    const char* Name;
    std::uint8_t Page, Example, Variant;
};

void PrintTo(const TExampleCase& c, std::ostream* os) {
    *os << c.Name;
}

const TExampleCase AllExamples[] = {
    {"page0-example1", 0, 1, 1}, {"page0-example2", 0, 2, 1}, {"page0-example3", 0, 3, 1},
    {"page1-example1", 1, 1, 1}, {"page1-example2", 1, 2, 1}, {"page2-example1", 2, 1, 1},
    {"page2-example2", 2, 1, 2},
};

class ExampleTrace : public ::testing::TestWithParam<TExampleCase> {};

TEST_P(ExampleTrace, MatchesTheCommittedTrace) {
    const TExampleCase& c = GetParam();
    TDialogHarness h;
    TExampleRun run(h, c.Page, c.Example, c.Variant);
    ASSERT_TRUE(run.Run(20, 2, true)) << "two cycles\n" << run.Text();
    const std::string path = TracePath(c.Name);
    if (UpdatingReferences()) {
        ASSERT_FALSE(UnderCi()) << "VELTRIX_UPDATE_GOLDEN rewrites the traces; CI only compares";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << run.Text();
        GTEST_SKIP() << "rewrote " << path << "; nothing compared";
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing; VELTRIX_UPDATE_GOLDEN=1 writes it";
    ExpectSameLines(run.Text(), ReadText(path), path);
    EXPECT_FALSE(h.Logged("InitAnimEffect"));
    EXPECT_FALSE(h.Logged("WinOper.ShowAnimRhombs"));
}

// Speeds are per second and distances totals, so every step ends where it ends at any frame time.
TEST_P(ExampleTrace, EndsEveryStepInTheSamePlaceAtAnyFrameTime) {
    const TExampleCase& c = GetParam();
    std::string reference;
    for (std::uint32_t stepMs : {16u, 300u, 1000u}) {
        TDialogHarness h;
        TExampleRun run(h, c.Page, c.Example, c.Variant);
        ASSERT_TRUE(run.Run(stepMs, 2, false)) << stepMs << " ms\n" << run.Text();
        if (reference.empty())
            reference = run.Text();
        else
            EXPECT_EQ(run.Text(), reference) << stepMs << " ms frames against 16 ms frames";
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTrace, ::testing::ValuesIn(AllExamples), [](const auto& p) {
    std::string name = p.param.Name;
    for (char& ch : name)
        if (ch == '-') ch = '_';
    return name;
});

// ===== The engine ================================================================================

// A step already begun (no set-up runs) of a one-step script, advanced until it is done.
struct TOpcodeCase {
    const char* Name;
    std::uint8_t Opcode;
    double Start;    // Alpha for a fade, OffsetX or OffsetY for a move
    int Target;      // the move's total
    double Dt;       // s
    int Frames;      // until the step is done
    double EndValue; // Alpha, OffsetX or OffsetY then
    TPoint Offset;   // Int3, Int4 then
};

void PrintTo(const TOpcodeCase& c, std::ostream* os) {
    *os << c.Name;
}

class Opcode : public ::testing::TestWithParam<TOpcodeCase> {};

TEST_P(Opcode, EndsExactlyAtItsEndInWholePixels) {
    const TOpcodeCase& c = GetParam();
    TDialogHarness h;
    OpenHelpAt(h, 0);
    TAnimationEffect& a = h.Windows().Help.Anim;
    a.FigureScript = {c.Opcode};
    a.BoardScript.clear(); // the board stands aside
    a.BoardEff.Finished = 0;
    TEffectRecord& f = a.FigureEff;
    f.StepCount = 1;
    f.ID = 1;
    f.Finished = 0;
    f.Int3 = f.Int4 = 0;
    f.Alpha = c.Opcode <= 2 ? c.Start : 220;
    f.OffsetX = c.Opcode == 3 || c.Opcode == 4 ? c.Start : 0;
    f.OffsetY = c.Opcode == 5 || c.Opcode == 6 ? c.Start : 0;
    f.Target = {c.Target, c.Target};
    int frames = 0;
    int lastDrawn = 0;
    while (!f.Finished && frames < 1000) {
        h.Windows().OperateAnimEffect(c.Dt);
        ++frames;
        const int drawn = c.Opcode <= 4 ? std::abs(f.Int3) : f.Int4;
        EXPECT_GE(drawn, lastDrawn) << "frame " << frames;
        lastDrawn = drawn;
    }
    EXPECT_EQ(frames, c.Frames);
    const double end = c.Opcode <= 2 ? f.Alpha : c.Opcode <= 4 ? f.OffsetX : f.OffsetY;
    EXPECT_EQ(end, c.EndValue);
    EXPECT_EQ(f.Int3, c.Offset.X);
    EXPECT_EQ(f.Int4, c.Offset.Y);
}

INSTANTIATE_TEST_SUITE_P(Examples, Opcode,
                         ::testing::Values(
                             // A frame longer than the whole fade ends it at exactly its end.
                             TOpcodeCase{"FadeInInOneLongFrame", 2, 0, 0, 5.0, 1, 220, {0, 0}},
                             TOpcodeCase{"FadeOutInOneLongFrame", 1, 220, 0, 5.0, 1, 0, {0, 0}},
                             TOpcodeCase{"FadeInAt60", 2, 0, 0, 1.0 / 60, 53, 220, {0, 0}},
                             // 36 px at 90 px/s: 0.4 s.
                             TOpcodeCase{"SlideRight36", 3, 0, 36, 0.025, 16, 36, {36, 0}},
                             TOpcodeCase{"SlideLeft36", 4, 0, 36, 0.025, 16, 36, {-36, 0}},
                             // The target is the total since the figure began: 65 px more.
                             TOpcodeCase{"FallSlowOnToTotal", 5, 40, 105, 0.25, 7, 105, {0, 105}},
                             TOpcodeCase{"FallFastOnToTotal", 6, 40, 105, 0.25, 4, 105, {0, 105}},
                             TOpcodeCase{"FallInOneLongFrame", 6, 0, 97, 2.0, 1, 97, {0, 97}}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST(ExampleEngine, AnUnknownOpcodeDoesNothing) {
    TDialogHarness h;
    OpenHelpAt(h, 0);
    TAnimationEffect& a = h.Windows().Help.Anim;
    a.FigureScript = {9};
    a.FigureEff.StepCount = 1;
    a.FigureEff.ID = 1;
    a.FigureEff.Finished = 0;
    a.FigureEff.Alpha = 100;
    for (int i = 0; i < 10; ++i)
        h.Windows().OperateAnimEffect(0.5);
    EXPECT_EQ(a.FigureEff.Finished, 0);
    EXPECT_EQ(a.FigureEff.Alpha, 100);
}

// The back-and-forth pattern animation of each animated kind.
struct TSwingCase {
    const char* Name;
    std::uint8_t Kind, Colour;
    double Frame;
    std::int16_t Var1;
    double Dt;
    double EndFrame;
    std::int16_t EndVar1;
};

void PrintTo(const TSwingCase& c, std::ostream* os) {
    *os << c.Name;
}

class RhombAnimation : public ::testing::TestWithParam<TSwingCase> {};

TEST_P(RhombAnimation, SwingsBetweenItsPatterns) {
    const TSwingCase& c = GetParam();
    TDialogHarness h;
    OpenHelpAt(h, 0);
    TFreeRhombs rhombs(1);
    rhombs[0].Kind = c.Kind;
    rhombs[0].Colour = c.Colour;
    rhombs[0].Cell = {100, 100};
    rhombs[0].eff.Frame = c.Frame;
    rhombs[0].eff.Var1 = c.Var1;
    h.Windows().ShowAnimRhombs(rhombs, 0, 0, false, 0, c.Dt);
    EXPECT_NEAR(rhombs[0].eff.Frame, c.EndFrame, 1e-9);
    EXPECT_EQ(rhombs[0].eff.Var1, c.EndVar1);
    EXPECT_FALSE(h.Logged("WinOper.ShowAnimRhombs"));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, RhombAnimation,
    ::testing::Values(TSwingCase{"BombTurnsAtItsTop", RT_BOMB, RC_RED, 7, 1, 0.1, 5.8, -1},
                      TSwingCase{"BombHeldAtItsTop", RT_BOMB, RC_RED, 6.9, 1, 0.1, 7, 1},
                      TSwingCase{"ClonerTurnsAtTheBottom", RT_CLONER, RC_GREEN, 0.3, -1, 0.05, 1.5, 1},
                      TSwingCase{"ClonerHeldAtItsTop", RT_CLONER, RC_GREEN, 10.9, 1, 0.1, 11, 1},
                      // The MTT is held by its rounded pattern, so it may stand a little past 9.
                      TSwingCase{"MTTPastItsTopWhileItRoundsTo9", RT_MTT, RC_YELLOW, 8.8, 1, 0.04, 9.36, 1},
                      TSwingCase{"MTTHeldOnceItRoundsPast9", RT_MTT, RC_YELLOW, 8.95, 1, 0.04, 9, 1},
                      TSwingCase{"ColourlessMTTStands", RT_MTT, RC_NONE, 3, 1, 0.1, 0, 1},
                      TSwingCase{"MTTBombSwings", RT_MTTBOMB, RC_BLUE, 2, 1, 0.1, 3.4, 1},
                      TSwingCase{"ColourlessMTTBombStands", RT_MTTBOMB, RC_NONE, 3, 1, 0.1, 0, 1},
                      TSwingCase{"OrdinaryHasNoPatterns", RT_NORMAL, RC_BLUE, 2, 0, 0.1, 2, 0}),
    [](const auto& p) { return std::string(p.param.Name); });

// ===== The examples' own state ==================================================================

bool AllWithin(const TFreeRhombs& rhombs, int left, int right) {
    for (const TRhombInfo& r : rhombs)
        if (r.Cell.X < left || r.Cell.X > right) return false;
    return true;
}

// Page 2's two examples take turns in every frame; each keeps its own rhombs and its own steps.
TEST(ExampleStores, PageTwosExamplesRunWithoutTouchingEachOthersRhombs) {
    TDialogHarness h;
    OpenHelpAt(h, 2);
    TWinOperation& w = h.Windows();
    // Past step 10 of both, where each lands two rhombs on its board and takes a second figure.
    ASSERT_TRUE(h.RunUntil([&] { return w.Help.Anim.FigureEff.ID >= 12; }, 1000));
    const TAnimationEffect& first = w.Help.Anim;
    const TAnimationEffect& second = w.VariantStore[2];
    EXPECT_EQ(w.Help.Variant, 1) << "between frames the first example is in charge";
    EXPECT_EQ(first.FigureEff.ID, second.FigureEff.ID) << "both advance once a frame";
    EXPECT_TRUE(AllWithin(first.FigureRhombs, 100, 250) && AllWithin(first.BoardRhombs, 100, 250));
    EXPECT_TRUE(AllWithin(second.FigureRhombs, 440, 560) && AllWithin(second.BoardRhombs, 440, 560));
    EXPECT_EQ(first.BoardRhombs.size(), 5u) << "three of its own and two landed";
    EXPECT_EQ(second.BoardRhombs.size(), 7u) << "its two landed in the places of two it lost";
    EXPECT_EQ(first.FigureRhombs[1].Colour, RC_RED) << "the first's second figure";
    EXPECT_EQ(second.FigureRhombs[1].Colour, RC_GREEN) << "the second's second figure";
    EXPECT_EQ(w.VariantStore[1].FigureEff.ID, first.FigureEff.ID) << "the store keeps the first's turn";
    EXPECT_EQ(w.VariantStore[1].BoardRhombs.size(), first.BoardRhombs.size());
    EXPECT_FALSE(h.Logged("RenderAndOperateWindows"));
}

// The cloner examples patch the third opcode of their own copy of the script: the second slides
// left, and the first, next time round or at the next opening, slides right again.
TEST(ExampleStores, ThePatchedSlideStaysInItsExample) {
    TDialogHarness h;
    OpenHelpAt(h, 1);
    TWinOperation& w = h.Windows();
    const TAnimationEffect& a = w.Help.Anim;
    auto slidTo = [&](std::uint8_t example) {
        EXPECT_TRUE(h.RunUntil([&] { return a.CurExampleN == example && a.FigureEff.ID == 4; }, 2000));
        return a.FigureEff.Int3;
    };
    EXPECT_EQ(slidTo(1), 36);
    EXPECT_EQ(slidTo(2), -36);
    EXPECT_EQ(a.FigureScript[2], 4);
    EXPECT_EQ(slidTo(1), 36) << "the first example after the second";
    EXPECT_EQ(a.FigureScript[2], 3);
    ASSERT_TRUE(h.RunUntil([&] { return a.CurExampleN == 2 && a.FigureEff.ID == 4; }, 2000));
    w.CloseHelpWindow();
    OpenHelpAt(h, 1);
    EXPECT_EQ(a.CurExampleN, 1);
    EXPECT_EQ(a.FigureScript[2], 3) << "a new opening starts from the page's own script";
    EXPECT_EQ(slidTo(1), 36);
}

// Step 9 of a cloner example waits at least 200 ms and until the first clone piece has landed,
// whose targets are the cloner's neighbours on the game's board as the example writes it.
TEST(ExampleStores, TheClonerStepWaitsForItsFirstPiece) {
    TDialogHarness h;
    OpenHelpAt(h, 1);
    TWinOperation& w = h.Windows();
    const TAnimationEffect& a = w.Help.Anim;
    ASSERT_TRUE(h.RunUntil([&] { return a.FigureEff.ID == 9; }, 2000));
    const std::uint32_t begun = h.Game().CurTime;
    EXPECT_EQ(h.Game().Cell(19, 16).RombT, RT_NORMAL);
    EXPECT_EQ(h.Game().Cell(19, 16).Colour, RC_BLUE);
    EXPECT_EQ(h.Game().Cell(24, 11).RombT, RT_TRG);
    EXPECT_GT(h.Game().ClonePiecesExpected, 0) << "pieces fly to the neighbours";
    ASSERT_TRUE(h.RunUntil([&] { return a.FigureEff.ID == 10; }, 200));
    EXPECT_EQ(a.CloneStepDone, 1);
    EXPECT_GE(h.Game().CurTime - begun, 200u);
    w.CloseHelpWindow();
    EXPECT_TRUE(h.Game().CloneEffects.empty()) << "the help's pieces go with it";
}

// Before any game the cloner examples make the game's board and take nothing aside.
TEST(ExampleStores, BeforeAnyGameTheClonerExampleMakesTheBoard) {
    TDialogHarness h;
    h.Game().GameFieldAllocated = false; // no game has set a board up yet
    OpenHelpAt(h, 1);
    ASSERT_TRUE(h.RunUntil([&] { return h.Windows().Help.Anim.FigureEff.ID == 10; }, 2000));
    EXPECT_TRUE(h.Game().GameFieldAllocated);
    EXPECT_FALSE(h.Windows().BoardSaved) << "nothing to give back";
    EXPECT_EQ(h.Game().Cell(0, 0).Wall, 1) << "a board with its walls";
    EXPECT_FALSE(h.Logged("RunCloneEffectHelp"));
}

// Opened over a game, both cloner examples run on the game's board; the game gets it back as it
// was, with its clone state, however often the examples wrote their cells.
TEST(ExampleStores, TheClonerExamplesGiveTheGameItsBoardBack) {
    TDialogHarness h;
    TCommon& g = h.Game();
    h.EnterLevel(1, 1);
    ASSERT_TRUE(h.RunUntil([&] { return h.DropDone(); }, 500));
    h.PassTheHintBox();
    ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 500));
    h.Key(27);
    ASSERT_EQ(h.ShownId(), WN_GAMEMENU);
    const TGameField board = g.GameField;
    const std::uint8_t expected = g.ClonePiecesExpected, landed = g.ClonePiecesLanded;
    const std::int16_t count = g.CloneCount;
    h.Press(10); // the game menu's Help
    ASSERT_EQ(h.ShownId(), WN_HELP);
    h.Press(17); // Next: page 1
    TWinOperation& w = h.Windows();
    const TAnimationEffect& a = w.Help.Anim;
    ASSERT_TRUE(h.RunUntil([&] { return a.CurExampleN == 2 && a.FigureEff.ID == 10; }, 2000));
    EXPECT_TRUE(w.BoardSaved);
    EXPECT_TRUE(g.GameField != board) << "the examples wrote their cells";
    EXPECT_TRUE(w.SavedBoard == board) << "the second run did not take the cleared board aside";
    h.Press(15); // Close
    EXPECT_EQ(h.ShownId(), WN_GAMEMENU);
    EXPECT_TRUE(g.GameField == board);
    EXPECT_EQ(g.ClonePiecesExpected, expected);
    EXPECT_EQ(g.ClonePiecesLanded, landed);
    EXPECT_EQ(g.CloneCount, count);
    EXPECT_TRUE(g.CloneEffects.empty());
}

// ===== Frames for review ========================================================================

// The running example of the shown page (page 2: of that variant) at a step of an example.
bool AtStep(TWinOperation& w, std::uint8_t variant, std::uint8_t example, int step) {
    const TAnimationEffect& a = variant == 2 ? w.VariantStore[2] : w.Help.Anim;
    return a.CurExampleN == example && a.FigureEff.ID == step;
}

struct TKeyMoment {
    std::uint8_t Variant, Example;
    int Step;
    int PassesAfter; // passes run once the step has begun
    const char* Name;
};

void SaveKeyMoments(TDialogHarness& h, std::uint8_t page, const std::vector<TKeyMoment>& moments) {
    OpenHelpAt(h, page);
    for (const TKeyMoment& m : moments) {
        ASSERT_TRUE(h.RunUntil([&] { return AtStep(h.Windows(), m.Variant, m.Example, m.Step); }, 3000))
            << m.Name;
        h.RunFor(m.PassesAfter);
        h.SaveFrame(m.Name);
    }
    EXPECT_FALSE(h.Logged("RenderAndOperateWindows"));
}

TEST(ExampleFrames, PageZero) {
    TDialogHarness h;
    SaveKeyMoments(h, 0,
                   {{1, 1, 2, 12, "page0-ex1-falling"},
                    {1, 1, 4, 10, "page0-ex1-slid-and-falling"},
                    {1, 1, 6, 4, "page0-ex1-run-explodes"},
                    {1, 1, 7, 8, "page0-ex1-fading-out"},
                    {1, 2, 4, 2, "page0-ex2-turned"},
                    {1, 2, 6, 8, "page0-ex2-slid-and-falling"},
                    {1, 2, 8, 4, "page0-ex2-bomb-explodes"},
                    {1, 3, 5, 2, "page0-ex3-turned"},
                    {1, 3, 8, 4, "page0-ex3-run-explodes"}});
}

TEST(ExampleFrames, PageOne) {
    TDialogHarness h;
    SaveKeyMoments(h, 1,
                   {{1, 1, 3, 5, "page1-ex1-sliding-right"},
                    {1, 1, 6, 2, "page1-ex1-turned-twice"},
                    {1, 1, 9, 8, "page1-ex1-clone-pieces-fly"},
                    {1, 1, 10, 4, "page1-ex1-run-explodes"},
                    {1, 2, 3, 5, "page1-ex2-sliding-left"},
                    {1, 2, 9, 8, "page1-ex2-clone-pieces-fly"},
                    {1, 2, 10, 4, "page1-ex2-run-explodes"}});
}

TEST(ExampleFrames, PageTwo) {
    TDialogHarness h;
    SaveKeyMoments(h, 2,
                   {{1, 1, 4, 5, "page2-falling"},
                    {1, 1, 6, 3, "page2-lightning"},
                    {1, 1, 7, 10, "page2-mtts-drop"},
                    {1, 1, 9, 2, "page2-mtts-landed"},
                    {1, 1, 14, 2, "page2-second-figures-turned"},
                    {1, 1, 17, 3, "page2-second-lightning"},
                    {1, 1, 18, 6, "page2-mtts-falling-with-the-figure"},
                    {2, 1, 20, 3, "page2-mtt-splinters"},
                    {1, 1, 21, 6, "page2-fading-out"}});
}

// ===== The stage-3 hint ==========================================================================

// Ten plain main levels, then 3.1 with a yellow MTT on row 12, column 15, held up by a line of
// rhombs down to the lower left slope, the goal rhomb at its foot.
std::vector<std::uint8_t> LevelsUpToThreePointOne() {
    std::string text;
    auto board = [&](const std::vector<std::pair<TPoint, std::string>>& cells) {
        text += "board\n";
        for (int r = 0; r < FieldRows; ++r) {
            std::string row(2 * FieldCols, ' ');
            for (const auto& [cell, code] : cells)
                if (cell.Y == r) row.replace(2 * std::size_t(cell.X), 2, code);
            text += row + "\n";
        }
        text += "end\n";
    };
    for (int n = 1; n <= 10; ++n) {
        text += "level " + std::to_string((n + 4) / 5) + "." + std::to_string((n - 1) % 5 + 1) +
                "\nColourSet red blue\n";
        board({{{14, 27}, "b "}, {{16, 27}, "b "}, {{15, 28}, "r@"}});
    }
    text += "level 3.1\nColourSet red blue green yellow\n";
    std::vector<std::pair<TPoint, std::string>> cells = {{{15, 12}, "ym"}};
    const char* colours[] = {"r ", "b ", "g ", "y "};
    for (int r = 13; r <= 19; ++r)
        cells.push_back({{27 - r, r}, colours[r % 4]});
    cells.push_back({{7, 20}, "r@"});
    board(cells);
    const TCompiledLevels out = CompileLevels({{"hint-levels", text}});
    EXPECT_TRUE(out.Ok()) << (out.Errors.empty() ? "" : out.Errors.front());
    return EncodeLevelFile(out.Records);
}

// The hint's records in the lists its example starts effects in.
int HintRecords(const TCommon& g) {
    int n = 0;
    for (const char* name : TracedLists)
        for (const TEffectRecord& e : g.*ListNamed(name).List)
            n += e.Mode == EM_HELP ? 1 : 0;
    return n;
}

std::vector<std::int16_t> SpritePictures(const TCommon& g) {
    std::vector<std::int16_t> pictures;
    for (const TEffectRecord& e : g.RhombSpriteEffects)
        pictures.push_back(e.ImageIndex);
    return pictures;
}

// On a small levels file of its own, and on the game's own levels.
class StageThreeHint : public ::testing::TestWithParam<bool> {};

TEST_P(StageThreeHint, PlaysPageTwosFirstExampleOverTheGameUntilAKeyEndsIt) {
    const TGameHarness::TProgramFiles ownLevels = {{"levels.lvx", LevelsUpToThreePointOne()}};
    TGameHarness h(GetParam() ? ownLevels : TGameHarness::TProgramFiles{});
    TScriptedPlayer player(h);
    TCommon& g = h.Game();
    TWinOperation& w = h.Windows();
    h.EnterLevel(3, 1);
    ASSERT_EQ(g.Level.Stage, 3);
    ASSERT_TRUE(h.RunUntil([&] { return g.HintBox.Active != 0; }, 500)) << "the level waits under its hint";
    EXPECT_EQ(g.DestroyList, std::vector<TPoint>({{15, 12}})) << "the glow lights the MTT";
    const TAnimationEffect& a = w.Help.Anim;
    ASSERT_TRUE(h.RunUntil([&] { return g.HintBox.eff.StateFlag == 1; }, 100)) << "the box fades in";
    EXPECT_EQ(w.Help.PageNdx, 2);
    EXPECT_EQ(w.CurWindow.Rect, (TRect{312, -85, 412, 15}));
    const std::vector<std::int16_t> sprites = SpritePictures(g);

    ASSERT_TRUE(h.RunUntil([&] { return a.FigureEff.ID == 6; }, 200));
    EXPECT_EQ(a.MaxAlpha, 180);
    EXPECT_EQ(a.FigureEff.Alpha, 180) << "behind the box the example fades in only to 180";
    h.RunFor(3);
    h.SaveFrame("hint-lightning");
    EXPECT_GT(HintRecords(g), 0) << "the lightning and explosions belong to the hint";
    for (const TEffectRecord& e : g.TRGSplinterEffects)
        EXPECT_EQ(e.Mode, EM_GAME) << "its splinters belong to the game";
    ASSERT_TRUE(h.RunUntil([&] { return a.FigureEff.ID == 15; }, 500));
    h.RunFor(5);
    h.SaveFrame("hint-second-figure");
    EXPECT_EQ(SpritePictures(g), sprites) << "the page's sprite changes are the help window's own";
    EXPECT_EQ(g.HintBox.Active, 1) << "the hint waits for the player";
    EXPECT_EQ(g.FigureInPlay, 0);

    player.GoesOn = true; // Enter, as a player who wants to play
    ASSERT_TRUE(h.RunUntil([&] { return g.HintBox.Active == 0; }, 50));
    player.GoesOn = false;
    EXPECT_EQ(HintRecords(g), 0) << "the hint's effects go with it";
    const TEffectRecord stopped = a.FigureEff;
    ASSERT_TRUE(h.RunUntil([&] { return h.FigureFalling(); }, 200)) << "play begins";
    EXPECT_EQ(a.FigureEff, stopped) << "the example is no longer played";
    h.SaveFrame("hint-ended-play-begins");
}

INSTANTIATE_TEST_SUITE_P(Examples, StageThreeHint, ::testing::Values(true, false),
                         [](const auto& p) { return std::string(p.param ? "OwnLevels" : "GameLevels"); });

} // namespace
