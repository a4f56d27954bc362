#include "game/common/InGameEvents.h"

#include "engine/events/EventHub.h"
#include "game/common/EnvironmentType.h"

namespace Korvane::InGame {

void InGameEvents::DeclareAll() {
    auto& hub = engine::EventHub::Instance();
    // environment id, owner after the call, owner changed
    hub.Declare<int, int, bool>(OnEnvironmentPlayerIdChanged);
    // environment id, new capacity, current maximum
    hub.Declare<int, int, int>(OnCapacityUpdated);
    hub.Declare<int>(FollowersStarted);
    hub.Declare<int>(OnPlayerSelectionChanged);
    hub.Declare<>(OnFreezeEnemies);
    // owner id, coins paid out
    hub.Declare<int, int>(OnGoldMineGatheringTick);
    // environment id, maximum gold, current gold
    hub.Declare<int, int, int>(OnGoldMineAnimationTick);
    // environment id, maximum shield capacity, current shield capacity
    hub.Declare<int, int, int>(OnShieldCapacityChanged);
    hub.Declare<int, bool>(OnShieldVisibilityChanged);
    // level number in its cohort of five, picture name of the coming boss level
    hub.Declare<int, std::string>(OnLevelChanged);
    hub.Declare<>(OnMapStarted);
    hub.Declare<EnvironmentType>(TowerUpdateBought);
    hub.Declare<>(OnCoinsUIUpdated);
    hub.Declare<int>(OnHelmetSkinUnlocked);
    hub.Declare<>(OnInterstitialAdsCompleted);
    hub.Declare<std::string>(OnRewardAdDisplayedAndRewarded);
    hub.Declare<std::string>(OnRewardAdDisplayed);
}

}  // namespace Korvane::InGame
