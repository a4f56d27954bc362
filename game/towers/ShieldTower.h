#pragma once
// The shield tower: a capturable building wrapped in a dome that absorbs soldiers of other
// owners, one shield point each. When the points run out the dome drops and soldiers reach
// the building as usual; every change of owner refills the dome at the new owner's level
// and raises it again. The building's label follows the dome through two events:
// "OnShieldCapacityChanged" (id, full, current) and "OnShieldVisibilityChanged" (id, shown).
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/tween/Tween.h"
#include "game/battle/EnvironmentBase.h"

namespace engine {
class GameObject;
}

namespace Korvane::InGame {

class TestFollower;

class ShieldTower : public EnvironmentBase {
public:
    void Initialize(int environmentId, int playersId, int capacityOnStart, const SkinInformation* mapSkinInfo) override;
    // The common change of owner, then a full, raised dome for the new owner.
    void ChangePlayersId(int playerId) override;
    void OnDestroyInternal() override;

    // A soldier touches the dome. False for the owner's own soldiers (nothing happens);
    // true otherwise, whether or not the dome had a point left to absorb it.
    bool OnUnitInShield(TestFollower* unit);
    void SetNewShieldCapacity(int capacity);
    void ShowShield();
    void HideShield();

    int CurrentShieldCapacity() const { return _currentShieldCapacity; }
    int MaxShieldCapacity() const { return _maxShieldCapacity; }
    bool ShieldIsShown() const { return _shieldIsShown; }
    engine::GameObject* ShieldObject() const { return _shieldTransform.get(); }
    engine::Vec3 HideOffset() const { return _hideOffset; }

    // Seconds the dome takes to rise or drop.
    static constexpr float ShieldMoveDuration = 0.5f;
    // Radius of the dome's collider. Soldiers look for contacts every 0.2 s, so the dome
    // reaches well past the building's contact box: a soldier walking at full speed always
    // touches the dome in one check before its box can reach the building.
    static constexpr float ShieldRadius = 1.9f;

    // Authoring. The shield part of the building's label is told the tower's environment
    // id through `setEnvironmentId`.
    void SetShieldCapacityUI(std::function<void(int environmentId)> setEnvironmentId) {
        _shieldCapacityUI = std::move(setEnvironmentId);
    }
    void SetHideOffset(engine::Vec3 offset) { _hideOffset = offset; }
    void SetShieldObject(engine::GameObject* shield);
    void SetOnShieldDestroyFx(engine::Template effect) { _onShieldDestroyFx = std::move(effect); }

    // The building template's component: the tower with its dome (collider on the shield
    // layer, translucent dome, glowing rim) and the burst played when the dome breaks.
    static ShieldTower* AddTo(engine::GameObject& root);

private:
    static void SetShieldVisible(engine::GameObject& shield, bool visible);
    void SetShieldColliderEnabled(bool enabled);

    engine::Vec3 _hideOffset{0.0f, -0.8f, 0.0f};
    std::function<void(int)> _shieldCapacityUI;
    int _currentShieldCapacity = 0;
    engine::Ref<engine::GameObject> _shieldTransform;
    engine::Template _onShieldDestroyFx;
    bool _shieldIsShown = false;
    int _maxShieldCapacity = 0;
    // The wobble of the last touch, replaced by the next one.
    engine::Tween _punchTween;
};

}  // namespace Korvane::InGame
