#pragma once
// The names the game's events travel under on the event hub; each equals its field name.
#include <string>

namespace Korvane::InGame {

struct InGameEvents {
    static inline const std::string OnRewardAdDisplayedAndRewarded = "OnRewardAdDisplayedAndRewarded";
    static constexpr const char* OnInterstitialAdsCompleted = "OnInterstitialAdsCompleted";
    static constexpr const char* OnRewardAdDisplayed = "OnRewardAdDisplayed";
    static constexpr const char* OnCapacityUpdated = "OnCapacityUpdated";
    static constexpr const char* OnEnvironmentPlayerIdChanged = "OnEnvironmentPlayerIdChanged";
    static constexpr const char* OnCoinsUIUpdated = "OnCoinsUIUpdated";
    static constexpr const char* TowerUpdateBought = "TowerUpdateBought";
    static constexpr const char* OnLevelChanged = "OnLevelChanged";
    static constexpr const char* FollowersStarted = "FollowersStarted";
    static constexpr const char* OnPlayerSelectionChanged = "OnPlayerSelectionChanged";
    static constexpr const char* OnGoldMineGatheringTick = "OnGoldMineGatheringTick";
    static constexpr const char* OnGoldMineAnimationTick = "OnGoldMineAnimationTick";
    static constexpr const char* OnShieldCapacityChanged = "OnShieldCapacityChanged";
    static constexpr const char* OnShieldVisibilityChanged = "OnShieldVisibilityChanged";
    static constexpr const char* OnHelmetSkinUnlocked = "OnHelmetSkinUnlocked";
    static constexpr const char* OnMapStarted = "OnMapStarted";
    static constexpr const char* OnFreezeEnemies = "OnFreezeEnemies";

    // Fixes every event's payload types on the hub, so a handler or publisher with the
    // wrong types is refused even if it is the first to use the name.
    static void DeclareAll();
};

}  // namespace Korvane::InGame
