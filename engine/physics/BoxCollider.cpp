/*
 * Stores a box's local centre and size, reporting a shape change only when a value really differs.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

namespace engine {

void BoxCollider::SetCenter(Vec3 center) {
    if (center == _center) return;
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vec3 size) {
    if (size == _size) return;
    _size = size;
    ShapeChanged();
}

}  // namespace engine
