// The board surface: the static picture every game frame starts from, with the resting rhombs of
// the still kinds painted into it. Animated kinds live as sprite records drawn every frame.
#include <exception>
#include <string>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"

namespace {

// Where the board-up mask overlay sits on the screen, relative to FieldOrigin.
constexpr TPoint BoardUpMaskOffset{36, 288};
// Set as the board surface's transparent colour at the end of CreateGameField.
constexpr TColor BoardSurfaceKey = 7074559; // $6BF2FF
constexpr int EmptyBarAlpha = 175;

// The top byte is masked off before the test, so 0xFF000000 counts as black just as 0 does.
bool IsBlack(TPixel p) {
    return (p & 0x00FFFFFFu) == 0;
}

// Cloners and super rhombs are neither in this list nor in IsSpriteKind's, so DrawRhombByType does
// nothing for them.
bool IsStillPaintedKind(std::uint8_t kind) {
    return kind == RT_NORMAL || kind == RT_ARMOURED || kind == RT_SOLID || kind == RT_TRG;
}

bool IsSpriteKind(std::uint8_t kind) {
    return kind == RT_BOMB || kind == RT_MTT || kind == RT_MTTBOMB || kind == RT_PROTECTOR;
}

// The default stands for RT_PROTECTOR and relies on the caller having asked IsSpriteKind first; a
// sprite kind added there without a case here would get a protector's sprite.
std::uint8_t SpriteEffectType(std::uint8_t kind) {
    switch (kind) {
    case RT_BOMB:
        return ET_BOMBSPRITE;
    case RT_MTT:
        return ET_MTTSPRITE;
    case RT_MTTBOMB:
        return ET_MTTBOMBSPRITE;
    default:
        return ET_PROTECTORSPRITE;
    }
}

// Removes the first record of the cell; true when there was one.
bool DeleteEffectOfCell(TEffsArray& effs, TPoint cell) {
    const std::int32_t index = TCommon::FindEffectByCell(effs, cell);
    if (index < 0) return false;
    TCommon::DeleteEffect(effs, effs[std::size_t(index)].ID);
    return true;
}

// Deletes every record whose cell has emptied; the scan stays on the index after a deletion.
void DeleteRecordsOfEmptyCells(TCommon& c, TEffsArray& effs) {
    std::size_t i = 0;
    while (i < effs.size()) {
        if (c.Cell(effs[i].FStartPoint).Occupied == 0)
            TCommon::DeleteEffect(effs, effs[i].ID);
        else
            ++i;
    }
}

// With a real depth of 32 and the option at DEFAULT, WriteRhomb logs "WriteRhomb, RBC:32,
// GBC:DEFAULT".
std::string DepthLogText(const TCommon& c, const char* operation) {
    return std::string(operation) + ", RBC:" + std::to_string(c.RealColorDepth) + ", GBC:" + c.ColorDepth;
}

} // namespace

void TCommon::DrawRhombByType(std::uint8_t kind, std::uint8_t colour, TPoint cell) {
    // A target with a rotation record is drawn from that record every frame, so no still picture
    // is painted beneath it.
    if (kind == RT_TRG && FindEffectByCell(TRGRotationEffects, cell) >= 0) return;
    if (IsStillPaintedKind(kind)) {
        const TPoint corner = CellToScreen(cell);
        ImageListItem(RhombPictureIndex(kind, colour))
            .Draw(Require(FieldSurface, "FieldSurface"), corner.X, corner.Y, 0);
    } else if (IsSpriteKind(kind)) {
        // This appends without looking for an existing record, so calling it for a cell that
        // already has its sprite would leave two. The repainting loops below therefore pass over
        // animated kinds.
        AddEffect(RhombSpriteEffects, SpriteEffectType(kind), cell, TPoint{0, 0}, 0, colour, "");
    }
}

void TCommon::WriteRhomb(TPoint cell, std::uint8_t kind, std::uint8_t colour, bool erase) {
    auto logName = [&] { return DepthLogText(*this, "WriteRhomb"); };
    Guarded(*this, logName, [&] {
        if (!erase) {
            DrawRhombByType(kind, colour, cell);
            return;
        }
        // An animated rhomb was never painted into the surface, so dropping its record is enough
        // and no background needs restoring.
        if (AnimatedKinds.Has(kind)) {
            DeleteEffectOfCell(RhombSpriteEffects, cell);
            return;
        }
        // Only a target that had a rotation record stops here; one resting as a still picture goes
        // on to have its pixels restored.
        if (kind == RT_TRG && DeleteEffectOfCell(TRGRotationEffects, cell)) return;

        TSurface& field = Require(FieldSurface, "FieldSurface");
        const TSurface& mask = Require(RhombMaskDIB, "RhombMaskDIB").Surface;
        const TSurface& background = Require(BackgroundDIB, "BackgroundDIB").Surface;
        const TPoint corner = CellToScreen(cell);
        // The mask's black pixels mark the rhomb's shape. Only those are taken back from the
        // background, at the same coordinates, so the corners of the rectangle that belong to
        // neighbours stay untouched.
        for (int y = 0; y < mask.Height(); ++y)
            for (int x = 0; x < mask.Width(); ++x)
                if (IsBlack(mask.Pixel(x, y)))
                    field.PutPixel(corner.X + x, corner.Y + y, background.Pixel(corner.X + x, corner.Y + y));

        // Neighbouring sprites overlap the erased one's outline; painting them again restores
        // the edges they share with it.
        const TPoint neighbours[] = {{cell.X - 1, cell.Y - 1},
                                     {cell.X + 1, cell.Y - 1},
                                     {cell.X + 1, cell.Y + 1},
                                     {cell.X - 1, cell.Y + 1}};
        // A diagonal step keeps row + column odd, so these are all rhomb positions: column 15, row
        // 4 (sum 19) gives sums 17, 19, 21 and 19.
        for (const TPoint n : neighbours) {
            if (!OnBoard(n.Y, n.X)) continue;
            const TGameFieldCell& nc = Cell(n);
            if (nc.Occupied != 0 && !AnimatedKinds.Has(nc.RombT)) DrawRhombByType(nc.RombT, nc.Colour, n);
        }
    });
}

void TCommon::CreateGameField() {
    auto logName = [&] { return DepthLogText(*this, "CreateGameField"); };
    Guarded(*this, logName, [&] {
        InitGameFieldCells();

        const TDIB& background = Require(BackgroundDIB, "BackgroundDIB");
        TSurface& upMask = Require(BoardUpMaskSurface, "BoardUpMaskSurface");
        const TSurface& upMaskPicture = Require(BoardUpMaskDIB, "BoardUpMaskDIB").Surface;
        // With the current constants this is (60 + 36, 11 + 288) = (96, 299).
        const TPoint maskOrigin{FieldOrigin.X + BoardUpMaskOffset.X, FieldOrigin.Y + BoardUpMaskOffset.Y};
        // Black pixels of the overlay picture become the background that lies under them on the
        // screen; the others keep what the mask surface already holds.
        for (int y = 0; y < upMaskPicture.Height(); ++y)
            for (int x = 0; x < upMaskPicture.Width(); ++x)
                if (IsBlack(upMaskPicture.Pixel(x, y)))
                    upMask.PutPixel(x, y, background.Surface.Pixel(maskOrigin.X + x, maskOrigin.Y + y));
        upMask.TransparentColor = ColorToPixel(0xFF00FF);

        TSurface& field = Require(FieldSurface, "FieldSurface");
        // The background goes first because it covers the whole picture, including a bar filled in
        // the previous level; the empty bar is then blended over it.
        ImageListItem(ImageListPic::GameField).Draw(field, 0, 0, 0);
        const TImageItem& emptyBar = ImageListItem(ImageListPic::SCALE_EMPTY);
        emptyBar.DrawAlpha(
            field,
            Bounds(CounterBarOrigin.X, CounterBarOrigin.Y, emptyBar.FrameWidth(), emptyBar.FrameHeight()), 0,
            EmptyBarAlpha);
        field.TransparentColor = ColorToPixel(BoardSurfaceKey);

        // The copy is shifted to its own origin: screen pixel (96, 47) lands at (0, 0). The step
        // is skipped when the picture is absent.
        if (FieldAreaDIB) FieldAreaDIB->Surface.Draw(0, 0, BoardArea, background.Surface, false);
    });
}

void TCommon::DeleteRhombs() {
    Guarded(*this, "DeleteRhombs", [&] {
        const TImageItem& backgroundItem = ImageListItem(ImageListPic::GameField);
        const TRect frame = backgroundItem.FrameRect(0);
        // The picture is read directly rather than through its item, so the frame's own offset is
        // added: a frame starting at x = 10 would be read from 10 + 96 = 106.
        const TRect source{frame.Left + BoardArea.Left, frame.Top + BoardArea.Top,
                           frame.Left + BoardArea.Right, frame.Top + BoardArea.Bottom};
        Require(FieldSurface, "FieldSurface")
            .Draw(BoardArea.Left, BoardArea.Top, source, backgroundItem.Picture, false);

        // Records of cells still occupied survive, so their animations carry on instead of
        // starting over.
        DeleteRecordsOfEmptyCells(*this, RhombSpriteEffects);
        DeleteRecordsOfEmptyCells(*this, TRGRotationEffects);

        for (int row = 0; row < FieldRows; ++row)
            for (int col = 0; col < FieldCols; ++col) {
                const TGameFieldCell& c = Cell(row, col);
                // Sprite kinds are left out because their surviving records already show them. The
                // cell point is column first, the reverse of Cell(row, col).
                if (c.Occupied != 0 && IsStillPaintedKind(c.RombT))
                    DrawRhombByType(c.RombT, c.Colour, {col, row});
            }
    });
}
