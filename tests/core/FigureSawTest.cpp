// The saw of a super rhomb sounds only while that rhomb is really in play.
#include <cstring>

#include "sound/SoundFixture.h"
#include "support/BoardText.h"

namespace {

class FigureSaw : public SoundFixture {
  protected:
    void SetUp() override {
        SoundFixture::SetUp();
        TSoundEffect saw;
        saw.Name = "Saw";
        std::vector<std::uint8_t> wav(64, 0);
        std::memcpy(wav.data(), "RIFF", 4);
        std::memcpy(wav.data() + 8, "WAVE", 4);
        saw.Source = audio::SampleSource::FromBytes(wav, "Saw.wav");
        saw.Stream = Device()->OpenSound(saw.Source);
        saw.Stream->SetRepeat(true);
        saw.Kind = SK_STREAM;
        Effects.push_back(saw);
        SoundSys = &sound;

        TCommon& g = *Common;
        g.InitGameFieldCells();
        g.CellWidth = g.CellHeight = 18;
        g.SpeedFactor = 1;
        g.Level.FallSpeedFactor = 1;
        g.Level.Type1Percent = 100; // V figures only
        g.Level.BombPercent = -1;
        g.Level.SuperPercent = 100; // the first rhomb is a super rhomb
        g.Level.ColourSet = g.LevelColourSet = TByteSet::Of({RC_RED, RC_BLUE});
    }
    void TearDown() override {
        SoundSys = nullptr;
        SoundFixture::TearDown();
    }
};

TEST_F(FigureSaw, SoundsForASuperRhombThatEnters) {
    ASSERT_TRUE(Common->CreateRandomFallFigure());
    EXPECT_EQ(Common->FallFigure.Cell(3, 3).Kind, RT_SUPER);
    EXPECT_TRUE(fake->IsPlaying("Saw.wav"));
}

TEST_F(FigureSaw, StaysSilentForASuperRhombThatCannotEnter) {
    BoardText::Paint(*Common, 4, 15, "b");
    EXPECT_FALSE(Common->CreateRandomFallFigure());
    EXPECT_EQ(Common->Cell(2, 15).RombT, RT_SUPER); // written into the board, never in play
    EXPECT_FALSE(fake->IsPlaying("Saw.wav"));
}

TEST_F(FigureSaw, StopsWhenAProtectorShootsTheSuperRhombOutOfTheFigure) {
    ASSERT_TRUE(Common->CreateRandomFallFigure());
    ASSERT_EQ(Common->FallFigure.Cell(3, 3).Kind, RT_SUPER);
    Common->ShootFigureRhomb(4, 2);
    EXPECT_TRUE(fake->IsPlaying("Saw.wav")) << "an ordinary rhomb shot away";
    Common->ShootFigureRhomb(3, 3);
    EXPECT_FALSE(fake->IsPlaying("Saw.wav"));
    EXPECT_EQ(Common->FallFigure.RhombCount, 1);
    EXPECT_EQ(Common->FallFigure.Active, 1) << "the last rhomb falls on";
}

} // namespace
