#pragma once
// The scene's directional light: rays travel along the object's forward direction (the
// first enabled one counts). Without one the renderer uses a fixed light from above and in
// front of the player, a little from the left.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Light : public Component {
public:
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;
    float ambient = 0.48f;  // share of the material colour every face gets, lit or not

    // The default light of the renderer, as a direction of travel.
    static Vec3 DefaultDirection() { return Vec3{0.38f, -1.0f, 0.62f}.Normalized(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
