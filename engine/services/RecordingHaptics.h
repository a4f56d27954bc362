#pragma once
// Test double of the haptics: keeps every played pattern in order.
#include <vector>

#include "engine/services/Haptics.h"

namespace engine {

class RecordingHaptics : public Haptics {
public:
    void Play(HapticType type) override { Played.push_back(type); }
    std::vector<HapticType> Played;
};

}  // namespace engine
