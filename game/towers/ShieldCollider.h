#pragma once
// The dome of a shield tower as the soldiers see it: a soldier whose contact box touches it
// hands itself to the dome, which passes it on to the tower standing under it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Korvane::InGame {

class ShieldTower;
class TestFollower;

class ShieldCollider : public engine::Component {
public:
    // Forwards the soldier to the tower (which may absorb it). The soldier does not care
    // about the outcome, so nothing is handed back.
    virtual void OnUnitInShield(TestFollower* follower);

    ShieldTower* Tower() const { return _shieldTower.get(); }

protected:
    void Awake() override;

private:
    engine::Ref<ShieldTower> _shieldTower;
};

}  // namespace Korvane::InGame
