// Lightning, splinters and exhaust puffs: short decorations of destruction and movement. None of
// them touches the board or the score; each flies out from its Pos along the direction its maker
// gave it, fades and ends by its own rates.
#include <cmath>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "sound/SoundUnit.h"

namespace {

constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;

// The flight offsets follow the distance flown along the direction fixed at creation.
void FlyTo(TEffectRecord& e, double dist) {
    e.Dist = dist;
    e.OffsetX = std::sin(e.AngleA * DegreesToRadians) * e.Dist;
    e.OffsetY = std::sin(e.AngleB * DegreesToRadians) * e.Dist;
}

void Turn(TEffectRecord& e, double rate, double dt) {
    e.Angle1 += rate * dt;
    if (e.Angle1 > 256) e.Angle1 -= 256;
}

// Colour-taking and target splinters turn, fly and fade once past frame 45.
void AdvanceSpinningSplinter(TEffectRecord& e, double turnRate, double dt) {
    e.Frame += 33 * dt;
    Turn(e, turnRate, dt);
    if (e.Frame > 45) e.Alpha += 300 * dt;
    if (e.EffType == ET_TRGSPLINTERS && Round(e.Alpha) >= 256) e.Alpha = 255;
    FlyTo(e, e.Dist + 78 * dt);
}

// Armoured splinters shoot out fast, then drift and fade, turning only while they drift.
void AdvanceArmouredSplinter(TEffectRecord& e, double dt) {
    if (e.Frame > 45) {
        e.Frame += 45 * dt;
        e.Alpha += 300 * dt;
        e.Angle1 += 100 * dt;
        FlyTo(e, e.Dist + 45 * dt);
    } else {
        e.Frame += 146 * dt;
        FlyTo(e, e.Dist + 90 * dt);
    }
    if (e.Alpha > 155) e.Alpha = 155;
}

void AdvanceStageSplinter(TEffectRecord& e, double dt) {
    e.Frame += 66 * dt;
    if (e.Frame > 45) e.Alpha += 450 * dt;
    FlyTo(e, e.Dist + 117 * dt);
}

void AdvanceExhaustPuff(TEffectRecord& e, double dt) {
    if (e.Frame > 9) e.Alpha -= 250 * dt;
    e.Frame += 33 * dt;
    FlyTo(e, e.Dist + 33 * dt);
}

// The reference point of a flying record: Pos moved by the signed offsets.
double FlightX(const TEffectRecord& e) {
    return e.Pos.X + e.SignX * e.OffsetX;
}
double FlightY(const TEffectRecord& e) {
    return e.Pos.Y + e.SignY * e.OffsetY;
}

TRect CentredOn(const TImageItem& item, double x, double y) {
    const int w = item.FrameWidth(), h = item.FrameHeight();
    const int halfW = w / 2, halfH = h / 2; // whole pixels, as the picture is centred
    return Bounds(Round(x - halfW), Round(y - halfH), w, h);
}

void DrawLightning(TSurface& target, const TEffectRecord& e) {
    const TImageItem& bigGlow = FlareItem(FlarePic::LightingBigGlow);
    const TImageItem& flash = FlareItem(FlarePic::Lighting);
    const TImageItem& glow = FlareItem(FlarePic::LightingGlow);
    const int w4 = bigGlow.FrameWidth(), h4 = bigGlow.FrameHeight();
    const int left = e.Pos.X - (w4 - 36) / 2 - 7;
    const int top = e.Pos.Y - (h4 - flash.FrameHeight()) / 2 - 7;
    bigGlow.DrawAdd(target, Bounds(left, top, w4, h4), 0, 52);
    // The flash is stretched to the size of its glow picture, which itself is not drawn.
    flash.DrawAdd(target, Bounds(e.Pos.X, e.Pos.Y, glow.FrameWidth(), glow.FrameHeight()), 0, 138);
}

void DrawTurned(TSurface& target, const TImageItem& item, const TEffectRecord& e, int frame, bool additive,
                int alpha) {
    const int cx = Round(FlightX(e)), cy = Round(FlightY(e));
    const int w = item.FrameWidth(), h = item.FrameHeight();
    if (additive)
        item.DrawRotateAdd(target, cx, cy, w, h, frame, Round(e.Angle1), alpha);
    else
        item.DrawRotateAlpha(target, cx, cy, w, h, frame, Round(e.Angle1), alpha);
}

} // namespace

bool TCommon::SplinterEffectEnded(const TEffectRecord& e) const {
    switch (e.EffType) {
    case ET_LIGHTNING:
        return e.Frame >= 5;
    case ET_MTTSPLINTERS:
    case ET_STAGESPLINTERS:
        return e.Frame >= 68;
    case ET_TRGSPLINTERS:
        return e.Frame >= 68 || e.Alpha >= 255;
    case ET_ARMOUREDSPLINTERS:
        return e.Frame >= 68 || e.Alpha >= 155;
    case ET_EXHAUST:
        // The puff's other end, a fade that this tick would take to nothing, needs the tick's
        // time and is tested by its advance.
        return e.Frame >= 68;
    default:
        return false;
    }
}

bool TCommon::AdvanceSplinterEffect(TEffectRecord& e, double dt) {
    switch (e.EffType) {
    case ET_LIGHTNING:
        e.Frame += 30 * dt;
        break;
    case ET_MTTSPLINTERS:
        AdvanceSpinningSplinter(e, 200, dt);
        break;
    case ET_TRGSPLINTERS:
        AdvanceSpinningSplinter(e, 400, dt);
        break;
    case ET_ARMOUREDSPLINTERS:
        AdvanceArmouredSplinter(e, dt);
        break;
    case ET_STAGESPLINTERS:
        AdvanceStageSplinter(e, dt);
        break;
    case ET_EXHAUST:
        if (e.Alpha - 250 * dt <= 0) return true;
        AdvanceExhaustPuff(e, dt);
        break;
    default:
        break;
    }
    return false;
}

void TCommon::LightningWaiting(std::size_t) {
    if (SoundSys) SoundSys->PlaySound("Glow");
}

void TCommon::DrawSplinterEffect(TSurface& target, const TEffectRecord& e) const {
    switch (e.EffType) {
    case ET_LIGHTNING:
        DrawLightning(target, e);
        break;
    case ET_MTTSPLINTERS: {
        const TImageItem& glow = FlareItem(FlarePic::MTTRhombSplinterGlow);
        glow.DrawAdd(target, CentredOn(glow, FlightX(e), FlightY(e)), 0, 255 - Round(e.Alpha));
        DrawTurned(target, FlareItem(FlarePic::MTTRhombSplinter), e, 0, false, 255 - Round(e.Alpha));
        break;
    }
    case ET_TRGSPLINTERS:
        DrawTurned(target, FlareItem(FlarePic::TRGRhombSplinter), e, 0, true, 255 - Round(e.Alpha));
        break;
    case ET_ARMOUREDSPLINTERS: {
        // A colour without a pattern of its own (none, white) has no splinter picture.
        const TImageItem& strip = FlareItem(FlarePic::ARMOUREDRHOMBSPLINTER_YELLOW);
        if (e.Var1 < 0 || e.Var1 >= strip.PatternCount()) break;
        DrawTurned(target, strip, e, e.Var1, false, 155 - Round(e.Alpha));
        break;
    }
    case ET_STAGESPLINTERS: {
        const TImageItem& glow = FlareItem(FlarePic::MTTRhombSplinterGlow);
        glow.DrawAdd(target, CentredOn(glow, FlightX(e), FlightY(e)), 0, 255 - Round(e.Alpha));
        break;
    }
    case ET_EXHAUST: {
        const TImageItem& puff = FlareItem(FlarePic::EXHAUST);
        puff.DrawAdd(target,
                     Bounds(Round(FlightX(e)), Round(FlightY(e)), puff.FrameWidth(), puff.FrameHeight()), 0,
                     Round(e.Alpha));
        break;
    }
    default:
        break;
    }
}
