// Loading the sounds that the options name: what loads, what stays silent, and that a silent
// sound is never an error.
#include "SoundFixture.h"

#include <fstream>

namespace {

// Puts small files into the Sound folder that SoundFixture has made and names them in option lines
// held in memory. The error log is on from the fixture's SetUp, so an empty log at the end of a
// test means something.
class SoundLoadingTest : public SoundFixture {
  protected:
    void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(folder / "Sound" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Only the two tags at offsets 0 and 8 are filled in. The size field between them stays zero,
    // and the content is still accepted as a sound.
    static std::vector<std::uint8_t> Wav() {
        std::vector<std::uint8_t> bytes(64, 0);
        std::memcpy(bytes.data(), "RIFF", 4);
        std::memcpy(bytes.data() + 8, "WAVE", 4);
        return bytes;
    }
    void UseOptions(std::vector<std::string> lines) {
        Common->OptionLines = std::move(lines);
        Common->OptionLinesLoaded = true;
    }
    std::vector<std::string> MusicNames() const {
        std::vector<std::string> names;
        for (const TSoundEffect& track : sound.Music)
            names.push_back(track.Name);
        return names;
    }
};

TEST_F(SoundLoadingTest, EachItemLoadsOrStaysSilentWithoutALogEntry) {
    // The size decides whether the table's duration counts as valid: this file has exactly the
    // table's size, while the next one has 1000 bytes and keeps the duration with DurationValid 0.
    WriteFile("one.xm", ModuleBytes(std::size_t(MusicTable[0].FileSize)));
    WriteFile("other.xm", ModuleBytes(1000)); // a different piece under the second item
    WriteFile("LAND.wav", Wav());
    WriteFile("broken.wav", Wav());
    WriteFile("notes.ogg", std::vector<std::uint8_t>(200, 'x'));
    WriteFile("rise.ogg", Wav()); // told by its content, not its name
    // The file has the same bytes as LAND.wav, so this entry alone makes it fail to open.
    fake->Undecodable.insert("broken.wav");
    // The paths use backslashes, and land.wav is written in another case than the file on disk,
    // yet it must be found. The third track's file does not exist, so two tracks remain.
    UseOptions({"[= Sound System =]", "BackgroundMusic1=\\Sound\\one.xm",
                "BackgroundMusic2=\\Sound\\other.xm", "BackgroundMusic3=\\Sound\\gone.xm",
                "RhombXRhomb=\\sound\\land.wav", "RhombExplosion=\\Sound\\missing.ogg",
                "BombExplosion=\\Sound\\broken.wav", "Glow=\\Sound\\notes.ogg",
                "RhombBlockMoveUp=\\Sound\\rise.ogg", "Saw=", "saw2=\\Sound\\rise.ogg"});

    sound.InitSoundSystem();

    ASSERT_EQ(MusicNames(), (std::vector<std::string>{"BackgroundMusic1", "BackgroundMusic2"}));
    EXPECT_EQ(sound.Music[0].DurationValid, 1);
    EXPECT_EQ(sound.Music[1].DurationValid, 0) << "its size is not the table's";
    EXPECT_EQ(sound.Music[1].Duration, MusicTable[1].Duration);
    EXPECT_LT(sound.CurrentTrack, sound.Music.size());
    EXPECT_FLOAT_EQ(sound.Music[1].Stream->GetVolume(), 0.6f);
    EXPECT_FALSE(sound.Music[0].Stream->GetRepeat());

    ASSERT_EQ(Effects.size(), EffectTable.size());
    // Indexed by position in EffectTable. It has seven entries, so a longer table needs more
    // entries here or the loop reads past the end.
    const std::uint8_t kinds[] = {SK_STREAM, SK_NONE, SK_NONE, SK_NONE, SK_STREAM, SK_NONE, SK_NONE};
    for (std::size_t i = 0; i < Effects.size(); ++i) {
        EXPECT_EQ(Effects[i].Name, EffectTable[i].Name);
        EXPECT_EQ(Effects[i].Kind, kinds[i]) << Effects[i].Name;
        // A silent effect holds no source, stream or effect object, and an effect with a kind
        // holds at least one of them.
        EXPECT_EQ(Effects[i].Kind == SK_NONE, !Effects[i].Source && !Effects[i].Stream && !Effects[i].Effect);
    }
    // With the effects volume at 80, the expected 0.32 is 0.8 * 0.4 and the 0.56 below is 0.8 *
    // 0.7, so the two effects do not simply share one level.
    EXPECT_NEAR(fake->Volume("LAND.wav"), 0.32f, 1e-6)
        << "volumes reach the effects loaded after a silent one";
    EXPECT_NEAR(fake->Volume("rise.ogg"), 0.56f, 1e-6);
    EXPECT_TRUE(Effects[4].Stream->GetRepeat());
    // Loading must not start the music by itself.
    EXPECT_FALSE(fake->IsPlaying("one.xm"));

    // One effect has a file that cannot be decoded and the other has no option line. Playing
    // either must pass without an error.
    sound.PlaySound("BombExplosion");
    sound.PlaySound("BombExplosion2");
    EXPECT_TRUE(Common->LastErrorMsg.empty());
    EXPECT_TRUE(Common->ErrorLines.empty());
}

// The key here has no number, unlike BackgroundMusic1 in the test above, so it adds no track.
// Starting the music and running the main loop to 2000 ms must then leave it unstarted and log
// nothing.
TEST_F(SoundLoadingTest, BuiltInOptionsNameNoTrackSoThereIsNoMusic) {
    WriteFile("bump4b.ogg", Wav());
    UseOptions(
        {"[= Sound System =]", "", "BackgroundMusic=sands-jass.it", "RhombXRhomb=\\Sound\\bump4b.ogg"});
    sound.InitSoundSystem();
    EXPECT_TRUE(sound.Music.empty());
    EXPECT_EQ(Effects[0].Kind, SK_STREAM);
    sound.Playlist.RepeatTrack = 0;
    sound.StartBackgroundMusicProcess(false);
    RunUntil(2000);
    EXPECT_EQ(sound.Playlist.MusicStarted, 0);
    EXPECT_TRUE(Common->LastErrorMsg.empty());
}

} // namespace
