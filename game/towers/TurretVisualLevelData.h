#pragma once
// The look of one visual level of a shooting tower: besides what every building variant
// carries, the part that turns towards the target, the point the shots leave from and the
// flash played at each shot.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/battle/VisualLevelData.h"

namespace Korvane::InGame {

class EnvironmentBase;

class TurretVisualLevelData : public VisualLevelData {
public:
    TurretVisualLevelData() { _receivesUpdates = false; }

    engine::Ref<engine::GameObject> TurretTransform;
    engine::Ref<engine::GameObject> FirePointTransform;
    engine::Ref<engine::ParticleEffect> ShootFx;

    // The building templates give every variant a plain VisualLevelData; a shooting tower
    // swaps each for a TurretVisualLevelData with the same content (the plain one goes at the
    // end of the frame) and hands them back in level order.
    static std::vector<TurretVisualLevelData*> AdoptVariants(EnvironmentBase& building);
};

// Small builders for the tower looks made in code (placeholder shapes of the flat look).
namespace TowerParts {

engine::GameObject* Child(engine::GameObject& parent, const char* name, engine::Vec3 localPosition,
                          engine::Vec3 localScale, engine::Quat localRotation = engine::Quat::Identity());
engine::MeshRenderer* Mesh(engine::GameObject& go, engine::PrimitiveShape shape, const engine::MaterialPtr& material,
                           bool castShadow = false);
// Height of the top of a variant's body (where the roof starts) and the roof's height, as the
// building templates make them.
float BodyTop(const VisualLevelData& variant);
float RoofHeight(const VisualLevelData& variant);

}  // namespace TowerParts

}  // namespace Korvane::InGame
