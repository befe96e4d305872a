// Effect records: creating them with their initial state, finding them by cell, removing them.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "core/CommonUnit.h"
#include "core/EffectLists.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "windows/GameWindowsUnit.h"

namespace {

// Sizes of the pictures some records are centred by. A missing picture container or item is a
// failure, so the caller's log path runs.
const TGameFieldCell& BoardCell(const TGameField& board, TPoint cell) {
    static const TGameFieldCell wall{1, 0, 0, 0, 0};
    if (!TCommon::OnBoard(cell.Y, cell.X)) return wall;
    return board[std::size_t(cell.Y)][std::size_t(cell.X)];
}

void RaiseCounter(TCommon& c, std::uint8_t effType) {
    if (std::int16_t* counter = c.EffectCounter(effType)) ++*counter;
}

double DelayedFromNow(const TCommon& c, double delay) {
    return double(c.CurTime) + delay;
}

std::int32_t NextEffectID(const TEffsArray& effs) {
    std::int32_t largest = 0;
    for (const TEffectRecord& e : effs)
        largest = std::max(largest, e.ID);
    return largest + 1;
}

// Explosions of a rhomb or a bomb sit over the rhomb's cell, one cell up and left, and take the
// rhomb they destroy from the board; the help window's and the finale's explosions are placed by
// their caller. A rhomb explosion made with the no-board parameter is placed by its caller too.
constexpr std::uint8_t ExplosionKeepsPixel = 255;

void SetUpExplosion(TCommon& c, TEffectRecord& e, TPoint cell, TPoint pos, double time, std::uint8_t param) {
    e.FStartPoint = cell;
    const bool bomb = e.EffType == ET_BOMBEXPLOSION;
    const bool keepPixel = e.Mode != EM_GAME || (!bomb && param == ExplosionKeepsPixel);
    if (keepPixel) {
        e.Pos = pos;
    } else {
        e.Pos = c.CellToScreen({cell.X - 1, cell.Y - 1});
        const TGameFieldCell& onBoard = c.Cell(cell);
        e.RhombType = onBoard.RombT;
        e.Colour = onBoard.Colour;
    }
    e.ExplosionImage = bomb ? ImageListPic::EXPLOS_F_YELLOW : ImageListPic::EXPLOS_YELLOW;
    e.BeginTime = DelayedFromNow(c, time);
    e.Var1 = bomb ? 1 : 0;
    RaiseCounter(c, e.EffType);
    if (e.Mode == EM_HELP) e.Started = 1;
}

// The big explosion is centred on the rhomb's centre, and its begin time is given as it is.
void SetUpBigExplosion(TCommon& c, TEffectRecord& e, TPoint cell, TPoint pos, double time) {
    e.FStartPoint = cell;
    if (e.Mode != EM_GAME) {
        e.Pos = pos;
    } else {
        const TImageItem& flash = FlareItem(FlarePic::MTTBOMBRHOMB_EXPLOSION);
        const TPoint centre = c.CellToScreen({cell.X + 1, cell.Y + 1});
        e.Pos = {centre.X - flash.FrameWidth() / 2, centre.Y - flash.FrameHeight() / 2};
    }
    e.RhombType = 0;
    e.Colour = 0;
    e.ExplosionImage = ImageListPic::EXPLOS_F_YELLOW;
    e.BeginTime = time;
    e.Var1 = 10;
    RaiseCounter(c, e.EffType);
    if (e.Mode == EM_HELP) e.Started = 1;
}

// Sprites of animated board rhombs start at a random frame; their begin time is given as it is.
void SetUpRhombSprite(TCommon& c, TEffectRecord& e, TPoint cell, TPoint pos, double time,
                      std::uint8_t param) {
    e.Colour = param;
    e.FStartPoint = cell;
    e.Pos = e.Mode != EM_GAME ? pos : c.CellToScreen(cell);
    e.BeginTime = time;
    switch (e.EffType) {
    case ET_BOMBSPRITE:
        e.RhombType = RT_BOMB;
        e.Frame = Random(8);
        e.ImageIndex = std::int16_t(ColourItem(ImageListPic::BOMB_RED, e.Colour));
        break;
    case ET_MTTSPRITE:
        e.RhombType = RT_MTT;
        e.Frame = e.Colour != RC_NONE ? Random(8) + 1 : 0;
        e.ImageIndex = std::int16_t(e.Colour != RC_NONE ? ColourItem(ImageListPic::MTT_RHOMBRED, e.Colour)
                                                        : ImageListPic::MTTRHOMB_CLEAR);
        break;
    default: // ET_MTTBOMBSPRITE
        e.RhombType = RT_MTTBOMB;
        e.Frame = e.Colour != RC_NONE ? Random(8) : 0;
        e.ImageIndex = std::int16_t(e.Colour != RC_NONE ? ColourItem(ImageListPic::MTTBOMBRHOMBRED, e.Colour)
                                                        : ImageListPic::MTTBOMBRHOMBRED);
        break;
    }
}

void SetUpProtectorSprite(TCommon& c, TEffectRecord& e, TPoint cell, double time, std::uint8_t param) {
    e.RhombType = RT_PROTECTOR;
    e.Colour = param;
    e.FStartPoint = cell;
    e.Pos = c.CellToScreen(cell);
    e.ImageIndex = std::int16_t(ColourItem(ImageListPic::PROTECTOR_RHOMB_RED, param));
    e.Frame = Random(ImageListItem(ImageListPic::PROTECTOR_RHOMB_RED_smalldisk).FrameWidth() / 2);
    e.Alpha = 256;
    e.Angle1 = 255;
    e.Angle2 = 0;
    e.Var1 = -1;
    e.StateFlag = 0;
    e.BeginTime = DelayedFromNow(c, time);
    e.Int1 = 10000;
    e.Int2 = 10000;
    e.NextTime = c.CurTime + 10000;
}

// A rhomb of the level's board dropping into place at the level start.
void SetUpFieldDrop(TCommon& c, TEffectRecord& e, TPoint cell, TPoint pos, double time, std::uint8_t param) {
    const TGameFieldCell& source = BoardCell(c.Level.Board, cell);
    e.RhombType = source.RombT;
    e.CellTag = source.LandingTag;
    e.Colour = param;
    e.FStartPoint = cell;
    e.Pos = pos;
    e.TargetXF = FieldOrigin.X + CellPixels * (cell.X - 1);
    e.TargetYF = FieldOrigin.Y + CellPixels * cell.Y;
    e.Alpha = Random(9) + 1;
    e.StartTime = c.CurTime;
    e.BeginTime = DelayedFromNow(c, time);
    e.ImageIndex = TCommon::RhombPictureIndex(e.RhombType, e.Colour);
    RaiseCounter(c, e.EffType);
}

// A rhomb of the current add level dropping in from the top; pos names the cell of the add
// level's pattern it comes from.
void SetUpDownDrop(TCommon& c, TEffectRecord& e, TPoint cell, TPoint patternCell, double time,
                   std::uint8_t param) {
    e.Colour = param;
    e.FStartPoint = cell;
    if (c.AddIndex < 1 || std::size_t(c.AddIndex) > c.AddLevels.size())
        throw std::out_of_range("no current add level");
    const TLevelRecord& addLevel = c.AddLevels[std::size_t(c.AddIndex - 1)];
    e.RhombType = BoardCell(addLevel.Board, patternCell).RombT;
    e.Pos = c.CellToScreen(cell);
    e.StateFlag = 0;
    e.BeginTime = DelayedFromNow(c, time);
    e.ImageIndex = TCommon::RhombPictureIndex(e.RhombType, e.Colour);
    RaiseCounter(c, e.EffType);
}

// The flash is centred over the rhomb picture, a little left of it and lowered by an eighth of
// its own height; its begin time is given as it is.
void SetUpLightning(TCommon& c, TEffectRecord& e, TPoint cell, TPoint pos, double time) {
    e.FStartPoint = cell;
    if (e.Mode != EM_GAME) {
        e.Pos = pos;
    } else {
        const TImageItem& rhomb = ImageListItem(ImageListPic::ROMB_RED);
        const TImageItem& flash = FlareItem(FlarePic::Lighting);
        const int wi = rhomb.FrameWidth(), hi = rhomb.FrameHeight();
        const int wf = flash.FrameWidth(), hf = flash.FrameHeight();
        e.Pos = {FieldOrigin.X + CellPixels * cell.X - (wi - wf) / 2 - 5,
                 FieldOrigin.Y + CellPixels * cell.Y - std::abs(hi - hf) / 2 + hf / 8};
    }
    e.BeginTime = time;
    RaiseCounter(c, e.EffType);
}

// The curtain draws the board area back in at half brightness.
void DarkenFieldArea(TDIB* picture) {
    if (!picture) return;
    for (TPixel& p : picture->Surface.Pixels()) {
        auto half = [](int v) { return v - 128 * v / 256; };
        p = MakePixel(half(PixelR(p)), half(PixelG(p)), half(PixelB(p)), PixelA(p));
    }
}

constexpr std::uint8_t CurtainGameOver = 4;

// The game-over curtain; at the end of the game the game is scored and its saved game goes.
void SetUpGameOver(TCommon& c, TEffectRecord& e, double time, std::uint8_t param) {
    e.LastStep = -1;
    e.Var1 = 0;
    e.Var2 = param;
    e.BeginTime = DelayedFromNow(c, time);
    RaiseCounter(c, e.EffType);
    DarkenFieldArea(c.FieldAreaDIB.get());
    c.UpdatePlayTime();
    c.StageTimerOn = 0;
    if (param != CurtainGameOver) return;
    c.ScoreRecord.EndLev = std::to_string(c.Level.Stage) + "-" + std::to_string(c.Level.LevelNo);
    c.SaveAllowed = 0;
    c.DeleteSavedGame(c.Player.Name);
    e.Mode = c.AddNewHighScore();
    c.LevelEndDeceleration.EndType = LE_GAMEOVER;
}

// A target rhomb turning on the board, held at the rhomb's centre.
void SetUpTargetRotation(TCommon& c, TEffectRecord& e, TPoint cell, double time) {
    const TGameFieldCell& onBoard = c.Cell(cell);
    e.Colour = onBoard.Colour;
    e.RhombType = onBoard.RombT;
    e.FStartPoint = cell;
    e.Pos = c.CellToScreen({cell.X + 1, cell.Y + 1});
    e.NextTime3 = 0;
    e.ImageIndex = std::int16_t(ColourItem(ImageListPic::TRG_RHOMBRED, e.Colour));
    e.BeginTime = DelayedFromNow(c, time);
    RaiseCounter(c, e.EffType);
}

void SetUpSuperDisk(TCommon& c, TEffectRecord& e, TPoint cell, TPoint pos, double time) {
    e.FStartPoint = cell;
    e.Pos = e.Mode != EM_GAME ? pos : c.CellToScreen(cell);
    e.Frame = 0;
    e.PuffFrame = 0;
    e.OffsetX = 0;
    e.Alpha = 256;
    e.Angle1 = 0;
    e.Angle2 = 256;
    e.StateFlag = 0;
    c.SuperRhombDone = 0;
    e.BeginTime = DelayedFromNow(c, time);
    e.ImageIndex = ImageListPic::SUPERRHOMB_DISK1;
    e.Var1 = ImageListPic::SUPERRHOMB_DISK2;
    RaiseCounter(c, e.EffType);
}

// An exhaust puff; pos is relative to the board origin. Param 0 drifts up-left at a random
// angle, 1 straight up-left, 2 up-right at a random angle.
void SetUpExhaust(TCommon& c, TEffectRecord& e, TPoint cell, TPoint pos, double time, std::uint8_t param) {
    e.FStartPoint = cell;
    e.Pos = {FieldOrigin.X + pos.X, FieldOrigin.Y + pos.Y};
    switch (param) {
    case 0:
        e.SignX = -1;
        e.AngleA = Random(145);
        break;
    case 1:
        e.SignX = -1;
        e.AngleA = 1;
        break;
    case 2:
        e.SignX = 1;
        e.AngleA = Random(145);
        break;
    default:
        break;
    }
    e.AngleB = 90 - e.AngleA;
    e.SignY = -1;
    e.Alpha = 105;
    e.BeginTime = DelayedFromNow(c, time);
    e.ImageIndex = FlarePic::EXHAUST;
    e.Int3 = 0;
    RaiseCounter(c, e.EffType);
}

void SetUpClonePulse(TCommon& c, TEffectRecord& e, TPoint cell, TPoint pos, double time, std::uint8_t param) {
    e.FStartPoint = cell;
    e.Pos = pos;
    e.Frame = Random(8);
    e.BeginTime = DelayedFromNow(c, time);
    e.ImageIndex = std::int16_t(ColourItem(ImageListPic::CLONERRHOMB_RED, param));
    e.Var1 = 1;
    RaiseCounter(c, e.EffType);
}

void SetUpFireball(TCommon& c, TEffectRecord& e, TPoint pos, double time, std::uint8_t param) {
    e.Colour = param;
    e.Pos = pos;
    e.Int7 = pos.X;
    e.Int8 = pos.Y;
    e.ImageIndex = std::int16_t(ColourItem(ImageListPic::PROTECTOR_RHOMB_RED_smalldisk, param));
    c.CalcProtFBPath(e, pos, true);
    e.OffsetX = 0;
    e.OffsetY = 0;
    e.Dist = 0;
    e.Alpha = 200;
    e.Angle1 = 255;
    e.Angle2 = 0;
    e.StateFlag = 0;
    e.BeginTime = DelayedFromNow(c, time);
    RaiseCounter(c, e.EffType);
}

void SetUpFireballExhaust(TCommon& c, TEffectRecord& e, TPoint pos, double time) {
    e.Pos = pos;
    e.ImageIndex = FlarePic::PROTFB_EXHAUST;
    e.OffsetX = 0;
    e.OffsetY = 0;
    e.Dist = 0;
    e.Alpha = 250;
    e.Angle1 = 255;
    e.Angle2 = 0;
    e.StateFlag = 0;
    e.BeginTime = DelayedFromNow(c, time);
    RaiseCounter(c, e.EffType);
}

void SetUpEffect(TCommon& c, TEffectRecord& e, TPoint cell, TPoint pos, double time, std::uint8_t param) {
    switch (e.EffType) {
    case ET_RHOMBEXPLOSION:
    case ET_BOMBEXPLOSION:
        SetUpExplosion(c, e, cell, pos, time, param);
        break;
    case ET_BIGEXPLOSION:
        SetUpBigExplosion(c, e, cell, pos, time);
        break;
    case ET_BOMBSPRITE:
    case ET_MTTSPRITE:
    case ET_MTTBOMBSPRITE:
        SetUpRhombSprite(c, e, cell, pos, time, param);
        break;
    case ET_PROTECTORSPRITE:
        SetUpProtectorSprite(c, e, cell, time, param);
        break;
    case ET_FIELDDROP:
        SetUpFieldDrop(c, e, cell, pos, time, param);
        break;
    case ET_DOWNDROP:
        SetUpDownDrop(c, e, cell, pos, time, param);
        break;
    case ET_LIGHTNING:
        SetUpLightning(c, e, cell, pos, time);
        break;
    case ET_GAMEOVER:
        SetUpGameOver(c, e, time, param);
        break;
    case ET_TRGROTATION:
        SetUpTargetRotation(c, e, cell, time);
        break;
    case ET_SUPERDISK:
        SetUpSuperDisk(c, e, cell, pos, time);
        break;
    case ET_EXHAUST:
        SetUpExhaust(c, e, cell, pos, time, param);
        break;
    case ET_CLONEPULSE:
        SetUpClonePulse(c, e, cell, pos, time, param);
        break;
    case ET_PROTFB:
        SetUpFireball(c, e, pos, time, param);
        break;
    case ET_PROTFBEXHAUST:
        SetUpFireballExhaust(c, e, pos, time);
        break;
    default: // the bursts are made by AddSplintersScatteringEffect; a record of them stays blank
        break;
    }
}

// Flight direction of record k of a burst turned by d degrees: two records per quadrant, and
// for a protector glow two more between each of those.
struct TSplinterDirection {
    std::int16_t SignX, SignY;
    int AngleBase, DFactor; // AngleA = AngleBase + DFactor * d
};
constexpr TSplinterDirection SplinterDirections[16] = {
    {-1, -1, 0, 1},  {-1, -1, 45, 1}, {1, -1, 90, -1}, {1, -1, 45, -1}, {1, 1, 0, 1},    {1, 1, 45, 1},
    {-1, 1, 90, -1}, {-1, 1, 45, -1}, {-1, -1, 22, 1}, {-1, -1, 67, 1}, {1, -1, 68, -1}, {1, -1, 23, -1},
    {1, 1, 22, 1},   {1, 1, 67, 1},   {-1, 1, 68, -1}, {-1, 1, 23, -1},
};

} // namespace

std::int16_t* TCommon::EffectCounter(std::uint8_t EffType) {
    for (const TEffectListRef& ref : AllEffectLists)
        if (ref.Count && std::find(ref.Types.begin(), ref.Types.end(), EffType) != ref.Types.end())
            return &(this->*ref.Count);
    return nullptr; // the rhomb sprites live as long as their rhombs and are not counted
}

std::int16_t TCommon::RhombPictureIndex(std::uint8_t Kind, std::uint8_t Colour) {
    switch (Kind) {
    case RT_NORMAL:
        return std::int16_t(ColourItem(ImageListPic::ROMB_RED, Colour));
    case RT_BOMB:
        return std::int16_t(ColourItem(ImageListPic::BOMB_RED, Colour));
    case RT_MTT:
        return ImageListPic::MTTRHOMB_CLEAR;
    case RT_TRG:
        return std::int16_t(ColourItem(ImageListPic::TRG_RHOMBRED, Colour));
    case RT_MTTBOMB:
        return ImageListPic::MTTBOMBRHOMBRED;
    case RT_ARMOURED:
        return std::int16_t(ColourItem(ImageListPic::ARMOUREDRHOMB_RED, Colour));
    case RT_SOLID:
        return ImageListPic::SOLIDRHOMB;
    case RT_PROTECTOR:
        return std::int16_t(ColourItem(ImageListPic::PROTECTOR_RHOMB_RED, Colour));
    default:
        return 0;
    }
}

bool TCommon::DialogWindowOpen() {
    return WinOperation && WinOperation->WinExists;
}

std::uint8_t TCommon::CurWindowName() {
    return WinOperation ? WinOperation->CurWindow.NameVar : std::uint8_t(WN_NONE);
}

bool TCommon::HelpWindowShown() {
    return DialogWindowOpen() && CurWindowName() == WN_HELP;
}

std::int16_t TCommon::NewEffectMode(const std::string& Name) const {
    if (HelpWindowShown() || Name == EffNameFinal || HintBox.Active) return EM_HELP;
    return EM_GAME;
}

void TCommon::AddEffect(TEffsArray& Effs, std::uint8_t EffType, TPoint Cell, TPoint Pos, double Time,
                        std::uint8_t Param, const std::string& Name) {
    auto logName = [&] { return "AddEffect, EffType: " + std::to_string(EffType); };
    Guarded(*this, logName, [&] {
        TEffectRecord& e = Effs.emplace_back();
        e.Finished = 0;
        e.Started = 0;
        e.Name = Name;
        e.EffType = EffType;
        e.Mode = NewEffectMode(Name);
        SetUpEffect(*this, e, Cell, Pos, Time, Param);
        e.ID = NextEffectID(Effs);
    });
}

void TCommon::AddSplintersScatteringEffect(TEffsArray& Effs, std::uint8_t EffType, std::uint8_t Param,
                                           TPoint Pos, std::uint32_t Delay) {
    Guarded(*this, "AddSplintersScatteringEffect", [&] {
        const int count = EffType == ET_PROTECTORGLOW ? 16 : 8;
        if (std::int16_t* counter = EffectCounter(EffType)) *counter = std::int16_t(*counter + count);
        const int d = EffType == ET_CLONEPIECE ? 0 : Random(40) + 1;
        // The hint box does not count here: its bursts belong to the game and fly out by themselves.
        const std::int16_t mode = HelpWindowShown() ? EM_HELP : EM_GAME;
        const std::size_t first = Effs.size();
        Effs.resize(first + std::size_t(count));
        for (int k = 0; k < count; ++k) {
            TEffectRecord& e = Effs[first + std::size_t(k)];
            e.EffType = EffType;
            e.Finished = 0;
            e.Name.clear();
            e.Frame = 0;
            e.Alpha = EffType == ET_STAGESPLINTERS ? 50 : 0;
            e.StartTime = CurTime;
            e.BeginTime = double(CurTime) + Delay;
            e.OffsetX = 10;
            e.OffsetY = 10;
            e.Dist = 0;
            if (EffType == ET_PROTECTORGLOW) {
                e.Dist = 5;
                e.Step = 1;
            }
            e.Pos = Pos;
            e.ID = NextEffectID(Effs);
            e.Mode = mode;
            e.Var1 = std::int16_t(Param - 1);
            const TSplinterDirection& dir = SplinterDirections[k];
            e.SignX = dir.SignX;
            e.SignY = dir.SignY;
            e.AngleA = dir.AngleBase + dir.DFactor * d;
            e.AngleB = 90 - e.AngleA;
            e.Started = 1;
        }
    });
}

void TCommon::DeleteEffect(TEffsArray& Effs, std::int32_t ID) {
    std::erase_if(Effs, [ID](const TEffectRecord& e) { return e.ID == ID; });
}

std::int32_t TCommon::FindEffectAtCell(const TEffsArray& Effs, TPoint Cell) {
    for (const TEffectRecord& e : Effs)
        if (e.FStartPoint == Cell) return e.ID;
    return -1;
}

std::int32_t TCommon::FindEffectByCell(const TEffsArray& Effs, TPoint Cell) {
    for (std::size_t i = 0; i < Effs.size(); ++i)
        if (Effs[i].FStartPoint == Cell) return std::int32_t(i);
    return -1;
}

void TCommon::DeletePointAt(std::vector<TPoint>& Points, int N) {
    if (N < 0) return;
    for (std::size_t i = std::size_t(N); i + 1 < Points.size(); ++i)
        Points[i] = Points[i + 1];
}
