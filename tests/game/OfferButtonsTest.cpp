// The in-match offers: the rule that brings each once a normal level, the countdown that
// stands still while paused and hides the offer when it is up, one video for two presses,
// and the help granted only for its own placement's reward.
#include <memory>
#include <vector>

#include "MatchTestScene.h"
#include "engine/services/RecordingAdvertising.h"
#include "engine/ui/Canvas.h"
#include "game/ads_analytics/AppLovinManager.h"
#include "game/flow/CameraManager.h"
#include "game/interface/BoostButtonUI.h"
#include "game/interface/FreezeButton.h"
#include "game/interface/UiKit.h"

namespace match_test {
namespace {

using Korvane::InGame::UI::BoostButtonUI;
using Korvane::InGame::UI::FreezeButton;
using Korvane::Managers::GameFlowState;

class OfferButtonsTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        Korvane::Managers::CameraManager::CreateInScene(*scene);
        auto sdk = std::make_unique<engine::RecordingAdvertising>();
        // The raw pointer is taken before ownership moves to Services, so the tests can still
        // drive and inspect the recorder.
        ads = sdk.get();
        engine::Services::SetAdvertising(std::move(sdk));
        auto* manager = scene->CreateObject("Ads")->AddComponent<Plumwick::AppLovin::AppLovinManager>();
        manager->InitializeAds([] {}, [](bool) {});
        // The recorder finishes its start-up only when told to, so this is done by hand before the
        // manager's Initialize.
        ads->FinishInitialization(false);
        manager->Initialize();
        // Marks a rewarded video as loaded, so that a press can show one at once.
        ads->Ready[engine::RecordingAdvertising::RewardedUnit] = true;
        auto* canvas = Korvane::InGame::UI::UiKit::CreateCanvas(*scene, "Canvas", 0);
        boost = BoostButtonUI::Create(canvas->rectTransform());
        freeze = FreezeButton::Create(canvas->rectTransform());
        auto* ui = Korvane::InGame::UIManager::Instance();
        ui->BoostButtonUi = boost;
        ui->FreezeOffer = freeze;
    }
    // Plays the end of a rewarded video by publishing both events by hand, the reward first and
    // the display second. Each carries the placement name, which is how a listener tells its own
    // video from another's.
    void Reward(const char* placement) {
        engine::EventHub::Instance().Publish(Korvane::InGame::InGameEvents::OnRewardAdDisplayedAndRewarded,
                                             std::string(placement));
        engine::EventHub::Instance().Publish(Korvane::InGame::InGameEvents::OnRewardAdDisplayed,
                                             std::string(placement));
    }

    engine::RecordingAdvertising* ads = nullptr;
    BoostButtonUI* boost = nullptr;
    FreezeButton* freeze = nullptr;
};

TEST_F(OfferButtonsTest, EachOfferComesOnceByItsRuleAndTheFreezeOnlyToAPlayerWhoIsBehind) {
    // The times are set before the match starts. The checks then fall at 1.5, 2.5, 3.5, 11.5 and
    // 16.5 seconds: the boost comes at 2 and the freeze at 3, so with seven seconds each both are
    // gone before 11.5.
    settings->BoostOfferAfter = 2;
    settings->FreezeOfferAfter = 3;
    Start(LineLevel({{1, 10}, {2, 2}, {2, 30}}));
    Run(1.5);
    EXPECT_FALSE(boost->IsShown()) << "not before its time";
    Run(1.0);
    EXPECT_TRUE(boost->IsShown());
    Run(1.0);
    EXPECT_TRUE(freeze->IsShown()) << "10 soldiers against 32";
    Run(8.0);
    EXPECT_FALSE(boost->IsShown()) << "seven seconds, then gone";
    EXPECT_FALSE(freeze->IsShown());
    Run(5.0);
    EXPECT_FALSE(boost->IsShown()) << "once a level";
    EXPECT_FALSE(freeze->IsShown());
}

TEST_F(OfferButtonsTest, AnAheadPlayerIsNotOfferedTheFreeze) {
    settings->BoostOfferAfter = -1;
    // A time of 0 lets the freeze come at once, so only the balance of 40 soldiers against 12 can
    // hold it back.
    settings->FreezeOfferAfter = 0;
    Start(LineLevel({{1, 40}, {2, 2}, {2, 10}}));
    Run(1.0);
    EXPECT_FALSE(freeze->IsShown());
    EXPECT_FALSE(boost->IsShown()) << "a negative time switches the offer off";
}

TEST_F(OfferButtonsTest, TheCountdownStandsStillWhilePausedAndHidesTheOfferWhenUp) {
    Start(LineLevel({{1, 40}, {2, 2}, {2, 10}}));
    boost->ShowOffer();
    Run(3.0);
    // The remaining time is read and not worked out, so rounding to whole frames does not matter
    // below.
    const float left = boost->OfferTimer();
    EXPECT_NEAR(boost->SliderValue(), left / boost->OfferTime, 1e-4);
    game->SetFlowState(GameFlowState::Pause);
    // Longer than the whole offer lasts; a countdown that kept running would have hidden it.
    Run(10.0);
    EXPECT_FLOAT_EQ(boost->OfferTimer(), left);
    EXPECT_TRUE(boost->IsShown());
    game->SetFlowState(GameFlowState::Update);
    Run(left + 0.1);
    EXPECT_FALSE(boost->IsShown());
}

TEST_F(OfferButtonsTest, TwoPressesShowOneVideoAndOnlyItsOwnPlacementsRewardGrantsTheHelp) {
    Start(LineLevel({{1, 10}, {2, 2}, {2, 30}}));
    freeze->ShowOffer();
    boost->ShowOffer();
    freeze->OnFreezeClick();
    // A second video would add a second entry to RewardedPlacements, which the next check compares
    // as a whole.
    freeze->OnFreezeClick();
    EXPECT_EQ(ads->RewardedPlacements, std::vector<std::string>{"reward_freeze"});
    EXPECT_TRUE(gameplay->FreezeStarted);
    // The boost's reward arrives while the freeze video is still open. Both offers are up, so the
    // freeze has to ignore a placement that is not its own.
    Reward("reward_start_boost");
    EXPECT_FALSE(gameplay->MapBoostEnabled()) << "granted at the match's next input step";
    Tick();
    EXPECT_FALSE(gameplay->Frozen()) << "the boost's reward";
    EXPECT_TRUE(gameplay->MapBoostEnabled());
    EXPECT_TRUE(gameplay->FreezeStarted) << "the freeze video is still on screen";
    Reward("reward_freeze");
    // The reward only queues the help; this frame's input step carries it out.
    Tick();
    EXPECT_TRUE(gameplay->Frozen());
    EXPECT_FALSE(gameplay->FreezeStarted);
    EXPECT_FALSE(freeze->IsShown());
}

}  // namespace
}  // namespace match_test
