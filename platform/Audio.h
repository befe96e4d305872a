// Audio layer: the default output device, sample sources recognised by their content, sounds held
// fully in memory (output streams) and fire-and-forget sound effects.
//
// The game talks only to these interfaces. The program's backend is SDL2_mixer
// (platform/sdl/AudioSdl.cpp); tests install the recording fake (platform/fake/AudioFake.h).
//
// Semantics every backend keeps:
// - Volumes are 0..1 per object (values outside are clamped).
// - OutputStream: Play starts or resumes (a playing stream goes on), Stop pauses at the current
//   position, and a stream that reaches its natural end rewinds to its start and stops, unless it
//   repeats. A stream never sounds twice at once. A backend may give long music one shared voice:
//   starting one such stream then halts another, which later starts again from its beginning.
// - SoundEffect of the single type restarts on every Play; one of the multiple type adds a voice
//   to those still sounding. Stop silences every voice of the effect.
// - Objects keep their device's mixer alive, so they may be released in any order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace audio {

// A sound that cannot be opened or decoded, or a device that fails while in use.
struct AudioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class SampleFormat { Unknown, Wav, OggVorbis, OggOpus, Flac, Mp3, Module };

// Recognises a sound file by its first bytes (never by its name).
SampleFormat DetectSampleFormat(const std::uint8_t* data, std::size_t size);
const char* SampleFormatName(SampleFormat format);

// A sound file's bytes, read once and kept, with the format its content shows.
class SampleSource {
  public:
    // nullptr when the file cannot be read or its content is of no format we know.
    static std::shared_ptr<SampleSource> Open(const std::string& path);
    // nullptr when the bytes are of no format we know; name identifies the sound in messages.
    static std::shared_ptr<SampleSource> FromBytes(std::vector<std::uint8_t> bytes, std::string name);

    SampleFormat Format() const { return format_; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    const std::string& Name() const { return name_; }

    SampleSource(std::vector<std::uint8_t> bytes, std::string name, SampleFormat format)
        : bytes_(std::move(bytes)), name_(std::move(name)), format_(format) {}

  private:
    std::vector<std::uint8_t> bytes_;
    std::string name_;
    SampleFormat format_;
};
using SampleSourcePtr = std::shared_ptr<SampleSource>;

class OutputStream {
  public:
    virtual ~OutputStream() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual void SetRepeat(bool repeat) = 0;
    virtual bool GetRepeat() const = 0;
    virtual void SetVolume(float volume) = 0;
    virtual float GetVolume() const = 0;
    // Length of one pass in milliseconds, or -1 when the decoder cannot tell.
    virtual int GetLengthMs() = 0;
};
using OutputStreamPtr = std::shared_ptr<OutputStream>;

enum class SoundEffectType { Single, Multiple };

class SoundEffect {
  public:
    virtual ~SoundEffect() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual float GetVolume() const = 0;
};
using SoundEffectPtr = std::shared_ptr<SoundEffect>;

class Device {
  public:
    virtual ~Device() = default;
    // A sound decoded (or held encoded, for long music) in memory, never read from disk again.
    // Throws AudioError when the source does not decode.
    virtual OutputStreamPtr OpenSound(const SampleSourcePtr& source) = 0;
    // Throws AudioError when the source does not decode.
    virtual SoundEffectPtr OpenSoundEffect(const SampleSourcePtr& source, SoundEffectType type) = 0;
};
using DevicePtr = std::shared_ptr<Device>;

// The default output device of the installed backend, or nullptr when there is none.
DevicePtr OpenDevice();

// Installs the backend OpenDevice uses; an empty function restores SDL2_mixer.
using DeviceOpener = std::function<DevicePtr()>;
void SetDeviceOpener(DeviceOpener opener);

// The SDL2_mixer backend's default output, or nullptr when no audio device opens.
DevicePtr OpenSdlDevice();

// Volume clamped to 0..1 (NaN counts as silence).
inline float ClampVolume(float volume) {
    return volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f;
}

} // namespace audio
