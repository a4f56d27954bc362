#pragma once
// One visual variant of a building (a child object per visual level): which renderers take
// the owner's material, and the base plate, light and range circle the map skin tints.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace Korvane::InGame {

class VisualLevelData : public engine::Component {
public:
    int Level = 1;
    std::vector<engine::Ref<engine::MeshRenderer>> MeshesForPlayerMaterialChange;
    engine::Ref<engine::MeshRenderer> GroundBase;
    engine::Ref<engine::MeshRenderer> Light;
    engine::Ref<engine::SpriteRenderer> RangeUI;
};

}  // namespace Korvane::InGame
