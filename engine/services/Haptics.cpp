/*
 * Turns a haptic pattern into its enumerator's spelling as static text, with "?" for a value
 * outside the enum.
 */
#include "engine/services/Haptics.h"

namespace engine {

std::string_view ToString(HapticType type) {
    switch (type) {
        case HapticType::Selection: return "Selection";
        case HapticType::Success: return "Success";
        case HapticType::MediumImpact: return "MediumImpact";
        case HapticType::SoftImpact: return "SoftImpact";
    }
    return "?";
}

}  // namespace engine
