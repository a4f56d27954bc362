/*
 * Slows enemy soldiers near the tower by marking them in a repeated pass. Awake makes the ground
 * disc, Initialize scales it and the rings to the range, and a change of owner fetches the slow
 * factor. Act then marks the enemies found inside and compares them with the list kept from the
 * previous pass, to clear the mark of those that are gone from the zone.
 */
#include "game/towers/MagicTower.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/TestFollower.h"
#include "game/common/GameLayers.h"
#include "game/progress/TowerUpgradesManager.h"
#include "game/towers/TowerRules.h"
#include "game/towers/TurretVisualLevelData.h"

namespace Korvane::InGame {

using Managers::TowerUpgradesManager;

namespace {
// The slowing zone reads as magic whatever the biome: a soft violet over the ground.
constexpr engine::Color kDiscColor{0.52f, 0.3f, 0.95f, 0.24f};
}  // namespace

void MagicTower::Awake() {
    // The disc is lifted slightly so that it does not flicker against the ground at the same
    // height.
    engine::GameObject* disc = TowerParts::Child(gameObject(), "MagicRadiusUI", {0, 0.015f, 0}, engine::Vec3::One());
    disc->SetLayer(GameLayers::Default);
    auto* sprite = disc->AddComponent<engine::SpriteRenderer>();
    sprite->shape = engine::SpriteShape::Circle;
    sprite->size = {5.0f, 5.0f};
    sprite->color = kDiscColor;
    _magicTowerRadiusUI = disc;
}

void MagicTower::Initialize(int environmentId, int playersId, int capacityOnStart, const SkinInformation* mapSkinInfo) {
    EnvironmentBase::Initialize(environmentId, playersId, capacityOnStart, mapSkinInfo);
    // A range of 5.1 gives scale 2, which makes the 5 unit disc 10 units across.
    const engine::Vec3 scale = engine::Vec3::One() * (_range / RadiusIndicatorUnit);
    if (engine::GameObject* disc = _magicTowerRadiusUI.get()) disc->transform().SetLocalScale(scale);
    for (const auto& ref : _levelsInformation)
        if (VisualLevelData* variant = ref.get())
            if (engine::SpriteRenderer* ring = variant->RangeUI.get()) ring->transform().SetLocalScale(scale);
}

// Without an upgrades manager the factor keeps its earlier value, 0.5 to begin with.
void MagicTower::ChangePlayersId(int playerId) {
    EnvironmentBase::ChangePlayersId(playerId);
    if (TowerUpgradesManager* upgrades = TowerUpgradesManager::Instance())
        _unitsSlowFactor = upgrades->GetCurrentValue2(EnvironmentType::MagicTower,
                                                      TowerRules::LevelForOwner(playerId, EnvironmentType::MagicTower));
}

void MagicTower::Act(float) {
    _inside.clear();
    for (engine::Collider* hit : TowerRules::SoldiersInSphere(*this, transform().position(), _range)) {
        TestFollower* soldier = TowerRules::SoldierOf(hit);
        if (!soldier || soldier->PlayerId() == _playerId) continue;
        // Set at every pass, so a new owner or level of the tower takes effect at once.
        soldier->WithinMagicTower = true;
        soldier->MagicTowerFactor = _unitsSlowFactor;
        // A soldier may be reported by more than one collider, so it is entered only once.
        if (std::find(_inside.begin(), _inside.end(), soldier) == _inside.end()) _inside.push_back(soldier);
    }

    auto& current = _currentEnemiesWithinTower;
    // Soldiers no longer on the map go first, without touching their flag, because the release
    // step below dereferences whatever is left.
    std::erase_if(current, [](const engine::Ref<TestFollower>& ref) { return !TowerRules::IsOnMap(ref.get()); });
    // A soldier missing from this pass has walked out or now shares the tower's owner; either way
    // its mark is cleared before it is forgotten.
    std::erase_if(current, [this](const engine::Ref<TestFollower>& ref) {
        TestFollower* soldier = ref.get();
        if (std::find(_inside.begin(), _inside.end(), soldier) != _inside.end()) return false;
        soldier->WithinMagicTower = false;
        return true;
    });
    for (TestFollower* soldier : _inside)
        if (std::none_of(current.begin(), current.end(), [soldier](const auto& ref) { return ref.get() == soldier; }))
            current.emplace_back(soldier);
}

// The list is only tidied in Act, so references that emptied since the last pass are skipped here.
std::vector<TestFollower*> MagicTower::CurrentEnemiesWithinTower() const {
    std::vector<TestFollower*> out;
    for (const auto& ref : _currentEnemiesWithinTower)
        if (TestFollower* soldier = ref.get()) out.push_back(soldier);
    return out;
}

}  // namespace Korvane::InGame
