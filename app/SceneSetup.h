#pragma once
// What the window shows (play) and what the demo films; both are built in GameScene.cpp.
#include <cstdint>
#include <string>

namespace engine {
class Scene;
namespace sdl {
class App;
}
}  // namespace engine

namespace app {

struct SceneOptions {
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string saveDir;
    std::string lang = "en";
    bool demo = false;       // the scene plays itself
    bool marketing = false;  // the demo films the princess level
};

// Fills the scene and sets the app's hooks (per-frame logic, overlay drawing).
void BuildPlayScene(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options);
void BuildDemoScene(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options);

}  // namespace app
