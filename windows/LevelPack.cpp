// The level pack screen: sixteen stage cells in a diamond, the cells open to the player opening
// one after another with their lids sliding away, three difficulty buttons and Back.
//
// The screen is a state machine on LevelPack.eff.Var1: 4 fading in, 2 cells opening, 1 active,
// 3 fading out towards the name entry or a game. The screen picture starts from the backdrop the
// main menu's loading left in WorkDIB; each opened cell's stage picture is stamped into it.
#include <array>
#include <exception>

#include "core/Guarded.h"
#include "windows/ScreenIdioms.h"

namespace {

// The difficulty buttons' pictures run easy, normal, hard.
constexpr int ButtonPicture(std::uint8_t difficulty) {
    return WinPic::EASYBTN + difficulty - DL_EASY;
}
constexpr int LitButtonPicture(std::uint8_t difficulty) {
    return WinPic::EASYBTN_HL + difficulty - DL_EASY;
}
constexpr int DigitSize = 41;
constexpr double LidTravel = 49;            // pixels
constexpr double LidSpeed = 60;             // pixels per second
constexpr std::uint32_t CellStartGap = 100; // ms between the starts of two cells

// The cells' corners (top, right, bottom, left); cell n is stage n.
struct TCellPoints {
    TPoint Top, Right, Bottom, Left;
};
constexpr std::array<TCellPoints, 16> Cells = {{
    {{470, 453}, {538, 519}, {471, 586}, {405, 519}},
    {{397, 380}, {465, 446}, {398, 513}, {332, 446}},
    {{543, 380}, {611, 446}, {544, 513}, {478, 446}},
    {{324, 307}, {393, 372}, {326, 439}, {260, 372}},
    {{470, 306}, {539, 372}, {472, 439}, {406, 372}},
    {{616, 306}, {685, 372}, {618, 439}, {552, 372}},
    {{251, 234}, {320, 299}, {253, 365}, {187, 299}},
    {{398, 233}, {466, 299}, {399, 365}, {333, 299}},
    {{544, 233}, {612, 299}, {545, 365}, {479, 299}},
    {{690, 233}, {758, 299}, {691, 365}, {625, 299}},
    {{326, 159}, {393, 225}, {327, 292}, {261, 225}},
    {{472, 160}, {539, 225}, {472, 292}, {407, 225}},
    {{618, 159}, {685, 225}, {618, 292}, {553, 225}},
    {{399, 86}, {467, 152}, {400, 218}, {334, 152}},
    {{545, 86}, {612, 152}, {546, 218}, {480, 152}},
    {{472, 12}, {540, 79}, {473, 145}, {407, 79}},
}};

// Easy, Normal, Hard, then Back; all edges inclusive.
constexpr std::array<TRect, 3> DifficultyButtons = {
    {{32, 237, 143, 266}, {32, 282, 143, 311}, {32, 326, 143, 355}}};
constexpr TRect BackButton = {675, 552, 786, 581};

const TRect& DifficultyButton(std::uint8_t difficulty) {
    return DifficultyButtons.at(std::size_t(difficulty - DL_EASY));
}

// The current player's difficulty and open stages as the screen uses them to pick pictures and
// cells; values out of their range are logged and brought into it.
void CheckPlayerValues(const char* operation) {
    TPlayerRecord& p = Common->Player;
    if (p.Difficulty < DL_EASY || p.Difficulty > DL_HARD) {
        Common->LogError(std::string(operation) + ", Difficulty: " + std::to_string(p.Difficulty));
        p.Difficulty = DL_NORMAL;
    }
    if (p.MaxStage < 1 || p.MaxStage > LastStage) {
        Common->LogError(std::string(operation) + ", MaxStage: " + std::to_string(p.MaxStage));
        p.MaxStage = std::uint16_t(std::clamp<int>(p.MaxStage, 1, LastStage));
    }
}

const TSurface& Backdrop() {
    const TSurface& backdrop = Require(WinOperation->WorkDIB, "WorkDIB").Surface;
    if (backdrop.Empty()) throw GraphicsError("the level pack backdrop is not loaded");
    return backdrop;
}

} // namespace

TPolygonRegion LevelPackCellRegion(int cell) {
    const TCellPoints& c = Cells.at(std::size_t(cell - 1));
    return TPolygonRegion({c.Top, c.Right, c.Bottom, c.Left});
}

TPoint LevelPackCellTop(int cell) {
    return Cells.at(std::size_t(cell - 1)).Top;
}

// The screen picture as the backdrop shows it, with the chosen difficulty lit.
void TWinOperation::ResetLevelPackSurface() {
    const TSurface& backdrop = Backdrop();
    LevelPackSurface = std::make_unique<TSurface>(backdrop);
    LevelPack.eff.Surface = LevelPackSurface.get();
    const std::uint8_t d = Common->Player.Difficulty;
    const TRect& button = DifficultyButton(d);
    WinImagesItem(LitButtonPicture(d)).Draw(*LevelPackSurface, button.Left, button.Top, 0);
}

void TWinOperation::CreateLevelPackScreen() {
    Guarded("CreateLevelPackScreen", [&] {
        LevelPack.HoveredCell = 0;
        LevelPack.HoveredDifficulty = 0;
        LevelPack.BackHovered = false;
        CheckPlayerValues("CreateLevelPackScreen");
        ResetLevelPackSurface();
        TEffectRecord& eff = LevelPack.eff;
        eff.NextTime = Common->CurTime + 10;
        eff.Alpha = 50;
        eff.Var1 = 4;
        eff.Finished = 0;
    });
}

void TWinOperation::StartLevelPackCellOpening() {
    Guarded("StartLevelPackCellOpening", [&] {
        CheckPlayerValues("StartLevelPackCellOpening");
        ResetLevelPackSurface();
        const TSurface& backdrop = Backdrop();
        const TSurface& mask = WinImagesItem(WinPic::LP_BORDERMASK).Picture;
        const int open = Common->Player.MaxStage;
        OpenCellEffects.assign(std::size_t(open), {});
        CellRegions.clear();
        OpenCellCount = open;
        for (int i = 0; i < open; ++i) {
            CellRegions.push_back(LevelPackCellRegion(i + 1));
            const TPoint t = LevelPackCellTop(i + 1);
            TOpenCellEffect& cell = OpenCellEffects[std::size_t(i)];
            cell.ImagePos = {t.X - 46, t.Y + 20};
            cell.LidUpPos = {t.X - 24, t.Y + 20};
            cell.LidRightPos = {t.X + 3, t.Y + 39};
            cell.LidDownPos = {t.X - 25, t.Y + 67};
            cell.LidLeftPos = {t.X - 46, t.Y + 38};
            cell.BorderPos = {t.X - 95, t.Y - 32};
            // The border shows the backdrop where the mask is black, so the lids vanish under it
            // as they leave the cell; the mask's white shows the cell through.
            cell.BorderSurface = mask;
            for (int y = 0; y < mask.Height(); ++y) {
                TPixel* row = cell.BorderSurface.Row(y);
                for (int x = 0; x < mask.Width(); ++x)
                    if ((row[x] & 0xFFFFFFu) == 0)
                        row[x] = backdrop.Pixel(cell.BorderPos.X + x, cell.BorderPos.Y + y);
            }
            cell.BorderSurface.TransparentColor = MakePixel(255, 255, 255);
            cell.eff.Finished = 0;
            cell.eff.Started = 0;
            cell.eff.Frame = 0;
            cell.eff.NextTime = Common->CurTime + CellStartGap * std::uint32_t(i);
        }
        LevelPack.CellNumber.Finished = 1;
        LevelPack.eff.Var1 = 2;
        Common->CursorKind = CK_ARROW;
    });
}

void TWinOperation::SelectLevelPackCell(std::uint8_t cell) {
    const TPoint t = LevelPackCellTop(cell);
    TEffectRecord& number = LevelPack.CellNumber;
    number.Var1 = cell;
    number.Int7 = t.X - 17;
    number.Int8 = t.Y + 50;
    number.Finished = 0;
}

void TWinOperation::StartLevelPackFadeOut(std::uint8_t action) {
    // The fade holds what the screen shows; on the active screen that is the screen picture with
    // its hover pictures, composed again here because the display also holds the cursor drawn at
    // the end of the last frame, which would stay frozen on the name entry's backdrop.
    auto copy = std::make_unique<TSurface>(BackBuffer());
    if (LevelPack.eff.Var1 == 1 && LevelPackSurface) {
        *copy = *LevelPackSurface;
        DrawLevelPackHover(*copy);
    }
    LevelPackSurface = std::move(copy);
    TEffectRecord& eff = LevelPack.eff;
    eff.Surface = LevelPackSurface.get();
    eff.NextTime = Common->CurTime + 10;
    eff.Alpha = 250;
    eff.Var1 = 3;
    eff.Var2 = action;
    eff.Finished = 0;
    Common->CursorKind = CK_NONE;
}

void TWinOperation::RenderAndOperateLevelPack(double dt) {
    TEffectRecord& eff = LevelPack.eff;
    if (eff.Finished) return;
    auto logName = [&] {
        return "RenderAndOperateLevelPack, LevelPack.eff.Var1=" + std::to_string(eff.Var1);
    };
    Guarded(logName, [&] {
        TSurface& display = BackBuffer();
        TSurface& screen = Require(LevelPackSurface, "LevelPack.eff.Surface");
        switch (eff.Var1) {
        case 4:
            display.DrawAlpha(display.ClientRect(), screen, Round(eff.Alpha));
            if (eff.Alpha >= 255)
                StartLevelPackCellOpening();
            else
                RunFadeClock(eff, dt, 255);
            break;
        case 2:
            display.Draw(0, 0, screen, false);
            OpenCells(dt);
            break;
        case 1:
            display.Draw(0, 0, screen, false);
            OperateLevelPackHover();
            DrawLevelPackHover(display);
            break;
        case 3:
            // The copy of the screen blended over itself: the fade holds the last picture.
            display.DrawAlpha(display.ClientRect(), screen, Round(eff.Alpha));
            if (eff.Alpha > 0) {
                RunFadeClock(eff, dt, 0);
                break;
            }
            eff.Finished = 1;
            if (eff.Var2 == 2)
                CreateAndStartEnterNameBlock();
            else if (eff.Var2 == 4)
                Common->BeginGame(LevelPack.HoveredCell, TCommon::BG_NEWGAME);
            break;
        default:
            break;
        }
    });
}

void TWinOperation::OpenCells(double dt) {
    TSurface& display = BackBuffer();
    TSurface& screen = *LevelPackSurface;
    const TImageItem& stages = WinImagesItem(WinPic::LP_LEVIMAGES);
    for (std::size_t i = 0; i < OpenCellEffects.size(); ++i) {
        TOpenCellEffect& cell = OpenCellEffects[i];
        TEffectRecord& e = cell.eff;
        if (e.Finished) continue;
        if (!e.Started) {
            if (Common->CurTime < e.NextTime) continue;
            e.Started = 1;
        }
        if (e.Frame >= LidTravel) {
            // The open cell's picture stays on the screen picture from now on.
            stages.Draw(screen, cell.ImagePos.X, cell.ImagePos.Y, int(i));
            display.Draw(0, 0, screen, false);
            e.Finished = 1;
            --OpenCellCount;
            continue;
        }
        e.Frame += LidSpeed * dt;
        const int k = Round(e.Frame);
        stages.Draw(display, cell.ImagePos.X, cell.ImagePos.Y, int(i));
        WinImagesItem(WinPic::LP_LID_UP).Draw(display, cell.LidUpPos.X, cell.LidUpPos.Y - k, 0);
        WinImagesItem(WinPic::LP_LIP_RIGHT).Draw(display, cell.LidRightPos.X + k, cell.LidRightPos.Y, 0);
        WinImagesItem(WinPic::LP_LID_DOWN).Draw(display, cell.LidDownPos.X, cell.LidDownPos.Y + k, 0);
        WinImagesItem(WinPic::LP_LID_LEFT).Draw(display, cell.LidLeftPos.X - k, cell.LidLeftPos.Y, 0);
        display.Draw(cell.BorderPos.X, cell.BorderPos.Y, cell.BorderSurface, true);
    }
    if (OpenCellCount == 0) {
        LevelPack.eff.Var1 = 1;
        RefreshMousePos();
    }
}

void TWinOperation::OperateLevelPackHover() {
    if (!MouseMoved) return;
    TLevelPack& lp = LevelPack;
    Common->CursorKind = CK_ARROW;
    lp.HoveredCell = 0;
    for (std::size_t i = 0; i < CellRegions.size(); ++i)
        if (CellRegions[i].Contains(MousePos)) {
            lp.HoveredCell = std::uint8_t(i + 1);
            Common->CursorKind = CK_HOVER;
            break;
        }
    if (lp.HoveredCell == 0)
        lp.CellNumber.Finished = 1;
    else if (lp.CellNumber.Finished || lp.HoveredCell != lp.CellNumber.Var1)
        SelectLevelPackCell(lp.HoveredCell);
    lp.HoveredDifficulty = 0;
    for (std::uint8_t d = DL_EASY; d <= DL_HARD; ++d)
        if (PointInRectInclusive(MousePos, DifficultyButton(d))) {
            lp.HoveredDifficulty = d;
            Common->CursorKind = CK_HOVER;
            break;
        }
    lp.BackHovered = PointInRectInclusive(MousePos, BackButton);
    if (lp.BackHovered) Common->CursorKind = CK_HOVER;
}

void TWinOperation::DrawLevelPackHover(TSurface& display) {
    const TLevelPack& lp = LevelPack;
    if (lp.BackHovered) WinImagesItem(WinPic::BACKBTN_HL).Draw(display, BackButton.Left, BackButton.Top, 0);
    if (lp.CellNumber.Finished) return;
    const int n = lp.CellNumber.Var1;
    const auto digit = [&](int item, int x, int y) {
        display.DrawAlphaPicture(Bounds(x, y, DigitSize, DigitSize), DigitItem(item).Picture);
    };
    if (n < 10) {
        digit(DigitsPic::digit_1 + n - 1, lp.CellNumber.Int7, lp.CellNumber.Int8);
        return;
    }
    const TPoint t = LevelPackCellTop(n);
    digit(DigitsPic::digit_1 + n / 10 - 1, t.X - 31, t.Y + 50);
    digit(n % 10 == 0 ? DigitsPic::digit_0 : DigitsPic::digit_1 + n % 10 - 1, t.X - 5, t.Y + 50);
}

void TWinOperation::LevelPackMouseDown() {
    TLevelPack& lp = LevelPack;
    if (lp.eff.Finished || lp.eff.Var1 != 1) return;
    TPlayerRecord& player = Common->Player;
    if (lp.HoveredDifficulty != 0 && lp.HoveredDifficulty != player.Difficulty) {
        const std::uint8_t old = player.Difficulty;
        TSurface& screen = Require(LevelPackSurface, "LevelPack.eff.Surface");
        WinImagesItem(ButtonPicture(old))
            .Draw(screen, DifficultyButton(old).Left, DifficultyButton(old).Top, 0);
        player.Difficulty = lp.HoveredDifficulty;
        const std::size_t slot = std::size_t(player.Difficulty - DL_EASY) * 2;
        player.MaxStage = std::uint16_t(std::min<std::uint32_t>(player.Progress[slot], 0xFFFF));
        player.MaxLevel = std::uint16_t(std::min<std::uint32_t>(player.Progress[slot + 1], 0xFFFF));
        Common->SavePlayers();
        const TRect& lit = DifficultyButton(player.Difficulty);
        WinImagesItem(LitButtonPicture(player.Difficulty)).Draw(screen, lit.Left, lit.Top, 0);
        StartLevelPackCellOpening();
    }
    if (lp.HoveredCell != 0) StartLevelPackFadeOut(4);
    if (lp.BackHovered) StartLevelPackFadeOut(2);
}

void TWinOperation::LevelPackKeyPress(char& key) {
    // Esc goes back to the name entry from every state, a fade towards a game included.
    if (key == 27 && !LevelPack.eff.Finished) StartLevelPackFadeOut(2);
}
