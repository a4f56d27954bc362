/*
 * Builds the little islands shown behind the main menu, one for each map skin. FromJson reads the
 * optional extras per skin, a soil colour and props, and Build combines them with the skin's own
 * materials. Each island is assembled from primitive shapes through Builder, then hidden and
 * registered with the skin manager under its skin id. The manager's skin list drives the result,
 * so a skin without an entry in the file still gets a plain island with a castle.
 */
#include "game/flow/MainMenuScenery.h"

#include <algorithm>
#include <set>

#include "engine/core/DataFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonView.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/PlayerInformation.h"
#include "game/battle/PlayersManager.h"
#include "game/common/PlayerIds.h"
#include "game/flow/MapSkinManager.h"

namespace Korvane::InGame {

namespace {

using engine::Color;
using engine::PrimitiveShape;
using engine::Vec3;

constexpr Color kDefaultSoil{0.45f, 0.33f, 0.22f, 1.0f};
constexpr Color kStone{0.78f, 0.76f, 0.72f, 1.0f};
constexpr Color kWood{0.42f, 0.30f, 0.20f, 1.0f};
constexpr Color kHumanBlue{0.18f, 0.44f, 0.86f, 1.0f};

// Alpha is left alone, so a factor below 1 darkens a colour without making it transparent.
Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Holds references to the scene and the parent, so it must not outlive either. Positions, angles
// and sizes are local to the parent, and the prefix keeps material names apart between skins.
struct Builder {
    engine::Scene& scene;
    engine::GameObject& parent;
    std::string prefix;

    engine::GameObject* Part(const char* name, PrimitiveShape shape, Vec3 position, Vec3 size, Color color,
                             Vec3 euler = {}, bool shadow = true) {
        engine::GameObject* part = scene.CreateObject(name, &parent.transform());
        part->transform().SetLocalPosition(position);
        part->transform().SetLocalEulerAngles(euler);
        part->transform().SetLocalScale(size);
        auto* r = part->AddComponent<engine::MeshRenderer>();
        r->shape = shape;
        r->castShadow = shadow;
        r->SetSharedMaterial(engine::MakeMaterial(prefix + "." + name, color));
        return part;
    }
};

// The island itself: a disc of the biome's ground on a layer of soil over a rocky cone.
void BuildGround(Builder& b, const SkinInformation& skin, Color soil) {
    // Taking the shapes as one unit high about their centres, the ground spans y -0.4 to 0 and the
    // soil -1.1 to -0.4, while the rock starts at -0.9, inside the soil. The top at y = 0 is what
    // castle and road heights rely on, so moving the ground means moving them too.
    const float r = MainMenuScenery::IslandRadius;
    // A skin without a level material falls back to a plain green.
    const Color ground = skin.LevelMaterial ? skin.LevelMaterial->color : Color{0.47f, 0.69f, 0.36f, 1.0f};
    // Drawn first, bottom up, so everything standing on the island is painted over it.
    auto groundPart = [&](const char* name, PrimitiveShape shape, Vec3 position, Vec3 size, Color color, Vec3 euler,
                          int order) {
        auto* r = b.Part(name, shape, position, size, color, euler, false)->GetComponent<engine::MeshRenderer>();
        // Within the layer the order value decides: rock 0, soil 2, ground 3. A part added between
        // them needs a value that fits this sequence.
        r->sortingLayer = engine::SortingLayer::Ground;
        r->sortingOrder = order;
    };
    // The cone points down: turned over, its base lies under the soil.
    groundPart("Rock", PrimitiveShape::Cone, {0, -4.1f, 0}, {2 * r - 0.6f, 6.4f, 2 * r - 0.6f}, Scaled(soil, 0.72f),
               {180, 0, 0}, 0);
    groundPart("Soil", PrimitiveShape::Cylinder, {0, -0.75f, 0}, {2 * r - 0.3f, 0.7f, 2 * r - 0.3f}, soil, {}, 2);
    groundPart("Ground", PrimitiveShape::Cylinder, {0, -0.2f, 0}, {2 * r, 0.4f, 2 * r}, ground, {}, 3);
    // Crumbs of the island floating beside it.
    b.Part("FloatingRock", PrimitiveShape::Sphere, {-r + 0.2f, -3.2f, -1.6f}, {0.8f, 0.6f, 0.8f}, Scaled(soil, 0.8f),
           {}, false);
    b.Part("FloatingTop", PrimitiveShape::Cylinder, {-r + 0.2f, -2.85f, -1.6f}, {0.75f, 0.15f, 0.75f}, ground, {},
           false);
    b.Part("FloatingRock2", PrimitiveShape::Sphere, {r - 0.3f, -4.0f, -1.2f}, {0.55f, 0.45f, 0.55f}, Scaled(soil, 0.8f),
           {}, false);

    // A road from the front edge up to the castle.
    const Color road = skin.RoadMaterial ? skin.RoadMaterial->color : Scaled(ground, 0.8f);
    // Lifted 0.01 above the ground's top so the two surfaces don't coincide. The yard below sits
    // at 0.012, just over the road where they overlap.
    engine::GameObject* path =
        b.Part("Road", PrimitiveShape::Plane, {0.2f, 0.01f, -2.0f}, {1.1f, 1, 4.6f}, road, {0, 12, 0}, false);
    path->GetComponent<engine::MeshRenderer>()->sortingLayer = engine::SortingLayer::Roads;
    engine::GameObject* yard =
        b.Part("Yard", PrimitiveShape::Disc, {0, 0.012f, 0.6f}, {2.6f, 1, 2.2f}, road, {}, false);
    yard->GetComponent<engine::MeshRenderer>()->sortingLayer = engine::SortingLayer::Roads;
}

// The player's castle on the island: a keep, two towers and flags in the player's colour.
void BuildCastle(Builder& b, Color owner) {
    b.Part("Keep", PrimitiveShape::Cube, {0, 0.7f, 0.9f}, {1.6f, 1.4f, 1.3f}, kStone);
    b.Part("KeepRoof", PrimitiveShape::Pyramid, {0, 1.85f, 0.9f}, {1.8f, 0.9f, 1.5f}, owner);
    // The keep's front face is at z = 0.9 - 0.65 = 0.25. The door spans 0.215 to 0.265, so it is
    // sunk into the wall and stands out by only 0.015.
    b.Part("Door", PrimitiveShape::Cube, {0, 0.35f, 0.24f}, {0.45f, 0.7f, 0.05f}, kWood, {}, false);
    // Both towers share the same measures and differ only in the sign of x and in their names.
    const float towerX[] = {-1.1f, 1.1f};
    for (int i = 0; i < 2; ++i) {
        const float x = towerX[i];
        b.Part(i == 0 ? "TowerLeft" : "TowerRight", PrimitiveShape::Cylinder, {x, 0.95f, 0.6f}, {0.75f, 1.9f, 0.75f},
               kStone);
        b.Part(i == 0 ? "TowerRoofLeft" : "TowerRoofRight", PrimitiveShape::Cone, {x, 2.3f, 0.6f},
               {0.95f, 0.85f, 0.95f}, owner);
        b.Part(i == 0 ? "FlagPoleLeft" : "FlagPoleRight", PrimitiveShape::Cylinder, {x, 3.0f, 0.6f},
               {0.05f, 0.7f, 0.05f}, kWood, {}, false);
        // The offset is about half the flag's width of 0.42, which puts one edge at the pole. It
        // is added for both towers, so both flags point the same way.
        b.Part(i == 0 ? "FlagLeft" : "FlagRight", PrimitiveShape::Cube, {x + 0.22f, 3.18f, 0.6f}, {0.42f, 0.28f, 0.03f},
               owner, {}, false);
    }
    // A banner by the road.
    b.Part("BannerPole", PrimitiveShape::Cylinder, {1.3f, 0.6f, -3.2f}, {0.06f, 1.2f, 0.06f}, kWood);
    b.Part("Banner", PrimitiveShape::Cube, {1.3f, 0.95f, -3.16f}, {0.36f, 0.5f, 0.03f}, owner, {}, false);
}

// Instance() is reached only once a players manager is known to exist. Without one, or without an
// entry for the human player, the castle is painted in the fallback blue.
Color OwnerColor(const engine::Scene& scene) {
    if (Managers::PlayersManager::Exists() || scene.FindObjectOfType<Managers::PlayersManager>())
        if (const Data::PlayerInformation* info =
                Managers::PlayersManager::Instance()->GetPlayerInfoById(HumanPlayerId))
            return info->EnvironmentColor();
    return kHumanBlue;
}

}  // namespace

// Strict on purpose of the format: unknown keys are rejected at both levels, so a misspelt "Soil"
// is an error and not a silent default. Soil and Props may be left out.
std::vector<MainMenuScenery::Island> MainMenuScenery::FromJson(const engine::JsonView& view) {
    view.RejectUnknownKeys({"Islands"});
    std::vector<Island> islands;
    std::set<int> seen;
    auto list = view["Islands"];
    for (std::size_t i = 0; i < list.Size(); ++i) {
        auto entry = list.At(i);
        entry.RejectUnknownKeys({"SkinId", "Soil", "Props"});
        Island island;
        auto id = entry["SkinId"];
        island.SkinId = id.Int();
        // insert reports false for an id already in the set. Build takes the first match, so a
        // second island for the same skin would never be shown. The error is raised on the SkinId
        // value itself.
        if (!seen.insert(island.SkinId).second)
            id.Fail("skin " + std::to_string(island.SkinId) + " has an island already");
        if (auto soil = entry.Optional("Soil")) island.Soil = Data::PlayerInformation::ReadColor(*soil);
        if (auto props = entry.Optional("Props"))
            for (std::size_t p = 0; p < props->Size(); ++p)
                island.Props.push_back(GroundDecorations::PropFromJson(props->At(p)));
        islands.push_back(std::move(island));
    }
    return islands;
}

std::vector<MainMenuScenery::Island> MainMenuScenery::LoadFile(const std::string& file) {
    return engine::LoadDataFile<MainMenuScenery>(file);
}

std::string MainMenuScenery::DefaultFile() { return std::string(SIEGE_DATA_DIR) + "/settings/main_menu_scenery.json"; }

engine::GameObject* MainMenuScenery::Build(engine::Scene& scene, Managers::MapSkinManager& skins,
                                           const std::vector<Island>& islands) {
    engine::GameObject* root = scene.CreateObject("MainMenuScenery");
    // Read once, so all castles share the colour valid at this moment, and a later change of the
    // player's colour doesn't reach them.
    const Color owner = OwnerColor(scene);
    for (const SkinInformation& skin : skins.Skins()) {
        engine::GameObject* group = scene.CreateObject("MainMenuIsland." + skin.SkinName, &root->transform());
        // An island whose id matches no skin is simply not used. The pointer taken below refers
        // into `islands`, which stays unchanged during the loop.
        auto it =
            std::find_if(islands.begin(), islands.end(), [&](const Island& i) { return i.SkinId == skin.SkinId; });
        const Island* island = it != islands.end() ? &*it : nullptr;

        engine::GameObject* body = scene.CreateObject("Island", &group->transform());
        Builder b{scene, *body, "MainMenu." + skin.SkinName};
        BuildGround(b, skin, island && island->Soil ? *island->Soil : kDefaultSoil);
        BuildCastle(b, owner);
        if (island && !island->Props.empty()) {
            // The template only describes the props; build() creates them under the object made
            // here. Parented to the island's body, they are placed relative to it.
            engine::Template props = GroundDecorations::MakeTemplate("MainMenuProps." + skin.SkinName, island->Props);
            engine::GameObject* set = scene.CreateObject(props.name, &body->transform());
            props.build(*set);
        }
        // All islands are built at the same spot, so each starts hidden.
        group->SetActive(false);
        // Appends without clearing, so a second Build with the same manager would add a second
        // entry for each skin.
        skins.SkinMainMenuObjects().push_back({skin.SkinId, group});
    }
    return root;
}

}  // namespace Korvane::InGame
