/*
 * Passes haptic requests to the engine's haptics service unless the switch is off.
 */
#include "game/device/Vibration.h"

#include "engine/services/Services.h"

namespace Utility {

void Vibration::Vibrate(engine::HapticType hapticType) {
    if (!Enabled) return;
    engine::Services::Haptics().Play(hapticType);
}

}  // namespace Utility
