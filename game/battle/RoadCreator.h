#pragma once
// Road-tool constants and the editor's road-mesh builder. The game ships its road meshes
// with the level, so here the builder makes nothing.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Korvane::InGame {

class MapRoad;

struct RoadCreator {
    // Largest turn, in degrees, between successive segments of a sampled road curve.
    static constexpr float MaxAngleError = 0.6f;
    // Default smallest spacing of sampled road curve vertices.
    static constexpr float DefaultMinVertexDistance = 0.2f;

    // The editor builds a band mesh along the points; the game builds nothing and returns none.
    static engine::GameObject* CreateRoadMesh(std::string_view mapName, MapRoad& road,
                                              const std::vector<engine::Vec3>& checkPoints, engine::Transform* parent,
                                              float roadWidth, float minVertexDistance);
};

}  // namespace Korvane::InGame
