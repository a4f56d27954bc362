#include "game/interface/UIAutoRotator.h"

#include "engine/core/Transform.h"

namespace Korvane::InGame::UI {

void UIAutoRotator::Update() {
    if (!_started) return;
    engine::Transform& t = transform();
    const engine::Quat turn = engine::Quat::Euler({0, 0, Speed});
    // About the world's forward axis the turn goes before the element's own rotation; about
    // its own, after. For an element lying in the screen plane the two agree.
    t.SetLocalRotation(RotationSpace == Space::Self ? t.localRotation() * turn : turn * t.localRotation());
}

}  // namespace Korvane::InGame::UI
