#include "engine/sdl/DeviceAudioManager.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/sdl/QuietStderr.h"
#include "engine/sdl/SoundSynth.h"

namespace engine::sdl {

namespace {
constexpr int kMusicChannel = 0;
constexpr int kChannels = 24;  // the music's and 23 for effects; a 24th effect at once is dropped
constexpr const char* kMusic = "Music";
constexpr const char* kEffects = "Effects";

// Keeps the audio thread out while channels change.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : _device(device) { SDL_LockAudioDevice(_device); }
    ~DeviceLock() { SDL_UnlockAudioDevice(_device); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID _device;
};

SoundMixer::Sound SamplesOf(const SoundBank::Data& pcm) {
    return {reinterpret_cast<const std::int16_t*>(pcm.data()), pcm.size() / sizeof(std::int16_t)};
}
}  // namespace

DeviceAudioManager::DeviceAudioManager() : _mixer(kChannels, 1) {}  // channel 0 is the music's

std::unique_ptr<AudioManager> DeviceAudioManager::Create() {
    std::unique_ptr<DeviceAudioManager> m(new DeviceAudioManager());
    std::string failure;
    if (!m->Open(failure)) {
        Log::Info("Audio: no audio device (" + failure + "); playing silently");
        return std::make_unique<NullAudioManager>();
    }
    m->Load();
    SDL_PauseAudioDevice(m->_device, 0);
    return m;
}

bool DeviceAudioManager::Open(std::string& failure) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return false;
    }
    // Every sound is made in mono, so a mono mix sounds the same and keeps half the bytes. A
    // device that insists on more channels gets the mono mix in each of them, one at another
    // rate gets the sounds made at its rate, and one wanting another sample format is left
    // to SDL, which converts our 16-bit samples behind the callback: the mixer only ever
    // deals in mono 16-bit at the device's rate.
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &DeviceAudioManager::Feed;
    want.userdata = this;
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &_spec,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (_device == 0) {
        failure = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (_spec.channels > 1) _mono.resize(std::max<std::size_t>(_spec.samples, 1));
    return true;
}

void DeviceAudioManager::Load() {
    // The short effects a player hears first come first; the long music loop last.
    std::vector<std::string> order;
    for (const std::string& name : SoundSynth::Names())
        if (name != SoundSynth::MusicName) order.push_back(name);
    order.push_back(SoundSynth::MusicName);
    const int freq = _spec.freq;
    _bank = std::make_unique<SoundBank>(
        std::move(order),
        [freq](const std::string& name) {
            std::vector<float> mono = SoundSynth::Render(name, freq);
            SoundBank::Data pcm;
            SDL_AudioCVT cvt;
            if (mono.empty() || SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, freq, AUDIO_S16SYS, 1, freq) < 0) return pcm;
            // Converted in the samples' own buffer and copied out at its final size: the long
            // music is held twice at most while it is made, not three times.
            const std::size_t bytes = mono.size() * sizeof(float);
            mono.resize(mono.size() * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
            cvt.buf = reinterpret_cast<Uint8*>(mono.data());
            cvt.len = static_cast<int>(bytes);
            if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return pcm;
            const std::size_t made = static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len);
            pcm.assign(cvt.buf, cvt.buf + made);
            return pcm;
        },
        true, [] { SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW); });
}

DeviceAudioManager::~DeviceAudioManager() {
    // The audio thread stops before the sounds it reads go away.
    SDL_CloseAudioDevice(_device);
    _bank.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL DeviceAudioManager::Feed(void* self, Uint8* stream, int len) {
    auto& m = *static_cast<DeviceAudioManager*>(self);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const int channels = m._spec.channels;
    int frames = len / (static_cast<int>(sizeof(std::int16_t)) * channels);
    if (channels == 1) {
        m._mixer.Mix(out, frames);
        return;
    }
    while (frames > 0) {
        const int n = std::min(frames, static_cast<int>(m._mono.size()));
        m._mixer.Mix(m._mono.data(), n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) *out++ = m._mono[static_cast<std::size_t>(i)];
        frames -= n;
    }
}

void DeviceAudioManager::Play(std::string_view name, float volume) {
    if (name != kMusic && IsBusMuted(kEffects)) return;  // nothing to make or wait for
    const SoundBank::Data* pcm = _bank->Get(name);
    if (!pcm) {
        if (_warned.insert(std::string(name)).second)
            Log::Warning("Audio: no sound named \"" + std::string(name) + "\"");
        return;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    DeviceLock lock(_device);
    if (name == kMusic) {
        _musicVolume = volume;
        if (!_musicStarted || !_mixer.Playing(kMusicChannel)) {
            _mixer.PlayOn(kMusicChannel, SamplesOf(*pcm), true);
            _musicStarted = true;
        }
        ApplyMusicVolume();
        return;
    }
    _mixer.Play(SamplesOf(*pcm), static_cast<int>(volume * SoundMixer::kMaxVolume));
}

void DeviceAudioManager::ApplyMusicVolume() {
    const int v = IsBusMuted(kMusic) ? 0 : static_cast<int>(_musicVolume * musicLevel * SoundMixer::kMaxVolume);
    _mixer.SetVolume(kMusicChannel, v);
}

void DeviceAudioManager::SetBusMuted(std::string_view bus, bool muted) {
    _muted[std::string(bus)] = muted;
    DeviceLock lock(_device);
    if (bus == kMusic) ApplyMusicVolume();
    if (bus == kEffects && muted)
        for (int c = 1; c < kChannels; ++c) _mixer.Halt(c);
}

bool DeviceAudioManager::IsBusMuted(std::string_view bus) const {
    auto it = _muted.find(bus);
    return it != _muted.end() && it->second;
}

}  // namespace engine::sdl
