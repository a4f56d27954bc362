#pragma once
// The one place the game's analytics events are named and built: each operation makes one
// event with its keys in a fixed order and hands it to the analytics service.
#include <string>

#include "game/flow/LevelResult.h"
#include "game/flow/LevelType.h"

namespace Korvane::AppMetricas {

enum class AdType : int { Banner = 0, Interstitial = 1, Rewarded = 2 };

class AppMetricaEvents {
public:
    static void SendLevelStartEvent(int levelNumber, int levelCount, const std::string& levelName, int levelLoop,
                                    Managers::LevelType levelType);
    static void SendLevelEndEvent(int levelNumber, int levelCount, const std::string& levelName, int levelLoop,
                                  Managers::LevelResult levelResult, int spentSeconds, int progress,
                                  Managers::LevelType levelType);
};

}  // namespace Korvane::AppMetricas
