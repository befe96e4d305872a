// Protector rhombs defend the board: at intervals each shoots a fireball at a rhomb of the falling
// figure, aimed once, homing in, or only when the figure comes near. A fireball that meets a
// figure rhomb destroys it in flight; a figure shot empty is replaced half a second later.
//
// How each level's protectors shoot is set by the level's place in the levels file; a protector
// on a level with no rule keeps the defaults it was made with.
#include <cmath>
#include <cstdlib>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "platform/Region.h"
#include "sound/SoundUnit.h"

namespace {

// When a rule applies: only when configuring, only when not, always, or always while the given
// add level is running.
enum class TWhen { Configure, NotConfigure, Always, AddLevel1OrNone, AddLevel2 };

// Which protectors of the level a rule is for; a rule for all follows the rules that name some,
// and so is for the others.
using TWho = bool (*)(const TEffectRecord&);
bool All(const TEffectRecord&) {
    return true;
}
bool Red(const TEffectRecord& e) {
    return e.Colour == RC_RED;
}
bool Green(const TEffectRecord& e) {
    return e.Colour == RC_GREEN;
}
bool Yellow(const TEffectRecord& e) {
    return e.Colour == RC_YELLOW;
}
bool RedOrGreen(const TEffectRecord& e) {
    return e.Colour == RC_RED || e.Colour == RC_GREEN;
}
bool BlueLow(const TEffectRecord& e) {
    return e.Colour == RC_BLUE && e.FStartPoint.Y > 23;
}
bool HomingCellsOf97(const TEffectRecord& e) {
    const TPoint c = e.FStartPoint; // (column, row)
    return c == TPoint{15, 20} || c == TPoint{5, 18} || c == TPoint{25, 18};
}
bool Rows15And16(const TEffectRecord& e) {
    return e.FStartPoint.Y == 15 || e.FStartPoint.Y == 16;
}
bool Rows19And20(const TEffectRecord& e) {
    return e.FStartPoint.Y == 19 || e.FStartPoint.Y == 20;
}

// One line of the table below. Order matters, as ConfigureProtector takes the first line that fits
// and stops. For level index 4 the speed comes out at 50 to 149 px/s and a wait at 4000 ms plus 0
// to 6999 ms.
struct TProtectorRule {
    int LevelIndex;
    TWhen When;
    TWho Who;
    std::int16_t Mode;
    int Speed, SpeedRange; // Speed + Random(SpeedRange) px/s
    int Reach;             // Var3: the homing floor or the proximity reach; -1 leaves it
    int Int1, Int1Range;   // Int1 + Random(Int1Range) ms
    int Int2;
};

// clang-format off
constexpr TProtectorRule ProtectorRules[] = {
    {4,   TWhen::Configure,       All,             SM_AIMED,     50,  100, -1,  4000, 0,     7000},
    {19,  TWhen::Configure,       All,             SM_AIMED,     70,  0,   -1,  2500, 0,     4000},
    {21,  TWhen::Configure,       All,             SM_AIMED,     50,  100, -1,  4000, 0,     7000},
    {27,  TWhen::Configure,       Yellow,          SM_HOMING,    50,  50,  40,  2000, 5000,  6000},
    {27,  TWhen::Configure,       All,             SM_AIMED,     50,  100, -1,  4000, 0,     6000},
    {29,  TWhen::Configure,       Green,           SM_AIMED,     150, 0,   -1,  2000, 0,     4000},
    {29,  TWhen::Configure,       All,             SM_PROXIMITY, 40,  60,  288, 2000, 6000,  5000},
    {30,  TWhen::Configure,       All,             SM_AIMED,     100, 0,   -1,  2000, 0,     4000},
    {50,  TWhen::Configure,       All,             SM_AIMED,     70,  0,   -1,  2500, 0,     4000},
    {93,  TWhen::Configure,       All,             SM_HOMING,    50,  50,  40,  6000, 0,     4000},
    {95,  TWhen::Configure,       All,             SM_AIMED,     50,  0,   -1,  6000, 0,     4000},
    {97,  TWhen::Configure,       HomingCellsOf97, SM_HOMING,    50,  100, 40,  6000, 0,     12000},
    {97,  TWhen::Configure,       All,             SM_AIMED,     50,  50,  -1,  5000, 0,     15000},
    {126, TWhen::Configure,       Rows15And16,     SM_AIMED,     40,  40,  -1,  6000, 0,     10000},
    {126, TWhen::Configure,       Rows19And20,     SM_AIMED,     50,  50,  -1,  6000, 0,     5000},
    {126, TWhen::Configure,       All,             SM_HOMING,    100, 50,  30,  4000, 0,     5000},
    {126, TWhen::NotConfigure,    Red,             SM_HOMING,    100, 50,  30,  6000, 0,     10000},
    {128, TWhen::Always,          Yellow,          SM_HOMING,    50,  50,  30,  2000, 10000, 5000},
    {128, TWhen::Always,          BlueLow,         SM_PROXIMITY, 40,  60,  288, 2000, 6000,  5000},
    {128, TWhen::Always,          All,             SM_AIMED,     40,  140, -1,  2000, 6000,  4000},
    {129, TWhen::Always,          Yellow,          SM_HOMING,    100, 50,  30,  2000, 3000,  4000},
    {129, TWhen::Always,          All,             SM_AIMED,     140, 140, -1,  1000, 2000,  4000},
    {132, TWhen::Always,          Yellow,          SM_HOMING,    100, 50,  30,  3000, 10000, 5000},
    {132, TWhen::Always,          All,             SM_AIMED,     40,  140, -1,  2000, 6000,  5000},
    {135, TWhen::Always,          Green,           SM_HOMING,    50,  100, 30,  1000, 8000,  4000},
    {135, TWhen::Always,          All,             SM_AIMED,     40,  140, -1,  2000, 6000,  4000},
    {138, TWhen::AddLevel1OrNone, Green,           SM_HOMING,    50,  100, 30,  1500, 3000,  1000},
    {138, TWhen::AddLevel1OrNone, All,             SM_AIMED,     40,  140, -1,  1500, 3000,  1000},
    {138, TWhen::AddLevel2,       RedOrGreen,      SM_HOMING,    50,  100, 30,  2500, 3000,  2500},
    {138, TWhen::AddLevel2,       All,             SM_AIMED,     40,  140, -1,  2500, 3000,  2500},
};
// clang-format on

bool Applies(TWhen when, bool configure, std::int32_t addIndex) {
    switch (when) {
    // Configure and NotConfigure split one level's rules by the kind of call: on level index 126
    // every protector finds a rule when configuring, but otherwise the red ones alone do.
    case TWhen::Configure:
        return configure;
    case TWhen::NotConfigure:
        return !configure;
    case TWhen::Always:
        return true;
    case TWhen::AddLevel1OrNone:
        return addIndex == 1 || addIndex == -1;
    case TWhen::AddLevel2:
        return addIndex == 2;
    }
    return false;
}

int RandomPart(int range) {
    return range > 0 ? Random(range) : 0;
}

// The first rule of the level that applies now and is for this protector sets how it shoots.
void ConfigureProtector(TEffectRecord& e, std::int32_t levelIndex, bool configure, std::int32_t addIndex) {
    // Speed and Int1 are rolled once here and then kept; Int2 is stored as a range and rolled for
    // each shot. A yellow protector on level index 27 may get an Int1 of 3500, and its waits are
    // then drawn from 3500 to 9499 ms.
    for (const TProtectorRule& rule : ProtectorRules) {
        if (rule.LevelIndex != levelIndex || !Applies(rule.When, configure, addIndex) || !rule.Who(e))
            continue;
        e.Step = rule.Mode;
        e.Var2 = std::int16_t(rule.Speed + RandomPart(rule.SpeedRange));
        // Aimed rules have no reach and give -1, so Var3 keeps its earlier value.
        if (rule.Reach >= 0) e.Var3 = std::int16_t(rule.Reach);
        e.Int1 = rule.Int1 + RandomPart(rule.Int1Range);
        e.Int2 = rule.Int2;
        return;
    }
}

// The fireball's top-left pixel: where its leg started, moved along the leg.
TPoint FireballPixel(const TEffectRecord& e) {
    // Offsets are lengths and the signs carry the direction: with Pos.X 100, SignX -1 and OffsetX
    // 30.4 the ball is at 70.
    return {Round(e.SignX * e.OffsetX) + e.Pos.X, Round(e.SignY * e.OffsetY) + e.Pos.Y};
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

bool RectanglesMeet(const TRect& a, const TRect& b) {
    // Right and bottom edges are exclusive, so rectangles that only touch do not meet.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Whether any pixel of the rectangle lies in the filled diamond.
bool DiamondMeetsRect(const TPolygonRegion& diamond, const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (diamond.Contains({x, y})) return true;
    return false;
}

// Puffs lie further apart on the last stage's busiest levels.
int PuffSpacing(const TCommon& game) {
    if (game.IsLevel(15, 5)) return 30;
    if (game.Level.Stage == 16 && game.Level.LevelNo != 3) return 30;
    return 10;
}

// Frames shown in the last second: below this the fireballs leave no exhaust.
constexpr int ExhaustFrameRate = 50;

// A glow brightens while Step is 1, turns once its alpha is above 230 and fades while Step is -1,
// drifting outward by 15 px/s as set by its two angles. The result is false because
// ProtectorEffectEnded ends it: fading from 230 to 20 at 350 a second takes 0.6 s.
bool AdvanceGlow(TEffectRecord& e, double dt) {
    e.Frame += 33 * dt;
    if (e.Step == 1)
        e.Alpha += 350 * dt;
    else if (e.Step == -1)
        e.Alpha -= 350 * dt;
    if (e.Alpha > 230) e.Step = -1;
    if (e.Alpha < 0) e.Alpha = 0;
    e.Dist += 15 * dt;
    constexpr double toRadians = 3.14159265358979323846 / 180.0;
    e.OffsetX = std::sin(e.AngleA * toRadians) * e.Dist;
    e.OffsetY = std::sin(e.AngleB * toRadians) * e.Dist;
    return false;
}

} // namespace

bool TCommon::HasStandingFireball(const TEffectRecord& sprite) const {
    // A protector without speed makes fireballs that never leave their launch point. One of
    // them looks the same as a pile, so a protector keeps only one standing there.
    if (sprite.Var2 != 0) return false;
    // Has to be the same offset as in FireProtector, since the comparison below is exact.
    const TPoint launch{sprite.Pos.X + 9, sprite.Pos.Y + 9};
    for (const TEffectRecord& e : ProtFBEffects)
        if (e.Finished == 0 && e.Step == 0 && e.Int7 == launch.X && e.Int8 == launch.Y) return true;
    return false;
}

// Finds the sprite of each protector on the board, configures it the first time and sets when it
// may shoot. A repeated call keeps the configuration but starts the wait afresh.
void TCommon::InitProtectorRhombs(bool configure) {
    Guarded(*this, "InitProtectorRhombs", [&] {
        for (int row = 0; row <= 30; ++row)
            for (int col = 0; col <= 30; ++col) {
                const TGameFieldCell& cell = Cell(row, col);
                if (cell.Occupied != 1 || cell.RombT != RT_PROTECTOR) continue;
                // Cell takes the row first, while the sprite is looked up by (column, row).
                const std::int32_t index = FindEffectByCell(RhombSpriteEffects, {col, row});
                if (index < 0) continue;
                TEffectRecord& e = RhombSpriteEffects[std::size_t(index)];
                // StateFlag turns 1 below, so the speed and Int1 rolled at first survive later
                // calls.
                if (e.StateFlag == 0) ConfigureProtector(e, LevelIndex, configure, AddIndex);
                e.NextTime = std::uint32_t(std::int64_t(CurTime) + e.Int1 + RandomPart(e.Int2));
                e.StateFlag = 1;
            }
    });
}

// The two records use the same fields differently: the protector's Var2, its speed, becomes the
// ball's Step, and the protector's Step, its mode, becomes the ball's Var2. AdvanceProtectorEffect
// reads them in that sense.
void TCommon::LaunchProtectorBall(const TEffectRecord& protector, TPoint from, bool takeMode) {
    AddEffect(ProtFBEffects, ET_PROTFB, {0, 0}, from, 0, protector.Colour, "");
    if (ProtFBEffects.empty()) return;
    TEffectRecord& ball = ProtFBEffects.back();
    ball.Step = protector.Var2;
    ball.Var2 = protector.Step;
    // For a homing ball this is the path length at which it stops aiming again. For a proximity
    // shot Var3 is the reach, so takeMode is false and Mode is left alone.
    if (takeMode) ball.Mode = protector.Var3;
}

// On stage 15, level 5 the protectors of three rows wait 6000 to 15999 ms whatever their rule
// says; the others use Int1 and Int2.
std::uint32_t TCommon::NextAimedShotTime(const TEffectRecord& protector) const {
    const int row = protector.FStartPoint.Y;
    if (IsLevel(15, 5) && (row == 19 || row == 20 || row == 23))
        return CurTime + 6000 + std::uint32_t(Random(10000));
    return std::uint32_t(std::int64_t(CurTime) + protector.Int1 + RandomPart(protector.Int2));
}

void TCommon::FireProtector(TEffectRecord& sprite) {
    // While no figure is in play NextTime stays put, so a protector whose time has passed
    // meanwhile may shoot as soon as a figure is there.
    if (CurTime < sprite.NextTime || FallFigure.Active != 1 || FigureInPlay != 1) return;
    const TPoint launch{sprite.Pos.X + 9, sprite.Pos.Y + 9};
    if (sprite.Step == SM_AIMED || sprite.Step == SM_HOMING) {
        // The next time is set even if the shot is then held back, so a protector with a standing
        // ball does not try again on the next frame.
        sprite.NextTime = NextAimedShotTime(sprite);
        if (!HasStandingFireball(sprite)) LaunchProtectorBall(sprite, launch, true);
    } else if (sprite.Step == SM_PROXIMITY) {
        // The wait is spent whether or not the figure is near; it has to be within reach when the
        // time comes.
        sprite.NextTime = std::uint32_t(std::int64_t(CurTime) + sprite.Int1 + RandomPart(sprite.Int2));
        // Near means less than Var3 on each axis, a square and not a circle. With 288 a sprite at
        // x 300 reaches a figure at 587 but not one at 588.
        const TPoint figure = FallFigure.PixelPos;
        if (std::abs(sprite.Pos.X - figure.X) < sprite.Var3 &&
            std::abs(sprite.Pos.Y - figure.Y) < sprite.Var3 && !HasStandingFireball(sprite))
            LaunchProtectorBall(sprite, launch, false);
    }
}

// Starts a leg of the fireball's flight at start: picks a present rhomb of the figure at random
// and stores the direction to it as two lengths and two signs. Without a figure in play eff stays
// as it is, so a homing ball keeps its old leg.
void TCommon::CalcProtFBPath(TEffectRecord& eff, TPoint start, bool FirstAim) {
    Guarded(*this, "CalcProtFBPath", [&] {
        if (FallFigure.Active != 1 || FigureInPlay != 1) return;
        std::vector<TPoint> targets;
        for (int r = 1; r <= FigureGridSize; ++r)
            for (int c = 1; c <= FigureGridSize; ++c)
                if (FallFigure.Cell(r, c).Present == 1)
                    targets.push_back(
                        {(c - 1) * 18 + FallFigure.PixelPos.X, (r - 1) * 18 + FallFigure.PixelPos.Y});
        // A figure shot empty has left play; nothing is left to aim at.
        if (targets.empty()) return;
        const TPoint t = targets[std::size_t(Random(int(targets.size())))];
        eff.Pos = start;
        eff.OffsetX = std::abs(start.X - t.X) + 9;
        eff.OffsetY = std::abs(start.Y - t.Y) + 9;
        eff.SignX = std::int16_t(Sign(t.X - start.X));
        eff.SignY = std::int16_t(Sign(t.Y - start.Y));
        // With the 9 added above, this puts the aim below the top of the rhomb's square either
        // way: by 45 px when the rhomb is lower than start, by 27 px when it is higher.
        eff.OffsetY += eff.SignY * 36;
        // From (100, 100) to a corner at (160, 180) the lengths are 69 and 125, Dist is about
        // 142.8, and DirX and DirY are about 0.48 and 0.88. OffsetX is at least 9, so the
        // divisions below never meet zero.
        eff.Dist = std::sqrt(eff.OffsetX * eff.OffsetX + eff.OffsetY * eff.OffsetY);
        // Aiming again leaves PathLeft alone, because the caller has just shortened it.
        if (FirstAim) eff.PathLeft = eff.Dist;
        eff.DirX = eff.OffsetX / eff.Dist;
        eff.DirY = eff.OffsetY / eff.Dist;
        eff.OffsetX = 0;
        eff.OffsetY = 0;
        eff.Dist = 0;
    });
}

// More than a test: the first rhomb found to touch the ball is destroyed through ShootFigureRhomb
// before true is returned, so one ball takes one rhomb.
bool TCommon::IsProtFBMeatGoal(const TEffectRecord& eff) {
    return GuardedValue(*this, "IsProtFBMeatGoal", false, [&] {
        if (FallFigure.Active != 1) return false;
        const TImageItem& picture = ImageListItem(eff.ImageIndex);
        const TPoint xy = FireballPixel(eff);
        const TRect ball = Bounds(xy.X, xy.Y, picture.FrameWidth(), picture.FrameHeight());
        const TPoint p = FallFigure.PixelPos;
        for (int r = 1; r <= FigureGridSize; ++r)
            for (int c = 1; c <= FigureGridSize; ++c) {
                if (FallFigure.Cell(r, c).Present != 1) continue;
                if (!RectanglesMeet(ball, Bounds((c - 1) * 18 + p.X, (r - 1) * 18 + p.Y, 36, 36))) continue;
                // Top, right, bottom and left corners of the rhomb. For the first cell, with the
                // figure at (0, 0), they are (18, 0), (36, 18), (18, 36) and (0, 18).
                const TPolygonRegion diamond({{p.X + 18 * c, p.Y + 18 * (r - 1)},
                                              {p.X + 18 * (c + 1), p.Y + 18 * r},
                                              {p.X + 18 * c, p.Y + 18 * (r + 1)},
                                              {p.X + 18 * (c - 1), p.Y + 18 * r}});
                if (!DiamondMeetsRect(diamond, ball)) continue;
                ShootFigureRhomb(r, c);
                return true;
            }
        return false;
    });
}

// Expects a present cell. The cell is cleared only after its Ordinal and Kind have been used.
void TCommon::ShootFigureRhomb(int r, int c) {
    TFallFigureCell& rhomb = FallFigure.Cell(r, c);
    const TPoint p = FallFigure.PixelPos;
    FallFigure.RhombSet.Exclude(rhomb.Ordinal);
    if (FallFigure.RhombCount > 0) --FallFigure.RhombCount;
    AddEffect(ExplodeEffects, ET_RHOMBEXPLOSION, FallFigure.CellPos, {p.X + 18 * (c - 2), p.Y + 18 * (r - 2)},
              0, 255, "");
    if (!ExplodeEffects.empty()) ExplodeEffects.back().Started = 1;
    AddSplintersScatteringEffect(ProtectorGlowEffects, ET_PROTECTORGLOW, 0, {p.X + 18 * c, p.Y + 18 * r}, 0);
    // The super rhomb's saw goes with it.
    if (rhomb.Kind == RT_SUPER && SoundSys) SoundSys->StopSound("Saw");
    rhomb = TFallFigureCell{};
    // With Active at 0, FireProtector, CalcProtFBPath and IsProtFBMeatGoal all return early until
    // a figure is active again.
    if (FallFigure.RhombCount == 0) {
        // An empty figure leaves play at once, so that no protector aims at it meanwhile.
        FallFigure.Active = 0;
        ScheduleNextFallFigure(500);
    }
}

bool TCommon::ProtectorEffectEnded(const TEffectRecord& e) const {
    switch (e.EffType) {
    case ET_PROTECTORGLOW:
        // Step must be -1 as well, or a glow still brightening from a low alpha would end at once.
        return e.Step == -1 && e.Alpha <= 20;
    case ET_PROTFB: {
        const TPoint xy = FireballPixel(e);
        // The ball's top-left pixel may go 10 px beyond the left and top edges, and as far as 800
        // and 600 on the other two.
        return xy.X < -10 || xy.Y < -10 || xy.X > 800 || xy.Y > 600;
    }
    case ET_PROTFBEXHAUST:
        return e.Alpha <= 10;
    default:
        return false;
    }
}

// True means the fireball is finished, by a hit or a used-up path. Glows and puffs only change
// here and end by ProtectorEffectEnded.
bool TCommon::AdvanceProtectorEffect(TEffectRecord& e, double dt) {
    switch (e.EffType) {
    case ET_PROTECTORGLOW:
        return AdvanceGlow(e, dt);
    case ET_PROTFBEXHAUST:
        e.Alpha -= 220 * dt;
        if (e.Alpha < 0) e.Alpha = 0;
        return false;
    case ET_PROTFB:
        break;
    default:
        return false;
    }
    // Taken before the move, so a puff lies where the ball was, 8 px further back along its path.
    const TPoint xy = FireballPixel(e);
    e.Frame += 150 * dt;
    if (e.Dist - e.LastStep >= PuffSpacing(*this)) {
        // Moves on even when a low frame rate suppresses the puff, so none are made up for later.
        e.LastStep = Round(e.Dist);
        if (FormFramesLastSecond() > ExhaustFrameRate)
            AddEffect(ProtFBExhaustEffects, ET_PROTFBEXHAUST, {0, 0},
                      {xy.X - Round(e.DirX * 8 * e.SignX), xy.Y - Round(e.DirY * 8 * e.SignY)}, 0, 0, "");
    }
    e.Dist += e.Step * dt;
    e.OffsetX = e.Dist * e.DirX;
    e.OffsetY = e.Dist * e.DirY;
    // A homing ball aims again after flying a third of PathLeft, which then shrinks by a third.
    // From 300 with a floor of 40 it goes to 200, 133, 89, 59 and 39.5: five new aims, after which
    // the last leg stays straight.
    if (e.Var2 == SM_HOMING && e.Dist > e.PathLeft / 3 && e.PathLeft > e.Mode) {
        e.PathLeft -= e.PathLeft / 3;
        CalcProtFBPath(e, FireballPixel(e), false);
    }
    // A fireball that did not move is not tested.
    if (e.OffsetX == e.LastOffsetX && e.OffsetY == e.LastOffsetY && e.PathLeft > 1) return false;
    e.LastOffsetX = e.OffsetX;
    e.LastOffsetY = e.OffsetY;
    // The hit test comes first, so a ball at the end of its path can still destroy a rhomb.
    return IsProtFBMeatGoal(e) || e.PathLeft <= 1;
}

void TCommon::DrawProtectorEffect(TSurface& target, const TEffectRecord& e) const {
    switch (e.EffType) {
    case ET_PROTECTORGLOW: {
        if (e.Alpha <= 0) return;
        const TImageItem& glow = FlareItem(FlarePic::PROTECTOR_RHOMB_EXHAUST);
        const int w = glow.FrameWidth(), h = glow.FrameHeight();
        const double x = e.Pos.X + e.SignX * e.OffsetX, y = e.Pos.Y + e.SignY * e.OffsetY;
        const int halfW = w / 2, halfH = h / 2; // whole pixels, as the picture is centred
        glow.DrawAdd(target, Bounds(Round(x - halfW), Round(y - halfH), w, h), 0, Round(e.Alpha));
        return;
    }
    case ET_PROTFB: {
        const TPoint xy = FireballPixel(e);
        const TImageItem& shadow = ImageListItem(ImageListPic::PROTECTOR_RHOMB_SMALLDISK_SHADOW);
        shadow.DrawAlpha(target, Bounds(xy.X + 1, xy.Y + 1, shadow.FrameWidth(), shadow.FrameHeight()), 0,
                         160);
        ImageListItem(e.ImageIndex).Draw(target, xy.X, xy.Y, 0);
        return;
    }
    case ET_PROTFBEXHAUST: {
        const TImageItem& puff = FlareItem(FlarePic::PROTFB_EXHAUST);
        puff.DrawAdd(target, Bounds(e.Pos.X, e.Pos.Y, puff.FrameWidth(), puff.FrameHeight()), 0,
                     Round(e.Alpha));
        return;
    }
    default:
        return;
    }
}
