#pragma once
// The scenery behind the main menu: for every map skin a small floating island of that
// biome's ground, with a road, the player's castle with its flags and a few props of the
// biome, where the menu camera looks. Each island is one group registered with the skin
// manager as that skin's main-menu object; all start hidden and the flow shows the one of
// the skin in use (MapSkinManager::ShowMainMenuObjects).
//
// Which props stand on each island is design data (data/settings/main_menu_scenery.json):
//   { "Islands": [ { "SkinId": 1, "Soil": "#7a5a3c",
//                    "Props": [ { "Kind": "Tree", "Position": [-2.5, 1.0], "Scale": 1.1 }, ... ] } ] }
// Props are the ground decorations of the biomes (see GroundDecorations.h), placed on the
// island's top (x, z within about 4 of the centre). A skin without an entry gets a bare island.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/flow/GroundDecorations.h"

namespace engine {
class GameObject;
class JsonView;
class Scene;
}  // namespace engine

namespace Korvane::Managers {
class MapSkinManager;
}

namespace Korvane::InGame {

class MainMenuScenery {
public:
    struct Island {
        int SkinId = 1;
        std::optional<engine::Color> Soil;
        std::vector<GroundProp> Props;
    };

    // Radius of an island's top.
    static constexpr float IslandRadius = 4.6f;

    static std::vector<Island> FromJson(const engine::JsonView& view);
    // Throws engine::DataError naming the file and the problem.
    static std::vector<Island> LoadFile(const std::string& file);
    static std::string DefaultFile();

    // Builds one hidden island per skin of the manager under a root "MainMenuScenery" and adds
    // them to the manager's main-menu objects. Returns the root.
    static engine::GameObject* Build(engine::Scene& scene, Managers::MapSkinManager& skins,
                                     const std::vector<Island>& islands);
};

}  // namespace Korvane::InGame
