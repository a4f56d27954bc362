/*
 * Supplies three templates for frozen things, each a function-local static that is made on the
 * first call and returned by reference for the rest of the program. The builders of the building
 * and soldier looks run later, on the root of each instance, and share one translucent ice
 * material. The burst is a particle template with no object tree of its own here.
 */
#include "game/battle/FreezeLooks.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"

namespace Korvane::InGame {
namespace {

const engine::MaterialPtr& Ice() {
    static const engine::MaterialPtr ice = [] {
        auto m = engine::MakeMaterial("Ice", {0.72f, 0.9f, 1.0f, 0.78f});
        m->emission = {0.1f, 0.2f, 0.3f, 0.0f};
        return m;
    }();
    return ice;
}

// The pyramid is centred on its origin, so it is lifted by half its height to put its foot at the
// given point: a height of 1.3 raises it by 0.65. The tilt turns it about that centre, so a
// leaning shard's foot shifts a little.
void Shard(engine::GameObject& parent, engine::Vec3 at, float height, float tilt, float yaw) {
    engine::GameObject* shard = parent.scene().CreateObject("Shard", &parent.transform());
    shard->transform().SetLocalPosition(at + engine::Vec3{0, height * 0.5f, 0});
    shard->transform().SetLocalRotation(engine::Quat::Euler(tilt, yaw, 0));
    shard->transform().SetLocalScale({0.35f, height, 0.35f});
    auto* mesh = shard->AddComponent<engine::MeshRenderer>();
    mesh->shape = engine::PrimitiveShape::Pyramid;
    mesh->SetSharedMaterial(Ice());
}

}  // namespace

const engine::Template& FreezeLooks::Building() {
    static const engine::Template t{
        "FreezeIce", [](engine::GameObject& root) {
            auto* frost = root.scene().CreateObject("Frost", &root.transform())->AddComponent<engine::SpriteRenderer>();
            frost->shape = engine::SpriteShape::Circle;
            frost->size = {2.8f, 2.8f};
            frost->color = {0.8f, 0.93f, 1.0f, 0.55f};
            // Steps of 0.9 radians take the seventh shard to 5.4, short of the full circle at
            // 6.28, so none overlaps the first. Heights repeat as 0.6, 0.95 and 1.3, the lean
            // alternates between -12 and 14 degrees, and 57.3 converts the angle to degrees for
            // the yaw.
            for (int i = 0; i < 7; ++i) {
                const float a = static_cast<float>(i) * 0.9f;
                const engine::Vec3 at{std::cos(a) * 0.95f, 0, std::sin(a) * 0.95f};
                Shard(root, at, 0.6f + 0.35f * static_cast<float>(i % 3), (i % 2 ? 14.0f : -12.0f), a * 57.3f);
            }
        }};
    return t;
}

const engine::Template& FreezeLooks::Soldier() {
    static const engine::Template t{"FreezeBlock", [](engine::GameObject& root) {
                                        engine::GameObject* block =
                                            root.scene().CreateObject("IceBlock", &root.transform());
                                        // With a height of 0.62 centred at 0.3, the block reaches
                                        // from -0.01 to 0.61, so its underside sinks just below
                                        // the ground and leaves no gap.
                                        block->transform().SetLocalPosition({0, 0.3f, 0});
                                        block->transform().SetLocalScale({0.36f, 0.62f, 0.36f});
                                        auto* mesh = block->AddComponent<engine::MeshRenderer>();
                                        mesh->shape = engine::PrimitiveShape::Cube;
                                        mesh->SetSharedMaterial(Ice());
                                    }};
    return t;
}

const engine::Template& FreezeLooks::Burst() {
    static const engine::Template t =
        engine::ParticleEffect::MakeTemplate("FreezeBurst", engine::ParticleEffect::Burst({0.75f, 0.92f, 1.0f, 1.0f}));
    return t;
}

}  // namespace Korvane::InGame
