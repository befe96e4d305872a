// A sound system over the fake audio backend, with the game clock and the fake's clock in step.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CommonUnit.h"
#include "core/Random.h"
#include "platform/fake/AudioFake.h"
#include "sound/SoundUnit.h"
#include "support/GameGlobals.h"

class SoundFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        fake = audio::FakeAudio::Install();
        Common->MusicVolume = 60;
        Common->SoundEffectsVolume = 80;
        // A program folder of the test's own, with the error log on, so that a logged failure shows.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(VELTRIX_TEST_OUTPUT_DIR) / "sound" /
                 (std::string(test->test_suite_name()) + "." + test->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Sound");
        AppPath = folder.string() + "/"; // put back by globals_
        Common->ErrorLogActive = true;
        RandomSeed(12);
        Effects.clear();
        AudioDevice.reset();
    }
    void TearDown() override {
        sound.FreeResources();
        Effects.clear();
        AudioDevice.reset();
        audio::FakeAudio::Uninstall();
    }

    void SetTime(std::uint32_t ms) {
        Common->CurTime = ms;
        fake->SetClock(ms);
    }
    // Main-loop passes every stepMs up to and including untilMs.
    void RunUntil(std::uint32_t untilMs, std::uint32_t stepMs = 10) {
        for (std::uint32_t t = Common->CurTime + stepMs; t <= untilMs; t += stepMs) {
            SetTime(t);
            sound.OperateSoundSystem(stepMs / 1000.0);
        }
    }

    // A tracker module's signature followed by silence, of the given size.
    static std::vector<std::uint8_t> ModuleBytes(std::size_t size) {
        std::vector<std::uint8_t> bytes(size, 0);
        std::memcpy(bytes.data(), "Extended Module: ", 17);
        return bytes;
    }

    audio::DevicePtr Device() {
        if (!AudioDevice) AudioDevice = audio::OpenDevice();
        return AudioDevice;
    }

    // A loaded music track whose sound lasts soundMs; durationMs is its length from the table,
    // known (DurationValid) or not.
    void AddTrack(const std::string& name, int soundMs, std::int32_t durationMs, bool durationValid) {
        const std::string file = name + ".xm";
        fake->LengthsMs[file] = soundMs;
        TSoundEffect track;
        track.Name = name;
        track.Source = audio::SampleSource::FromBytes(ModuleBytes(1200), file);
        track.Stream = Device()->OpenSound(track.Source);
        track.DurationValid = durationValid ? 1 : 0;
        track.Duration = durationMs;
        sound.Music.push_back(std::move(track));
    }

    // Volume calls the track received since the call with index fromCall.
    std::vector<float> VolumeCalls(const std::string& trackName, std::size_t fromCall = 0) const {
        std::vector<float> volumes;
        for (std::size_t i = fromCall; i < fake->Calls.size(); ++i)
            if (fake->Calls[i].Sound == trackName + ".xm" && fake->Calls[i].Op == "volume")
                volumes.push_back(fake->Calls[i].Value);
        return volumes;
    }
    float VolumeOf(const std::string& trackName) { return fake->Volume(trackName + ".xm"); }
    bool Playing(const std::string& trackName) { return fake->IsPlaying(trackName + ".xm"); }

    std::shared_ptr<audio::FakeAudio> fake;
    std::unique_ptr<TCommon> common = std::make_unique<TCommon>();
    TGameGlobals globals_{common.get()};
    std::filesystem::path folder;
    TSoundSystem sound;
};
