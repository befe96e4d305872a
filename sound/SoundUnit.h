// The sound system: the game's named sound effects and the background-music playlist.
//
// Every sound is addressed by its name, and the "config.txt" item of that name names its file
// (relative to the program folder). A sound whose item is missing or empty, or whose file does
// not open, stays silent: every operation by name passes over it, and nothing is logged.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Audio.h"

// One loaded sound, music track or effect alike.
struct TSoundEffect {
    std::string Name;      // compared with case
    std::uint8_t Kind = 0; // SK_*; music tracks leave it 0: they always have a stream
    audio::SampleSourcePtr Source;
    audio::SoundEffectPtr Effect;   // kinds SK_SINGLE and SK_MULTIPLE
    audio::OutputStreamPtr Stream;  // kind SK_STREAM and every music track
    std::uint8_t DurationValid = 0; // music: the file is the one the table's length belongs to
    std::uint8_t WasPlaying = 0;    // effects: the stream was playing when StopAllSounds last ran
    std::int32_t Duration = 0;      // music: ms
};

enum : std::uint8_t {
    SK_NONE = 0,     // not loaded
    SK_SINGLE = 1,   // sound effect; a new play restarts it
    SK_MULTIPLE = 2, // sound effect; plays overlap
    SK_STREAM = 3,   // fully loaded output stream
};

struct TSoundTableEntry {
    const char* Name;
    std::uint8_t Kind;
    std::uint8_t Loop;     // 1: the stream repeats
    std::int32_t Duration; // ms
    std::int32_t FileSize; // bytes
};

// The effects, in the order of Effects.
inline constexpr std::array<TSoundTableEntry, 7> EffectTable{{
    {"RhombXRhomb", SK_STREAM, 0, 0, 0},
    {"RhombExplosion", SK_STREAM, 0, 0, 0},
    {"BombExplosion", SK_SINGLE, 0, 0, 0},
    {"Glow", SK_SINGLE, 0, 0, 0},
    {"RhombBlockMoveUp", SK_STREAM, 1, 0, 0},
    {"Saw", SK_STREAM, 1, 0, 0},
    {"BombExplosion2", SK_SINGLE, 0, 0, 0},
}};

// The music tracks. A track's length is known only for the file of exactly this size.
inline constexpr std::array<TSoundTableEntry, 3> MusicTable{{
    {"BackgroundMusic1", SK_STREAM, 0, 230000, 80405},
    {"BackgroundMusic2", SK_STREAM, 0, 404000, 295400},
    {"BackgroundMusic3", SK_STREAM, 0, 130000, 51622},
}};

// How much quieter than the effects volume each effect plays.
double SoundVolumeFactor(const std::string& soundName);

// Playlist state. Its fields are those of the game's general state record, under the playlist's
// own names (the general record's name in brackets).
struct TPlaylistState {
    std::uint8_t FadingOut = 0;      // [StateFlag] the fade-out of the current pass runs
    std::uint8_t MusicStarted = 0;   // [Started] the playlist runs
    std::uint8_t RepeatTrack = 0;    // [Repeat] the current track plays twice
    std::int16_t FadeStep = 0;       // [Var1] the volume reduction computed last
    std::int16_t PrevFadeStep = 0;   // [Step] the reduction applied last
    std::int16_t PlayCount = 0;      // [Var2] ends of passes of the current track
    std::int32_t FadeStartTime = 0;  // [Int1] ms
    std::int32_t FadeDuration = 0;   // [Int3] ms: the time left when the fade-out began
    std::int32_t FadeElapsed = 0;    // [Int5] ms
    std::uint32_t TrackEndTime = 0;  // [NextTime2] clock value at which the current pass ends
    std::uint32_t LastCheckTime = 0; // [NextTime3] clock value of the last playlist check
};

class TSoundSystem {
  public:
    std::vector<TSoundEffect> Music; // the tracks that loaded, in table order
    TPlaylistState Playlist;
    std::uint8_t CurrentTrack = 0; // index into Music

    void InitSoundSystem();
    void SetMusicVolume(std::uint8_t volume);
    void SetSoundVolume(std::uint8_t volume);
    void PlaySound(const std::string& soundName);
    void StopSound(const std::string& soundName);
    void StopAllSounds();
    void PlayAllSounds();
    void PlayBackgroundMusic(const std::string& name);
    void StopBackgroundMusic(const std::string& name);
    void StartBackgroundMusicProcess(bool repeat);
    void OperateSoundSystem(double frameSeconds);
    void FreeResources();

  private:
    void LoadTrack(const TSoundTableEntry& row);
    static TSoundEffect LoadEffect(const TSoundTableEntry& row);
    void CheckTrack(std::uint32_t now);
    void AdvanceFade(std::uint32_t now);
    void MoveToNextTrack();
};

// The output device (none until the menu loads) and the effects, in the order of EffectTable.
extern audio::DevicePtr AudioDevice;
extern std::vector<TSoundEffect> Effects;

extern TSoundSystem* SoundSys;
