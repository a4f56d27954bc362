#pragma once
// One result of a ray or sphere cast.
#include "engine/core/Math.h"

namespace engine {

class Collider;

struct RaycastHit {
    engine::Collider* Collider = nullptr;
    // Where the cast first touches the collider's surface. A cast that starts already touching
    // the collider reports its origin here, distance 0 and the reversed direction as normal.
    Vec3 Point;
    // Unit surface normal at Point, facing the cast.
    Vec3 Normal;
    // How far the ray (or the sphere's centre) travelled before the contact.
    float Distance = 0;
};

}  // namespace engine
