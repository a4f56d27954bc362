#pragma once
// Keeps an interface element turning about its forward axis by a fixed angle every frame
// (so the turn rate follows the frame rate), in its own space or the world's.
#include "engine/core/Component.h"

namespace Korvane::InGame::UI {

class UIAutoRotator : public engine::Component {
public:
    enum class Space { World, Self };
    float Speed = -0.3f;  // degrees per frame
    Space RotationSpace = Space::Self;

protected:
    void OnEnable() override { _started = true; }
    void OnDisable() override { _started = false; }
    void Update() override;

private:
    bool _started = false;
};

}  // namespace Korvane::InGame::UI
