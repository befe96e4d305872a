// The SDL2_mixer backend of the audio layer.
//
// Every stream and single effect owns one mixer channel; a multiple effect owns a few. Long
// encoded sounds (tracker modules, and compressed files too big to decode whole) play on SDL
// mixer's one music voice, decoded as they play from the bytes held in memory; whichever of them
// played last owns that voice.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cmath>
#include <mutex>

#include "platform/Audio.h"

namespace audio {

namespace {

// SDL_mixer is loaded when audio first opens, not with the program: it brings some forty
// libraries of decoders and sound servers, whose loading would be a fifth of what the process
// does before its window shows, for sound that only the main menu starts.
struct TMixerCalls {
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_MusicDuration) MusicDuration = nullptr;
    decltype(&::Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
};

template <typename F> bool Bind(void* handle, const char* name, F& call) {
    call = reinterpret_cast<F>(dlsym(handle, name));
    return call != nullptr;
}

// The mixer's calls; nothing when the library or one of its calls is missing.
const TMixerCalls* LoadMixer() {
    static const TMixerCalls* loaded = []() -> const TMixerCalls* {
        void* handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return nullptr;
        static TMixerCalls c;
        bool ok = true;
        ok = Bind(handle, "Mix_AllocateChannels", c.AllocateChannels) && ok;
        ok = Bind(handle, "Mix_CloseAudio", c.CloseAudio) && ok;
        ok = Bind(handle, "Mix_FreeChunk", c.FreeChunk) && ok;
        ok = Bind(handle, "Mix_FreeMusic", c.FreeMusic) && ok;
        ok = Bind(handle, "Mix_HaltChannel", c.HaltChannel) && ok;
        ok = Bind(handle, "Mix_HaltMusic", c.HaltMusic) && ok;
        ok = Bind(handle, "Mix_Init", c.Init) && ok;
        ok = Bind(handle, "Mix_LoadMUS_RW", c.LoadMUS_RW) && ok;
        ok = Bind(handle, "Mix_LoadWAV_RW", c.LoadWAV_RW) && ok;
        ok = Bind(handle, "Mix_MusicDuration", c.MusicDuration) && ok;
        ok = Bind(handle, "Mix_OpenAudioDevice", c.OpenAudioDevice) && ok;
        ok = Bind(handle, "Mix_Pause", c.Pause) && ok;
        ok = Bind(handle, "Mix_PauseMusic", c.PauseMusic) && ok;
        ok = Bind(handle, "Mix_PlayChannel", c.PlayChannel) && ok;
        ok = Bind(handle, "Mix_PlayMusic", c.PlayMusic) && ok;
        ok = Bind(handle, "Mix_Playing", c.Playing) && ok;
        ok = Bind(handle, "Mix_PlayingMusic", c.PlayingMusic) && ok;
        ok = Bind(handle, "Mix_QuerySpec", c.QuerySpec) && ok;
        ok = Bind(handle, "Mix_Quit", c.Quit) && ok;
        ok = Bind(handle, "Mix_Resume", c.Resume) && ok;
        ok = Bind(handle, "Mix_ResumeMusic", c.ResumeMusic) && ok;
        ok = Bind(handle, "Mix_Volume", c.Volume) && ok;
        ok = Bind(handle, "Mix_VolumeMusic", c.VolumeMusic) && ok;
        return ok ? &c : nullptr;
    }();
    return loaded;
}

// Only reached once Mixer::Open has loaded the library.
const TMixerCalls& Mixlib() {
    return *LoadMixer();
}

// Compressed files above this size play on the music voice instead of being decoded whole.
constexpr std::size_t MusicVoiceThresholdBytes = 1u << 20;
constexpr int MultipleEffectVoices = 4;

int MixerVolume(float volume) {
    return int(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME));
}

std::string SdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

// The open mixer: shared by the device and every object opened on it, closed with the last one.
class Mixer {
  public:
    static std::shared_ptr<Mixer> Open() {
        static std::mutex lock;
        static std::weak_ptr<Mixer> current;
        std::lock_guard<std::mutex> guard(lock);
        if (auto open = current.lock()) return open;
        if (LoadMixer() == nullptr) return nullptr;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
        Mixlib().Init(MIX_INIT_OGG | MIX_INIT_MOD | MIX_INIT_FLAC | MIX_INIT_MP3 | MIX_INIT_OPUS);
        if (Mixlib().OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                                     SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
            0) {
            Mixlib().Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        Mixlib().AllocateChannels(0);
        auto mixer = std::shared_ptr<Mixer>(new Mixer());
        current = mixer;
        return mixer;
    }

    ~Mixer() {
        Mixlib().HaltMusic();
        Mixlib().HaltChannel(-1);
        Mixlib().CloseAudio();
        Mixlib().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // A channel of its own for a new object; channels are never shared or handed back.
    int NewChannel() {
        const int channel = channels_++;
        Mixlib().AllocateChannels(channels_);
        return channel;
    }

    // The object whose music plays (or is paused) on the music voice.
    const void* MusicOwner = nullptr;

  private:
    Mixer() = default;
    int channels_ = 0;
};

Mix_Chunk* LoadChunk(const SampleSource& source) {
    SDL_RWops* rw = SDL_RWFromConstMem(source.Bytes().data(), int(source.Bytes().size()));
    Mix_Chunk* chunk = rw ? Mixlib().LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) throw AudioError(SdlError("cannot decode " + source.Name()));
    return chunk;
}

int ChunkLengthMs(const Mix_Chunk* chunk) {
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    if (Mixlib().QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0) return -1;
    const int frameBytes = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    if (frameBytes <= 0) return -1;
    return int(std::uint64_t(chunk->alen) / std::uint64_t(frameBytes) * 1000 / std::uint64_t(frequency));
}

// A sound decoded whole into a chunk, on its own channel.
class ChunkStream final : public OutputStream {
  public:
    ChunkStream(std::shared_ptr<Mixer> mixer, const SampleSource& source)
        : mixer_(std::move(mixer)), chunk_(LoadChunk(source)), channel_(mixer_->NewChannel()) {
        Mixlib().Volume(channel_, MixerVolume(volume_));
    }
    ~ChunkStream() override {
        Mixlib().HaltChannel(channel_);
        Mixlib().FreeChunk(chunk_);
    }

    void Play() override {
        if (paused_) {
            paused_ = false;
            if (Mixlib().Playing(channel_)) {
                Mixlib().Resume(channel_);
                return;
            }
        }
        if (!Mixlib().Playing(channel_)) Mixlib().PlayChannel(channel_, chunk_, repeat_ ? -1 : 0);
    }
    void Stop() override {
        if (!IsPlaying()) return;
        Mixlib().Pause(channel_);
        paused_ = true;
    }
    // SDL mixer counts a paused channel as playing, so the pause is tracked here.
    bool IsPlaying() override { return !paused_ && Mixlib().Playing(channel_) != 0; }
    // Takes effect at the next start from the beginning.
    void SetRepeat(bool repeat) override { repeat_ = repeat; }
    bool GetRepeat() const override { return repeat_; }
    void SetVolume(float volume) override {
        volume_ = ClampVolume(volume);
        Mixlib().Volume(channel_, MixerVolume(volume_));
    }
    float GetVolume() const override { return volume_; }
    int GetLengthMs() override { return ChunkLengthMs(chunk_); }

  private:
    std::shared_ptr<Mixer> mixer_;
    Mix_Chunk* chunk_;
    int channel_;
    bool paused_ = false;
    bool repeat_ = false;
    float volume_ = 1.0f;
};

// A long sound on the music voice, decoded as it plays from the source's bytes.
class MusicStream final : public OutputStream {
  public:
    MusicStream(std::shared_ptr<Mixer> mixer, SampleSourcePtr source)
        : mixer_(std::move(mixer)), source_(std::move(source)) {
        SDL_RWops* rw = SDL_RWFromConstMem(source_->Bytes().data(), int(source_->Bytes().size()));
        music_ = rw ? Mixlib().LoadMUS_RW(rw, 1) : nullptr;
        if (!music_) throw AudioError(SdlError("cannot decode " + source_->Name()));
    }
    ~MusicStream() override {
        if (OwnsVoice()) {
            Mixlib().HaltMusic();
            mixer_->MusicOwner = nullptr;
        }
        Mixlib().FreeMusic(music_);
    }

    void Play() override {
        if (OwnsVoice() && Mixlib().PlayingMusic()) {
            if (paused_) Mixlib().ResumeMusic();
            paused_ = false;
            return;
        }
        if (Mixlib().PlayMusic(music_, repeat_ ? -1 : 1) != 0)
            throw AudioError(SdlError("cannot play " + source_->Name()));
        mixer_->MusicOwner = this;
        paused_ = false;
        Mixlib().VolumeMusic(MixerVolume(volume_));
    }
    void Stop() override {
        if (!IsPlaying()) return;
        Mixlib().PauseMusic();
        paused_ = true;
    }
    bool IsPlaying() override { return OwnsVoice() && !paused_ && Mixlib().PlayingMusic() != 0; }
    // Takes effect at the next start from the beginning.
    void SetRepeat(bool repeat) override { repeat_ = repeat; }
    bool GetRepeat() const override { return repeat_; }
    void SetVolume(float volume) override {
        volume_ = ClampVolume(volume);
        if (OwnsVoice()) Mixlib().VolumeMusic(MixerVolume(volume_));
    }
    float GetVolume() const override { return volume_; }
    int GetLengthMs() override {
        const double seconds = Mixlib().MusicDuration(music_);
        return seconds < 0 ? -1 : int(std::lround(seconds * 1000.0));
    }

  private:
    bool OwnsVoice() const { return mixer_->MusicOwner == this; }

    std::shared_ptr<Mixer> mixer_;
    SampleSourcePtr source_; // SDL mixer decodes from these bytes while the music plays
    Mix_Music* music_ = nullptr;
    bool paused_ = false;
    bool repeat_ = false;
    float volume_ = 1.0f;
};

class SdlSoundEffect final : public SoundEffect {
  public:
    SdlSoundEffect(std::shared_ptr<Mixer> mixer, const SampleSource& source, SoundEffectType type)
        : mixer_(std::move(mixer)), chunk_(LoadChunk(source)) {
        const int voices = type == SoundEffectType::Multiple ? MultipleEffectVoices : 1;
        for (int i = 0; i < voices; ++i) {
            channels_.push_back(mixer_->NewChannel());
            Mixlib().Volume(channels_.back(), MixerVolume(volume_));
        }
    }
    ~SdlSoundEffect() override {
        for (int channel : channels_)
            Mixlib().HaltChannel(channel);
        Mixlib().FreeChunk(chunk_);
    }

    // A single effect restarts on its channel; a multiple one takes a free channel, or else the
    // one that started longest ago.
    void Play() override {
        int channel = channels_[next_];
        for (int candidate : channels_)
            if (!Mixlib().Playing(candidate)) {
                channel = candidate;
                break;
            }
        next_ = (next_ + 1) % channels_.size();
        Mixlib().PlayChannel(channel, chunk_, 0);
    }
    void Stop() override {
        for (int channel : channels_)
            Mixlib().HaltChannel(channel);
    }
    void SetVolume(float volume) override {
        volume_ = ClampVolume(volume);
        for (int channel : channels_)
            Mixlib().Volume(channel, MixerVolume(volume_));
    }
    float GetVolume() const override { return volume_; }

  private:
    std::shared_ptr<Mixer> mixer_;
    Mix_Chunk* chunk_;
    std::vector<int> channels_;
    std::size_t next_ = 0;
    float volume_ = 1.0f;
};

class SdlDevice final : public Device {
  public:
    explicit SdlDevice(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}

    OutputStreamPtr OpenSound(const SampleSourcePtr& source) override {
        if (!source) throw AudioError("no sample source");
        if (PlaysOnMusicVoice(*source)) return std::make_shared<MusicStream>(mixer_, source);
        return std::make_shared<ChunkStream>(mixer_, *source);
    }
    SoundEffectPtr OpenSoundEffect(const SampleSourcePtr& source, SoundEffectType type) override {
        if (!source) throw AudioError("no sample source");
        if (source->Format() == SampleFormat::Module)
            throw AudioError("a tracker module cannot be a sound effect: " + source->Name());
        return std::make_shared<SdlSoundEffect>(mixer_, *source, type);
    }

  private:
    static bool PlaysOnMusicVoice(const SampleSource& source) {
        return source.Format() == SampleFormat::Module ||
               (source.Format() != SampleFormat::Wav && source.Bytes().size() > MusicVoiceThresholdBytes);
    }

    std::shared_ptr<Mixer> mixer_;
};

} // namespace

DevicePtr OpenSdlDevice() {
    auto mixer = Mixer::Open();
    if (!mixer) return nullptr;
    return std::make_shared<SdlDevice>(std::move(mixer));
}

} // namespace audio
