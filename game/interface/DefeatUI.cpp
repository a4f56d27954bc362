/*
 * Runs the choice after a lost level: watch a video to skip it, or go back to the menu. ShowUI
 * resets the state and works out the reward, then a routine brings in the continue button late. A
 * rewarded video arrives as an event, which pays the coins, waits for their flight and finishes
 * the map as skipped. Both buttons share the lock _backButtonClicked, while _skipPaid marks a
 * payout that can no longer be undone or repeated.
 */
#include "game/interface/DefeatUI.h"

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ads_analytics/AdButton.h"
#include "game/ads_analytics/AppLovinManager.h"
#include "game/battle/GameplayManager.h"
#include "game/common/InGameEvents.h"
#include "game/device/SoundNames.h"
#include "game/flow/GameManager.h"
#include "game/interface/ButtonLook.h"
#include "game/interface/RectOf.h"
#include "game/interface/TextFormat.h"
#include "game/interface/UiKit.h"
#include "game/progress/PlayerData.h"

namespace Korvane::InGame {

using UI::UiKit;

DefeatUI* DefeatUI::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Group(parent, "DefeatUI");
    root->Stretch();
    UiKit::Panel(root, "Backdrop", "backdrop")->Stretch();
    engine::RectTransform* card = UiKit::Panel(root, "Card", "dialog");
    card->Place({0.5f, 0.5f}, {0, 0}, {900, 1000});
    auto* screen = root->gameObject().AddComponent<DefeatUI>();
    RectOf(UiKit::Icon(card, "LostCastle", "Tower.Barracks"))->Place({0.5f, 1.0f}, {0, 0}, {260, 260});
    RectOf(UiKit::Label(card, "Title", "title", "UI.Defeat.Title"))->Place({0.5f, 1.0f}, {0, -250}, {840, 150});
    screen->_levelName = UiKit::Text(card, "LevelName", "heading");
    RectOf(screen->_levelName.get())->Place({0.5f, 1.0f}, {0, -380}, {840, 100});

    UI::AdButton* skip = UI::AdButton::CreateWithText(card, "SkipButton", "primary", "Skip");
    RectOf(skip)->Place({0.5f, 0.0f}, {0, 330}, {760, 180});
    skip->GetComponent<engine::Button>()->OnClick.AddListener([screen] { screen->OnSkipLevel(); });
    screen->_skipLevelButton = skip;
    // The caption is kept because its text holds the reward and is rewritten on each show and
    // language change.
    if (const auto* look = skip->GetComponent<UI::ButtonLook>()) screen->_skipLevelText = look->Caption.get();

    engine::Button* back = UiKit::Button(card, "ContinueButton", "secondary", "UI.Defeat.Continue", "Home");
    RectOf(back)->Place({0.5f, 0.0f}, {0, 130}, {600, 150});
    back->OnClick.AddListener([screen] { screen->OnBackToMainMenu(); });
    screen->_continueButton = back;
    UiKit::View(root);
    // Built inactive; the screen waits for ShowUI.
    root->gameObject().SetActive(false);
    return screen;
}

// Rounds halves to even: 7 has the half 3, which is odd, so it pays 4; 9 has the half 4 and pays 4
// too. A reward of 1 pays 0.
int DefeatUI::SkipReward(int levelReward) {
    if (levelReward <= 0) return 0;
    const int half = levelReward / 2;
    // An odd reward sits exactly between two numbers: the even one is taken.
    return (levelReward % 2 != 0 && half % 2 != 0) ? half + 1 : half;
}

void DefeatUI::OnEnable() {
    auto& hub = engine::EventHub::Instance();
    // The event carries the placement of the video, and OnRewarded drops those that are not the
    // skip offer.
    _rewardedSubscription = hub.Subscribe(InGameEvents::OnRewardAdDisplayedAndRewarded,
                                          [this](const std::string& placement) { OnRewarded(placement); });
    // A video closed without its reward lets the player choose again.
    _displayedSubscription = hub.Subscribe(InGameEvents::OnRewardAdDisplayed, [this](const std::string&) {
        // The order of the two events does not matter. If this one comes first, OnRewarded closes
        // the lock again; if the reward came first, _skipPaid keeps it closed.
        if (!_skipPaid) _backButtonClicked = false;
    });
    _languageSubscription = engine::Services::Localization().SubscribeLanguageChanged([this] { RefreshSkipText(); });
}

void DefeatUI::OnDisable() {
    auto& hub = engine::EventHub::Instance();
    // The handlers capture this, so none of them may stay subscribed after the screen is disabled.
    hub.Unsubscribe(_rewardedSubscription);
    hub.Unsubscribe(_displayedSubscription);
    engine::Services::Localization().UnsubscribeLanguageChanged(_languageSubscription);
    _rewardedSubscription = _displayedSubscription = _languageSubscription = 0;
}

void DefeatUI::RefreshSkipText() {
    if (engine::Text* t = _skipLevelText.get())
        t->SetText(engine::Services::Localization().GetText("UI.Defeat.SkipBtn") + " +<sprite name=HC_CoinIconShiny> " +
                   std::to_string(_reward));
}

void DefeatUI::ShowUI() {
    _backButtonClicked = false;
    _skipPaid = false;
    if (engine::Text* t = _levelName.get())
        // A lost level does not move the profile on: this is the level just played.
        t->SetText(FormatText(engine::Services::Localization().GetText("UI.Victory.Level"),
                              {std::to_string(Data::PlayerData::Instance().LevelNumber)}));
    const Managers::GameplayManager* gameplay = Managers::GameplayManager::Instance();
    // Fixed once per show, so the caption and the payout use the same amount. Without a gameplay
    // manager it is 0.
    _reward = SkipReward(gameplay ? gameplay->GerReward() : 0);
    RefreshSkipText();
    if (UI::AdButton* skip = _skipLevelButton.get()) {
        skip->gameObject().SetActive(EnableSkip);
        // A payout on an earlier show left the button disabled.
        if (auto* b = skip->GetComponent<engine::Button>()) b->Interactable = true;
        if (EnableSkip) skip->UpdateVisual();
    }
    if (engine::Button* back = _continueButton.get()) {
        // With the skip on offer the button starts hidden, and ShowContinueLater reveals it.
        back->gameObject().SetActive(!EnableSkip);
        back->Interactable = true;
    }
    View().Show();
    if (EnableSkip) StartRoutine(ShowContinueLater());
}

void DefeatUI::HideUI(bool force) {
    // Ends a pending ShowContinueLater, which would otherwise switch the continue button on after
    // the screen was hidden.
    StopAllRoutines();
    View().Hide(!force);
}

engine::Routine DefeatUI::ShowContinueLater() {
    co_await engine::WaitForSeconds{DelayBeforeContinueButton};
    // OnRewarded has hidden the continue button for good by then; showing it again would offer a
    // second way out during the payout.
    if (_skipPaid) co_return;
    if (engine::Button* back = _continueButton.get()) back->gameObject().SetActive(true);
}

void DefeatUI::OnSkipLevel() {
    if (_backButtonClicked) return;
    auto* ads = Plumwick::AppLovin::AppLovinManager::Instance();
    // The lock closes only when the call reports success, so a video that could not be started
    // leaves both buttons usable.
    if (ads && ads->ShowRewardedAd(Placement, true, false)) _backButtonClicked = true;
}

void DefeatUI::OnRewarded(const std::string& placement) {
    // Ignores other placements, a reward that arrives when the screen is not shown, and a second
    // reward for the same show.
    if (placement != Placement || !IsShown() || _skipPaid) return;
    _skipPaid = true;
    _backButtonClicked = true;
    if (UI::AdButton* skip = _skipLevelButton.get())
        if (auto* b = skip->GetComponent<engine::Button>()) b->Interactable = false;
    if (engine::Button* back = _continueButton.get()) back->gameObject().SetActive(false);
    engine::Services::Audio().Play(Scripts::Sounds::SoundNames::Reward, 1.0f);
    engine::Vec2 from{};
    // The coins start from the middle of the skip button; without the button the point stays at
    // zero.
    if (UI::AdButton* skip = _skipLevelButton.get()) from = RectOf(skip)->ScreenRect().center();
    // An empty std::function throws when called, so a screen with no payout connected just goes on
    // to finish the map.
    if (PayOut) PayOut(_reward, from);
    StartRoutine(SkipAfterPayout());
}

engine::Routine DefeatUI::SkipAfterPayout() {
    co_await engine::WaitForSeconds{EndParticlesDelay};
    View().Hide(true);  // not HideUI: that stops this very routine
    // The second argument is what tells a skipped level from a plain defeat: OnBackToMainMenu
    // passes false for it.
    if (Managers::GameManager* game = Managers::GameManager::Instance()) game->FinishMap(false, true);
}

void DefeatUI::OnBackToMainMenu() {
    if (_backButtonClicked) return;
    _backButtonClicked = true;
    // Also stops the delayed continue button before the map is finished.
    HideUI();
    if (Managers::GameManager* game = Managers::GameManager::Instance()) game->FinishMap(false, false);
}

}  // namespace Korvane::InGame
