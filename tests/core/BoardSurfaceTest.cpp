/*
 * Checks what painting, erasing and rebuilding the board leave on its surface, pixel by pixel. The
 * fixture gives the background, the old surface contents, the counter bar and each rhomb picture a
 * colour of its own, so a single pixel tells which source was drawn there or that nothing was. The
 * tests then call WriteRhomb for one cell, DeleteRhombs for a repaint of the board area and
 * CreateGameField for a level start. Alongside the pixels they check the sprite and rotation
 * records, because animated rhombs and turning targets are kept in those lists and not painted on
 * the surface.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/CommonUnit.h"
#include "shell/Main.h"
#include "support/GameObjectFixture.h"
#include "support/TempFolder.h"
#include "windows/GameWindowsUnit.h"

namespace {

const TPixel Backdrop = MakePixel(10, 20, 30);   // the clean background
const TPixel Scribble = MakePixel(200, 0, 200);  // what the board surface held before
const TPixel BarColour = MakePixel(250, 250, 0); // the empty counter bar
const TPixel White = MakePixel(255, 255, 255);
const TPixel Black = MakePixel(0, 0, 0);

// Inside the rhomb outline of a 36 x 36 sprite.
bool InRhomb(int x, int y) {
    // Measures from pixel centres, doubled to stay in whole numbers. (18, 18) gives 1 + 1 and is
    // inside, (9, 9) gives 17 + 17 = 34 and is just inside, (1, 1) gives 33 + 33 = 66 and is
    // outside.
    return std::abs(2 * x + 1 - 36) + std::abs(2 * y + 1 - 36) <= 36;
}

// Distinct for every item up to 51, beyond which the parts would leave the range of a byte. The
// fixed green of 100 keeps these colours apart from the five constants above.
TPixel RhombPictureColour(int item) {
    return MakePixel(item * 5, 100, 255 - item * 5);
}

class BoardSurfaceTest : public GameObjectFixture {
  protected:
    void SetUp() override {
        GameObjectFixture::SetUp();
        game.ResetKindSets();
        game.InitGameFieldCells();
        // Both depths appear in the text of logged failures, so they are set to known values.
        game.RealColorDepth = 32;
        game.ColorDepth = "DEFAULT";

        // Every rhomb picture is its own colour inside the rhomb outline and keyed black outside,
        // as the real sprites are, so neighbours only touch along the shared edges.
        for (int item = 1; item < 48; ++item) {
            TSurface& p = form_->ImageList[item].Picture;
            p.SetSize(36, 36, Black);
            for (int y = 0; y < 36; ++y)
                for (int x = 0; x < 36; ++x)
                    if (InRhomb(x, y)) p.PutPixel(x, y, RhombPictureColour(item));
        }
        // The whole images are set after the loop, which would replace any of them whose item
        // number lies below 48.
        form_->ImageList[ImageListPic::GameField].Picture.SetSize(800, 600, Backdrop);
        form_->ImageList[ImageListPic::GameField].Transparent = false;
        form_->ImageList[ImageListPic::SCALE_EMPTY].Picture.SetSize(20, 300, BarColour);
        form_->ImageList[ImageListPic::SCALE_EMPTY].Transparent = false;

        // Surface and background start out different, so a pixel restored from the background can
        // be told from one that was never touched.
        game.FieldSurface = std::make_unique<TSurface>(800, 600, Scribble);
        game.BackgroundDIB = std::make_unique<TDIB>();
        game.BackgroundDIB->Surface.SetSize(800, 600, Backdrop);
        game.RhombMaskDIB = std::make_unique<TDIB>();
        // Black marks the pixels that erasing restores, and white those it leaves alone.
        game.RhombMaskDIB->Surface.SetSize(36, 36, White);
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x)
                if (InRhomb(x, y)) game.RhombMaskDIB->Surface.PutPixel(x, y, Black);
    }

    // Fills the cell only. Nothing is painted and no sprite record is made, so a test that needs
    // either has to ask for it.
    void Place(TPoint cell, std::uint8_t kind, std::uint8_t colour) {
        TGameFieldCell& c = game.Cell(cell);
        c.Occupied = 1;
        c.RombT = kind;
        c.Colour = colour;
    }
    void AddRotation(TPoint cell) {
        TEffectRecord e;
        // IDs run 900, 901 and so on, and stay distinct as long as no rotation is removed between
        // two calls.
        e.ID = 900 + int(game.TRGRotationEffects.size());
        e.FStartPoint = cell;
        game.TRGRotationEffects.push_back(e);
    }
    // The board surface pixel at (x, y) of the cell's sprite square.
    TPixel At(TPoint cell, int x, int y) const {
        // Sprite squares of diagonal neighbours overlap by half, so one pixel can belong to the
        // squares of two cells. The outline decides whose picture shows there.
        const TPoint corner = game.CellToScreen(cell);
        return game.FieldSurface->Pixel(corner.X + x, corner.Y + y);
    }
    // Compares the whole surface, so stray drawing far from the cell is caught too. It holds only
    // if nothing was painted since the last fill.
    bool SurfaceUntouched() const {
        for (TPixel p : game.FieldSurface->Pixels())
            if (p != Scribble) return false;
        return true;
    }
};

constexpr TPoint Middle{10, 11};

// Still kinds find their picture by adding a fixed offset to the colour: colour 2 gives items 3,
// 21 and 29 for normal, target and armoured. The solid kind uses item 32 whatever its colour.
// Cloner and super rhombs get neither a picture nor a record.
TEST_F(BoardSurfaceTest, PaintingDrawsStillKindsAndMakesSpriteRecordsForAnimatedOnes) {
    struct Case {
        std::uint8_t kind;
        int picture;          // ImageList item painted, or 0
        std::uint8_t effType; // sprite record made, or 0
    };
    const std::uint8_t colour = 2;
    const Case cases[] = {
        {RT_NORMAL, colour + 1, 0},
        {RT_TRG, colour + 19, 0},
        {RT_ARMOURED, colour + 27, 0},
        {RT_SOLID, 32, 0},
        {RT_BOMB, 0, ET_BOMBSPRITE},
        {RT_MTT, 0, ET_MTTSPRITE},
        {RT_MTTBOMB, 0, ET_MTTBOMBSPRITE},
        {RT_PROTECTOR, 0, ET_PROTECTORSPRITE},
        {RT_CLONER, 0, 0},
        {RT_SUPER, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        // A fresh surface and an empty list for each kind, since both checks look at everything
        // drawn or added so far.
        game.FieldSurface->Fill(Scribble);
        game.RhombSpriteEffects.clear();

        game.WriteRhomb(Middle, c.kind, colour, false);

        if (c.picture != 0) {
            EXPECT_EQ(At(Middle, 18, 18), RhombPictureColour(c.picture));
            EXPECT_EQ(At(Middle, 1, 1), Scribble) << "the key leaves the corners alone";
        } else {
            EXPECT_TRUE(SurfaceUntouched());
        }
        if (c.effType != 0) {
            ASSERT_EQ(game.RhombSpriteEffects.size(), 1u);
            EXPECT_EQ(game.RhombSpriteEffects[0].EffType, c.effType);
            EXPECT_EQ(game.RhombSpriteEffects[0].FStartPoint, Middle);
            EXPECT_EQ(game.RhombSpriteEffects[0].Colour, colour);
        } else {
            EXPECT_TRUE(game.RhombSpriteEffects.empty());
        }
    }
}

TEST_F(BoardSurfaceTest, RotatingTargetIsNeitherPaintedNorErasedFromTheSurface) {
    // The other cell's rotation comes first in the list, so erasing must find the record by its
    // cell and not just take the front one.
    AddRotation({4, 5});
    AddRotation(Middle);

    game.WriteRhomb(Middle, RT_TRG, 3, false);
    EXPECT_TRUE(SurfaceUntouched());

    // Erasing a turning target only drops its rotation record, as there is no picture on the
    // surface to remove.
    game.WriteRhomb(Middle, RT_TRG, 3, true);
    EXPECT_TRUE(SurfaceUntouched());
    ASSERT_EQ(game.TRGRotationEffects.size(), 1u);
    EXPECT_EQ(game.TRGRotationEffects[0].FStartPoint, (TPoint{4, 5}));
}

// The record to be removed sits between two others, and both must survive in order. When the kind
// is a bomb, the first record has the same kind, so only the cell can tell them apart.
TEST_F(BoardSurfaceTest, ErasingAnAnimatedKindRemovesOnlyItsRecord) {
    for (std::uint8_t kind : {RT_BOMB, RT_MTT, RT_MTTBOMB, RT_PROTECTOR}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        game.RhombSpriteEffects.clear();
        game.WriteRhomb({4, 5}, RT_BOMB, 1, false);
        game.WriteRhomb(Middle, kind, 1, false);
        game.WriteRhomb({12, 13}, RT_MTT, 1, false);

        game.WriteRhomb(Middle, kind, 1, true);

        EXPECT_TRUE(SurfaceUntouched());
        ASSERT_EQ(game.RhombSpriteEffects.size(), 2u);
        EXPECT_EQ(game.RhombSpriteEffects[0].FStartPoint, (TPoint{4, 5}));
        EXPECT_EQ(game.RhombSpriteEffects[1].FStartPoint, (TPoint{12, 13}));
    }
}

TEST_F(BoardSurfaceTest, ErasingRestoresUnderTheMaskAndRepaintsStillDiagonalNeighbours) {
    const TPoint nw{Middle.X - 1, Middle.Y - 1}, se{Middle.X + 1, Middle.Y + 1};
    // The neighbour is put on the board but never painted, so its colour can reach the surface
    // only through the erasing that follows.
    Place(nw, RT_NORMAL, 1);
    Place(se, RT_BOMB, 2);
    game.WriteRhomb(se, RT_BOMB, 2, false);
    // The north-east and south-west neighbours are empty.

    game.WriteRhomb(Middle, RT_NORMAL, 4, true);

    // Neighbours lie 18 pixels off each way. Pixel (1, 1) here is (19, 19) of the north-west
    // sprite, near its centre, while (9, 9) is its (27, 27), outside its outline. Pixel (34, 34)
    // is (16, 16) of the south-east bomb, where its picture would show if it were painted.
    EXPECT_EQ(At(Middle, 18, 18), Backdrop);
    EXPECT_EQ(At(Middle, 9, 9), Backdrop) << "inside the outline, clear of the neighbour";
    EXPECT_EQ(At(Middle, 1, 1), RhombPictureColour(1 + 1)) << "the occupied neighbour is painted again";
    EXPECT_EQ(At(Middle, 34, 1), Scribble) << "outside the mask and no neighbour: left alone";
    EXPECT_EQ(At(Middle, 34, 34), Scribble) << "an animated neighbour is not painted";
    EXPECT_EQ(game.RhombSpriteEffects.size(), 1u) << "nor given a second sprite record";
}

TEST_F(BoardSurfaceTest, RepaintDropsRecordsOfEmptiedCellsAndPaintsStillRhombs) {
    const TPoint normal{4, 5}, bomb{6, 7}, rotating{8, 9}, goneA{12, 13}, goneB{14, 15};
    Place(normal, RT_NORMAL, 3);
    Place(bomb, RT_BOMB, 1);
    Place(rotating, RT_TRG, 2);
    // The two emptied cells come one after the other, because a loop that steps on after deleting
    // an entry would skip the second. The rotation list below is laid out the same way.
    for (TPoint cell : {goneA, goneB, bomb})
        game.AddEffect(game.RhombSpriteEffects, ET_BOMBSPRITE, cell, {0, 0}, 0, 1, "");
    AddRotation(goneA);
    AddRotation(goneB);
    AddRotation(rotating);

    game.DeleteRhombs();

    ASSERT_EQ(game.RhombSpriteEffects.size(), 1u) << "both emptied cells in a row are dropped";
    EXPECT_EQ(game.RhombSpriteEffects[0].FStartPoint, bomb);
    ASSERT_EQ(game.TRGRotationEffects.size(), 1u);
    EXPECT_EQ(game.TRGRotationEffects[0].FStartPoint, rotating);
    EXPECT_EQ(At(normal, 18, 18), RhombPictureColour(3 + 1));
    // The turning target and the bomb are on the board, yet their places show bare background:
    // they are left to their records.
    EXPECT_EQ(At(rotating, 18, 18), Backdrop);
    EXPECT_EQ(At(bomb, 18, 18), Backdrop);
    // The board area is 504 pixels square, from (96, 47) to (599, 550) inclusive. The two points
    // checked last lie one pixel beyond its left and right edges.
    EXPECT_EQ(game.FieldSurface->Pixel(96, 47), Backdrop);
    EXPECT_EQ(game.FieldSurface->Pixel(599, 550), Backdrop);
    EXPECT_EQ(game.FieldSurface->Pixel(95, 47), Scribble) << "outside the board area";
    EXPECT_EQ(game.FieldSurface->Pixel(600, 550), Scribble);
}

TEST_F(BoardSurfaceTest, LevelStartBuildsTheSurfaceTheBarAndTheMaskOverlay) {
    Place(Middle, RT_NORMAL, 1);
    game.BoardUpMaskDIB = std::make_unique<TDIB>();
    game.BoardUpMaskDIB->Surface.SetSize(4, 2, White);
    // The single black mask pixel is the only one to be copied. The overlay's corner lies 36 right
    // of and 288 below the board's origin, so its pixel (1, 0) takes the background pixel marked
    // in the next line.
    game.BoardUpMaskDIB->Surface.PutPixel(1, 0, Black);
    game.BackgroundDIB->Surface.PutPixel(FieldOrigin.X + 36 + 1, FieldOrigin.Y + 288, MakePixel(1, 2, 3));
    game.BoardUpMaskSurface = std::make_unique<TSurface>(4, 2, Scribble);
    game.FieldAreaDIB = std::make_unique<TDIB>();
    game.FieldAreaDIB->Surface.SetSize(504, 504, Scribble);

    game.CreateGameField();

    EXPECT_EQ(game.Cell(Middle).Occupied, 0) << "the board is cleared";
    EXPECT_EQ(game.BoardUpMaskSurface->Pixel(1, 0), MakePixel(1, 2, 3));
    EXPECT_EQ(game.BoardUpMaskSurface->Pixel(0, 0), Scribble);
    EXPECT_EQ(game.BoardUpMaskSurface->TransparentColor, MakePixel(255, 0, 255));
    // A level start copies the background over the whole surface, including the part outside the
    // board area that a repaint leaves as it was.
    EXPECT_EQ(game.FieldSurface->Pixel(0, 0), Backdrop);
    // Alpha 175 of the bar over the background.
    const auto blend = [](int s, int d) { return int((s * 175 + d * 80 + 127) / 255); };
    // Red is (250 * 175 + 10 * 80 + 127) / 255 = 175, green 178 and blue 9. The 20 x 300 bar
    // covers (45, 128) to (64, 427), so its two opposite corners must match and the pixel at x =
    // 65 must be plain background.
    EXPECT_EQ(game.FieldSurface->Pixel(45, 128), MakePixel(blend(250, 10), blend(250, 20), blend(0, 30)));
    EXPECT_EQ(game.FieldSurface->Pixel(64, 427), game.FieldSurface->Pixel(45, 128));
    EXPECT_EQ(game.FieldSurface->Pixel(65, 128), Backdrop);
    EXPECT_EQ(game.FieldSurface->TransparentColor, MakePixel(0xFF, 0xF2, 0x6B));
    EXPECT_EQ(game.FieldAreaDIB->Surface.Pixel(0, 0), Backdrop);
    EXPECT_EQ(game.FieldAreaDIB->Surface.Pixel(503, 503), Backdrop);
}

TEST_F(BoardSurfaceTest, FailuresAreLoggedWithTheDepths) {
    // Created before the log is opened, so that the log is written to the temporary folder.
    TempAppFolder folder;
    game.OpenErrorLog();
    game.ErrorLogClock = [] { return std::time_t(1797653106); };
    // Both the level start and erasing draw from the background, so without it each of them has to
    // fail and report under its own name.
    game.BackgroundDIB.reset();

    game.CreateGameField();
    EXPECT_EQ(game.LastErrorMsg, "CreateGameField, RBC:32, GBC:DEFAULT");
    game.WriteRhomb(Middle, RT_NORMAL, 1, true);
    EXPECT_EQ(game.LastErrorMsg, "WriteRhomb, RBC:32, GBC:DEFAULT");
    // The repaint is made to fail by taking the form away. This comes last, since the form stays
    // gone for the rest of the test. Its message carries no depths, unlike the two before.
    MainForm = nullptr;
    game.DeleteRhombs();
    EXPECT_EQ(game.LastErrorMsg, "DeleteRhombs");
}

} // namespace
