/*
 * Runs the game's frames in an SDL window or on an off-screen surface, joining input, scene,
 * overlay and services. Open has to succeed first; it puts the font measurer and, on screen, the
 * platform and audio services in place, and the destructor takes them out. Run then repeats
 * PumpEvents, a number of TickScene calls and one Draw, while outside drivers reach the same steps
 * through Advance and Render. A quit request sets _quit, which Run checks between these steps, so
 * a frame can end before it is drawn.
 */
#include "engine/sdl/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "engine/core/FixedStepClock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldLabel.h"
#include "engine/services/Services.h"
#include "engine/sdl/DeviceAudioManager.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SdlPlatform.h"

namespace engine::sdl {

namespace {
// The font library measures text for layout while the window lives, without owning it.
class BorrowedMeasurer : public TextMeasurer {
public:
    explicit BorrowedMeasurer(FontLibrary& fonts) : _fonts(fonts) {}
    Vec2 Measure(std::string_view utf8, float pixelSize, bool bold, float wrapWidth) override {
        return _fonts.Measure(utf8, pixelSize, bold, wrapWidth);
    }

private:
    FontLibrary& _fonts;
};

// The counters are unsigned, so `from` must not be later than `to`, or the difference wraps to a
// huge time.
double Seconds(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Taken while the program starts (before main), so the first frame's time counts everything
// the player waits for.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();
}  // namespace

// Members are initialised in the order they are declared, so _options has to stay declared before
// _window, which is built from it.
App::App(AppOptions options) : _options(std::move(options)), _window(_options.window) {}

App::~App() {
    // Members are destroyed after this body, so the measurer that borrows _window's fonts is
    // replaced while those fonts still exist.
    if (_opened) TextMetrics::SetMeasurer(std::move(_previousMeasurer));
    // The audio device closes with the window, before SDL goes away.
    if (_installedAudio) Services::SetAudio(nullptr);
    // The flags keep an App that installed no service, such as one off screen, from clearing
    // somebody else's.
    if (_installedPlatform) Services::SetPlatform(nullptr);
}

AudioManager& App::audio() { return Services::Audio(); }

bool App::Open() {
    // Nothing is installed yet at this point, so after a failed Open the destructor has nothing to
    // undo.
    if (!_window.Open(&_error)) return false;
    _opened = true;
    if (_window.fonts().available())
        _previousMeasurer = TextMetrics::SetMeasurer(std::make_shared<BorrowedMeasurer>(_window.fonts()));
    // Off screen (tests, the script driver) nothing outside the program is touched.
    if (!_window.offscreen()) {
        Services::SetPlatform(std::make_unique<SdlPlatform>());
        _installedPlatform = true;
    }
    if (_options.audio && !_window.offscreen()) {
        // Create hands back a silent manager when no device opens, so _installedAudio says that
        // the service was set, not that sound is heard.
        Services::SetAudio(DeviceAudioManager::Create());
        _installedAudio = true;
    }
    return true;
}

void App::PumpEvents() {
    Input& in = Input::Instance();
    SDL_Event e;
    float rx = _window.pixelRatioX(), ry = _window.pixelRatioY();
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: _quit = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: _window.RefreshSize(); break;
                    case SDL_WINDOWEVENT_LEAVE:
                        // Forgetting the finger makes its later motion and lift events drop out
                        // below; the next finger to go down becomes the touch.
                        in.PointerLeft();
                        _fingerDown = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        in.PointerCancel();
                        _fingerDown = false;
                        if (onFocusChanged) onFocusChanged(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (onFocusChanged) onFocusChanged(true);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (onPause) onPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        if (onPause) onPause(false);
                        break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID. They are
                // skipped here because the finger events already deliver them, and a tap would
                // otherwise press twice. Mouse positions are in window units and the ratios turn
                // them into output pixels.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    in.PointerDown({static_cast<float>(e.button.x) * rx, static_cast<float>(e.button.y) * ry});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    in.PointerUp({static_cast<float>(e.button.x) * rx, static_cast<float>(e.button.y) * ry});
                break;
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Vec2 p{static_cast<float>(e.motion.x) * rx, static_cast<float>(e.motion.y) * ry};
                // SDL keeps reporting a dragging mouse outside the window; for the game the
                // finger has left the screen.
                bool outside = p.x < 0 || p.y < 0 || p.x >= static_cast<float>(_window.width()) ||
                               p.y >= static_cast<float>(_window.height());
                if (outside) {
                    // Sent once on the way out, not for each motion outside. In an output 1080
                    // wide x = 1079 is still inside and x = 1080 is outside.
                    if (!_pointerOutside) in.PointerLeft();
                    _pointerOutside = true;
                } else {
                    _pointerOutside = false;
                    in.PointerMove(p);
                }
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The first finger down is the game's touch; others are ignored until it lifts.
                if (e.type == SDL_FINGERDOWN && !_fingerDown) {
                    _fingerDown = true;
                    _finger = e.tfinger.fingerId;
                } else if (!_fingerDown || e.tfinger.fingerId != _finger) {
                    break;
                }
                // SDL gives finger positions as fractions of the window, so 0.5 across a 1080 wide
                // output is pixel 540.
                Vec2 p{e.tfinger.x * static_cast<float>(_window.width()),
                       e.tfinger.y * static_cast<float>(_window.height())};
                if (e.type == SDL_FINGERDOWN) {
                    in.PointerDown(p);
                } else if (e.type == SDL_FINGERMOTION) {
                    in.PointerMove(p);
                } else {
                    in.PointerUp(p);
                    _fingerDown = false;
                }
                break;
            }
            case SDL_KEYDOWN:
                // Repeats are dropped, so a held key counts as one press. The back key is reported
                // both as BackDown and as an ordinary key.
                if (!e.key.repeat) {
                    if (e.key.keysym.sym == SDLK_AC_BACK) in.BackDown();
                    in.KeyDown(SDL_GetKeyName(e.key.keysym.sym));
                }
                break;
            default: break;
        }
    }
}

void App::Draw(bool capture, Image* shot, bool timeDrawing) {
    Uint64 t0 = SDL_GetPerformanceCounter();
    _list.Clear();
    int w = _window.width(), h = _window.height();
    if (_scene) {
        // When the scene cannot be rendered the output is filled with black and its labels are
        // skipped; the overlay is still drawn on top.
        if (!_sceneRenderer.Render(*_scene, w, h, _list))
            _list.AddRect({0, 0, static_cast<float>(w), static_cast<float>(h)}, {0, 0, 0, 255});
        // Labels over the world come after the scene and before the interface.
        else if (_scene->FindSystem<WorldLabelRegistry>()) WorldLabelRenderer::Draw(*_scene, _list);
    }
    Uint64 t1 = SDL_GetPerformanceCounter();
    if (onOverlay) onOverlay(_list, screenSize());
    Uint64 t2 = SDL_GetPerformanceCounter();
    Window::PresentTimes times;
    Image img = _window.Present(_list, capture, timeDrawing ? &times : nullptr);
    Uint64 t3 = SDL_GetPerformanceCounter();
    _sceneMs = Seconds(t0, t1) * 1000.0;
    // With timeDrawing the window splits its work into drawing and presenting. Without it the
    // whole Present call counts as drawing, any wait for the display included. The overlay hook's
    // own time, t1 to t2, is in none of the three figures.
    if (timeDrawing) {
        _drawMs = times.drawMs;
        _presentMs = times.presentMs;
    } else {
        _drawMs = Seconds(t2, t3) * 1000.0;
        _presentMs = 0;
    }
    if (shot) *shot = std::move(img);
}

// Off screen no events are read, so there only Quit ends the run. The second look at _quit catches
// a hook or scene that quits during the tick.
bool App::Advance(float frameTime) {
    if (!_window.offscreen()) PumpEvents();
    if (_quit) return false;
    TickScene(frameTime);
    return !_quit;
}

void App::TickScene(float frameTime) {
    Input::Instance().BeginFrame(frameTime);
    if (_scene) {
        // Cameras project onto this frame's output, also for game code that asks during the tick.
        if (Camera* cam = Camera::Main(*_scene)) cam->SetPixelSize(_window.width(), _window.height());
    }
    if (onFrame) onFrame(frameTime);
    // _scene is read again after the hook, so a scene that onFrame sets is ticked in this same
    // frame, and one it clears is not.
    if (_scene) _scene->Tick(frameTime);
}

// This draws and presents a whole frame without ticking: the overlay hook runs and the timing
// figures are replaced.
bool App::SaveScreenshot(const std::string& path, std::string* error) {
    Image shot;
    Draw(true, &shot);
    std::string why;
    if (!shot.WritePng(path, &why)) {
        if (error) *error = why;
        return false;
    }
    return true;
}

int App::Run(int maxFrames) {
    FixedStepClock clock(_options.fixedStep, _options.maxCatchUpSteps);
    const float step = static_cast<float>(clock.step());
    // Smoothing is the switch's to decide in a visible window; screenshots keep what the
    // window opened with. A window that can smooth starts plain and smooths once it has seen
    // that the machine affords it, so a slow machine never pays for it, not even at first.
    const bool switching = _options.smoothing.slowMs > 0 && _shotFrames < 0 && !_window.offscreen() &&
                           _window.smoothing();
    SmoothingSwitch smoothing(_options.smoothing);
    if (switching) _window.SetSmoothing(false);
    Uint64 last = SDL_GetPerformanceCounter();
    int frames = 0;
    while (!_quit) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        if (!_window.offscreen()) PumpEvents();
        if (_quit) break;
        const int speed = _scene ? std::max(1, _scene->time().stepsPerFrame) : 1;
        // The first frame plays one step's worth, so it shows a ticked scene.
        const int steps = frames == 0 ? speed : clock.Advance(Seconds(last, frameStart), speed);
        last = frameStart;
        // Each step is a full tick with its own input frame and onFrame call. With zero steps the
        // unchanged scene is simply drawn again.
        for (int i = 0; i < steps && !_quit; ++i) TickScene(step);
        if (_quit) break;

        // `frames` counts the frames already shown, so a setting of 3 captures the fourth. A
        // maxFrames of 3 would end the loop before that; it has to be at least 4.
        bool wantShot = _shotFrames >= 0 && frames >= _shotFrames;
        Image shot;
        Draw(wantShot, wantShot ? &shot : nullptr, switching);
        ++frames;
        if (frames == 1) {
            _firstFrameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProgramStart).count();
            Log::Info("Window: first frame shown " + std::to_string(static_cast<int>(_firstFrameMs)) +
                      " ms after start");
        }
        if (wantShot) {
            std::string why;
            // Both returns here leave Run without calling onQuit; status 1 means the PNG could not
            // be written.
            if (!shot.WritePng(_shotPath, &why)) {
                Log::Error(why);
                return 1;
            }
            return 0;
        }
        if (maxFrames > 0 && frames >= maxFrames) break;
        if (switching) {
            const bool was = _window.smoothing();
            // The decision rests on the drawing time without the wait for the display, which is
            // why Draw was asked to time it separately. The window is touched only when the answer
            // changes.
            const bool next = smoothing.Frame(_drawMs, was);
            if (next != was) {
                Log::Info(next ? "Window: drawing has room again; edges are smoothed"
                               : "Window: drawing takes " + std::to_string(static_cast<int>(_drawMs)) +
                                     " ms a frame; edges are no longer smoothed");
                _window.SetSmoothing(next);
            }
        }
        // Hold the scene's frame rate (vsync usually does it already).
        int target = _scene ? _scene->time().targetFrameRate : 60;
        // A target of zero or less means no waiting. At 60 the budget is 16.67 ms: a frame that
        // took 10 ms sleeps for 6, the fraction being cut off. One that took 15.5 ms does not
        // sleep, as less than 1.5 ms is left and SDL_Delay may overshoot.
        if (target > 0) {
            double budget = 1.0 / target;
            double spent = Seconds(frameStart, SDL_GetPerformanceCounter());
            if (spent < budget - 0.0015) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    // Reached after a quit and also when maxFrames runs out.
    if (onQuit) onQuit();
    return 0;
}

}  // namespace engine::sdl
