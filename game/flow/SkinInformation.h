#pragma once
// One map skin (biome): the look a level takes from the player's progress, not from itself.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"

namespace Korvane::InGame {

struct SkinInformation {
    int SkinId = 1;
    std::string SkinName = "Name";
    // Decorations; one of them, drawn at random, dresses each level.
    std::vector<engine::Template> GroundDetails;
    // The ground material: level ground plane, every building's ground base, every road.
    engine::MaterialPtr LevelMaterial;
    // Tint of every building's range indicator.
    engine::Color RangeUIColor{1, 1, 1, 1};
    // The roads' own tint on this ground; none leaves roads in LevelMaterial.
    engine::MaterialPtr RoadMaterial;
    // What the camera shows past the edge of the ground; none leaves the camera's own.
    std::optional<engine::Color> BackgroundColor;
};

}  // namespace Korvane::InGame
