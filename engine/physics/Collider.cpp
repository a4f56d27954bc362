#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::OnEnable() {
    WatchTransform(true);
    scene().System<PhysicsWorld>().Register(this);
}

void Collider::OnDisable() {
    WatchTransform(false);
    if (_world) _world->Unregister(this);
}

void Collider::OnTransformChanged() {
    if (_world) _world->MarkDirty(this);
}

void Collider::ShapeChanged() {
    if (_world) _world->MarkDirty(this);
}

}  // namespace engine
