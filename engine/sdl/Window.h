#pragma once
// The picture's destination: a resizable, high-DPI aware portrait window with an
// SDL_Renderer, or (off screen) a memory surface drawn by SDL's software renderer, which
// needs no display at all. Frames are drawn supersampled (2x2 by default) and filtered
// down, which smooths every edge at the cost of fill rate.
#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine::sdl {

class FontLibrary;
class SdlCanvas;

struct WindowOptions {
    std::string title = "Siege Roads";
    // Window size in screen units (0: a 9:19.5 portrait window 90% as tall as the usable
    // screen); off screen, the output size in pixels (0: 1080 x 2340).
    int width = 0;
    int height = 0;
    bool offscreen = false;
    int supersample = 2;  // 1 or 2
    bool vsync = true;
};

class Window {
public:
    explicit Window(WindowOptions options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window (or surface) and its renderer; false with the reason in `error`.
    bool Open(std::string* error);
    bool offscreen() const { return _options.offscreen; }

    // Output size in pixels (on high-DPI screens larger than the window's size in screen units).
    int width() const { return _width; }
    int height() const { return _height; }
    // Output pixels per window unit, to bring mouse coordinates into output pixels.
    float pixelRatioX() const { return _ratioX; }
    float pixelRatioY() const { return _ratioY; }
    // Re-reads the output size (after a resize).
    void RefreshSize();

    // What a Present spent: drawing, up to the finished picture (waited for, so a renderer
    // that draws later still counts here), and presenting, which includes any wait for the
    // display's refresh.
    struct PresentTimes {
        double drawMs = 0;
        double presentMs = 0;
    };
    // Draws the list as the frame's picture and shows it; with `capture` also returns it.
    // With `times` the drawing is waited for before presenting and both parts are timed.
    Image Present(const DrawList& list, bool capture = false, PresentTimes* times = nullptr);

    // 2 draws every frame at twice the size and filters it down (smooth edges), 1 draws directly.
    int supersample() const { return _scale; }
    void SetSupersample(int factor);
    // Smooth edges on or off, whatever way the window smooths them; off frees what they hold.
    bool smoothing() const { return _scale > 1; }
    void SetSmoothing(bool on) { SetSupersample(on ? 2 : 1); }

    FontLibrary& fonts() { return *_fonts; }
    const std::string& rendererName() const { return _rendererName; }
    SDL_Window* sdlWindow() const { return _window; }
    SDL_Renderer* sdlRenderer() const { return _renderer; }

    // A portrait size (9:19.5) as tall as 90% of the usable screen allows, in screen units.
    static void DefaultWindowSize(int& width, int& height);

private:
    bool EnsureTarget();
    Image ReadSurface() const;

    WindowOptions _options;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;  // off screen
    SDL_Texture* _target = nullptr;   // supersampled frame in a window
    int _targetW = 0, _targetH = 0;
    int _width = 0, _height = 0;
    float _ratioX = 1, _ratioY = 1;
    int _scale = 1;
    std::string _rendererName;
    std::unique_ptr<FontLibrary> _fonts;
    std::unique_ptr<SdlCanvas> _canvas;
    bool _videoStarted = false;
};

}  // namespace engine::sdl
