#include "engine/sdl/Window.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/QuietStderr.h"
#include "engine/sdl/SdlCanvas.h"

namespace engine::sdl {

Window::Window(WindowOptions options) : _options(std::move(options)) {}

Window::~Window() {
    _canvas.reset();
    _fonts.reset();
    if (_target) SDL_DestroyTexture(_target);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::DefaultWindowSize(int& width, int& height) {
    SDL_Rect usable{0, 0, 1280, 800};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 800};
    height = static_cast<int>(usable.h * 0.9f);
    width = static_cast<int>(std::lround(height * 9.0 / 19.5));
    if (width > usable.w * 0.9f) {
        width = static_cast<int>(usable.w * 0.9f);
        height = static_cast<int>(std::lround(width * 19.5 / 9.0));
    }
    width = std::max(width, 200);
    height = std::max(height, 400);
}

bool Window::Open(std::string* error) {
    _smoothing = _options.smoothing;
    _scale = 2;
    if (_options.offscreen) {
        _width = _options.width > 0 ? _options.width : 1080;
        _height = _options.height > 0 ? _options.height : 2340;
        _scale = _smoothing ? 2 : 1;  // an off-screen surface keeps its size: smoothing is chosen once
        _surface = SDL_CreateRGBSurfaceWithFormat(0, _width * _scale, _height * _scale, 32, SDL_PIXELFORMAT_RGBA32);
        if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
        if (!_renderer) {
            if (error) *error = std::string("cannot draw off screen: ") + SDL_GetError();
            return false;
        }
        _rendererName = "software (off screen)";
    } else {
        const char* x11 = SDL_getenv("DISPLAY");
        const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        bool noDisplay = !(x11 && *x11) && !(wayland && *wayland);
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (!noDisplay && !(asked && *asked)) {
            // With a display named, use it: no silent fallback to an invisible driver when the
            // server is slow to answer, and the real reason when it does not answer at all.
            bool x = x11 && *x11, w = wayland && *wayland;
            SDL_SetHint(SDL_HINT_VIDEODRIVER, x && w ? "x11,wayland" : x ? "x11" : "wayland");
        }
        int started = 0;
        for (int attempt = 0; attempt < 2; ++attempt) {
            QuietStderr quiet(noDisplay);  // the probing of absent displays is noisy
            started = SDL_InitSubSystem(SDL_INIT_VIDEO);
            if (started == 0 || noDisplay) break;
            SDL_Delay(250);  // a busy display server: once more before giving up
        }
        if (started != 0) {
            if (error) {
                std::string where = x11 && *x11           ? std::string(" on display ") + x11
                                    : wayland && *wayland ? std::string(" on ") + wayland
                                                          : "";
                *error = "cannot open a window" + where + " (" + SDL_GetError() + ")";
            }
            return false;
        }
        _videoStarted = true;
        // SDL falls back to invisible drivers when there is no display; a window nobody can
        // see is no window (unless someone asked for that driver by name).
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
        if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
            !(wanted && *wanted)) {
            if (error) *error = "no display to open a window on";
            return false;
        }
        int w = _options.width, h = _options.height;
        if (w <= 0 || h <= 0) DefaultWindowSize(w, h);
        // Flat 2D drawing needs neither depth nor stencil: a window-sized buffer saved.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        const Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        const bool multisample = _options.smoothing && _options.multisample;
        if (multisample) {
            // Asked of OpenGL before the window and its renderer exist; without OpenGL the
            // window opens as usual and smoothing supersamples.
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
            _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       windowFlags | SDL_WINDOW_OPENGL);
            if (!_window) {
                SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
                SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
            }
        }
        if (!_window)
            _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       windowFlags);
        if (!_window) {
            if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        // SDL's OpenGL renderer compiles its whole set of shader programs up front (colour
        // conversions of video formats among them); the game draws coloured and textured
        // triangles only, which the fixed pipeline draws the same, so the driver makes only the
        // few programs used (8 MB less on Mesa's software GL). SDL_RENDER_OPENGL_SHADERS=1 in
        // the environment still asks for them.
        SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                       (_options.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
        _renderer = SDL_CreateRenderer(_window, -1, flags);
        if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        if (multisample) {
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        }
        if (!_renderer) {
            if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
            return false;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(_renderer, &info) == 0) _rendererName = info.name;
        // A multisampled OpenGL window smooths whatever is drawn straight into it.
        int buffers = 0, samples = 0;
        if (_rendererName.rfind("opengl", 0) == 0 && SDL_GL_GetCurrentContext() &&
            SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers) == 0 &&
            SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples) == 0 && buffers > 0 && samples > 1)
            _samples = samples;
    }
    _fonts = std::make_unique<FontLibrary>();
    _fonts->SetRenderer(_renderer);
    _canvas = std::make_unique<SdlCanvas>(_renderer, _fonts.get());
    RefreshSize();
    return true;
}

void Window::RefreshSize() {
    if (_options.offscreen || !_renderer) return;
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(_renderer, &ow, &oh);
    SDL_GetWindowSize(_window, &ww, &wh);
    _width = std::max(1, ow);
    _height = std::max(1, oh);
    _ratioX = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
    _ratioY = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.0f;
}

void Window::SetSmoothing(bool on) {
    if (_options.offscreen) return;
    _smoothing = on;
    // The supersampled frame is the largest thing the window holds; plain drawing lets it go.
    if (!on && _samples == 0 && _target) {
        SDL_DestroyTexture(_target);
        _target = nullptr;
        _targetW = _targetH = 0;
    }
}

bool Window::EnsureTarget(int scale) {
    int tw = _width * scale, th = _height * scale;
    if (_target && _targetW == tw && _targetH == th) return true;
    if (_target) SDL_DestroyTexture(_target);
    _target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    if (!_target) {
        _targetW = _targetH = 0;
        return false;  // the renderer cannot: draw straight to the window instead
    }
    SDL_SetTextureScaleMode(_target, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(_target, SDL_BLENDMODE_NONE);
    _targetW = tw;
    _targetH = th;
    return true;
}

Image Window::ReadSurface() const {
    Image img;
    img.width = _surface->w;
    img.height = _surface->h;
    img.pixels.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    SDL_LockSurface(_surface);
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&img.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) * 4],
                    static_cast<const std::uint8_t*>(_surface->pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(_surface->pitch),
                    static_cast<std::size_t>(img.width) * 4);
    SDL_UnlockSurface(_surface);
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

std::string Window::smoothingName() const {
    if (!_smoothing) return "off";
    if (_samples > 0) return "multisample " + std::to_string(_samples) + "x";
    return _scale > 1 ? "supersample 2x2" : "off";  // off screen without smoothing
}

Image Window::Present(const DrawList& list, bool capture, PresentTimes* times) {
    Image shot;
    if (!_renderer) return shot;
    if (_options.offscreen) {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        if (_fonts) _fonts->NewFrame();
        _canvas->Draw(list, static_cast<float>(_scale));
        SDL_RenderFlush(_renderer);
        if (capture) {
            shot = ReadSurface();
            if (_scale == 2) shot = shot.Downsample2x();
        }
        return shot;
    }
    const Uint64 times0 = times ? SDL_GetPerformanceCounter() : 0;
    // Multisampled window: smooth straight into it, or plain into a single-sampled picture
    // copied over (turning multisampling off is no cheaper). Otherwise: plain straight into
    // the window, or smooth through a picture twice the size filtered down.
    const int scale = _samples > 0 ? 1 : 2;
    const bool viaTarget = (_samples > 0) != _smoothing && EnsureTarget(scale);
    if (viaTarget) SDL_SetRenderTarget(_renderer, _target);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    if (_fonts) _fonts->NewFrame();
    _canvas->Draw(list, viaTarget ? static_cast<float>(scale) : 1.0f);
    if (viaTarget) {
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_RenderCopy(_renderer, _target, nullptr, nullptr);
    }
    if (capture) {
        shot = Image(_width, _height);
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot.pixels.data(), _width * 4);
        for (std::size_t i = 3; i < shot.pixels.size(); i += 4) shot.pixels[i] = 255;
    }
    Uint64 drawn = 0;
    if (times) {
        // Reading one pixel back waits until the renderer has really drawn the frame.
        std::uint8_t pixel[4];
        SDL_Rect one{0, 0, 1, 1};
        if (!capture) SDL_RenderReadPixels(_renderer, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
        drawn = SDL_GetPerformanceCounter();
    }
    SDL_RenderPresent(_renderer);
    if (times) {
        double perMs = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
        times->drawMs = static_cast<double>(drawn - times0) * perMs;
        times->presentMs = static_cast<double>(SDL_GetPerformanceCounter() - drawn) * perMs;
    }
    return shot;
}

}  // namespace engine::sdl
