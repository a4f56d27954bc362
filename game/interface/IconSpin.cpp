/*
 * Advances the image's rotation by unscaled frame time, wrapping at a full turn so the angle stays
 * small and keeps its float precision.
 */
#include "game/interface/IconSpin.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/UiImage.h"

namespace Korvane::InGame::UI {

void IconSpin::Update() {
    auto* image = GetComponent<engine::UiImage>();
    if (!image) return;
    const float turn = 2.0f * engine::kPi;
    image->Rotation = std::fmod(image->Rotation + TurnsPerSecond * turn * scene().time().unscaledDeltaTime, turn);
}

}  // namespace Korvane::InGame::UI
