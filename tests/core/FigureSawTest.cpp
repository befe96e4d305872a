// The saw of a super rhomb sounds only while that rhomb is really in play.
#include <cstring>

#include "sound/SoundFixture.h"
#include "support/BoardText.h"

namespace {

// Builds one looping sound named Saw and a level whose figures are V shapes led by a super rhomb,
// so that a figure made at random still has a known outcome.
class FigureSaw : public SoundFixture {
  protected:
    void SetUp() override {
        SoundFixture::SetUp();
        TSoundEffect saw;
        saw.Name = "Saw";
        // Only the RIFF and WAVE tags of the header are filled in and the rest stays zero. The
        // tests ask whether the sound is playing, not what it holds.
        std::vector<std::uint8_t> wav(64, 0);
        std::memcpy(wav.data(), "RIFF", 4);
        std::memcpy(wav.data() + 8, "WAVE", 4);
        // The game plays and stops the effect as Saw, while the fake device is asked about it as
        // Saw.wav.
        saw.Source = audio::SampleSource::FromBytes(wav, "Saw.wav");
        saw.Stream = Device()->OpenSound(saw.Source);
        // A repeating stream does not run out by itself, so silence in a test means that something
        // stopped it.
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
        // The global pointer refers to a member of this fixture and must be cleared before the
        // base class takes the sound down.
        SoundSys = nullptr;
        SoundFixture::TearDown();
    }
};

TEST_F(FigureSaw, SoundsForASuperRhombThatEnters) {
    ASSERT_TRUE(Common->CreateRandomFallFigure());
    EXPECT_EQ(Common->FallFigure.Cell(3, 3).Kind, RT_SUPER);
    EXPECT_TRUE(fake->IsPlaying("Saw.wav"));
}

// What becomes of a saw that is sounding, by what happens to the super rhomb or its disk.
TEST_F(FigureSaw, StopsWhenItsSourceGoesAwayAndOnlyThen) {
    enum class TEvent { DiskSinks, DiskLeavesBelow, LevelReset, HelpDiskStartsAgain };
    const struct {
        const char* name;
        TEvent event;
        bool sounding;
    } cases[] = {
        {"a disk still sinking", TEvent::DiskSinks, true},
        {"the disk leaves below the board", TEvent::DiskLeavesBelow, false},
        {"the per-level reset while the disk sinks", TEvent::LevelReset, false},
        {"the help page's disk starting again", TEvent::HelpDiskStartsAgain, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCommon& g = *Common;
        // The cases share one game, so a disk left sinking by the first would otherwise still be
        // in the list for the next.
        g.SuperRhombEffects.clear();
        g.SuperRhombCount = 0;
        SoundSys->PlaySound("Saw");
        ASSERT_TRUE(fake->IsPlaying("Saw.wav"));
        g.AddEffect(g.SuperRhombEffects, ET_SUPERDISK, {15, 9}, {0, 0}, 0, 0, "");
        TEffectRecord& disk = g.SuperRhombEffects.back();
        disk.Started = 1;
        if (c.event == TEvent::HelpDiskStartsAgain) disk.Mode = EM_HELP;
        const bool through = c.event == TEvent::DiskLeavesBelow || c.event == TEvent::HelpDiskStartsAgain;
        // A step is 169 x 0.05 = 8.45 px. Up to 100 px that makes 12 steps, with the disk still on
        // its way; up to 600 px it makes 72, well past the 62nd step, which crosses 522. The loop
        // also ends once the list is empty.
        const double sunk = through ? 600 : 100; // px; the disk leaves after 522
        for (double frame = 0; frame < sunk && !g.SuperRhombEffects.empty(); frame += 169 * 0.05)
            g.CalcSuperRhombEffects(0.05);
        if (c.event == TEvent::LevelReset) g.InitVars();
        EXPECT_EQ(fake->IsPlaying("Saw.wav"), c.sounding);
        // Silences the cases that end with the saw sounding, so that the check at the start of the
        // next case depends on its own PlaySound.
        SoundSys->StopSound("Saw");
    }
}

TEST_F(FigureSaw, StaysSilentForASuperRhombThatCannotEnter) {
    // The V enters with its top at (2, 15), and this rhomb stands two rows below it in the same
    // column.
    BoardText::Paint(*Common, 4, 15, "b");
    EXPECT_FALSE(Common->CreateRandomFallFigure());
    EXPECT_EQ(Common->Cell(2, 15).RombT, RT_SUPER); // written into the board, never in play
    EXPECT_FALSE(fake->IsPlaying("Saw.wav"));
}

TEST_F(FigureSaw, StopsWhenAProtectorShootsTheSuperRhombOutOfTheFigure) {
    ASSERT_TRUE(Common->CreateRandomFallFigure());
    ASSERT_EQ(Common->FallFigure.Cell(3, 3).Kind, RT_SUPER);
    // The arguments are grid row and column: (4, 2) is the left arm of the V and (3, 3) its top,
    // the super rhomb. The arm at (4, 4) is the one left at the end.
    Common->ShootFigureRhomb(4, 2);
    EXPECT_TRUE(fake->IsPlaying("Saw.wav")) << "an ordinary rhomb shot away";
    Common->ShootFigureRhomb(3, 3);
    EXPECT_FALSE(fake->IsPlaying("Saw.wav"));
    EXPECT_EQ(Common->FallFigure.RhombCount, 1);
    EXPECT_EQ(Common->FallFigure.Active, 1) << "the last rhomb falls on";
}

} // namespace
