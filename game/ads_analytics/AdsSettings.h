#pragma once
// The advertising build settings and the desktop house-ad provider's behaviour, read from
// data/settings/ads.json. The SDK key and the three ad-unit ids are kept even though the
// desktop provider needs none: they are what a phone build hands its SDK.
#include <memory>
#include <optional>
#include <string>

#include "engine/services/DesktopAdProvider.h"

namespace engine {
class JsonView;
}

namespace Plumwick::AppLovin {

struct AdsSettings {
    std::string SdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;
    // Consent rules, fill rate, load delay, countdowns and the forced mode of the house ads.
    engine::DesktopAdSettings Desktop;
    // A full-screen ad that has not closed this long (unscaled seconds) after it was asked
    // for is ended by the manager, so the game is never left frozen and muted behind it.
    float FullScreenWatchdogSeconds = 90.0f;

    // Throws engine::DataError naming the file, the JSON path and the problem.
    static AdsSettings FromJson(const engine::JsonView& view);
    static AdsSettings LoadFile(const std::string& file);
    static std::shared_ptr<AdsSettings> LoadAsset(const std::string& file);
    static std::optional<std::string> TryLoadAsset(const std::string& file);
    static std::string DefaultFile();
};

}  // namespace Plumwick::AppLovin
