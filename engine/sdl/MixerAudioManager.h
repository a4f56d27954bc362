#pragma once
// The audio manager over SDL_mixer. The sound library is synthesised by code (no sound
// files) on a worker thread while the game starts, in the device's format; a sound played
// before the worker got to it is made right then (SoundBank). "Music" loops on a channel of
// its own (the "Music" bus), every other sound plays on the "Effects" bus. Without an audio
// device Create hands back the silent manager, so the game never has to care.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/services/AudioManager.h"
#include "engine/services/SoundBank.h"

struct Mix_Chunk;

namespace engine::sdl {

class MixerAudioManager : public AudioManager {
public:
    // The mixer when an audio device opens, otherwise a NullAudioManager.
    static std::unique_ptr<AudioManager> Create();
    ~MixerAudioManager() override;

    void Play(std::string_view soundName, float volume = 1.0f) override;
    void SetBusMuted(std::string_view busName, bool muted) override;
    bool IsBusMuted(std::string_view busName) const override;

    float musicLevel = 0.45f;  // the loop sits under the effects

private:
    MixerAudioManager() = default;
    bool Load();
    void ApplyMusicVolume();
    // The mixer's chunk of a sound (made on first use; it points into the bank's data).
    Mix_Chunk* Chunk(std::string_view name);

    std::unique_ptr<SoundBank> _bank;
    std::map<std::string, Mix_Chunk*, std::less<>> _chunks;
    std::map<std::string, bool, std::less<>> _muted;
    std::set<std::string, std::less<>> _warned;
    float _musicVolume = 1.0f;
    bool _musicStarted = false;
};

}  // namespace engine::sdl
