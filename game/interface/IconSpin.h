#pragma once
// Keeps the picture on its object turning: the "Loading" arc while the game waits. Runs on
// the unscaled clock, so it turns while the game is frozen too.
#include "engine/core/Component.h"

namespace Korvane::InGame::UI {

class IconSpin : public engine::Component {
public:
    float TurnsPerSecond = 1.2f;

protected:
    void Update() override;
};

}  // namespace Korvane::InGame::UI
