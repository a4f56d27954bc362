/*
 * Carries an arrow to a walking soldier in a fixed time. Shoot records the start point and the
 * height difference, and Update then blends from that start to the soldier's present position,
 * adds the arc and ends him on arrival. Because the end point moves along, the flight lasts
 * _moveTime however far he walks. Before Shoot is called the arrow does not move.
 */
#include "game/towers/BalisticProjectile.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/TestFollower.h"
#include "game/common/PlayerIds.h"
#include "game/towers/TowerRules.h"
#include "game/towers/TurretVisualLevelData.h"

namespace Korvane::InGame {

engine::AnimationCurve BalisticProjectile::DefaultYCurve() {
    return engine::AnimationCurve({{0.0f, 1.0f}, {0.4f, 1.35f}, {1.0f, 0.0f}});
}

const engine::Template& BalisticProjectile::DefaultTemplate() {
    static const engine::Template t{
        "Arrow", [](engine::GameObject& root) {
            static const engine::MaterialPtr shaft = engine::MakeMaterial("ArrowShaft", {0.55f, 0.38f, 0.2f});
            static const engine::MaterialPtr head = engine::MakeMaterial("ArrowHead", {0.78f, 0.8f, 0.84f});
            // Shapes stand along y; the arrow flies along z.
            const engine::Quat alongZ = engine::Quat::FromToRotation(engine::Vec3::Up(), engine::Vec3::Forward());
            engine::GameObject* body = TowerParts::Child(root, "Shaft", {0, 0, -0.15f}, {0.08f, 0.8f, 0.08f}, alongZ);
            TowerParts::Mesh(*body, engine::PrimitiveShape::Cylinder, shaft);
            engine::GameObject* tip = TowerParts::Child(root, "Head", {0, 0, 0.33f}, {0.18f, 0.2f, 0.18f}, alongZ);
            TowerParts::Mesh(*tip, engine::PrimitiveShape::Cone, head);
            auto* projectile = root.AddComponent<BalisticProjectile>();
            projectile->SetYCurve(DefaultYCurve());
        }};
    return t;
}

void BalisticProjectile::Shoot(TestFollower* target) {
    _target = target;
    _startPosition = transform().position();
    _targetTransform = target ? &target->gameObject() : nullptr;
    _lastTargetPosition = target ? target->transform().position() : _startPosition;
    _started = true;
    // Taken once at launch; Update scales the curve by it for the whole flight.
    _startYOffset = std::abs(_lastTargetPosition.y - _startPosition.y);
}

void BalisticProjectile::Update() {
    if (TowerRules::FlightsHeld() || !_started) return;

    TestFollower* target = _target.get();
    if (!TowerRules::IsOnMap(target) || (TowerRules::Frozen() && target->PlayerId() == HumanPlayerId)) {
        // Lowered together with the destroy request, so a further Update before the object is gone
        // would do nothing.
        _started = false;
        scene().Destroy(&gameObject());
        return;
    }

    if (_moveTimer < _moveTime) _moveTimer += scene().time().deltaTime;
    if (engine::GameObject* targetObject = _targetTransform.get())
        _lastTargetPosition = targetObject->transform().position();
    const engine::Vec3 p = _lastTargetPosition;
    // A move time of zero lands the arrow on its first update instead of dividing by zero.
    const float t = _moveTime > 0.0f ? std::clamp(_moveTimer / _moveTime, 0.0f, 1.0f) : 1.0f;

    const engine::Vec3 old = transform().position();
    engine::Vec3 next = engine::Vec3::Lerp(_startPosition, p, t);
    // The arc replaces the blended height. Launched 3 above the soldier, the default curve puts
    // the arrow 3 above him at the start, 4.05 at t = 0.4 and level with him at the end.
    next.y = p.y + _yCurve.Evaluate(t) * _startYOffset;
    const engine::Vec3 step = next - old;
    // A step of almost no length has no direction to look along, so the arrow keeps its last
    // rotation.
    if (step.SqrLength() > 1e-12f) transform().SetRotation(engine::Quat::LookRotation(step));
    transform().SetPosition(next);

    if (t > 0.999f) {
        _started = false;
        scene().Destroy(&gameObject());
        // Called last and through the local pointer, so it does not depend on this arrow's own
        // state after the destroy request.
        target->OnProjectileArrived();
    }
}

}  // namespace Korvane::InGame
