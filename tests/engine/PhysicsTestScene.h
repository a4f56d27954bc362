/*
 * Owns a scene and hands out its physics world, with helpers that create one named object per
 * collider and turn query results back into names for easy comparison. The name lists keep the
 * order of the results, so tests can check order as well as content.
 */
#pragma once
// A scene with helpers to drop colliders into it, shared by the physics tests.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

struct PhysicsScene {
    engine::Scene scene{7};
    // Members are initialised in declaration order, so the scene has to stay above this reference
    // into it.
    engine::PhysicsWorld& world = scene.System<engine::PhysicsWorld>();

    engine::BoxCollider* Box(const std::string& name, engine::Vec3 position, engine::Vec3 size, int layer = 0,
                             engine::Transform* parent = nullptr) {
        engine::GameObject* o = scene.CreateObject(name, parent);
        o->SetLayer(layer);
        o->transform().SetPosition(position);
        auto* c = o->AddComponent<engine::BoxCollider>();
        // These are full edge lengths, not half-extents: {2, 2, 2} spans -1 to 1 about the
        // position.
        c->SetSize(size);
        return c;
    }

    engine::SphereCollider* Sphere(const std::string& name, engine::Vec3 position, float radius, int layer = 0) {
        engine::GameObject* o = scene.CreateObject(name);
        o->SetLayer(layer);
        o->transform().SetPosition(position);
        auto* c = o->AddComponent<engine::SphereCollider>();
        c->SetRadius(radius);
        return c;
    }

    static std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders) {
        std::vector<std::string> out;
        for (auto* c : colliders) out.push_back(c->gameObject().name());
        return out;
    }
    static std::vector<std::string> Names(const std::vector<engine::RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.Collider->gameObject().name());
        return out;
    }
};

}  // namespace physics_test
