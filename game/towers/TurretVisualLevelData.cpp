/*
 * Swaps a building's plain visual variants for ones that carry turret parts, and offers helpers
 * that build shapes under a variant or measure its named parts. AdoptVariants copies the shared
 * content but leaves the turret, fire point and shot effect of a new variant empty. The helpers
 * keep no state; the measuring ones read local transforms, so their results are relative to the
 * part's parent.
 */
#include "game/towers/TurretVisualLevelData.h"

#include "engine/core/Scene.h"
#include "game/battle/EnvironmentBase.h"
#include "game/common/TransformExtension.h"

namespace Korvane::InGame {

std::vector<TurretVisualLevelData*> TurretVisualLevelData::AdoptVariants(EnvironmentBase& building) {
    std::vector<TurretVisualLevelData*> adopted;
    std::vector<engine::Ref<VisualLevelData>> levels;
    for (const auto& ref : building.LevelsInformation()) {
        VisualLevelData* plain = ref.get();
        // Empty entries are dropped, so the new list can be shorter than the old one. A variant
        // that is already a turret one is kept as it is.
        if (!plain) continue;
        auto* turret = dynamic_cast<TurretVisualLevelData*>(plain);
        if (!turret) {
            turret = plain->gameObject().AddComponent<TurretVisualLevelData>();
            turret->Level = plain->Level;
            turret->MeshesForPlayerMaterialChange = plain->MeshesForPlayerMaterialChange;
            turret->GroundBase = plain->GroundBase;
            turret->Light = plain->Light;
            turret->RangeUI = plain->RangeUI;
            plain->scene().Destroy(plain);
        }
        adopted.push_back(turret);
        levels.emplace_back(turret);
    }
    // Set only after the loop, which is still reading the building's own list.
    building.SetLevelsInformation(std::move(levels));
    return adopted;
}

namespace TowerParts {

engine::GameObject* Child(engine::GameObject& parent, const char* name, engine::Vec3 localPosition,
                          engine::Vec3 localScale, engine::Quat localRotation) {
    engine::GameObject* go = parent.scene().CreateObject(name, &parent.transform());
    go->SetLayer(parent.layer());
    go->transform().SetLocalPosition(localPosition);
    go->transform().SetLocalRotation(localRotation);
    go->transform().SetLocalScale(localScale);
    return go;
}

engine::MeshRenderer* Mesh(engine::GameObject& go, engine::PrimitiveShape shape, const engine::MaterialPtr& material,
                           bool castShadow) {
    auto* r = go.AddComponent<engine::MeshRenderer>();
    r->shape = shape;
    r->castShadow = castShadow;
    r->SetSharedMaterial(material);
    return r;
}

namespace {
// Top and height of a named part of the variant; none gives 0.
void Extent(const VisualLevelData& variant, const char* name, float& top, float& height) {
    top = height = 0.0f;
    engine::Transform* t = Plumwick::Base::TransformExtension::FindDeepChild(&variant.gameObject().transform(), name);
    if (!t) return;
    height = t->localScale().y;
    // Takes the part as a shape one unit high and centred on its origin: at y 0.75 with scale 1.5
    // the top is 0.75 + 0.75 = 1.5.
    top = t->localPosition().y + height * 0.5f;
}
}  // namespace

float BodyTop(const VisualLevelData& variant) {
    float top, height;
    Extent(variant, "Body", top, height);
    return top;
}

float RoofHeight(const VisualLevelData& variant) {
    float top, height;
    Extent(variant, "Roof", top, height);
    return height;
}

}  // namespace TowerParts

}  // namespace Korvane::InGame
