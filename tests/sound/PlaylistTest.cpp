// The background-music playlist on the fake clock: fades, repeats and the moves to the next track.
#include "SoundFixture.h"

#include <algorithm>

namespace {

// Tests add tracks, start the playlist and move the fake clock with RunUntil, then read the
// playlist's state and the calls the fake recorded. Times are in milliseconds.
class PlaylistTest : public SoundFixture {
  protected:
    // Starts the playlist at the first track, as the main menu does.
    void StartFirstTrack(bool repeat) {
        // Track and repeat flag are set before the start call, which begins with whatever
        // CurrentTrack names.
        sound.CurrentTrack = 0;
        sound.Playlist.RepeatTrack = repeat ? 1 : 0;
        sound.StartBackgroundMusicProcess(repeat);
    }
};

// A track of known length fades over (at most) its last ten seconds with one volume call per
// step of the rounded reduction, then the next track starts at full volume.
class PlaylistFadeTest : public PlaylistTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlaylistFadeTest, KnownLengthTrackFadesOutOverItsLastTenSeconds) {
    const int volume = GetParam();
    Common->MusicVolume = std::uint8_t(volume);
    // The sound itself lasts 240000 ms but the track's known length is 230000. The move at 230000
    // therefore comes from the known length, as the stream would still be playing.
    AddTrack("One", 240000, 230000, true);
    AddTrack("Two", 240000, 230000, true);
    StartFirstTrack(false);
    EXPECT_TRUE(Playing("One"));
    EXPECT_FLOAT_EQ(VolumeOf("One"), float(volume) / 100.0f);

    RunUntil(219000);
    // Counting from here leaves the volume set at the start out of the fade's calls.
    const std::size_t beforeFade = fake->Calls.size();
    EXPECT_EQ(sound.Playlist.FadingOut, 0);
    // Ten seconds before 230000 is 220000; the extra 300 ms leave room for the next check to
    // notice it.
    RunUntil(220300);
    EXPECT_EQ(sound.Playlist.FadingOut, 1) << "the fade begins within one check of ten seconds left";
    RunUntil(229990);
    const std::vector<float> fade = VolumeCalls("One", beforeFade);
    // A volume of 60 can fall through at most 61 values, 60 to 0, so more calls would mean the
    // same step was sent twice.
    EXPECT_LE(fade.size(), std::size_t(volume + 1));
    // Read backwards, the volumes must be in rising order; equal neighbours would pass.
    EXPECT_TRUE(std::is_sorted(fade.rbegin(), fade.rend())) << "the volume only falls";
    // At volume 0 there is nothing to reduce, so no minimum number of calls is asked for.
    if (volume > 0) {
        EXPECT_GE(fade.size(), std::size_t(volume / 2));
        EXPECT_LE(VolumeOf("One"), 0.02f) << "nearly silent just before the end";
    }
    EXPECT_TRUE(Playing("One"));
    EXPECT_EQ(sound.CurrentTrack, 0);

    RunUntil(230010);
    EXPECT_FALSE(Playing("One"));
    EXPECT_EQ(sound.CurrentTrack, 1);
    EXPECT_TRUE(Playing("Two"));
    EXPECT_FLOAT_EQ(VolumeOf("Two"), float(volume) / 100.0f);
    // The end is counted from 230000 and gives 460000, even though the clock is already past that
    // moment, so lateness does not add up from track to track.
    EXPECT_EQ(sound.Playlist.TrackEndTime, 230000u + 230000u)
        << "it started the moment the first one's time was up";
}

// Besides two ordinary volumes, 7 gives a fade of very few steps and 0 one with none to make.
INSTANTIATE_TEST_SUITE_P(MusicVolumes, PlaylistFadeTest, ::testing::Values(60, 100, 7, 0));

TEST_F(PlaylistTest, RepeatedTrackFadesOnlyAtTheEndOfItsSecondPass) {
    AddTrack("One", 230000, 230000, true);
    AddTrack("Two", 230000, 230000, true);
    StartFirstTrack(true);
    EXPECT_TRUE(sound.Music[0].Stream->GetRepeat());
    const std::size_t started = fake->Calls.size();

    // Two passes of 230000 end at 460000, so the fade is not due before 450000.
    RunUntil(450000);
    EXPECT_TRUE(VolumeCalls("One", started).empty())
        << "full volume through the first pass and most of the second";
    EXPECT_EQ(sound.Playlist.PlayCount, 1);
    EXPECT_TRUE(Playing("One"));

    RunUntil(459990);
    EXPECT_FALSE(VolumeCalls("One", started).empty());
    EXPECT_LE(VolumeOf("One"), 0.02f);
    EXPECT_EQ(sound.CurrentTrack, 0);
    RunUntil(460310);
    EXPECT_EQ(sound.CurrentTrack, 1);
    EXPECT_FALSE(Playing("One"));
    EXPECT_TRUE(Playing("Two"));
}

TEST_F(PlaylistTest, TrackOfUnknownLengthPlaysToItsEndAndMovesOnWithinACheck) {
    // With the length marked as not known, the 230000 is not used: the track ends with its sound
    // at 50000, and the next check moves on.
    AddTrack("One", 50000, 230000, false);
    AddTrack("Two", 240000, 230000, true);
    StartFirstTrack(false);
    const std::size_t started = fake->Calls.size();
    RunUntil(49990);
    EXPECT_TRUE(VolumeCalls("One", started).empty()) << "never faded";
    EXPECT_EQ(sound.CurrentTrack, 0);
    RunUntil(50300);
    EXPECT_EQ(sound.CurrentTrack, 1);
    EXPECT_TRUE(Playing("Two"));
    EXPECT_FALSE(sound.Music[1].Stream->GetRepeat());
}

TEST_F(PlaylistTest, OneTrackFollowsItself) {
    AddTrack("Only", 130000, 130000, true);
    StartFirstTrack(false);
    // The move to the next track comes back to the only one, which is played again at the full 0.6
    // and not at the level its fade ended on.
    RunUntil(130300);
    EXPECT_EQ(sound.CurrentTrack, 0);
    EXPECT_TRUE(Playing("Only"));
    EXPECT_FLOAT_EQ(VolumeOf("Only"), 0.6f);
    EXPECT_GE(fake->CountCalls("Only.xm", "play"), 2u);
    EXPECT_GE(sound.Playlist.TrackEndTime, 130000u + 130000u);
}

TEST_F(PlaylistTest, VolumeChangedDuringAFadeIsTheBaseOfTheNextStep) {
    AddTrack("One", 240000, 230000, true);
    AddTrack("Two", 240000, 230000, true);
    StartFirstTrack(false);
    RunUntil(225000); // about half-way through the fade
    // The option and the tracks' volume are both set. At 225100, 4.9 of the 10 fade seconds are
    // left, so the next step gives about 100 * 0.49, close to 0.5.
    Common->MusicVolume = 100;
    sound.SetMusicVolume(100); // as the options window does
    EXPECT_FLOAT_EQ(VolumeOf("Two"), 1.0f) << "every track takes the new volume";
    RunUntil(225100);
    EXPECT_NEAR(VolumeOf("One"), 0.5f, 0.03f);
}

TEST_F(PlaylistTest, NothingHappensWithoutMusicOrBeforeTheStart) {
    // Starting with an empty list leaves MusicStarted at 0, so the track added afterwards does not
    // begin by itself.
    sound.StartBackgroundMusicProcess(false);
    RunUntil(1000);
    EXPECT_EQ(sound.Playlist.MusicStarted, 0);

    AddTrack("One", 50000, 230000, false);
    RunUntil(60000);
    EXPECT_FALSE(Playing("One")) << "the playlist has not been started";
    EXPECT_EQ(fake->CountCalls("One.xm", "play"), 0u);
}

TEST_F(PlaylistTest, ShellStopLeavesThePlaylistTimingRunning) {
    AddTrack("One", 240000, 230000, true);
    AddTrack("Two", 240000, 230000, true);
    StartFirstTrack(false);
    RunUntil(100000);
    sound.StopBackgroundMusic("One");
    RunUntil(150000);
    // By 230000 the track has sounded for only 180000 ms because of the 50000 ms stop, yet the
    // playlist still moves on at that time.
    sound.PlayBackgroundMusic("One");
    EXPECT_EQ(fake->PositionMs("One.xm"), 100000) << "the track goes on where it stopped";
    RunUntil(230300);
    EXPECT_EQ(sound.CurrentTrack, 1) << "while its end stays where the clock put it";
}

} // namespace
