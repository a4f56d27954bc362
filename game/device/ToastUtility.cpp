#include "game/device/ToastUtility.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace Utility {
namespace {

struct ToastState {
    ToastUtility::Display display;
    std::vector<std::string> waiting;
};

ToastState& State() {
    static ToastState state;
    return state;
}

// A few at most: start-up problems are told once each.
constexpr std::size_t MaxWaiting = 4;

}  // namespace

void ToastUtility::ShowToastMessage(const std::string& message) {
    engine::Platform& platform = engine::Services::Platform();
    if (platform.IsAndroid()) {
        // The platform posts it to the system's interface thread; the message is copied there.
        platform.ShowToast(message);
        return;
    }
    engine::Log::Info("ToastMessage: " + message);
    ToastState& state = State();
    if (state.display) state.display(message);
    else if (state.waiting.size() < MaxWaiting) state.waiting.push_back(message);
}

void ToastUtility::SetDisplay(Display display) {
    ToastState& state = State();
    state.display = std::move(display);
    if (!state.display) return;
    std::vector<std::string> waiting;
    waiting.swap(state.waiting);
    for (const std::string& message : waiting) state.display(message);
}

}  // namespace Utility
