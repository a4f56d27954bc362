#pragma once
// A flat picture lying in its object's local x-z plane (range circles, markers, decals).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class SpriteShape { Circle, Ring, Square, Arrow, Star };

class SpriteRenderer : public Component {
public:
    std::string sprite;             // a named sprite, when the backend has pictures
    SpriteShape shape = SpriteShape::Circle;
    Color color{1, 1, 1, 1};
    Vec2 size{1, 1};                // world units before the object's scale
    int sortingOrder = 0;
};

}  // namespace engine
