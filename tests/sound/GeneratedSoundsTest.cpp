// The sounds and music the build generates, opened through SDL2_mixer (dummy audio driver).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/CommonUnit.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "sound/SoundUnit.h"
#include "support/GameGlobals.h"
#include "tools/soundgen/SoundCatalogue.h"

namespace {

// Catalogue values have the form "\Sound\saw2.ogg", so they go through ResolvePath against the
// program folder instead of being appended to it directly.
std::string ProgramFile(const char* value) {
    return ResolvePath(std::string(VELTRIX_PROGRAM_DIR) + "/", value);
}

// A skip in SetUp keeps the test body from running, so the tests use device without checking it
// for null.
class GeneratedSoundsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Never the machine's sound card: SDL's silent driver, unless the run chose one itself.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Clears any device opener set earlier in the process, which has to happen before
        // OpenDevice.
        audio::SetDeviceOpener({});
        device = audio::OpenDevice();
        if (!device) GTEST_SKIP() << "no SDL audio device, not even the dummy one";
    }
    audio::DevicePtr device;
};

TEST_F(GeneratedSoundsTest, EveryFileOpensWithItsFormatAndLasts) {
    struct Expectation {
        // This is a reference into the catalogue, not a copy, so the loops that fill the vector
        // must also iterate by reference; a loop copy would leave it dangling.
        const soundgen::GeneratedSound& sound;
        audio::SampleFormat format;
        int toleranceMs;
    };
    std::vector<Expectation> all;
    for (const auto& s : soundgen::GeneratedEffects) {
        const bool wav = std::filesystem::path(s.File).extension() == ".wav";
        // Effects may differ from their stated length by 2 ms, music modules by 20 ms.
        all.push_back({s, wav ? audio::SampleFormat::Wav : audio::SampleFormat::OggVorbis, 2});
    }
    for (const auto& s : soundgen::GeneratedMusic)
        all.push_back({s, audio::SampleFormat::Module, 20});

    for (const Expectation& e : all) {
        SCOPED_TRACE(e.sound.File);
        // The trace names the file in a failure. A file that cannot be opened ends the whole test,
        // since the checks after it need the source.
        const audio::SampleSourcePtr source = audio::SampleSource::Open(ProgramFile(e.sound.File));
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->Format(), e.format);
        const audio::OutputStreamPtr stream = device->OpenSound(source);
        EXPECT_NEAR(stream->GetLengthMs(), e.sound.LengthMs, e.toleranceMs);
    }
}

TEST_F(GeneratedSoundsTest, MusicFilesHaveTheSizesThatMakeTheirLengthKnown) {
    // Rows are paired by index, so GeneratedMusic and MusicTable must keep the same order. Lengths
    // and sizes must match exactly: generated music that changes size needs a new FileSize in its
    // MusicTable row.
    for (std::size_t i = 0; i < MusicTable.size(); ++i) {
        EXPECT_STREQ(soundgen::GeneratedMusic[i].Item, MusicTable[i].Name);
        EXPECT_EQ(soundgen::GeneratedMusic[i].LengthMs, MusicTable[i].Duration);
        EXPECT_EQ(FileSize(ProgramFile(soundgen::GeneratedMusic[i].File)), MusicTable[i].FileSize)
            << soundgen::GeneratedMusic[i].File;
    }
}

TEST_F(GeneratedSoundsTest, EveryEffectOpensAsTheKindItIsPlayedAs) {
    // Catalogue and EffectTable are paired by index here too, and the name check catches a row
    // moved in just one of them.
    for (std::size_t i = 0; i < EffectTable.size(); ++i) {
        SCOPED_TRACE(EffectTable[i].Name);
        EXPECT_STREQ(soundgen::GeneratedEffects[i].Item, EffectTable[i].Name);
        const audio::SampleSourcePtr source =
            audio::SampleSource::Open(ProgramFile(soundgen::GeneratedEffects[i].File));
        ASSERT_NE(source, nullptr);
        // The kind decides which open call is tried, because a stream and an effect are different
        // objects of the device.
        if (EffectTable[i].Kind == SK_STREAM)
            EXPECT_NE(device->OpenSound(source), nullptr);
        else
            EXPECT_NE(device->OpenSoundEffect(source, audio::SoundEffectType::Single), nullptr);
    }
}

TEST_F(GeneratedSoundsTest, StreamsPauseAndResumeOnTheirChannelsAndTheMusicVoice) {
    // One sampled effect and one module, so that both the mixer's channels and its separate music
    // voice are put through the same steps.
    for (const char* file : {"\\Sound\\saw2.ogg", "\\Sound\\ember.xm"}) {
        SCOPED_TRACE(file);
        const audio::OutputStreamPtr stream = device->OpenSound(audio::SampleSource::Open(ProgramFile(file)));
        // With repeat on, the sound cannot reach its natural end between Play and the checks, so
        // only Stop can silence it.
        stream->SetRepeat(true);
        EXPECT_FALSE(stream->IsPlaying());
        stream->Play();
        EXPECT_TRUE(stream->IsPlaying());
        stream->Stop();
        EXPECT_FALSE(stream->IsPlaying()) << "a paused voice is not playing";
        stream->Play();
        EXPECT_TRUE(stream->IsPlaying());
        stream->Stop();
    }
}

// The whole chain as the game runs it: the options, the path resolver, SDL2_mixer's decoders.
TEST_F(GeneratedSoundsTest, TheProgramFolderLoadsEveryEffectAndTrack) {
    ASSERT_TRUE(FileExists(std::string(VELTRIX_PROGRAM_DIR) + "/config.txt"))
        << "the build writes config.txt";
    // Declared before globals, which is given its address, so it is also destroyed after it.
    TCommon common;
    TGameGlobals globals(&common, std::string(VELTRIX_PROGRAM_DIR) + "/");
    // The options must be loaded before InitSoundSystem, as config.txt holds the file of each
    // sound.
    common.LoadGameOptions();
    // Lets go of the fixture's own device before the sound system opens one.
    device.reset();
    TSoundSystem sound;
    sound.InitSoundSystem();
    ASSERT_EQ(sound.Music.size(), MusicTable.size());
    for (const TSoundEffect& track : sound.Music)
        EXPECT_EQ(track.DurationValid, 1) << track.Name;
    ASSERT_EQ(Effects.size(), EffectTable.size());
    for (std::size_t i = 0; i < Effects.size(); ++i)
        EXPECT_EQ(Effects[i].Kind, EffectTable[i].Kind) << Effects[i].Name;
    sound.StartBackgroundMusicProcess(false);
    EXPECT_TRUE(sound.Music[sound.CurrentTrack].Stream->IsPlaying());
    sound.FreeResources();
    // FreeResources drops the sound objects but keeps the entries of this global list, so they are
    // removed here before another test can meet them.
    Effects.clear();
}

TEST_F(GeneratedSoundsTest, ConfigNamesEveryGeneratedSound) {
    const std::string config = std::string(VELTRIX_PROGRAM_DIR) + "/config.txt";
    ASSERT_TRUE(FileExists(config)) << "the build writes config.txt into the program folder";
    const std::vector<std::string> lines = ReadTextLines(config);
    // The whole line must equal "Item=File", so a space around the sign or a different case counts
    // as missing. The order of the lines does not matter.
    auto names = [&](const soundgen::GeneratedSound& s) {
        return std::find(lines.begin(), lines.end(), std::string(s.Item) + "=" + s.File) != lines.end();
    };
    for (const auto& s : soundgen::GeneratedEffects)
        EXPECT_TRUE(names(s)) << s.Item;
    for (const auto& s : soundgen::GeneratedMusic)
        EXPECT_TRUE(names(s)) << s.Item;
}

} // namespace
