/*
 * Flies a shell to a fixed point and ends the soldiers found around it on landing. Shoot stores
 * the point, radius and owner and lays a marker on the ground; Update moves the shell along its
 * arc and calls Explode at the end. No soldier is tied to the flight, so the blast comes even if
 * nobody is left there. The marker is a separate object in the scene, so each way the shell can
 * end also has to remove it.
 */
#include "game/towers/CannonProjectile.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/TestFollower.h"
#include "game/common/PlayerIds.h"
#include "game/towers/TowerRules.h"
#include "game/towers/TurretVisualLevelData.h"

namespace Korvane::InGame {

engine::AnimationCurve CannonProjectile::DefaultYCurve() {
    // Factors on the launch height: fired from 3 above its target, the shell is 5.1 above it at t
    // = 0.4, a steeper arc than the arrow's.
    return engine::AnimationCurve({{0.0f, 1.0f}, {0.4f, 1.7f}, {1.0f, 0.0f}});
}

const engine::Template& CannonProjectile::DefaultExplosionEffect() {
    static const engine::Template t =
        engine::ParticleEffect::MakeTemplate("CannonExplosion", engine::ParticleEffect::Explosion());
    return t;
}

const engine::Template& CannonProjectile::DefaultExplosionMarker() {
    static const engine::Template t{
        "CannonTargetMarker", [](engine::GameObject& root) {
            // Our sprites lie in their local x-z plane; the marker is made upright so that the
            // shell's quarter turn about x lays it on the ground.
            engine::GameObject* flat =
                TowerParts::Child(root, "Ring", {}, engine::Vec3::One(), engine::Quat::Euler(-90.0f, 0.0f, 0.0f));
            auto* ring = flat->AddComponent<engine::SpriteRenderer>();
            ring->shape = engine::SpriteShape::Ring;
            // A width of 5 means a radius of 2.5, the number Shoot divides the blast radius by.
            // Change one and the other must follow, along with the fill's size below.
            ring->size = {5.0f, 5.0f};
            ring->ringThickness = 0.08f;
            ring->color = {0.95f, 0.3f, 0.2f, 0.8f};
            auto* fill =
                TowerParts::Child(root, "Fill", {}, engine::Vec3::One(), engine::Quat::Euler(-90.0f, 0.0f, 0.0f))
                    ->AddComponent<engine::SpriteRenderer>();
            fill->shape = engine::SpriteShape::Circle;
            fill->size = {5.0f, 5.0f};
            fill->color = {0.95f, 0.3f, 0.2f, 0.18f};
        }};
    return t;
}

const engine::Template& CannonProjectile::DefaultTemplate() {
    static const engine::Template t{
        "CannonBall", [](engine::GameObject& root) {
            static const engine::MaterialPtr iron = engine::MakeMaterial("CannonBall", {0.16f, 0.16f, 0.18f});
            engine::GameObject* ball = TowerParts::Child(root, "Ball", {}, engine::Vec3::One() * 0.32f);
            TowerParts::Mesh(*ball, engine::PrimitiveShape::Sphere, iron);
            auto* shell = root.AddComponent<CannonProjectile>();
            shell->SetYCurve(DefaultYCurve());
            // Effect and marker are both optional: Shoot and Explode test for them, and a shell
            // without them still flies and kills.
            shell->SetExplosionEffect(DefaultExplosionEffect());
            shell->SetExplosionUI(DefaultExplosionMarker());
        }};
    return t;
}

void CannonProjectile::Shoot(engine::Vec3 target, float aoeRange, int ownerPlayerId) {
    _explosionRange = aoeRange;
    _startPosition = transform().position();
    _targetPosition = target;
    _ownerPlayerId = ownerPlayerId;
    _startYOffset = std::abs(target.y - _startPosition.y);
    if (_explosionUI) {
        // Shooting the same shell again would otherwise leave the earlier marker on the ground
        // with nothing pointing to it.
        RemoveMarker();
        // Parented beside the shell, not under it, so the marker stays put while the shell flies.
        // The lift of 0.1 keeps it clear of the ground surface.
        engine::GameObject* marker = scene().Instantiate(_explosionUI, target + engine::Vec3::Up() * 0.1f,
                                                         engine::Quat::Euler(90.0f, 0.0f, 0.0f), transform().parent());
        // Blast radius 1.5 gives scale 0.6, and 2.5 times 0.6 draws the ring at 1.5 again.
        marker->transform().SetLocalScale(engine::Vec3::One() * (_explosionRange / 2.5f));
        _currentExplosionUI = marker;
    }
    _started = true;
}

void CannonProjectile::Update() {
    if (TowerRules::FlightsHeld()) return;
    // The owner decides here, where the arrow looks at its target's owner: the human's own shells
    // fly on through a freeze. While flights are held this test is not reached, so a frozen shell
    // goes only once they are released.
    if (TowerRules::Frozen() && _ownerPlayerId != HumanPlayerId) {
        _started = false;
        RemoveMarker();
        scene().Destroy(&gameObject());
        return;
    }
    if (!_started) return;

    if (_moveTimer < _moveTime) _moveTimer += scene().time().deltaTime;
    const float t = _moveTime > 0.0f ? std::clamp(_moveTimer / _moveTime, 0.0f, 1.0f) : 1.0f;
    engine::Vec3 next = engine::Vec3::Lerp(_startPosition, _targetPosition, t);
    next.y = _targetPosition.y + _yCurve.Evaluate(t) * _startYOffset;
    transform().SetPosition(next);

    if (t > 0.999f) {
        // Lowered before the blast, so that one shell cannot explode twice.
        _started = false;
        Explode();
    }
}

void CannonProjectile::Explode() {
    const engine::Vec3 at = transform().position();
    // Given the shell's parent, so the effect plays on after the shell itself is destroyed.
    if (_explosionEffect) scene().Instantiate(_explosionEffect, at, engine::Quat::Identity(), transform().parent());
    RemoveMarker();
    // Copied: every kill ends a soldier, which must not disturb the list being walked.
    const std::vector<engine::Collider*> hits = TowerRules::SoldiersInSphere(*this, at, _explosionRange);
    // Marks are not checked, so a soldier with an arrow on its way can die here first; that arrow
    // vanishes once it finds him off the map.
    for (engine::Collider* hit : hits)
        if (TestFollower* soldier = TowerRules::SoldierOf(hit)) soldier->OnProjectileArrived();
    scene().Destroy(&gameObject());
}

void CannonProjectile::RemoveMarker() {
    if (engine::GameObject* marker = _currentExplosionUI.get()) scene().Destroy(marker);
    // Forgetting the marker lets this be called again without effect, as happens when OnDestroy
    // follows Explode.
    _currentExplosionUI.Reset();
}

// While the scene is being cleared the marker is left to the clearing, which takes it with
// everything else.
void CannonProjectile::OnDestroy() {
    // A shell taken away by anything else takes its marker along.
    if (!scene().IsClearing()) RemoveMarker();
}

}  // namespace Korvane::InGame
