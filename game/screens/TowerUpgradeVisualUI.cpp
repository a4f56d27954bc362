/*
 * Sets up one stand per tower kind, each holding ready-made models of its looks, and switches
 * between them by the visual level the upgrades manager reports. Build creates all the models up
 * front, so a new look later needs only SetActive calls and a scale tween. Both a purchase event
 * and showing the previews lead to Refresh, which picks the active model. Showing and hiding works
 * on the common root alone and leaves each model's own active flag as it was.
 */
#include "game/screens/TowerUpgradeVisualUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/battle/EnvironmentTemplates.h"
#include "game/common/InGameEvents.h"
#include "game/progress/TowerUpgradesManager.h"

namespace Korvane::InGame::UI {

namespace {

using engine::PrimitiveShape;
using engine::Vec3;

// A place on the ground plane, relative to the previews' root; Build puts y at 0.
struct Spot {
    EnvironmentType type;
    float x, z;
};
// Round the castle on the island's top, clear of its road and props, in the strip's order.
const Spot kSpots[] = {
    {EnvironmentType::Castle, -3.5f, 0.2f},     {EnvironmentType::Turret, -2.35f, 2.35f},
    {EnvironmentType::MagicTower, 0.0f, 3.7f},  {EnvironmentType::CannonTower, 2.35f, 2.35f},
    {EnvironmentType::ShieldTower, 3.5f, 0.2f},
};

// Position is the centre of the piece and size its full extent, so a caller standing one piece on
// another adds half the height.
engine::GameObject* Piece(engine::GameObject& parent, const char* name, PrimitiveShape shape, Vec3 position, Vec3 size,
                          const engine::MaterialPtr& material) {
    engine::GameObject* piece = parent.scene().CreateObject(name, &parent.transform());
    piece->transform().SetLocalPosition(position);
    piece->transform().SetLocalScale(size);
    auto* r = piece->AddComponent<engine::MeshRenderer>();
    r->shape = shape;
    r->SetSharedMaterial(material);
    return piece;
}

// One look of a kind: the battlefield's shape of that look, with a gold band per look above
// the first so the step shows at the preview's size.
engine::GameObject* BuildLook(engine::GameObject& parent, const EnvironmentTemplates::KindInfo& kind, int level) {
    // Made on the first call and shared by the pieces of every tower, so a colour changed on one
    // of them would change on all.
    static const auto stone = engine::MakeMaterial("Preview.Base", {0.6f, 0.62f, 0.66f, 1});
    static const auto body = engine::MakeMaterial("Preview.Body", {0.86f, 0.88f, 0.92f, 1});
    static const auto roof = engine::MakeMaterial("Preview.Roof", {0.2f, 0.47f, 0.92f, 1});
    static const auto gold = engine::MakeMaterial("Preview.Gold", {0.96f, 0.77f, 0.24f, 1});
    engine::GameObject* look = parent.scene().CreateObject("Level" + std::to_string(level), &parent.transform());
    // Height grows by 20% of the first look per level and width by 8%: look 3 is 1.4 times as high
    // and 1.16 times as wide as look 1.
    const float grow = 1.0f + 0.2f * static_cast<float>(level - 1);
    const float width = kind.bodyWidth * (1.0f + 0.08f * static_cast<float>(level - 1));
    const float height = kind.bodyHeight * grow;
    Piece(*look, "Base", PrimitiveShape::Cylinder, {0, 0.05f, 0}, {2.0f, 0.1f, 2.0f}, stone);
    // The 0.1 is the thickness of the base. A body 2 high is centred at 1.1 and ends at 2.1, where
    // the roof starts.
    Piece(*look, "Body", kind.body, {0, 0.1f + height * 0.5f, 0}, {width, height, width}, body);
    const float roofHeight = 0.5f + 0.1f * static_cast<float>(level - 1);
    Piece(*look, "Roof", kind.roof, {0, 0.1f + height + roofHeight * 0.5f, 0},
          {width * 1.15f, roofHeight, width * 1.15f}, roof);
    // Look 1 gets no band; look 3 gets two, at 0.3 and 0.55 of the body's height. The factor 1.06
    // makes them stand out from the body yet stay narrower than the roof.
    for (int band = 1; band < level; ++band)
        Piece(*look, "Band", PrimitiveShape::Cylinder,
              {0, 0.1f + height * (0.3f + 0.25f * static_cast<float>(band - 1)), 0},
              {width * 1.06f, 0.08f, width * 1.06f}, gold);
    return look;
}

}  // namespace

TowerUpgradeVisualUI* TowerUpgradeVisualUI::Build(engine::Scene& scene) {
    engine::GameObject* go = scene.CreateObject("TowerUpgradeVisualUI");
    auto* previews = go->AddComponent<TowerUpgradeVisualUI>();
    // The previews hang under a child object, so switching them off leaves this component enabled.
    // It stays subscribed, and a purchase made while they are hidden still updates the looks.
    engine::GameObject* root = scene.CreateObject("TowerPreviews", &go->transform());
    previews->_previews = root;
    const Managers::TowerUpgradesManager* upgrades = Managers::TowerUpgradesManager::Instance();
    for (const Spot& spot : kSpots) {
        Kind kind{spot.type, {}, {}, 0};
        engine::GameObject* stand = scene.CreateObject(std::string(ToString(spot.type)), &root->transform());
        stand->transform().SetLocalPosition({spot.x, 0.0f, spot.z});
        stand->transform().SetLocalScale(Vec3::One() * PreviewScale);
        kind.root = stand;
        // One look for each entry in the kind's list of visual upgrade levels. The max below still
        // builds one look when that list is empty.
        const int looks =
            upgrades ? static_cast<int>(upgrades->GetTowerUpgrades(spot.type).LevelIndexesForVisualUpgrade().size())
                     : 1;
        for (int level = 1; level <= std::max(1, looks); ++level) {
            engine::GameObject* look = BuildLook(*stand, EnvironmentTemplates::Info(spot.type), level);
            look->SetActive(false);
            kind.levels.emplace_back(look);
        }
        previews->_kinds.push_back(std::move(kind));
    }
    root->SetActive(false);
    // Comes last, as it needs the finished kinds. Each kind's current is still 0 here, so the
    // first look is set without the jump. Without an upgrades manager it returns early and no look
    // is active.
    previews->Refresh();
    return previews;
}

void TowerUpgradeVisualUI::OnEnable() {
    _boughtSubscription =
        engine::EventHub::Instance().Subscribe(InGameEvents::TowerUpdateBought, [this](EnvironmentType) { Refresh(); });
}

void TowerUpgradeVisualUI::OnDisable() {
    engine::EventHub::Instance().Unsubscribe(_boughtSubscription);
    _boughtSubscription = 0;
}

// Safe to repeat: while the visual level stays the same there is no jump and the same look stays
// active. Levels count from 1, so level 2 turns on levels[1] and turns off the rest; a level with
// no model leaves the stand empty.
void TowerUpgradeVisualUI::Refresh() {
    const Managers::TowerUpgradesManager* upgrades = Managers::TowerUpgradesManager::Instance();
    if (!upgrades) return;
    for (Kind& kind : _kinds) {
        const int v = upgrades->GetCurrentVisualLevel(kind.type, 0);
        // A new look after a purchase: the model jumps a little (the first showing does not).
        if (kind.current != 0 && kind.current != v)
            if (engine::GameObject* stand = kind.root.get())
                engine::tween::PunchScale(stand->transform(), Vec3::One() * 0.25f * PreviewScale, 0.5f, 6);
        kind.current = v;
        for (std::size_t i = 0; i < kind.levels.size(); ++i)
            if (engine::GameObject* look = kind.levels[i].get()) look->SetActive(static_cast<int>(i) + 1 == v);
    }
}

// Read from the root object rather than from a separate flag, so the two can't disagree.
bool TowerUpgradeVisualUI::IsShown() const {
    const engine::GameObject* root = _previews.get();
    return root && root->activeSelf();
}

void TowerUpgradeVisualUI::EnableCameras(bool enable) {
    if (engine::GameObject* root = _previews.get()) root->SetActive(enable);
    if (enable) Refresh();
}

// Tests the look's own flag, not the root's, so it gives the selected look even while the previews
// are hidden.
int TowerUpgradeVisualUI::ShownLevel(EnvironmentType kind) const {
    for (const Kind& k : _kinds) {
        if (k.type != kind) continue;
        for (std::size_t i = 0; i < k.levels.size(); ++i)
            if (const engine::GameObject* look = k.levels[i].get(); look && look->activeSelf())
                return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace Korvane::InGame::UI
