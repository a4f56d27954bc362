#pragma once
// The gold mine's extra label: the coins still stored in the mine, with a fill bar.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/EventHub.h"

namespace engine {
class Camera;
class WorldLabel;
}  // namespace engine

namespace Korvane::InGame {
class GoldMine;
}

namespace Korvane::InGame::UI {

class GoldMineCoinStorageUI : public engine::Component {
public:
    void Initialize(int environmentId) { _environmentId = environmentId; }
    int EnvironmentId() const { return _environmentId; }
    engine::WorldLabel* Label() const { return _goldText.get(); }

    // Puts the label on `parent` (the building's label object) and lets the mine tell it its id.
    static GoldMineCoinStorageUI* AttachTo(GoldMine& mine, engine::GameObject& parent);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnGoldMineAnimationTick(int environmentId, int maxGold, int newGoldValue);

    // Text, card and fill bar in one.
    engine::Ref<engine::WorldLabel> _goldText;
    engine::Ref<engine::Camera> _camera;
    int _environmentId = 0;
    engine::SubscriptionId _tickSubscription = 0;
};

}  // namespace Korvane::InGame::UI
