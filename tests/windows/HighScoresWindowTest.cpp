// The high-score window's table: one row per entry, aqua, the new entry lime and jittering by a
// pixel in the frames in which its 30 ms timer fires.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "windows/DialogHarness.h"

namespace {

// Opens the high-score window in a dialog harness with made-up records and counts the aqua and
// lime pixels in a band around each row of the drawn frame. The counts tell which rows hold an
// entry, and the bounding box of the lime pixels tells where the new entry stands. ShowTable must
// run before a row is measured, because it fills the records, opens the window and draws a frame.
// The two colour tests use thresholds, so a blended pixel close enough to the pure colour counts
// as well.
bool IsAqua(TPixel p) {
    return PixelR(p) < 80 && PixelG(p) > 180 && PixelB(p) > 180;
}
bool IsLime(TPixel p) {
    return PixelR(p) < 80 && PixelG(p) > 180 && PixelB(p) < 80;
}

// The bounds of the pixels of a kind in row i's band of the table (the frame's coordinates).
struct TBand {
    int Count = 0;
    // The box starts inside out, so the first matching pixel sets all four sides. Right and Bottom
    // are the last matching pixels themselves, not one past them.
    TRect Box{10000, 10000, -1, -1};
};

// Row centres lie 27 pixels apart and a band is 25 high, so neighbouring bands never share a
// pixel: row 4 has its centre at 258 below the window's top and covers 246 to 270. Without a match
// Count stays 0 and Box stays inside out.
TBand Band(const TSurface& frame, const TRect& window, int row, bool (*kind)(TPixel)) {
    TBand b;
    const int centre = window.Top + 150 + 27 * row;
    for (int y = centre - 12; y <= centre + 12; ++y)
        for (int x = window.Left + 40; x < window.Right - 20; ++x) {
            if (!kind(frame.Pixel(x, y))) continue;
            ++b.Count;
            b.Box = {std::min(b.Box.Left, x), std::min(b.Box.Top, y), std::max(b.Box.Right, x),
                     std::max(b.Box.Bottom, y)};
        }
    return b;
}

TPoint TopLeftOf(const TRect& r) {
    return {r.Left, r.Top};
}

THighScoreRecord Entry(int i) {
    return {"PLAYER" + std::to_string(i), std::uint32_t(10000 - 100 * i), i % 2 ? "EASY" : "HARD", "1-1",
            std::to_string(1 + i) + "-3"};
}

class HighScoresWindow : public ::testing::TestWithParam<int> {
  protected:
    TDialogHarness h;
    // A newEntry of -1 means that no entry is new. The records and the new entry's index are set
    // before the window is shown.
    void ShowTable(int entries, int newEntry) {
        h.Common().ScreenType = ST_MAINMENU;
        h.Common().HighScores.clear();
        for (int i = 0; i < entries; ++i)
            h.Common().HighScores.push_back(Entry(i));
        h.Windows().ShowNewHighScore = newEntry >= 0;
        h.Windows().NewHighScoreIndex = newEntry;
        h.Show(WN_HIGHSCORES);
        h.MoveMouse({10, 10}); // off the window's buttons
        h.Frame();
    }
};

TEST_P(HighScoresWindow, ShowsOneAquaRowPerEntry) {
    const int entries = GetParam();
    ShowTable(0, -1);
    // The same bands are first measured with no entries, and these counts are subtracted below, so
    // that aqua belonging to the window itself is not taken for an entry.
    std::vector<int> empty;
    for (int i = 0; i < 10; ++i)
        empty.push_back(Band(h.Fake.Display.LastFrame(), h.Shown().Rect, i, IsAqua).Count);
    h.Key(27);

    ShowTable(entries, -1);
    const TSurface& frame = h.Fake.Display.LastFrame();
    for (int i = 0; i < 10; ++i) {
        const int aqua = Band(frame, h.Shown().Rect, i, IsAqua).Count - empty[std::size_t(i)];
        if (i < entries)
            EXPECT_GT(aqua, 40) << "row " << i << " holds its entry";
        else
            EXPECT_EQ(aqua, 0) << "row " << i << " stays empty";
        EXPECT_EQ(Band(frame, h.Shown().Rect, i, IsLime).Count, 0) << "no new entry, no lime";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, HighScoresWindow, ::testing::Values(0, 1, 10));

// A suite of its own for plain TEST_F tests; they have no parameter, so GetParam must not be
// called in them.
class HighScoresNewEntry : public HighScoresWindow {};

TEST_F(HighScoresNewEntry, IsLimeAndMovesOnlyWhenItsTimerFires) {
    h.StepMs = 10; // frames shorter than the 30 ms timer, so that it fires in some of them only
    ShowTable(10, 4);
    const TSurface& first = h.Fake.Display.LastFrame();
    for (int i = 0; i < 10; ++i) {
        const TBand lime = Band(first, h.Shown().Rect, i, IsLime);
        if (i == 4)
            EXPECT_GT(lime.Count, 40);
        else
            EXPECT_EQ(lime.Count, 0) << "row " << i;
    }
    EXPECT_LT(Band(first, h.Shown().Rect, 4, IsAqua).Count, 5) << "the new entry is not aqua";

    // Each frame: the jitter step after it, whether its timer fired, and where the entry stood.
    struct TSeen {
        int Step;
        bool Fired;
        TPoint Corner;
    };
    std::vector<TSeen> seen;
    int step = h.Shown().eff.Var1;
    for (int f = 0; f < 40; ++f) {
        h.Frame();
        const int now = h.Shown().eff.Var1;
        seen.push_back(
            {now, now != step, TopLeftOf(Band(h.Fake.Display.LastFrame(), h.Shown().Rect, 4, IsLime).Box)});
        if (now != step) {
            EXPECT_EQ(now, step % 8 + 1) << "one step at a time, 8 wraps to 1";
        }
        step = now;
    }
    // A frame without the timer shows the entry at its resting place, from which all corners are
    // measured.
    const auto rest = std::find_if(seen.begin(), seen.end(), [](const TSeen& s) { return !s.Fired; });
    ASSERT_NE(rest, seen.end()) << "some frames pass without the timer";
    ASSERT_GT(std::count_if(seen.begin(), seen.end(), [](const TSeen& s) { return s.Fired; }), 9)
        << "the steps go round more than once";
    // Step n uses offset n - 1, counted from the resting place and not from the frame before: step
    // 5 puts the entry one pixel above it.
    const std::vector<TPoint> steps = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    for (std::size_t f = 0; f < seen.size(); ++f) {
        const TPoint d = seen[f].Fired ? steps[std::size_t(seen[f].Step - 1)] : TPoint{0, 0};
        EXPECT_EQ(seen[f].Corner, (TPoint{rest->Corner.X + d.X, rest->Corner.Y + d.Y})) << "frame " << f;
    }
}

} // namespace
