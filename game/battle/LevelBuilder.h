#pragma once
// Turns a level file into a level object: the root with its Map and graph, a ground plane,
// and one building per environment record, standing on its node.
#include <string>

#include "engine/core/Math.h"
#include "game/battle/LevelFile.h"

namespace engine {
class Scene;
}

namespace Korvane::InGame {

class Map;

class LevelBuilder {
public:
    // The level's root object carries the Map; it is built inactive and activated at the end
    // so every component exists before the first one wakes.
    static Map* Build(engine::Scene& scene, const LevelFile& file);

    // Look of the road bands until a map skin tints them.
    static constexpr float RoadWidth = 0.55f;
    static constexpr engine::Color DefaultRoadColor{0.86f, 0.78f, 0.6f, 1.0f};
};

}  // namespace Korvane::InGame
