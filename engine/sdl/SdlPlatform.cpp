/*
 * Hands a web link to SDL; a refused scheme or a failed launch is logged and gives false.
 */
#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine::sdl {

bool SdlPlatform::OpenUrl(std::string_view url) {
    // SDL_OpenURL needs a terminated string, which a string_view does not promise.
    const std::string address(url);
    if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) {
        Log::Warning("Platform: not a web address, not opened: " + address);
        return false;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warning("Platform: the browser could not open " + address + " (" + SDL_GetError() + ")");
        return false;
    }
    return true;
}

}  // namespace engine::sdl
