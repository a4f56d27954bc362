/*
 * Measures a road, samples its curve, dresses its renderers in the skin's material and hands out
 * the points to travel along. Initialize stores the length and the curve, so both go stale if the
 * road points move within the road until it runs again. GetTravelPoints uses the stored curve, or
 * the raw points when there is none. CreatePointsAndLineup serves authoring: it replaces the
 * points and spreads them between the end nodes.
 */
#include "game/battle/MapRoad.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/battle/MapNode.h"
#include "game/battle/RoadCreator.h"
#include "game/battle/RoadCurve.h"
#include "game/flow/SkinInformation.h"

namespace Korvane::InGame {

// The flag makes Initialize keep this list, even an empty one, instead of collecting the renderers
// itself.
void MapRoad::SetMeshRenderers(std::vector<engine::Ref<engine::MeshRenderer>> renderers) {
    _meshRenderers = std::move(renderers);
    _meshRenderersSet = true;
}

// Points that are gone are left out, so the result can be shorter than _roadPoints.
std::vector<engine::Vec3> MapRoad::PointPositions() const {
    std::vector<engine::Vec3> out;
    out.reserve(_roadPoints.size());
    for (const auto& point : _roadPoints)
        if (point) out.push_back(point->transform().position());
    return out;
}

// Adds the straight distances between neighbouring points, not the length of the sampled curve:
// (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7. Fewer than two points give 0.
float MapRoad::CalculateLength() const {
    std::vector<engine::Vec3> points = PointPositions();
    float length = 0.0f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) length += engine::Vec3::Distance(points[i + 1], points[i]);
    return length;
}

void MapRoad::Initialize(const SkinInformation* skinInfo) {
    _length = CalculateLength();

    // Cleared first so that a repeated call does not append a second curve to the old one.
    _vertexPath.clear();
    if (GeneratedFromEditor()) {
        std::vector<engine::Vec3> points = PointPositions();
        std::vector<engine::Vec3> world =
            RoadCurve::Sample(points, RoadCreator::MaxAngleError, _editorData->MinVertexDistance);
        _vertexPath.reserve(world.size());
        for (const auto& p : world) _vertexPath.push_back(transform().InverseTransformPoint(p));
    }

    if (!_meshRenderersSet) {
        _meshRenderers.clear();
        for (auto* renderer : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
            _meshRenderers.emplace_back(renderer);
        _meshRenderersSet = true;
    }
    if (skinInfo) {
        _roadMaterial = skinInfo->LevelMaterial;
        // Each renderer ends up with exactly three slots of the same material, however many it had
        // before.
        for (const auto& renderer : _meshRenderers)
            if (renderer) renderer->sharedMaterials.assign(3, _roadMaterial);
    }
}

std::vector<engine::Vec3> MapRoad::GetTravelPoints(const MapNode* from) const {
    std::vector<engine::Vec3> points;
    if (GeneratedFromEditor() && !_vertexPath.empty()) {
        // The curve is kept in the road's own frame so it follows the level if that moves.
        points.reserve(_vertexPath.size());
        for (const auto& local : _vertexPath) points.push_back(transform().TransformPoint(local));
    } else {
        points = PointPositions();
    }
    // The points run from _node1 to _node2. A start other than _node1, null included, is taken as
    // the far end and gets them reversed.
    if (_node1 != from) std::reverse(points.begin(), points.end());
    return points;
}

void MapRoad::CreatePointsAndLineup(int points) {
    engine::Transform& self = transform();
    // Counts down because removing a child at once shifts the indices of those after it. All
    // children go, not just the points.
    for (int i = self.childCount() - 1; i >= 0; --i) scene().DestroyImmediate(&self.GetChild(i)->gameObject());
    _roadPoints.clear();
    for (int i = 1; i <= points; ++i)
        _roadPoints.emplace_back(scene().CreateObject("Point" + std::to_string(i), &self));
    LineupPointsBetweenNodes();
}

void MapRoad::LineupPointsBetweenNodes() {
    if (!_node1 || !_node2) {
        engine::Log::Error("MapRoad " + gameObject().name() + ": cannot line up points without both end nodes");
        return;
    }
    const engine::Vec3 a = _node1->Position();
    const engine::Vec3 b = _node2->Position();
    const float d = engine::Vec3::Distance(a, b);
    const engine::Vec3 direction = (b - a).Normalized();
    // Only live points share out the distance, so a lost one leaves no gap in the spacing.
    std::vector<engine::GameObject*> live;
    for (const auto& point : _roadPoints)
        if (point) live.push_back(point.get());
    const std::size_t n = live.size();
    // A single point cannot span the road; it sits on the first end.
    for (std::size_t i = 0; i < n; ++i) {
        // With d = 10 and five points the step is 10 / 4 = 2.5, which puts them at 0, 2.5, 5, 7.5
        // and 10, the last on the second node.
        float along = n < 2 ? 0.0f : d / static_cast<float>(n - 1) * static_cast<float>(i);
        live[i]->transform().SetPosition(a + direction * along);
    }
}

}  // namespace Korvane::InGame
