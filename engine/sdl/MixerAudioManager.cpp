#include "engine/sdl/MixerAudioManager.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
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
        // Every sound is made in mono, so a mono mix (spread to the speakers by SDL) sounds
        // the same and keeps half the bytes; a device that must have two channels gets them.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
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
    // The short effects a player hears first come first; the long music loop last.
    std::vector<std::string> order;
    for (const std::string& name : SoundSynth::Names())
        if (name != SoundSynth::MusicName) order.push_back(name);
    order.push_back(SoundSynth::MusicName);
    _bank = std::make_unique<SoundBank>(
        std::move(order),
        [freq, format, channels](const std::string& name) {
            std::vector<float> mono = SoundSynth::Render(name, freq);
            SoundBank::Data pcm;
            SDL_AudioCVT cvt;
            if (mono.empty() ||
                SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, freq, format, static_cast<Uint8>(channels), freq) < 0)
                return pcm;
            // Converted in the samples' own buffer (grown first when the device's format is
            // wider) and copied out at its final size: the long music is held twice at most
            // while it is made, not three times.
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
    return true;
}

Mix_Chunk* MixerAudioManager::Chunk(std::string_view name) {
    auto it = _chunks.find(name);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (const SoundBank::Data* pcm = _bank->Get(name))
        chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(pcm->data()), static_cast<Uint32>(pcm->size()));
    _chunks.emplace(std::string(name), chunk);
    return chunk;
}

MixerAudioManager::~MixerAudioManager() {
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : _chunks)
        if (chunk) Mix_FreeChunk(chunk);
    _chunks.clear();
    _bank.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioManager::Play(std::string_view name, float volume) {
    if (name != kMusic && IsBusMuted(kEffects)) return;  // nothing to make or wait for
    Mix_Chunk* chunk = Chunk(name);
    if (!chunk) {
        if (_warned.insert(std::string(name)).second)
            Log::Warning("Audio: no sound named \"" + std::string(name) + "\"");
        return;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (name == kMusic) {
        _musicVolume = volume;
        if (!_musicStarted || !Mix_Playing(kMusicChannel)) {
            Mix_PlayChannel(kMusicChannel, chunk, -1);
            _musicStarted = true;
        }
        ApplyMusicVolume();
        return;
    }
    int channel = Mix_PlayChannel(-1, chunk, 0);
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
