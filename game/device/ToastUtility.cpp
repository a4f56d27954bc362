#include "game/device/ToastUtility.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace Utility {

void ToastUtility::ShowToastMessage(const std::string& message) {
    engine::Platform& platform = engine::Services::Platform();
    if (!platform.IsAndroid()) {
        engine::Log::Info("ToastMessage: " + message);
        return;
    }
    // The platform posts it to the system's interface thread; the message is copied there.
    platform.ShowToast(message);
}

}  // namespace Utility
