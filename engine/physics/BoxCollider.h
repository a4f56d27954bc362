#pragma once
// An axis-aligned box: `center` and `size` in the object's local space, scaled by the world
// scale and placed at the object's world position (rotation is not applied, see Collider).
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vec3 center() const { return _center; }
    void SetCenter(Vec3 center);
    Vec3 size() const { return _size; }
    void SetSize(Vec3 size);

    LocalShape Local() const override { return {ShapeKind::Box, _center, _size}; }

private:
    Vec3 _center{0, 0, 0};
    Vec3 _size{1, 1, 1};
};

}  // namespace engine
