/*
 * Creates the upgrade strip, the tower previews and the helmet shop, and stores them in the
 * interface manager's slots. The shop's draw object is given two callbacks on the way, one that
 * plays a rewarded video and one that starts the coin effect. The manager and the main menu panel
 * must exist first; without either, nothing is built.
 */
#include "game/screens/MetaScreens.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads_analytics/AppLovinManager.h"
#include "game/interface/CoinsParticleSystem.h"
#include "game/interface/GameInterface.h"
#include "game/interface/RectOf.h"
#include "game/interface/UIManager.h"
#include "game/progress/HelmetSkinDraw.h"
#include "game/screens/HelmetShopOpenButtonUI.h"
#include "game/screens/HelmetSkinPictures.h"
#include "game/screens/HelmetSkinsShopUI.h"
#include "game/screens/KnightShopProxy.h"
#include "game/screens/TowerUpgradeUI.h"
#include "game/screens/TowerUpgradeVisualUI.h"

namespace Korvane::InGame {

namespace {

// A shop without a draw object is left unwired. Without a coin effect, the video callback is still
// set.
void WireShop(UI::HelmetSkinsShopUI& shop, UI::CoinsParticleSystem* payout) {
    HelmetSkinDraw* draw = shop.Draw();
    if (!draw) return;
    draw->ShowRewardedVideo = [](const std::string& placement) {
        // With no ads manager the answer is false, the same as for an ad that did not show.
        auto* ads = Plumwick::AppLovin::AppLovinManager::Instance();
        return ads && ads->ShowRewardedAd(placement, true, false);
    };
    if (!payout) return;
    // The draw object keeps the callback, so both targets are held by Ref and looked up at each
    // call. If the button is gone, the coins still start, from the point set before.
    engine::Ref<UI::CoinsParticleSystem> payoutRef(payout);
    engine::Ref<engine::Button> from(shop.AddCoinsButton());
    draw->StartCoinAnimation = [payoutRef, from](int coins) {
        UI::CoinsParticleSystem* p = payoutRef.get();
        if (!p) return;
        if (const engine::Button* b = from.get()) p->SetStartScreenPoint(RectOf(b)->ScreenRect().center());
        p->StartParticles(coins);
    };
}

}  // namespace

void BuildMetaScreens(engine::Scene& scene, GameInterface& gameInterface) {
    UIManager* ui = UIManager::Instance();
    if (!ui || !gameInterface.Main) return;
    engine::RectTransform* main = gameInterface.Main->rectTransform();

    auto* strip = UI::TowerUpgradeUI::Create(main);
    // Under the menu's own buttons, so the developer row stays on top of the cards.
    strip->gameObject().transform().SetSiblingIndex(0);
    ui->TowerUpgradeUi = strip;
    ui->TowerUpgradeCamerasUi = UI::TowerUpgradeVisualUI::Build(scene);

    // Done before the shop and its open button are created, so the pictures are already registered
    // when those are built.
    UI::HelmetSkinPictures::RegisterAll();
    ui->HelmetShopOpenButtonUi = UI::HelmetShopOpenButtonUI::Create(main);
    auto* shop = UI::HelmetSkinsShopUI::Create(main);
    WireShop(*shop, gameInterface.Payout);
    ui->HelmetSkinsShopUi = shop;
    UI::KnightShopProxy::Build(scene);
}

}  // namespace Korvane::InGame
