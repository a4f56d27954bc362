#pragma once
// The shield tower's extra label: what is left of the dome's absorption, with a fill bar.
// Invisible until the tower reports the dome up, and again once it drops.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/EventHub.h"

namespace engine {
class Camera;
class WorldLabel;
}  // namespace engine

namespace Korvane::InGame {
class ShieldTower;
}

namespace Korvane::InGame::UI {

class ShieldCapacityUI : public engine::Component {
public:
    void Initialize(int environmentId) { _environmentId = environmentId; }
    int EnvironmentId() const { return _environmentId; }
    bool Shown() const { return _shown; }
    engine::WorldLabel* Label() const { return _capacityText.get(); }

    // Puts the label on `parent` (the building's label object) and lets the tower tell it
    // its id. The dome is raised once before that (the tower's first owner), so the label
    // takes the dome's state from the tower at that moment instead of waiting for the next
    // change.
    static ShieldCapacityUI* AttachTo(ShieldTower& tower, engine::GameObject& parent);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnShieldCapacityChanged(int environmentId, int maxCapacity, int newCapacity);
    void OnShieldVisibilityChanged(int environmentId, bool visible);
    void SetCapacity(int maxCapacity, int newCapacity);
    void SetVisible(bool visible);

    // The label's alpha stands for the canvas group; the text, the card and the bar are one.
    engine::Ref<engine::WorldLabel> _capacityText;
    engine::Ref<engine::Camera> _camera;
    int _environmentId = 0;
    bool _shown = false;
    engine::SubscriptionId _capacitySubscription = 0;
    engine::SubscriptionId _visibilitySubscription = 0;
};

}  // namespace Korvane::InGame::UI
