#include "sound/SoundUnit.h"

#include <cmath>

#include "core/CommonUnit.h"
#include "core/Guarded.h"
#include "core/Random.h"
#include "platform/Files.h"

audio::DevicePtr AudioDevice;
std::vector<TSoundEffect> Effects;
TSoundSystem* SoundSys = nullptr;

namespace {

constexpr std::uint32_t TrackCheckIntervalMs = 300;
constexpr std::int32_t FadeOutMs = 10000;

std::uint32_t Now() {
    return Common ? Common->CurTime : 0;
}
std::uint8_t MusicVolumeOption() {
    return Common ? Common->MusicVolume : 0;
}

// The file a sound's item names: the program folder followed by the item's value, or "" when
// the item is missing or empty.
std::string SoundFilePath(const std::string& soundName) {
    std::string value;
    if (Common) Common->GetWriteOptionsItem(soundName, "", value, TCommon::OPT_READ);
    if (value.empty()) return "";
    return ResolvePath(AppPath, value);
}

bool HasObject(const TSoundEffect& sound) {
    return sound.Effect || sound.Stream;
}

// The first entry of that name that has its library object, as every operation by name takes it.
TSoundEffect* FindLoaded(std::vector<TSoundEffect>& list, const std::string& name) {
    for (TSoundEffect& sound : list)
        if (sound.Name == name && HasObject(sound)) return &sound;
    return nullptr;
}

void PlayEntry(TSoundEffect& sound) {
    if (sound.Effect)
        sound.Effect->Play();
    else if (sound.Stream)
        sound.Stream->Play();
}

void StopEntry(TSoundEffect& sound) {
    if (sound.Effect)
        sound.Effect->Stop();
    else if (sound.Stream)
        sound.Stream->Stop();
}

void Release(TSoundEffect& sound) {
    sound.Source.reset();
    sound.Effect.reset();
    sound.Stream.reset();
}

std::size_t NextIndex(std::size_t index, std::size_t count) {
    return count == 0 ? 0 : (index + 1) % count;
}

} // namespace

double SoundVolumeFactor(const std::string& soundName) {
    struct Factor {
        const char* Name;
        double Value;
    };
    static constexpr Factor factors[] = {{"BombExplosion", 0.9}, {"Glow", 0.4}, {"RhombExplosion", 0.8},
                                         {"RhombXRhomb", 0.4},   {"Saw", 0.8},  {"RhombBlockMoveUp", 0.7}};
    for (const Factor& f : factors)
        if (soundName == f.Name) return f.Value;
    return 1.0;
}

void TSoundSystem::InitSoundSystem() {
    Guarded("InitSoundSystem", [&] {
        AudioDevice = audio::OpenDevice();
        if (!AudioDevice) throw audio::AudioError("no audio output device");
        Playlist.MusicStarted = 0;
        for (const TSoundTableEntry& row : MusicTable)
            LoadTrack(row);
        CurrentTrack = std::uint8_t(Random(int(Music.size())));
        SetMusicVolume(MusicVolumeOption());
        Effects.clear();
        for (const TSoundTableEntry& row : EffectTable)
            Effects.push_back(LoadEffect(row));
        SetSoundVolume(Common ? Common->SoundEffectsVolume : 0);
    });
}

// A file that does not decode stays out of the playlist like a missing one.
void TSoundSystem::LoadTrack(const TSoundTableEntry& row) {
    const std::string path = SoundFilePath(row.Name);
    if (path.empty() || !FileExists(path)) return; // never the program folder itself
    audio::SampleSourcePtr source = audio::SampleSource::Open(path);
    if (!source) return;
    audio::OutputStreamPtr stream;
    try {
        stream = AudioDevice->OpenSound(source);
    } catch (const audio::AudioError&) {
        return;
    }
    stream->SetRepeat(row.Loop != 0);
    TSoundEffect track;
    track.Name = row.Name;
    track.DurationValid = FileSize(path) == std::int64_t(row.FileSize) ? 1 : 0;
    track.Duration = row.Duration;
    track.Source = std::move(source);
    track.Stream = std::move(stream);
    Music.push_back(std::move(track));
}

// The entry gets its kind only once its object exists, so "loaded" always means "has an object".
TSoundEffect TSoundSystem::LoadEffect(const TSoundTableEntry& row) {
    TSoundEffect sound;
    sound.Name = row.Name;
    const std::string path = SoundFilePath(row.Name);
    if (path.empty()) return sound;
    audio::SampleSourcePtr source = audio::SampleSource::Open(path);
    if (!source) return sound;
    try {
        switch (row.Kind) {
        case SK_SINGLE:
            sound.Effect = AudioDevice->OpenSoundEffect(source, audio::SoundEffectType::Single);
            break;
        case SK_MULTIPLE:
            sound.Effect = AudioDevice->OpenSoundEffect(source, audio::SoundEffectType::Multiple);
            break;
        case SK_STREAM:
            sound.Stream = AudioDevice->OpenSound(source);
            sound.Stream->SetRepeat(row.Loop != 0);
            break;
        default:
            return sound;
        }
    } catch (const audio::AudioError&) {
        return sound;
    }
    sound.Source = std::move(source);
    sound.Kind = row.Kind;
    return sound;
}

void TSoundSystem::SetMusicVolume(std::uint8_t volume) {
    Guarded("SetMusicVolume", [&] {
        for (TSoundEffect& track : Music)
            if (track.Stream) track.Stream->SetVolume(float(volume) / 100.0f);
    });
}

void TSoundSystem::SetSoundVolume(std::uint8_t volume) {
    Guarded("SetSoundVolume", [&] {
        for (std::size_t i = 0; i < Effects.size() && i < EffectTable.size(); ++i) {
            TSoundEffect& sound = Effects[i];
            const float level = float(double(volume) / 100.0 * SoundVolumeFactor(sound.Name));
            switch (EffectTable[i].Kind) {
            case SK_SINGLE:
            case SK_MULTIPLE:
                if (sound.Effect) sound.Effect->SetVolume(level);
                break;
            case SK_STREAM:
                if (sound.Stream) sound.Stream->SetVolume(level);
                break;
            default:
                break;
            }
        }
    });
}

void TSoundSystem::PlaySound(const std::string& soundName) {
    auto logName = [&] { return "PlaySound, SoundName: " + soundName; };
    Guarded(logName, [&] {
        if (TSoundEffect* sound = FindLoaded(Effects, soundName)) PlayEntry(*sound);
    });
}

void TSoundSystem::StopSound(const std::string& soundName) {
    Guarded("StopSound", [&] {
        if (TSoundEffect* sound = FindLoaded(Effects, soundName)) StopEntry(*sound);
    });
}

void TSoundSystem::StopAllSounds() {
    Guarded("StopAllSounds", [&] {
        for (TSoundEffect& sound : Effects) {
            if (sound.Effect) sound.Effect->Stop();
            if (!sound.Stream) continue;
            sound.WasPlaying = sound.Stream->IsPlaying() ? 1 : 0;
            if (sound.WasPlaying) sound.Stream->Stop();
        }
    });
}

void TSoundSystem::PlayAllSounds() {
    Guarded("PlayAllSounds", [&] {
        for (TSoundEffect& sound : Effects)
            if (sound.Stream && sound.WasPlaying == 1) sound.Stream->Play();
    });
}

void TSoundSystem::PlayBackgroundMusic(const std::string& name) {
    auto logName = [&] { return "PlayBackgroundMusic, BackgroundMusicName: " + name; };
    Guarded(logName, [&] {
        if (TSoundEffect* track = FindLoaded(Music, name)) track->Stream->Play();
    });
}

void TSoundSystem::StopBackgroundMusic(const std::string& name) {
    Guarded("StopBackgroundMusic", [&] {
        if (TSoundEffect* track = FindLoaded(Music, name)) track->Stream->Stop();
    });
}

void TSoundSystem::StartBackgroundMusicProcess(bool repeat) {
    Guarded("StartBackgroundMusicProcess", [&] {
        if (Music.empty()) return;
        TSoundEffect& track = Music.at(CurrentTrack);
        if (track.Stream) track.Stream->SetRepeat(repeat);
        PlayBackgroundMusic(track.Name);
        SetMusicVolume(MusicVolumeOption());

        const std::uint32_t now = Now();
        Playlist.LastCheckTime = now;
        Playlist.FadingOut = 0;
        Playlist.MusicStarted = 1;
        Playlist.FadeDuration = 0;
        Playlist.FadeElapsed = 0;
        Playlist.PlayCount = 0;
        Playlist.FadeStartTime = 0;
        Playlist.TrackEndTime = now + std::uint32_t(track.Duration);
    });
}

void TSoundSystem::OperateSoundSystem(double) {
    Guarded("OperateSoundSystem", [&] {
        if (Music.empty() || Playlist.MusicStarted == 0) return;
        const std::uint32_t now = Now();
        if (now - Playlist.LastCheckTime >= TrackCheckIntervalMs) {
            Playlist.LastCheckTime = now;
            if (Playlist.FadingOut == 0) CheckTrack(now);
        }
        if (Playlist.FadingOut != 0) AdvanceFade(now);
    });
}

// A track of known length begins its fade-out in its last ten seconds; one of unknown length
// moves on once its sound has ended.
void TSoundSystem::CheckTrack(std::uint32_t now) {
    const TSoundEffect& track = Music.at(CurrentTrack);
    if (track.DurationValid != 0) {
        Playlist.FadeDuration = now < Playlist.TrackEndTime ? std::int32_t(Playlist.TrackEndTime - now) : 0;
        if (Playlist.FadeDuration <= FadeOutMs) {
            Playlist.FadingOut = 1;
            Playlist.FadeStartTime = std::int32_t(now);
        }
    } else if (!track.Stream->IsPlaying()) {
        CurrentTrack = std::uint8_t(NextIndex(CurrentTrack, Music.size()));
        StartBackgroundMusicProcess(false);
    }
}

void TSoundSystem::AdvanceFade(std::uint32_t now) {
    Playlist.FadeElapsed = std::int32_t(now - std::uint32_t(Playlist.FadeStartTime));
    if (Playlist.FadeElapsed >= Playlist.FadeDuration) {
        ++Playlist.PlayCount;
        if (Playlist.RepeatTrack == 0 || Playlist.PlayCount >= 2) {
            MoveToNextTrack();
        } else { // the first pass of a repeated track has ended; the stream goes on by itself
            Playlist.LastCheckTime = now;
            Playlist.FadeDuration = 0;
            Playlist.FadeElapsed = 0;
            Playlist.TrackEndTime = now + std::uint32_t(Music.at(CurrentTrack).Duration);
            Playlist.FadingOut = 0;
        }
        return;
    }
    const bool firstOfTwoPasses = Playlist.RepeatTrack != 0 && Playlist.PlayCount != 1;
    if (firstOfTwoPasses || Playlist.FadeDuration <= 0) return;
    const std::uint8_t volume = MusicVolumeOption();
    // Halves round to even (the default rounding mode).
    Playlist.FadeStep = std::int16_t(
        std::nearbyint(double(Playlist.FadeElapsed) / double(Playlist.FadeDuration) * double(volume)));
    if (Playlist.FadeStep != Playlist.PrevFadeStep) {
        SetMusicVolume(std::uint8_t(volume - Playlist.FadeStep));
        Playlist.PrevFadeStep = Playlist.FadeStep;
    }
}

void TSoundSystem::MoveToNextTrack() {
    StopBackgroundMusic(Music.at(CurrentTrack).Name);
    Playlist.RepeatTrack = std::uint8_t(Random(256) & 1);
    CurrentTrack = std::uint8_t(NextIndex(CurrentTrack, Music.size()));
    StartBackgroundMusicProcess(Playlist.RepeatTrack != 0);
}

void TSoundSystem::FreeResources() {
    Guarded("SoundSys.FreeResources", [&] {
        AudioDevice.reset();
        for (TSoundEffect& track : Music)
            Release(track);
        for (TSoundEffect& sound : Effects)
            Release(sound);
    });
}
