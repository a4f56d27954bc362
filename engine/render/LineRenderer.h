#pragma once
// A polyline drawn as a band of constant width lying on the ground (roads, paths, drag
// trails), with an optional soft edge that fades to transparent.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    LineRenderer() : Renderer(RendererKind::Line, SortingLayer::Roads) {}

    std::vector<Vec3> points;  // world space (or the object's local space, see useWorldSpace)
    bool useWorldSpace = true;
    float width = 1.0f;  // world units
    Color color{1, 1, 1, 1};
    float softEdge = 0.0f;  // world units of fade on each side, outside the width
    bool loop = false;      // joins the last point to the first
    bool roundCaps = true;  // half discs at both ends of an open line

    void SetPositions(std::vector<Vec3> p) { points = std::move(p); }
    int positionCount() const { return static_cast<int>(points.size()); }
};

}  // namespace engine
