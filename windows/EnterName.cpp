// The name-entry screen: a block in the middle of the screen where the player types a new name
// or picks a listed one, with a delete button per listed player and the award cups beside it.
//
// The block is composed once into a surface; every frame draws it with the typed name, the caret,
// the cups and the hover pictures over what the screen before it left on the display. That
// backdrop is kept undarkened from the moment the screen starts, so a dialog's darkened copy, a
// block that shrank by a deleted row, the cursor and the hint bubble never stay round the block.
#include <array>
#include <cstdlib>
#include <exception>

#include "core/Conversions.h"
#include "core/Guarded.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "text/SmoothText.h"
#include "windows/ScreenIdioms.h"

namespace {

constexpr int FadeMargin = 170; // the fade-out copy reaches this far left, over the cups
constexpr TPixel BlockKey = MakePixel(255, 0, 255);

const std::array<const char*, 8> CupHints = {
    "Award: Small blue cup",
    "Award: Small green cup",
    "Award: Small yellow cup",
    "Award: Small red cup",
    "Large blue cup.#Awarded for completing 4 stages",
    "Large green cup.#Awarded for completing 8 stages",
    "Large yellow cup.#Awarded for completing 12 stages",
    "Large red cup.#Awarded for completing the game",
};

// Cup kinds 1..8 are the pictures from the small blue cup on.
int CupPicture(std::uint8_t kind) {
    return PngPic::CupSmallBlue + kind - 1;
}

bool IsLargeCup(std::uint8_t kind) {
    return kind >= 5;
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// The name as the players' list will store it.
std::string StoredName(const std::string& typed) {
    return typed.substr(0, PlayerNameLength);
}

// The listed names' font on the block: Arial of the screens' size, regular, aqua, clear brush.
void SetListFont(TCanvas& canvas) {
    canvas.Font.Name = "Arial";
    canvas.Font.PixelsPerInch = 96;
    canvas.Font.SetSize(Round(1152.0 / canvas.Font.PixelsPerInch));
    canvas.Font.Style = 0;
    canvas.Font.Color = clAqua;
    canvas.Brush.Style = TBrushStyle::bsClear;
}

// A stage count read from the players' list that lies outside 1..16 is logged and clamped before
// it picks pictures.
int CheckedMaxStage(const TPlayerRecord& player, const char* operation) {
    const int s = player.MaxStage;
    if (s >= 1 && s <= LastStage) return s;
    Common->LogError(std::string(operation) + ", " + player.Name + ", MaxStage: " + std::to_string(s));
    return std::clamp(s, 1, LastStage);
}

} // namespace

std::vector<std::uint8_t> TWinOperation::AwardCupKinds(int maxStage, bool completed) {
    const int s = std::clamp(maxStage, 1, LastStage);
    std::vector<std::uint8_t> kinds;
    if (s <= 4) {
        kinds.assign(std::size_t(s - 1), 1);
    } else if (completed) {
        kinds = {5, 6, 7, 8};
    } else {
        const int large = (s - 1) / 4;
        for (int k = 0; k < large; ++k)
            kinds.push_back(std::uint8_t(5 + k));
        kinds.insert(kinds.end(), std::size_t((s - 1) % 4), std::uint8_t(large + 1));
    }
    return kinds;
}

bool TWinOperation::NameCharAllowed(unsigned char c) {
    if (c < 0x20 || c == 0x7F || c == '[' || c == '=') return false;
    // Bytes that Windows-1252 leaves undefined map to C1 control codes.
    if (c >= 0x80 && c < 0xA0 && Cp1252ToUnicode(c) == char32_t(c)) return false;
    TFontSpec spec;
    spec.PixelHeight = PointsToPixels(12);
    spec.Bold = true;
    return GetFontFace(spec).HasGlyph(c);
}

void TWinOperation::CreateAndStartEnterNameBlock() {
    Guarded("CreateAndStartEnterNameBlock", [&] {
        TSurface& display = BackBuffer();
        // Coming from another screen, what it left is the backdrop; a rebuild after a delete
        // keeps the backdrop it had, since the display then holds a dialog's darkened copy.
        if (Common->ScreenType != ST_NAMEENTRY || !EnterNameBackdrop)
            EnterNameBackdrop = std::make_unique<TSurface>(display);

        SavedNameEntries.clear();
        AwardCups.assign(Common->Players.size(), {});
        for (std::size_t i = 0; i < Common->Players.size(); ++i) {
            const TPlayerRecord& player = Common->Players[i];
            for (std::uint8_t kind : AwardCupKinds(CheckedMaxStage(player, "CreateAndStartEnterNameBlock"),
                                                   player.Completed != 0))
                AwardCups[i].push_back({kind, {}, false});
        }

        const TImageItem& top = WinImagesItem(WinPic::EnterYourNameBlock);
        const TImageItem& heading = WinImagesItem(WinPic::OrChooseFromAListBlock);
        const TImageItem& row = WinImagesItem(WinPic::SavedNameBlock);
        const TImageItem& back = WinImagesItem(WinPic::BACKBTN_ENB);
        const int n = int(Common->Players.size());
        const int listTop = top.FrameHeight() + 20;
        const int rowsTop = listTop + heading.FrameHeight();
        const int width = top.FrameWidth();
        const int backTop = n == 0 ? listTop : listTop + 20 + heading.FrameHeight() + n * row.FrameHeight();
        const int height = backTop + back.FrameHeight();
        EnterNameSurface = std::make_unique<TSurface>(width, height, MakePixel(0, 0, 0));
        TSurface& block = *EnterNameSurface;
        top.Draw(block, 0, 0, 0);
        block.TransparentColor = BlockKey;
        EnterNameBlock.Surface = &block;

        EnterNameBlock.Text.clear();
        TPoint size;
        BlurTextDIB(EnterNameBlock.Text, EnterNameBlock.DIB, size, 1);

        const int x = (FrameWidth - width) / 2;
        const int y = (FrameHeight - height) / 2;
        EnterNameBlock.Int7 = x;
        EnterNameBlock.Int8 = y;
        EnterNameBlock.Var1 = 1;
        EnterNameBlock.Finished = 0;
        EnterNameBlock.Rect1 = {x + 187, y + 40, x + 237, y + 71};
        EnterNameBlock.StateFlag = 0;
        EnterNameBlock.StateFlag2 = 0;
        Common->CursorKind = CK_ARROW;

        if (n > 0) {
            heading.Draw(block, 0, listTop, 0);
            TCanvas canvas(&block);
            SetListFont(canvas);
            for (int i = 0; i < n; ++i) {
                const TPlayerRecord& player = Common->Players[std::size_t(i)];
                const int rowTop = rowsTop + i * row.FrameHeight();
                row.Draw(block, 0, rowTop, 0);
                const int w = SmoothTextWidth(canvas, player.Name);
                SmoothTextOut(canvas, 20 + std::abs(165 - w) / 2, rowTop + 17, 0, player.Name);

                TSavedNameEntry entry;
                entry.PlayerCopy = player;
                entry.NameRect = {x + 20, y + rowTop + 12, x + 182, y + rowTop + 40};
                entry.DeleteRect = {x + 193, y + rowTop + 12, x + 239, y + rowTop + 38};
                SavedNameEntries.push_back(entry);

                // Large cups leftwards from the name row, then the small ones further left. A row
                // without large cups starts its small cups where the first large cup would be
                // measured from: 75 pixels left of the name.
                int offset = 75, lastLarge = 0;
                std::vector<TAwardCup>& cups = AwardCups[std::size_t(i)];
                for (std::size_t j = 0; j < cups.size(); ++j) {
                    const TSurface& picture = PngCollectionItem(CupPicture(cups[j].Kind)).Picture;
                    const int p = picture.Width(), q = picture.Height();
                    const int jj = int(j);
                    if (IsLargeCup(cups[j].Kind)) {
                        cups[j].Rect = Bounds(entry.NameRect.Left - 70 - Round(0.55 * p) * jj,
                                              entry.NameRect.Top - 17, p, q);
                        offset = Round(0.55 * p) * jj + 65;
                        lastLarge = jj;
                    } else {
                        cups[j].Rect =
                            Bounds(entry.NameRect.Left - offset - Round(0.65 * p) * (jj - lastLarge),
                                   entry.NameRect.Top - 6, p, q);
                    }
                    cups[j].Hovered = false;
                }
            }
        }

        const int backLeft = (width - back.FrameWidth()) / 2;
        back.Draw(block, backLeft, backTop, 0);
        EnterNameBlock.Rect2 = Bounds(x + backLeft, y + backTop, back.FrameWidth(), back.FrameHeight());
        Common->ScreenType = ST_NAMEENTRY;
    });
}

void TWinOperation::DeletePlayer(std::uint8_t index) {
    std::vector<TPlayerRecord>& players = Common->Players;
    if (index < players.size()) players.erase(players.begin() + index);
    CreateAndStartEnterNameBlock();
}

void TWinOperation::RenderAndOperateEnterNameBlock(double dt) {
    if (EnterNameBlock.Finished || (EnterNameBlock.Var1 != 1 && EnterNameBlock.Var1 != 2)) return;
    auto logName = [&] {
        return "RenderAndOperateEnterNameBlock, EnterNameBlock.Var1=" + std::to_string(EnterNameBlock.Var1);
    };
    Guarded(logName, [&] {
        TSurface& display = BackBuffer();
        TEffectRecord& b = EnterNameBlock;
        TSurface& block = Require(EnterNameSurface, "EnterNameBlock.Surface");
        const int x = b.Int7, y = b.Int8;

        if (b.Var1 == 2) {
            // The copy of the screen is blended over the screen it was taken from, so the fade
            // holds the picture for its time; the next screen starts from it.
            display.DrawAlpha(Bounds(x - FadeMargin, y, block.Width(), block.Height()), block,
                              Round(b.Alpha));
            if (b.Alpha > 0) {
                RunFadeClock(b, dt, 0);
                return;
            }
            b.Finished = 1;
            switch (b.Var2) {
            case 1:
                StartMainMenuFadeIn();
                break;
            case 3:
                CreateLevelPackScreen();
                Common->ScreenType = ST_LEVELPACK;
                break;
            case 4:
                Common->BeginGame(0, TCommon::BG_SAVEDGAME); // the stage is the saved game's
                break;
            default:
                break;
            }
            return;
        }

        if (EnterNameBackdrop) display.Draw(0, 0, *EnterNameBackdrop, false);
        display.Draw(x, y, block, true);
        if (!IsBlank(b.Text) && b.DIB) MainForm->DXDraw.Canvas.Draw(x + 27, y + 46, *b.DIB);

        if (MouseMoved) {
            Common->CursorKind = CK_ARROW;
            bool deleteHint = false;
            for (TSavedNameEntry& entry : SavedNameEntries) {
                entry.NameHovered = PointInRectInclusive(MousePos, entry.NameRect);
                entry.DeleteHovered = PointInRectInclusive(MousePos, entry.DeleteRect);
                if (!entry.NameHovered && !entry.DeleteHovered) continue;
                Common->CursorKind = CK_HOVER;
                if (entry.DeleteHovered) {
                    CreateGameHint("delete player");
                    deleteHint = true;
                }
                break;
            }
            b.StateFlag = PointInRectInclusive(MousePos, b.Rect1);
            if (!deleteHint) {
                Hint.Visible = false;
                Hint.Rebuild = true;
            }
            b.StateFlag2 = PointInRectInclusive(MousePos, b.Rect2);
            if (b.StateFlag || b.StateFlag2) Common->CursorKind = CK_HOVER;
        }

        const TImageItem& rowLit = WinImagesItem(WinPic::SavedNameBlock_LIGHT);
        for (std::size_t i = 0; i < SavedNameEntries.size(); ++i) {
            const TSavedNameEntry& entry = SavedNameEntries[i];
            if (entry.NameHovered)
                rowLit.DrawAlpha(display,
                                 Bounds(entry.NameRect.Left + 3, entry.NameRect.Top + 1, rowLit.FrameWidth(),
                                        rowLit.FrameHeight()),
                                 0, 100);
            if (i >= AwardCups.size()) continue;
            for (TAwardCup& cup : AwardCups[i]) {
                const TSurface& picture = PngCollectionItem(CupPicture(cup.Kind)).Picture;
                display.DrawAlphaPicture(cup.Rect, picture);
                if (MouseMoved) {
                    const TRect& r = cup.Rect;
                    const TRect inner = IsLargeCup(cup.Kind)
                                            ? TRect{r.Left + 17, r.Top + 6, r.Right - 17, r.Bottom - 7}
                                            : TRect{r.Left + 8, r.Top + 7, r.Right - 7, r.Bottom - 7};
                    cup.Hovered = PointInRectInclusive(MousePos, inner);
                    if (cup.Hovered) CreateGameHint(CupHints[std::size_t(cup.Kind - 1)]);
                }
                if (cup.Hovered) display.DrawAlphaPicture(cup.Rect, picture);
            }
        }

        // The caret blinks in 400 ms phases with the pen BlurTextDIB left on the display canvas.
        if (b.Step == 0) {
            if (Common->CurTime > b.NextTime) {
                b.Step = 1;
                b.NextTime = Common->CurTime + 400;
            } else {
                TCanvas& canvas = MainForm->DXDraw.Canvas;
                canvas.MoveTo(x + 30 + b.Int9, y + 47);
                canvas.LineTo(x + 30 + b.Int9, y + 47 + b.Int10);
            }
        } else if (Common->CurTime > b.NextTime) {
            b.Step = 0;
            b.NextTime = Common->CurTime + 400;
        }

        if (b.StateFlag) WinImagesItem(WinPic::EnterBtn).Draw(display, b.Rect1.Left - 2, b.Rect1.Top + 4, 0);
        for (const TSavedNameEntry& entry : SavedNameEntries)
            if (entry.DeleteHovered)
                WinImagesItem(WinPic::DelPlayerBtn)
                    .Draw(display, entry.DeleteRect.Left - 6, entry.DeleteRect.Top - 1, 0);
        if (b.StateFlag2)
            WinImagesItem(WinPic::BACKBTN_HL_ENB).Draw(display, b.Rect2.Left + 3, b.Rect2.Top + 3, 0);
    });
}

void TWinOperation::StartEnterNameBlockFadeOut(std::uint8_t action, bool flag) {
    TEffectRecord& b = EnterNameBlock;
    b.NextTime = Common->CurTime + 200;
    b.Alpha = 255;
    Hint.Visible = false;
    if (b.StateFlag2) RenderAndOperateEnterNameBlock(0.02);
    if (EnterNameSurface) {
        // The copy reaches left over the cups, so the fade covers them with the block.
        const TSurface& display = BackBuffer();
        const int w = EnterNameSurface->Width() + FadeMargin, h = EnterNameSurface->Height();
        TSurface copy(w, h);
        copy.Draw(0, 0, Bounds(b.Int7 - FadeMargin, b.Int8, w, h), display, false);
        copy.TransparentColor = BlockKey;
        *EnterNameSurface = std::move(copy);
    }
    Common->CursorKind = CK_NONE;
    b.Var1 = 2;
    b.Step = flag ? 1 : 0;
    b.Var2 = action;
}

// Enter on the typed name: a listed player of that stored name (in any letter case) is chosen,
// with the question about a saved game as a click on the name asks it; any other name becomes a
// new player while there is room.
void TWinOperation::EnterTypedName() {
    const std::string& text = EnterNameBlock.Text;
    if (IsBlank(text)) return;
    const std::string name = StoredName(text);
    for (const TPlayerRecord& player : Common->Players)
        if (UpperCase(player.Name) == UpperCase(name)) {
            ChoosePlayer(player);
            return;
        }
    if (Common->Players.size() >= MaxPlayers) {
        DisplayWindow(WN_UNABLETOCREATENEWPLAYER, true);
        return;
    }
    TPlayerRecord& p = Common->Player;
    p = TPlayerRecord{};
    p.Name = name;
    p.Reserved = 0;
    p.Lives = 3;
    p.MaxStage = 1;
    p.MaxLevel = 1;
    p.Progress.fill(1);
    p.Difficulty = DL_NORMAL;
    p.Completed = 0;
    Common->AddPlayer();
    StartEnterNameBlockFadeOut(3, false);
}

void TWinOperation::ChoosePlayer(const TPlayerRecord& player) {
    Common->Player = player;
    if (Common->FindSavedGame(player.Name))
        DisplayWindow(WN_CONTINUESAVEDGAME, true);
    else
        StartEnterNameBlockFadeOut(3, false);
}

void TWinOperation::EnterNameKeyPress(char& key) {
    TEffectRecord& b = EnterNameBlock;
    if (b.Var1 != 1 || b.Finished) return;
    switch (key) {
    case 8:
        if (!b.Text.empty()) b.Text.pop_back();
        break;
    case 27:
        StartEnterNameBlockFadeOut(1, false);
        return;
    case 13:
        EnterTypedName();
        return;
    default:
        if (!NameCharAllowed(static_cast<unsigned char>(key))) return;
        b.Text += key;
        break;
    }
    TPoint size;
    BlurTextDIB(b.Text, b.DIB, size, 1);
}

void TWinOperation::EnterNameMouseDown() {
    TEffectRecord& b = EnterNameBlock;
    if (b.Var1 != 1 || b.Finished) return;
    if (b.StateFlag) {
        Common->CursorKind = CK_ARROW;
        EnterTypedName();
    }
    if (b.StateFlag2) StartEnterNameBlockFadeOut(1, false);
    for (std::size_t i = 0; i < SavedNameEntries.size(); ++i) {
        const TSavedNameEntry entry = SavedNameEntries[i];
        if (entry.NameHovered) ChoosePlayer(entry.PlayerCopy);
        if (entry.DeleteHovered) {
            Common->CursorKind = CK_ARROW;
            DeleteIndex = std::uint8_t(i);
            DisplayWindow(WN_AREYOUSUREDELETETHISPLAYER, true);
        }
    }
}
