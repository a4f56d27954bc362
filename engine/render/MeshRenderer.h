#pragma once
// Draws a primitive shape at its object's transform with flat shading.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

enum class PrimitiveShape { Cube, Cylinder, Cone, Sphere, Pyramid, Plane, Disc, Capsule };

class MeshRenderer : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Cube;
    // The first material colours the shape; more entries are kept for callers that set several.
    std::vector<MaterialPtr> sharedMaterials;
    bool castShadow = true;

    const MaterialPtr& sharedMaterial() const {
        static const MaterialPtr none;
        return sharedMaterials.empty() ? none : sharedMaterials.front();
    }
    void SetSharedMaterial(MaterialPtr m) { sharedMaterials.assign(1, std::move(m)); }
};

}  // namespace engine
