/*
 * Runs a dome that kills enemy soldiers on contact until its points are used up. AddTo builds the
 * dome, its collider and the break effect. A change of owner looks up the capacity, refills the
 * points and raises the dome. Each absorbed soldier then costs one point, and the last one makes
 * the dome sink. The points and the shown flag together decide whether a contact absorbs, and the
 * hub is told of changes to both.
 */
#include "game/towers/ShieldTower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/Tweens.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/TestFollower.h"
#include "game/common/GameLayers.h"
#include "game/common/InGameEvents.h"
#include "game/common/PlayerIds.h"
#include "game/progress/TowerUpgradesManager.h"
#include "game/towers/ShieldCollider.h"

namespace Korvane::InGame {

namespace {

// Made on the first call and shared by the domes of all towers, so a change made to it shows on
// each of them.
const engine::MaterialPtr& DomeMaterial() {
    static const engine::MaterialPtr m = [] {
        auto dome = engine::MakeMaterial("ShieldDome", {0.45f, 0.8f, 1.0f, 0.22f});
        dome->emission = {0.3f, 0.6f, 1.0f, 0.35f};
        return dome;
    }();
    return m;
}

const engine::MaterialPtr& RimMaterial() {
    static const engine::MaterialPtr m = [] {
        auto rim = engine::MakeMaterial("ShieldRim", {0.55f, 0.9f, 1.0f, 0.7f});
        rim->emission = {0.4f, 0.8f, 1.0f, 0.8f};
        rim->unlit = true;
        return rim;
    }();
    return m;
}

engine::MeshRenderer* DomePart(engine::GameObject& shield, const char* name, engine::PrimitiveShape shape,
                               engine::Vec3 position, engine::Vec3 scale, const engine::MaterialPtr& material) {
    engine::GameObject* part = shield.scene().CreateObject(name, &shield.transform());
    part->transform().SetLocalPosition(position);
    part->transform().SetLocalScale(scale);
    auto* r = part->AddComponent<engine::MeshRenderer>();
    r->shape = shape;
    r->castShadow = false;
    r->SetSharedMaterial(material);
    return r;
}

}  // namespace

ShieldTower* ShieldTower::AddTo(engine::GameObject& root) {
    // The tower is added before the dome so that ShieldCollider::Awake, which searches the
    // parents, can find it.
    auto* tower = root.AddComponent<ShieldTower>();

    engine::GameObject* shield = root.scene().CreateObject("Shield", &root.transform());
    shield->SetLayer(GameLayers::Shield);
    auto* collider = shield->AddComponent<engine::SphereCollider>();
    collider->SetCenter({0.0f, 0.3f, 0.0f});
    collider->SetRadius(ShieldRadius);
    // The dome itself stands a little inside its collider, so a soldier is stopped just
    // as it seems to touch the glass.
    DomePart(*shield, "Dome", engine::PrimitiveShape::Sphere, {0.0f, 0.55f, 0.0f}, {3.4f, 2.9f, 3.4f}, DomeMaterial());
    DomePart(*shield, "Rim", engine::PrimitiveShape::Cylinder, {0.0f, 0.04f, 0.0f}, {3.5f, 0.08f, 3.5f}, RimMaterial());
    shield->AddComponent<ShieldCollider>();
    tower->SetShieldObject(shield);

    // Only a template is stored here; HideShield makes a new instance each time the dome breaks.
    engine::ParticleSettings burst = engine::ParticleEffect::Burst({0.55f, 0.88f, 1.0f, 1.0f});
    burst.burstCount = 36;
    burst.spreadAngle = 110;
    burst.shape = engine::ParticleShape::Spark;
    tower->SetOnShieldDestroyFx(engine::ParticleEffect::MakeTemplate("ShieldBreakFx", burst));
    return tower;
}

void ShieldTower::SetShieldObject(engine::GameObject* shield) { _shieldTransform = shield; }

void ShieldTower::Initialize(int environmentId, int playersId, int capacityOnStart,
                             const SkinInformation* mapSkinInfo) {
    // The base initialisation already changes the owner once, which fills and raises the
    // dome before the label knows which building it belongs to.
    EnvironmentBase::Initialize(environmentId, playersId, capacityOnStart, mapSkinInfo);
    if (_shieldCapacityUI) _shieldCapacityUI(environmentId);
}

// Every change of owner gives a full dome, whatever the previous owner had left. The maximum has
// to be set before SetNewShieldCapacity, which publishes it along with the current value.
void ShieldTower::ChangePlayersId(int playerId) {
    EnvironmentBase::ChangePlayersId(playerId);

    // The human builds on the saved shield level (0); everyone else on the level the match
    // gives that owner, which is level 1 for nobody.
    int level = 0;
    // This reads the owner as the base call left it, so that call must stay first.
    if (_playerId != HumanPlayerId) {
        Managers::GameplayManager* gm = Managers::GameplayManager::Instance();
        level = gm ? gm->GetEnvironmentLevelByPlayerId(_playerId, InGame::EnvironmentType::ShieldTower) : 1;
    }
    Managers::TowerUpgradesManager* upgrades = Managers::TowerUpgradesManager::Instance();
    // The table value is rounded to whole points, so 7.6 becomes 8. Without an upgrades manager
    // the capacity is 0 and no soldier is absorbed.
    _maxShieldCapacity =
        upgrades ? engine::math::RoundToInt(upgrades->GetCurrentValue3(InGame::EnvironmentType::ShieldTower, level))
                 : 0;

    SetNewShieldCapacity(_maxShieldCapacity);
    ShowShield();
}

// With a maximum of 8, the first absorbed soldier publishes 8 and 7.
void ShieldTower::SetNewShieldCapacity(int capacity) {
    _currentShieldCapacity = capacity;
    engine::EventHub::Instance().Publish(InGameEvents::OnShieldCapacityChanged, _environmentId, _maxShieldCapacity,
                                         capacity);
}

// Only the renderers are switched, not the object, since the collider follows a different timing:
// it goes off when the dome starts to sink, the renderers when it has sunk.
void ShieldTower::SetShieldVisible(engine::GameObject& shield, bool visible) {
    for (engine::Renderer* r : shield.GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(visible);
}

void ShieldTower::SetShieldColliderEnabled(bool enabled) {
    if (engine::GameObject* shield = _shieldTransform.get())
        if (auto* collider = shield->GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
}

void ShieldTower::ShowShield() {
    if (engine::GameObject* shield = _shieldTransform.get()) {
        engine::Transform& t = shield->transform();
        // A sinking move still running would pull against the rise and hide the dome when it
        // finished, so it is stopped first.
        engine::tween::Kill(t);
        t.SetLocalPosition(_hideOffset);
        SetShieldVisible(*shield, true);
        // The collider and the shown flag are on from the start of the rise, so a rising dome
        // already absorbs soldiers.
        SetShieldColliderEnabled(true);
        engine::tween::LocalMove(t, engine::Vec3::Zero(), ShieldMoveDuration).SetEase(engine::Ease::InOutBack);
    }
    engine::EventHub::Instance().Publish(InGameEvents::OnShieldVisibilityChanged, _environmentId, true);
    _shieldIsShown = true;
}

void ShieldTower::HideShield() {
    if (engine::GameObject* shield = _shieldTransform.get()) {
        engine::Transform& t = shield->transform();
        engine::tween::Kill(t);
        // Contacts end at once, while the dome stays visible until the move completes.
        SetShieldColliderEnabled(false);
        // The callback runs later, when the dome may be gone, so it holds a reference it can test
        // instead of a plain pointer.
        engine::Ref<engine::GameObject> dome(shield);
        engine::tween::LocalMove(t, _hideOffset, ShieldMoveDuration)
            .SetEase(engine::Ease::InOutBack)
            .OnComplete([dome] {
                if (engine::GameObject* s = dome.get()) SetShieldVisible(*s, false);
            });
    }
    engine::EventHub::Instance().Publish(InGameEvents::OnShieldVisibilityChanged, _environmentId, false);
    if (_onShieldDestroyFx) {
        // The effect is placed in the world one unit above the tower, not under the dome, so it
        // does not sink along with it.
        engine::GameObject* fx = scene().Instantiate(_onShieldDestroyFx);
        fx->transform().SetPosition(transform().position() + engine::Vec3::Up());
    }
    _shieldIsShown = false;
}

// False means a null soldier or one of the tower's own side. An enemy gives true even when the
// dome is down or out of points, so the result does not say whether it was absorbed.
bool ShieldTower::OnUnitInShield(TestFollower* unit) {
    if (!unit || unit->PlayerId() == _playerId) return false;

    // A soldier already destroyed costs no point, which matters when one touches the dome again
    // while dying.
    if (_shieldIsShown && _currentShieldCapacity > 0 && !unit->Destroyed()) {
        // One point per soldier, however many soldiers it stands for.
        SetNewShieldCapacity(_currentShieldCapacity - 1);
        unit->OnDeathArea();
        // SetNewShieldCapacity has already lowered the count, so the soldier that takes the last
        // point, from 1 to 0, also brings the dome down.
        if (_currentShieldCapacity <= 0) HideShield();
    }

    if (engine::GameObject* shield = _shieldTransform.get()) {
        engine::Transform& t = shield->transform();
        // Hits can come faster than the 0.3 second punch lasts. Stopping the old punch and
        // resetting the scale makes each one start from the true size, so the distortion does not
        // build up. Only the punch is stopped through this handle, so the rise or fall has its own
        // course.
        _punchTween.Kill();
        t.SetLocalScale(engine::Vec3::One());
        _punchTween =
            engine::tween::PunchScale(t, {-0.01f, 0.1f, -0.01f}, 0.3f, 10, 1.0f).SetEase(engine::Ease::OutBack);
    }
    return true;
}

void ShieldTower::OnDestroyInternal() {
    EnvironmentBase::OnDestroyInternal();
    // Tweens on the dome must not go on moving its transform once the tower is being destroyed.
    if (engine::GameObject* shield = _shieldTransform.get()) engine::tween::Kill(shield->transform());
}

}  // namespace Korvane::InGame
