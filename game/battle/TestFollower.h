#pragma once
// One soldier on the map. It walks its route road by road at its owner's speed, turning to
// face its heading, and every 0.2 s checks what its contact box touches: a building (arrival
// or attack), a shield dome, or an enemy soldier (both die). When it ends, for whatever
// reason, it leaves the map's list and its object is destroyed shortly after.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/events/EventHub.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/battle/Path.h"

namespace engine {
class BoxCollider;
}

namespace Korvane::Managers {
class GameplayManager;
}

namespace Korvane::InGame {

class Map;
class MapGraph;
class MapNode;

class TestFollower : public engine::Component {
public:
    TestFollower() {
        _receivesLateUpdates = false;
        _prefetchesForUpdate = true;
    }
    // A plain soldier: body, head and helmet in the owner's colours, contact box on the unit layer.
    static const engine::Template& DefaultTemplate();

    void Setup(Map* map, int playerId, int capacity, int startEnvironmentId, int finishEnvironmentId,
               engine::Vec3 offset, int unitSkinId);
    // Starts the walk along `currentPath` from `startNode`.
    void SetPath(MapGraph* map, MapNode* startNode, const Path& currentPath);
    engine::Routine StartMoving(MapNode* startNode, Path currentPath);
    static float GetUnitSpeed(int playerId);
    // A point `additionDistance` ahead on the route (the cannon's aim).
    engine::Vec3 GetPosition(float additionDistance) const;
    void OnEndMoving(bool withFight);
    void OnDeathArea() { OnEndMoving(true); }
    void OnProjectileArrived() { OnEndMoving(true); }
    void Jump();
    void OnFreezeEnemies();
    // The per-frame step: the life time and the contact checks.
    virtual void OnUpdate();
    // On the road: the walk has started and not yet ended.
    bool Walking() const { return _started && !_destroyed; }

    engine::BoxCollider* Collider() const { return _collider.get(); }
    bool Jumping() const { return _jumping; }
    int PlayerId() const { return _playerId; }
    bool Destroyed() const { return _destroyed; }
    int Capacity() const { return _capacity; }
    int StartEnvironmentId() const { return _startEnvironmentId; }
    int FinishEnvironmentId() const { return _finishEnvironmentId; }
    float LifeTime() const { return _lifeTime; }
    // Where the route puts the soldier this frame; the soldier eases towards it.
    engine::Vec3 RoutePoint() const { return _position; }
    // Displacement from the route line in the soldier's own frame (x sideways, z forward).
    engine::Vec3 Offset() const { return _offset; }
    engine::GameObject* Body() const { return _meshTransform.get(); }
    engine::GameObject* FreezeObject() const { return _freezeObject.get(); }
    // The run animation: speed 0 stands still, 1 runs; the phase keeps a line out of step.
    float RunAnimationSpeed() const { return _runAnimationSpeed; }
    float RunAnimationPhase() const { return _runAnimationPhase; }

    bool IsTargetedByProjectile = false;
    bool WithinMagicTower = false;
    float MagicTowerFactor = 1.0f;

    // Authoring (templates).
    void SetBody(engine::GameObject* body) { _meshTransform = body; }
    void SetBodyRenderers(std::vector<engine::Ref<engine::MeshRenderer>> renderers) {
        _bodyRenderers = std::move(renderers);
    }
    void SetCollider(engine::BoxCollider* collider);
    void SetParticleSystem(engine::Template effect) { _particleSystem = std::move(effect); }
    void SetOnFreezeObject(engine::Template t) { _onFreezeObject = std::move(t); }
    void SetOnFreezeEffect(engine::Template t) { _onFreezeEffect = std::move(t); }

    // Which soldier of the match this is, counted from 1 in the order they were made.
    int SpawnNumber() const { return _spawnNumber; }
    void SetSpawnNumber(int n) { _spawnNumber = n; }
    // Position in the map's soldier list (kept by the map).
    int MapIndex() const { return _mapIndex; }
    void SetMapIndex(int index) { _mapIndex = index; }

protected:
    void Update() override { OnUpdate(); }
    // A soldier whose contact check is due this frame asks for its contact box early.
    void PrefetchForUpdate() const override;
    // Every 0.2 s: buildings, shields, enemy soldiers (`dt` is this frame's game time).
    void CheckContacts(float dt);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetHeading(engine::Vec3 heading);
    void FaceHeading();
    void RetargetMove();
    bool StepMove();
    float FrameTime(const Managers::GameplayManager* gm) const;
    static float UnitSpeed(const Managers::GameplayManager* gm, int playerId);

    // What every frame reads comes first, so a soldier's step touches as few cache lines as
    // possible (there may be thousands of soldiers).
    bool _started = false;
    bool _destroyed = false;
    bool _jumping = false;
    int _playerId = 0;
    float _lifeTime = 0.0f;
    float _checkCollisionTimer = 0.0f;
    float _runAnimationSpeed = 1.0f;
    std::uint32_t _roadPointIndex = 0;  // the first point still ahead (the destination)
    int _mapIndex = -1;
    // The contact check reads these every frame while the soldier is still in its building.
    int _finishEnvironmentId = -1;
    int _startEnvironmentId = -1;
    engine::Vec3 _pathPosition{};
    engine::Vec3 _currentDirection{0, 0, 1};
    engine::Vec3 _currentDestinationRoadPoint{};
    engine::Quat _facing = engine::Quat::Identity();  // faces _currentDirection
    engine::Vec3 _offset{};
    engine::Vec3 _position{};
    // The walk's smoothing: each frame the soldier eases from where it stands towards
    // `_position`. The first frame goes through `_moveTween` (the soldier may be made in the
    // middle of the frame's updates, and moves only at its end); from then on the soldier
    // takes each step itself in its routine, which is the same arithmetic without a tween
    // to fetch and step for thousands of soldiers.
    bool _ownsMove = false;
    bool _moveRetargeted = false;  // the first step has been taken
    engine::Vec3 _moveStart{};
    double _moveElapsed = 0;
    std::vector<engine::Vec3> _currentRoadPoints;
    // What the contact check reads.
    Map* _map = nullptr;
    engine::Ref<engine::Component> _mapRef;
    engine::Ref<engine::BoxCollider> _collider;
    engine::Tween _moveTween;
    engine::Tween _rotationTween;  // ends when the turn is done; a new turn makes a new one
    float _turnDuration = 0.2f;

    engine::Ref<engine::GameObject> _meshTransform;
    std::vector<engine::Ref<engine::MeshRenderer>> _bodyRenderers;
    engine::Template _particleSystem;
    engine::Template _onFreezeObject;
    engine::Template _onFreezeEffect;
    MapGraph* _mapGraph = nullptr;
    int _capacity = 1;
    float _runAnimationPhase = 0.0f;
    int _unitSkinId = 1;
    engine::Ref<engine::GameObject> _freezeObject;
    int _spawnNumber = 0;
    engine::SubscriptionId _freezeSubscription = 0;
};

}  // namespace Korvane::InGame
