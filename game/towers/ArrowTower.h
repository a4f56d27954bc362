#pragma once
// The arrow tower: a capturable building that shoots one arrow per reload at a soldier of
// another owner inside the sphere around it (a tower of nobody shoots at everyone). Reload
// and reach come from the turret upgrade table at the owner's level. It acts first of all
// the kinds, so the soldier it marks is left to the others in the same frame.
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "game/towers/TurretTower.h"

namespace Korvane::InGame {

class TestFollower;

class ArrowTower : public TurretTower {
public:
    // The arrow tower's ring is drawn a tenth wider than its reach.
    static constexpr float RangeIndicatorMargin = 1.1f;

    void ChangePlayersId(int playerId) override;
    ActPhase Phase() const override { return ActPhase::Arrows; }

    // One shot at `enemy`: reloads, turns the turret, marks the soldier and fires once turned.
    void AttackEnemy(TestFollower* enemy);

    // Authoring.
    void SetBalisticProjectileTemplate(engine::Template t) { _balisticProjectileTemplate = std::move(t); }

protected:
    void BuildTurret(TurretVisualLevelData& variant) override;
    void TakeAim() override;

private:
    void Fire(engine::Ref<TestFollower> enemy, engine::GameObject* firePoint, engine::Vec3 direction);

    engine::Template _balisticProjectileTemplate;
};

}  // namespace Korvane::InGame
