// The coin counter and the flying-coins payout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PanelTestScene.h"
#include "engine/ui/Text.h"
#include "game/device/SoundNames.h"
#include "game/interface/CoinsParticleSystem.h"
#include "game/interface/CoinsUI.h"

namespace {

using Korvane::InGame::InGameEvents;
using Korvane::InGame::UI::CoinsParticleSystem;
using Korvane::InGame::UI::CoinsUI;

class CoinsDisplayTest : public panel_test::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        Profile().Money = 100;
        counter = CoinsUI::Create(Root());
        payout = CoinsParticleSystem::Create(Root(), 6);
        updates = engine::EventHub::Instance().Subscribe(InGameEvents::OnCoinsUIUpdated, [this]() { ++published; });
        Tick();  // the counter starts on the profile's coins
    }
    void Change(int money) {
        Profile().Money = money;
        engine::EventHub::Instance().Publish(InGameEvents::OnCoinsUIUpdated);
    }
    int ActiveCoins() const {
        return static_cast<int>(std::count_if(payout->Coins().begin(), payout->Coins().end(),
                                              [](const auto& c) { return c->gameObject().activeSelf(); }));
    }
    // Longest a payout of these coins can take.
    double PayoutTime() const {
        return (payout->CoinsCount() - 1) * CoinsParticleSystem::DelayBetweenCoins + CoinsParticleSystem::PopTime +
               CoinsParticleSystem::MaxFlightTime + 0.05;
    }

    CoinsUI* counter = nullptr;
    CoinsParticleSystem* payout = nullptr;
    engine::SubscriptionId updates = 0;
    int published = 0;
};

TEST_F(CoinsDisplayTest, TheCounterCountsToTheNewTotalAndStopsThere) {
    struct Case {
        int to;
        int afterOneFrame;  // from 100, one frame of 1/60 s
    };
    const Case cases[] = {
        {190, 103},   // 100 + ceil(90 / 60 * 1.8)
        {3333, 197},  // 100 + ceil(3233 / 60 * 1.8)
        {99, 99},     // a loss of one coin still moves (the ceiling alone would give 0)
        {40, 99},     // 100 + ceil(-60 / 60 * 1.8)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("to " + std::to_string(c.to));
        counter->SetCurrentCoins(100);
        Change(c.to);
        Tick();
        EXPECT_EQ(counter->CurrentMoney(), c.afterOneFrame);
        int farthest = counter->CurrentMoney();
        for (int frame = 0; frame < 300 && counter->CurrentMoney() != c.to; ++frame) {
            Tick();
            farthest = c.to >= 100 ? std::max(farthest, counter->CurrentMoney())
                                   : std::min(farthest, counter->CurrentMoney());
        }
        EXPECT_EQ(counter->CurrentMoney(), c.to);
        EXPECT_EQ(farthest, c.to);  // never past it
        EXPECT_EQ(counter->MoneyText()->text(), std::to_string(c.to));
        EXPECT_EQ(ui->CoinsShown(), c.to);
    }
}

TEST_F(CoinsDisplayTest, AnUpwardCountTakesAboutHalfASecond) {
    Change(1100);
    Run(0.5);
    EXPECT_LT(counter->CurrentMoney(), 1100);
    Run(0.1);
    EXPECT_EQ(counter->CurrentMoney(), 1100);
}

TEST_F(CoinsDisplayTest, ASecondUpdateCountsOnFromTheValueShownThen) {
    Change(1000);
    Tick(10);
    const int shown = counter->CurrentMoney();
    ASSERT_GT(shown, 100);
    ASSERT_LT(shown, 1000);
    Change(1000);  // the same total again: the speed now follows what is left
    Tick();
    EXPECT_EQ(counter->CurrentMoney(),
              shown + static_cast<int>(std::ceil((1000.0f - shown) * dt * CoinsUI::CountSpeed)));
}

TEST_F(CoinsDisplayTest, APayoutCreditsTheRewardOnceWhenTheFirstCoinArrives) {
    payout->StartParticles(250);
    EXPECT_EQ(published, 1);  // the counters re-read the profile at the start
    Run(CoinsParticleSystem::PopTime + CoinsParticleSystem::MinFlightTime - 0.05);
    EXPECT_EQ(Profile().Money, 100);  // no coin there yet
    EXPECT_GT(ActiveCoins(), 0);
    Run(PayoutTime());
    EXPECT_EQ(ActiveCoins(), 0);
    EXPECT_EQ(Profile().Money, 350);
    EXPECT_EQ(published, 2);
    EXPECT_EQ(payout->RewardToAdd(), 0);
    EXPECT_EQ(std::count(haptics->Played.begin(), haptics->Played.end(), engine::HapticType::SoftImpact), 6);
    EXPECT_EQ(audio->PlayedNames(), std::vector<std::string>{Korvane::Scripts::Sounds::SoundNames::Reward});
    // Saved: a fresh read of the file has the coins.
    Korvane::Data::PlayerData::ResetInstance();
    EXPECT_EQ(Profile().Money, 350);
    Run(1.0);
    EXPECT_EQ(counter->CurrentMoney(), 350);
}

TEST_F(CoinsDisplayTest, APayoutOfNothingStillFliesTheCoinsAndCreditsNothing) {
    payout->StartParticles(0);
    Run(0.3);
    EXPECT_GT(ActiveCoins(), 0);
    Run(PayoutTime());
    EXPECT_EQ(ActiveCoins(), 0);
    EXPECT_EQ(Profile().Money, 100);
    EXPECT_EQ(published, 1);
    EXPECT_EQ(haptics->Played.size(), 6u);
}

TEST_F(CoinsDisplayTest, CoinsPopOutAtTheStartPointOverThePanelsAndLandOnTheCounter) {
    Root()->CreateChild("PanelMadeLater");
    // The canvas is at its reference size: one pixel per unit, y flipped.
    payout->SetStartScreenPoint({300, 2340 - 500});
    payout->StartParticles(10);
    EXPECT_EQ(payout->transform().GetSiblingIndex(), Root()->transform().childCount() - 1);  // drawn over it
    const engine::RectTransform* first = payout->Coins()[0].get();
    EXPECT_EQ(first->AnchoredPosition, (engine::Vec2{300, 500}));
    const engine::RectF icon = counter->CoinIcon()->CanvasRect();
    const engine::Vec2 target{icon.x + icon.width / 2, icon.y + icon.height / 2};
    for (int frame = 0; frame < 200 && first->gameObject().activeSelf(); ++frame) Tick();
    // Where the coin was when it was put away: on the counter.
    ASSERT_FALSE(first->gameObject().activeSelf());
    const engine::Vec2 landed = first->AnchoredPosition;
    EXPECT_LT(std::hypot(landed.x - target.x, landed.y - target.y), 40.0f);

    payout->SetStartCanvasPoint({540, 1170});
    payout->StartParticles(10);
    EXPECT_EQ(payout->Coins()[0]->AnchoredPosition, (engine::Vec2{540, 1170}));
}

}  // namespace
