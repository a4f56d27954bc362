/*
 * Writes sounds and bus changes to lists instead of producing audio. A bus change goes both to the
 * ordered history, repeats included, and to a map of latest states, from which IsBusMuted answers.
 */
#include "engine/services/RecordingAudioManager.h"

namespace engine {

void RecordingAudioManager::Play(std::string_view soundName, float volume) {
    Played.push_back({std::string(soundName), volume});
}

void RecordingAudioManager::SetBusMuted(std::string_view busName, bool muted) {
    BusChanges.push_back({std::string(busName), muted});
    _muted[std::string(busName)] = muted;
}

bool RecordingAudioManager::IsBusMuted(std::string_view busName) const {
    auto it = _muted.find(busName);
    // A bus with no recorded change reads as not muted.
    return it != _muted.end() && it->second;
}

std::vector<std::string> RecordingAudioManager::PlayedNames() const {
    std::vector<std::string> names;
    names.reserve(Played.size());
    for (const auto& p : Played) names.push_back(p.name);
    return names;
}

void RecordingAudioManager::Clear() {
    Played.clear();
    BusChanges.clear();
    _muted.clear();
}

}  // namespace engine
