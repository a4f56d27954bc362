#pragma once
// The cannon tower: a capturable building that lobs a shell at a point ahead of a passing
// soldier of another owner; the blast kills everyone inside its radius. Reach and blast
// radius come from the cannon upgrade table at the owner's level, the reload time is drawn
// from the match constants at every shot.
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "game/towers/TurretTower.h"

namespace Korvane::InGame {

class CannonTower : public TurretTower {
public:
    // Soldiers this close to the tower are never aimed at, and an aim point this close falls
    // back to the soldier itself.
    static constexpr float MinimumDistance = 1.0f;

    void ChangePlayersId(int playerId) override;
    ActPhase Phase() const override { return ActPhase::Cannons; }

    // One shell at the point `target` (pulled back inside the reach when beyond it).
    void AttackEnemy(engine::Vec3 target);
    // The lead along the soldier's path for a blast radius: half of the aiming distance for
    // a radius of 1 or less, growing to all of it at 2 or more.
    static float LeadFactor(float aoeRange);

    float AoeRange() const { return _aoeRange; }
    float AdditionDistance() const { return _additionDistance; }

    // Authoring.
    void SetProjectileTemplate(engine::Template t) { _projectileTemplate = std::move(t); }
    void SetAdditionDistance(float distance) { _additionDistance = distance; }

protected:
    void BuildTurret(TurretVisualLevelData& variant) override;
    void TakeAim() override;

private:
    void Fire(engine::Vec3 target, engine::GameObject* firePoint, engine::Vec3 direction);

    float _additionDistance = 1.0f;
    engine::Template _projectileTemplate;
    float _aoeRange = 1.0f;
};

}  // namespace Korvane::InGame
