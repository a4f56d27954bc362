#pragma once
// The story of the match as the result screens tell it: each side's strength (soldiers in its
// buildings and on its roads) every half second of match time, and the moment and side of
// every capture. It only reads the match, so the match runs exactly as it would without it;
// the record of the last match stays until the next one starts.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/EventHub.h"

namespace Korvane::InGame {

class Map;

class MatchStory : public engine::Component {
public:
    static constexpr float SampleInterval = 0.5f;

    struct Capture {
        float time;
        int playerId;
    };

    // Strength samples by side (player id above 0), one every SampleInterval from 0.
    const std::map<int, std::vector<int>>& Strength() const { return _strength; }
    const std::vector<Capture>& Captures() const { return _captures; }
    int SampleCount() const { return _samples; }
    // The largest strength of any side at any sample (at least 1).
    int Peak() const;

    static MatchStory* Instance();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Sample(Map& map);

    engine::Ref<Map> _map;
    std::map<int, std::vector<int>> _strength;
    std::vector<Capture> _captures;
    int _samples = 0;
    engine::SubscriptionId _ownerSubscription = 0;
};

}  // namespace Korvane::InGame
