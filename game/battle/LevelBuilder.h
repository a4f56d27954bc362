#pragma once
// Turns a level file into a level object: the root with its Map and graph, a ground plane,
// and one building per environment record, standing on its node.
#include <string>

#include "game/battle/LevelFile.h"

namespace engine { class Scene; }

namespace Korvane::InGame {

class Map;

class LevelBuilder {
public:
    // The level's root object carries the Map; it is built inactive and activated at the end
    // so every component exists before the first one wakes.
    static Map* Build(engine::Scene& scene, const LevelFile& file);
};

}  // namespace Korvane::InGame
