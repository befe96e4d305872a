// The game screen of level 1.1 once its rhombs have dropped in, as the player sees it: the stage
// background, the panel with the level, the score and the lives, and the board's rhombs, each
// where its picture belongs. The frame is checked against the pictures it is made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameHarness.h"
#include "windows/GameWindowsUnit.h"

namespace {

bool Inside(const TRect& r, int x, int y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// The picture of a resting rhomb of a static kind, as the board surface paints it.
int StaticRhombPicture(const TGameFieldCell& cell) {
    switch (cell.RombT) {
    case RT_NORMAL:
        return cell.Colour + 1;
    case RT_TRG:
        return cell.Colour + 19;
    case RT_ARMOURED:
        return cell.Colour + 27;
    case RT_SOLID:
        return 32;
    default:
        return -1;
    }
}

struct TPanelBox {
    const char* Shows;
    std::uint8_t Kind;
    TRect Box;
};

class LevelStartScreen : public ::testing::Test {
  protected:
    LevelStartScreen() {
        h.EnterLevel(1, 1);
        EXPECT_TRUE(h.RunUntil([&] { return h.DropDone(); }, 500)) << "the start drop does not end";
        path = h.SaveFrame("level-1.1-after-the-drop");
    }

    const TSurface& Frame() { return h.Fake.Display.LastFrame(); }
    const TSurface& Background() { return h.Form().ImageList[ImageListPic::GameField].Picture; }

    // The rectangles of the screen that show more than the background.
    std::vector<TRect> Covered() {
        std::vector<TRect> covered = {
            {661, 117, 771, 160}, // the panel boxes
            {661, 220, 771, 263},
            {661, 333, 771, 376},
        };
        const TImageItem& bar = h.Form().ImageList[ImageListPic::SCALE_EMPTY];
        covered.push_back(Bounds(TCommon::CounterBarOrigin.X, TCommon::CounterBarOrigin.Y, bar.FrameWidth(),
                                 bar.FrameHeight()));
        const TImageItem& hint = h.Form().WinImagesList[WinPic::HINT1];
        covered.push_back(Bounds(114, 295, hint.FrameWidth(), hint.FrameHeight()));
        const TCommon& g = h.Game();
        for (int r = 0; r < FieldRows; ++r)
            for (int c = 0; c < FieldCols; ++c)
                if (g.Cell(r, c).Occupied) {
                    const TPoint p = g.CellToScreen({c, r});
                    covered.push_back(Bounds(p.X, p.Y, 36, 36));
                }
        return covered;
    }

    TGameHarness h;
    std::string path;

    void ExpectTheBackgroundWhereNothingElseIs();
    void ExpectEveryRestingRhombWithItsPicture();
    void ExpectTheLevelTheScoreAndTheLivesInThePanel();
};

// One frame, three looks at it (the start-up is costly enough to share).
TEST_F(LevelStartScreen, AfterTheDropShowsTheBackgroundThePanelAndTheBoard) {
    ASSERT_FALSE(Frame().Empty());
    ASSERT_FALSE(Background().Empty()) << "the stage background was not set";
    {
        SCOPED_TRACE("the stage background");
        ExpectTheBackgroundWhereNothingElseIs();
    }
    {
        SCOPED_TRACE("the board");
        ExpectEveryRestingRhombWithItsPicture();
    }
    {
        SCOPED_TRACE("the panel");
        ExpectTheLevelTheScoreAndTheLivesInThePanel();
    }
}

void LevelStartScreen::ExpectTheBackgroundWhereNothingElseIs() {
    const std::vector<TRect> covered = Covered();
    int compared = 0;
    int differing = 0;
    for (int y = 4; y < FrameHeight; y += 12)
        for (int x = 4; x < FrameWidth; x += 12) {
            if (std::any_of(covered.begin(), covered.end(), [&](const TRect& r) { return Inside(r, x, y); }))
                continue;
            ++compared;
            if (Frame().Pixel(x, y) != Background().Pixel(x, y)) ++differing;
        }
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(differing, 0) << "of " << compared << " background pixels; see " << path;
}

void LevelStartScreen::ExpectEveryRestingRhombWithItsPicture() {
    const TCommon& g = h.Game();
    int rhombs = 0;
    std::string wrong;
    for (int r = 0; r < FieldRows; ++r)
        for (int c = 0; c < FieldCols; ++c) {
            const TGameFieldCell& cell = g.Cell(r, c);
            const int item = StaticRhombPicture(cell);
            if (!cell.Occupied || item < 0) continue;
            if (TCommon::FindEffectByCell(g.TRGRotationEffects, {c, r}) >= 0) continue; // drawn turning
            ++rhombs;
            // The middle of the sprite and a point half-way to its left tip lie inside the rhomb.
            const TPoint p = g.CellToScreen({c, r});
            const TSurface& sprite = h.Form().ImageList[item].Picture;
            for (TPoint at : {TPoint{18, 18}, TPoint{9, 18}, TPoint{18, 9}})
                if (Frame().Pixel(p.X + at.X, p.Y + at.Y) != sprite.Pixel(at.X, at.Y)) {
                    wrong += " (" + std::to_string(r) + ", " + std::to_string(c) + ")";
                    break;
                }
        }
    EXPECT_EQ(rhombs, 30) << "level 1.1 holds 30 rhombs";
    EXPECT_EQ(wrong, "") << "rhombs at these (row, column) do not show their pictures; see " << path;
}

void LevelStartScreen::ExpectTheLevelTheScoreAndTheLivesInThePanel() {
    for (const TPanelBox& box :
         {TPanelBox{"1.1", 2, {661, 117, 771, 160}}, TPanelBox{"0", 3, {661, 220, 771, 263}},
          TPanelBox{"3", 4, {661, 333, 771, 376}}}) {
        // The panel's text is the text picture of its kind, drawn as it is, ending 99 pixels right
        // of the box's left edge.
        TDIB* text = nullptr;
        TPoint size;
        h.Windows().BlurTextDIB(box.Shows, text, size, box.Kind);
        ASSERT_NE(text, nullptr);
        const TSurface& picture = text->Surface;
        ASSERT_FALSE(picture.Empty()) << box.Shows;
        const TPoint at{box.Box.Left + 99 - picture.Width(), box.Box.Top + 9};
        int differing = 0;
        int lit = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                if (Frame().Pixel(at.X + x, at.Y + y) != picture.Pixel(x, y)) ++differing;
                if (picture.Pixel(x, y) != MakePixel(0, 0, 0)) ++lit;
            }
        EXPECT_GT(lit, 20) << "\"" << box.Shows << "\" has visible pixels";
        EXPECT_EQ(differing, 0) << "panel box " << int(box.Kind) << " should show \"" << box.Shows
                                << "\"; see " << path;
    }
}

TEST_F(LevelStartScreen, WaitsUnderTheFirstHintWithoutAFigure) {
    ASSERT_FALSE(Background().Empty()) << "the stage background was not set";
    EXPECT_EQ(h.Game().HintBox.Active, 1);
    EXPECT_EQ(h.Game().FFHint.Active, 0) << "the cell is lit only once the box has faded in";
    h.RunFor(50); // two seconds: the box has faded in, and nothing falls
    h.SaveFrame("level-1.1-hint-box");
    EXPECT_FALSE(h.FigureFalling());
    EXPECT_EQ(h.Game().FFHint.Active, 1) << "the faded-in box lights the cell it talks about";
    EXPECT_EQ(h.Game().DestroyList, (std::vector<TPoint>{{8, 21}})) << "the hint points at row 21, column 8";
    // The box is over the board in the frame.
    const TImageItem& hint = h.Form().WinImagesList[WinPic::HINT1];
    int differing = 0;
    for (int y = 0; y < hint.FrameHeight(); y += 4)
        for (int x = 0; x < hint.FrameWidth(); x += 4)
            if (Frame().Pixel(114 + x, 295 + y) != Background().Pixel(114 + x, 295 + y)) ++differing;
    EXPECT_GT(differing, hint.FrameWidth() * hint.FrameHeight() / 64) << "the hint box is drawn";
}

} // namespace
