// The effect record: one moving or animated thing of a game frame (an explosion, a splinter, a
// sprite, a drop, the curtain), and also the general state record of the timers, the screens,
// the dialog windows, the music playlist and the help examples. Each user gives the per-type
// fields its own meaning; only the field list is shared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Graphics.h"

// Effect types (TEffectRecord::EffType). The numbers are kept as the game has always used them;
// 2, 9, 12 and 14 are free.
enum : std::uint8_t {
    ET_RHOMBEXPLOSION = 0,
    ET_BOMBEXPLOSION = 1,
    ET_BOMBSPRITE = 3,
    ET_MTTSPRITE = 4,
    ET_FIELDDROP = 5,
    ET_LIGHTNING = 6,
    ET_MTTSPLINTERS = 7,
    ET_TRGSPLINTERS = 8,
    ET_BIGEXPLOSION = 10,
    ET_MTTBOMBSPRITE = 11,
    ET_ARMOUREDSPLINTERS = 13,
    ET_GAMEOVER = 15,
    ET_TRGROTATION = 16,
    ET_CLONEPIECE = 17,
    ET_SUPERDISK = 18,
    ET_EXHAUST = 19,
    ET_DOWNDROP = 20,
    ET_CLONEPULSE = 21,
    ET_PROTECTORSPRITE = 22,
    ET_PROTECTORGLOW = 23,
    ET_PROTFB = 24,
    ET_PROTFBEXHAUST = 25,
    ET_STAGESPLINTERS = 26,
};

// Owner of an effect record (TEffectRecord::Mode): the game itself, or the help window, the
// level-start hint or the finale, whose records keep moving while the game stands still.
enum : std::int16_t {
    EM_GAME = 0,
    EM_HELP = 9,
};

// Name of the finale's explosions; a record of that name belongs to the finale.
inline const std::string EffNameFinal = "final";

class TDIB;

// A record is created zero-filled: every number 0, texts empty, no picture. DIB and Surface are
// borrowed: whoever put them there releases them, never the list operations, so a record may be
// copied and moved freely.
struct TEffectRecord {
    std::uint8_t Finished = 0; // done, waits for removal (timers: fired or off; screens: hidden)
    std::int32_t ID = 0;       // unique within its list
    std::uint8_t EffType = 0;
    std::int16_t ImageIndex = 0;
    std::uint32_t StepCount = 0; // length of a help example's script
    TPoint FStartPoint{};        // the board cell (X column, Y row) the effect belongs to
    TPoint Pos{};                // screen pixel, as a rule the top-left of the picture
    TPoint Target{};
    std::uint8_t StateFlag = 0;
    std::uint8_t StateFlag2 = 0;
    double TargetXF = 0;
    double TargetYF = 0;
    std::string Name{};
    std::string Text{};
    double Frame = 0;
    double PuffFrame = 0; // Frame at the last exhaust puff
    std::int32_t LastStep = 0;
    double Alpha = 0;
    double Angle1 = 0; // 256 is a full turn
    double Angle2 = 0;
    std::int32_t AngleA = 0; // flight direction in degrees
    std::int32_t AngleB = 0; // 90 - AngleA
    double OffsetX = 0;      // magnitudes; the signs are SignX, SignY
    double OffsetY = 0;
    double Dist = 0;
    double PathLeft = 0;
    double LastOffsetX = 0;
    double LastOffsetY = 0;
    double DirX = 0;
    double DirY = 0;
    std::int16_t SignX = 0;
    std::int16_t SignY = 0;
    double StartTime = 0; // ms
    double BeginTime = 0; // ms; the record starts moving once CurTime reaches it
    std::uint8_t Started = 0;
    std::uint8_t Repeat = 0;
    std::uint8_t ExplosionImage = 0;
    std::int16_t Var1 = 0;
    std::int16_t Step = 0;
    std::int16_t Var2 = 0;
    std::int16_t Mode = EM_GAME;
    std::int16_t Var3 = 0;
    std::int32_t Int1 = 0;
    std::int32_t Int2 = 0;
    std::int32_t Int3 = 0;
    std::int32_t Int4 = 0;
    std::int32_t Int5 = 0;
    std::int32_t Int6 = 0;
    std::int32_t Int7 = 0;
    std::int32_t Int8 = 0;
    std::int32_t Int9 = 0;
    std::int32_t Int10 = 0;
    TRect Rect1{};
    TRect Rect2{};
    std::uint8_t Colour = 0;
    std::uint8_t RhombType = 0;
    std::uint8_t CellTag = 0; // copy of a cell's LandingTag
    std::uint32_t NextTime = 0;
    std::uint32_t NextTime2 = 0;
    std::uint32_t NextTime3 = 0;
    TDIB* DIB = nullptr;
    TSurface* Surface = nullptr;
    friend bool operator==(const TEffectRecord&, const TEffectRecord&) = default;
};

// A list of effect records in the order of their creation.
using TEffsArray = std::vector<TEffectRecord>;
