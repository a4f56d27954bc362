#pragma once
// Setting up a world the game can run in: the shared state reset, the design data loaded
// and the managers created on a scene. The window, the demo and the simulator all start
// this way.
#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Korvane::Managers {

class Bootstrapper;
class BackKeyHandler;

struct GameSession {
    // What CreateGame made that the front end talks to.
    struct Game {
        Bootstrapper* Start = nullptr;
        BackKeyHandler* Back = nullptr;
    };

    // No assets, event handlers or draws left over from an earlier world; the one random
    // source seeded.
    static void ResetWorld(std::uint64_t seed);
    // What a match needs: match constants (`gameplayFile`, or the one in `dataDir`), player
    // looks and soldier skins, upgrade tables, opponent settings, map skins. Throws
    // engine::DataError with one message (file, place, problem).
    static void LoadMatchData(const std::string& dataDir, const std::string& gameplayFile = "");
    // The managers on one "Managers" object of the scene (made current).
    static engine::GameObject* CreateManagers(engine::Scene& scene);
    // The level catalogues into the game manager (after CreateManagers); throws like above.
    static void LoadCatalogues(const std::string& dataDir);
    // The whole game on a fresh scene, as the window and the script driver run it: the match
    // data, the desktop's ads and event log (after the profile's save folder is set), the
    // managers (with the ads manager), the catalogues and the tutorial level, the texts in
    // `language` ("English", "Russian"), the theme and icons, the cameras, the menu scenery,
    // the interface with the house ads over it, the start-up, and the recorder that keeps
    // every decided match as a replay in the save folder's replays/. Throws engine::DataError
    // like above.
    static Game CreateGame(engine::Scene& scene, const std::string& dataDir, const std::string& language,
                           std::uint64_t seed);
};

}  // namespace Korvane::Managers
