/*
 * Plays the SDK's part against the ads manager: notices are sent in order, twice, too late or not
 * at all, and the results are read from the hub events, the reports, the load requests, the time
 * scale and the muted buses. A show goes from a show call to a single ending, by a close, a failed
 * display or a timeout, and notices after that ending must change nothing. Two parameterised
 * suites cover the rules for offering an interstitial and the outcomes of a rewarded show. Load
 * retries are tested separately by stepping the scene clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/AdsTestFixture.h"
#include "game/ads_analytics/AdPlacement.h"
#include "game/progress/HelmetSkinDraw.h"
#include "game/progress/PlayerData.h"

namespace {

using engine::RecordingAdvertising;
using Korvane::Data::PlayerData;
using Plumwick::AppLovin::AdPlacement;
using Strings = std::vector<std::string>;

class AppLovinManagerTest : public SiegeTests::AdsFixture {};

// --- consent -------------------------------------------------------------------------------

TEST_F(AppLovinManagerTest, ConsentRulesDecideWhichStartUpCallbackRunsOnce) {
    // Both passes use the same manager, so a second InitializeAds must install its new callbacks.
    // The callbacks capture this pass's locals by reference and are not to run after it.
    for (bool applies : {true, false}) {
        SCOPED_TRACE(applies ? "consent rules apply" : "consent rules do not apply");
        int appliesCalls = 0;
        std::vector<bool> doesNotApply;
        Manager->InitializeAds([&] { ++appliesCalls; }, [&](bool allowed) { doesNotApply.push_back(allowed); });
        EXPECT_EQ(Ads->SdkKey, "test-key");
        EXPECT_EQ(appliesCalls + doesNotApply.size(), 0u) << "nothing before the SDK reports";
        Ads->FinishInitialization(applies);
        Ads->FinishInitialization(applies);  // a second report changes nothing
        EXPECT_EQ(appliesCalls, applies ? 1 : 0);
        // Comparing the whole list checks two things at once: the callback ran exactly once, and
        // it was given false.
        EXPECT_EQ(doesNotApply, applies ? std::vector<bool>{} : std::vector<bool>{false});
    }
}

TEST_F(AppLovinManagerTest, InitializeLoadsBothUnitsAndShowsTheBannerAtTheBottomOnce) {
    StartAds();
    // StartAds has already called Initialize. The repeat must add no load and no banner show, so
    // each load list still has one entry.
    Manager->Initialize();
    EXPECT_EQ(Ads->Loads[RecordingAdvertising::InterstitialUnit], Strings{"inter"});
    EXPECT_EQ(Ads->Loads[RecordingAdvertising::RewardedUnit], Strings{"reward"});
    EXPECT_EQ(Ads->BannerCreated, "banner");
    EXPECT_EQ(Ads->BannerAt, engine::BannerPosition::BottomCenter);
    EXPECT_EQ(Ads->BannerBackground, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(Ads->BannerShows, 1);
    EXPECT_TRUE(Manager->BannerShown());
    // The banner calls are idempotent: showing a visible banner does not reach the SDK, and of the
    // two hides only the first does.
    Manager->ShowBannerAds();
    Manager->HideBannerAds();
    Manager->HideBannerAds();
    EXPECT_EQ(Ads->BannerShows, 1);
    EXPECT_EQ(Ads->BannerHides, 1);
    EXPECT_FALSE(Manager->BannerShown());
}

TEST_F(AppLovinManagerTest, NoRewardedVideoIsReadyBeforeTheSdkInitialises) {
    // The unit's flag stays true throughout, so the change of answer below comes from the SDK's
    // report alone.
    Ads->Ready[RecordingAdvertising::RewardedUnit] = true;
    EXPECT_FALSE(Manager->IsRewardAdReady());
    Ads->FinishInitialization(false);
    EXPECT_TRUE(Manager->IsRewardAdReady());
}

// --- the interstitial gate -----------------------------------------------------------------

struct GateCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    int rateUsAttempts;
    int levelNumber;
    bool afterRewardedVideo;  // the clock counts from a rewarded video closed at 100 s
    // Added to 0, the scene's start, or to 100 when a rewarded video was closed first.
    double secondsSince;
    bool open;
};

class InterstitialGateTest : public SiegeTests::AdsFixture, public ::testing::WithParamInterface<GateCase> {};

TEST_P(InterstitialGateTest, OpensOnlyWhenEveryRuleHolds) {
    const GateCase& c = GetParam();
    StartAds();
    PlayerData::Instance().RateUsAttempts = c.rateUsAttempts;
    PlayerData::Instance().LevelNumber = c.levelNumber;
    double from = 0;
    if (c.afterRewardedVideo) {
        // The video is opened at 60 s and closed at 100 s to tell the two moments apart. In the
        // 44.9 case the clock reads 144.9: that is 84.9 s after the opening, which would pass the
        // 45 s rule, so a closed gate proves the wait counts from the close.
        At(60);
        ASSERT_TRUE(Manager->ShowRewardedAd(AdPlacement::RewardAfterLevel, true, false));
        At(100);
        Ads->RewardedAd().Hidden();
        from = 100;
    }
    At(from + c.secondsSince);
    EXPECT_EQ(Manager->CanDisplayInterstitial(), c.open);
}

// The cases come in pairs on either side of one limit: attempts 0 and 1, levels 2 and 3, 44.9 and
// 45.0 seconds. Each limit itself opens the gate. The 500 s in the first four keeps the waiting
// rule out of the way.
INSTANTIATE_TEST_SUITE_P(Rules, InterstitialGateTest,
                         ::testing::Values(GateCase{"RatingPromptNeverOffered", 0, 10, false, 500, false},
                                           GateCase{"RatingPromptOfferedOnce", 1, 10, false, 500, true},
                                           GateCase{"LevelTwo", 1, 2, false, 500, false},
                                           GateCase{"LevelThree", 1, 3, false, 500, true},
                                           GateCase{"FirstAdTooSoonAfterStart", 1, 3, false, 44.9, false},
                                           GateCase{"FirstAdAt45SecondsAfterStart", 1, 3, false, 45.0, true},
                                           GateCase{"TooSoonAfterARewardedVideo", 2, 5, true, 44.9, false},
                                           GateCase{"At45SecondsAfterARewardedVideo", 2, 5, true, 45.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppLovinManagerTest, AnInterstitialShowResetsTheLevelsSinceTheLastAdAndEndsInOneCompletion) {
    StartAds();
    // Any value but 0 would do, so that the reset made by the show can be seen.
    PlayerData::Instance().LevelFinishedAfterLastAd = 4;
    At(50);
    ASSERT_TRUE(Manager->ShowInterstitial());
    EXPECT_EQ(PlayerData::Instance().LevelFinishedAfterLastAd, 0);
    // The time is stamped at the show and again at the close, so it reads 50 here and 60 further
    // down.
    EXPECT_FLOAT_EQ(Manager->LastTimeAdWatched(), 50.0f);
    At(60);
    Ads->InterstitialAd().Hidden();
    // The repeated close must not publish a second "completed" or ask for another load. Two loads
    // are expected in all: one from Initialize and one after the show.
    Ads->InterstitialAd().Hidden();
    EXPECT_EQ(Hub, Strings{"completed"});
    EXPECT_FLOAT_EQ(Manager->LastTimeAdWatched(), 60.0f);
    EXPECT_EQ(Ads->Loads[RecordingAdvertising::InterstitialUnit].size(), 2u) << "a new load after the show";
    EXPECT_EQ(AdReports(), (Strings{"video_ads_available:interstitial/interstitial_after_level/success",
                                    "video_ads_started:interstitial/interstitial_after_level/start",
                                    "video_ads_watch:interstitial/interstitial_after_level/watched"}));
}

TEST_F(AppLovinManagerTest, AnInterstitialThatIsNotReadyIsReportedAndPublishesNothing) {
    StartAds();
    Ads->Ready[RecordingAdvertising::InterstitialUnit] = false;
    EXPECT_FALSE(Manager->ShowInterstitial());
    // No completion event follows a refused show, so a caller waiting for one has to look at the
    // returned false.
    EXPECT_TRUE(Hub.empty());
    EXPECT_EQ(AdReports(), Strings{"video_ads_available:interstitial/interstitial_after_level/not_available"});
}

TEST_F(AppLovinManagerTest, AClickedInterstitialReportsTheClickOnceAndNothingMoreAtItsClose) {
    StartAds();
    // The show is accepted at time 0 although the gate wants 45 s. ShowInterstitial does not apply
    // that rule, so the caller has to ask CanDisplayInterstitial.
    ASSERT_TRUE(Manager->ShowInterstitial());
    Ads->InterstitialAd().Clicked();
    Ads->InterstitialAd().Clicked();
    Ads->InterstitialAd().Hidden();
    EXPECT_EQ(AdReports(), (Strings{"video_ads_available:interstitial/interstitial_after_level/success",
                                    "video_ads_started:interstitial/interstitial_after_level/start",
                                    "video_ads_watch:interstitial/interstitial_after_level/clicked"}));
    EXPECT_EQ(Hub, Strings{"completed"});
}

TEST_F(AppLovinManagerTest, AnInterstitialThatFailsToDisplayStillCompletesAndReloads) {
    StartAds();
    ASSERT_TRUE(Manager->ShowInterstitial());
    // The single "started" report says "failed", with no "start" before it, so the manager waits
    // for the outcome before reporting a start. The completion is still published, which lets the
    // game move on.
    Ads->InterstitialAd().DisplayFailed();
    Ads->InterstitialAd().Hidden();  // some SDKs close what they never showed
    EXPECT_EQ(Hub, Strings{"completed"});
    EXPECT_EQ(AdReports(), (Strings{"video_ads_available:interstitial/interstitial_after_level/success",
                                    "video_ads_started:interstitial/interstitial_after_level/failed"}));
    EXPECT_EQ(Ads->Loads[RecordingAdvertising::InterstitialUnit].size(), 2u);
}

// --- rewarded shows ------------------------------------------------------------------------

enum class Sdk { Displayed, Clicked, Reward, DisplayFailed, Hidden };

// One scripted show: the notices in the order they are sent, the exact hub log expected and the
// last report.
struct RewardCase {
    const char* name;
    std::vector<Sdk> steps;
    Strings hub;
    std::string watch;  // the last report, "" for none after "started"
};

class RewardedShowTest : public SiegeTests::AdsFixture, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedShowTest, PaysOnlyForAVideoWatchedToTheEndAndEndsOnce) {
    const RewardCase& c = GetParam();
    StartAds();
    ASSERT_TRUE(Manager->ShowRewardedAd(AdPlacement::RewardAfterLevel, true, false));
    EXPECT_EQ(Ads->RewardedPlacements, Strings{"reward_after_level"});
    for (Sdk step : c.steps) {
        // Notices that come after the ending are delivered as well, such as a reward following the
        // close, and must leave the log as it was.
        auto n = Ads->RewardedAd();
        switch (step) {
            case Sdk::Displayed: n.Displayed(); break;
            case Sdk::Clicked: n.Clicked(); break;
            case Sdk::Reward: n.RewardGranted(); break;
            case Sdk::DisplayFailed: n.DisplayFailed(); break;
            case Sdk::Hidden: n.Hidden(); break;
        }
    }
    EXPECT_EQ(Hub, c.hub);
    Strings reports = AdReports();
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports[0], "video_ads_available:rewarded/reward_after_level/success");
    // Compares the last report whatever its name: a failed display ends on "video_ads_started",
    // the other cases on "video_ads_watch".
    EXPECT_EQ(reports.back(), c.watch);
    // Each scripted sequence contains an ending, so the manager must be free for the next ad by
    // now.
    EXPECT_FALSE(Manager->FullScreenAdShowing());
}

// The reward comes before "displayed". The latter is published for unpaid and failed shows too, so
// it marks the end of a show and is no proof that a video was seen.
const Strings kPaid{"rewarded:reward_after_level", "displayed:reward_after_level"};
const Strings kUnpaid{"displayed:reward_after_level"};

// The first ending settles the outcome. In RewardAfterTheClose the close finds no reward, so the
// show is reported as canceled and the late reward is ignored. In ClickedTwiceThenWatched the
// click takes the place of "watched" in the report, yet the reward is still paid.
INSTANTIATE_TEST_SUITE_P(Outcomes, RewardedShowTest,
                         ::testing::Values(RewardCase{"WatchedToTheEnd",
                                                      {Sdk::Displayed, Sdk::Reward, Sdk::Hidden},
                                                      kPaid,
                                                      "video_ads_watch:rewarded/reward_after_level/watched"},
                                           RewardCase{
                                               "RewardGrantedTwice",
                                               {Sdk::Displayed, Sdk::Reward, Sdk::Reward, Sdk::Hidden, Sdk::Hidden},
                                               kPaid,
                                               "video_ads_watch:rewarded/reward_after_level/watched"},
                                           RewardCase{"ClosedEarly",
                                                      {Sdk::Displayed, Sdk::Hidden},
                                                      kUnpaid,
                                                      "video_ads_watch:rewarded/reward_after_level/canceled"},
                                           RewardCase{"RewardAfterTheClose",
                                                      {Sdk::Displayed, Sdk::Hidden, Sdk::Reward},
                                                      kUnpaid,
                                                      "video_ads_watch:rewarded/reward_after_level/canceled"},
                                           RewardCase{"FailedToDisplay",
                                                      {Sdk::DisplayFailed},
                                                      kUnpaid,
                                                      "video_ads_started:rewarded/reward_after_level/failed"},
                                           RewardCase{"RewardForAFailedVideo",
                                                      {Sdk::DisplayFailed, Sdk::Reward, Sdk::Hidden},
                                                      kUnpaid,
                                                      "video_ads_started:rewarded/reward_after_level/failed"},
                                           RewardCase{"ClickedTwiceThenWatched",
                                                      {Sdk::Clicked, Sdk::Clicked, Sdk::Reward, Sdk::Hidden},
                                                      kPaid,
                                                      "video_ads_watch:rewarded/reward_after_level/clicked"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppLovinManagerTest, AClickedVideoReportsStartAndClickOnce) {
    StartAds();
    ASSERT_TRUE(Manager->ShowRewardedAd(AdPlacement::RewardFreeze, false, false));
    // No Displayed notice came first, yet the reports must hold a start before the click. The
    // second click and the close add nothing.
    Ads->RewardedAd().Clicked();
    Ads->RewardedAd().Clicked();
    Ads->RewardedAd().Hidden();
    EXPECT_EQ(AdReports(), (Strings{"video_ads_available:rewarded/reward_freeze/success",
                                    "video_ads_started:rewarded/reward_freeze/start",
                                    "video_ads_watch:rewarded/reward_freeze/clicked"}));
    // Without level information the watch report is the short form, left in the buffer.
    EXPECT_EQ(Analytics->Events.back().Params.size(), 4u);
    EXPECT_FALSE(Analytics->Events.back().Flushed);
}

TEST_F(AppLovinManagerTest, NoSecondFullScreenAdWhileOneIsOnScreen) {
    StartAds();
    ASSERT_TRUE(Manager->ShowInterstitial());
    // The rewarded unit is ready, so the refusal can only come from the interstitial still on
    // screen. It is reported as "not_available" and the SDK is never asked to show.
    Ads->Ready[RecordingAdvertising::RewardedUnit] = true;
    EXPECT_FALSE(Manager->ShowRewardedAd(AdPlacement::RewardSkipLevel, true, false));
    EXPECT_TRUE(Ads->Shows[RecordingAdvertising::RewardedUnit].empty());
    EXPECT_EQ(AdReports().back(), "video_ads_available:rewarded/reward_skip_level/not_available");
}

TEST_F(AppLovinManagerTest, AShopPaysOnlyForAVideoOfItsOwnPlacement) {
    StartAds();
    auto* shop = Scene->CreateObject("Shop")->AddComponent<Korvane::InGame::HelmetSkinDraw>();
    // The shop reaches the manager through this callback, while its payment depends on the
    // placement carried by the reward event.
    shop->ShowRewardedVideo = [this](const std::string& placement) {
        return Manager->ShowRewardedAd(placement, true, false);
    };
    const int money = PlayerData::Instance().Money;

    ASSERT_TRUE(Manager->ShowRewardedAd(AdPlacement::RewardFreeze, true, false));
    Ads->RewardedAd().RewardGranted();
    Ads->RewardedAd().Hidden();
    EXPECT_EQ(PlayerData::Instance().Money, money) << "a freeze video pays the shop nothing";

    // Readiness is set again so that the shop's own show finds a video after the freeze one.
    Ads->Ready[RecordingAdvertising::RewardedUnit] = true;
    ASSERT_TRUE(shop->OnAddCoinsButton());
    Ads->RewardedAd().RewardGranted();
    // Granted twice but paid once: the balance must grow by AddCoinsCount, not by double that.
    Ads->RewardedAd().RewardGranted();
    Ads->RewardedAd().Hidden();
    EXPECT_EQ(PlayerData::Instance().Money, money + shop->AddCoinsCount);
}

// --- freezing and muting behind a full-screen ad ---------------------------------------------

TEST_F(AppLovinManagerTest, TheGameIsFrozenAndMutedBehindAnAdAndComesBackAsItWas) {
    StartAds();
    // Muting one bus beforehand tells a restore from a plain unmute: after the ad Music must still
    // be muted and Effects audible again.
    Audio->SetBusMuted("Music", true);  // the player had the music off
    Scene->SetTimeScale(1.0f);
    ASSERT_TRUE(Manager->ShowRewardedAd(AdPlacement::RewardStartMapBoost, true, false));
    EXPECT_EQ(Scene->time().timeScale, 0.0f);
    EXPECT_TRUE(Audio->IsBusMuted("Music"));
    EXPECT_TRUE(Audio->IsBusMuted("Effects"));
    Ads->RewardedAd().Hidden();
    EXPECT_EQ(Scene->time().timeScale, 1.0f);
    EXPECT_TRUE(Audio->IsBusMuted("Music"));
    EXPECT_FALSE(Audio->IsBusMuted("Effects"));
}

TEST_F(AppLovinManagerTest, TheWatchdogEndsAnAdThatNeverClosesWithoutPaying) {
    StartAds();
    ASSERT_TRUE(Manager->ShowRewardedAd(AdPlacement::RewardBonusLevel, true, false));
    // The ad is still up after 89 s and gone after 91 s, so the limit lies between the two. The
    // game is frozen behind the ad, so the watchdog must count unscaled time.
    Frames(89, 1.0f);
    EXPECT_TRUE(Manager->FullScreenAdShowing());
    Frames(2, 1.0f);
    EXPECT_FALSE(Manager->FullScreenAdShowing());
    // The manager also tells the SDK to dismiss the ad, then undoes the freeze and the muting as
    // after a normal close. The hub gets "displayed" without "rewarded".
    EXPECT_EQ(Ads->Dismissals, 1);
    EXPECT_EQ(Scene->time().timeScale, 1.0f);
    EXPECT_FALSE(Audio->IsBusMuted("Effects"));
    EXPECT_EQ(Hub, Strings{"displayed:reward_bonus_level"});
    Ads->RewardedAd().RewardGranted();  // the lost ad wakes up: too late
    Ads->RewardedAd().Hidden();
    EXPECT_EQ(Hub, Strings{"displayed:reward_bonus_level"});
}

// --- load retries --------------------------------------------------------------------------

TEST_F(AppLovinManagerTest, FailedLoadsAreRetriedAfterDoublingDelaysThatResetOnSuccess) {
    StartAds();
    // Each unit keeps its own delay. The interstitial pass ends on a failure, which would make its
    // next wait 4 s, yet the rewarded pass starts from 2 s again.
    for (int unit : {RecordingAdvertising::InterstitialUnit, RecordingAdvertising::RewardedUnit}) {
        SCOPED_TRACE(unit == RecordingAdvertising::InterstitialUnit ? "interstitial" : "rewarded");
        auto notify = [&] {
            return unit == RecordingAdvertising::InterstitialUnit ? Ads->InterstitialAd() : Ads->RewardedAd();
        };
        auto& loads = Ads->Loads[unit];
        auto expectRetryAfter = [&](int seconds) {
            const std::size_t before = loads.size();
            notify().LoadFailed();
            // Stops one half-second tick short of the delay. For 2 s that is 3 ticks, or 1.5 s,
            // and the fourth tick brings the retry. Steps of 0.5 add up exactly in floating point,
            // so the limit is hit without drift.
            Frames(seconds * 2 - 1, 0.5f);
            EXPECT_EQ(loads.size(), before) << "no retry before " << seconds << " s";
            Frames(1, 0.5f);
            EXPECT_EQ(loads.size(), before + 1) << "a retry at " << seconds << " s";
        };
        // The wait doubles with each failure in a row up to 64 s and then stays there, which the
        // repeated 64 checks.
        for (int seconds : {2, 4, 8, 16, 32, 64, 64}) expectRetryAfter(seconds);
        // A successful load puts the delay back to 2 s.
        notify().Loaded();
        expectRetryAfter(2);
    }
}

TEST_F(AppLovinManagerTest, RetriesWaitOnTheGameClock) {
    StartAds();
    Scene->SetTimeScale(0.0f);  // a paused game
    const std::size_t before = Ads->Loads[RecordingAdvertising::InterstitialUnit].size();
    Ads->InterstitialAd().LoadFailed();
    // Ten unscaled seconds pass, five times the first delay of 2 s, but no game time does, so no
    // retry may come. After the scale returns to 1, three ticks of 1 s carry the wait past its
    // end.
    Frames(10, 1.0f);
    EXPECT_EQ(Ads->Loads[RecordingAdvertising::InterstitialUnit].size(), before);
    Scene->SetTimeScale(1.0f);
    Frames(3, 1.0f);
    EXPECT_EQ(Ads->Loads[RecordingAdvertising::InterstitialUnit].size(), before + 1);
}

}  // namespace
