#pragma once
// The magic tower: a capturable building that slows every soldier of another owner while
// the soldier is inside the sphere around it (a tower of nobody slows everyone). It only sets
// and clears the soldier's slow flag and factor; the soldier slows itself. The factor comes
// from the magic upgrade table at the owner's level; the radius is the tower's own.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/battle/EnvironmentBase.h"

namespace Korvane::InGame {

class TestFollower;

class MagicTower : public EnvironmentBase {
public:
    // The radius indicator is scaled by the radius over this.
    static constexpr float RadiusIndicatorUnit = 2.55f;

    void Initialize(int environmentId, int playersId, int capacityOnStart, const SkinInformation* mapSkinInfo) override;
    void ChangePlayersId(int playerId) override;

    ActPhase Phase() const override { return ActPhase::Slows; }
    // One pass: catches the soldiers inside, releases those that left or turned friendly.
    void Act(float deltaTime) override;

    float UnitsSlowFactor() const { return _unitsSlowFactor; }
    float Range() const { return _range; }
    // The soldiers this tower is slowing now (those still on the map).
    std::vector<TestFollower*> CurrentEnemiesWithinTower() const;
    engine::GameObject* RadiusIndicator() const { return _magicTowerRadiusUI.get(); }

    // Authoring.
    void SetRange(float range) { _range = range; }

protected:
    void Awake() override;

private:
    float _unitsSlowFactor = 0.5f;
    float _range = 1.0f;
    // A soft disc over the ground under the tower; the range rings of the variants follow it.
    engine::Ref<engine::GameObject> _magicTowerRadiusUI;
    std::vector<engine::Ref<TestFollower>> _currentEnemiesWithinTower;
    std::vector<TestFollower*> _inside;  // scratch of one pass
};

}  // namespace Korvane::InGame
