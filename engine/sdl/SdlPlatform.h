#pragma once
// The desktop as a platform: no toasts, the system browser through SDL, and a network
// that is taken as reachable (the desktop has no cheap reachability query).
#include "engine/services/Platform.h"

namespace engine::sdl {

class SdlPlatform : public Platform {
public:
    bool IsAndroid() const override { return false; }
    void ShowToast(std::string_view) override {}
    // Only web addresses are handed to the system: anything else could start a program.
    bool OpenUrl(std::string_view url) override;
};

}  // namespace engine::sdl
