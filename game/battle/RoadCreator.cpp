/*
 * Satisfies callers of the road-mesh builder by ignoring its arguments and returning null.
 */
#include "game/battle/RoadCreator.h"

namespace Korvane::InGame {

engine::GameObject* RoadCreator::CreateRoadMesh(std::string_view, MapRoad&, const std::vector<engine::Vec3>&,
                                                engine::Transform*, float, float) {
    return nullptr;
}

}  // namespace Korvane::InGame
