#pragma once
// The audio manager over SDL_mixer. The sound library is synthesised at start-up (no sound
// files); "Music" loops on a channel of its own (the "Music" bus), every other sound plays
// on the "Effects" bus. Without an audio device Create hands back the silent manager, so the
// game never has to care.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/services/AudioManager.h"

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

    float musicLevel = 0.45f;   // the loop sits under the effects

private:
    MixerAudioManager() = default;
    bool Load();
    void ApplyMusicVolume();

    struct Sound {
        std::vector<std::uint8_t> pcm;  // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    std::map<std::string, Sound, std::less<>> _sounds;
    std::map<std::string, bool, std::less<>> _muted;
    std::set<std::string, std::less<>> _warned;
    float _musicVolume = 1.0f;
    bool _musicStarted = false;
};

}  // namespace engine::sdl
