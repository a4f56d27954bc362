#pragma once
// What the game asks of the sound system: play a named sound, mute or unmute a named bus.
// Sound and bus names are the keys of the sound library ("Click", "Effects", "Music").
// The SDL audio device manager implements this in engine/sdl; headless runs use the null manager.
#include <map>
#include <string>
#include <string_view>

namespace engine {

class AudioManager {
public:
    virtual ~AudioManager() = default;

    // Plays the named sound once; volume 0..1. An unknown name is the implementation's
    // business (the SDL one warns once per name) and never an error for the caller.
    virtual void Play(std::string_view soundName, float volume = 1.0f) = 0;
    virtual void SetBusMuted(std::string_view busName, bool muted) = 0;
    // A bus nobody has muted reads as not muted.
    virtual bool IsBusMuted(std::string_view busName) const = 0;
};

// Plays nothing but remembers the bus states, so settings code reads back what it set.
class NullAudioManager : public AudioManager {
public:
    void Play(std::string_view, float) override {}
    void SetBusMuted(std::string_view busName, bool muted) override { _muted[std::string(busName)] = muted; }
    bool IsBusMuted(std::string_view busName) const override {
        auto it = _muted.find(busName);
        return it != _muted.end() && it->second;
    }

private:
    std::map<std::string, bool, std::less<>> _muted;
};

}  // namespace engine
