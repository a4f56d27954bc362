/*
 * Builds the five upgrade tables from one JSON object: TowerUpgrades::FromJson parses each, then
 * the turret and magic tables get stricter checks on Value2, whose meaning depends on the kind.
 * The loaders hand a path to the engine's data-file templates and differ in whether the result is
 * returned, registered as an asset, or reduced to an error text. TowerUpgradesManager falls back
 * to a registered asset when no tables were set on it.
 */
#include "game/progress/TowerUpgradesSettings.h"

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/JsonView.h"

namespace Korvane::Data {

std::string TowerUpgradesSettings::DefaultFile() {
    return std::string(SIEGE_DATA_DIR) + "/settings/tower_upgrades.json";
}

TowerUpgradesSettings TowerUpgradesSettings::FromJson(const engine::JsonView& view) {
    view.RejectUnknownKeys({"BarracksTowerUpgrades", "TurretTowerUpgrades", "MagicTowerUpgrades", "CannonTowerUpgrades",
                            "ShieldTowerUpgrades"});
    TowerUpgradesSettings s;
    s.BarracksTowerUpgrades = TowerUpgrades::FromJson(view["BarracksTowerUpgrades"]);
    s.TurretTowerUpgrades = TowerUpgrades::FromJson(view["TurretTowerUpgrades"]);
    s.MagicTowerUpgrades = TowerUpgrades::FromJson(view["MagicTowerUpgrades"]);
    s.CannonTowerUpgrades = TowerUpgrades::FromJson(view["CannonTowerUpgrades"]);
    s.ShieldTowerUpgrades = TowerUpgrades::FromJson(view["ShieldTowerUpgrades"]);
    // The reload time of an arrow turret is 1 / fire rate.
    const auto& turret = s.TurretTowerUpgrades.Levels();
    // The row parser refuses negative stats but accepts 0, which would make that reload time a
    // division by zero. Writing the test as a negated comparison also rejects NaN.
    for (std::size_t i = 0; i < turret.size(); ++i)
        if (!(turret[i].Value2 > 0.0f))
            view["TurretTowerUpgrades"]["Levels"].At(i)["Value2"].Fail(
                "the fire rate must be above 0 shots per second");
    // Slowed soldiers walk at this fraction of their speed: above 1 would hurry them, 0 would pin them.
    const auto& magic = s.MagicTowerUpgrades.Levels();
    // A factor of 0.6 leaves soldiers 60 percent of their speed; exactly 1 passes and slows
    // nobody.
    for (std::size_t i = 0; i < magic.size(); ++i)
        if (!(magic[i].Value2 > 0.0f && magic[i].Value2 <= 1.0f))
            view["MagicTowerUpgrades"]["Levels"].At(i)["Value2"].Fail("the speed factor must be above 0 and at most 1");
    return s;
}

TowerUpgradesSettings TowerUpgradesSettings::LoadFile(const std::string& file) {
    return engine::LoadDataFile<TowerUpgradesSettings>(file);
}

std::shared_ptr<TowerUpgradesSettings> TowerUpgradesSettings::LoadAsset(const std::string& file) {
    return engine::LoadDataAsset<TowerUpgradesSettings>(file);
}

std::optional<std::string> TowerUpgradesSettings::TryLoadAsset(const std::string& file) {
    return engine::TryLoadDataAsset<TowerUpgradesSettings>(file);
}

}  // namespace Korvane::Data
