#pragma once
// Defaults of the level tools: what a freshly generated level is dressed with.
#include "engine/core/Template.h"
#include "engine/render/Material.h"

namespace Korvane::InGame {

struct LevelCreationData {
    engine::MaterialPtr DefaultRoadMaterial;
    engine::Template DefaultTowerTemplate;
    engine::Template DefaultFieldTemplate;
};

}  // namespace Korvane::InGame
