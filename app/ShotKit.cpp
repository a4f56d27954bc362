/*
 * Holds the steps a screenshot run is built from. An app is opened off screen and the player data
 * is pointed at a fresh temporary folder; fixed frames then move the game on undrawn, and saving
 * renders its present state once into a PNG.
 */
#include "app/ShotKit.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/LaunchOptions.h"
#include "engine/render/Image.h"
#include "engine/sdl/App.h"
#include "game/progress/PlayerData.h"

namespace app::shots {

std::unique_ptr<engine::sdl::App> OpenOffscreen(const LaunchOptions& opt) {
    engine::sdl::AppOptions ao;
    ao.window.offscreen = true;
    ao.window.width = opt.windowWidth > 0 ? opt.windowWidth : 1080;
    ao.window.height = opt.windowHeight > 0 ? opt.windowHeight : 2340;
    auto app = std::make_unique<engine::sdl::App>(ao);
    if (!app->Open()) {
        std::fprintf(stderr, "siegeroads demo: %s\n", app->error().c_str());
        return nullptr;
    }
    return app;
}

std::string UseThrowawayProfile(const char* prefix) {
    // mkdtemp overwrites the X's in place, so this must be a writable string; the result points
    // into it and is copied before it goes.
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    const std::string folder = made ? made : "";
    Korvane::Data::PlayerData::ResetInstance();
    Korvane::Data::PlayerData::SetSaveFolder(folder);
    return folder;
}

void Advance(engine::sdl::App& app, float seconds) {
    // The added half rounds to the nearest frame: 0.04 s is 1.2 frames, 1.7 with the half, so one
    // runs.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) app.Advance(kFrame);
}

bool Save(engine::sdl::App& app, const std::string& dir, const char* name) {
    engine::Image shot;
    app.Render(&shot);
    std::string why;
    const std::string path = (std::filesystem::path(dir) / name).string();
    if (!shot.WritePng(path, &why)) {
        std::fprintf(stderr, "siegeroads demo: %s\n", why.c_str());
        return false;
    }
    std::printf("siegeroads demo: %s\n", path.c_str());
    return true;
}

}  // namespace app::shots
