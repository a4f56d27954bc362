/*
 * Each setter stores a real change before calling ShapeChanged and skips equal values, so repeated
 * calls cost nothing further.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"

namespace engine {

void SphereCollider::SetCenter(Vec3 center) {
    if (center == _center) return;
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (radius == _radius) return;
    _radius = radius;
    ShapeChanged();
}

}  // namespace engine
