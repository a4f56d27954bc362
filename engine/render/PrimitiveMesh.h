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

    // Round shapes come in three levels of detail: 0 for shapes a few pixels across, 1 for
    // small ones (soldiers), 2 for everything bigger.
    static constexpr int kDetails = 3;
    static const PrimitiveMesh& Get(PrimitiveShape shape, int detail = kDetails - 1);
};

}  // namespace engine
