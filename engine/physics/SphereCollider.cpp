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

ColliderShape SphereCollider::WorldShape() const {
    const Transform& t = transform();
    Vec3 scale = t.lossyScale();
    float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    Vec3 c = t.position() + Vec3::Scale(scale, _center);
    return ColliderShape::MakeSphere(c, _radius * largest);
}

}  // namespace engine
