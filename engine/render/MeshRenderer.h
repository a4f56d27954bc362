#pragma once
// Draws a primitive shape at its object's transform with flat shading: every face gets one
// colour, the material colour lit by the scene light.
//
// Unit sizes (scale the object for others); every shape is centred on its object:
//   Cube      1 x 1 x 1
//   Cylinder  diameter 1, height 1 (axis y)
//   Cone      base diameter 1 at y = -0.5, apex at y = +0.5
//   Sphere    diameter 1 (a low-poly icosphere)
//   Pyramid   square base 1 x 1 at y = -0.5, apex at y = +0.5
//   Plane     1 x 1 in the x-z plane, facing up (seen from both sides)
//   Disc      diameter 1 in the x-z plane, facing up (seen from both sides)
//   Capsule   diameter 0.5, height 1 (axis y)
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MaterialSlots.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class PrimitiveShape { Cube, Cylinder, Cone, Sphere, Pyramid, Plane, Disc, Capsule };

class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(RendererKind::Mesh, SortingLayer::Objects) {}

    // What drawing reads every frame comes first, so it shares cache lines with the renderer's
    // own fields.
    PrimitiveShape shape = PrimitiveShape::Cube;
    // A soft round shadow on the ground under shapes that stand on it.
    bool castShadow = true;
    // Multiplies the material colour: a per-renderer tint (flashes, fades) without a material of its own.
    Color color{1, 1, 1, 1};

    // The scene renderer's note of which look it drew this shape with last (a hint it checks).
    mutable std::uint32_t lookSlot = ~0u;

    // The first material colours the shape; more entries are kept for callers that set several.
    MaterialSlots sharedMaterials;

    const MaterialPtr& sharedMaterial() const {
        static const MaterialPtr none;
        return sharedMaterials.empty() ? none : sharedMaterials.front();
    }
    void SetSharedMaterial(MaterialPtr m) { sharedMaterials.assign(1, std::move(m)); }
};

}  // namespace engine
