/*
 * Simulates audio playback by arithmetic on a clock that the test sets. Install registers an
 * opener that creates a FakeDevice, and the device creates streams and effects that share the
 * FakeAudio object. They log their calls there and compute their state from its clock when asked,
 * so nothing runs between queries. FakeAudio keeps weak pointers to them and finds them by file
 * name for the test's questions.
 */
#include "platform/fake/AudioFake.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace audio {

namespace {

std::string FileNameOf(const SampleSource& source) {
    return std::filesystem::path(source.Name()).filename().string();
}

std::uint32_t ReadLe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Length of a RIFF WAVE file from its "fmt " and "data" chunks, or -1.
int WavLengthMs(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t byteRate = 0;
    // Chunks start after the 12-byte RIFF header, each with a four-byte tag and a four-byte size
    // ahead of its body.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = ReadLe32(&bytes[at + 4]);
        // The byte rate sits 8 bytes into the chunk body, hence at + 16.
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && at + 20 <= bytes.size())
            byteRate = ReadLe32(&bytes[at + 16]);
        // A data size of 88200 at 44100 bytes per second gives 2000 ms. Multiplying in 64 bits
        // keeps the product from overflowing.
        if (std::memcmp(&bytes[at], "data", 4) == 0 && byteRate > 0)
            return int(std::uint64_t(size) * 1000 / byteRate);
        at += 8 + size + (size & 1);
    }
    return -1;
}

} // namespace

// One fully loaded sound: a position that runs with the clock while it plays.
class FakeAudio::Stream final : public OutputStream {
  public:
    Stream(std::shared_ptr<FakeAudio> world, std::string name, int lengthMs)
        : world_(std::move(world)), name_(std::move(name)), length_(lengthMs) {}

    void Play() override {
        world_->Record(name_, "play");
        // Playing a running stream is recorded but does not restart it. A stopped one continues
        // from startPos_.
        if (IsPlaying()) return;
        playing_ = true;
        startClock_ = world_->Clock();
    }
    void Stop() override {
        world_->Record(name_, "stop");
        if (!IsPlaying()) return;
        // The position must be taken while playing_ is still true, because Position returns the
        // old startPos_ for a stopped stream.
        startPos_ = Position();
        playing_ = false;
    }
    bool IsPlaying() override {
        // The end is noticed only when someone asks. A 1000 ms stream started from 0 at clock 500
        // reports false at clock 1500 and is rewound.
        if (playing_ && !repeat_ && RunPosition() >= std::int64_t(length_)) {
            playing_ = false; // the natural end rewinds
            startPos_ = 0;
        }
        return playing_;
    }
    void SetRepeat(bool repeat) override {
        world_->Record(name_, "repeat", repeat ? 1.0f : 0.0f);
        // Without this, switching repeat off could end the stream at once: after 2300 ms a
        // repeating 1000 ms sound is at 300, but its run position is still 2300, past the end.
        if (IsPlaying()) { // keep the position across the change
            startPos_ = Position();
            startClock_ = world_->Clock();
        }
        repeat_ = repeat;
    }
    bool GetRepeat() const override { return repeat_; }
    void SetVolume(float volume) override {
        volume_ = ClampVolume(volume);
        world_->Record(name_, "volume", volume_);
    }
    float GetVolume() const override { return volume_; }
    int GetLengthMs() override { return length_; }

    const std::string& Name() const { return name_; }
    int Position() {
        if (!IsPlaying()) return startPos_;
        const std::int64_t at = RunPosition();
        // The remainder folds the passes of a repeating stream into one length; a length of 0
        // would divide by zero.
        return int(length_ > 0 ? at % length_ : 0);
    }

  private:
    std::int64_t RunPosition() const {
        // The clock difference is taken in unsigned 32 bits, so it stays right when the clock
        // wraps, and is widened before the sum.
        return std::int64_t(startPos_) + std::int64_t(world_->Clock() - startClock_);
    }

    // Keeps the fake alive as long as the stream. FakeAudio points back weakly, so there is no
    // ownership cycle.
    std::shared_ptr<FakeAudio> world_;
    std::string name_;
    int length_;
    bool playing_ = false;
    bool repeat_ = false;
    float volume_ = 1.0f;
    int startPos_ = 0;
    std::uint32_t startClock_ = 0;
};

// A sound effect: the start times of its voices.
class FakeAudio::Effect final : public SoundEffect {
  public:
    Effect(std::shared_ptr<FakeAudio> world, std::string name, int lengthMs, SoundEffectType type)
        : world_(std::move(world)), name_(std::move(name)), length_(lengthMs), type_(type) {}

    void Play() override {
        world_->Record(name_, "play");
        // A Single effect drops its earlier voice, while other types let the voices overlap.
        if (type_ == SoundEffectType::Single) starts_.clear();
        starts_.push_back(world_->Clock());
    }
    void Stop() override {
        world_->Record(name_, "stop");
        starts_.clear();
    }
    void SetVolume(float volume) override {
        volume_ = ClampVolume(volume);
        world_->Record(name_, "volume", volume_);
    }
    float GetVolume() const override { return volume_; }

    const std::string& Name() const { return name_; }
    // Counts the starts younger than the length. With length 1000 and starts at 0 and 600, clock
    // 1200 gives one voice. Finished starts stay in the list but no longer count.
    int Voices() const {
        return int(std::count_if(starts_.begin(), starts_.end(), [this](std::uint32_t start) {
            return world_->Clock() - start < std::uint32_t(length_);
        }));
    }

  private:
    std::shared_ptr<FakeAudio> world_;
    std::string name_;
    int length_;
    SoundEffectType type_;
    float volume_ = 1.0f;
    std::vector<std::uint32_t> starts_;
};

namespace {

class FakeDevice final : public Device {
  public:
    explicit FakeDevice(std::shared_ptr<FakeAudio> world) : world_(std::move(world)) {}

    OutputStreamPtr OpenSound(const SampleSourcePtr& source) override {
        const std::string name = Decodable(source);
        auto stream = std::make_shared<FakeAudio::Stream>(world_, name, world_->LengthOf(*source));
        world_->Streams.push_back(stream);
        return stream;
    }
    SoundEffectPtr OpenSoundEffect(const SampleSourcePtr& source, SoundEffectType type) override {
        const std::string name = Decodable(source);
        auto effect = std::make_shared<FakeAudio::Effect>(world_, name, world_->LengthOf(*source), type);
        world_->Effects.push_back(effect);
        return effect;
    }

  private:
    std::string Decodable(const SampleSourcePtr& source) {
        if (!source) throw AudioError("no sample source");
        std::string name = FileNameOf(*source);
        // Recorded before the decode check, so failed openings appear in Calls too.
        world_->Record(name, "open");
        if (world_->Undecodable.count(name) != 0) throw AudioError("cannot decode " + name);
        return name;
    }

    std::shared_ptr<FakeAudio> world_;
};

} // namespace

std::shared_ptr<FakeAudio> FakeAudio::Install() {
    auto fake = std::make_shared<FakeAudio>();
    // The opener holds the fake weakly, so being installed does not keep it alive. Once it is
    // gone, opening a device yields null.
    std::weak_ptr<FakeAudio> weak = fake;
    SetDeviceOpener([weak]() -> DevicePtr {
        const std::shared_ptr<FakeAudio> world = weak.lock();
        if (!world || !world->DeviceAvailable) return nullptr;
        world->Record("", "open");
        auto device = std::make_shared<FakeDevice>(world);
        world->Devices.push_back(device);
        return device;
    });
    return fake;
}

void FakeAudio::Uninstall() {
    SetDeviceOpener({});
}

int FakeAudio::LengthOf(const SampleSource& source) const {
    const auto known = LengthsMs.find(FileNameOf(source));
    if (known != LengthsMs.end()) return known->second;
    if (source.Format() == SampleFormat::Wav) {
        const int wavLength = WavLengthMs(source.Bytes());
        if (wavLength >= 0) return wavLength;
    }
    return DefaultLengthMs;
}

std::size_t FakeAudio::CountCalls(const std::string& sound, const std::string& op) const {
    return std::size_t(std::count_if(Calls.begin(), Calls.end(),
                                     [&](const Call& c) { return c.Sound == sound && c.Op == op; }));
}

namespace {
template <class T>
std::shared_ptr<T> FindLive(std::vector<std::weak_ptr<T>>& list, const std::string& sound) {
    // Expired entries are skipped but not removed. Among live objects with the same name, the one
    // opened first wins.
    for (const auto& weak : list)
        if (auto object = weak.lock(); object && object->Name() == sound) return object;
    return nullptr;
}
template <class T> int CountLive(const std::vector<std::weak_ptr<T>>& list) {
    return int(std::count_if(list.begin(), list.end(), [](const auto& weak) { return !weak.expired(); }));
}
} // namespace

bool FakeAudio::IsPlaying(const std::string& sound) {
    if (auto stream = FindLive(Streams, sound)) return stream->IsPlaying();
    if (auto effect = FindLive(Effects, sound)) return effect->Voices() > 0;
    return false;
}

int FakeAudio::Voices(const std::string& sound) {
    auto effect = FindLive(Effects, sound);
    return effect ? effect->Voices() : 0;
}

float FakeAudio::Volume(const std::string& sound) {
    if (auto stream = FindLive(Streams, sound)) return stream->GetVolume();
    if (auto effect = FindLive(Effects, sound)) return effect->GetVolume();
    // Marks a sound without a live object, as distinct from a silent one at 0.
    return -1.0f;
}

int FakeAudio::PositionMs(const std::string& sound) {
    auto stream = FindLive(Streams, sound);
    return stream ? stream->Position() : -1;
}

int FakeAudio::LiveObjects() {
    return CountLive(Streams) + CountLive(Effects);
}
int FakeAudio::LiveDevices() {
    return CountLive(Devices);
}

} // namespace audio
