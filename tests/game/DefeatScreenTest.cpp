// The defeat screen's skip offer: half the reward (an exact half to the even neighbour) for
// a watched video, nothing for a video closed early or meant for another screen, the way
// back to the menu coming only after its delay, and one payment however often it is pressed.
#include <memory>
#include <vector>

#include "MatchTestScene.h"
#include "engine/services/RecordingAdvertising.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/ads_analytics/AppLovinManager.h"
#include "game/flow/CameraManager.h"
#include "game/interface/DefeatUI.h"
#include "game/interface/UiKit.h"

namespace match_test {
namespace {

using Korvane::Data::PlayerData;
using Korvane::InGame::DefeatUI;

TEST(DefeatSkipReward, IsHalfTheRewardWithExactHalvesToTheEvenNeighbour) {
    struct Case {
        int reward, paid;
    };
    for (Case c : {Case{100, 50}, Case{5, 2}, Case{15, 8}, Case{7, 4}, Case{1, 0}, Case{3, 2}, Case{0, 0}, Case{-4, 0}})
        EXPECT_EQ(DefeatUI::SkipReward(c.reward), c.paid) << c.reward;
}

class DefeatScreenTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        Korvane::Managers::CameraManager::CreateInScene(*scene);
        auto sdk = std::make_unique<engine::RecordingAdvertising>();
        ads = sdk.get();
        engine::Services::SetAdvertising(std::move(sdk));
        auto* manager = scene->CreateObject("Ads")->AddComponent<Plumwick::AppLovin::AppLovinManager>();
        manager->InitializeAds([] {}, [](bool) {});
        ads->FinishInitialization(false);
        manager->Initialize();
        ads->Ready[engine::RecordingAdvertising::RewardedUnit] = true;
        settings->BaseRewardForMap = 15;  // no level is current: the reward is this
        auto* canvas = Korvane::InGame::UI::UiKit::CreateCanvas(*scene, "Canvas", 0);
        screen = DefeatUI::Create(canvas->rectTransform());
        screen->PayOut = [this](int coins, engine::Vec2) { paid.push_back(coins); };
        PlayerData::Instance().TutorialCompleted = true;
    }
    engine::Button* ButtonNamed(const std::string& name) {
        for (engine::Button* b : scene->FindObjectsOfType<engine::Button>(true))
            if (b->gameObject().name() == name) return b;
        return nullptr;
    }
    void Skip(bool rewarded) {
        ButtonNamed("SkipButton")->Click();
        if (rewarded) ads->RewardedAd().RewardGranted();
        ads->RewardedAd().Hidden();
        Tick();
    }

    engine::RecordingAdvertising* ads = nullptr;
    DefeatUI* screen = nullptr;
    std::vector<int> paid;
};

TEST_F(DefeatScreenTest, AWatchedSkipVideoPaysHalfOnceAndTheContinueButtonComesOnlyAfterItsDelay) {
    screen->ShowUI();
    Tick();
    EXPECT_FALSE(ButtonNamed("ContinueButton")->gameObject().activeInHierarchy()) << "the skip is offered first";
    Run(screen->DelayBeforeContinueButton + 0.2);
    EXPECT_TRUE(ButtonNamed("ContinueButton")->gameObject().activeInHierarchy());
    Skip(true);
    EXPECT_EQ(ads->RewardedPlacements, std::vector<std::string>{"reward_skip_level"});
    EXPECT_EQ(paid, std::vector<int>{8});
    EXPECT_FALSE(ButtonNamed("ContinueButton")->gameObject().activeInHierarchy());
    ButtonNamed("SkipButton")->Click();  // the skip is under way: a second press does nothing
    engine::EventHub::Instance().Publish(Korvane::InGame::InGameEvents::OnRewardAdDisplayedAndRewarded,
                                         std::string("reward_skip_level"));
    EXPECT_EQ(paid, std::vector<int>{8}) << "paid once";
}

TEST_F(DefeatScreenTest, AVideoClosedEarlyOrAnotherScreensRewardPaysNothingAndLeavesTheChoice) {
    screen->ShowUI();
    Tick();
    Skip(false);
    engine::EventHub::Instance().Publish(Korvane::InGame::InGameEvents::OnRewardAdDisplayedAndRewarded,
                                         std::string("reward_freeze"));
    EXPECT_TRUE(paid.empty());
    ads->Ready[engine::RecordingAdvertising::RewardedUnit] = true;  // the next video has loaded
    Skip(true);                                                     // the player may try again
    EXPECT_EQ(paid, std::vector<int>{8});
}

TEST_F(DefeatScreenTest, WithoutTheSkipOfferOnlyTheContinueButtonIsThere) {
    screen->EnableSkip = false;
    screen->ShowUI();
    Tick();
    EXPECT_FALSE(ButtonNamed("SkipButton")->gameObject().activeInHierarchy());
    EXPECT_TRUE(ButtonNamed("ContinueButton")->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace match_test
