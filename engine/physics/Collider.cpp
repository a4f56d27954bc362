/*
 * Ties a collider's enabled state to the physics world and passes on its changes. Enabling
 * registers it and then hooks its moves; disabling undoes this in reverse. Shape, layer and group
 * changes are stored here first and reported only while _world is set.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::OnEnable() {
    _layer = gameObject().layer();
    WatchTransform(true);
    PhysicsWorld& world = scene().System<PhysicsWorld>();
    world.Register(this);
    // A move only needs the world to note this collider's slot.
    SetMoveHook(&PhysicsWorld::OnMoved, &world, _proxy);
}

void Collider::OnDisable() {
    ClearMoveHook();
    WatchTransform(false);
    if (_world) _world->Unregister(this);
}

// Dropping both the hook and _world keeps later moves, setters and OnDisable from reaching a world
// that is gone.
void Collider::DetachFromWorld() {
    ClearMoveHook();
    _world = nullptr;
    _proxy = kNoProxy;
}

void Collider::OnTransformChanged() {
    if (_world) _world->MarkDirty(this);
}

void Collider::OnLayerChanged() {
    _layer = gameObject().layer();
    ShapeChanged();
}

ColliderShape Collider::WorldShape() const { return Place(Local(), transform()); }

void Collider::SetGroup(std::uint32_t group) {
    _group = group;
    if (_world) _world->GroupChanged(this);
}

void Collider::ShapeChanged() {
    if (_world) _world->MarkShapeChanged(this);
}

}  // namespace engine
