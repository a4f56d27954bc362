#pragma once
// Test double of the audio manager: keeps every played sound and every bus change in order.
#include <map>
#include <string>
#include <vector>

#include "engine/services/AudioManager.h"

namespace engine {

class RecordingAudioManager : public AudioManager {
public:
    struct PlayedSound {
        std::string name;
        float volume;
        bool operator==(const PlayedSound&) const = default;
    };
    struct BusChange {
        std::string bus;
        bool muted;
        bool operator==(const BusChange&) const = default;
    };

    void Play(std::string_view soundName, float volume = 1.0f) override;
    void SetBusMuted(std::string_view busName, bool muted) override;
    bool IsBusMuted(std::string_view busName) const override;

    // Names only, in play order (handy for EXPECT_EQ against a list of names).
    std::vector<std::string> PlayedNames() const;
    void Clear();

    std::vector<PlayedSound> Played;
    std::vector<BusChange> BusChanges;

private:
    std::map<std::string, bool, std::less<>> _muted;
};

}  // namespace engine
