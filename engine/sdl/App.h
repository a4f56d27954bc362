#pragma once
// The desktop frame loop: pump SDL events into the touch input, tick the scene in fixed
// steps of 1/60 s (as many as the wall time since the last frame asks for, times the scene's
// stepsPerFrame), draw the scene, its world labels and the overlay once, present, and wait
// for the scene's target frame rate. Fixed steps make a match in the window the same match
// however fast the machine is, and 2x the same match in half the time. Off screen it needs
// no display: frames are stepped with a fixed frame time and can be captured as images.
//
//   engine::sdl::App app({.offscreen = false});
//   if (!app.Open()) { ... app.error() ... }
//   app.SetScene(&scene);
//   app.onOverlay = [&](engine::DrawList& list, engine::Vec2 size) { ... };
//   return app.Run();
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/SmoothingSwitch.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Input.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextMetrics.h"
#include "engine/services/AudioManager.h"
#include "engine/sdl/Window.h"

namespace engine {
class Scene;
}

namespace engine::sdl {

struct AppOptions {
    WindowOptions window;
    bool audio = true;              // installs the audio device as the sound service; never off screen
    double fixedStep = 1.0 / 60.0;  // seconds of game time one tick of the window's loop plays
    int maxCatchUpSteps = 3;        // after a stall, at most this many steps of wall time are caught up
    // Smooth edges while the machine affords them: a window whose smooth drawing keeps taking
    // longer than `smoothing.slowMs` (typical of software OpenGL) goes over to plain drawing
    // and back when there is room again; 0 slowMs keeps the window as it opened.
    SmoothingSwitchOptions smoothing;
};

class App {
public:
    explicit App(AppOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens the window or the off-screen surface, the fonts and the sound; false when there
    // is nothing to draw on (the reason is in error()).
    bool Open();
    const std::string& error() const { return _error; }
    bool offscreen() const { return _window.offscreen(); }

    void SetScene(Scene* scene) { _scene = scene; }
    Scene* scene() const { return _scene; }

    // --- hooks for the game -------------------------------------------------------------
    std::function<void(float frameTime)> onFrame;                    // before each tick of the scene, after its input
    std::function<void(DrawList& list, Vec2 screenSize)> onOverlay;  // after the scene is drawn
    std::function<void(bool focused)> onFocusChanged;                // the window gained or lost focus
    std::function<void(bool paused)> onPause;                        // minimised / restored
    std::function<void()> onQuit;                                    // the window is closing

    // Frames until the window closes (or `maxFrames` frames when > 0); returns the exit status.
    int Run(int maxFrames = 0);
    // Drivers of their own (the script driver, the demo's film, screenshot tours) step the
    // game with these two; Run plays fixed steps by the wall clock.
    // The first half of a frame: events, touch input, the frame hook and one tick of the scene
    // with the given frame time; false once quitting.
    bool Advance(float frameTime);
    // The second half: the scene and the overlay drawn and presented (and captured into `shot`).
    void Render(Image* shot = nullptr) { Draw(shot != nullptr, shot); }
    void Quit() { _quit = true; }
    bool quitting() const { return _quit; }

    // Draws the current frame now and saves it as a PNG.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);
    // After `frames` frames Run saves a screenshot to `path` and stops.
    void ScreenshotAfter(int frames, std::string path) {
        _shotFrames = frames;
        _shotPath = std::move(path);
    }

    Vec2 screenSize() const { return {static_cast<float>(_window.width()), static_cast<float>(_window.height())}; }
    Window& window() { return _window; }
    Input& input() { return Input::Instance(); }
    // The sound service (engine::Services::Audio()): DeviceAudioManager once a window is open
    // with a sound device, the silent manager otherwise.
    AudioManager& audio();
    SceneRenderer& sceneRenderer() { return _sceneRenderer; }
    const DrawList& drawList() const { return _list; }
    double lastSceneMs() const { return _sceneMs; }      // building the scene's draw list
    double lastDrawMs() const { return _drawMs; }        // drawing it (in Run: up to the finished picture)
    double lastPresentMs() const { return _presentMs; }  // presenting it, waits for the display included
    // Milliseconds from the start of the program to the first frame Run showed (0 before).
    double firstFrameMs() const { return _firstFrameMs; }

private:
    void PumpEvents();
    // Touch input, the frame hook and one tick of the scene.
    void TickScene(float frameTime);
    void Draw(bool capture, Image* shot, bool timeDrawing = false);

    AppOptions _options;
    Window _window;
    bool _installedAudio = false;
    bool _installedPlatform = false;
    Scene* _scene = nullptr;
    SceneRenderer _sceneRenderer;
    DrawList _list;
    std::shared_ptr<TextMeasurer> _previousMeasurer;
    std::string _error;
    bool _quit = false;
    bool _opened = false;
    int _shotFrames = -1;
    std::string _shotPath;
    double _sceneMs = 0, _drawMs = 0, _presentMs = 0;
    double _firstFrameMs = 0;
    bool _fingerDown = false;
    bool _pointerOutside = false;
    long long _finger = 0;  // SDL's id of the finger that is the touch
};

}  // namespace engine::sdl
