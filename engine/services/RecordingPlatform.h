#pragma once
// Test double of the platform: claims whichever device a test wants and keeps the toasts
// and the addresses it was asked to open.
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Platform.h"

namespace engine {

class RecordingPlatform : public Platform {
public:
    explicit RecordingPlatform(bool android = false) : Android(android) {}
    bool IsAndroid() const override { return Android; }
    void ShowToast(std::string_view message) override { Toasts.emplace_back(message); }
    bool OpenUrl(std::string_view url) override {
        OpenedUrls.emplace_back(url);
        return true;
    }
    bool IsNetworkReachable() const override { return NetworkReachable; }

    bool Android;
    bool NetworkReachable = true;
    std::vector<std::string> Toasts;
    std::vector<std::string> OpenedUrls;
};

}  // namespace engine
