#include "game/ads_analytics/AppMetricaEvents.h"

namespace Korvane::AppMetricas {

// Stand-ins until the analytics service lands.
void AppMetricaEvents::SendLevelStartEvent(int, int, const std::string&, int, Managers::LevelType) {}
void AppMetricaEvents::SendLevelEndEvent(int, int, const std::string&, int, Managers::LevelResult, int, int,
                                         Managers::LevelType) {}

}  // namespace Korvane::AppMetricas
