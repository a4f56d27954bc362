#pragma once
// Where a video is offered from: sent to the SDK with a rewarded show, carried by every
// outcome event on the hub and by every ad analytics event.
namespace Plumwick::AppLovin {

struct AdPlacement {
    static constexpr const char* RewardAfterLevel = "reward_after_level";
    static constexpr const char* RewardBonusLevel = "reward_bonus_level";
    static constexpr const char* RewardAddCoins = "reward_add_coins";
    static constexpr const char* RewardStartMapBoost = "reward_start_boost";
    static constexpr const char* RewardSkipLevel = "reward_skip_level";
    static constexpr const char* RewardFreeze = "reward_freeze";
    static constexpr const char* InterstitialAfterLevel = "interstitial_after_level";
};

}  // namespace Plumwick::AppLovin
