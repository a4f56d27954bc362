// siegeroads play --replay FILE: a replay shown in the window, played by the same headless
// player as `siegeroads replay` with the battle camera on it. Space (or the first button)
// pauses; 1, 2, 4 (or the speed buttons) play one, two or four recorded frames a frame.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <cstdio>
#include <thread>

#include "app/Commands.h"
#include "app/LaunchOptions.h"
#include "engine/core/JsonView.h"
#include "engine/core/Scene.h"
#include "engine/render/Input.h"
#include "engine/sdl/App.h"
#include "engine/ui/Theme.h"
#include "game/sim/MatchSimulator.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayer.h"

namespace app {

namespace {

// Button i, for i from 1 to 3, stands for kSpeeds[i - 1], and the keys are these numbers as text.
// Changing a value therefore changes the button, its arrow heads and its key together.
constexpr int kSpeeds[] = {1, 2, 4};

// The control strip at the foot of the window: play/pause, then 1x, 2x, 4x (as one, two and
// four arrow heads).
struct Controls {
    // Index 0 is play/pause, 1 to 3 are the speeds. Layout fills the rectangles and has to run
    // before At or Draw uses them.
    engine::RectF buttons[4];
    // The game's round buttons (orange) and, for the state in force, its primary green; the
    // colours come from the interface theme, these are only what a missing theme leaves.
    engine::Color8 face{255, 152, 32, 255}, faceEdge{214, 104, 0, 255};
    engine::Color8 lit{92, 204, 64, 255}, litEdge{52, 150, 36, 255};
    engine::Color8 mark{255, 255, 255, 255};

    // The two styles are looked up separately, so a theme that has just one of them changes those
    // colours and leaves the others at their defaults.
    void UseTheme(const engine::Theme& theme) {
        if (const engine::ThemeButtonStyle* round = theme.FindButton("round")) {
            face = engine::Color8::From(round->normal.face);
            faceEdge = engine::Color8::From(round->normal.edge);
            mark = engine::Color8::From(round->normal.icon);
        }
        if (const engine::ThemeButtonStyle* primary = theme.FindButton("primary")) {
            lit = engine::Color8::From(primary->normal.face);
            litEdge = engine::Color8::From(primary->normal.edge);
        }
    }

    // Sizes follow the screen width, and the row is centred. At 1000 pixels wide a button is 120
    // and a gap 30, the row is 4 * 120 + 3 * 30 = 570, and the first button starts at 215. The top
    // edge lies one and a half buttons above the foot, leaving half a button free below.
    void Layout(engine::Vec2 screen) {
        const float size = screen.x * 0.12f, gap = size * 0.25f;
        const float width = 4 * size + 3 * gap;
        float x = (screen.x - width) * 0.5f;
        const float y = screen.y - size * 1.5f;
        for (engine::RectF& b : buttons) {
            b = {x, y, size, size};
            x += size + gap;
        }
    }
    // The button under a point, or -1.
    int At(engine::Vec2 p) const {
        // The test uses the whole square including its edges, so a touch just outside the drawn
        // circle but inside its corner still counts. The gaps between buttons give -1.
        for (int i = 0; i < 4; ++i)
            if (p.x >= buttons[i].x && p.x <= buttons[i].x + buttons[i].width && p.y >= buttons[i].y &&
                p.y <= buttons[i].y + buttons[i].height)
                return i;
        return -1;
    }
    void Draw(engine::DrawList& list, bool paused, int speed) const {
        for (int i = 0; i < 4; ++i) {
            const engine::RectF& b = buttons[i];
            // One button is lit at a time: pause while paused, otherwise the speed in force. The
            // speed is kept through a pause but not shown.
            const bool on = i == 0 ? paused : (!paused && kSpeeds[i - 1] == speed);
            // A darker edge under the face gives the buttons the game's raised look.
            list.AddRoundedRect({b.x, b.y + b.height * 0.08f, b.width, b.height}, b.width * 0.5f,
                                on ? litEdge : faceEdge);
            // A corner radius of half the width turns the square into a circle.
            list.AddRoundedRect(b, b.width * 0.5f, on ? lit : face);
            const engine::Color8 ink = mark;
            const float cx = b.x + b.width * 0.5f, cy = b.y + b.height * 0.5f, s = b.width * 0.22f;
            if (i == 0) {
                // Two bars while playing (press to pause), an arrow head while paused.
                if (paused) {
                    list.AddTriangle({cx - s * 0.7f, cy - s}, {cx + s, cy}, {cx - s * 0.7f, cy + s}, ink);
                } else {
                    list.AddRect({cx - s * 0.8f, cy - s, s * 0.55f, 2 * s}, ink);
                    list.AddRect({cx + s * 0.25f, cy - s, s * 0.55f, 2 * s}, ink);
                }
                continue;
            }
            const int heads = kSpeeds[i - 1];
            const float h = s * (heads == 4 ? 0.45f : 0.7f);
            // The heads share at most 60% of the button, and a single one is capped at 1.6 s. For
            // a button 120 wide, s is 26.4: one head gets 42.24, two get 36 each, four get 18
            // each. Starting half the total width left of the centre keeps the group centred.
            const float w = std::min(b.width * 0.6f / static_cast<float>(heads), s * 1.6f);
            const float first = cx - w * static_cast<float>(heads) * 0.5f;
            for (int k = 0; k < heads; ++k) {
                const float left = first + static_cast<float>(k) * w;
                list.AddTriangle({left, cy - h}, {left + w * 0.9f, cy}, {left, cy + h}, ink);
            }
        }
    }
};

}  // namespace

// Returns 0 when the window is closed or the requested frames are done, 1 when the window cannot
// open or the screenshot cannot be saved, and 2 when the replay or its data cannot be read.
int RunReplayWindow(const LaunchOptions& opt) {
    try {
        // Declared before the app and so destroyed after it: the app is given a pointer to the
        // scene that the player hands out.
        Korvane::Replays::ReplayPlayer player(Korvane::Replays::ReplayFile::Read(opt.replay), opt.replay, opt.dataDir);
        player.Load(true);
        engine::sdl::AppOptions ao;
        ao.window.width = opt.windowWidth;
        ao.window.height = opt.windowHeight;
        ao.window.title = "Siege Roads - replay";
        // Without a display the window can be left out, but just for a run that ends by itself
        // with a picture: a screenshot and a frame count must both be given.
        ao.window.offscreen = !opt.screenshot.empty() && opt.frames > 0 && std::getenv("DISPLAY") == nullptr;
        engine::sdl::App app(ao);
        if (!app.Open()) {
            std::fprintf(stderr, "siegeroads play: %s\n", app.error().c_str());
            return 1;
        }
        engine::Scene& scene = player.Scene();
        engine::Input::Instance().Reset();
        Controls controls;
        // A separate try, because a theme that cannot be read costs no more than the colours; the
        // outer handler would end the whole replay with status 2.
        try {
            const std::string data = opt.dataDir.empty() ? Korvane::Sim::MatchSimulator::DefaultDataDir() : opt.dataDir;
            controls.UseTheme(engine::Theme::LoadFile(data + "/ui/theme.json"));
        } catch (const engine::DataError& e) {
            std::fprintf(stderr, "siegeroads play: %s (the replay's buttons keep their own colours)\n", e.what());
        }
        bool paused = false;
        int speed = 1;
        // The references let the hook draw the pause state and speed as the loop below last set
        // them. Layout runs here too, for the size that is being drawn.
        app.onOverlay = [&](engine::DrawList& list, engine::Vec2 size) {
            controls.Layout(size);
            controls.Draw(list, paused, speed);
        };
        int frames = 0;
        bool told = false;
        while (!app.quitting()) {
            const auto start = std::chrono::steady_clock::now();
            // Events only: the replay's frames are the player's to tick.
            app.SetScene(nullptr);
            app.Advance(0.0f);
            // Put back before the render and the screenshot, which need a scene to draw.
            app.SetScene(&scene);
            const engine::Input& input = engine::Input::Instance();
            if (input.backPressed()) app.Quit();
            if (input.GetKeyDown("Space")) paused = !paused;
            // Choosing a speed also resumes a paused replay, the same as pressing its button.
            for (int i = 0; i < 3; ++i)
                if (input.GetKeyDown(std::to_string(kSpeeds[i]))) {
                    speed = kSpeeds[i];
                    paused = false;
                }
            // Laid out ahead of the touch test, since on the first pass the overlay has not been
            // drawn yet and later the window may have changed size.
            controls.Layout(app.screenSize());
            // Just the first frame of a touch counts; otherwise a finger held on the pause button
            // would flip it on each frame.
            if (input.TouchInProgress() && input.GetTouch(0).phase == engine::TouchPhase::Began) {
                const int hit = controls.At(input.GetTouch(0).position);
                if (hit == 0) paused = !paused;
                if (hit > 0) {
                    speed = kSpeeds[hit - 1];
                    paused = false;
                }
            }
            // Speed is gained by playing more recorded frames per drawn frame, not by longer
            // steps, so 4x goes through the same frames as 1x.
            for (int k = 0; !paused && k < speed; ++k) player.Step();
            // The window stays open after the end, and told keeps the result from being printed
            // again on each further frame.
            if (player.Finished() && !told) {
                told = true;
                if (player.Difference().empty())
                    std::printf("siegeroads play: the replay played to its recorded end\n");
                else std::printf("siegeroads play: %s: %s\n", opt.replay.c_str(), player.Difference().c_str());
            }
            ++frames;
            // With no frame count the picture is taken at frame 30. This comes before the frame
            // limit below, so a run with both options saves its picture and returns here.
            const bool shot = !opt.screenshot.empty() && frames >= (opt.frames > 0 ? opt.frames : 30);
            if (shot) {
                std::string why;
                if (!app.SaveScreenshot(opt.screenshot, &why)) {
                    std::fprintf(stderr, "siegeroads play: %s\n", why.c_str());
                    return 1;
                }
                return 0;
            }
            app.Render();
            if (opt.frames > 0 && frames >= opt.frames) break;
            // 16667 microseconds is a sixtieth of a second, measured from the start of the pass so
            // that the work done counts towards it. A pass that took longer does not sleep at all.
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
        }
        return 0;
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "siegeroads play: %s\n", e.what());
        return 2;
    }
}

}  // namespace app
