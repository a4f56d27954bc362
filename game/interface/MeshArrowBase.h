#pragma once
// The drag arrow as the player input and the tutorial hold it: drawn on the ground from a
// building to the finger (or to whatever the tutorial points at), ended with a closing
// animation that tells a valid order from a refused one.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Korvane::InGame::UI {

class MeshArrowBase : public engine::Component {
public:
    // Sets both ends (world points) and redraws; ignored once closing has begun.
    virtual void UpdateArrow(engine::Vec3 origin, engine::Vec3 target) = 0;
    // Redraws from the stored ends.
    virtual void UpdateArrow() = 0;
    // Stops following, plays the closing animation (soldiers move or not) and removes the
    // arrow's object. Called once per arrow.
    virtual void DestroyArrow(bool canMove) = 0;
};

}  // namespace Korvane::InGame::UI
