/*
 * Samples each side's strength on a fixed grid of match time and notes captures as their events
 * arrive. OnEnable publishes the instance and subscribes, Update starts afresh when the current
 * map changes and takes the samples that are due, and OnDisable undoes both steps of OnEnable.
 */
#include "game/battle/MatchStory.h"

#include <algorithm>

#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/Map.h"
#include "game/battle/TestFollower.h"
#include "game/common/InGameEvents.h"
#include "game/common/PlayerIds.h"

namespace Korvane::InGame {

namespace {
MatchStory* g_instance = nullptr;
}

MatchStory* MatchStory::Instance() { return g_instance; }

// Starting from 1 gives callers a non-zero value to divide by, even before the first sample.
int MatchStory::Peak() const {
    int peak = 1;
    for (const auto& [id, values] : _strength)
        for (int v : values) peak = std::max(peak, v);
    return peak;
}

void MatchStory::OnEnable() {
    g_instance = this;
    _ownerSubscription = engine::EventHub::Instance().Subscribe(
        InGameEvents::OnEnvironmentPlayerIdChanged, [this](int, int playerId, bool changed) {
            const Managers::GameplayManager* gameplay = Managers::GameplayManager::Instance();
            if (changed && gameplay && gameplay->GameInProgress() && _map)
                _captures.push_back({gameplay->LevelTimer(), playerId});
        });
}

void MatchStory::OnDisable() {
    // Another instance may have been enabled since, and its pointer must stay.
    if (g_instance == this) g_instance = nullptr;
    engine::EventHub::Instance().Unsubscribe(_ownerSubscription);
    _ownerSubscription = 0;
}

void MatchStory::Update() {
    const Managers::GameplayManager* gameplay = Managers::GameplayManager::Instance();
    Map* map = gameplay ? gameplay->CurrentMap() : nullptr;
    if (!map || !gameplay->GameInProgress()) return;
    if (map != _map.get()) {
        // A new match: a new story.
        _map = map;
        _strength.clear();
        _captures.clear();
        _samples = 0;
    }
    while (static_cast<float>(_samples) * SampleInterval <= gameplay->LevelTimer()) Sample(*map);
}

// Update calls this until the grid has caught up with the timer: at 1.2 seconds, samples 0, 1 and
// 2 (0, 0.5 and 1.0) are due. Several taken in one frame see the same state of the map.
void MatchStory::Sample(Map& map) {
    std::map<int, int> now;
    for (int owner : map.GetCurrentPlayersIds()) {
        if (owner == NobodyPlayerId) continue;
        int& sum = now[owner];
        for (EnvironmentBase* b : map.GetEnvironmentsForPlayerId(owner)) sum += b->CurrentCapacity();
    }
    for (const TestFollower* f : map.CurrentFollowers())
        if (f->PlayerId() != NobodyPlayerId) now[f->PlayerId()] += 1;
    // A side seen for the first time starts from zero; a side gone stays at zero.
    for (const auto& [id, value] : now) _strength[id].resize(static_cast<std::size_t>(_samples), 0);
    // All lists stay equally long, so one index means the same moment for each side. A side first
    // seen at sample 4 gets four zeros, then its value.
    for (auto& [id, values] : _strength) values.push_back(now.count(id) ? now[id] : 0);
    ++_samples;
}

}  // namespace Korvane::InGame
