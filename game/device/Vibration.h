#pragma once
// Haptic feedback behind the player's vibration switch.
#include "engine/services/Haptics.h"

namespace Utility {

class Vibration {
public:
    // Set from the profile at start-up and by the settings and pause panels.
    static inline bool Enabled = false;

    static void Vibrate(engine::HapticType hapticType);
};

}  // namespace Utility
