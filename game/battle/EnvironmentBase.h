#pragma once
// A building (an environment): a capturable structure on one node of the level graph with an
// owner, a soldier count and a maximum. Base of the castle, the towers and the gold mine: it
// carries the stats per owner, the arithmetic of arrivals and captures, the split of soldiers
// sent out, the look per owner and upgrade level, the selection marker and the reactions to
// the map boost and the freeze.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/events/EventHub.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Sequence.h"
#include "game/battle/ActPhase.h"
#include "game/battle/VisualLevelData.h"
#include "game/common/EnvironmentType.h"

namespace Korvane::Data {
class PlayerInformation;
}
namespace Korvane::InGame::UI {
class EnvironmentUI;
}

namespace Korvane::InGame {

struct SkinInformation;

class EnvironmentBase : public engine::Component {
public:
    // Overridable operations. Initialize runs once per level start, in building-list order.
    virtual void Initialize(int environmentId, int playersId, int capacityOnStart, const SkinInformation* mapSkinInfo);
    virtual void IncreaseCapacity(int add);
    // One arriving soldier of `playerId` that stands for `capacity` soldiers.
    virtual void OnFollowerArrived(int playerId, int capacity);
    // Sets the owner and recomputes stats and look; also used to refresh them.
    virtual void ChangePlayersId(int playerId);
    virtual int GetVisualLevel();
    // Sets the count as given (no clamping) and publishes it; `force` is for subclasses.
    virtual void ChangeCapacity(int newCapacity, bool force);
    virtual void OnDestroyInternal();

    // The phase this building acts in; None for the buildings with no action of their own.
    virtual ActPhase Phase() const { return ActPhase::None; }
    // One frame's action, called by the level runtime in the building's phase (never for an
    // opponent's building while the opponents are frozen).
    virtual void Act(float deltaTime) { (void)deltaTime; }

    // Sends half of the soldiers (a boss castle lets only half of that half leave).
    int PopFollowers();
    // Takes exactly `followersCount` soldiers out (the count may go below zero).
    int PopFollowersForce(int followersCount);

    void SetMapBoost(bool mapBoostEnabled);
    void OnFreezeEnemies();
    void Select();
    void Unselect();
    // Excludes the building from touch picking, or lets it be picked again.
    void EnableSelection(bool enable);
    void UpdateVisuals();
    // The owner's material for this kind at the current visual level.
    engine::MaterialPtr GetTowerMaterial(const Data::PlayerInformation* playerInfo);
    void UpdateColliderDependOnRotation() {}

    // Derived values.
    int MaxCapacity() const;
    float CurrentUnitsPerSecond() const;
    bool CapacityIsFull() const { return _currentCapacity == MaxCapacity(); }
    bool CapacityIsOverload() const { return _currentCapacity > MaxCapacity(); }
    bool HasCapacityToMove() const { return _currentCapacity > 1; }

    bool NotAllowToSendUnits() const { return _notAllowToSendUnits; }
    InGame::EnvironmentType EnvironmentType() const { return _environmentType; }
    int EnvironmentId() const { return _environmentId; }
    int PlayerId() const { return _playerId; }
    int CurrentCapacity() const { return _currentCapacity; }
    UI::EnvironmentUI* EnvironmentUi() const;
    bool MapBoostEnabled() const { return _mapBoostEnabled; }
    engine::GameObject* CurrentVisual() const { return _currentVisual.get(); }
    engine::GameObject* FreezeObject() const { return _freezeObject.get(); }
    engine::GameObject* SelectionObject() const { return _selectionObject.get(); }
    const std::vector<engine::Ref<VisualLevelData>>& LevelsInformation() const { return _levelsInformation; }
    engine::Collider* Collider() const { return _collider.get(); }

    // Capacity grows over time only while true; the tutorial switches it.
    bool EnableAutoIncreaseCapacity = true;

    // Authoring: what a building template sets up.
    void SetEnvironmentType(InGame::EnvironmentType type) { _environmentType = type; }
    void SetNotAllowToSendUnits(bool value) { _notAllowToSendUnits = value; }
    void SetEnvironmentUi(UI::EnvironmentUI* ui);
    void SetLightMesh(engine::MeshRenderer* light) { _lightMesh = light; }
    void SetSelectionObject(engine::GameObject* marker, float selectedScale) {
        _selectionObject = marker;
        _selectionObjectScale = selectedScale;
    }
    void SetLevelsInformation(std::vector<engine::Ref<VisualLevelData>> levels) {
        _levelsInformation = std::move(levels);
    }
    void SetOnFreezeObject(engine::Template t) { _onFreezeObject = std::move(t); }
    void SetOnFreezeEffect(engine::Template t) { _onFreezeEffect = std::move(t); }

    // Seconds a played freeze effect is kept before it is removed.
    static constexpr float FreezeEffectLifetime = 3.0f;
    // Seconds the selection marker takes to grow or shrink.
    static constexpr float SelectionTweenDuration = 0.35f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The arithmetic of one arrival (reinforce, reduce or capture), without the bounce; shared
    // with the buildings that show arrivals their own way.
    void ApplyArrival(int playerId, int capacity);
    // Stats on owner change; shared with the towers that extend ChangePlayersId.
    void ApplyStatsForOwner(int playerId);

    InGame::EnvironmentType _environmentType = InGame::EnvironmentType::Castle;
    bool _notAllowToSendUnits = false;
    int _maxCapacity = 0;
    engine::Ref<UI::EnvironmentUI> _environmentUi;
    engine::Ref<engine::MeshRenderer> _lightMesh;
    engine::Ref<engine::GameObject> _selectionObject;
    float _selectionObjectScale = 1.0f;
    std::vector<engine::Ref<VisualLevelData>> _levelsInformation;
    engine::Template _onFreezeObject;
    engine::Template _onFreezeEffect;
    float _currentUnitsPerSecond = 0.0f;
    int _currentCapacity = 0;
    int _environmentId = 0;
    int _playerId = 0;
    engine::Sequence _currentScaleSeq;
    engine::Ref<engine::GameObject> _currentVisual;
    engine::Ref<engine::Collider> _collider;
    bool _mapBoostEnabled = false;
    engine::Ref<engine::GameObject> _freezeObject;

private:
    void TweenSelectionScale(float scale);
    void PlayArrivalBounce();
    void KillTweens();

    engine::SubscriptionId _freezeSubscription = 0;
};

}  // namespace Korvane::InGame
