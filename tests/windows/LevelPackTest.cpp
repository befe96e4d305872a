// The level pack screen: its cells' hit test, the cells opening one after another, the
// difficulty buttons, Back and Esc in every state, and the game begun at the chosen stage.
#include <gtest/gtest.h>

#include <map>

#include "platform/Files.h"
#include "windows/ScreenFixture.h"

namespace {

// Checks the sixteen four-cornered cells as plain geometry first, then drives the whole level pack
// screen through the fixture's game loop. Tests of the screen begin with StartLevelPack, and most
// wait for RunUntilLevelPackActive before they point or click. Progress is read from eff.Var1: 4
// while fading in, 2 while cells open, 1 when active and 3 while fading out. During the fade-out
// eff.Var2 tells where it leads, 2 to the name entry and 4 to a game. Pictures are compared with
// LevelPackSurface, the stored screen picture, or with the surface on display.
TEST(LevelPackCells, EdgesAndPointsOfEveryCell) {
    // The corners are top, right, bottom, left; the left and top edges are in, the right and
    // bottom ones out, so no pixel belongs to two cells.
    for (int n = 1; n <= 16; ++n) {
        const TPolygonRegion cell = LevelPackCellRegion(n);
        const auto& c = cell.Points();
        const TPoint top = c[0], right = c[1], bottom = c[2], left = c[3];
        const TPoint centre{(left.X + right.X) / 2, (top.Y + bottom.Y) / 2};
        SCOPED_TRACE("cell " + std::to_string(n));
        EXPECT_TRUE(cell.Contains(centre));
        EXPECT_TRUE(cell.Contains(left)) << "left tip";
        EXPECT_TRUE(cell.Contains({left.X + 1, left.Y}));
        EXPECT_FALSE(cell.Contains({left.X - 1, left.Y}));
        EXPECT_FALSE(cell.Contains(right)) << "right tip";
        EXPECT_TRUE(cell.Contains({right.X - 1, right.Y}));
        EXPECT_FALSE(cell.Contains(bottom)) << "bottom tip";
        EXPECT_TRUE(cell.Contains({bottom.X, bottom.Y - 2}));
        EXPECT_FALSE(cell.Contains({top.X, top.Y - 1})) << "above the top tip";
        EXPECT_TRUE(cell.Contains({top.X, top.Y + 2}));
        for (int other = 1; other <= 16; ++other)
            if (other != n) {
                EXPECT_FALSE(LevelPackCellRegion(other).Contains(centre)) << "cell " << other;
            }
    }
}

TEST(LevelPackCells, NoPixelBelongsToTwoCells) {
    std::map<std::pair<int, int>, int> owner;
    int shared = 0;
    for (int n = 1; n <= 16; ++n) {
        const TPolygonRegion cell = LevelPackCellRegion(n);
        for (int y = 0; y < FrameHeight; ++y)
            for (int x = 150; x < 780; ++x)
                if (cell.Contains({x, y}) && !owner.emplace(std::pair{x, y}, n).second) ++shared;
    }
    EXPECT_EQ(shared, 0);
}

class LevelPack : public ScreenFixture {
  protected:
    TWinOperation::TLevelPack& lp() { return w().LevelPack; }

    // Can be called again within one test: it replaces the player list and the current player with
    // the same record, clears the cell effects of the round before and parks the mouse in the top
    // right corner. The screen is created while the name entry is still the current screen; only
    // then does the type change to the level pack.
    void StartLevelPack(int maxStage, std::uint8_t difficulty = DL_NORMAL) {
        TPlayerRecord p = MakePlayer("Lee", maxStage);
        p.Difficulty = difficulty;
        g().Players = {p};
        g().Player = p;
        g().ScreenType = ST_NAMEENTRY;
        w().OpenCellEffects.clear();
        PointAt({790, 10});
        w().CreateLevelPackScreen();
        g().ScreenType = ST_LEVELPACK;
    }
    // A point inside the cell where the cursor's picture does not cover the cell's number.
    TPoint CellPoint(int n) {
        // Corner 3 is the left tip, so the point lies 8 pixels inside the cell on the tip's own
        // row.
        const TPolygonRegion region = LevelPackCellRegion(n);
        return {region.Points()[3].X + 8, region.Points()[3].Y};
    }
    TPoint CellCentre(int n) {
        const TPolygonRegion region = LevelPackCellRegion(n);
        const auto& c = region.Points();
        return {(c[3].X + c[1].X) / 2, (c[0].Y + c[2].Y) / 2};
    }
    // The screen picture holds frame of the item's picture at (x, y), keyed pixels aside.
    bool SurfaceShows(int item, int x, int y, int frame = 0) {
        const TImageItem& picture = h.Form().WinImagesList[item];
        const TRect fr = picture.FrameRect(frame);
        const TSurface& screen = *w().LevelPackSurface;
        for (int py = 0; py < fr.Height(); ++py)
            for (int px = 0; px < fr.Width(); ++px) {
                // The mask drops the top byte on both sides, so pixels are equal when their three
                // colour bytes agree. The first differing pixel ends the comparison.
                const TPixel p = picture.Picture.Pixel(fr.Left + px, fr.Top + py) & 0xFFFFFF;
                if (p != 0xFF00FF && (screen.Pixel(x + px, y + py) & 0xFFFFFF) != p) return false;
            }
        return true;
    }
};

TEST_F(LevelPack, CellsOpenOneAfterAnother) {
    // A MaxStage outside 1 to 16 is brought into range and logged: 0 opens one cell and 40 opens
    // sixteen. The current player's MaxStage must hold the corrected value afterwards.
    struct Case {
        int maxStage;
        std::size_t open;
        bool logged;
    } cases[] = {{1, 1, false}, {7, 7, false}, {16, 16, false}, {0, 1, true}, {40, 16, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("MaxStage " + std::to_string(c.maxStage));
        if (c.logged) h.ExpectLogEntry("CreateLevelPackScreen, MaxStage: " + std::to_string(c.maxStage));
        StartLevelPack(c.maxStage);
        EXPECT_EQ(lp().eff.Var1, 4) << "fading in";
        // When each cell's lids start to move and when its picture is stamped in.
        std::vector<std::uint32_t> started(16, 0), finished(16, 0);
        h.EachPass = [&] {
            // State 1 is watched too, because the last cell's finish may first be seen in the pass
            // that makes the screen active.
            if (lp().eff.Var1 != 2 && lp().eff.Var1 != 1) return;
            for (std::size_t i = 0; i < w().OpenCellEffects.size(); ++i) {
                const TEffectRecord& e = w().OpenCellEffects[i].eff;
                if (e.Started && !started[i]) started[i] = g().CurTime;
                if (e.Finished && !finished[i]) finished[i] = g().CurTime;
            }
        };
        ASSERT_TRUE(RunUntilLevelPackActive());
        // The hook refers to this round's vectors, so it is removed before they go out of scope.
        h.EachPass = nullptr;
        ASSERT_EQ(w().OpenCellEffects.size(), c.open);
        EXPECT_EQ(w().CellRegions.size(), c.open);
        EXPECT_EQ(w().OpenCellCount, 0);
        EXPECT_EQ(g().Player.MaxStage, c.open);
        // The bounds below allow one 40 ms pass either way around the 100 ms, hence 60 to 140.
        for (std::size_t i = 1; i < c.open; ++i) {
            // Cell i starts 100 ms after cell i - 1, seen at the 40 ms passes of the harness.
            EXPECT_GE(started[i], started[i - 1] + 60) << "cell " << i + 1;
            EXPECT_LE(started[i], started[i - 1] + 140) << "cell " << i + 1;
            EXPECT_GE(finished[i], finished[i - 1]) << "cell " << i + 1;
        }
        // 49 pixels at 60 pixels a second.
        EXPECT_NEAR(double(finished[0] - started[0]), 49.0 / 60 * 1000, 2 * TGameHarness::PassMs);
        // Cell n shows frame n - 1 of item 39, placed 46 left of and 20 below its top tip: cell 7
        // shows frame 6.
        for (std::size_t i = 0; i < c.open; ++i) {
            const TPoint t = LevelPackCellTop(int(i) + 1);
            EXPECT_TRUE(SurfaceShows(39, t.X - 46, t.Y + 20, int(i))) << "stage picture of cell " << i + 1;
        }
        // With all sixteen cells open there is no next cell to look at.
        if (c.open < 16) {
            const TPoint t = LevelPackCellTop(int(c.open) + 1);
            EXPECT_FALSE(SurfaceShows(39, t.X - 46, t.Y + 20, int(c.open))) << "the next cell stays shut";
        }
    }
}

// Whatever the frame time, the opening ends with the same screen picture.
TEST_F(LevelPack, OpeningEndsTheSameAtAnyFrameTime) {
    std::vector<TPixel> reference;
    // The steps run from frames much shorter than the 100 ms between two cells to one longer than
    // a cell's whole opening of about 817 ms. The first step's picture is the reference for the
    // other three.
    for (std::uint32_t step : {16u, 40u, 300u, 1000u}) {
        SCOPED_TRACE("frames of " + std::to_string(step) + " ms");
        h.StepMs = step;
        StartLevelPack(7);
        ASSERT_TRUE(RunUntilLevelPackActive(2000));
        const std::vector<TPixel>& pixels = w().LevelPackSurface->Pixels();
        if (reference.empty())
            reference = pixels;
        else
            EXPECT_TRUE(pixels == reference);
    }
}

// With twelve stages open, cells 13 and 16 must count as no cell at all. CellNumber.Finished is 0
// while a number is shown and 1 otherwise. The last case returns to an open cell to show that the
// hover recovers after a shut one.
TEST_F(LevelPack, OnlyOpenCellsReactAndShowTheirNumber) {
    StartLevelPack(12);
    ASSERT_TRUE(RunUntilLevelPackActive());
    struct Case {
        int cell;             // the cell under the mouse
        std::uint8_t hovered; // what the screen takes it for
    } cases[] = {{1, 1}, {7, 7}, {12, 12}, {13, 0}, {16, 0}, {10, 10}};
    for (const Case& c : cases) {
        PointAt(CellCentre(c.cell));
        EXPECT_EQ(lp().HoveredCell, c.hovered) << "cell " << c.cell;
        EXPECT_EQ(lp().CellNumber.Finished, c.hovered ? 0 : 1) << "cell " << c.cell;
        if (c.hovered) {
            EXPECT_EQ(lp().CellNumber.Var1, c.hovered);
            EXPECT_EQ(g().CursorKind, CK_HOVER);
        }
    }
    PointAt({60, 580});
    EXPECT_EQ(lp().HoveredCell, 0);
    EXPECT_EQ(g().CursorKind, CK_ARROW);
}

TEST_F(LevelPack, CellNumbersUseTheDigitPictures) {
    // Cell 12 shows the digits 1 and 2, cell 10 the digit 1 and the 0 (item 9), cell 7 one digit.
    StartLevelPack(16);
    ASSERT_TRUE(RunUntilLevelPackActive());
    struct Case {
        int cell;
        // Digit d is item d - 1, with 0 at item 9. A lone digit starts 17 left of the top tip,
        // while a pair starts at 31 and 5 left of it.
        std::vector<std::pair<int, TPoint>> digits; // item and its top-left offset from the top tip
    } cases[] = {
        {7, {{6, {-17, 50}}}},
        {10, {{0, {-31, 50}}, {9, {-5, 50}}}},
        {12, {{0, {-31, 50}}, {1, {-5, 50}}}},
    };
    for (const Case& c : cases) {
        PointAt(CellPoint(c.cell));
        ASSERT_EQ(lp().HoveredCell, c.cell);
        const TPoint t = LevelPackCellTop(c.cell);
        // The digits are drawn on a copy, so the stored picture stays as it is and the comparison
        // shows only what the hover should add.
        TSurface expected = *w().LevelPackSurface;
        for (const auto& [item, offset] : c.digits)
            expected.DrawAlphaPicture(Bounds(t.X + offset.X, t.Y + offset.Y, 41, 41),
                                      h.Form().DigitsPngImageList[item].Picture);
        const TSurface& shown = h.Form().DXDraw.Surface;
        int differing = 0;
        // The area spans both digits of a pair: 41 pixels from -31 and 41 from -5 reach from -31
        // to 35 around the tip. For a single digit it also checks that nothing else is drawn
        // beside it.
        for (int y = t.Y + 50; y < t.Y + 91; ++y)
            for (int x = t.X - 31; x < t.X + 36; ++x)
                if (shown.Pixel(x, y) != expected.Pixel(x, y)) ++differing;
        EXPECT_EQ(differing, 0) << "cell " << c.cell;
        if (c.cell == 12) h.SaveFrame("level-pack-hover-12");
    }
}

TEST_F(LevelPack, DifficultyButtons) {
    StartLevelPack(7);
    // This is a reference to the current player, so the checks after each click read what the
    // click changed.
    TPlayerRecord& p = g().Player;
    p.Progress = {3, 2, 7, 1, 2, 4}; // easy 3-2, normal 7-1, hard 2-4
    // The list holds its own copy of the record and needs the new progress as well.
    g().Players[0] = p;
    ASSERT_TRUE(RunUntilLevelPackActive());
    EXPECT_TRUE(SurfaceShows(31, 32, 282)) << "Normal is lit";
    const std::string file = h.Fake.PathOf("players.lst");
    // The file must be missing at the start, or its presence after a click would not prove that
    // the click saved it.
    ASSERT_FALSE(FileExists(file));

    struct Case {
        TPoint at;
        std::uint8_t difficulty;
        int maxStage, maxLevel;
        bool replays;
    } cases[] = {
        {{32, 282}, DL_NORMAL, 7, 1, false}, // the chosen one: nothing happens
        {{143, 266}, DL_EASY, 3, 2, true},   // the Easy button's bottom right corner
        {{40, 330}, DL_HARD, 2, 4, true},
        {{100, 300}, DL_NORMAL, 7, 1, true},
    };
    // The cases build on each other, since each starts from the difficulty the one before left.
    // Choosing the current difficulty keeps the screen active and writes nothing; another one
    // takes its stage and level from Progress, saves, and plays the opening again. Hard, for
    // example, gives stage 2 and level 4 and opens two cells.
    for (const Case& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
        PointAt(c.at);
        EXPECT_EQ(lp().HoveredDifficulty, c.difficulty);
        Click();
        EXPECT_EQ(p.Difficulty, c.difficulty);
        EXPECT_EQ(p.MaxStage, c.maxStage);
        EXPECT_EQ(p.MaxLevel, c.maxLevel);
        EXPECT_EQ(lp().eff.Var1, c.replays ? 2 : 1);
        EXPECT_EQ(FileExists(file), c.replays) << "the players are saved at once";
        if (c.replays) {
            EXPECT_EQ(w().OpenCellEffects.size(), std::size_t(c.maxStage));
            const std::vector<std::uint8_t> bytes = ReadFileBytes(file);
            ASSERT_EQ(bytes.size(), PlayerRecordSize);
            EXPECT_EQ(bytes[58], c.difficulty);
            EXPECT_EQ(bytes[30], c.maxStage);
            // Removing the file lets the next case prove its own save.
            DeleteFile(file);
            ASSERT_TRUE(RunUntilLevelPackActive());
        }
        // Exactly one button may be lit: the picture of difficulty d is item 29 + d, and Normal is
        // item 31.
        for (std::uint8_t d = DL_EASY; d <= DL_HARD; ++d) {
            const int y = d == DL_EASY ? 237 : d == DL_NORMAL ? 282 : 326;
            EXPECT_EQ(SurfaceShows(29 + d, 32, y), d == c.difficulty) << "button " << int(d) << " lit";
        }
    }
}

TEST_F(LevelPack, EscAndBackInEveryStateLeadToTheNameEntry) {
    struct Case {
        const char* state;
        std::function<void()> reach;
        bool useBack;
    };
    // The lambdas run only when reach is called, after StartLevelPack has set up a new screen for
    // the case.
    const std::vector<Case> cases = {
        {"fading in", [] {}, false},
        {"opening", [&] { h.RunUntil([&] { return lp().eff.Var1 == 2; }, 100); }, false},
        {"active", [&] { RunUntilLevelPackActive(); }, false},
        {"active, Back",
         [&] {
             RunUntilLevelPackActive();
             PointAt({786, 581});
         },
         true},
        {"fading out towards a game",
         [&] {
             // Clicking cell 3 starts a fade-out towards a game; Esc must then turn it towards the
             // name entry, so the checks below expect the same target and Alpha as in the other
             // states.
             RunUntilLevelPackActive();
             PointAt(CellCentre(3));
             Click();
             h.RunFor(2);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        StartLevelPack(5);
        c.reach();
        if (c.useBack) {
            EXPECT_TRUE(lp().BackHovered);
            Click();
        } else {
            Key(27);
        }
        EXPECT_EQ(lp().eff.Var1, 3);
        EXPECT_EQ(lp().eff.Var2, 2);
        EXPECT_EQ(lp().eff.Alpha, 250);
        ASSERT_TRUE(RunUntilScreen(ST_NAMEENTRY));
        EXPECT_EQ(w().EnterNameBlock.Var1, 1) << "the name entry is active again";
        EXPECT_NE(g().ScreenType, ST_GAME);
    }
}

// The name entry's backdrop is made from the level pack's picture, so a cursor left in it would
// stay visible there.
TEST_F(LevelPack, BackLeavesNoCursorOnTheNameEntrysBackdrop) {
    StartLevelPack(3);
    ASSERT_TRUE(RunUntilLevelPackActive());
    // The point lies on the Back button, whose picture starts at (675, 552), so the click leaves
    // the button lit.
    const TPoint back{730, 566};
    PointAt(back);
    ASSERT_TRUE(lp().BackHovered);
    Click();
    ASSERT_TRUE(RunUntilScreen(ST_NAMEENTRY));
    // Where the cursor was drawn the backdrop shows the level pack with its lit Back button.
    TSurface expected = w().WorkDIB->Surface;
    h.Form().WinImagesList[WinPic::BACKBTN_HL].Draw(expected, 675, 552, 0);
    const TSurface& backdrop = *w().EnterNameBackdrop;
    int differing = 0;
    // Only the 32 by 32 square around the click is compared, from (716, 562) to (747, 593), where
    // the cursor was.
    for (int y = back.Y - 4; y < back.Y + 28; ++y)
        for (int x = back.X - 14; x < back.X + 18; ++x)
            if (backdrop.Pixel(x, y) != expected.Pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
}

// The chosen stage counts, not the highest open one: with seven stages open, cell 2 begins stage 2
// at level 1.
TEST_F(LevelPack, ChosenCellBeginsANewGameAtItsStage) {
    StartLevelPack(7);
    ASSERT_TRUE(RunUntilLevelPackActive());
    PointAt(CellCentre(2));
    Click();
    EXPECT_EQ(lp().eff.Var1, 3);
    EXPECT_EQ(lp().eff.Var2, 4);
    ASSERT_TRUE(RunUntilScreen(ST_GAME));
    EXPECT_EQ(g().Level.Stage, 2);
    EXPECT_EQ(g().Level.LevelNo, 1);
    EXPECT_EQ(g().GameType, TCommon::BG_NEWGAME);
}

TEST_F(LevelPack, Frames) {
    StartLevelPack(7);
    // A count of 4 to 6 catches the opening midway; it is 0 once the screen is active.
    h.RunUntil([&] { return lp().eff.Var1 == 2 && w().OpenCellCount < 7 && w().OpenCellCount > 3; }, 200);
    h.SaveFrame("level-pack-opening");
    ASSERT_TRUE(RunUntilLevelPackActive());
    PointAt({400, 400});
    h.SaveFrame("level-pack-open-7");
    PointAt(CellCentre(5));
    h.SaveFrame("level-pack-hover-5");
    PointAt({100, 300});
    h.SaveFrame("level-pack-hover-normal");
}

} // namespace
