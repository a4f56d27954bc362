#pragma once
// Questions about the device the game runs on, and the few system facilities that only
// exist on a phone (the short system toast) or that the system provides (the browser,
// network reachability).
#include <string>
#include <string_view>

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;
    virtual bool IsAndroid() const = 0;
    // A short system toast. Only asked for where IsAndroid() is true.
    virtual void ShowToast(std::string_view message) = 0;
    // Opens an address in the system browser; false when the system refused.
    virtual bool OpenUrl(std::string_view url) {
        (void)url;
        return false;
    }
    // Whether any network (carrier data or a local network) is reachable.
    virtual bool IsNetworkReachable() const { return true; }
};

class DesktopPlatform : public Platform {
public:
    bool IsAndroid() const override { return false; }
    void ShowToast(std::string_view) override {}
};

}  // namespace engine
