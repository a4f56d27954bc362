#pragma once
// The device's predefined haptic patterns. The game wraps this in its own vibration switch;
// the engine only plays what it is asked to.
#include <string_view>

namespace engine {

enum class HapticType {
    Selection,     // picking a building
    Success,       // switching vibration on
    MediumImpact,  // two soldiers fighting
    SoftImpact,    // a coin reaching the counter
};

std::string_view ToString(HapticType type);

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticType type) = 0;
};

// Desktops have no vibrator.
class NullHaptics : public Haptics {
public:
    void Play(HapticType) override {}
};

}  // namespace engine
