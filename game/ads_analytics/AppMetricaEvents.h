#pragma once
// The one place the game's analytics events are named and built: each operation makes one
// event with its keys in a fixed order and hands it to the analytics service, asking for an
// immediate send where the event matters enough not to wait in the buffer. Nothing is
// reported while the player has switched analytics off (AnalyticsPreference).
#include <string>

#include "engine/services/Analytics.h"
#include "game/battle/PlayerHelmetSkinInformation.h"
#include "game/common/EnvironmentType.h"
#include "game/flow/LevelResult.h"
#include "game/flow/LevelStartParameters.h"
#include "game/flow/LevelType.h"

namespace Korvane::Managers {
struct LevelEndReport;
}

namespace Korvane::AppMetricas {

enum class AdType : int { Banner = 0, Interstitial = 1, Rewarded = 2 };

class AppMetricaEvents {
public:
    static void SendLevelStartEvent(int levelNumber, int levelCount, const std::string& levelName, int levelLoop,
                                    Managers::LevelType levelType);
    static void SendLevelEndEvent(int levelNumber, int levelCount, const std::string& levelName, int levelLoop,
                                  Managers::LevelResult levelResult, int spentSeconds, int progress,
                                  Managers::LevelType levelType);
    // The same two events from what the game flow hands over:
    // (the game manager reports level ends itself)
    static void ReportLevelStart(const Managers::LevelStartParameters& level);
    static void ReportLevelEnd(const Managers::LevelEndReport& report);
    // result: the show was available ("success") or not ("not_available").
    static void SendVideoAdsAvailable(AdType adType, const std::string& placement, bool result);
    // result: the show started ("start") or failed to display ("failed").
    static void SendVideoAdsStarted(AdType adType, const std::string& placement, bool result);
    // result: "watched", "clicked" or "canceled" (VideoAdsWatchResult).
    static void SendVideoAdsWatch(AdType adType, const std::string& placement, const std::string& result);
    static void SendVideoAdsWatch(AdType adType, const std::string& placement, const std::string& result,
                                  int levelNumber, int levelCount, const std::string& levelName, int levelLoop,
                                  Managers::LevelType levelType);
    static void SendRateUs(int rateResult);
    static void SendUpgradeEvent(InGame::EnvironmentType envType, int updateLevel, int cost);
    static void SendSkinUnlockEvent(int skinId, const std::string& skinName, InGame::SkinRarity skinRarity);
    static void SendTutorialEvent(const std::string& name);

    static std::string GetLevelType(Managers::LevelType levelType);
    static std::string GetAdType(AdType adType);
    // The texts behind the other keys, public so the summary tool and tests read them.
    static std::string GetLevelResult(Managers::LevelResult levelResult);
    static std::string GetTurretName(InGame::EnvironmentType envType);
    static std::string GetSkinRarityName(InGame::SkinRarity skinRarity);
    static std::string GetSkinTypeName() { return "helmet"; }
    // Spaces to "_", then lower case (ASCII letters only: culture-invariant).
    static std::string ProcessLevelName(const std::string& name);

private:
    static void AddLevelKeys(engine::AnalyticsParams& p, int levelNumber, const std::string& levelName, int levelCount,
                             Managers::LevelType levelType, int levelLoop);
    static void AddAdKeys(engine::AnalyticsParams& p, AdType adType, const std::string& placement, std::string result);
    static void Report(const char* name, const engine::AnalyticsParams& params, bool flush);
};

}  // namespace Korvane::AppMetricas
