#include "engine/sdl/MixerAudioManager.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/sdl/QuietStderr.h"
#include "engine/sdl/SoundSynth.h"

namespace engine::sdl {

namespace {
constexpr int kMusicChannel = 0;
constexpr int kChannels = 24;
constexpr const char* kMusic = "Music";
constexpr const char* kEffects = "Effects";
}  // namespace

std::unique_ptr<AudioManager> MixerAudioManager::Create() {
    std::string failure;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            failure = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!failure.empty()) {
        Log::Info("Audio: no audio device (" + failure + "); playing silently");
        return std::make_unique<NullAudioManager>();
    }
    std::unique_ptr<MixerAudioManager> m(new MixerAudioManager());
    if (!m->Load()) {
        m.reset();
        return std::make_unique<NullAudioManager>();
    }
    return m;
}

bool MixerAudioManager::Load() {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) return false;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // channel 0 is the music's
    for (const std::string& name : SoundSynth::Names()) {
        std::vector<float> mono = SoundSynth::Render(name, freq);
        if (mono.empty()) continue;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, freq, format, static_cast<Uint8>(channels), freq) < 0) continue;
        Sound s;
        std::size_t bytes = mono.size() * sizeof(float);
        s.pcm.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(s.pcm.data(), mono.data(), bytes);
        cvt.buf = s.pcm.data();
        cvt.len = static_cast<int>(bytes);
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) continue;
        s.pcm.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
        s.chunk = Mix_QuickLoad_RAW(s.pcm.data(), static_cast<Uint32>(s.pcm.size()));
        if (!s.chunk) continue;
        _sounds[name] = std::move(s);
    }
    return !_sounds.empty();
}

MixerAudioManager::~MixerAudioManager() {
    Mix_HaltChannel(-1);
    for (auto& [name, s] : _sounds)
        if (s.chunk) Mix_FreeChunk(s.chunk);
    _sounds.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioManager::Play(std::string_view name, float volume) {
    auto it = _sounds.find(name);
    if (it == _sounds.end()) {
        if (_warned.insert(std::string(name)).second) Log::Warning("Audio: no sound named \"" + std::string(name) + "\"");
        return;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (name == kMusic) {
        _musicVolume = volume;
        if (!_musicStarted || !Mix_Playing(kMusicChannel)) {
            Mix_PlayChannel(kMusicChannel, it->second.chunk, -1);
            _musicStarted = true;
        }
        ApplyMusicVolume();
        return;
    }
    if (IsBusMuted(kEffects)) return;
    int channel = Mix_PlayChannel(-1, it->second.chunk, 0);
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
}

void MixerAudioManager::ApplyMusicVolume() {
    int v = IsBusMuted(kMusic) ? 0 : static_cast<int>(_musicVolume * musicLevel * MIX_MAX_VOLUME);
    Mix_Volume(kMusicChannel, v);
}

void MixerAudioManager::SetBusMuted(std::string_view bus, bool muted) {
    _muted[std::string(bus)] = muted;
    if (bus == kMusic) ApplyMusicVolume();
    if (bus == kEffects && muted)
        for (int c = 1; c < kChannels; ++c) Mix_HaltChannel(c);
}

bool MixerAudioManager::IsBusMuted(std::string_view bus) const {
    auto it = _muted.find(bus);
    return it != _muted.end() && it->second;
}

}  // namespace engine::sdl
