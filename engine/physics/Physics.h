/*
 * Lets code that holds a Scene run overlap and cast queries without fetching the PhysicsWorld
 * first. Each call looks the world up through World() and passes its arguments on unchanged, so
 * checks on mask, radius and direction happen in the world. Leaving out the mask searches every
 * layer, and leaving out the distance sets no limit.
 */
#pragma once
// The physics queries of a scene as free functions: each one forwards to the scene's
// PhysicsWorld (see there for the order of results and the non-allocating variants).
#include <optional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::Physics {

inline PhysicsWorld& World(Scene& scene) { return scene.System<PhysicsWorld>(); }

inline std::vector<Collider*> OverlapBox(Scene& scene, Vec3 center, Vec3 halfExtents,
                                         LayerMask mask = LayerMask::Everything()) {
    return World(scene).OverlapBox(center, halfExtents, mask);
}
// The world's own version can also skip one collider group; this form leaves that argument at its
// default.
inline int OverlapBoxNonAlloc(Scene& scene, Vec3 center, Vec3 halfExtents, std::vector<Collider*>& results,
                              LayerMask mask = LayerMask::Everything()) {
    return World(scene).OverlapBoxNonAlloc(center, halfExtents, results, mask);
}
inline std::vector<Collider*> OverlapSphere(Scene& scene, Vec3 center, float radius,
                                            LayerMask mask = LayerMask::Everything()) {
    return World(scene).OverlapSphere(center, radius, mask);
}
// The world empties results first, even when nothing is found. Passing the same vector each time
// reuses its capacity.
inline int OverlapSphereNonAlloc(Scene& scene, Vec3 center, float radius, std::vector<Collider*>& results,
                                 LayerMask mask = LayerMask::Everything()) {
    return World(scene).OverlapSphereNonAlloc(center, radius, results, mask);
}
// A radius of 0 gives the same hits as RaycastAll, as both end in the same world routine.
inline std::vector<RaycastHit> SphereCast(Scene& scene, Vec3 origin, float radius, Vec3 direction,
                                          float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything()) {
    return World(scene).SphereCast(origin, radius, direction, maxDistance, mask);
}
// The ray's direction need not be of unit length: the world normalises it, so maxDistance is in
// world units.
inline std::vector<RaycastHit> SphereCast(Scene& scene, const Ray& ray, float radius, float maxDistance = kInfinity,
                                          LayerMask mask = LayerMask::Everything()) {
    return World(scene).SphereCast(ray, radius, maxDistance, mask);
}
inline int SphereCastNonAlloc(Scene& scene, Vec3 origin, float radius, Vec3 direction, std::vector<RaycastHit>& results,
                              float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything()) {
    return World(scene).SphereCastNonAlloc(origin, radius, direction, results, maxDistance, mask);
}
// Gives the nearest hit only. When two colliders are hit at the same distance, the one with the
// lower InstanceId is returned.
inline std::optional<RaycastHit> Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                         LayerMask mask = LayerMask::Everything()) {
    return World(scene).Raycast(origin, direction, maxDistance, mask);
}
inline std::optional<RaycastHit> Raycast(Scene& scene, const Ray& ray, float maxDistance = kInfinity,
                                         LayerMask mask = LayerMask::Everything()) {
    return World(scene).Raycast(ray, maxDistance, mask);
}
// Does not stop at the first collider: gives one hit for each collider the ray meets, nearest
// first.
inline std::vector<RaycastHit> RaycastAll(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                          LayerMask mask = LayerMask::Everything()) {
    return World(scene).RaycastAll(origin, direction, maxDistance, mask);
}
inline std::vector<RaycastHit> RaycastAll(Scene& scene, const Ray& ray, float maxDistance = kInfinity,
                                          LayerMask mask = LayerMask::Everything()) {
    return World(scene).RaycastAll(ray, maxDistance, mask);
}
inline int RaycastNonAlloc(Scene& scene, Vec3 origin, Vec3 direction, std::vector<RaycastHit>& results,
                           float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything()) {
    return World(scene).RaycastNonAlloc(origin, direction, results, maxDistance, mask);
}

}  // namespace engine::Physics
