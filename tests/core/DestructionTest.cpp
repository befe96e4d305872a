// Destruction: points and explosions for what the run search found, bomb chains ring by ring,
// the explosions' lives, single-cell destruction and the level goal.
#include <gtest/gtest.h>

#include <functional>

#include "tests/core/RunsTestFixture.h"

namespace {

// Row and column where the pictures start. The fourth line of a picture is row 15 and its third
// token column 14, which is why so many tests look at Cell(15, 14), written TPoint{14, 15}.
constexpr int Top = 12, Left = 12;

class DestructionTest : public RunsGameFixture {
  protected:
    // One tick of the game's effects, ms after the last.
    void Tick(std::uint32_t ms) {
        // The clock moves before the effects run, so Tick(0) starts the explosions that are due
        // now without any time passing. The clock counts milliseconds, while CalcEffects takes
        // seconds.
        game.CurTime += ms;
        game.CalcEffects(ms / 1000.0);
    }

    // Finds the runs of the painted board (tags painted by the caller) and destroys them.
    void SearchAndDestroy() {
        // The search fills the lists that DestroyAdjacentRhombs then works off, so the two calls
        // belong in this order. A failed ASSERT leaves only this helper, and the calling test goes
        // on with nothing destroyed.
        ASSERT_TRUE(game.FoundAdjacentRhombs(true));
        game.DestroyAdjacentRhombs();
    }

    // The explosions as a picture: "r" a rhomb explosion, "b" a bomb explosion over a rhomb, "e"
    // one over an empty cell, followed by the ring (the delay in 48 ms steps); "+" adds a big
    // explosion to a cell.
    std::string ExplosionPicture(BoardText::TWindow w) const {
        std::string out;
        for (int r = w.Top; r < w.Top + w.Rows; ++r) {
            std::vector<std::string> row;
            for (int c = w.Left; c < w.Left + w.Cols; ++c) {
                std::string token;
                bool big = false;
                for (const TEffectRecord& e : game.ExplodeEffects) {
                    if (e.FStartPoint != TPoint{c, r}) continue;
                    if (e.EffType == ET_BIGEXPLOSION) {
                        big = true;
                        continue;
                    }
                    // The kind is read from the effect record, not from the board, so the picture
                    // stays the same when the cell has been emptied since. Two explosions on one
                    // cell both add their token, which makes a duplicate visible as "r0r1".
                    token += e.EffType == ET_RHOMBEXPLOSION ? "r" : e.RhombType != RT_NONE ? "b" : "e";
                    // The difference becomes a signed int before the division: 96 ms ahead gives
                    // ring 2, and a start up to 47 ms in the past still gives 0.
                    token += std::to_string(int(e.BeginTime - game.CurTime) / 48);
                }
                // Added after the loop so that the sign comes last whatever the order of the
                // effects; a big explosion alone reads "+".
                if (big) token += "+";
                row.push_back(token.empty() ? "." : token);
            }
            out += BoardText::JoinRow(row) + "\n";
        }
        return out;
    }
};

// ----- Points ----------------------------------------------------------------------------------

struct ScoreCase {
    const char* name;
    const char* board; // rows 12.., columns 12..
    const char* tags;
    std::uint32_t score;
    // Counts list entries, so a rhomb shared by two runs counts twice, while totalRDestr below
    // counts it once.
    int rhombsDestroyed;
    int totalRDestr;
    int expected; // explosions that will clear a rhomb
    int bigExplosions;
};

// GoogleTest finds this overload through the argument's namespace and prints the name of a failing
// case instead of the raw bytes of the struct.
void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

// One tagged rhomb is enough for its whole run to be found. In the crossing case the tag is on
// (15, 14), which lies on the diagonal from (13, 12) and on the row of three: 3 + 3 entries give
// 60 points, but only five cells explode. In the column case the colour-taking rhomb is left out
// of the points and the counts, so 20 and 2 remain, and it adds one big explosion.
const ScoreCase ScoreCases[] = {
    {"RunOfThree",
     R"(.  .  .  .  .  .  .
        .  .  .  .  .  .  .
        .  .  .  .  .  .  .
        r  .  r  .  r  .  .)",
     R"(.  .  .  .  .  .  .
        .  .  .  .  .  .  .
        .  .  .  .  .  .  .
        1  .  .  .  .  .  .)",
     30, 3, 3, 3, 0},
    {"CrossingRunsScoreTheSharedRhombTwiceAndExplodeItOnce",
     R"(.  .  .  .  .  .  .
        r  .  .  .  .  .  .
        .  r  .  .  .  .  .
        r  .  r  .  r  .  .)",
     R"(.  .  .  .  .  .  .
        .  .  .  .  .  .  .
        .  .  .  .  .  .  .
        .  .  1  .  .  .  .)",
     60, 6, 5, 5, 0},
    {"ColourTakingRhombOfAColumnRunIsLeftToItsLightning",
     R"(.  .  .  .  .  .  .
        .  .  g  .  .  .  .
        .  .  .  .  .  .  .
        .  .  gM .  .  .  .
        .  .  .  .  .  .  .
        .  .  g  .  .  .  .)",
     R"(.  .  .  .  .  .  .
        .  .  1  .  .  .  .)",
     20, 2, 2, 2, 1},
    {"ProtectorAddsABigExplosion",
     R"(.  .  .  .  .  .  .
        .  .  .  .  .  .  .
        .  .  .  .  .  .  .
        b  .  bP .  b  .  .)",
     R"(.  .  .  .  .  .  .
        .  .  .  .  .  .  .
        .  .  .  .  .  .  .
        1  .  .  .  .  .  .)",
     30, 3, 3, 3, 1},
};

class DestructionScore : public DestructionTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(DestructionScore, ScoresTenPerListedRhombAtOnce) {
    const ScoreCase& c = GetParam();
    // Starting from values other than 0 shows that destruction adds to the totals and does not
    // overwrite them.
    game.ScoreRecord.Score = 1000;
    game.StageStat.RhombsDestroyed = 4;
    Paint(Top, Left, c.board);
    Tags(Top, Left, c.tags);
    SearchAndDestroy();
    EXPECT_EQ(game.ScoreRecord.Score, 1000 + c.score);
    EXPECT_EQ(game.StageStat.RhombsDestroyed, 4 + c.rhombsDestroyed);
    EXPECT_EQ(game.LevelStats.back().TotalRDestr, c.totalRDestr);
    EXPECT_EQ(game.ExplosionsExpected, c.expected);
    EXPECT_EQ(int(Explosions(ET_RHOMBEXPLOSION).size()), c.expected);
    EXPECT_EQ(int(Explosions(ET_BIGEXPLOSION).size()), c.bigExplosions);
    for (const TEffectRecord& e : Explosions(ET_RHOMBEXPLOSION))
        EXPECT_EQ(e.BeginTime, game.CurTime) << "run explosions start at once";
    // Both work lists must be used up, or the next destruction would take the same cells again.
    EXPECT_TRUE(game.DestroyList.empty());
    EXPECT_TRUE(game.BombChains.empty());
    // The rhombs stay on the board until their explosions start.
    EXPECT_EQ(game.Cell(15, 14).Occupied, 1);
}

// The generated test names must be unique and made of letters, digits or underscores, which binds
// the name field of each case.
INSTANTIATE_TEST_SUITE_P(Runs, DestructionScore, ::testing::ValuesIn(ScoreCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// ----- Bomb chains -----------------------------------------------------------------------------

// A bomb in a run, an edge neighbour that is a bomb and a bomb three columns and one row from the
// first: the chain takes all three with every neighbour, empty cells included.
class BombChainTest : public DestructionTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first, since painting needs the game it prepares.
        DestructionTest::SetUp();
        Paint(Top, Left, R"(.  .  .  .  .  .  .  .  .
                            .  .  .  .  .  .  .  .  .
                            .  .  .  bB .  bB .  .  .
                            r  .  rB .  r  .  .  .  .)");
        Tags(Top + 3, Left, "1");
    }
};

TEST_F(BombChainTest, ChainHoldsTheBombsAndAllTheirNeighboursOnce) {
    ASSERT_TRUE(game.FoundAdjacentRhombs(true));
    ASSERT_EQ(game.BombChains.size(), 1u);
    const TCommon::TBombChain& chain = game.BombChains[0];
    EXPECT_EQ(chain.front().Cell, (TPoint{14, 15}));
    // The first bomb brings itself and its eight neighbours, 9 cells. The bomb at (14, 15) adds
    // three new ones, (14, 17), (12, 15) and (13, 16), and the bomb at (14, 17) adds five more,
    // which makes 17.
    EXPECT_EQ(chain.size(), 17u);
    for (std::size_t i = 0; i < chain.size(); ++i)
        for (std::size_t j = i + 1; j < chain.size(); ++j)
            EXPECT_NE(chain[i].Cell, chain[j].Cell) << "a cell stands in the chain twice";
}

TEST_F(BombChainTest, ChainExplodesRingByRing) {
    SearchAndDestroy();
    // The rings fit the larger of the column and row distances from the first bomb, less one and
    // not below 0: (14, 19) is 5 columns away and gets 4, (12, 15) is 3 rows away and gets 2. The
    // run's outer rhombs at (15, 12) and (15, 16) show r1 and not r0, so a run member that is also
    // in the chain waits for its ring and explodes once.
    EXPECT_EQ(ExplosionPicture({Top, Left, 6, 9}), RunsText::MarksPicture(R"(.  .  .  e2 .  e2 .  .  .
                                                                        .  .  e1 .  e1 .  e3 .  .
                                                                        .  e0 .  b0 .  b2 .  e4 .
                                                                        r1 .  b0 .  r1 .  e3 .  .
                                                                        .  e0 .  e0 .  e2 .  .  .
                                                                        .  .  e1 .  .  .  .  .  .)"));
    // Points and expected clearings only for the five rhombs; every member counts as destroyed.
    EXPECT_EQ(game.ScoreRecord.Score, 50u);
    EXPECT_EQ(game.StageStat.RhombsDestroyed, 5);
    EXPECT_EQ(game.ExplosionsExpected, 5);
    EXPECT_EQ(game.LevelStats.back().TotalRDestr, 17);
}

TEST_F(BombChainTest, BoardSettlesOnlyAfterTheLastRingHasCleared) {
    SearchAndDestroy();
    Tick(0);
    EXPECT_EQ(game.Cell(15, 14).Occupied, 0) << "the first bomb goes at once";
    EXPECT_EQ(game.Cell(14, 15).Occupied, 0) << "and its edge neighbour with it";
    EXPECT_EQ(game.Cell(15, 12).Occupied, 1);
    Tick(50);
    EXPECT_EQ(game.Cell(15, 12).Occupied, 0);
    EXPECT_EQ(game.Cell(14, 17).Occupied, 1);
    // Four of the five expected explosions have started by now. The bomb at (14, 17) is still
    // waiting, so the settling check must not be asked for yet.
    EXPECT_EQ(game.FieldChanged, 0);
    // 50 + 46 is 96 ms, exactly the start of ring 2 at 2 * 48.
    Tick(46);
    EXPECT_EQ(game.Cell(14, 17).Occupied, 0);
    // Rings 3 and 4 hold only empty cells. They are not among the expected explosions, so the
    // board settles without waiting for them.
    EXPECT_EQ(game.ExplosionsStarted, 5);
    EXPECT_EQ(game.FieldChanged, 1);
}

TEST_F(DestructionTest, ChainNeighboursThatBombsCannotTakeAreLeftOut) {
    Paint(Top, Left, R"(.  .  .  .  .  .  .  .  .
                        .  .  nS .  .  .  .  .  .
                        .  gM .  gX .  .  .  .  .
                        .  .  rB .  .  .  .  .  .)");
    game.Cell(16, 13) = {1, 0, 0, 0, 0}; // a wall below the bomb
    // Called directly, without a run search, so the chain depends on nothing but the bomb and its
    // surroundings.
    game.PrepareBombExplosion({14, 15});
    ASSERT_EQ(game.BombChains.size(), 1u);
    std::vector<TPoint> cells;
    for (const TRhombInfo& m : game.BombChains[0])
        cells.push_back(m.Cell);
    // Of the eight neighbours four drop out: the solid one above, the colour-taking one up-left,
    // the colour-taking bomb up-right and the wall down-left. Comparing the vectors also fixes the
    // order, with the bomb itself first.
    EXPECT_EQ(cells, (std::vector<TPoint>{{14, 15}, {12, 15}, {16, 15}, {15, 16}, {14, 17}}));
}

TEST_F(DestructionTest, ChainOfABombInTheThroatStaysOnTheBoard) {
    game.Cell(0, 15) = {0, 1, RC_RED, RT_BOMB, 0};
    game.Cell(1, 16) = {0, 1, RC_RED, RT_BOMB, 0};
    // (0, 15) brings (1, 14), (1, 16) and (2, 15). The second bomb at (1, 16) adds (2, 17) and (3,
    // 16). The remaining neighbours are walls or lie above row 0, and must be dropped and not
    // stored.
    game.PrepareBombExplosion({15, 0});
    ASSERT_EQ(game.BombChains.size(), 1u);
    for (const TRhombInfo& m : game.BombChains[0])
        EXPECT_TRUE(TCommon::OnBoard(m.Cell.Y, m.Cell.X) && !game.Cell(m.Cell).Wall)
            << m.Cell.X << "," << m.Cell.Y;
    EXPECT_EQ(game.BombChains[0].size(), 6u); // four throat cells and two below them
}

// ----- Explosions ------------------------------------------------------------------------------

TEST_F(DestructionTest, ArmouredRhombInARunLosesOnlyItsArmour) {
    Paint(Top, Left, R"(.  .  .  .  .  .  .
                        .  .  .  .  .  .  .
                        .  .  .  .  .  .  .
                        y  .  yA .  y  .  .)");
    Tags(Top + 3, Left, "1");
    SearchAndDestroy();
    EXPECT_EQ(game.ScoreRecord.Score, 30u);
    Tick(0);
    // The armoured rhomb scores like the others in the run but stays occupied as an ordinary one.
    // Its explosion still counts as started, otherwise the check of FieldChanged below would fail.
    EXPECT_EQ(game.Cell(15, 14), (TGameFieldCell{0, 1, RC_YELLOW, RT_NORMAL, 0}));
    EXPECT_EQ(game.Cell(15, 12).Occupied, 0);
    EXPECT_EQ(game.ArmouredSplinterEffects.size(), 8u);
    EXPECT_EQ(game.FieldChanged, 1);
}

TEST_F(DestructionTest, TargetThrowsSplintersAndCountsTowardsTheGoal) {
    // The red target in column 18 is outside the run. It stays on the board, so destroying the
    // green one lowers the count without the last target being gone.
    Paint(Top, Left, R"(.  .  .  .  .  .  .
                        .  .  .  .  .  .  .
                        .  .  .  .  .  .  .
                        g  .  gT .  g  .  rT)");
    Tags(Top + 3, Left, "1");
    game.Level.RhombsCount = 2;
    SearchAndDestroy();
    Tick(0);
    EXPECT_EQ(game.Cell(15, 14).Occupied, 0);
    EXPECT_EQ(game.TRGSplinterEffects.size(), 8u);
    EXPECT_EQ(game.Level.RhombsCount, 1);
    EXPECT_EQ(game.StageStat.TargetsDestroyed, 1);
}

TEST_F(DestructionTest, ExpectedExplosionWhoseRhombWentFirstStillLetsTheBoardSettle) {
    Paint(Top, Left, R"(.  .  .  .  .  .  .
                        .  .  .  .  .  .  .
                        .  .  .  .  .  .  .
                        r  .  r  .  r  .  .)");
    Tags(Top + 3, Left, "1");
    SearchAndDestroy();
    // The middle rhomb goes after its explosion has been counted as expected but before it starts.
    // That explosion must still count as started: with 2 of 3 the totals would never meet and the
    // settling check would never be asked for.
    game.DestroyCell({14, 15}, false, 0, false); // a super disk passing through the run
    Tick(0);
    EXPECT_EQ(game.ExplosionsStarted, 3);
    EXPECT_EQ(game.FieldChanged, 1);
}

TEST_F(DestructionTest, ExplosionsAnimateAndEndOnTheirLastFrame) {
    struct Step {
        double frame, alpha;
    };
    const struct {
        std::uint8_t type;
        // Values add up from step to step. A rhomb explosion gains 4.6 frames per step, and its
        // fade looks at the frame after the move: 4.6 becomes 9.2, past 7, and alpha gains 59 in
        // the same step. A big explosion goes by the frame before the move: 4 is still below 5, so
        // it takes a full fast step to 8 with no fade, and only then gains 1.8 frames and 80 alpha
        // per step.
        std::vector<Step> steps; // after each 0.2 s
    } cases[] = {
        // The fade starts once past frame 7 and stops short of 255.
        {ET_RHOMBEXPLOSION, {{4.6, 0}, {9.2, 59}, {13.8, 118}, {18.4, 177}}},
        {ET_BOMBEXPLOSION, {{4.6, 0}, {9.2, 59}, {13.8, 118}, {18.4, 177}}},
        // Fast to frame 5, then slow with the fade.
        {ET_BIGEXPLOSION, {{4, 0}, {8, 0}, {9.8, 80}, {11.6, 160}, {13.4, 240}}},
    };
    for (const auto& c : cases) {
        game.ExplodeEffects.assign(1, TEffectRecord{.EffType = c.type, .Started = 1});
        for (const Step& s : c.steps) {
            // Asked before each step, so the explosion has to last through all the listed steps
            // and end exactly after the final one.
            EXPECT_FALSE(game.ExplosionEnded(0)) << int(c.type);
            game.AdvanceExplosion(0, 0.2);
            EXPECT_NEAR(game.ExplodeEffects[0].Frame, s.frame, 1e-9) << int(c.type);
            EXPECT_NEAR(game.ExplodeEffects[0].Alpha, s.alpha, 1e-9) << int(c.type);
        }
        EXPECT_TRUE(game.ExplosionEnded(0)) << int(c.type);
    }
    TEffectRecord fading{.EffType = ET_RHOMBEXPLOSION, .Frame = 10, .Alpha = 230, .Started = 1};
    game.ExplodeEffects.assign(1, fading);
    // The step would add 59 to 230 and give 289, so alpha keeps its old value.
    game.AdvanceExplosion(0, 0.2);
    EXPECT_EQ(game.ExplodeEffects[0].Alpha, 230) << "a step that would reach 255 is not taken";
}

TEST_F(DestructionTest, DrawingPastTheLastFrameAndWeightStaysInsideTheStrip) {
    TSurface frame;
    frame.SetSize(800, 600);
    for (std::uint8_t type : {ET_RHOMBEXPLOSION, ET_BOMBEXPLOSION, ET_BIGEXPLOSION}) {
        // The strip filled in the next test has 17 frames, 0 to 16, so frame 19.4 lies beyond it
        // and drawing has to limit the index itself. Only the absence of an exception is checked
        // here, not the picture.
        TEffectRecord e{.EffType = type, .Pos = {100, 100}, .Frame = 19.4, .Alpha = 254.9, .Started = 1};
        e.ExplosionImage = type == ET_BOMBEXPLOSION ? 10 : 7;
        EXPECT_NO_THROW(game.DrawExplosion(frame, e)) << int(type);
    }
}

TEST_F(DestructionTest, StartedExplosionsDrawTheirRoundedFrameAtTheirPlace) {
    // Frame n of the strip is filled with red n * 10, so a drawn pixel tells the frame.
    TImageItem& strip = form_->ImageList[ImageListPic::EXPLOS_YELLOW];
    // Frame 0 gets red 10, frame 2 gets 30 and frame 4 gets 50. Frame 16 gets 170, so the value
    // still fits a byte and no two frames look alike.
    for (int n = 0; n < 17; ++n)
        strip.Picture.FillRect({72 * n, 0, 72 * (n + 1), 72}, MakePixel(std::uint8_t(10 * n + 10), 0, 0));
    game.ExplodeEffects = {
        TEffectRecord{
            .EffType = ET_RHOMBEXPLOSION, .Pos = {100, 100}, .Frame = 2.5, .Started = 1, .ExplosionImage = 7},
        TEffectRecord{
            .EffType = ET_RHOMBEXPLOSION, .Pos = {300, 100}, .Frame = 3.5, .Started = 1, .ExplosionImage = 7},
        TEffectRecord{
            .EffType = ET_RHOMBEXPLOSION, .Pos = {500, 100}, .Frame = 1, .Started = 0, .ExplosionImage = 7},
    };
    // The blue background shows where nothing was drawn. The drawn pixels below come out pure red
    // without any blue, so alpha 0 means fully opaque.
    TSurface frame(800, 600, MakePixel(0, 0, 200));
    game.DrawExplodeEffects(frame);
    EXPECT_EQ(frame.Pixel(110, 110), MakePixel(30, 0, 0)) << "2.5 rounds to the even frame 2";
    EXPECT_EQ(frame.Pixel(310, 110), MakePixel(50, 0, 0)) << "3.5 rounds to frame 4";
    EXPECT_EQ(frame.Pixel(510, 110), MakePixel(0, 0, 200)) << "a waiting explosion is not drawn";
    // One pixel left of x = 100 is untouched, so Pos is the left edge of the picture and not its
    // centre.
    EXPECT_EQ(frame.Pixel(99, 110), MakePixel(0, 0, 200));
}

// ----- Destroying single cells -------------------------------------------------------------------

struct DestroyCellCase {
    const char* name;
    const char* rhomb; // at (15, 14)
    bool chainBomb;
    // A pointer to member lets each case name the effect list it should fill, and the test checks
    // that the other lists stay empty.
    TEffsArray TCommon::*splinters; // nullptr: none
    const char* explosions;         // the explosion picture of rows 14..16, columns 13..15
    std::uint32_t score;
};

void PrintTo(const DestroyCellCase& c, std::ostream* os) {
    *os << c.name;
}

// A bomb shows "e" because its cell is already empty when its explosion is recorded. With its
// chain, the four edge neighbours appear in the corners of the picture; the neighbours two cells
// away fall outside this 3 by 3 window.
const DestroyCellCase DestroyCellCases[] = {
    {"ArmouredIsGoneForGood", "gA", false, &TCommon::ArmouredSplinterEffects, ". . .\n. r0 .\n. . .", 0},
    {"Target", "gT", false, &TCommon::TRGSplinterEffects, ". . .\n. r0 .\n. . .", 0},
    {"ColourTaking", "gM", false, &TCommon::MTTSplinterEffects, ". . .\n. r0 .\n. . .", 0},
    {"ColourTakingBomb", "gX", false, &TCommon::MTTSplinterEffects, ". . .\n. r0 .\n. . .", 0},
    {"BombAlone", "gB", false, nullptr, ". . .\n. e0 .\n. . .", 0},
    {"BombSettingOffItsChain", "gB", true, nullptr, "e0 . e0\n. e0 .\ne0 . e0", 0},
    {"Protector", "gP", false, nullptr, ". . .\n. r0+ .\n. . .", 0},
    {"Ordinary", "g", false, nullptr, ". . .\n. r0 .\n. . .", 0},
};

class DestroyCellKinds : public DestructionTest, public ::testing::WithParamInterface<DestroyCellCase> {};

TEST_P(DestroyCellKinds, ClearsTheCellAndShowsItsKindsEffects) {
    const DestroyCellCase& c = GetParam();
    Paint(15, 14, c.rhomb);
    game.DestroyCell({14, 15}, false, 0, c.chainBomb);
    EXPECT_EQ(game.Cell(15, 14).Occupied, 0);
    for (TEffsArray TCommon::*list :
         {&TCommon::ArmouredSplinterEffects, &TCommon::TRGSplinterEffects, &TCommon::MTTSplinterEffects})
        EXPECT_EQ((game.*list).size(), list == c.splinters ? 8u : 0u);
    EXPECT_EQ(ExplosionPicture({14, 13, 3, 3}), RunsText::MarksPicture(c.explosions));
    EXPECT_EQ(game.ScoreRecord.Score, c.score);
    // The expected count covers only explosions that will clear a rhomb themselves. DestroyCell
    // has emptied the cell already, so nothing is left for them to clear.
    EXPECT_EQ(game.ExplosionsExpected, 0) << "its explosions find their cells empty";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DestroyCellKinds, ::testing::ValuesIn(DestroyCellCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(DestructionTest, BombSettingOffItsChainScoresTheRhombsAroundIt) {
    Paint(Top, Left, R"(.  .  .  .  .  .  .
                        .  .  .  .  .  .  .
                        .  .  .  b  .  .  .
                        r  .  rB .  .  .  .)");
    game.DestroyList = {{3, 20}}; // a landing hint's cell: neither exploded nor scored
    game.DestroyCell({14, 15}, true, 0, true);
    // Two neighbours at 10 points each, the blue one at (14, 15) and the red one at (15, 12). The
    // bomb itself earns nothing, and its cell is empty already, so only two clearings are
    // expected.
    EXPECT_EQ(game.ScoreRecord.Score, 20u);
    EXPECT_EQ(game.ExplosionsExpected, 2);
    EXPECT_EQ(game.DestroyList, (std::vector<TPoint>{{3, 20}}));
}

TEST_F(DestructionTest, DestroyCellPassesOverChainMembersWallsAndEmptyCells) {
    Paint(Top, Left, R"(.  .  .  .  .  .  .
                        .  .  .  .  .  .  .
                        .  .  .  .  .  .  .
                        r  .  rB .  r  .  .)");
    // The chain is prepared but not set off, so the red rhomb at (15, 12) already belongs to it
    // and must be left to the chain's own explosion. Destroying it here as well would explode the
    // cell twice.
    game.PrepareBombExplosion({14, 15});
    for (TPoint p : {TPoint{12, 15}, TPoint{0, 0}, TPoint{13, 14}})
        game.DestroyCell(p, false, 0, false);
    EXPECT_EQ(game.Cell(15, 12).Occupied, 1);
    EXPECT_TRUE(game.ExplodeEffects.empty());
}

// ----- The level goal --------------------------------------------------------------------------

struct GoalCase {
    const char* name;
    std::uint16_t rhombsCount;
    int targets; // target rhombs on the board
    std::int32_t addIndex;
    int reachedAt; // the destroyed target that reaches the goal; 0: none of them
};

void PrintTo(const GoalCase& c, std::ostream* os) {
    *os << c.name;
}

// With 3 wanted and 4 on the board, the third destruction uses up the count, but a target is still
// left, so only the fourth reaches the goal. A count that starts at 0 reaches it on the first
// call, even with a second target on the board. Without targets the result depends on addIndex: -1
// reaches the goal, 2 does not.
const GoalCase GoalCases[] = {
    {"MoreTargetsThanTheCountReachOnlyWithTheLast", 3, 4, -1, 4},
    {"CountMatchingTheTargets", 2, 2, -1, 2},
    {"CountZeroReachesWithTheFirst", 0, 2, -1, 1},
    {"CountWithoutTargetsReachesWithoutAnAddLevel", 1, 0, -1, 1},
    {"CountWithoutTargetsWaitsForTheAddLevels", 1, 0, 2, 0},
};

class LevelGoal : public DestructionTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(LevelGoal, ReachedWhenNoOtherTargetIsLeft) {
    const GoalCase& c = GetParam();
    game.Level.RhombsCount = c.rhombsCount;
    game.AddIndex = c.addIndex;
    for (int i = 0; i < c.targets; ++i)
        game.Cell(15, 12 + 2 * i) = {0, 1, RC_RED, RT_TRG, 0};
    // A figure in play and a running timer are set up so that the checks at the end can tell
    // whether reaching the goal stopped them.
    game.FallFigure.Active = 1;
    game.FigureInPlay = 1;
    game.SpeedUpTimer.Finished = 0;
    int reachedAt = 0;
    // At least one round, so that the cases without targets still make one call.
    for (int i = 0; i < std::max(c.targets, 1); ++i) {
        // The call stands before the && and therefore runs for each target, even once the goal has
        // been reached. The cell is cleared only afterwards, so the target being destroyed is
        // still on the board during the call and must not count as one that is left.
        if (game.DecrementRhombsCount(RT_TRG, 1) && reachedAt == 0) reachedAt = i + 1;
        game.ClearFieldCell({12 + 2 * i, 15});
    }
    EXPECT_EQ(reachedAt, c.reachedAt);
    const bool reached = c.reachedAt != 0;
    EXPECT_EQ(game.FallFigure.Active, reached ? 0 : 1);
    EXPECT_EQ(game.FigureInPlay, reached ? 0 : 1);
    EXPECT_EQ(game.SpeedUpTimer.Finished, reached ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, LevelGoal, ::testing::ValuesIn(GoalCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(DestructionTest, OtherKindsLeaveTheGoalAlone) {
    game.Level.RhombsCount = 1;
    for (std::uint8_t kind : {RT_NORMAL, RT_BOMB, RT_MTT, RT_ARMOURED, RT_PROTECTOR})
        EXPECT_FALSE(game.DecrementRhombsCount(kind, 1));
    EXPECT_EQ(game.Level.RhombsCount, 1);
    EXPECT_EQ(game.StageStat.TargetsDestroyed, 0);
}

TEST_F(DestructionTest, CountsOfKinds) {
    Paint(15, 12, R"(rT .  gT .  b
                     .  y  .  .  .)");
    game.Cell(15, 14).Occupied = 0; // a target's kind left on an emptied cell
    // CountRhombsOfType skips the emptied cell at (15, 14), while CountTargetRhombs goes by the
    // kind alone and still counts it, so the two are not interchangeable.
    EXPECT_EQ(game.CountRhombsOfType(RT_TRG), 1);
    EXPECT_EQ(game.CountTargetRhombs(), 2);
    EXPECT_EQ(game.CountRhombsOfType(RT_NORMAL), 2);
}

} // namespace
