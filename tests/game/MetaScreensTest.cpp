// The upgrade strip and the tower previews of the main menu on a headless canvas, with
// small upgrade tables: what opens, what sells, what refuses, what the previews show.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PanelTestScene.h"
#include "engine/core/Assets.h"
#include "engine/ui/Button.h"
#include "game/progress/TowerUpgradesManager.h"
#include "game/progress/TowerUpgradesSettings.h"
#include "game/screens/TowerUpgradeSingleUI.h"
#include "game/screens/TowerUpgradeUI.h"
#include "game/screens/TowerUpgradeVisualUI.h"

namespace {

using Korvane::Data::TowerUpgrades;
using Korvane::Data::TowerUpgradesSettings;
using Korvane::Data::UpgradeLevel;
using Korvane::InGame::EnvironmentType;
using Korvane::InGame::UI::TowerUpgradeSingleUI;
using Korvane::InGame::UI::TowerUpgradeUI;
using Korvane::InGame::UI::TowerUpgradeVisualUI;
using Korvane::Managers::TowerUpgradesManager;

// Builds a table of `rows` levels priced 100, 200, 300 and so on, with a price of 0 in the last
// row because there is nothing left to buy. Table(4, {0, 2}, 3) costs 100, 200, 300, 0. The
// entries of `visual` are row indexes at which a new look begins, so {0, 2} shows the first look
// at levels 1 and 2 and the second from level 3. `unlock` is the level number that opens the kind.
TowerUpgrades Table(int rows, std::vector<std::int32_t> visual, int unlock) {
    std::vector<UpgradeLevel> levels;
    for (int i = 1; i <= rows; ++i)
        levels.push_back({i < rows ? 100 * i : 0, 10.0f * static_cast<float>(i), 1.0f, 2.5f});
    return TowerUpgrades(std::move(levels), std::move(visual), unlock);
}

// Barracks and turret open together at level 3, so only the first of them is presented.
std::shared_ptr<TowerUpgradesSettings> Settings() {
    auto s = std::make_shared<TowerUpgradesSettings>();
    s->BarracksTowerUpgrades = Table(4, {0, 2}, 3);
    s->TurretTowerUpgrades = Table(4, {0, 2}, 3);
    // The other kinds open at 5, 6 and 7, above the highest level number a test here sets (4), so
    // their cards stay locked.
    s->MagicTowerUpgrades = Table(2, {0}, 5);
    s->CannonTowerUpgrades = Table(2, {0}, 6);
    s->ShieldTowerUpgrades = Table(2, {0}, 7);
    return s;
}

// The bonus level offer, up until told otherwise.
class OfferStandIn : public Korvane::InGame::UIPanel {
public:
    bool shown = true;
    bool IsShown() const override { return shown; }
};

class MetaScreensTest : public panel_test::PanelTest {
protected:
    void SetUp() override {
        // The base set-up comes first: it makes the scene and the canvas that the lines below
        // build on.
        PanelTest::SetUp();
        upgrades = scene->CreateObject("Upgrades")->AddComponent<TowerUpgradesManager>();
        upgrades->SetTowerUpgradesSettings(Settings());
        strip = TowerUpgradeUI::Create(Root());
    }
    void TearDown() override {
        // Assets is reached through static calls and not through the scene, so resetting the scene
        // would not take these small tables out of it for the next test.
        engine::Assets::Remove<TowerUpgradesSettings>();
        PanelTest::TearDown();
    }
    // Null when the strip has no card of that kind. The tests use the result unchecked, so ask
    // only for kinds the strip carries.
    TowerUpgradeSingleUI* Card(EnvironmentType kind) const {
        for (const auto& c : strip->Cards())
            if (c && c->Kind() == kind) return c.get();
        return nullptr;
    }
    // Neither pointer owns anything; both objects live in the scene and go with it in TearDown.
    TowerUpgradesManager* upgrades = nullptr;
    TowerUpgradeUI* strip = nullptr;
};

TEST_F(MetaScreensTest, OnlyTheFirstKindReachedAtItsLevelOpensWithTheAnimationAndOnlyOnce) {
    Profile().LevelNumber = 3;
    // One below LevelNumber, which means the unlock of level 3 has not been presented yet.
    Profile().LastUpgradeUnlockedLevelNumber = 2;
    strip->ShowWith(false);
    Tick();
    EXPECT_TRUE(Card(EnvironmentType::Castle)->UnlockAnimating());
    EXPECT_FALSE(Card(EnvironmentType::Turret)->UnlockAnimating()) << "the second kind of that level opens plainly";
    EXPECT_FALSE(Card(EnvironmentType::Turret)->Locked());
    EXPECT_EQ(Profile().LastUpgradeUnlockedLevelNumber, 3) << "the presentation is recorded";
    // 180 frames, enough for the lock animation to play to its end.
    Run(3.0);
    EXPECT_FALSE(Card(EnvironmentType::Castle)->UnlockAnimating());
    EXPECT_FALSE(Card(EnvironmentType::Castle)->Locked());
    EXPECT_TRUE(Card(EnvironmentType::MagicTower)->Locked());

    // The second showing has the same LevelNumber, but the record now says 3, so there is nothing
    // new to present.
    strip->HideUI();
    strip->ShowWith(false);
    Tick();
    EXPECT_FALSE(Card(EnvironmentType::Castle)->UnlockAnimating()) << "at most once per level number";
}

TEST_F(MetaScreensTest, ADeferredUnlockWaitsUntilNoBonusOfferIsUp) {
    Profile().LevelNumber = 3;
    Profile().LastUpgradeUnlockedLevelNumber = 2;
    auto* offer = scene->CreateObject("Offer")->AddComponent<OfferStandIn>();
    // The offer has to be hooked into the interface manager before the strip is shown, since the
    // strip must find it up from its first frame.
    ui->BonusLevelOfferUi = offer;
    strip->ShowWith(true);
    Run(0.5);
    EXPECT_TRUE(Card(EnvironmentType::Castle)->Locked());
    EXPECT_FALSE(Card(EnvironmentType::Castle)->UnlockAnimating());
    offer->shown = false;
    Tick(2);
    EXPECT_TRUE(Card(EnvironmentType::Castle)->UnlockAnimating());
}

TEST_F(MetaScreensTest, TheStripSellsOnlyWhatACardOffers) {
    struct Case {
        const char* what;
        int levelNumber;
        int money;
        bool sold;
    };
    const Case cases[] = {
        {"a locked kind, whatever the coins", 2, 5000, false},
        {"too few coins", 4, 99, false},
        {"the exact price", 4, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Profile().LevelNumber = c.levelNumber;
        // With the record equal to the level number no unlock is waiting, so no animation can
        // refuse the sale and each case tests only its own reason.
        Profile().LastUpgradeUnlockedLevelNumber = c.levelNumber;
        // Set again for each case, so the price is always the 100 of the first row whatever an
        // earlier case bought.
        Profile().BarracksTowerLevel = 1;
        Profile().Money = c.money;
        strip->ShowWith(false);
        Tick();
        // Calling the handler directly goes past the button, so a refusal cannot be put down to a
        // greyed button that takes no clicks.
        strip->OnUpgradeButton(EnvironmentType::Castle);
        EXPECT_EQ(Profile().BarracksTowerLevel, c.sold ? 2 : 1);
        EXPECT_EQ(Profile().Money, c.sold ? c.money - 100 : c.money);
        strip->HideUI();
    }
}

TEST_F(MetaScreensTest, NoSaleDuringTheUnlockAnimationAndTheButtonGreysWhenTheCoinsRunShort) {
    Profile().LevelNumber = 3;
    Profile().LastUpgradeUnlockedLevelNumber = 2;
    Profile().Money = 250;
    strip->ShowWith(false);
    Tick();
    // 250 coins cover the price of 100, which leaves the running animation as the only reason to
    // refuse.
    strip->OnUpgradeButton(EnvironmentType::Castle);
    EXPECT_EQ(Profile().BarracksTowerLevel, 1) << "the lock is still opening";
    Run(3.0);
    strip->OnUpgradeButton(EnvironmentType::Castle);
    EXPECT_EQ(Profile().BarracksTowerLevel, 2);
    EXPECT_EQ(Profile().Money, 150);
    engine::Button* buy = Card(EnvironmentType::Castle)->UpgradeButton();
    EXPECT_FALSE(buy->Interactable) << "level 3 costs 200, 150 are left";
    // The coins are written straight into the profile; the event published next is what makes the
    // open card look at them again.
    Profile().Money = 200;
    engine::EventHub::Instance().Publish(Korvane::InGame::InGameEvents::OnCoinsUIUpdated);
    EXPECT_TRUE(buy->Interactable) << "a coin gain refreshes the card at once";
}

TEST_F(MetaScreensTest, ThePreviewsShowTheLookOfEachKindsLevelAndFollowAPurchase) {
    auto* previews = TowerUpgradeVisualUI::Build(*scene);
    previews->ShowUI();
    EXPECT_EQ(previews->ShownLevel(EnvironmentType::Castle), 1);
    EXPECT_EQ(previews->ShownLevel(EnvironmentType::ShieldTower), 1);
    Profile().LevelNumber = 3;
    // Enough for both purchases below, 100 and then 200. The previews are not shown again in
    // between, so they must follow each purchase by themselves.
    Profile().Money = 1000;
    upgrades->BuyLevel(EnvironmentType::Castle);
    EXPECT_EQ(previews->ShownLevel(EnvironmentType::Castle), 1) << "level 2 keeps the first look";
    upgrades->BuyLevel(EnvironmentType::Castle);
    EXPECT_EQ(previews->ShownLevel(EnvironmentType::Castle), 2) << "level 3 reaches the second look";
    // The turret has the same table but was not bought, so a purchase must change only its own
    // kind's preview.
    EXPECT_EQ(previews->ShownLevel(EnvironmentType::Turret), 1);
    previews->HideUI();
    EXPECT_FALSE(previews->IsShown());
}

}  // namespace
