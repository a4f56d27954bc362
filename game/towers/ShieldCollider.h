#pragma once
// The dome of a shield tower as the soldiers see it: a soldier whose contact box touches it
// hands itself to the dome.
#include "engine/core/Component.h"

namespace Korvane::InGame {

class TestFollower;

class ShieldCollider : public engine::Component {
public:
    virtual void OnUnitInShield(TestFollower* follower) { (void)follower; }
};

}  // namespace Korvane::InGame
