/*
 * Offers a bonus level in return for a rewarded video. ShowUI resets the panel and holds back the
 * refusal button; the start button asks the ads manager for the video, and two hub events report
 * on it, one setting _rewarded and the other calling OnVideoClosed. The rewarded event has to
 * arrive before the displayed one, because OnVideoClosed acts only when the flag is already set.
 * Accepting and refusing both set _startLevelButtonClicked, so only the first of them takes effect
 * until the next ShowUI.
 */
#include "game/interface/BonusLevelOfferUI.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ads_analytics/AdButton.h"
#include "game/ads_analytics/AppLovinManager.h"
#include "game/common/InGameEvents.h"
#include "game/flow/GameManager.h"
#include "game/interface/GroupFade.h"
#include "game/interface/RectOf.h"
#include "game/interface/UIManager.h"
#include "game/interface/UiKit.h"
#include "game/screens/TowerUpgradeUI.h"

namespace Korvane::InGame::UI {

BonusLevelOfferUI* BonusLevelOfferUI::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Group(parent, "BonusLevelOfferUI");
    root->Stretch();
    UiKit::Panel(root, "Backdrop", "backdrop")->Stretch();
    engine::RectTransform* card = UiKit::Panel(root, "Card", "dialog");
    card->Place({0.5f, 0.5f}, {0, 0}, {900, 1000});
    auto* offer = root->gameObject().AddComponent<BonusLevelOfferUI>();
    RectOf(UiKit::Icon(card, "Gift", "Gift"))->Place({0.5f, 1.0f}, {0, 0}, {280, 280});
    RectOf(UiKit::Label(card, "Title", "title", "UI.Bonus.Title"))->Place({0.5f, 1.0f}, {0, -250}, {840, 150});
    RectOf(UiKit::Label(card, "Body", "body", "UI.Bonus.Body"))->Place({0.5f, 1.0f}, {0, -400}, {780, 200});

    AdButton* start = AdButton::Create(card, "StartBonusLevelButton", "bonus", "UI.Bonus.Play");
    RectOf(start)->Place({0.5f, 0.0f}, {0, 300}, {600, 180});
    start->GetComponent<engine::Button>()->OnClick.AddListener([offer] { offer->OnStartLevelButton(); });
    offer->_startLevelButton = start;

    engine::Button* loseIt = UiKit::Button(card, "LoseItButton", "ghost", "UI.Bonus.LoseIt");
    RectOf(loseIt)->Place({0.5f, 0.0f}, {0, 130}, {500, 110});
    loseIt->OnClick.AddListener([offer] { offer->OnLoseIt(); });
    offer->_loseItButton = loseIt;

    UiKit::View(root);
    root->gameObject().SetActive(false);
    return offer;
}

void BonusLevelOfferUI::OnEnable() {
    auto& hub = engine::EventHub::Instance();
    _rewardedSubscription =
        hub.Subscribe(InGameEvents::OnRewardAdDisplayedAndRewarded, [this](const std::string& placement) {
            // The hub announces rewards by placement, so a reward for another offer must not set
            // the flag.
            if (placement == Placement) _rewarded = true;
        });
    _displayedSubscription = hub.Subscribe(InGameEvents::OnRewardAdDisplayed,
                                           [this](const std::string& placement) { OnVideoClosed(placement); });
}

void BonusLevelOfferUI::OnDisable() {
    auto& hub = engine::EventHub::Instance();
    hub.Unsubscribe(_rewardedSubscription);
    hub.Unsubscribe(_displayedSubscription);
    _rewardedSubscription = _displayedSubscription = 0;
}

// Undoes what either ending left behind: OnVideoClosed makes both buttons transparent and
// inactive, while OnLoseIt fades them and clears Interactable.
void BonusLevelOfferUI::ShowUI() {
    _startLevelButtonClicked = false;
    _rewarded = false;
    if (AdButton* start = _startLevelButton.get()) {
        start->gameObject().SetActive(true);
        if (auto* b = start->GetComponent<engine::Button>()) b->Interactable = true;
        GroupOf(start)->SetAlpha(1);
        start->UpdateVisual();
    }
    if (engine::Button* loseIt = _loseItButton.get()) {
        loseIt->gameObject().SetActive(true);
        // Invisible and unpressable until ShowLoseItLater brings it in after LoseItDelay.
        loseIt->Interactable = false;
        GroupOf(loseIt)->SetAlpha(0);
    }
    View().Show();
    _shown = true;
    StartRoutine(ShowLoseItLater());
}

void BonusLevelOfferUI::HideUI(bool force) {
    // Cleared at once, before the view has finished hiding, so a video event that arrives
    // meanwhile is ignored by OnVideoClosed.
    _shown = false;
    View().Hide(!force);
}

engine::Routine BonusLevelOfferUI::ShowLoseItLater() {
    co_await engine::WaitForSeconds{LoseItDelay};
    // The offer may have been taken during the wait; fading the button in then would work against
    // OnVideoClosed, which has just hidden it.
    if (_startLevelButtonClicked || !_loseItButton) co_return;
    _loseItButton->Interactable = true;
    FadeGroup(GroupOf(_loseItButton.get()), 1.0f, 0.5f, false);
}

// Leaves _startLevelButtonClicked unset, since only a rewarded video counts as accepting. After a
// video closed early the button can be pressed again.
void BonusLevelOfferUI::OnStartLevelButton() {
    if (_startLevelButtonClicked) return;
    if (auto* ads = Plumwick::AppLovin::AppLovinManager::Instance()) ads->ShowRewardedAd(Placement, true, false);
}

void BonusLevelOfferUI::OnVideoClosed(const std::string& placement) {
    // A video closed before its reward leaves the offer as it was.
    if (placement != Placement || !_rewarded || _startLevelButtonClicked || !_shown) return;
    _startLevelButtonClicked = true;
    // The two buttons have different types, so both are cast to Component to share one list.
    for (engine::Component* button : {static_cast<engine::Component*>(_startLevelButton.get()),
                                      static_cast<engine::Component*>(_loseItButton.get())}) {
        if (!button) continue;
        GroupOf(button)->SetAlpha(0);
        button->gameObject().SetActive(false);
    }
    HideUI();
    // The level starts from the game flow, which outlives this panel's hide.
    if (auto* game = Managers::GameManager::Instance()) game->StartRoutine(StartLevelLater());
}

// Touches none of the panel's members, as it runs on the game manager. The manager is looked up
// again after the wait in case it has gone by then.
engine::Routine BonusLevelOfferUI::StartLevelLater() {
    co_await engine::WaitForSeconds{StartDelay};
    if (auto* game = Managers::GameManager::Instance()) game->OnStartButton(true, false);
}

void BonusLevelOfferUI::OnLoseIt() {
    if (_startLevelButtonClicked) return;
    // The same flag as for accepting, so neither a second press nor a reward that arrives late can
    // act on a refused offer.
    _startLevelButtonClicked = true;
    for (engine::Component* button : {static_cast<engine::Component*>(_startLevelButton.get()),
                                      static_cast<engine::Component*>(_loseItButton.get())}) {
        if (!button) continue;
        if (auto* b = button->GetComponent<engine::Button>()) b->Interactable = false;
        FadeGroup(GroupOf(button), 0.0f, 0.3f, true);
    }
    // The upgrade screen held back its unlock while the offer was up.
    if (UIManager* ui = UIManager::Instance())
        if (auto* upgrades = dynamic_cast<TowerUpgradeUI*>(ui->TowerUpgradeUi.get())) upgrades->PlayUnlockAnimation();
    HideUI();
}

}  // namespace Korvane::InGame::UI
