// siegeroads demo: the game plays itself, in a window or off screen into PNG frames.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "app/LaunchOptions.h"
#include "app/SceneSetup.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Input.h"
#include "engine/sdl/App.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/Map.h"
#include "game/flow/GameManager.h"
#include "game/progress/PlayerData.h"

namespace app {

namespace {
// Runs the self-playing game in one of three ways: the screenshot tour, a window, or a film of PNG
// files made off screen with a fixed time step. RunDemo reads the options and hands --shots over
// before it opens an app of its own; otherwise it opens the app, seeds the random source, builds
// the demo scene and either lets the window run or steps the frames itself. WatchMatches hooks
// into the window's frame callback and the game's completion event to time matches. The window and
// a completed film both end with a summary read from the demo's profile.
const char* kDemoUsage =
    "usage: siegeroads demo [options]\n"
    "\n"
    "  --frames DIR    render off screen (no display needed) and write a PNG of every\n"
    "                  second of game time into DIR\n"
    "  --marketing     film the princess demonstration level instead of the campaign\n"
    "  --seconds S     how long the demo runs, in game seconds (default 10)\n"
    "  --speed N       in the window: 1, 2 or 4 game steps a frame (default 1)\n"
    "  --matches N     in the window: print each match's result, game time and wall\n"
    "                  time, and stop after N matches\n"
    "  --shots DIR     render off screen the tour of screenshots (every building kind, a\n"
    "                  crowded battle, a drag over three buildings, a refused order, the\n"
    "                  freeze, then the menu strip and coin counter over two biomes, a\n"
    "                  payout in flight, the strength bar of a match) into DIR and stop\n"
    "  --window WxH    window size, or with --frames the size of the frames in pixels\n"
    "                  (default 1080x2340)\n"
    "  --seed N        seed of the random source (default 1)\n"
    "  --data DIR      design data folder\n"
    "  --lang ru|en    language of the texts\n"
    "  --help          this text\n";

constexpr float kFrameTime = 1.0f / 30.0f;

// Owner and count of every building at the end of a match, folded into one number (FNV-1a).
std::uint32_t FinalState(const Korvane::InGame::Map* map) {
    // The usual 32-bit FNV-1a start value and, below, its prime. Without a map nothing is folded
    // in and the result is this start value, printed as 811c9dc5.
    std::uint32_t h = 2166136261u;
    auto add = [&h](int v) {
        // Takes the number apart by shifts, lowest byte first, so the result does not depend on
        // the machine's byte order. It does depend on the order of the buildings: the same ones
        // listed differently give another number.
        for (int i = 0; i < 4; ++i) h = (h ^ static_cast<std::uint32_t>((v >> (8 * i)) & 0xff)) * 16777619u;
    };
    if (map)
        for (const auto& e : map->Environments())
            if (const auto* b = e.EnvironmentBase.get()) {
                add(b->PlayerId());
                add(b->CurrentCapacity());
            }
    return h;
}

// Prints every match the window plays (what it came to, how long it took in game and in
// wall time) and closes the window after `matches` of them: the same seed at 1x and 2x must
// give the same lines but for the wall time.
void WatchMatches(engine::sdl::App& app, int matches, int speed) {
    using Clock = std::chrono::steady_clock;
    // Shared by the frame callback and the completion listener, which both go on after
    // WatchMatches has returned; hence the shared pointer below.
    struct Watch {
        int done = 0;
        bool running = false;
        Clock::time_point start;
    };
    auto watch = std::make_shared<Watch>();
    // Wraps the handler that is set at this moment. It must therefore be in place before the call,
    // and one assigned afterwards would throw the clock away.
    auto inner = app.onFrame;
    app.onFrame = [inner, watch](float dt) {
        if (inner) inner(dt);
        auto* match = Korvane::Managers::GameplayManager::Instance();
        // The match's first frame has been played: the clock starts with the second.
        if (!watch->running && match && match->MatchFrame() == 1) {
            watch->running = true;
            watch->start = Clock::now();
        }
    };
    auto* game = Korvane::Managers::GameManager::Instance();
    if (!game) return;
    game->AddCompletionListener([&app, watch, matches, speed](bool win, bool bonus) {
        auto* match = Korvane::Managers::GameplayManager::Instance();
        if (!match || !watch->running) return;
        // Cleared at once, so a second completion call for the same match neither prints nor
        // counts; the next one counts when the clock has been started again.
        watch->running = false;
        const double wall = std::chrono::duration<double>(Clock::now() - watch->start).count();
        std::printf(
            "siegeroads demo: match %d: %s after %d frames, %zu orders, buildings %08x, %.2f s of wall time at %dx\n",
            ++watch->done,
            bonus ? "bonus level done"
            : win ? "won"
                  : "lost",
            match->MatchFrame(), match->OrderLog().size(), FinalState(match->CurrentMap()), wall, speed);
        // Standard output is usually buffered when it goes to a file or pipe; flushing lets a
        // reader there see each match as it ends.
        std::fflush(stdout);
        if (watch->done >= matches) app.Quit();
    });
}
}  // namespace

int RunDemo(const Args& args) {
    LaunchOptions opt;
    std::string error;
    unsigned flags = kFlagWindow | kFlagSeed | kFlagData | kFlagLang | kFlagFramesDir | kFlagSeconds | kFlagShots |
                     kFlagMarketing | kFlagSpeed | kFlagMatches;
    if (!ParseLaunchOptions(args, flags, opt, error)) return UsageError("demo", error);
    if (opt.help) {
        std::fputs(kDemoUsage, stdout);
        return 0;
    }
    if (!opt.shotsDir.empty()) {
        const int tour = RunScreenshotTour(opt);
        // The panels go into the folder only after a tour that worked; otherwise the tour's own
        // status is the exit status.
        return tour != 0 ? tour : RunPanelShots(opt);
    }
    bool offscreen = !opt.framesDir.empty();
    // The film moves one fixed step per frame and stops by --seconds, so neither option would
    // change anything there; refusing them beats ignoring them.
    if (offscreen && (opt.speed != 1 || opt.matches > 0))
        return UsageError("demo", "--speed and --matches are for the window, not --frames");
    if (offscreen) {
        std::error_code ec;
        std::filesystem::create_directories(opt.framesDir, ec);
        // The second test catches a path that exists but is not a folder, even if creating it
        // reported no error; the message then says so.
        if (ec || !std::filesystem::is_directory(opt.framesDir)) {
            std::fprintf(stderr, "siegeroads demo: %s: cannot create the folder for the frames (%s)\n",
                         opt.framesDir.c_str(), ec ? ec.message().c_str() : "not a folder");
            return 1;
        }
    }

    engine::sdl::AppOptions ao;
    ao.window.offscreen = offscreen;
    ao.window.width = opt.windowWidth;
    ao.window.height = opt.windowHeight;
    engine::sdl::App app(ao);
    if (!app.Open()) {
        if (offscreen) std::fprintf(stderr, "siegeroads demo: %s\n", app.error().c_str());
        else
            std::fprintf(stderr, "siegeroads demo: %s; with --frames DIR the demo renders off screen\n",
                         app.error().c_str());
        return 1;
    }

    // The random source and the input are shared by the whole process, so both are set before the
    // scene is built: whatever the building draws already comes from the seed.
    engine::Random::Shared().Seed(opt.seed);
    engine::Scene scene(opt.seed);
    engine::Input::Instance().Reset();
    SceneOptions so;
    so.seed = opt.seed;
    so.dataDir = opt.dataDir;
    so.lang = opt.lang;
    so.demo = true;
    so.marketing = opt.marketing;
    BuildDemoScene(scene, app, so);
    app.SetScene(&scene);

    // Rounds instead of cutting off, because 1/30 is not exact in a float and a quotient just
    // under 300 for 10 s would lose a frame.
    int totalFrames = static_cast<int>(std::lround(opt.seconds / kFrameTime));
    if (!offscreen) {
        // BuildDemoScene sets its own handler unless loading failed, so this one is only the
        // fallback. It has to come before WatchMatches, which wraps whatever is set.
        if (!app.onFrame)
            app.onFrame = [&app](float) {
                if (engine::Input::Instance().backPressed()) app.Quit();
            };
        scene.mutableTime().stepsPerFrame = opt.speed;
        if (opt.matches > 0) WatchMatches(app, opt.matches, opt.speed);
        app.Run(0);
    } else {
        // Fixed frame time: the same seed films the same frames.
        const int perSecond = static_cast<int>(std::lround(1.0f / kFrameTime));
        int written = 0;
        for (int f = 1; f <= totalFrames; ++f) {
            app.Advance(kFrameTime);
            // Keeps every 30th frame and the last one. With --seconds 2.5 there are 75 frames and
            // three pictures, after frames 30, 60 and 75; the start of the game is not filmed.
            if (f % perSecond != 0 && f != totalFrames) continue;
            engine::Image shot;
            app.Render(&shot);
            char name[32];
            // Numbered by pictures written, not by frames, so the names run from frame_0001.png
            // without gaps.
            std::snprintf(name, sizeof name, "frame_%04d.png", ++written);
            std::string path = (std::filesystem::path(opt.framesDir) / name).string();
            std::string why;
            // The first picture that cannot be written ends the film with status 1; those already
            // written stay in the folder.
            if (!shot.WritePng(path, &why)) {
                std::fprintf(stderr, "siegeroads demo: %s\n", why.c_str());
                return 1;
            }
        }
        std::printf("siegeroads demo: %d frames of %dx%d written to %s (%.1f s of game time, %d frames ticked)\n",
                    written, app.window().width(), app.window().height(), opt.framesDir.c_str(),
                    static_cast<double>(opt.seconds), totalFrames);
    }
    // What the demo's player got done, read from its own profile.
    const auto& profile = Korvane::Data::PlayerData::Instance();
    // LevelNumber is the level to play next, starting at 1, so one less is the number won: a
    // profile at level 4 has won 3.
    std::printf("siegeroads demo: tutorial %s, %d levels won, %d coins\n",
                profile.TutorialCompleted ? "done" : "not done", profile.LevelNumber - 1, profile.Money);
    const std::string replays = Korvane::Data::PlayerData::SaveFolder() + "/replays";
    std::error_code ec;
    // The error_code form does not throw when the folder is missing, as after a run that saved no
    // replay; the line is then left out.
    if (std::filesystem::is_directory(replays, ec))
        std::printf("siegeroads demo: replays of its decided matches in %s (siegeroads replay FILE)\n",
                    replays.c_str());
    return 0;
}

}  // namespace app
