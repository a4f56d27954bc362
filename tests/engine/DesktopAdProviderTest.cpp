/*
 * Drives the desktop ad provider by hand-fed time and checks what it reports. Most tests go
 * through a small wrapper that records each notification as a text line and advances a clock in
 * quarter-second ticks, so loads, countdowns and closes happen at exact, repeatable moments. The
 * usual path is load, wait out the delay, show, wait out the countdown, close, then one more tick
 * before the recorded lines are compared. The consent and banner tests use the provider directly,
 * as they need no recorded notifications.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/DesktopAdProvider.h"

namespace {

using engine::AdForcedMode;
using engine::DesktopAdProvider;
using engine::DesktopAdSettings;
using Strings = std::vector<std::string>;

// A provider whose notifications are written down as "unit:what".
struct Provider {
    DesktopAdProvider ads;
    Strings heard;
    // The clock handed to Tick. It runs on across calls to Wait, so time never goes back within
    // one test.
    double now = 0;

    // The handlers capture this, so a Provider must stay where it was built; a copy would still
    // write into the first one's list.
    explicit Provider(DesktopAdSettings s, std::uint64_t seed = 1) : ads(s, seed) {
        ads.SetInterstitialHandlers(Handlers("interstitial"));
        ads.SetRewardedHandlers(Handlers("rewarded"));
    }
    engine::AdUnitHandlers Handlers(const std::string& unit) {
        engine::AdUnitHandlers h;
        // The unit name is captured by value because the parameter it refers to is gone by the
        // time a notification arrives.
        h.Loaded = [this, unit] { heard.push_back(unit + ":loaded"); };
        h.LoadFailed = [this, unit](const std::string&) { heard.push_back(unit + ":load failed"); };
        h.Displayed = [this, unit] { heard.push_back(unit + ":displayed"); };
        h.DisplayFailed = [this, unit](const std::string&) { heard.push_back(unit + ":display failed"); };
        h.Clicked = [this, unit] { heard.push_back(unit + ":clicked"); };
        h.Hidden = [this, unit] { heard.push_back(unit + ":hidden"); };
        h.RewardGranted = [this, unit] { heard.push_back(unit + ":reward"); };
        return h;
    }
    // Ticks every 0.25 s up to `seconds` later.
    void Wait(double seconds) {
        // Wait(1.0) gives four ticks, the last one exactly on the end; the small tolerance keeps
        // rounding from adding a fifth. A length that is no multiple of 0.25 runs over: Wait(0.3)
        // ticks twice and moves the clock by 0.5.
        for (double end = now + seconds; now < end - 1e-9;) {
            now += 0.25;
            ads.Tick(now);
        }
    }
};

// Each time is a multiple of the tick step, so a test can stop one tick short of a limit and then
// land on it.
DesktopAdSettings Quick(AdForcedMode mode = AdForcedMode::None) {
    DesktopAdSettings s;
    s.LoadDelaySeconds = 1.0f;
    s.InterstitialCountdownSeconds = 3.0f;
    s.RewardedCountdownSeconds = 5.0f;
    s.CloseEarlySeconds = 1.0f;
    s.ForcedMode = mode;
    return s;
}

TEST(DesktopAdProvider, ConsentRulesComeFromTheSettingsOnTheFirstTick) {
    for (bool applies : {true, false}) {
        DesktopAdSettings s = Quick();
        s.ConsentApplies = applies;
        DesktopAdProvider ads(s);
        std::vector<bool> reported;
        ads.Initialize("key", [&](const engine::AdSdkConfiguration& c) { reported.push_back(c.ConsentApplies); });
        EXPECT_TRUE(reported.empty()) << "never from inside the call";
        ads.Tick(0.1);
        ads.Tick(0.2);
        // Comparing with a list of one value also proves that the second tick did not report
        // again.
        EXPECT_EQ(reported, std::vector<bool>{applies});
        EXPECT_TRUE(ads.IsInitialized());
    }
}

TEST(DesktopAdProvider, ALoadTakesItsDelayAndTheUnitIsReadyOnlyThen) {
    Provider p(Quick());
    p.ads.LoadRewarded("r");
    // Three ticks leave the load one step short of its 1.0 s delay; the fourth reaches it.
    p.Wait(0.75);
    EXPECT_FALSE(p.ads.IsRewardedReady("r"));
    p.Wait(0.25);
    EXPECT_TRUE(p.ads.IsRewardedReady("r"));
    EXPECT_EQ(p.heard, Strings{"rewarded:loaded"});
}

TEST(DesktopAdProvider, FillRateDecidesHowManyLoadsGetAnAd) {
    struct Case {
        float fillRate;
        bool someFill, someFail;
    };
    for (const Case& c : {Case{1.0f, true, false}, Case{0.0f, false, true}, Case{0.5f, true, true}}) {
        SCOPED_TRACE(c.fillRate);
        DesktopAdSettings s = Quick();
        s.FillRate = c.fillRate;
        // The seed is fixed, and the checks below ask only whether at least one of the 40 loads
        // filled or failed, not for an exact share.
        Provider p(s, 7);
        int filled = 0, failed = 0;
        for (int i = 0; i < 40; ++i) {
            p.heard.clear();
            p.ads.LoadInterstitial("i");
            p.Wait(1.0);
            if (p.ads.IsInterstitialReady("i")) {
                ++filled;
                p.ads.ShowInterstitial("i");  // spend it
                // The countdown is 3 s, so the ad can be closed now and the next round starts with
                // nothing showing.
                p.Wait(3.0);
                p.ads.Close();
                p.Wait(0.25);
            } else {
                ++failed;
            }
        }
        EXPECT_EQ(filled > 0, c.someFill);
        EXPECT_EQ(failed > 0, c.someFail);
    }
}

TEST(DesktopAdProvider, AnInterstitialClosesOnlyAfterItsCountdown) {
    Provider p(Quick());
    p.ads.LoadInterstitial("i");
    p.Wait(1.0);
    p.ads.ShowInterstitial("i");
    EXPECT_FALSE(p.ads.IsInterstitialReady("i")) << "a shown ad is spent";
    p.Wait(0.25);
    ASSERT_NE(p.ads.CurrentShow(), nullptr);
    EXPECT_FALSE(p.ads.CanClose());
    // A refused close must leave the ad up and report nothing: the later Close still succeeds and
    // the list holds a single "hidden".
    EXPECT_FALSE(p.ads.Close());
    p.ads.Click();
    // With the 0.25 s already waited this makes exactly the 3 s countdown.
    p.Wait(2.75);
    EXPECT_TRUE(p.ads.CanClose());
    EXPECT_TRUE(p.ads.Close());
    EXPECT_EQ(p.ads.CurrentShow(), nullptr);
    p.Wait(0.25);
    EXPECT_EQ(p.heard, (Strings{"interstitial:loaded", "interstitial:displayed", "interstitial:clicked",
                                "interstitial:hidden"}));
}

struct ModeCase {
    AdForcedMode mode;
    Strings heard;  // after a load, a rewarded show and waiting out its countdown, then a close
};

class DesktopAdProviderModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(DesktopAdProviderModes, ForcedModesMakeEveryOutcomeCertain) {
    DesktopAdSettings s = Quick(GetParam().mode);
    // With a rate of 0 a fill under AlwaysFill can come only from the mode. None has no say of its
    // own, so it gets a rate of 1 to make its outcome certain too.
    s.FillRate = 0.0f;  // forced modes win over the fill rate, except "none"
    if (GetParam().mode == AdForcedMode::None) s.FillRate = 1.0f;
    Provider p(s);
    p.ads.LoadRewarded("r");
    p.Wait(1.0);
    p.ads.ShowRewarded("r", "reward_freeze");
    p.Wait(5.0);
    // The result is not checked, since in some modes no ad is up at this point: NeverFill and
    // FailToDisplay never display one, and CloseEarly ends it after 1 s, before the reward.
    p.ads.Close();
    p.Wait(0.25);
    EXPECT_EQ(p.heard, GetParam().heard);
}

// The mode's name becomes the test's suffix, so each name has to be unique and made of letters,
// digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(
    Modes, DesktopAdProviderModes,
    ::testing::Values(ModeCase{AdForcedMode::None,
                               {"rewarded:loaded", "rewarded:displayed", "rewarded:reward", "rewarded:hidden"}},
                      ModeCase{AdForcedMode::AlwaysFill,
                               {"rewarded:loaded", "rewarded:displayed", "rewarded:reward", "rewarded:hidden"}},
                      ModeCase{AdForcedMode::NeverFill, {"rewarded:load failed", "rewarded:display failed"}},
                      ModeCase{AdForcedMode::FailToDisplay, {"rewarded:loaded", "rewarded:display failed"}},
                      ModeCase{AdForcedMode::CloseEarly, {"rewarded:loaded", "rewarded:displayed", "rewarded:hidden"}}),
    [](const auto& info) { return std::string(engine::AdForcedModeName(info.param.mode)); });

TEST(DesktopAdProvider, ModeNamesReadBackAndUnknownOnesAreRefused) {
    for (auto mode : {AdForcedMode::None, AdForcedMode::AlwaysFill, AdForcedMode::NeverFill,
                      AdForcedMode::FailToDisplay, AdForcedMode::CloseEarly})
        EXPECT_EQ(engine::ParseAdForcedMode(engine::AdForcedModeName(mode)), mode);
    EXPECT_EQ(engine::ParseAdForcedMode("always"), std::nullopt);
}

TEST(DesktopAdProvider, ADismissedAdLeavesTheUnitFreeToLoadAgain) {
    Provider p(Quick());
    p.ads.LoadInterstitial("i");
    p.Wait(1.0);
    p.ads.ShowInterstitial("i");
    // Unlike Close, this works at once, with none of the 3 s countdown waited out.
    p.ads.DismissFullScreen();
    EXPECT_EQ(p.ads.CurrentShow(), nullptr);
    p.ads.LoadInterstitial("i");
    p.Wait(1.0);
    EXPECT_TRUE(p.ads.IsInterstitialReady("i"));
}

TEST(DesktopAdProvider, TheBannerShowsOnceCreatedUnlessNothingFills) {
    for (AdForcedMode mode : {AdForcedMode::None, AdForcedMode::NeverFill}) {
        DesktopAdProvider ads(Quick(mode));
        ads.ShowBanner("b");
        EXPECT_FALSE(ads.BannerVisible()) << "not created yet";
        ads.CreateBanner("b", engine::BannerPosition::BottomCenter, {1, 1, 1, 1});
        ads.ShowBanner("b");
        // The same calls run in both modes, so only NeverFill can account for the banner staying
        // away.
        EXPECT_EQ(ads.BannerVisible(), mode == AdForcedMode::None);
        ads.HideBanner("b");
        EXPECT_FALSE(ads.BannerVisible());
    }
}

}  // namespace
