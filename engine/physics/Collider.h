#pragma once
// Base of the physics shapes attached to scene objects. A collider takes part in the physics
// queries while it is enabled on an active object; its layer is its object's layer.
//
// Shapes follow the object's world position and scale but not its rotation: the box stays
// axis-aligned in world space and the centre offset is scaled, not rotated. The battle is
// laid out on the ground plane with upright buildings and soldiers, where that is exact enough
// and keeps every query cheap.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;

class Collider : public Component {
public:
    Collider() { _receivesUpdates = false; }
    // Triggers are returned by the queries like any other collider; the flag is for game code.
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger) { _isTrigger = trigger; }

    // The shape in the object's own terms: kind, centre offset and size (a sphere's radius in x).
    struct LocalShape {
        ShapeKind kind = ShapeKind::Box;
        Vec3 center{};
        Vec3 size{};
    };
    virtual LocalShape Local() const = 0;
    // The shape in world space from the current transform.
    ColliderShape WorldShape() const;
    // `local` placed by a transform: scaled by its world scale, at its world position.
    static ColliderShape Place(const LocalShape& local, const Transform& transform);
    // The world-space axis-aligned bounds of the shape.
    Bounds bounds() const { return WorldShape().Box; }

protected:
    void OnEnable() final;
    void OnDisable() final;
    void OnTransformChanged() final;
    void OnLayerChanged() final;
    // Shape fields changed: the grid re-reads the shape before the next query.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    static constexpr std::uint32_t kNoProxy = 0xFFFFFFFFu;
    PhysicsWorld* _world = nullptr;
    std::uint32_t _proxy = kNoProxy;
    bool _isTrigger = false;
};

}  // namespace engine
