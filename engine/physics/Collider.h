#pragma once
// Base of the physics shapes attached to scene objects. A collider takes part in the physics
// queries while it is enabled on an active object; its layer is its object's layer.
//
// Shapes follow the object's world position and scale but not its rotation: the box stays
// axis-aligned in world space and the centre offset is scaled, not rotated. The battle is
// laid out on the ground plane with upright buildings and soldiers, where that is exact enough
// and keeps every query cheap.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;

class Collider : public Component {
public:
    Collider() { _receivesUpdates = false; }
    // Triggers are returned by the queries like any other collider; the flag is for game code.
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger) { _isTrigger = trigger; }
    // Its object's layer, as of the last enable or layer change (what the queries filter by).
    int layer() const { return _layer; }
    // The component this collider stands for, when the game names one (a soldier's box names
    // the soldier, a building's contact box the building), so a query's hits lead to it
    // without searching objects; null if none was named or it is gone or going.
    Component* owner() const {
        Component* c = _owner.get();
        return c && !c->IsDestroying() ? c : nullptr;
    }
    void SetOwner(Component* owner) { _owner = owner; }
    // A side the game puts this collider on (0: none). An overlap query may leave out one side,
    // so a soldier looking for enemies never reads the friends packed around it.
    std::uint32_t group() const { return _group; }
    void SetGroup(std::uint32_t group);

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
    void DetachFromWorld();  // the world is going away first
    static constexpr std::uint32_t kNoProxy = 0xFFFFFFFFu;
    PhysicsWorld* _world = nullptr;
    Ref<Component> _owner;
    int _layer = 0;
    std::uint32_t _proxy = kNoProxy;
    std::uint32_t _group = 0;
    bool _isTrigger = false;
};

// Inline: the grid places thousands of moved colliders a frame, and a call returning the
// shape through memory stalls on reading it back.
inline ColliderShape Collider::Place(const LocalShape& local, const Transform& t) {
    Vec3 scale = t.lossyScale();
    Vec3 c = t.position() + Vec3::Scale(scale, local.center);
    if (local.kind == ShapeKind::Box) return ColliderShape::MakeBox(c, Vec3::Scale(scale, local.size) * 0.5f);
    float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return ColliderShape::MakeSphere(c, local.size.x * largest);
}

}  // namespace engine
