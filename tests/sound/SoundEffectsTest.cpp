// The named effects: volumes with their factors, play and stop by name, stopping and resuming
// around pauses.
#include "SoundFixture.h"

namespace {

// LoadEffectTable fills the global Effects in the order of EffectTable, with sounds held by the
// fake under "name.wav". Tests then act through sound by effect name and check the fake by file
// name.
class SoundEffectsTest : public SoundFixture {
  protected:
    // The seven entries of the effect table; those named in silent keep only their name. Each
    // effect's sound lasts 1000 ms.
    void LoadEffectTable(std::initializer_list<const char*> silent = {}) {
        for (const TSoundTableEntry& row : EffectTable) {
            TSoundEffect entry;
            entry.Name = row.Name;
            Effects.push_back(entry);
            if (std::find_if(silent.begin(), silent.end(), [&](const char* s) { return entry.Name == s; }) !=
                silent.end())
                continue;
            // The reference is taken after push_back and used only within this pass, since the
            // next push_back may move the entries.
            TSoundEffect& loaded = Effects.back();
            loaded.Source = audio::SampleSource::FromBytes(WavSignature(), File(row.Name));
            if (row.Kind == SK_STREAM) {
                loaded.Stream = Device()->OpenSound(loaded.Source);
                loaded.Stream->SetRepeat(row.Loop != 0);
            } else {
                // Opened as Single, so playing the effect again restarts its one voice.
                loaded.Effect = Device()->OpenSoundEffect(loaded.Source, audio::SoundEffectType::Single);
            }
            // Set only for loaded entries; those in silent keep the default kind as well as having
            // no source, stream or effect.
            loaded.Kind = row.Kind;
        }
    }
    static std::string File(const std::string& name) { return name + ".wav"; }
    static std::vector<std::uint8_t> WavSignature() {
        // Only the RIFF and WAVE marks are filled in, enough for FromBytes to recognise the
        // format.
        std::vector<std::uint8_t> bytes(64, 0);
        std::memcpy(bytes.data(), "RIFF", 4);
        std::memcpy(bytes.data() + 8, "WAVE", 4);
        return bytes;
    }
    bool Sounding(const std::string& name) { return fake->IsPlaying(File(name)); }
};

TEST_F(SoundEffectsTest, EffectVolumeIsTheOptionTimesTheEffectsFactor) {
    // With the option at 80, a factor of 0.4 gives 0.32, 0.9 gives 0.72 and 1 gives 0.8. Glow is
    // left unloaded, and -1 is the fake's answer for a sound it does not have.
    LoadEffectTable({"Glow"});
    sound.SetSoundVolume(80);
    const struct {
        const char* name;
        float volume;
    } expected[] = {{"RhombXRhomb", 0.32f},  {"RhombExplosion", 0.64f},   {"BombExplosion", 0.72f},
                    {"Glow", -1.0f},         {"RhombBlockMoveUp", 0.56f}, {"Saw", 0.64f},
                    {"BombExplosion2", 0.8f}};
    for (const auto& e : expected)
        EXPECT_NEAR(fake->Volume(File(e.name)), e.volume, 1e-6) << e.name;
    // A name without a factor of its own plays at the plain option volume.
    EXPECT_EQ(SoundVolumeFactor("Anything else"), 1.0);

    sound.SetSoundVolume(0);
    EXPECT_EQ(fake->Volume(File("Saw")), 0.0f);
}

TEST_F(SoundEffectsTest, ByNameTakesTheFirstLoadedEntryAndPassesOverTheRest) {
    LoadEffectTable({"BombExplosion2"});
    // An unchanged number of recorded calls shows that none of the four requests below reached the
    // device.
    const std::size_t before = fake->Calls.size();
    sound.PlaySound("BombExplosion2"); // not loaded
    sound.PlaySound("saw");            // names are compared with case
    sound.PlaySound("Nothing");
    sound.StopSound("Nothing");
    EXPECT_EQ(fake->Calls.size(), before);

    sound.PlaySound("Saw");
    sound.PlaySound("BombExplosion");
    EXPECT_TRUE(Sounding("Saw"));
    EXPECT_TRUE(Sounding("BombExplosion"));
    sound.StopSound("Saw");
    EXPECT_FALSE(Sounding("Saw"));
    // Names that are unknown or not loaded are passed over without an error message.
    EXPECT_TRUE(Common->LastErrorMsg.empty());
}

TEST_F(SoundEffectsTest, StopAllThenPlayAllResumesOnlyTheStreamsThatWerePlaying) {
    LoadEffectTable();
    SetTime(0);
    sound.PlaySound("Saw");           // looping stream
    sound.PlaySound("RhombXRhomb");   // stream that ends at 1000 ms
    sound.PlaySound("BombExplosion"); // single effect, still sounding
    SetTime(500);
    sound.PlaySound("RhombExplosion"); // stream, still sounding at 1200 ms
    // By now RhombXRhomb has ended at 1000 by itself, while RhombExplosion, begun at 500, stands
    // at 700 and Saw is looping. Only streams playing at this moment are marked to resume.
    SetTime(1200);
    sound.StopAllSounds();
    for (const char* name : {"Saw", "RhombXRhomb", "BombExplosion", "RhombExplosion"})
        EXPECT_FALSE(Sounding(name)) << name;

    // The long gap shows that time spent stopped does not count: RhombExplosion is still at 700
    // when it resumes.
    SetTime(9000);
    sound.PlayAllSounds();
    const struct {
        const char* name;
        bool resumed;
    } expected[] = {{"Saw", true},          {"RhombExplosion", true},
                    {"RhombXRhomb", false}, {"BombExplosion", false},
                    {"Glow", false},        {"RhombBlockMoveUp", false}};
    for (const auto& e : expected)
        EXPECT_EQ(Sounding(e.name), e.resumed) << e.name;
    EXPECT_EQ(fake->PositionMs(File("RhombExplosion")), 700) << "resumed where it stopped";

    // The flags are set afresh by every StopAllSounds: a second one in a row forgets them.
    sound.StopAllSounds();
    // This call finds Saw already stopped and so clears its mark, which leaves PlayAllSounds
    // nothing to resume.
    sound.StopAllSounds();
    sound.PlayAllSounds();
    EXPECT_FALSE(Sounding("Saw"));
}

TEST_F(SoundEffectsTest, NoDeviceGivesASilentGame) {
    // Must be set before InitSoundSystem, which is where the device is opened.
    fake->DeviceAvailable = false;
    sound.InitSoundSystem();
    EXPECT_EQ(AudioDevice, nullptr);
    EXPECT_TRUE(sound.Music.empty());
    EXPECT_TRUE(Effects.empty());
    // From here on, each call has to cope with empty lists and no device, as the game makes them
    // without asking whether there is sound.
    sound.StartBackgroundMusicProcess(false);
    sound.PlaySound("Saw");
    sound.StopAllSounds();
    sound.PlayAllSounds();
    sound.SetMusicVolume(50);
    sound.SetSoundVolume(50);
    RunUntil(1000);
    EXPECT_EQ(sound.Playlist.MusicStarted, 0);
    EXPECT_TRUE(fake->Calls.empty());
    // The failed start is still the last message, so none of the calls after it reported an error
    // of its own.
    EXPECT_EQ(Common->LastErrorMsg, "InitSoundSystem");
}

TEST_F(SoundEffectsTest, FreeResourcesDropsEveryObjectAndLeavesTheListsInert) {
    LoadEffectTable();
    AddTrack("One", 1000, 230000, true);
    sound.StartBackgroundMusicProcess(false);
    sound.PlaySound("Saw");
    sound.FreeResources();
    EXPECT_EQ(AudioDevice, nullptr);
    // No live object means that no stream, effect or track entry still holds on to its sound after
    // the device is gone.
    EXPECT_EQ(fake->LiveObjects(), 0);
    EXPECT_EQ(fake->LiveDevices(), 0);
    // The entries stay in the list without their objects, so later calls by name find nothing to
    // play or stop and neither reach the device nor report an error.
    EXPECT_EQ(Effects.size(), EffectTable.size());
    const std::size_t before = fake->Calls.size();
    sound.StopAllSounds();
    sound.PlaySound("Saw");
    sound.PlayBackgroundMusic("One");
    EXPECT_EQ(fake->Calls.size(), before);
    EXPECT_TRUE(Common->LastErrorMsg.empty());
}

} // namespace
