// The victory screen's offer: the video multiplies the reward and resets the multiplier,
// declining pays the plain reward and raises it (at most to 5), and nothing pays twice or
// pays for a video that did not end with its reward.
#include <memory>
#include <vector>

#include "MatchTestScene.h"
#include "engine/services/RecordingAdvertising.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/ads_analytics/AppLovinManager.h"
#include "game/flow/CameraManager.h"
#include "game/interface/UiKit.h"
#include "game/interface/VictoryUI.h"

namespace match_test {
namespace {

using Korvane::Data::PlayerData;
using Korvane::InGame::UI::VictoryUI;

// Drives the real victory screen through button clicks and a recording ad service, and checks
// which coin amounts come out. SetUp wires the scene, the ad manager and the screen, and replaces
// the screen's PayOut with a lambda that appends to `paid`. Each test then calls Show to set the
// multiplier and open the offer, presses buttons by object name, and compares `paid` and the saved
// RewardMultiplier. PlayerData and the advertising service are reached globally, so a multiplier
// left by one offer stays until the next Show overwrites it.
class VictoryScreenTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        Korvane::Managers::CameraManager::CreateInScene(*scene);
        auto sdk = std::make_unique<engine::RecordingAdvertising>();
        // The raw pointer is taken before the move, because the service takes ownership on the
        // next line and `sdk` is empty afterwards.
        ads = sdk.get();
        engine::Services::SetAdvertising(std::move(sdk));
        auto* manager = scene->CreateObject("Ads")->AddComponent<Plumwick::AppLovin::AppLovinManager>();
        manager->InitializeAds([] {}, [](bool) {});
        ads->FinishInitialization(false);
        manager->Initialize();
        ads->Ready[engine::RecordingAdvertising::RewardedUnit] = true;
        settings->BaseRewardForMap = 100;  // no level is current: the reward is this
        auto* canvas = Korvane::InGame::UI::UiKit::CreateCanvas(*scene, "Canvas", 0);
        screen = VictoryUI::Create(canvas->rectTransform());
        screen->PayOut = [this](int coins, engine::Vec2) { paid.push_back(coins); };
        PlayerData::Instance().TutorialCompleted = true;
    }
    // The search has to include inactive objects: the tutorial test looks up buttons it expects to
    // be hidden. The result is null if no button has that name.
    engine::Button* ButtonNamed(const std::string& name) {
        for (engine::Button* b : scene->FindObjectsOfType<engine::Button>(true))
            if (b->gameObject().name() == name) return b;
        return nullptr;
    }
    void Show(int multiplier) {
        // Set before ShowUI, so that the offer opens with this multiplier.
        PlayerData::Instance().RewardMultiplier = multiplier;
        screen->ShowUI();
        Run(2.5);  // the no-thanks button is there after 1.5 s
    }
    // Plays one video from click to close. The reward callback comes before Hidden, and with
    // `rewarded` false only Hidden arrives, which is how a video closed early looks to the game.
    void Watch(const std::string& placement, bool rewarded) {
        ButtonNamed("RewardForAdsButton")->Click();
        if (rewarded) ads->RewardedAd().RewardGranted();
        ads->RewardedAd().Hidden();
        Tick();
        (void)placement;
    }

    engine::RecordingAdvertising* ads = nullptr;
    VictoryUI* screen = nullptr;
    // One entry per payout, so a double payment shows up as a second element rather than a larger
    // sum.
    std::vector<int> paid;
};

TEST_F(VictoryScreenTest, AWatchedVideoPaysTheMultipliedRewardOnceAndResetsTheMultiplier) {
    Show(3);
    Watch("reward_after_level", true);
    EXPECT_EQ(ads->RewardedPlacements, std::vector<std::string>{"reward_after_level"});
    // Base reward 100 times multiplier 3.
    EXPECT_EQ(paid, std::vector<int>{300});
    // The reset value is 2, not 1.
    EXPECT_EQ(PlayerData::Instance().RewardMultiplier, 2);
    ButtonNamed("NoThanksButton")->Click();  // the offers are gone; nothing more to claim
    Run(2.5);
    EXPECT_EQ(paid, std::vector<int>{300});
    EXPECT_TRUE(game->InMainMenu()) << "the flow took over after the payout";
}

TEST_F(VictoryScreenTest, AVideoClosedEarlyOrForAnotherScreenPaysNothingAndLeavesTheChoice) {
    Show(2);
    Watch("reward_after_level", false);  // closed before the reward
    EXPECT_TRUE(paid.empty());
    EXPECT_FALSE(screen->ClaimUnderWay());
    // Publishes the reward event directly with a different placement string; the screen must
    // ignore it even while its own offer is open.
    engine::EventHub::Instance().Publish(Korvane::InGame::InGameEvents::OnRewardAdDisplayedAndRewarded,
                                         std::string("reward_freeze"));
    EXPECT_TRUE(paid.empty()) << "another screen's reward";
    ButtonNamed("NoThanksButton")->Click();
    EXPECT_EQ(paid, std::vector<int>{100});
}

TEST_F(VictoryScreenTest, DecliningPaysThePlainRewardAndRaisesTheMultiplierUpToFive) {
    struct Case {
        int before, after;
    };
    // An ordinary step, the step that reaches the limit, and a start at the limit, where 5 stays
    // 5.
    for (Case c : {Case{2, 3}, Case{4, 5}, Case{5, 5}}) {
        SCOPED_TRACE(c.before);
        // Payouts would otherwise accumulate over the rounds, and the single-entry comparison
        // below would fail from the second round on.
        paid.clear();
        Show(c.before);
        EXPECT_EQ(screen->CurrentRewardMultiplier(), c.before);
        ButtonNamed("NoThanksButton")->Click();
        ButtonNamed("NoThanksButton")->Click();  // pressed twice: paid once
        EXPECT_EQ(paid, std::vector<int>{100});
        EXPECT_EQ(PlayerData::Instance().RewardMultiplier, c.after);
        Run(2.5);
    }
}

TEST_F(VictoryScreenTest, WithoutAReadyVideoTheVideoButtonIsGreyedAndTheTutorialOnlyClaims) {
    // Must precede Show, as the button's state is checked for an offer opened without a video.
    ads->Ready[engine::RecordingAdvertising::RewardedUnit] = false;
    Show(2);
    EXPECT_FALSE(ButtonNamed("RewardForAdsButton")->IsInteractable());
    EXPECT_TRUE(ButtonNamed("NoThanksButton")->IsInteractable());
    ButtonNamed("NoThanksButton")->Click();
    Run(2.5);

    game->SetTutorialStarted(true);
    paid.clear();
    Show(4);
    EXPECT_FALSE(ButtonNamed("RewardForAdsButton")->gameObject().activeInHierarchy());
    EXPECT_FALSE(ButtonNamed("NoThanksButton")->gameObject().activeInHierarchy());
    ButtonNamed("ClaimButton")->Click();
    EXPECT_EQ(paid, std::vector<int>{settings->TutorialReward});
    // Declining from 4 would have given 5, so an unchanged 4 shows that claiming takes a different
    // path.
    EXPECT_EQ(PlayerData::Instance().RewardMultiplier, 4) << "the tutorial leaves the multiplier";
}

}  // namespace
}  // namespace match_test
