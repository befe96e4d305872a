// What each step of each help example does as it begins: how far the figure falls or slides (as
// totals since the figure began), how long it waits, how it turns, which rhombs change, and the
// game's own effects that show the destruction. The tables read as the examples play: P0..P2 are
// the figure's rhombs, B0.. the board's, by their template rows. The cloner examples borrow the
// game's board and clone routine, so their pieces fly to real neighbours.
#include <cstdlib>
#include <string>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "windows/GameWindowsUnit.h"

namespace {

// One step's set-up vocabulary over the running example.
class TStepSetUp {
  public:
    TStepSetUp(TWinOperation& w, TCommon& g) : w_(w), g_(g), a_(w.Help.Anim), f_(w.Help.Anim.FigureEff) {}

    void Wait(std::uint32_t ms) { f_.NextTime = g_.CurTime + ms; }
    void Down(int total) { f_.Target.Y = total; }
    void Across(int total) { f_.Target.X = total; }
    void Alpha(double alpha) { f_.Alpha = alpha; }
    void EndsBoardWait() { f_.Var1 = 255; }
    void TurnA() {
        P(0).Cell.Y -= 36;
        P(2).Cell.X -= 36;
    }
    void TurnB() {
        P(0).Cell.X += 36;
        P(2).Cell.Y -= 36;
    }
    void TurnC() {
        P(0).Cell.Y += 36;
        P(2).Cell.Y -= 36;
    }

    TWinOperation& Windows() { return w_; }
    TAnimationEffect& Anim() { return a_; }
    int Example() const { return a_.CurExampleN; }

    TRhombInfo& P(std::size_t i) { return a_.FigureRhombs.at(i); }
    TRhombInfo& B(std::size_t k) { return a_.BoardRhombs.at(k); }
    // Where a rhomb's picture stands on the screen; a figure rhomb with the figure's offset.
    TPoint AtP(std::size_t i) { return Screen(P(i).Cell, f_.Int3, f_.Int4); }
    TPoint AtB(std::size_t k) { return Screen(B(k).Cell, 0, 0); }

    void HideP(std::size_t i) { P(i).Kind = RT_NONE; }
    void HideB(std::size_t k) { B(k).Kind = RT_NONE; }
    void Boom(TPoint at, std::uint8_t type = ET_RHOMBEXPLOSION) {
        g_.AddEffect(g_.ExplodeEffects, type, {1, 1}, {at.X - g_.CellWidth, at.Y - g_.CellHeight}, 0, 7, "");
    }
    void Splinters(TPoint at) {
        g_.AddSplintersScatteringEffect(g_.TRGSplinterEffects, ET_TRGSPLINTERS, 4,
                                        {at.X + g_.CellWidth, at.Y + g_.CellHeight}, 0);
    }
    void MTTSplinters(TPoint at) {
        g_.AddSplintersScatteringEffect(g_.MTTSplinterEffects, ET_MTTSPLINTERS, 4,
                                        {at.X + g_.CellWidth, at.Y + g_.CellHeight}, 0);
    }
    void SmashB(std::size_t k) {
        Boom(AtB(k));
        Splinters(AtB(k));
        HideB(k);
    }
    void BoomHideP(std::size_t i) {
        Boom(AtP(i));
        HideP(i);
    }
    void BoomHideB(std::size_t k) {
        Boom(AtB(k));
        HideB(k);
    }
    // A lightning over the board rhomb, centred as the game centres one over a rhomb, and a big
    // explosion beside it.
    void FlashB(std::size_t k) {
        const TPoint at = AtB(k);
        const TImageItem& rhomb = ImageListItem(ImageListPic::ROMB_RED);
        const TImageItem& flash = FlareItem(FlarePic::Lighting);
        const int wi = rhomb.FrameWidth(), hi = rhomb.FrameHeight();
        const int wf = flash.FrameWidth(), hf = flash.FrameHeight();
        g_.AddEffect(g_.LightningEffects, ET_LIGHTNING, {0, 0},
                     {at.X - (wi - wf) / 2 - 5, at.Y - std::abs(hi - hf) / 2 + hf / 8}, 0, 4, "");
        g_.AddEffect(g_.ExplodeEffects, ET_BIGEXPLOSION, {0, 0}, {at.X - 36, at.Y}, 0, 0, "");
    }
    void BigB(std::size_t k) {
        const TPoint at = AtB(k);
        g_.AddEffect(g_.ExplodeEffects, ET_BIGEXPLOSION, {0, 0}, {at.X - 36, at.Y - 36}, 0, 0, "");
    }
    // The figure rhomb comes to rest among the board's rhombs where it is drawn now.
    TRhombInfo Landed(std::size_t i) {
        TRhombInfo r = P(i);
        r.Cell = {r.Cell.X + f_.Int3, r.Cell.Y + f_.Int4};
        return r;
    }
    void LandPAsB(std::size_t i, std::size_t k) { B(k) = Landed(i); }
    void LandPAsNewB(std::size_t i) { a_.BoardRhombs.push_back(Landed(i)); }
    // The place in the figure from which a rhomb is drawn where the board rhomb lies.
    TPoint FigurePlaceOf(const TRhombInfo& board) const {
        return {board.Cell.X - f_.Int3, board.Cell.Y - f_.Int4};
    }
    // The board rhomb joins the figure, drawn where it lay.
    void TakeBAsP(std::size_t k, std::size_t i) {
        P(i) = B(k);
        P(i).Cell = FigurePlaceOf(B(k));
        HideB(k);
    }
    void SetKind(TRhombInfo& r, std::uint8_t kind, std::uint8_t colour) {
        r.Kind = kind;
        r.Colour = colour;
    }
    // A fresh second figure from its template, from no offset.
    void NewFigure(const std::vector<TWinOperation::TAnimTemplateRow>& rows) {
        TWinOperation::FillAnimRhombs(a_.FigureRhombs, rows);
        f_.Int3 = 0;
        f_.Int4 = 0;
        f_.OffsetX = 0;
        f_.OffsetY = 0;
    }
    // The picture of one of page 2's sprites; only the help window has them.
    void SpritePicture(std::int32_t index, std::int16_t picture) {
        if (g_.HintBox.Active) return;
        if (index < 0 || std::size_t(index) >= g_.RhombSpriteEffects.size()) return;
        g_.RhombSpriteEffects[std::size_t(index)].ImageIndex = picture;
    }

  private:
    TPoint Screen(TPoint cell, int offX, int offY) const {
        return {w_.CurWindow.Rect.Left + cell.X + offX, w_.CurWindow.Rect.Top + cell.Y + offY};
    }
    TWinOperation& w_;
    TCommon& g_;
    TAnimationEffect& a_;
    TEffectRecord& f_;
};

const std::vector<TWinOperation::TAnimTemplateRow> F2_1b = {
    {153, 224, 1, 4}, {171, 206, 1, 1}, {189, 224, 1, 4}};
const std::vector<TWinOperation::TAnimTemplateRow> F2_2b = {
    {463, 224, 1, 2}, {481, 206, 1, 3}, {499, 224, 1, 2}};

// One example's set-ups, by step (index 0 is step 1); an empty entry sets nothing up.
using TSetUp = void (*)(TStepSetUp&);
using TSetUps = std::vector<TSetUp>;

// The set-ups several examples share.
void Alpha0(TStepSetUp& s) {
    s.Alpha(0);
}
void Alpha220(TStepSetUp& s) {
    s.Alpha(220);
}
void Wait500(TStepSetUp& s) {
    s.Wait(500);
}
void Wait750(TStepSetUp& s) {
    s.Wait(750);
}
void Down40(TStepSetUp& s) {
    s.Down(40);
}
void TurnAWait500(TStepSetUp& s) {
    s.TurnA();
    s.Wait(500);
}
void TurnBWait500(TStepSetUp& s) {
    s.TurnB();
    s.Wait(500);
}

const TSetUps Page0Example1 = {
    /* 1 */ Alpha0,
    /* 2 */ Down40,
    /* 3 */ [](TStepSetUp& s) { s.Across(72); },
    /* 4 */ [](TStepSetUp& s) { s.Down(97); },
    /* 5 */ Wait500,
    /* 6 */
    [](TStepSetUp& s) {
        s.Wait(1000);
        s.EndsBoardWait();
        s.BoomHideP(0);
        s.SmashB(4);
        s.SmashB(7);
    },
    /* 7 */ Alpha220,
};

const TSetUps Page0Example2 = {
    /* 1 */ Alpha0,
    /* 2 */ [](TStepSetUp& s) { s.Down(20); },
    /* 3 */ Wait500,
    /* 4 */
    [](TStepSetUp& s) {
        s.TurnC();
        s.Wait(500);
    },
    /* 5 */ [](TStepSetUp& s) { s.Across(36); },
    /* 6 */ [](TStepSetUp& s) { s.Down(70); },
    /* 7 */ Wait500,
    /* 8 */
    [](TStepSetUp& s) {
        s.Wait(1000);
        s.EndsBoardWait();
        s.BoomHideP(0);
        s.Boom(s.AtP(1));
        s.Boom(s.AtP(1), ET_BOMBEXPLOSION);
        s.HideP(1);
        s.BoomHideP(2);
        s.SmashB(0);
        s.SmashB(1);
        s.SmashB(2);
    },
    /* 9 */ Alpha220,
};

const TSetUps Page0Example3 = {
    /* 1 */ Alpha0,
    /* 2 */ Down40,
    /* 3 */ [](TStepSetUp& s) { s.Across(72); },
    /* 4 */ Wait500,
    /* 5 */ TurnAWait500,
    /* 6 */ [](TStepSetUp& s) { s.Down(132); },
    /* 7 */ Wait500,
    /* 8 */
    [](TStepSetUp& s) {
        s.Wait(1000);
        s.EndsBoardWait();
        s.BoomHideP(2);
        s.SmashB(1);
        s.SmashB(7);
    },
    /* 9 */ Alpha220,
};

// Both cloner examples: the second slides left, mirrored, and the other half of the board goes.
const TSetUps Page1Examples = {
    /* 1 */ Alpha0,
    /* 2 */ Down40,
    /* 3 */
    [](TStepSetUp& s) {
        s.Anim().FigureScript.at(2) = s.Example() == 1 ? 3 : 4;
        s.Across(36);
    },
    /* 4 */ Wait500,
    /* 5 */ TurnAWait500,
    /* 6 */ TurnBWait500,
    /* 7 */ [](TStepSetUp& s) { s.Down(105); },
    /* 8 */ Wait500,
    /* 9 */
    [](TStepSetUp& s) {
        // This wait ends only once the first clone piece has landed as well.
        s.Wait(200);
        s.Anim().CloneStepDone = 0;
        s.Windows().RunCloneEffectHelp();
        s.HideP(1);
    },
    /* 10 */
    [](TStepSetUp& s) {
        s.Wait(1000);
        s.EndsBoardWait();
        s.SetKind(s.P(0), RT_NORMAL, RC_GREEN);
        s.SetKind(s.P(2), RT_NORMAL, RC_GREEN);
        s.SmashB(6);
        if (s.Example() == 1) {
            for (std::size_t k : {9u, 11u, 13u, 14u})
                s.SmashB(k);
        } else {
            for (std::size_t k : {4u, 2u, 1u, 0u})
                s.SmashB(k);
        }
    },
    /* 11 */ Alpha220,
};

// The MTT example: a lightning takes the figure's rhomb and the colourless MTT from under it
// drops into its place, takes the red colour on landing and goes with the second figure's run.
const TSetUps Page2Example1 = {
    /* 1 */
    [](TStepSetUp& s) {
        s.Alpha(0);
        s.SpritePicture(s.Windows().MTTSpriteIndex, ImageListPic::MTT_RHOMBYELLOW);
    },
    /* 2 */ [](TStepSetUp& s) { s.Down(15); },
    /* 3 */ [](TStepSetUp& s) { s.Across(18); },
    /* 4 */ [](TStepSetUp& s) { s.Down(32); },
    /* 5 */ Wait750,
    /* 6 */
    [](TStepSetUp& s) {
        s.FlashB(2);
        s.BoomHideP(2);
        s.SmashB(1);
        s.Wait(750);
    },
    /* 7 */
    [](TStepSetUp& s) {
        s.SetKind(s.P(2), RT_MTT, RC_NONE);
        s.P(2).Cell = s.FigurePlaceOf(s.B(2));
        s.HideB(2);
        s.Down(68);
    },
    /* 8 */
    [](TStepSetUp& s) {
        s.B(2) = s.Landed(2);
        s.SetKind(s.B(2), RT_MTT, RC_RED);
        s.HideP(2);
        s.SpritePicture(s.Windows().MTTSpriteIndex, ImageListPic::MTT_RHOMBRED);
        s.Down(104);
    },
    /* 9 */ Wait750,
    /* 10 */
    [](TStepSetUp& s) {
        s.Alpha(0);
        s.LandPAsNewB(0);
        s.LandPAsNewB(1);
        s.NewFigure(F2_1b);
    },
    /* 11 */ Down40,
    /* 12 */ Wait500,
    /* 13 */ TurnAWait500,
    /* 14 */ TurnBWait500,
    /* 15 */ [](TStepSetUp& s) { s.Down(86); },
    /* 16 */ Wait750,
    /* 17 */
    [](TStepSetUp& s) {
        s.Wait(750);
        s.FlashB(2);
        s.BoomHideP(1);
        s.SmashB(0);
    },
    /* 18 */
    [](TStepSetUp& s) {
        s.Down(122);
        s.LandPAsNewB(1); // P1 went in step 17: a hidden rhomb joins the board
        s.LandPAsNewB(2);
        s.HideP(1);
        s.TakeBAsP(2, 2);
        s.P(2).Colour = RC_NONE;
    },
    /* 19 */ [](TStepSetUp& s) { s.Wait(150); },
    /* 20 */
    [](TStepSetUp& s) {
        s.MTTSplinters(s.AtB(0));
        s.HideP(2);
        s.EndsBoardWait();
        s.Wait(1000);
    },
    /* 21 */ [](TStepSetUp& s) { s.Alpha(s.Anim().MaxAlpha); },
};

// The MTT bomb example: the same course, with the bomb's blast round the MTT bomb.
const TSetUps Page2Example2 = {
    /* 1 */
    [](TStepSetUp& s) {
        s.Alpha(0);
        s.SpritePicture(s.Windows().MTTBombSpriteIndex, ImageListPic::MTTBOMBRHOMBBLUE);
    },
    /* 2 */ [](TStepSetUp& s) { s.Down(15); },
    /* 3 */ [](TStepSetUp& s) { s.Across(18); },
    /* 4 */ [](TStepSetUp& s) { s.Down(32); },
    /* 5 */ Wait750,
    /* 6 */
    [](TStepSetUp& s) {
        s.FlashB(4);
        s.BigB(1);
        s.BigB(6);
        s.SmashB(3);
        s.BoomHideB(1);
        s.BoomHideB(6);
        s.BoomHideP(0);
        s.Wait(750);
    },
    /* 7 */
    [](TStepSetUp& s) {
        s.SetKind(s.P(0), RT_MTTBOMB, RC_NONE);
        s.P(0).Cell = s.FigurePlaceOf(s.B(4));
        s.HideB(4);
        s.Down(68);
    },
    /* 8 */
    [](TStepSetUp& s) {
        s.B(4) = s.Landed(0);
        s.SetKind(s.B(4), RT_MTTBOMB, RC_GREEN);
        s.HideP(0);
        s.SpritePicture(s.Windows().MTTBombSpriteIndex, ImageListPic::MTTBOMBRHOMBGREEN);
        s.Down(104);
    },
    /* 9 */ Wait750,
    /* 10 */
    [](TStepSetUp& s) {
        s.Alpha(0);
        s.LandPAsB(1, 1);
        s.LandPAsB(2, 6);
        s.NewFigure(F2_2b);
    },
    /* 11 */ Down40,
    /* 12 */ Wait500,
    /* 13 */ TurnAWait500,
    /* 14 */ TurnBWait500,
    /* 15 */ [](TStepSetUp& s) { s.Down(86); },
    /* 16 */ Wait750,
    /* 17 */
    [](TStepSetUp& s) {
        s.Wait(750);
        s.FlashB(4);
        s.BigB(0);
        s.BigB(5);
        for (std::size_t k : {0u, 2u, 5u})
            s.Boom(s.AtB(k));
        for (std::size_t k : {0u, 2u, 5u})
            s.Splinters(s.AtB(k));
        for (std::size_t k : {0u, 2u, 5u})
            s.HideB(k);
        s.BoomHideP(1);
    },
    /* 18 */
    [](TStepSetUp& s) {
        s.Down(122);
        s.LandPAsB(0, 3);
        s.HideP(0);
        s.TakeBAsP(4, 1);
        s.P(1).Colour = RC_NONE;
    },
    /* 19 */ [](TStepSetUp& s) { s.Wait(150); },
    /* 20 */
    [](TStepSetUp& s) {
        s.MTTSplinters(s.AtB(2));
        s.HideP(1);
        s.EndsBoardWait();
        s.Wait(1000);
    },
    /* 21 */ [](TStepSetUp& s) { s.Alpha(s.Anim().MaxAlpha); },
};

// The cloner's board, the cells of board B1 (column, row, kind, colour).
struct TClonerCell {
    int Col, Row;
    std::uint8_t Kind, Colour;
};
constexpr TClonerCell ClonerBoard[] = {
    {11, 24, 4, 3}, {12, 23, 4, 3}, {13, 22, 4, 2}, {13, 24, 6, 2}, {14, 21, 4, 2},
    {14, 23, 6, 1}, {15, 20, 4, 2}, {15, 22, 6, 1}, {15, 24, 6, 2}, {16, 21, 4, 2},
    {16, 23, 6, 1}, {17, 22, 4, 2}, {17, 24, 6, 2}, {18, 23, 4, 3}, {19, 24, 4, 3},
};

} // namespace

void TWinOperation::SetUpAnimStep() {
    const TSetUps* steps = nullptr;
    switch (Help.PageNdx) {
    case 0:
        if (Help.Anim.CurExampleN == 1) steps = &Page0Example1;
        if (Help.Anim.CurExampleN == 2) steps = &Page0Example2;
        if (Help.Anim.CurExampleN == 3) steps = &Page0Example3;
        break;
    case 1:
        steps = &Page1Examples;
        break;
    case 2:
        steps = Help.Variant == 2 ? &Page2Example2 : &Page2Example1;
        break;
    default:
        break;
    }
    const int step = Help.Anim.FigureEff.ID;
    if (!steps || step < 1 || std::size_t(step) > steps->size() || !(*steps)[std::size_t(step - 1)]) return;
    TStepSetUp s(*this, *Common);
    (*steps)[std::size_t(step - 1)](s);
}

void TWinOperation::RunCloneEffectHelp() {
    Guarded("RunCloneEffectHelp", [&] {
        TCommon& g = *Common;
        if (!g.GameFieldAllocated) {
            g.InitGameFieldCells();
        } else if (!BoardSaved) {
            SavedBoard = g.GameField;
            BoardSaved = true;
            for (TGameFieldRow& row : g.GameField)
                for (TGameFieldCell& cell : row) {
                    cell.Occupied = 0;
                    cell.Colour = 0;
                    cell.RombT = 0;
                }
        }
        if (!CloneSaved) {
            SavedCloneEffects = g.CloneEffects;
            SavedCloneCount = g.CloneCount;
            SavedClonePiecesExpected = g.ClonePiecesExpected;
            SavedClonePiecesLanded = g.ClonePiecesLanded;
            g.CloneEffects.clear();
            g.CloneCount = 0;
            g.ClonePiecesExpected = 0;
            g.ClonePiecesLanded = 0;
            CloneSaved = true;
        }
        for (const TClonerCell& c : ClonerBoard) {
            TGameFieldCell& cell = g.Cell(c.Row, c.Col);
            cell.Occupied = 1;
            cell.Colour = c.Colour;
            cell.RombT = c.Kind;
        }
        const bool first = Help.Anim.CurExampleN != 2;
        for (int col : {first ? 16 : 12, first ? 18 : 14}) {
            TGameFieldCell& cell = g.Cell(19, col);
            cell.Occupied = 1;
            cell.Colour = RC_BLUE;
            cell.RombT = RT_NORMAL;
        }
        g.StartRhombImpactEffect({first ? 17 : 13, 20}, RC_GREEN);
    });
}
