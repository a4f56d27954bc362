/*
 * Turns facts about levels, ads, ratings, upgrades, skins and the tutorial into named events for
 * the analytics service. Each sender fills a local parameter list, taking the shared level or ad
 * keys from AddLevelKeys and AddAdKeys, and ends in Report, which checks the player's switch and
 * hands the event over. The Get functions turn enum values into the texts sent. Nothing is kept
 * between calls, and the order of the emplace_back calls is the order of the keys in the event.
 */
#include "game/ads_analytics/AppMetricaEvents.h"

#include "engine/services/Services.h"
#include "game/ads_analytics/AnalyticsPreference.h"
#include "game/flow/GameManager.h"
#include "game/progress/PlayerData.h"

namespace Korvane::AppMetricas {

using engine::AnalyticsParams;

// Interstitial has no case of its own: it comes out of the default, together with any value
// outside the enum. A new ad type without a case would therefore be counted as an interstitial.
std::string AppMetricaEvents::GetAdType(AdType adType) {
    switch (adType) {
        case AdType::Banner: return "banner";
        case AdType::Rewarded: return "rewarded";
        default: return "interstitial";
    }
}

std::string AppMetricaEvents::GetLevelType(Managers::LevelType levelType) {
    switch (levelType) {
        case Managers::LevelType::Bonus: return "bonus";
        case Managers::LevelType::Tutorial: return "tutorial";
        default: return "normal";
    }
}

// Win is the default here, so a result added to the enum without a case is reported as a win.
std::string AppMetricaEvents::GetLevelResult(Managers::LevelResult levelResult) {
    switch (levelResult) {
        case Managers::LevelResult::Lose: return "lose";
        case Managers::LevelResult::Restart: return "restart";
        case Managers::LevelResult::ReturnToMenu: return "return_to_menu";
        case Managers::LevelResult::SkipLevel: return "skip_level";
        default: return "win";
    }
}

// Matches on the plain number of the environment type, so renumbering that enum changes the names
// sent. Numbers without a case, such as 4 and 6, give "unknown" rather than dropping the event.
std::string AppMetricaEvents::GetTurretName(InGame::EnvironmentType envType) {
    switch (static_cast<int>(envType)) {
        case 1: return "barracks";
        case 2: return "turret";
        case 3: return "magic";
        case 5: return "cannon";
        case 7: return "shield_tower";
        default: return "unknown";
    }
}

// Everything that is not Epic is reported as common, including any rarity added later.
std::string AppMetricaEvents::GetSkinRarityName(InGame::SkinRarity skinRarity) {
    return skinRarity == InGame::SkinRarity::Epic ? "epic" : "common";
}

// Works on a copy, one byte at a time, so the length stays the same and bytes outside ASCII pass
// through unchanged. "Dark Gate 2" becomes "dark_gate_2", and two spaces in a row become two
// underscores.
std::string AppMetricaEvents::ProcessLevelName(const std::string& name) {
    std::string out = name;
    for (char& c : out) {
        if (c == ' ') c = '_';
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Takes the name before the count, while the public senders take the count before the name.
// Number, count and loop are all plain ints, so swapping two of them still compiles and only shows
// up as wrong data.
void AppMetricaEvents::AddLevelKeys(AnalyticsParams& p, int levelNumber, const std::string& levelName, int levelCount,
                                    Managers::LevelType levelType, int levelLoop) {
    p.emplace_back("level_number", levelNumber);
    p.emplace_back("level_name", ProcessLevelName(levelName));
    p.emplace_back("level_count", levelCount);
    p.emplace_back("level_type", GetLevelType(levelType));
    // The same text for every level, so this key does not tell levels apart.
    p.emplace_back("level_diff", std::string("medium"));
    // Always 1: the loop count only decides "level_random".
    p.emplace_back("level_loop", 1);
    // Sent as a truth value: a loop of 0 or 1 gives false, 2 and above give true.
    p.emplace_back("level_random", levelLoop > 1);
}

void AppMetricaEvents::AddAdKeys(AnalyticsParams& p, AdType adType, const std::string& placement, std::string result) {
    p.emplace_back("ad_type", GetAdType(adType));
    p.emplace_back("placement", placement);
    p.emplace_back("result", std::move(result));
    // The network is asked while the event is being built, so the key describes the connection at
    // that moment and not when the ad was loaded.
    p.emplace_back("connection", engine::Services::Platform().IsNetworkReachable() ? 1 : 0);
}

void AppMetricaEvents::Report(const char* name, const AnalyticsParams& params, bool flush) {
    // Asked again for each event, so a change of the switch counts from the next event on. The
    // parameters have already been built by then and are simply dropped.
    if (!AnalyticsPreference::Enabled()) return;
    engine::Analytics& analytics = engine::Services::Analytics();
    analytics.ReportEvent(name, params);
    // Must come after ReportEvent, so that the new event is in the buffer when it is sent.
    if (flush) analytics.SendEventsBuffer();
}

void AppMetricaEvents::SendLevelStartEvent(int levelNumber, int levelCount, const std::string& levelName, int levelLoop,
                                           Managers::LevelType levelType) {
    AnalyticsParams p;
    AddLevelKeys(p, levelNumber, levelName, levelCount, levelType, levelLoop);
    Report("level_start", p, true);
}

// Puts its own three keys behind the shared level keys, so a level's start and finish events begin
// with the same seven keys.
void AppMetricaEvents::SendLevelEndEvent(int levelNumber, int levelCount, const std::string& levelName, int levelLoop,
                                         Managers::LevelResult levelResult, int spentSeconds, int progress,
                                         Managers::LevelType levelType) {
    AnalyticsParams p;
    AddLevelKeys(p, levelNumber, levelName, levelCount, levelType, levelLoop);
    p.emplace_back("result", GetLevelResult(levelResult));
    p.emplace_back("time", spentSeconds);
    p.emplace_back("progress", progress);
    Report("level_finish", p, true);
}

void AppMetricaEvents::ReportLevelStart(const Managers::LevelStartParameters& level) {
    SendLevelStartEvent(level.LevelNumber, level.LevelCount, level.LevelName, level.LevelLoop, level.LevelType);
}

void AppMetricaEvents::ReportLevelEnd(const Managers::LevelEndReport& r) {
    SendLevelEndEvent(r.LevelNumber, r.LevelCount, r.LevelName, r.LevelLoop, r.Result, r.SpentSeconds, r.Progress,
                      r.Type);
}

// The three short ad events do not ask for a send; they wait in the buffer until something else
// flushes it.
void AppMetricaEvents::SendVideoAdsAvailable(AdType adType, const std::string& placement, bool result) {
    AnalyticsParams p;
    AddAdKeys(p, adType, placement, result ? "success" : "not_available");
    Report("video_ads_available", p, false);
}

void AppMetricaEvents::SendVideoAdsStarted(AdType adType, const std::string& placement, bool result) {
    AnalyticsParams p;
    AddAdKeys(p, adType, placement, result ? "start" : "failed");
    Report("video_ads_started", p, false);
}

void AppMetricaEvents::SendVideoAdsWatch(AdType adType, const std::string& placement, const std::string& result) {
    AnalyticsParams p;
    AddAdKeys(p, adType, placement, result);
    Report("video_ads_watch", p, false);
}

// The ad keys come first and the level keys after them. AddLevelKeys adds no "result" of its own,
// so the one in this event is the outcome of the ad. Unlike the overload without level data, this
// one is sent at once.
void AppMetricaEvents::SendVideoAdsWatch(AdType adType, const std::string& placement, const std::string& result,
                                         int levelNumber, int levelCount, const std::string& levelName, int levelLoop,
                                         Managers::LevelType levelType) {
    AnalyticsParams p;
    AddAdKeys(p, adType, placement, result);
    AddLevelKeys(p, levelNumber, levelName, levelCount, levelType, levelLoop);
    Report("video_ads_watch", p, true);
}

// With the attempt counter at 0 or 1 the reason is "new_player"; from 2 on it is "retry".
void AppMetricaEvents::SendRateUs(int rateResult) {
    AnalyticsParams p;
    // Read after the prompt has counted its own showing: the first one is a new player's.
    p.emplace_back("show_reason",
                   std::string(Data::PlayerData::Instance().RateUsAttempts < 2 ? "new_player" : "retry"));
    p.emplace_back("rate_result", rateResult);
    Report("rate_us", p, false);
}

void AppMetricaEvents::SendUpgradeEvent(InGame::EnvironmentType envType, int updateLevel, int cost) {
    AnalyticsParams p;
    p.emplace_back("upgrade_name", GetTurretName(envType));
    p.emplace_back("upgrade_level", updateLevel);
    p.emplace_back("upgrade_currency", std::string("soft"));
    p.emplace_back("upgrade_value", cost);
    Report("upgrade", p, true);
}

// The skin name gets the same spelling rules as level names, so "Iron Helmet" is sent as
// "iron_helmet".
void AppMetricaEvents::SendSkinUnlockEvent(int skinId, const std::string& skinName, InGame::SkinRarity skinRarity) {
    AnalyticsParams p;
    p.emplace_back("skin_type", GetSkinTypeName());
    // The one number sent as text.
    p.emplace_back("skin_id", std::to_string(skinId));
    p.emplace_back("skin_name", ProcessLevelName(skinName));
    p.emplace_back("skin_rarity", GetSkinRarityName(skinRarity));
    p.emplace_back("unlock_type", std::string("random_currency"));
    Report("skin_unlock", p, true);
}

void AppMetricaEvents::SendTutorialEvent(const std::string& name) {
    AnalyticsParams p;
    p.emplace_back("step_name", name);
    Report("tutorial", p, true);
}

}  // namespace Korvane::AppMetricas
