/*
 * Keeps the analytics choice as one flag in the shared DevicePreferences, on by default; the file
 * path, the saving and Reset are all those of that shared store.
 */
#include "game/ads_analytics/AnalyticsPreference.h"

#include "game/device/DevicePreferences.h"

namespace Korvane::AppMetricas {

namespace {
constexpr const char* kKey = "Analytics";
}  // namespace

std::string AnalyticsPreference::FilePath() { return Utility::DevicePreferences::FilePath(); }

bool AnalyticsPreference::Enabled() { return Utility::DevicePreferences::Flag(kKey, true); }

bool AnalyticsPreference::SetEnabled(bool enabled) { return Utility::DevicePreferences::SetFlag(kKey, enabled); }

void AnalyticsPreference::Reset() { Utility::DevicePreferences::Reset(); }

}  // namespace Korvane::AppMetricas
