#pragma once
// The audio manager over a plain SDL audio device, mixing by itself (SoundMixer). The sound
// library is synthesised by code (no sound files) on a worker thread while the game starts,
// in the device's format; a sound played before the worker got to it is made right then
// (SoundBank). "Music" loops on a channel of its own (the "Music" bus), every other sound
// plays on the "Effects" bus. Without an audio device Create hands back the silent manager,
// so the game never has to care.
#include <SDL_audio.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/services/AudioManager.h"
#include "engine/services/SoundBank.h"
#include "engine/services/SoundMixer.h"

namespace engine::sdl {

class DeviceAudioManager : public AudioManager {
public:
    // The manager when an audio device opens, otherwise a NullAudioManager.
    static std::unique_ptr<AudioManager> Create();
    ~DeviceAudioManager() override;

    void Play(std::string_view soundName, float volume = 1.0f) override;
    void SetBusMuted(std::string_view busName, bool muted) override;
    bool IsBusMuted(std::string_view busName) const override;

    float musicLevel = 0.45f;  // the loop sits under the effects

private:
    DeviceAudioManager();
    bool Open(std::string& failure);
    void Load();
    // Called with the device locked.
    void ApplyMusicVolume();
    // The device's callback, on SDL's audio thread: the mix, spread to the device's channels.
    static void SDLCALL Feed(void* self, Uint8* stream, int len);

    SDL_AudioDeviceID _device = 0;
    SDL_AudioSpec _spec{};
    SoundMixer _mixer;
    std::vector<std::int16_t> _mono;  // the mono mix of a multi-channel device, before spreading
    std::unique_ptr<SoundBank> _bank;
    std::map<std::string, bool, std::less<>> _muted;
    std::set<std::string, std::less<>> _warned;
    float _musicVolume = 1.0f;
    bool _musicStarted = false;
};

}  // namespace engine::sdl
