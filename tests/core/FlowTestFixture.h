// A game between its levels: the fake platform (clock, cursor, program folder), the main form
// with small solid-colour pictures of the sizes the level end, the curtain and the pause read,
// the windows object and a campaign of main levels, each with one target rhomb.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CommonUnit.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Main.h"
#include "support/GameGlobals.h"
#include "windows/GameWindowsUnit.h"

namespace FlowPictures {
// Each picture its own colour, so a frame shows which one was drawn where.
inline TPixel Colour(int container, int item) {
    return MakePixel(40 + container * 50, item * 4, 200 - item * 3);
}
} // namespace FlowPictures

class FlowFixture : public ::testing::Test {
  protected:
    TFakePlatform fake;
    std::unique_ptr<TMainForm> form_ = std::make_unique<TMainForm>();
    TWinOperation windows;
    std::unique_ptr<TCommon> owned_ = std::make_unique<TCommon>();
    TCommon& game = *owned_;
    TGameGlobals globals_{&game, form_.get(), &windows, fake.ProgramFolder};

    static constexpr TPixel Black = MakePixel(0, 0, 0);
    static constexpr TPixel BoardColour = MakePixel(90, 140, 210); // the board surface before
    static constexpr TPixel AreaColour = MakePixel(200, 100, 50);  // the board-area picture

    void SetUp() override {
        RandomSeed(11);
        game.OpenErrorLog();
        game.CurTime = 100000;
        game.ResetKindSets();
        game.InitVars();

        Picture(form_->ImageList, 0, 33, 360, 90); // GAMEOVERTEXT
        Picture(form_->ImageList, 0, 44, 340, 64); // LEVELCOMPLETETEXT
        Picture(form_->ImageList, 0, 45, 200, 32); // LIVESLEFTTEXT
        Picture(form_->ImageList, 0, 46, 180, 32); // LIVELEFTTEXT
        Picture(form_->ImageList, 0, 47, 80, 32);  // LLDIGITS, five 16 x 32 digits
        form_->ImageList[ImageListPic::LLDIGITS].PatternWidth = 16;
        form_->ImageList[ImageListPic::LLDIGITS].PatternHeight = 32;
        for (int digit = 0; digit < 5; ++digit)
            form_->ImageList[ImageListPic::LLDIGITS].Picture.FillRect(Bounds(16 * digit, 0, 16, 32),
                                                                      DigitColour(digit + 1));
        Picture(form_->WinImagesList, 1, 60, 400, 330); // WIN_STAGECOMPLETE
        Picture(form_->PngImageCollection, 2, 0, 340, 64);
        Picture(form_->PngImageCollection, 2, 1, 200, 32);
        Picture(form_->PngImageCollection, 2, 2, 180, 32);
        for (int item = 3; item <= 7; ++item)
            Picture(form_->PngImageCollection, 2, item, 16, 32);
        Picture(form_->PngImageCollection, 2, 18, 146, 62);
        for (int item = 32; item <= 39; ++item)
            Picture(form_->PngImageCollection, 2, item, item < 36 ? 40 : 70, item < 36 ? 40 : 50);

        game.FieldSurface = std::make_unique<TSurface>(800, 600, BoardColour);
        game.FieldAreaDIB = std::make_unique<TDIB>();
        game.FieldAreaDIB->Surface.SetSize(504, 504, AreaColour);
    }

    static TPixel DigitColour(int digit) { return MakePixel(10 * digit, 250, 10 * digit); }

    static void Picture(TImageList& list, int container, int item, int w, int h) {
        list[item].Picture.SetSize(w, h, FlowPictures::Colour(container, item));
        list[item].Transparent = false;
    }

    // Main levels numbered by file order, each with one target rhomb; their own stage and level
    // fields as the game shows them.
    static std::vector<TLevelRecord> Campaign(int mains) {
        std::vector<TLevelRecord> levels;
        for (int n = 1; n <= mains; ++n) {
            TLevelRecord r;
            r.Stage = std::uint16_t((n + 4) / 5);
            r.LevelNo = std::uint16_t((n - 1) % 5 + 1);
            r.ColourSet = TByteSet::Of({RC_RED, RC_BLUE});
            r.FallSpeedFactor = 1;
            r.Board[20][15] = TGameFieldCell{0, 1, RC_RED, RT_TRG, 0};
            r.RhombsCount = 1;
            levels.push_back(r);
        }
        return levels;
    }

    // Ticks of the level-end step at a fixed clock step until the predicate holds; the ticks taken.
    template <class Until> int TickLevelEnd(Until until, std::uint32_t stepMs = 10, int limit = 100000) {
        int ticks = 0;
        while (!until() && ticks < limit) {
            game.CurTime += stepMs;
            game.CalcLevelEndDeceleration(stepMs / 1000.0);
            ++ticks;
        }
        return ticks;
    }

    bool Logged(const std::string& message) const {
        for (const std::string& line : game.ErrorLines)
            if (line.find(message) != std::string::npos) return true;
        return false;
    }
};
