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

ColliderShape BoxCollider::WorldShape() const {
    const Transform& t = transform();
    Vec3 scale = t.lossyScale();
    Vec3 c = t.position() + Vec3::Scale(scale, _center);
    return ColliderShape::MakeBox(c, Vec3::Scale(scale, _size) * 0.5f);
}

}  // namespace engine
