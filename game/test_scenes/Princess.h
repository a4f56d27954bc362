#pragma once
// The captive of the demonstration level: a small crowned figure on a tower top with three
// looks. While she waits a "help" bubble rocks beside her; once the fighting starts she waits
// without it; when she is freed the happy figure, arms up, takes her place.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Korvane::CPITests {

class Princess : public engine::Component {
public:
    void OnStart();
    void OnFirstAttack();
    void OnSaving();

    // Builds the tower with the princess on it at `position` (on the ground).
    static Princess* CreateInScene(engine::Scene& scene, engine::Vec3 position);

    void SetParts(engine::GameObject* help, engine::GameObject* happy, engine::GameObject* helpAI) {
        _princessHelp = help;
        _princessHappy = happy;
        _princessHelpAI = helpAI;
    }
    float MaxAngle() const { return _maxAngle; }
    bool HelpShown() const;
    bool HappyShown() const;
    bool RockingShown() const;
    bool Rocking() const { return _rocking.IsActive(); }

private:
    void StopRocking();

    engine::Ref<engine::GameObject> _princessHelp;
    engine::Ref<engine::GameObject> _princessHappy;
    engine::Ref<engine::GameObject> _princessHelpAI;
    float _maxAngle = 12.0f;
    engine::Tween _rocking;
};

}  // namespace Korvane::CPITests
