/*
 * Assembles a level object in the scene from parsed level data. The graph comes first, since the
 * road bands follow its roads and the buildings hang from its nodes. The Map component is added
 * next, given the level's flags, and then told of each building with its start owner and capacity.
 * Everything hangs below one root, which stays inactive until the last step.
 */
#include "game/battle/LevelBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/EnvironmentTemplates.h"
#include "game/battle/Map.h"
#include "game/battle/MapGraph.h"
#include "game/battle/MapNode.h"
#include "game/battle/MapRoad.h"
#include "game/opponents/SimpleAiSettings.h"
#include "game/towers/TowerKinds.h"

namespace Korvane::InGame {

Map* LevelBuilder::Build(engine::Scene& scene, const LevelFile& file) {
    TowerKinds::Register();
    // The fallback name is for the scene object only; SetMapName below still passes on the empty
    // name.
    engine::GameObject* level = scene.CreateObject(file.MapName.empty() ? "Level" : file.MapName);
    level->SetActive(false);
    MapGraph* graph = LevelFile::BuildGraph(scene, *level, file);

    // Roads as soft bands on the ground, along the same points the soldiers walk.
    for (const auto& r : graph->Roads()) {
        MapRoad* road = r.get();
        // The band's points are asked for starting from the first node, so a road without one is
        // skipped.
        if (!road || !road->Node1()) continue;
        road->Initialize(nullptr);
        auto* band = scene.CreateObject("RoadBand", &road->transform())->AddComponent<engine::LineRenderer>();
        band->SetPositions(road->GetTravelPoints(road->Node1()));
        band->width = RoadWidth;
        band->softEdge = 0.18f;
        band->color = DefaultRoadColor;
    }

    engine::GameObject* ground = scene.CreateObject("GroundPlane", &level->transform());
    engine::GameObject* groundMesh = scene.CreateObject("GroundMesh", &ground->transform());
    groundMesh->transform().SetLocalScale({40.0f, 1.0f, 48.0f});  // wider than the view
    auto* groundRenderer = groundMesh->AddComponent<engine::MeshRenderer>();
    groundRenderer->shape = engine::PrimitiveShape::Plane;
    groundRenderer->sortingLayer = engine::SortingLayer::Ground;
    groundRenderer->castShadow = false;

    auto* map = level->AddComponent<Map>();
    map->SetLevelNumber(file.LevelNumber);
    map->SetMapName(file.MapName);
    map->SetLevelFlags(file.BossLevel, file.InRandomRotation, file.BonusLevel, file.DisableCompletion, file.Reward,
                       file.TutorialInMap);
    map->SetBossLevelSprite(file.BossLevelSprite);
    // A named difficulty that cannot be read is logged and the default one plays instead.
    if (!file.AiSettings.empty()) map->SetAiSettings(Data::SimpleAiSettings::TryLoadNamed(file.AiSettings));

    // Building records refer to nodes by their place in this list, so it has to keep the file's
    // order, the order in which BuildGraph adds them.
    const auto& nodes = graph->Nodes();
    for (const auto& env : file.Environments) {
        MapNode* node = env.Node >= 0 && env.Node < static_cast<int>(nodes.size()) ? nodes[env.Node] : nullptr;
        if (!node) continue;  // the file check refuses such levels; nothing to stand on
        engine::GameObject* building = scene.Instantiate(EnvironmentTemplates::Make(env.Type), &node->transform());
        // A record without a rotation gets 0; the turn is about the vertical axis only.
        building->transform().SetLocalRotation(engine::Quat::Euler(0.0f, env.Rotation.value_or(0.0f), 0.0f));
        auto* base = building->GetComponent<EnvironmentBase>();
        // Set before the map receives the building, so the flag is already in place when
        // AddEnvironment runs.
        base->SetNotAllowToSendUnits(env.NotAllowToSendUnits);
        map->AddEnvironment(base, node, env.PlayerIdOnStart, env.CapacityOnStart);
    }
    level->SetActive(true);
    return map;
}

}  // namespace Korvane::InGame
