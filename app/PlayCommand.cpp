// siegeroads play: the game in a portrait window.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Commands.h"
#include "app/LaunchOptions.h"
#include "app/SceneSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Input.h"
#include "engine/sdl/App.h"

namespace app {

namespace {
const char* kPlayUsage =
    "usage: siegeroads play [options]\n"
    "\n"
    "  --window WxH       window size in screen units (default: a 9:19.5 portrait window\n"
    "                     90% as tall as the screen)\n"
    "  --seed N           seed of the random source (default 1)\n"
    "  --data DIR         design data folder (default: the game's data/)\n"
    "  --save-dir DIR     folder of the save file\n"
    "  --lang ru|en       language of the texts\n"
    "  --frames N         stop after N frames\n"
    "  --screenshot FILE  save frame N (--frames, default 30) as a PNG and stop\n"
    "  --help             this text\n"
    "\n"
    "The mouse is the finger; Esc goes back.\n";

bool HaveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

int RunPlay(const Args& args) {
    LaunchOptions opt;
    std::string error;
    unsigned flags = kFlagWindow | kFlagSeed | kFlagData | kFlagSaveDir | kFlagLang | kFlagScreenshot | kFlagFrameCount;
    if (!ParseLaunchOptions(args, flags, opt, error)) return UsageError("play", error);
    if (opt.help) {
        std::fputs(kPlayUsage, stdout);
        return 0;
    }

    engine::sdl::AppOptions ao;
    ao.window.width = opt.windowWidth;
    ao.window.height = opt.windowHeight;
    ao.window.title = "Siege Roads";
    engine::sdl::App app(ao);
    if (!app.Open()) {
        if (!HaveDisplay())
            std::fprintf(stderr, "siegeroads play: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                                 "try siegeroads demo --frames DIR\n");
        else
            std::fprintf(stderr, "siegeroads play: %s\n", app.error().c_str());
        return 1;
    }

    engine::Random::Shared().Seed(opt.seed);
    engine::Scene scene(opt.seed);
    scene.mutableTime().targetFrameRate = 60;
    engine::Input::Instance().Reset();
    SceneOptions so;
    so.seed = opt.seed;
    so.dataDir = opt.dataDir;
    so.saveDir = opt.saveDir;
    so.lang = opt.lang;
    BuildPlayScene(scene, app, so);
    app.SetScene(&scene);
    // Esc quits unless the scene has taken the back key over.
    if (!app.onFrame)
        app.onFrame = [&app](float) {
            if (engine::Input::Instance().backPressed()) app.Quit();
        };

    if (!opt.screenshot.empty()) app.ScreenshotAfter(opt.frames > 0 ? opt.frames : 30, opt.screenshot);
    int status = app.Run(opt.screenshot.empty() && opt.frames > 0 ? opt.frames : 0);
    if (status == 0 && !opt.screenshot.empty())
        std::printf("siegeroads play: saved %s (%dx%d, %s renderer)\n", opt.screenshot.c_str(), app.window().width(),
                    app.window().height(), app.window().rendererName().c_str());
    return status;
}

}  // namespace app
