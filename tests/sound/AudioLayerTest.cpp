// The audio layer's own rules: format detection by content and the stream and effect semantics
// that every backend keeps, checked on the fake backend.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Audio.h"
#include "platform/fake/AudioFake.h"

using audio::SampleFormat;

namespace {

// The buffer is zero apart from the tag, which is copied without its terminator. Callers keep
// offset plus tag length within size: the four letters at 1080 end at 1084 of 2000 bytes.
std::vector<std::uint8_t> BytesWith(std::size_t size, std::size_t offset, const char* tag) {
    std::vector<std::uint8_t> bytes(size, 0);
    std::memcpy(bytes.data() + offset, tag, std::strlen(tag));
    return bytes;
}

// An Ogg page header has 27 fixed bytes, then one length byte per segment. With the single segment
// declared at byte 26, the packet starts at 27 + 1 = 28, where the codec's own signature is looked
// for.
std::vector<std::uint8_t> OggFirstPage(const char* packet) {
    std::vector<std::uint8_t> bytes = BytesWith(64, 0, "OggS");
    bytes[26] = 1; // one segment
    std::memcpy(bytes.data() + 28, packet, std::strlen(packet));
    return bytes;
}

// A RIFF WAVE file of 8-bit mono samples at 1000 Hz: one byte per millisecond.
std::vector<std::uint8_t> WavOfMs(std::uint32_t ms) {
    // The header takes 44 bytes and the samples one byte per millisecond, so WavOfMs(400) gives
    // 444 bytes.
    std::vector<std::uint8_t> bytes = BytesWith(44 + ms, 0, "RIFF");
    // Eight letters fill two fields at once: the form type at byte 8 and the name of the format
    // chunk at byte 12.
    std::memcpy(&bytes[8], "WAVEfmt ", 8);
    // Size of the format chunk that follows, in bytes.
    bytes[16] = 16;
    bytes[20] = 1;                   // PCM
    bytes[22] = 1;                   // mono
    // The rate is stored low byte first: 0x03E8 = 3 * 256 + 232 = 1000.
    bytes[24] = 0xE8, bytes[25] = 3; // 1000 Hz
    bytes[28] = 0xE8, bytes[29] = 3; // 1000 bytes a second
    bytes[32] = 1;
    bytes[34] = 8;
    std::memcpy(&bytes[36], "data", 4);
    // The data size also goes low byte first: 400 is 0x190, so bytes 40 to 43 become 0x90, 0x01,
    // 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes[40 + std::size_t(i)] = std::uint8_t(ms >> (8 * i));
    return bytes;
}

} // namespace

TEST(AudioFormat, IsRecognisedByContentAlone) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        SampleFormat expected;
    };
    // Each module buffer is long enough to reach its tag, which sits at byte 0, 44 or 1080
    // depending on the kind.
    const Case cases[] = {
        {"wav", WavOfMs(5), SampleFormat::Wav},
        {"riff that is no wave", BytesWith(64, 0, "RIFF\0\0\0\0AVI "), SampleFormat::Unknown},
        {"ogg vorbis", OggFirstPage("\x01vorbis"), SampleFormat::OggVorbis},
        {"ogg opus", OggFirstPage("OpusHead"), SampleFormat::OggOpus},
        {"ogg of another codec",
         OggFirstPage("\x7F"
                      "FLAC"),
         SampleFormat::Unknown},
        {"flac", BytesWith(64, 0, "fLaC"), SampleFormat::Flac},
        {"mp3 with tag", BytesWith(64, 0, "ID3"), SampleFormat::Mp3},
        {"xm module", BytesWith(400, 0, "Extended Module: "), SampleFormat::Module},
        {"it module", BytesWith(400, 0, "IMPM"), SampleFormat::Module},
        {"s3m module", BytesWith(400, 44, "SCRM"), SampleFormat::Module},
        {"protracker module", BytesWith(2000, 1080, "M.K."), SampleFormat::Module},
        {"eight-channel module", BytesWith(2000, 1080, "8CHN"), SampleFormat::Module},
        {"text", BytesWith(64, 0, "BackgroundMusic1=music.xm"), SampleFormat::Unknown},
        {"too short for its tag", BytesWith(3, 0, "RIF"), SampleFormat::Unknown},
        {"empty", {}, SampleFormat::Unknown},
    };
    // The empty case may pass a null pointer with length 0, so detection has to look at the length
    // before it reads.
    for (const Case& c : cases)
        EXPECT_EQ(audio::DetectSampleFormat(c.bytes.data(), c.bytes.size()), c.expected) << c.what;
    // The name ends in .ogg, yet unrecognised content gives no source at all.
    EXPECT_EQ(audio::SampleSource::FromBytes(BytesWith(64, 0, "hello"), "x.ogg"), nullptr);
}

// Install comes before OpenDevice, so the device under test belongs to the fake. Tests move time
// themselves with SetClock, and sounds are looked up in the fake by the name given to Wav.
class FakeAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake = audio::FakeAudio::Install();
        device = audio::OpenDevice();
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override { audio::FakeAudio::Uninstall(); }

    audio::SampleSourcePtr Wav(const char* name, std::uint32_t ms) {
        return audio::SampleSource::FromBytes(WavOfMs(ms), name);
    }

    std::shared_ptr<audio::FakeAudio> fake;
    audio::DevicePtr device;
};

TEST_F(FakeAudioTest, StreamPausesAtItsPositionAndRewindsAtItsEnd) {
    audio::OutputStreamPtr stream = device->OpenSound(Wav("land.wav", 400));
    EXPECT_EQ(stream->GetLengthMs(), 400);
    stream->Play();
    fake->SetClock(100);
    stream->Stop();
    EXPECT_FALSE(stream->IsPlaying());
    fake->SetClock(5000);
    EXPECT_EQ(fake->PositionMs("land.wav"), 100) << "a stopped stream keeps its place";
    stream->Play();
    // The position was 100 when play resumed at 5000, so 250 ms later it is 350, and the 400 ms
    // sound ends at 5300.
    stream->Play(); // a playing stream goes on
    fake->SetClock(5250);
    EXPECT_EQ(fake->PositionMs("land.wav"), 350);
    fake->SetClock(5300);
    EXPECT_FALSE(stream->IsPlaying()) << "the natural end stops it";
    EXPECT_EQ(fake->PositionMs("land.wav"), 0) << "and rewinds it";
    stream->Play();
    EXPECT_TRUE(stream->IsPlaying());
}

TEST_F(FakeAudioTest, RepeatingStreamWrapsAround) {
    audio::OutputStreamPtr stream = device->OpenSound(Wav("saw.wav", 300));
    stream->SetRepeat(true);
    stream->Play();
    // Three whole passes of 300 ms fit into 1000 ms, which leaves the position at 100.
    fake->SetClock(1000);
    EXPECT_TRUE(stream->IsPlaying());
    EXPECT_EQ(fake->PositionMs("saw.wav"), 100);
}

TEST_F(FakeAudioTest, SingleEffectRestartsAndMultipleEffectAddsVoices) {
    audio::SoundEffectPtr single =
        device->OpenSoundEffect(Wav("bomb.wav", 500), audio::SoundEffectType::Single);
    audio::SoundEffectPtr multiple =
        device->OpenSoundEffect(Wav("glow.wav", 500), audio::SoundEffectType::Multiple);
    // The multiple effect gets voices that end at 500, 600 and 700 ms, so just the last one is
    // left at 650. The single effect has one voice, restarted at 200 and due to end at 700.
    for (std::uint32_t t : {0u, 100u, 200u}) {
        fake->SetClock(t);
        single->Play();
        multiple->Play();
    }
    EXPECT_EQ(fake->Voices("bomb.wav"), 1);
    EXPECT_EQ(fake->Voices("glow.wav"), 3);
    fake->SetClock(650);
    EXPECT_EQ(fake->Voices("bomb.wav"), 1) << "restarted at 200 ms, so still sounding";
    EXPECT_EQ(fake->Voices("glow.wav"), 1);
    multiple->Stop();
    EXPECT_EQ(fake->Voices("glow.wav"), 0);
}

TEST_F(FakeAudioTest, VolumesAreClampedToTheUnitRange) {
    audio::OutputStreamPtr stream = device->OpenSound(Wav("a.wav", 10));
    // Each pair holds the volume asked for and the volume kept: one above the range, one below it,
    // and one inside it that must pass unchanged.
    for (auto [asked, kept] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}}) {
        stream->SetVolume(asked);
        EXPECT_FLOAT_EQ(stream->GetVolume(), kept);
    }
}

TEST_F(FakeAudioTest, NoDeviceAndUndecodableSounds) {
    // The bytes form a proper WAV file; the failure comes from the name being in this set. A sound
    // that fails to open throws, while a missing device gives null.
    fake->Undecodable.insert("broken.wav");
    EXPECT_THROW(device->OpenSound(Wav("broken.wav", 10)), audio::AudioError);
    fake->DeviceAvailable = false;
    EXPECT_EQ(audio::OpenDevice(), nullptr);
}
