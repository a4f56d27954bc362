// siegeroads play: the game in a portrait window.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/DriverScript.h"
#include "app/LaunchOptions.h"
#include "app/SceneSetup.h"
#include "app/ScriptDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Input.h"
#include "engine/sdl/App.h"
#include "engine/services/DesktopAdProvider.h"
#include "game/ads_analytics/DesktopAdsServices.h"

namespace app {

namespace {
// The defaults quoted here are repeated as plain numbers in the code below (540 and 1170 in
// RunHeadless, 30 for the screenshot frame in RunPlay), so a change to one must be made in both
// places.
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
    "  --msaa             smooth edges by OpenGL multisampling instead of drawing twice the\n"
    "                     size (cheaper on a GPU; costs memory while edges are plain)\n"
    "  --screenshot FILE  save frame N (--frames, default 30) as a PNG and stop\n"
    "  --headless         off screen, driven by --script (no display needed); --window\n"
    "                     sets the picture size (default 540x1170)\n"
    "  --script FILE      with --headless: the lines to play, - for standard input\n"
    "                     (read as the game reaches each line; answers are flushed)\n"
    "  --ads MODE         how the desktop's house ads behave: none (fill rate and delays\n"
    "                     as set), always_fill, never_fill, fail_to_display, close_early\n"
    "                     (default: data/settings/ads.json)\n"
    "  --analytics FILE   the event log (default: analytics.jsonl in the save folder)\n"
    "  --replay FILE      show a replay (Space pauses, 1 2 4 set the speed, Esc leaves)\n"
    "  --help             this text\n"
    "\n"
    "The mouse is the finger; Esc goes back.\n"
    "\n"
    "Script lines (times in game seconds, points in pixels of the 1080x2340 screen):\n"
    "  wait SECONDS             until PANEL [TIMEOUT]     tap NAME | tap X Y\n"
    "  drag X1 Y1 X2 Y2 [...]   send FROM TO              back\n"
    "  autoplay on|off          shot FILE                 state\n"
    "Exit status: 0 done, 1 the game could not run, 2 bad usage or script line,\n"
    "3 a line could not be done (time-out, nothing to tap, no such building).\n";

// A variable that is set but empty counts as unset, and the pointer is tested before it is read
// because getenv gives null for a missing name. RunPlay asks only after the window has failed to
// open, to choose the message.
bool HaveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// The game's scene in the app, as the window and the script driver both play it.
void BuildScene(engine::Scene& scene, engine::sdl::App& app, const LaunchOptions& opt) {
    scene.mutableTime().targetFrameRate = 60;
    // The input object is shared by the whole process, so it is reset before the scene is built on
    // top of it.
    engine::Input::Instance().Reset();
    SceneOptions so;
    so.seed = opt.seed;
    so.dataDir = opt.dataDir;
    so.saveDir = opt.saveDir;
    so.lang = opt.lang;
    // Has to run before the onFrame test below: a handler installed while the scene is built is
    // kept, and the quit handler fills the slot only if it is still empty.
    BuildPlayScene(scene, app, so);
    // The app gets a pointer to a scene that lives in the caller's frame, so the caller decides
    // how long it stays valid.
    app.SetScene(&scene);
    // Esc quits unless the scene has taken the back key over.
    if (!app.onFrame)
        app.onFrame = [&app](float) {
            if (engine::Input::Instance().backPressed()) app.Quit();
        };
}

// Gives 2 for a script file that does not load, 1 when the app does not open or is already
// quitting after the build, and otherwise the driver's own status.
int RunHeadless(const LaunchOptions& opt) {
    const bool fromStdin = opt.script == "-";
    std::vector<ScriptLine> lines;
    std::string error;
    // A script file is parsed whole before the app opens, so a bad line ends the run before any
    // frame is played. Standard input skips this step, and its lines are read during the run.
    if (!fromStdin && !DriverScript::Load(opt.script, lines, error)) {
        std::fprintf(stderr, "siegeroads play: %s\n", error.c_str());
        return 2;
    }
    engine::sdl::AppOptions ao;
    ao.window.offscreen = true;
    // Half the reference phone: a picture costs a quarter of a full-size one.
    ao.window.width = opt.windowWidth > 0 ? opt.windowWidth : 540;
    // Width and height fall back separately; together the defaults keep the 9:19.5 shape, as 540 *
    // 19.5 / 9 = 1170.
    ao.window.height = opt.windowHeight > 0 ? opt.windowHeight : 1170;
    ao.audio = false;
    engine::sdl::App app(ao);
    if (!app.Open()) {
        std::fprintf(stderr, "siegeroads play: %s\n", app.error().c_str());
        return 1;
    }
    // The shared random source and the scene take the same seed, and both have it before
    // BuildScene, so numbers drawn during the build also follow from --seed.
    engine::Random::Shared().Seed(opt.seed);
    engine::Scene scene(opt.seed);
    BuildScene(scene, app, opt);
    if (app.quitting()) return 1;  // the scene could not be built; it has said why

    // Taken after the scene is built, so the reported time leaves out start-up; a steady clock is
    // not moved by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    ScriptDriver driver(app, scene, fromStdin ? "stdin" : opt.script);
    const int status = fromStdin ? driver.Run(std::cin) : driver.Run(lines);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "siegeroads play: %lld frames, %.1f s of game time in %.3f s\n", driver.FrameCount(),
                 static_cast<double>(driver.FrameCount()) * ScriptDriver::FrameTime, wall);
    // Locals are destroyed in reverse order, the scene before the app, so the app must let go of
    // its pointer first.
    app.SetScene(nullptr);
    return status;
}

}  // namespace

int RunPlay(const Args& args) {
    LaunchOptions opt;
    std::string error;
    // The set of options handed to the parser for this command; a new option needs its bit here as
    // well as its line in kPlayUsage.
    unsigned flags = kFlagWindow | kFlagSeed | kFlagData | kFlagSaveDir | kFlagLang | kFlagScreenshot |
                     kFlagFrameCount | kFlagHeadless | kFlagScript | kFlagAds | kFlagAnalytics | kFlagReplay |
                     kFlagMsaa;
    if (!ParseLaunchOptions(args, flags, opt, error)) return UsageError("play", error);
    // Tested before the option pairs, so --headless --help prints the help and gives 0 instead of
    // complaining about a missing script.
    if (opt.help) {
        std::fputs(kPlayUsage, stdout);
        return 0;
    }
    // Together with the next test this makes --headless and --script come as a pair, so
    // RunHeadless can count on a script name that is not empty.
    if (opt.headless && opt.script.empty())
        return UsageError("play", "--headless needs --script FILE (- for standard input)");
    if (!opt.headless && !opt.script.empty()) return UsageError("play", "--script needs --headless");
    if (opt.headless && (!opt.screenshot.empty() || opt.frames > 0))
        return UsageError("play",
                          "--screenshot and --frames are for the window; a script takes its pictures with shot");
    // What the desktop's ads do and where the event log goes, before the game installs them.
    Plumwick::AppLovin::DesktopAdsServices::SetForcedModeOverride(
        opt.adsMode.empty() ? std::nullopt : engine::ParseAdForcedMode(opt.adsMode));
    // Set ahead of the branches below, so headless, replay and window runs all start with both
    // overrides in place.
    Plumwick::AppLovin::DesktopAdsServices::SetAnalyticsPathOverride(opt.analyticsFile);
    if (opt.headless) return RunHeadless(opt);
    if (!opt.replay.empty()) return RunReplayWindow(opt);

    engine::sdl::AppOptions ao;
    ao.window.width = opt.windowWidth;
    ao.window.height = opt.windowHeight;
    ao.window.title = "Siege Roads";
    ao.window.multisample = opt.msaa;
    engine::sdl::App app(ao);
    if (!app.Open()) {
        if (!HaveDisplay())
            std::fprintf(stderr,
                         "siegeroads play: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                         "try siegeroads demo --frames DIR\n");
        else std::fprintf(stderr, "siegeroads play: %s\n", app.error().c_str());
        return 1;
    }

    engine::Random::Shared().Seed(opt.seed);
    engine::Scene scene(opt.seed);
    BuildScene(scene, app, opt);

    if (!opt.screenshot.empty()) app.ScreenshotAfter(opt.frames > 0 ? opt.frames : 30, opt.screenshot);
    // A frame limit is passed only when no screenshot is wanted: --frames 100 alone gives
    // Run(100), but with --screenshot the 100 goes to ScreenshotAfter and Run gets 0, as it does
    // when neither option is given.
    int status = app.Run(opt.screenshot.empty() && opt.frames > 0 ? opt.frames : 0);
    // Printed only after a run with status 0. The size comes from the open window, since the
    // options may hold no size.
    if (status == 0 && !opt.screenshot.empty())
        std::printf("siegeroads play: saved %s (%dx%d, %s renderer)\n", opt.screenshot.c_str(), app.window().width(),
                    app.window().height(), app.window().rendererName().c_str());
    return status;
}

}  // namespace app
