/*
 * Ticks a scene in fixed steps and reads widget state back, to check a rewarded-video button and
 * the ad view used with the desktop provider. The button tests flip the recording double's
 * readiness flag and expect the enabled state, the interactable flag and the loading mark to
 * change together. The view tests replace that double with a desktop provider that has short
 * countdowns, then end a show by clicking the ad's own button or by closing the provider. Both
 * groups use the manager, scene and hub log that the shared fixture sets up.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/DesktopAdProvider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/AdsTestFixture.h"
#include "game/ads_analytics/AdButton.h"
#include "game/ads_analytics/AdPlacement.h"
#include "game/ads_analytics/HouseAdView.h"
#include "game/interface/UiKit.h"

namespace {

using engine::RecordingAdvertising;
using Korvane::InGame::UI::AdButton;
using Korvane::InGame::UI::UiKit;

class AdButtonTest : public SiegeTests::AdsFixture {
protected:
    AdButton* MakeButton() {
        engine::Canvas* canvas = UiKit::CreateCanvas(*Scene, "Canvas", 0);
        return AdButton::Create(canvas->rectTransform(), "VideoButton", "primary", "");
    }
    // Flips the double's flag and nothing else. The button notices at its next check, so a test
    // runs frames after this call or forces a check.
    void Ready(bool ready) { Ads->Ready[RecordingAdvertising::RewardedUnit] = ready; }
    static void ExpectUsable(AdButton* b, bool usable) {
        EXPECT_EQ(b->IsEnabled(), usable);
        EXPECT_EQ(b->Button()->Interactable, usable);
        EXPECT_EQ(b->LoadingShown(), !usable);
    }
};

TEST_F(AdButtonTest, GreyedAndSpinningUntilAVideoIsReadyThenUsableWithinAFifthOfASecond) {
    // Readiness counts once the SDK has reported in. Without this call the button would stay
    // greyed even with the flag set.
    Ads->FinishInitialization(false);
    AdButton* b = MakeButton();
    auto* background = b->gameObject().GetComponent<engine::UiImage>();
    Frames(1, 1.0f / 60.0f);
    // Used as the reference twice: the colour has to differ once a video is ready and match
    // exactly when the button greys again.
    const engine::Color greyed = background->color();
    ExpectUsable(b, false);

    const float before = b->LoadingMark()->transform().localRotation().EulerAngles().z;
    Frames(30, 1.0f / 60.0f);
    EXPECT_NE(b->LoadingMark()->transform().localRotation().EulerAngles().z, before) << "the mark turns";

    Ready(true);
    // 13 frames of 1/60 s make about 0.217 s, just past the fifth of a second allowed, so rounding
    // at exactly 12 frames cannot decide the result.
    Frames(13, 1.0f / 60.0f);
    ExpectUsable(b, true);
    EXPECT_NE(background->color(), greyed);

    Ready(false);  // the video was shown; the next one is loading
    Frames(13, 1.0f / 60.0f);
    ExpectUsable(b, false);
    EXPECT_EQ(background->color(), greyed);
}

TEST_F(AdButtonTest, AVideoReadyAtTheFirstCheckMakesTheButtonUsable) {
    Ads->FinishInitialization(false);
    Ready(true);
    // No frame runs between Create and the check, so the state must already be right when Create
    // returns.
    ExpectUsable(MakeButton(), true);
}

TEST_F(AdButtonTest, BeforeTheSdkInitialisesNoVideoIsReady) {
    Ready(true);
    AdButton* b = MakeButton();
    // 20 frames are about 0.33 s, longer than the 0.2 s a visible button needs to react, so a
    // missed check cannot explain the greyed state.
    Frames(20, 1.0f / 60.0f);
    ExpectUsable(b, false);
}

TEST_F(AdButtonTest, AnInvisibleButtonMakesNoChecksAndEnablingChecksAtOnce) {
    Ads->FinishInitialization(false);
    AdButton* b = MakeButton();
    auto* group = b->gameObject().AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.0f);
    Ready(true);
    Frames(30, 1.0f / 60.0f);
    ExpectUsable(b, false);
    // Alpha is still 0 and no frame follows, so the change to usable can come from enabling alone.
    b->SetEnabled(false);
    b->SetEnabled(true);
    ExpectUsable(b, true);
}

// --- the house ad drawn for the desktop provider ---------------------------------------------

class HouseAdViewTest : public SiegeTests::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        engine::DesktopAdSettings s;
        s.LoadDelaySeconds = 0.5f;
        s.RewardedCountdownSeconds = 3.0f;
        s.InterstitialCountdownSeconds = 2.0f;
        // Ads still holds the address of the double being replaced here, so the tests of this
        // class go through Provider instead.
        auto provider = std::make_unique<engine::DesktopAdProvider>(s);
        Provider = provider.get();
        engine::Services::SetAdvertising(std::move(provider));
        View = Korvane::InGame::UI::HouseAdView::Create(*Scene);
        Manager->InitializeAds([] {}, [](bool) {});
        // Time passes between InitializeAds and Initialize, then ten ticks of 0.1 s give 1.0 s,
        // which covers the 0.5 s load delay. Each test therefore starts with ads loaded.
        Frames(2, 0.1f);
        Manager->Initialize();
        Frames(10, 0.1f);
    }
    engine::GameObject* Find(const char* name) {
        engine::Transform* t = View->transform().Find(name);
        if (!t) t = FindDeep(View->transform(), name);
        return t ? &t->gameObject() : nullptr;
    }
    // Searches depth first: a child is compared before its own children, and the first match in
    // child order wins. Returns null when no descendant has the name.
    static engine::Transform* FindDeep(engine::Transform& parent, const char* name) {
        for (engine::Transform* child : parent.children()) {
            if (child->gameObject().name() == name) return child;
            if (engine::Transform* found = FindDeep(*child, name)) return found;
        }
        return nullptr;
    }
    // A missing object counts as not visible, as does one switched off through a parent.
    bool Visible(const char* name) {
        engine::GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }
    engine::DesktopAdProvider* Provider = nullptr;
    Korvane::InGame::UI::HouseAdView* View = nullptr;
};

TEST_F(HouseAdViewTest, ARewardedAdPaysWhenItsCountdownEndsAndClosesWithItsButton) {
    EXPECT_TRUE(View->BannerShown());
    ASSERT_TRUE(Manager->IsRewardAdReady());
    ASSERT_TRUE(Manager->ShowRewardedAd(Plumwick::AppLovin::AdPlacement::RewardAfterLevel, true, false));
    Frames(1, 0.1f);
    EXPECT_TRUE(View->IsShown());
    EXPECT_FALSE(Visible("AdCloseButton"));
    EXPECT_TRUE(Visible("AdCountdown"));
    // With the tick above this makes 3.6 s, past the 3 s countdown. The reward is published at
    // that point, while "displayed" waits for the close.
    Frames(35, 0.1f);  // the game is frozen; the countdown runs on the unscaled clock
    EXPECT_EQ(Hub, std::vector<std::string>{"rewarded:reward_after_level"});
    ASSERT_TRUE(Visible("AdCloseButton"));
    EXPECT_TRUE(Find("AdCloseButton")->GetComponent<engine::Button>()->Click());
    Frames(2, 0.1f);
    EXPECT_FALSE(View->IsShown());
    EXPECT_EQ(Hub, (std::vector<std::string>{"rewarded:reward_after_level", "displayed:reward_after_level"}));
    EXPECT_EQ(Scene->time().timeScale, 1.0f);
}

TEST_F(HouseAdViewTest, TappingThePictureIsAClick) {
    ASSERT_TRUE(Manager->ShowInterstitial());
    Frames(2, 0.1f);
    EXPECT_TRUE(Find("AdClickButton")->GetComponent<engine::Button>()->Click());
    // 0.2 s and 3.0 s outlast the 2 s countdown before the close. The last report must still be
    // "clicked", so closing adds no "watched" after it.
    Frames(30, 0.1f);
    Provider->Close();
    Frames(2, 0.1f);
    EXPECT_EQ(AdReports().back(), "video_ads_watch:interstitial/interstitial_after_level/clicked");
    EXPECT_EQ(Hub, std::vector<std::string>{"completed"});
}

}  // namespace
