// The finale of the last level: the final picture stamped onto the board from the point list
// "epf.dtx" in random order, with explosions, splinters and a shaking board, then the game's end
// with the high-score entry and the congratulations window.
#include <array>
#include <cstring>

#include "core/CommonUnit.h"
#include "core/GameDrawing.h"
#include "core/Guarded.h"
#include "core/Random.h"
#include "platform/Files.h"
#include "sound/SoundUnit.h"
#include "windows/GameWindowsUnit.h"

namespace {

const char* const FinalePointsFile = "epf.dtx";
const char* const FinalePictureFile = "data\\data67.dtx";
constexpr std::size_t PointRecordSize = 8;  // int32 X, int32 Y
constexpr std::uint32_t FinaleDelay = 5000; // ms from the level's win to the first stamp
constexpr std::uint32_t StampInterval = 50; // ms
constexpr std::uint32_t EndDelay = 3000;    // ms from the last stamp to the game's end
constexpr int StampSize = 60;               // the mask's width and height
constexpr int StampCentre = StampSize / 2;
constexpr std::uint8_t ExplosionParam = 7;
constexpr std::int16_t AllStamped = 255;
constexpr TPixel ColourBits = 0x00FFFFFF;
constexpr TPixel White = 0x00FFFFFF;

constexpr std::array<TPoint, 8> ShakeSteps = {
    TPoint{1, 0},  TPoint{0, 1},  TPoint{-1, 0}, TPoint{0, -1},
    TPoint{0, -1}, TPoint{-1, 0}, TPoint{0, 1},  TPoint{1, 0},
};

bool IsWhite(TPixel p) {
    return (p & ColourBits) == White;
}

bool IsBlack(TPixel p) {
    return (p & ColourBits) == 0;
}

std::int32_t ReadInt32(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    for (int b = 3; b >= 0; --b)
        value = (value << 8) | bytes[b];
    return std::int32_t(value);
}

// A stamp's top-left pixel lies on the 800 x 600 board surface; what the stamp covers beyond its
// right or bottom edge is clipped when it is painted.
bool OnTheBoard(TPoint p) {
    return p.X >= 0 && p.Y >= 0 && p.X < FrameWidth && p.Y < FrameHeight;
}

// One explosion place near a stamp: the Y offset is drawn first, on the same side as X.
TPoint NearStamp(TPoint p, int side) {
    const int dy = side * (36 + Random(36));
    const int dx = side * (36 + Random(36));
    return {p.X - 12 + dx, p.Y - 12 + dy};
}

void PlayFinaleSound(const char* name) {
    if (SoundSys) SoundSys->PlaySound(name);
}

} // namespace

std::vector<TPoint> TCommon::ReadFinalePoints(const std::string& path, std::string& problem) {
    std::vector<TPoint> points;
    const std::int64_t size = FileSize(path);
    if (size < 0) {
        problem = "missing";
        return points;
    }
    if (size == 0) {
        problem = "empty";
        return points;
    }
    if (size > FinalePointsFileLimit || std::size_t(size) % PointRecordSize != 0) {
        problem = "size " + std::to_string(size);
        return points;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const std::exception&) {
        problem = "unreadable";
        return points;
    }
    if (bytes.size() > std::size_t(FinalePointsFileLimit) || bytes.size() % PointRecordSize != 0) {
        problem = "size " + std::to_string(bytes.size());
        return points;
    }
    std::size_t outside = 0;
    for (std::size_t at = 0; at < bytes.size(); at += PointRecordSize) {
        const TPoint p{ReadInt32(&bytes[at]), ReadInt32(&bytes[at + 4])};
        if (OnTheBoard(p))
            points.push_back(p);
        else
            ++outside;
    }
    if (outside != 0) problem = std::to_string(outside) + " off the board";
    return points;
}

void TCommon::StartFinalePicture() {
    std::string problem;
    Finale.Points = ReadFinalePoints(ResolvePath(AppPath, FinalePointsFile), problem);
    // A list that cannot be used leaves the picture unpainted, but the game still ends.
    // The log keeps 50 characters of a message, so the problem is said in few words.
    if (!problem.empty()) LogError("StartFinalePicture, epf.dtx: " + problem);

    // Without its picture or brush the finale paints nothing, and still runs to the game's end.
    if (!Finale.Picture)
        Guarded(*this, "StartFinalePicture: picture", [&] {
            Finale.Picture = std::make_unique<TDIB>();
            LoadDIBFromFile(Finale.Picture.get(), FinalePictureFile);
            Finale.Mask = ImageListItem(ImageListPic::EXPL_MASK).Picture;
        });

    Finale.eff.Finished = 0;
    Finale.eff.BeginTime = CurTime + double(FinaleDelay);
    Finale.eff.NextTime = 0;
    Finale.eff.NextTime2 = 0;
    Finale.eff.Mode = 0;
}

// The surfaces are plain memory written through the clipped pixel writer: there is no lock that
// a failure halfway could leave taken.
void TCommon::PaintFinalePictureStep(TPoint p) {
    TSurface& board = Require(FieldSurface, "FieldSurface");
    const TSurface& picture = Require(Finale.Picture, "Finale.Picture").Surface;
    for (int i = 0; i < Finale.Mask.Height(); ++i)
        for (int j = 0; j < Finale.Mask.Width(); ++j) {
            if (!IsBlack(Finale.Mask.Pixel(j, i))) continue;
            const TPixel source = picture.Pixel(p.X + j, p.Y + i);
            if (!IsWhite(source)) board.PutPixel(p.X + j, p.Y + i, source | 0xFF000000u);
        }
}

void TCommon::ShakeFinaleBoard() {
    TEffectRecord& e = Finale.eff;
    if (e.NextTime2 >= CurTime) return;
    e.Var2 = std::int16_t(e.Var2 % 8 + 1);
    const TPoint step = ShakeSteps[std::size_t(e.Var2 - 1)];
    e.OffsetX = step.X;
    e.OffsetY = step.Y;
    e.NextTime2 = CurTime + 30 + std::uint32_t(Random(40));
    const int y = Random(3) * Round(e.OffsetY);
    ShakeOffset = {Random(3) * Round(e.OffsetX), y};
}

// Each explosion's place is drawn before its time, as the arguments were once evaluated.
void TCommon::ExplodeFinaleStamp(TPoint p) {
    AddEffect(ExplodeEffects, ET_BOMBEXPLOSION, {0, 0}, {p.X - 12, p.Y - 12}, 0, ExplosionParam,
              EffNameFinal);
    const auto explosion = [&](std::uint8_t type, int side, std::uint8_t param) {
        const TPoint at = NearStamp(p, side);
        AddEffect(ExplodeEffects, type, {0, 0}, at, Random(100), param, EffNameFinal);
    };
    for (int round = 0; round < 3; ++round) {
        const int side = Random(100) % 2 == 1 ? 1 : -1;
        explosion(ET_RHOMBEXPLOSION, side, ExplosionParam);
        explosion(ET_BOMBEXPLOSION, side, ExplosionParam);
        if (Random(100) % 5 == 0) explosion(ET_BIGEXPLOSION, side, 0);
        if (Random(100) % 15 == 0) {
            const TPoint at = NearStamp(p, side);
            AddSplintersScatteringEffect(MTTSplinterEffects, ET_MTTSPLINTERS, 0, at,
                                         std::uint32_t(Random(100)));
        }
    }
    if (Random(100) % 5 == 0) PlayFinaleSound("BombExplosion");
    if (Random(100) % 5 == 0) PlayFinaleSound("BombExplosion2");
}

void TCommon::OperateFinale(double) {
    TEffectRecord& e = Finale.eff;
    if (e.Finished || double(CurTime) < e.BeginTime || e.Mode == AllStamped) return;
    ShakeFinaleBoard();
    // The stamps keep their own 50 ms beat from the first one on, and a long frame paints every
    // stamp that fell due in it: the picture is finished, and the game ends, at the same time at
    // any frame rate.
    if (e.NextTime == 0) e.NextTime = std::uint32_t(e.BeginTime);
    while (e.Mode != AllStamped && CurTime >= e.NextTime)
        StampNextFinalePoint();
}

void TCommon::StampNextFinalePoint() {
    TEffectRecord& e = Finale.eff;
    const std::uint32_t due = e.NextTime;
    e.NextTime = due + StampInterval;
    if (Finale.Points.empty()) {
        e.Mode = AllStamped;
        e.NextTime = due + EndDelay;
        ShakeOffset = {0, 0};
        return;
    }
    const auto i = Random(int(Finale.Points.size()));
    const TPoint p = Finale.Points[std::size_t(i)];
    // Taken off the list first: a stamp that fails to paint is not tried again on every tick,
    // and the list still runs out.
    DeletePointAt(Finale.Points, i);
    Finale.Points.pop_back();
    const TSurface& picture = Require(Finale.Picture, "Finale.Picture").Surface;
    if (!IsWhite(picture.Pixel(p.X + StampCentre, p.Y + StampCentre))) ExplodeFinaleStamp(p);
    PaintFinalePictureStep(p);
}

void TCommon::OperateFinaleEnd() {
    TEffectRecord& e = Finale.eff;
    if (e.Finished || e.Mode != AllStamped || CurTime < e.NextTime) return;
    e.Finished = 1;
    ScoreRecord.EndLev = std::to_string(Level.Stage) + "-" + std::to_string(Level.LevelNo);
    SaveAllowed = 0;
    SavedGame.Valid = 0;
    DeleteSavedGame(Player.Name);
    e.Var3 = AddNewHighScore();
    CloseLevelStat(LCT_EXIT); // the level was closed as completed when it was won; that stays
    SaveStat();
    Player.Completed = 1;
    SavePlayers();
    if (WinOperation) {
        WinOperation->DisplayWindow(WN_CONGRATULATIONS, true);
        WinOperation->CurWindow.PageValue = Player.Difficulty;
    }
}
