/*
 * Sets up advertising and analytics for the desktop from the settings file and two process-wide
 * overrides. The overrides are read while Install runs, so they have to be set before it; setting
 * them later does not alter services already installed.
 */
#include "game/ads_analytics/DesktopAdsServices.h"

#include <cstdlib>
#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/JsonView.h"
#include "engine/services/JsonlAnalytics.h"
#include "engine/services/Services.h"
#include "game/ads_analytics/AdsSettings.h"
#include "game/progress/PlayerData.h"

namespace Plumwick::AppLovin {

namespace {
struct Overrides {
    std::optional<engine::AdForcedMode> mode;
    std::string analyticsPath;
};
// Created on first use, so the overrides can be set at any point of start-up.
Overrides& State() {
    static Overrides overrides;
    return overrides;
}
}  // namespace

void DesktopAdsServices::SetForcedModeOverride(std::optional<engine::AdForcedMode> mode) { State().mode = mode; }
std::optional<engine::AdForcedMode> DesktopAdsServices::ForcedModeOverride() { return State().mode; }
void DesktopAdsServices::SetAnalyticsPathOverride(std::string path) { State().analyticsPath = std::move(path); }

std::string DesktopAdsServices::AnalyticsPath() {
    if (!State().analyticsPath.empty()) return State().analyticsPath;
    return Korvane::Data::PlayerData::SaveFolder() + "/analytics.jsonl";
}

std::optional<std::string> DesktopAdsServices::Install(const std::string& dataDir, std::uint64_t seed) {
    const std::string file = dataDir.empty() ? AdsSettings::DefaultFile() : dataDir + "/settings/ads.json";
    std::shared_ptr<AdsSettings> settings;
    // Loading comes before any change, so a DataError leaves the earlier settings and services in
    // place.
    try {
        settings = std::make_shared<AdsSettings>(AdsSettings::LoadFile(file));
    } catch (const engine::DataError& e) {
        return std::string(e.what());
    }
    // Changes only the loaded copy; the file keeps its own mode.
    if (auto mode = ForcedModeOverride()) settings->Desktop.ForcedMode = *mode;
    // The ad manager takes the first loaded settings asset, so an old one must go before the new
    // one is added.
    engine::Assets::Remove<AdsSettings>();
    engine::Assets::Add(settings);
    engine::Services::SetAdvertising(std::make_unique<engine::DesktopAdProvider>(settings->Desktop, seed));
    engine::Services::SetAnalytics(std::make_unique<engine::JsonlAnalytics>(AnalyticsPath()));
    // The services live until the process ends and are never torn down, so the events still
    // waiting in the buffer are written on the way out.
    static const bool flushAtExit = std::atexit([] { engine::Services::Analytics().SendEventsBuffer(); }) == 0;
    (void)flushAtExit;
    return std::nullopt;
}

engine::DesktopAdProvider* DesktopAdsServices::Provider() {
    // The cast gives null for any other kind of advertising service, so callers have to check.
    return dynamic_cast<engine::DesktopAdProvider*>(&engine::Services::Advertising());
}

}  // namespace Plumwick::AppLovin
