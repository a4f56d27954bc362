#pragma once
// Test double of the platform: claims whichever device a test wants and keeps the toasts.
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

    bool Android;
    std::vector<std::string> Toasts;
};

}  // namespace engine
