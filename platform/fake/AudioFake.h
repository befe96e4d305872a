// The silent audio backend of the tests: streams and effects that only keep time and state.
//
// A sound's length comes from LengthsMs (by file name), else from a WAV file's header, else
// DefaultLengthMs. Positions advance with the clock the test sets, so a stream that is not
// repeated ends by itself once its length has passed. Every call on every object is recorded.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace audio {

class FakeAudio {
  public:
    struct Call {
        std::string Sound; // file name of the object's source, "" for the device
        std::string Op;    // "open", "play", "stop", "volume", "repeat"
        float Value = 0;   // the volume, or 1 / 0 for repeat on / off
    };

    // A fresh fake, installed as the backend of OpenDevice until Uninstall.
    static std::shared_ptr<FakeAudio> Install();
    // Restores the SDL2_mixer backend.
    static void Uninstall();

    bool DeviceAvailable = true;       // false: OpenDevice finds no device
    std::set<std::string> Undecodable; // file names whose sounds fail to decode
    std::map<std::string, int> LengthsMs;
    int DefaultLengthMs = 1000;
    std::vector<Call> Calls;

    void SetClock(std::uint32_t ms) { clock_ = ms; }
    std::uint32_t Clock() const { return clock_; }

    std::size_t CountCalls(const std::string& sound, const std::string& op) const;
    // State of the live objects opened from the file of that name (streams first, then effects).
    bool IsPlaying(const std::string& sound);
    int Voices(const std::string& sound); // voices of the effect still sounding
    float Volume(const std::string& sound);
    int PositionMs(const std::string& sound);
    int LiveObjects();
    int LiveDevices();

    int LengthOf(const SampleSource& source) const;
    void Record(const std::string& sound, const std::string& op, float value = 0) {
        Calls.push_back({sound, op, value});
    }

    class Stream;
    class Effect;
    std::vector<std::weak_ptr<Stream>> Streams;
    std::vector<std::weak_ptr<Effect>> Effects;
    std::vector<std::weak_ptr<Device>> Devices;

  private:
    std::uint32_t clock_ = 0;
};

} // namespace audio
