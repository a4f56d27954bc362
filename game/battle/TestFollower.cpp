#include "game/battle/TestFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Services.h"
#include "engine/tween/Tweens.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/Map.h"
#include "game/battle/MapGraph.h"
#include "game/battle/MapNode.h"
#include "game/battle/MapRoad.h"
#include "game/battle/PlayersManager.h"
#include "game/battle/SoldierTemplates.h"
#include "game/common/GameLayers.h"
#include "game/common/InGameEvents.h"
#include "game/common/LayersManager.h"
#include "game/common/PlayerIds.h"
#include "game/device/SoundNames.h"
#include "game/device/Vibration.h"
#include "game/flow/GameManager.h"
#include "game/towers/ShieldCollider.h"

namespace Korvane::InGame {

using Managers::GameManager;
using Managers::GameplayManager;

namespace {
// Frames of the run cycle; the start frame of each soldier is drawn from it.
constexpr int kRunAnimationFrameRate = 30;
// The walk's smoothing time: each frame the soldier eases (the tweens' default ease) this long
// towards its place on the route, starting again from where it stands.
constexpr float kMoveSmoothing = 0.2f;

// Scratch buffers of the contact checks: the checks never nest, so one set serves all soldiers.
std::vector<engine::Collider*>& ScratchHits() {
    static std::vector<engine::Collider*> hits;
    return hits;
}

// The side a soldier's contact box is on: its owner. The contact check leaves friends out of
// the query instead of reading each one (a crowd is mostly friends).
std::uint32_t SideOf(int playerId) { return playerId >= 0 ? static_cast<std::uint32_t>(playerId) + 1 : 0; }

engine::Quat Facing(engine::Vec3 heading) {
    if (heading.SqrLength() < 1e-12f) return engine::Quat::Identity();
    return engine::Quat::LookRotation(heading);
}
}  // namespace

const engine::Template& TestFollower::DefaultTemplate() {
    static const engine::Template t = SoldierTemplates::ForLook(Data::HelmetLook{}, "Soldier");
    return t;
}

void TestFollower::SetCollider(engine::BoxCollider* collider) { _collider = collider; }

void TestFollower::Setup(Map* map, int playerId, int capacity, int startEnvironmentId, int finishEnvironmentId,
                         engine::Vec3 offset, int unitSkinId) {
    _map = map;
    _mapRef = map;
    _unitSkinId = unitSkinId;
    _playerId = playerId;
    _capacity = capacity;
    _finishEnvironmentId = finishEnvironmentId;
    _startEnvironmentId = startEnvironmentId;
    _offset = offset;
    if (engine::BoxCollider* box = _collider.get()) box->SetGroup(SideOf(playerId));

    if (auto* players = Managers::PlayersManager::Instance()) {
        if (const Data::MaterialList* materials = players->GetUnitMaterialByPlayerId(playerId, unitSkinId)) {
            for (auto& r : _bodyRenderers)
                if (engine::MeshRenderer* renderer = r.get()) renderer->sharedMaterials = *materials;
        }
    }

    engine::Random& random = engine::Random::Shared();
    _turnDuration = 0.2f + random.Range(0.05f, 0.15f);
    _rotationTween = engine::tween::Rotate(transform(), engine::Quat::Identity(), _turnDuration);
    _moveTween = engine::tween::Move(transform(), _position, kMoveSmoothing).SetAutoKill(false);
    // Soldiers of one line start their run cycle on different frames.
    int frame = random.Range(0, kRunAnimationFrameRate);
    _runAnimationPhase = static_cast<float>(frame) / kRunAnimationFrameRate;
    if (engine::GameObject* body = _meshTransform.get()) body->transform().SetLocalScale({0.9f, 0.9f, 0.9f});
}

void TestFollower::SetPath(MapGraph* map, MapNode* startNode, const Path& currentPath) {
    _mapGraph = map;
    _started = true;
    StartRoutine(StartMoving(startNode, currentPath));
}

float TestFollower::GetUnitSpeed(int playerId) { return UnitSpeed(GameplayManager::Instance(), playerId); }

float TestFollower::UnitSpeed(const GameplayManager* gm, int playerId) {
    if (!gm) return 3.0f;
    const auto& s = gm->GameplaySettings();
    return playerId == HumanPlayerId ? s.PlayerUnitsSpeed : s.EnemiesUnitsSpeed;
}

float TestFollower::FrameTime(const GameplayManager* gm) const {
    GameManager* game = GameManager::Instance();
    if (game && (!game->UpdateFollowers || game->FlowState() == Managers::GameFlowState::Pause)) return 0.0f;
    if (gm && gm->Frozen() && _playerId != HumanPlayerId) return 0.0f;
    return scene().time().deltaTime;
}

void TestFollower::SetHeading(engine::Vec3 heading) {
    _currentDirection = heading;
    _facing = Facing(heading);
}

void TestFollower::FaceHeading() {
    // A turn under way turns on from where it is; otherwise a new one starts (the last has ended).
    if (_rotationTween.IsActive()) _rotationTween.ChangeEndValue(_facing, true);
    else _rotationTween = engine::tween::Rotate(transform(), _facing, _turnDuration);
}

void TestFollower::RetargetMove() {
    // From the second step on the soldier steps itself; the tween that took the first one
    // stops (it would move the soldier a second time).
    if (!_ownsMove && _moveRetargeted && _moveTween.IsActive()) {
        _moveTween.Kill();
        _ownsMove = true;
    }
    _moveRetargeted = true;
    if (_ownsMove) {
        _moveStart = transform().position();
        _moveElapsed = 0;
        StepMove();
    } else if (_moveTween.IsActive()) {
        _moveTween.ChangeEndValue(_position, true);
    } else {
        transform().SetPosition(_position);
    }
}

// One frame of the smoothing, as a move tween plays it: the time runs on by the frame time
// (not at all at a standstill), the progress is eased, and the end is reached exactly.
// Returns false once the end is reached.
bool TestFollower::StepMove() {
    const double dt = scene().time().deltaTime;
    if (dt <= 0) return true;
    const double duration = kMoveSmoothing;
    _moveElapsed = std::clamp(_moveElapsed + dt, 0.0, duration);
    const bool atEnd = _moveElapsed >= duration - engine::TweenCore::kTimeEpsilon;
    const double local = atEnd ? duration : std::min(_moveElapsed, duration);
    const float e = engine::EaseValue(engine::kDefaultEase, static_cast<float>(local / duration));
    auto lerp = [e](float a, float b) { return a * (1.0f - e) + b * e; };
    transform().SetPosition(
        {lerp(_moveStart.x, _position.x), lerp(_moveStart.y, _position.y), lerp(_moveStart.z, _position.z)});
    return !atEnd;
}

engine::Routine TestFollower::StartMoving(MapNode* startNode, Path currentPath) {
    std::vector<MapNode*> nodes = currentPath.Nodes();
    if (!nodes.empty()) nodes.erase(nodes.begin());
    MapNode* from = startNode;
    std::size_t next = 0;
    while (next < nodes.size() && !_destroyed) {
        MapNode* to = nodes[next];
        // Enter a road.
        MapRoad* road = _mapGraph ? _mapGraph->GetRoadBetweenNodes(from, to) : nullptr;
        if (road) _currentRoadPoints = road->GetTravelPoints(from);
        else _currentRoadPoints = {from->Position(), to->Position()};
        _roadPointIndex = 0;
        if (_currentRoadPoints.size() >= 2) {
            SetHeading((_currentRoadPoints[1] - _currentRoadPoints[0]).Normalized());
            FaceHeading();
        }
        if (!_currentRoadPoints.empty()) {
            _pathPosition = _currentRoadPoints[0];
            _roadPointIndex = 1;
        }
        if (_roadPointIndex < _currentRoadPoints.size())
            _currentDestinationRoadPoint = _currentRoadPoints[_roadPointIndex];

        while (_roadPointIndex < _currentRoadPoints.size() && !_destroyed) {
            GameplayManager* gm = GameplayManager::Instance();
            float dt = FrameTime(gm);
            float speed = UnitSpeed(gm, _playerId);
            if (WithinMagicTower) speed *= MagicTowerFactor;
            if (gm && gm->Frozen() && _playerId != HumanPlayerId) _runAnimationSpeed = 0.0f;
            else _runAnimationSpeed = WithinMagicTower ? MagicTowerFactor : 1.0f;

            engine::Vec3 move = _currentDirection * (dt * speed);
            engine::Vec3 remaining = _currentDestinationRoadPoint - _pathPosition;
            if (move.SqrLength() > remaining.SqrLength()) move = remaining;  // never overshoot a point
            _pathPosition += move;
            _position = _pathPosition + _facing * _offset;
            RetargetMove();

            co_await engine::NextFrame{};

            if ((_currentDestinationRoadPoint - _pathPosition).Length() < 0.001f) {
                ++_roadPointIndex;
                if (_roadPointIndex < _currentRoadPoints.size()) {
                    SetHeading((_currentRoadPoints[_roadPointIndex] - _pathPosition).Normalized());
                    FaceHeading();
                    _currentDestinationRoadPoint = _currentRoadPoints[_roadPointIndex];
                }
            }
        }
        // Road finished.
        from = to;
        ++next;
    }
    // At the end of the route the last step plays out, as the tween would have.
    if (_ownsMove)
        while (!_destroyed && StepMove()) co_await engine::NextFrame{};
}

void TestFollower::PrefetchForUpdate() const {
    if (_checkCollisionTimer <= 0 && _started && !_destroyed) _collider.Prefetch();
}

void TestFollower::OnUpdate() {
    if (!_started || _destroyed) return;
    const float dt = scene().time().deltaTime;
    _lifeTime += dt;
    CheckContacts(dt);
}

void TestFollower::CheckContacts(float dt) {
    if (_checkCollisionTimer > 0) {
        _checkCollisionTimer -= dt;
        return;
    }
    engine::BoxCollider* box = _collider.get();
    if (!box) return;
    auto* layers = Managers::LayersManager::Instance();
    const engine::LayerMask hitMask = layers ? layers->EnvironmentHitMask : GameLayers::Mask(GameLayers::Environment);
    const engine::LayerMask shieldMask = layers ? layers->ShieldMask : GameLayers::Mask(GameLayers::Shield);
    const engine::LayerMask unitsMask = layers ? layers->UnitsMask : GameLayers::Mask(GameLayers::Units);

    // The contact box is twice the collider's size around its centre.
    const engine::Vec3 center = transform().position() + box->center();
    const engine::Vec3 halfExtents = box->size();
    engine::PhysicsWorld& physics = _mapRef ? _map->Physics() : scene().System<engine::PhysicsWorld>();
    auto& hits = ScratchHits();
    auto first = [&hits](engine::LayerMask mask) -> engine::Collider* {
        for (engine::Collider* c : hits)
            if (mask.Contains(c->layer())) return c;
        return nullptr;
    };

    // Buildings. A building's contact box names the building.
    physics.OverlapBoxNonAlloc(center, halfExtents, hits, hitMask);
    if (engine::Collider* hit = first(hitMask)) {
        engine::Component* owner = hit->owner();
        auto* building = owner ? dynamic_cast<EnvironmentBase*>(owner) : nullptr;
        if (!building) building = hit->gameObject().GetComponentInParent<EnvironmentBase>();
        if (building) {
            // Still inside the building it left: no fights yet, look again next frame.
            if (building->EnvironmentId() == _startEnvironmentId) return;
            const bool hostile = building->PlayerId() != _playerId;
            if (building->EnvironmentId() == _finishEnvironmentId || hostile) {
                building->OnFollowerArrived(_playerId, _capacity);
                OnEndMoving(hostile);
            }
        }
    }
    // Shields and soldiers from one query; each check walks the hits on its own layers, in the
    // order separate queries would give.
    physics.OverlapBoxNonAlloc(center, halfExtents, hits, shieldMask | unitsMask, box->group());
    // Shield domes.
    if (engine::Collider* hit = first(shieldMask)) {
        if (auto* shield = hit->gameObject().GetComponent<ShieldCollider>()) shield->OnUnitInShield(this);
    }
    // Enemy soldiers: the first one still standing fights this one, both end. Friends on the
    // same side were left out of the query; any other box is looked at as before.
    {
        for (engine::Collider* c : hits) {
            if (c == box || !unitsMask.Contains(c->layer())) continue;
            // A soldier's box names its soldier; other boxes on the layer are looked into.
            engine::Component* owner = c->owner();
            auto* other = owner ? dynamic_cast<TestFollower*>(owner) : c->gameObject().GetComponent<TestFollower>();
            if (!other || other->_destroyed || other->_playerId == _playerId) continue;
            other->OnEndMoving(true);
            OnEndMoving(true);
            break;
        }
    }
    _checkCollisionTimer = 0.2f;
}

void TestFollower::OnEndMoving(bool withFight) {
    if (_moveTween.IsActive()) _moveTween.Kill();
    _ownsMove = false;
    if (_rotationTween.IsActive()) _rotationTween.Kill();
    _destroyed = true;
    if (withFight) {
        engine::Services::Audio().Play(Scripts::Sounds::SoundNames::Sword, 1.0f);
        Utility::Vibration::Vibrate(engine::HapticType::MediumImpact);
        if (_particleSystem && BattleEffects::TakeFightSpark(scene().time().time)) {
            engine::Transform* parent = _mapRef ? &_map->transform() : nullptr;
            float yaw = transform().rotation().EulerAngles().y;
            engine::GameObject* fx = scene().Instantiate(_particleSystem,
                                                         transform().position() + engine::Vec3::Up() * 0.3f,
                                                         engine::Quat::Euler(-90.0f, yaw, 0.0f), parent);
            if (auto* players = Managers::PlayersManager::Instance()) {
                const Data::MaterialList* materials = players->GetUnitMaterialByPlayerId(_playerId, _unitSkinId);
                if (materials && materials->size() > 1)
                    for (auto* r : fx->GetComponentsInChildren<engine::MeshRenderer>())
                        r->SetSharedMaterial((*materials)[1]);
            }
        }
    }
    if (_mapRef) _map->RemoveFollower(this);
    scene().Destroy(&gameObject(), 0.05f);
}

engine::Vec3 TestFollower::GetPosition(float additionDistance) const {
    const engine::Vec3 p = transform().position();
    if (_roadPointIndex >= _currentRoadPoints.size() || std::fabs(additionDistance) < 0.001f) return p;
    // The remaining points, starting with the destination itself.
    std::size_t cursor = _roadPointIndex;
    engine::Vec3 current = p;
    engine::Vec3 next = _currentRoadPoints[cursor];
    float total = 0.0f;
    int taken = 0;
    for (;;) {
        total += (current - next).Length();
        if (additionDistance <= total) return next + (current - next).Normalized() * (total - additionDistance);
        if (cursor >= _currentRoadPoints.size()) return p - (current - next);
        if (++taken >= 200) return p;
        current = next;
        next = _currentRoadPoints[cursor++];
    }
}

void TestFollower::Jump() {
    if (_lifeTime < 0.3f || _jumping) return;
    engine::GameObject* body = _meshTransform.get();
    if (!body) return;
    _jumping = true;
    GameplayManager* gm = GameplayManager::Instance();
    const Data::GameplaySettings fallback{};
    const auto& settings = gm ? gm->GameplaySettings() : fallback;
    engine::Transform& t = body->transform();
    float height = engine::Random::Shared().Range(0.5f, 1.2f);
    engine::tween::LocalMove(t, engine::Vec3::Up() * height, 0.5f).SetEase(settings.JumpEase).OnComplete([this] {
        _jumping = false;
    });
    engine::tween::LocalRotateEuler(t, {0.0f, 360.0f, 0.0f}, 0.5f).SetEase(settings.JumpEaseRotation);
    engine::Vec3 s = t.localScale();
    engine::tween::Sequence(*body)
        .Append(engine::tween::Scale(t, engine::Vec3{s.x, 1.5f, s.z}, 0.25f))
        .Append(engine::tween::Scale(t, s, 0.25f));
}

void TestFollower::OnEnable() {
    _freezeSubscription =
        engine::EventHub::Instance().Subscribe(InGameEvents::OnFreezeEnemies, [this]() { OnFreezeEnemies(); });
}

void TestFollower::OnDisable() {
    engine::EventHub::Instance().Unsubscribe(_freezeSubscription);
    _freezeSubscription = 0;
}

void TestFollower::OnFreezeEnemies() {
    if (_playerId == HumanPlayerId) return;
    if (_onFreezeObject) _freezeObject = scene().Instantiate(_onFreezeObject, &transform());
    if (_onFreezeEffect) {
        engine::GameObject* fx = scene().Instantiate(_onFreezeEffect, transform().position(), engine::Quat::Identity());
        scene().Destroy(fx, 3.0f);
    }
}

void TestFollower::OnDestroy() {
    // The tweens on the soldier and its body die with them; only the handles are dropped.
    _moveTween.Reset();
    _rotationTween.Reset();
}

}  // namespace Korvane::InGame
