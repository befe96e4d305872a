// The colour-taking rhombs after a change of the board, the animated sprites' ranges, and the
// timing of the targets' turns.
#include <gtest/gtest.h>

#include <string>

#include "core/GameDrawing.h"
#include "tests/core/BlockTestFixture.h"

namespace {

// Pictures are placed by row and then column, whereas a TPoint holds the column first. A rhomb
// painted with Place(14, 15, ...) is therefore read back as Sprite({15, 14}).
class BoardAnimationTest : public BlockGameFixture {
  protected:
    void SetUp() override {
        BlockGameFixture::SetUp();
        game.NextFigureTimer.Finished = 1;
        game.Level.RhombsCount = 5;
    }
    // Paints the picture and gives its animated rhombs their sprites, as the level's board has.
    void Place(int top, int left, const char* picture) {
        // The cells must be filled first, because the loop takes each kind and colour back from
        // the board and uses the tokens only for the size of the picture.
        BoardText::Paint(game, top, left, picture);
        const auto rows = BoardText::Tokens(picture);
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = 0; j < rows[i].size(); ++j) {
                const TPoint cell{left + int(j), top + int(i)};
                const TGameFieldCell& c = game.Cell(cell);
                if (c.Occupied && game.AnimatedKinds.Has(c.RombT))
                    game.WriteRhomb(cell, c.RombT, c.Colour, false);
            }
    }
    // The checked at() makes an index outside the list throw, so a missing sprite fails the test
    // instead of reading stray memory.
    const TEffectRecord& Sprite(TPoint cell) const {
        return game.RhombSpriteEffects.at(
            std::size_t(TCommon::FindEffectByCell(game.RhombSpriteEffects, cell)));
    }
};

// Only the blue rhomb in row 20 has a colour to give. It has to pass up through rows 18, 16 and 14
// within a single call, so each rhomb must see the colour already taken by the one below it.
TEST_F(BoardAnimationTest, AColumnOfColourTakingRhombsTakesTheColourBelowInOneCall) {
    Place(14, 15, R"(
        nM
        .
        nX
        .
        nM
        .
        b
    )");
    game.ReInitializeMTTRHombs();
    EXPECT_EQ(BoardText::Print(game, {14, 15, 7, 1}), BoardText::Picture(R"(
        bM
        .
        bX
        .
        bM
        .
        b
    )"));
    // The sprite records must follow the cells: the plain rhomb and the bomb variant each have a
    // blue picture of their own.
    EXPECT_EQ(Sprite({15, 14}).ImageIndex, ImageListPic::MTT_RHOMBBLUE);
    EXPECT_EQ(Sprite({15, 16}).ImageIndex, ImageListPic::MTTBOMBRHOMBBLUE);
}

// The rhomb under test stands at row 10, column 15. "Below" is two rows down in the same column,
// while the cells of row 11 are its diagonal neighbours. Coloured diagonals give no colour and
// leave it clear, but a solid rhomb there removes it just as one straight below does.
TEST_F(BoardAnimationTest, WhatAColourTakingRhombBecomesByWhatLiesUnderIt) {
    const struct {
        const char* name;
        const char* picture; // the rhomb at the top centre
        const char* after;
        int points;
    } cases[] = {
        {"a green rhomb below", ". yM .\n. . .\n. g .", ". gM .\n. . .\n. g .", 0},
        {"only diagonal support", ". yM .\nr . r\n. . .", ". nM .\nr . r\n. . .", 0},
        {"a solid rhomb below", ". yM .\n. . .\n. nS .", ". . .\n. . .\n. nS .", 10},
        {"a solid rhomb down to the left", ". yX .\nnS . r\n. . .", ". . .\nnS . r\n. . .", 10},
        {"white below stays clear", ". yM .\n. . .\n. w .", ". nM .\n. . .\n. w .", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one game, so cells, sprite records and score are cleared to keep one
        // case from counting in the next.
        game.InitGameFieldCells();
        game.RhombSpriteEffects.clear();
        game.ScoreRecord.Score = 0;
        Place(10, 14, c.picture);
        game.ReInitializeMTTRHombs();
        EXPECT_EQ(BoardText::Print(game, {10, 14, 3, 3}), BoardText::Picture(c.after));
        EXPECT_EQ(game.ScoreRecord.Score, std::uint32_t(c.points));
        EXPECT_EQ(Errors(), "");
    }
}

// One rhomb lies in row 28 and the other two rows above the cell marked #, so both ways of
// reaching the bottom are covered by the same call.
TEST_F(BoardAnimationTest, ColourTakingRhombsOnTheFloorGoForTenPointsEachAndOneText) {
    Place(28, 15, "yM");
    Place(26, 13, "bM");
    Place(28, 13, "#");
    game.MTTSplinterCount = 0;
    game.ReInitializeMTTRHombs();
    EXPECT_FALSE(game.Cell(28, 15).Occupied);
    EXPECT_FALSE(game.Cell(26, 13).Occupied);
    EXPECT_TRUE(game.RhombSpriteEffects.empty());
    EXPECT_EQ(game.ScoreRecord.Score, 20u);
    // Eight splinters for each of the two rhombs. The points are likewise summed, 10 + 10, into a
    // single text instead of one text per rhomb.
    EXPECT_EQ(game.MTTSplinterCount, 16);
    ASSERT_EQ(game.TextEffectsCount, 1);
    EXPECT_EQ(game.TextEffects.back().Value, 20);
}

// A colour-taking rhomb carries its colour down a column: with the blue it took it makes a blue
// column of four.
TEST_F(BoardAnimationTest, AColourTakingRhombJoinsARunInTheColourItTook) {
    Place(16, 15, "b\n.\nb\n.\nnM\n.\nb");
    RunsText::PaintTags(game, 16, 15, "1");
    // The colour has to be taken before the search: the clear rhomb in row 20 would otherwise
    // split the column into two blues above and one below.
    game.ReInitializeMTTRHombs();
    ASSERT_TRUE(game.FoundAdjacentRhombs(true));
    EXPECT_EQ(RunsText::Marks(game.DestroyList, {16, 15, 7, 1}),
              RunsText::MarksPicture("1\n.\n1\n.\n1\n.\n1"));
}

TEST_F(BoardAnimationTest, AWaveThatComesToRestGivesTheColourBelow) {
    // A colour-taking rhomb riding on a hanging green one: it is clear while it hangs and green
    // once the pair has landed.
    Place(10, 15, "nM\n.\ng");
    game.FieldChanged = 1;
    SettleBoard(0.05);
    // The landing row is not fixed in the test, so the rhomb is looked for from the top of its
    // column. If it has gone, the row comes back as -1.
    const TPoint top = [&] {
        for (int r = 0; r < FieldRows; ++r)
            if (game.Cell(r, 15).RombT == RT_MTT) return TPoint{15, r};
        return TPoint{-1, -1};
    }();
    // This has to be an ASSERT: it also catches the -1 of a lost rhomb, which must not be used as
    // a cell in the lines that follow.
    ASSERT_GT(top.Y, 10) << "the pair fell";
    EXPECT_EQ(game.Cell(top).Colour, RC_GREEN);
    EXPECT_EQ(Sprite(top).Colour, RC_GREEN);
}

// The three sprites are a bomb, a colour-taking rhomb and a colour-taking bomb in columns 13, 15
// and 17. Frame times run from a normal tick up to five seconds, where one step may pass the end
// of the range many times over.
TEST_F(BoardAnimationTest, SpritesStayInTheirRangesAtAnyFrameTime) {
    Place(14, 13, "rB . bM . gX");
    for (const double dt : {0.016, 0.3, 1.0, 5.0})
        for (int tick = 0; tick < 40; ++tick) {
            game.AnimateBoardRhombs(dt);
            // The rounded frame is what counts, so a frame of 7.6 would already fail as 8.
            EXPECT_GE(Round(Sprite({13, 14}).Frame), 0);
            EXPECT_LE(Round(Sprite({13, 14}).Frame), 7);
            EXPECT_GE(Round(Sprite({15, 14}).Frame), 0);
            EXPECT_LE(Round(Sprite({15, 14}).Frame), 9);
            EXPECT_GE(Round(Sprite({17, 14}).Frame), 0);
            EXPECT_LE(Round(Sprite({17, 14}).Frame), 7);
        }
}

// The first turn comes one interval after the level's first tick, every later one an interval
// after the previous restart; each rhomb starts within a further second.
TEST_F(BoardAnimationTest, TargetsTurnAtIntervalsThatShrinkAsFewerRemain) {
    // The first interval is the number left times 1000 to 1499 ms: 2 gives 2000 to 2998 and 5
    // gives 5000 to 7495. Later intervals keep that rule for five targets, but are fixed at 3000
    // for the last one and 9000 for two.
    const struct {
        int left;
        std::uint32_t firstMin, firstMax, laterMin, laterMax;
    } cases[] = {
        {1, 1000, 1499, 3000, 3000},
        {2, 2000, 2998, 9000, 9000},
        {5, 5000, 7495, 5000, 7495},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " targets left");
        // A fresh timer makes the next call count as the level's first tick, which only sets the
        // interval.
        game.TRGRotationTimer = {};
        game.TRGRotationEffects.clear();
        game.TRGRotationCount = 0;
        game.InitGameFieldCells();
        Place(12, 15, "rT");
        // The interval follows this count and not the board, which holds a single target in each
        // case. That is why exactly one turn is expected even with five left.
        game.Level.RhombsCount = std::uint16_t(c.left);
        game.CurTime = 10000;
        game.OperateTRGRotationTimer();
        EXPECT_GE(game.TRGRotationTimer.NextTime2, c.firstMin);
        EXPECT_LE(game.TRGRotationTimer.NextTime2, c.firstMax);
        EXPECT_TRUE(game.TRGRotationEffects.empty()) << "nothing turns before the first interval";
        // NextTime2 is a length of time and not a moment, so adding it to the clock lands exactly
        // on the end of the interval.
        game.CurTime += game.TRGRotationTimer.NextTime2;
        game.OperateTRGRotationTimer();
        ASSERT_EQ(game.TRGRotationEffects.size(), 1u);
        EXPECT_GE(game.TRGRotationTimer.NextTime2, c.laterMin);
        EXPECT_LE(game.TRGRotationTimer.NextTime2, c.laterMax);
        const TEffectRecord& turn = game.TRGRotationEffects.front();
        EXPECT_LT(turn.BeginTime, double(game.CurTime) + 1000);
        EXPECT_TRUE(game.Cell(12, 15).Occupied) << "the target stays on the board";
    }
}

// The turn is added and marked as started by hand, so neither the timer nor the random start delay
// plays a part.
TEST_F(BoardAnimationTest, ATurnTakesOneFullTurnAndRests) {
    Place(12, 15, "rT");
    game.AddEffect(game.TRGRotationEffects, ET_TRGROTATION, {15, 12}, {0, 0}, 0, RC_RED, "");
    game.TRGRotationEffects.front().Started = 1;
    // Ten ticks of 0.2 make two seconds. The angle must stop at 256, one full turn, and the record
    // must still be in the list to be read.
    for (int tick = 0; tick < 10; ++tick)
        game.AdvanceTRGRotation(0, 0.2);
    EXPECT_EQ(game.TRGRotationEffects.front().Angle1, 256);
}

} // namespace
