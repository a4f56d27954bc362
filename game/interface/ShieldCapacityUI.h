#pragma once
// The shield tower's extra label: what is left of the dome's absorption, with a fill bar.
// Invisible until the tower reports the dome up, and again once it drops.
#include "engine/events/EventHub.h"
#include "game/interface/BuildingBarLabel.h"

namespace Korvane::InGame {
class ShieldTower;
}

namespace Korvane::InGame::UI {

class ShieldCapacityUI : public BuildingBarLabel {
public:
    // Puts the label on `parent` (the building's label object) and lets the tower tell it
    // its id. The dome is raised once before that (the tower's first owner), so the label
    // takes the dome's state from the tower at that moment instead of waiting for the next
    // change.
    static ShieldCapacityUI* AttachTo(ShieldTower& tower, engine::GameObject& parent);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnShieldCapacityChanged(int environmentId, int maxCapacity, int newCapacity);
    void OnShieldVisibilityChanged(int environmentId, bool visible);

    engine::SubscriptionId _capacitySubscription = 0;
    engine::SubscriptionId _visibilitySubscription = 0;
};

}  // namespace Korvane::InGame::UI
