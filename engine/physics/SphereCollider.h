#pragma once
// A sphere: `center` in the object's local space and `radius` scaled by the largest axis of the
// world scale, placed at the object's world position (rotation is not applied, see Collider).
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    Vec3 center() const { return _center; }
    void SetCenter(Vec3 center);
    float radius() const { return _radius; }
    void SetRadius(float radius);

    LocalShape Local() const override { return {ShapeKind::Sphere, _center, {_radius, 0, 0}}; }

private:
    Vec3 _center{0, 0, 0};
    float _radius = 0.5f;
};

}  // namespace engine
