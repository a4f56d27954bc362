#pragma once
// The gold mine's extra label: the coins still stored in the mine, with a fill bar.
#include "engine/events/EventHub.h"
#include "game/interface/BuildingBarLabel.h"

namespace Korvane::InGame {
class GoldMine;
}

namespace Korvane::InGame::UI {

class GoldMineCoinStorageUI : public BuildingBarLabel {
public:
    // Puts the label on `parent` (the building's label object) and lets the mine tell it its id.
    static GoldMineCoinStorageUI* AttachTo(GoldMine& mine, engine::GameObject& parent);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGoldMineAnimationTick(int environmentId, int maxGold, int newGoldValue);

    engine::SubscriptionId _tickSubscription = 0;
};

}  // namespace Korvane::InGame::UI
