#include "game/interface/UIAutoRotator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiImage.h"

namespace Korvane::InGame::UI {

void UIAutoRotator::Update() {
    if (!_started) return;
    engine::Transform& t = transform();
    const engine::Quat turn = engine::Quat::Euler({0, 0, Speed});
    // About the world's forward axis the turn goes before the element's own rotation; about
    // its own, after. For an element lying in the screen plane the two agree.
    t.SetLocalRotation(RotationSpace == Space::Self ? t.localRotation() * turn : turn * t.localRotation());
    // Pictures are drawn upright whatever their transform: they turn by their own angle
    // (clockwise on the screen for a negative speed, as seen from the front).
    if (auto* image = GetComponent<engine::UiImage>()) {
        const float full = 2.0f * engine::kPi;
        image->Rotation = std::fmod(image->Rotation - Speed * engine::kPi / 180.0f, full);
    }
}

}  // namespace Korvane::InGame::UI
