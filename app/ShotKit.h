#pragma once
// What every screenshot maker of `demo --shots` shares: an off-screen app of the tour's
// size, a throwaway profile, fixed frames, and writing one picture with its line of output.
#include <memory>
#include <string>

namespace engine::sdl {
class App;
}

namespace app {

struct LaunchOptions;

namespace shots {

constexpr float kFrame = 1.0f / 30.0f;

// The off-screen app (1080 x 2340 unless --window says), or null after printing why.
std::unique_ptr<engine::sdl::App> OpenOffscreen(const LaunchOptions& options);
// The profile of the shots lives in a temporary folder, never the player's; returns the
// folder (empty when none could be made) for the caller to remove.
std::string UseThrowawayProfile(const char* prefix);
// `seconds` of fixed frames, not drawn.
void Advance(engine::sdl::App& app, float seconds);
// Draws the frame and writes `dir`/`name`; false after printing why.
bool Save(engine::sdl::App& app, const std::string& dir, const char* name);

}  // namespace shots
}  // namespace app
