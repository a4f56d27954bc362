/*
 * Hands the building templates one factory for each of six building kinds. A factory gets the
 * template's root object, adds the building class to it, equips it where needed and returns it as
 * an EnvironmentBase, so the templates need not know the concrete classes. The lambdas capture
 * nothing and can therefore be kept after Register returns.
 */
#include "game/towers/TowerKinds.h"

#include "game/battle/EnvironmentTemplates.h"
#include "game/towers/ArrowTower.h"
#include "game/towers/BalisticProjectile.h"
#include "game/towers/CannonProjectile.h"
#include "game/towers/CannonTower.h"
#include "game/towers/GoldMine.h"
#include "game/towers/MagicTower.h"
#include "game/towers/ShieldTower.h"
#include "game/towers/StackingCastle.h"

namespace Korvane::InGame {

void TowerKinds::Register() {
    // Setting the factories again is harmless, and restores them after a test reset them.
    // One line per kind with a class of its own:
    //   EnvironmentTemplates::SetComponentFactory(EnvironmentType::Turret,
    //       [](engine::GameObject& root) -> EnvironmentBase* { return root.AddComponent<ArrowTower>(); });
    EnvironmentTemplates::SetComponentFactory(
        EnvironmentType::Turret, [](engine::GameObject& root) -> EnvironmentBase* {
            // The projectile template is fetched when the factory runs, not when it is registered,
            // so registering does not create any projectile template.
            auto* tower = root.AddComponent<ArrowTower>();
            tower->SetBalisticProjectileTemplate(BalisticProjectile::DefaultTemplate());
            return tower;
        });
    EnvironmentTemplates::SetComponentFactory(EnvironmentType::CannonTower,
                                              [](engine::GameObject& root) -> EnvironmentBase* {
                                                  auto* tower = root.AddComponent<CannonTower>();
                                                  tower->SetProjectileTemplate(CannonProjectile::DefaultTemplate());
                                                  return tower;
                                              });
    EnvironmentTemplates::SetComponentFactory(EnvironmentType::MagicTower,
                                              [](engine::GameObject& root) -> EnvironmentBase* {
                                                  auto* tower = root.AddComponent<MagicTower>();
                                                  // The magic tower is the only kind given its range
                                                  // here; a change of this number affects every tower
                                                  // made by this factory.
                                                  tower->SetRange(2.5f);
                                                  return tower;
                                              });
    // The dome is made of further parts besides the component, so AddTo does the assembly; a bare
    // AddComponent would leave the tower without it. The same holds for the stack of the boss
    // castle below.
    EnvironmentTemplates::SetComponentFactory(
        EnvironmentType::ShieldTower,
        [](engine::GameObject& root) -> EnvironmentBase* { return ShieldTower::AddTo(root); });
    EnvironmentTemplates::SetComponentFactory(
        EnvironmentType::GoldMine, [](engine::GameObject& root) -> EnvironmentBase* { return GoldMine::AddTo(root); });
    // The boss castle shows its strength as the height of its tower.
    EnvironmentTemplates::SetComponentFactory(
        EnvironmentType::CastleBoss,
        [](engine::GameObject& root) -> EnvironmentBase* { return StackingCastle::AddTo(root); });
}

}  // namespace Korvane::InGame
