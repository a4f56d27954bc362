#pragma once
// What the window shows (play) and what the demo films. Until the game's own screens and
// battle are plugged in, both show a placeholder battlefield. The two functions below are
// weak: a file in app/ that defines BuildPlayScene or BuildDemoScene replaces them at link
// time without touching the commands. (It has to be an app/ file: a definition inside the
// game library would never be pulled in, the weak one already satisfying the linker.)
#include <cstdint>
#include <optional>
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
    bool demo = false;  // the scene plays itself
};

// Fills the scene and sets the app's hooks (per-frame logic, overlay drawing).
void BuildPlayScene(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options);
void BuildDemoScene(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options);

// The placeholder battlefield: a green ground, a small road graph, buildings of every owner
// colour, soldiers marching between them and labels with their counts.
void BuildPlaceholderBattle(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options);

// What the placeholder battle did, for the demo's report (nothing when it is not running).
struct PlaceholderReport {
    int sent = 0;
    int arrived = 0;
    int captures = 0;
};
std::optional<PlaceholderReport> PlaceholderBattleReport(engine::Scene& scene);

}  // namespace app
