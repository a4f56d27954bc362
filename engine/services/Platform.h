#pragma once
// Questions about the device the game runs on, and the few system facilities that only
// exist on a phone (the short system toast).
#include <string_view>

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;
    virtual bool IsAndroid() const = 0;
    // A short system toast. Only asked for where IsAndroid() is true.
    virtual void ShowToast(std::string_view message) = 0;
};

class DesktopPlatform : public Platform {
public:
    bool IsAndroid() const override { return false; }
    void ShowToast(std::string_view) override {}
};

}  // namespace engine
