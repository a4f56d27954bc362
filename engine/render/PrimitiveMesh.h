#pragma once
// Unit meshes of the primitive shapes as convex polygon faces, built once and shared.
// Faces wind so that cross(p1 - p0, p2 - p0) points out of the shape (up for the flat ones).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

struct PrimitiveMesh {
    struct Face {
        std::uint16_t first;  // into indices
        std::uint16_t count;  // corners of the convex polygon
    };
    std::vector<Vec3> positions;
    std::vector<std::uint16_t> indices;
    std::vector<Face> faces;
    bool doubleSided = false;  // flat shapes are seen from both sides
    Vec3 boundsMin, boundsMax;
    float boundingRadius = 0;  // around the origin
    std::size_t TriangleCount() const;

    // Detail 0 is for shapes only a few pixels across, 1 for everything else.
    static const PrimitiveMesh& Get(PrimitiveShape shape, int detail = 1);
};

}  // namespace engine
