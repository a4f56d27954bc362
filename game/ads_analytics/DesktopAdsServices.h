#pragma once
// Puts the desktop's ads and analytics in place: the house-ad provider with the settings of
// data/settings/ads.json, and the local event log.
//
//   DesktopAdsServices::SetForcedModeOverride(mode);     // play --ads MODE
//   DesktopAdsServices::SetAnalyticsPathOverride(file);  // play --analytics FILE
//   if (auto problem = DesktopAdsServices::Install(dataDir, seed)) { report *problem; }
//   HouseAdView::Create(scene);                          // draws what the provider shows
#include <cstdint>
#include <optional>
#include <string>

#include "engine/services/DesktopAdProvider.h"

namespace Plumwick::AppLovin {

class DesktopAdsServices {
public:
    // Replaces the forced mode of the settings file (nullopt: the file's own).
    static void SetForcedModeOverride(std::optional<engine::AdForcedMode> mode);
    static std::optional<engine::AdForcedMode> ForcedModeOverride();
    // Where the event log goes; empty: analytics.jsonl in the save folder.
    static void SetAnalyticsPathOverride(std::string path);
    static std::string AnalyticsPath();

    // Reads `dataDir`/settings/ads.json (the shipped data when empty), registers it as the
    // settings asset and installs the house-ad provider (seeded) and the event log as the
    // advertising and analytics services. On a bad file nothing is installed and the
    // one-line problem (file, JSON path, what is wrong) is returned.
    static std::optional<std::string> Install(const std::string& dataDir, std::uint64_t seed);
    // The installed house-ad provider, or null when the advertising service is another one.
    static engine::DesktopAdProvider* Provider();
};

}  // namespace Plumwick::AppLovin
