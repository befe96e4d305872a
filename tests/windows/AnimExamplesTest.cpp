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

} // namespace
