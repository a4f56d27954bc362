#pragma once
// Destroys its object once `Seconds` of game time have passed since it woke (left-over
// effects: explosions, sparks, capture flags).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

class DestroyAfterTime : public Component {
public:
    float Seconds = 2.0f;

protected:
    void Start() override { scene().Destroy(&gameObject(), Seconds); }
};

}  // namespace engine
