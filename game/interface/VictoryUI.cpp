/*
 * Builds the win screen once, hidden, then refills it at each ShowUI from the match, the saved
 * profile and the tutorial flag. The player's choice arrives in one of two ways: a button press
 * for the plain reward, or a rewarded-video event from the hub for the multiplied one. Both set
 * the same claim flag, pay through PayOut and start a routine that closes the screen and finishes
 * the map. The saved multiplier changes at the claim, so the choice made here shapes the offer at
 * the next showing.
 */
#include "game/interface/VictoryUI.h"

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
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
#include "game/interface/GroupFade.h"
#include "game/interface/RectOf.h"
#include "game/interface/TextFormat.h"
#include "game/interface/UiKit.h"
#include "game/progress/PlayerData.h"

namespace Korvane::InGame::UI {

using Data::PlayerData;
using Managers::GameManager;
using Managers::GameplayManager;

namespace {

// The video button's colour tells the multiplier.
const char* StyleFor(int multiplier) {
    switch (multiplier) {
        case 3: return "secondary";
        case 4: return "danger";
        case 5: return "bonus";
        default: return "primary";
    }
}

}  // namespace

VictoryUI* VictoryUI::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Group(parent, "VictoryUI");
    root->Stretch();
    UiKit::Panel(root, "Backdrop", "backdrop")->Stretch();
    engine::RectTransform* card = UiKit::Panel(root, "Card", "dialog");
    card->Place({0.5f, 0.5f}, {0, 0}, {900, 1100});
    // Added before the buttons so that their listeners can capture it. They hold a bare pointer;
    // the buttons are descendants of the root that carries the screen.
    auto* screen = root->gameObject().AddComponent<VictoryUI>();

    RectOf(UiKit::Icon(card, "Trophy", "Trophy"))->Place({0.5f, 1.0f}, {0, 0}, {300, 300});
    RectOf(UiKit::Label(card, "Title", "title", "UI.Victory.Title"))->Place({0.5f, 1.0f}, {0, -250}, {840, 150});
    screen->_levelName = UiKit::Text(card, "LevelName", "heading");
    RectOf(screen->_levelName.get())->Place({0.5f, 1.0f}, {0, -380}, {840, 100});
    screen->_rewardText = UiKit::Text(card, "Reward", "counter");
    RectOf(screen->_rewardText.get())->Place({0.5f, 0.5f}, {0, 20}, {840, 160});

    AdButton* video = AdButton::CreateWithText(card, "RewardForAdsButton", "primary", "X2");
    RectOf(video)->Place({0.5f, 0.0f}, {0, 330}, {600, 180});
    engine::Button* videoButton = video->GetComponent<engine::Button>();
    videoButton->OnClick.AddListener([screen] { screen->OnClaimRewardForAd(); });
    screen->_rewardForAdsButton = video;
    // The caption is kept so that ShowUI can replace the "X2" given above with the multiplier on
    // offer.
    if (const auto* look = video->GetComponent<ButtonLook>()) screen->_claimRewardText = look->Caption.get();

    engine::Button* noThanks = UiKit::Button(card, "NoThanksButton", "ghost", "UI.Victory.NoThanks");
    RectOf(noThanks)->Place({0.5f, 0.0f}, {0, 150}, {500, 110});
    noThanks->OnClick.AddListener([screen] { screen->OnClaimRewardUI(); });
    screen->_noThanksButton = noThanks;

    // Overlaps the video and no-thanks buttons, but ShowUI does not activate it together with
    // them. It shares its handler with the no-thanks button; the handler tells the two cases apart
    // by _tutorial.
    engine::Button* claim = UiKit::Button(card, "ClaimButton", "primary", "UI.Victory.Claim");
    RectOf(claim)->Place({0.5f, 0.0f}, {0, 200}, {600, 180});
    claim->OnClick.AddListener([screen] { screen->OnClaimRewardUI(); });
    screen->_claimWithoutAdsButton = claim;

    UiKit::View(root);
    root->gameObject().SetActive(false);
    return screen;
}

// Subscribed only while enabled, so a reward event that comes while the screen is inactive is not
// heard.
void VictoryUI::OnEnable() {
    auto& hub = engine::EventHub::Instance();
    _rewardedSubscription = hub.Subscribe(InGameEvents::OnRewardAdDisplayedAndRewarded,
                                          [this](const std::string& placement) { OnRewarded(placement); });
    // A video that ended without its reward lets the player choose again.
    _displayedSubscription =
        hub.Subscribe(InGameEvents::OnRewardAdDisplayed, [this](const std::string&) { _claimRewardClicked = false; });
}

void VictoryUI::OnDisable() {
    auto& hub = engine::EventHub::Instance();
    hub.Unsubscribe(_rewardedSubscription);
    hub.Unsubscribe(_displayedSubscription);
    _rewardedSubscription = _displayedSubscription = 0;
}

void VictoryUI::ShowUI() {
    PlayerData& data = PlayerData::Instance();
    _claimRewardClicked = false;
    // A saved value outside the range is pulled in for this showing without being written back: 0
    // becomes 2, 9 becomes 5.
    _currentRewardMultiplier = std::clamp(data.RewardMultiplier, 2, MaxRewardMultiplier);
    const GameplayManager* gameplay = GameplayManager::Instance();
    _reward = gameplay ? gameplay->GerReward() : 0;
    const GameManager* game = GameManager::Instance();
    _tutorial = game && game->TutorialStarted();

    auto& texts = engine::Services::Localization();
    if (engine::Text* t = _rewardText.get())
        t->SetText(FormatText(texts.GetText("UI.Victory.Reward"), {std::to_string(_reward)}));
    if (engine::Text* t = _levelName.get())
        // The profile has already moved on past the won level.
        t->SetText(_tutorial ? texts.GetText("UI.Victory.Tutorial")
                             : FormatText(texts.GetText("UI.Victory.Level"), {std::to_string(data.LevelNumber - 1)}));
    if (engine::Text* t = _claimRewardText.get()) t->SetText("X" + std::to_string(_currentRewardMultiplier));

    engine::Button* video = _rewardForAdsButton ? _rewardForAdsButton->GetComponent<engine::Button>() : nullptr;
    if (video) UiKit::SetButtonStyle(video, StyleFor(_currentRewardMultiplier));
    // Each of the three buttons is set in full every time, because the last showing may have left
    // it faded, disabled or hidden.
    auto setUp = [](engine::Component* button, bool active, float alpha, bool interactable) {
        if (!button) return;
        button->gameObject().SetActive(active);
        GroupOf(button)->SetAlpha(alpha);
        if (auto* b = button->GetComponent<engine::Button>()) b->Interactable = interactable;
    };
    if (_tutorial) {
        setUp(_claimWithoutAdsButton.get(), true, 1, true);
        setUp(_rewardForAdsButton.get(), false, 0, false);
        setUp(_noThanksButton.get(), false, 0, false);
    } else {
        setUp(_claimWithoutAdsButton.get(), false, 0, false);
        setUp(_rewardForAdsButton.get(), true, 1, true);
        if (_rewardForAdsButton) _rewardForAdsButton->UpdateVisual();  // greyed at once when no video is ready
        // Active but invisible and disabled: it waits in its place until ShowNoThanksLater lets it
        // in.
        setUp(_noThanksButton.get(), true, 0, false);
    }
    View().Show();
    // Routines run on an active screen only: started once the view is up.
    if (!_tutorial) StartRoutine(ShowNoThanksLater());
}

void VictoryUI::HideUI(bool force) { View().Hide(!force); }

engine::Routine VictoryUI::ShowNoThanksLater() {
    co_await engine::WaitForSeconds{NoThanksDelay};
    // During the wait the player may have claimed through the video; bringing the button in then
    // would offer a second choice.
    if (_claimRewardClicked || !_noThanksButton) co_return;
    _noThanksButton->Interactable = true;
    FadeGroup(GroupOf(_noThanksButton.get()), 1.0f, NoThanksFade, false);
}

void VictoryUI::FadeOutOffers() {
    for (engine::Component* button : {static_cast<engine::Component*>(_rewardForAdsButton.get()),
                                      static_cast<engine::Component*>(_noThanksButton.get())}) {
        if (!button || !button->gameObject().activeSelf()) continue;
        // Disabled at once, since the button stays on screen for the 0.3 seconds of the fade.
        if (auto* b = button->GetComponent<engine::Button>()) b->Interactable = false;
        FadeGroup(GroupOf(button), 0.0f, ButtonsFadeOut, true);
    }
}

// Only asks for the video. The claim flag is left alone until OnRewarded, so a player who gets no
// reward can still take the plain one.
void VictoryUI::OnClaimRewardForAd() {
    if (_claimRewardClicked) return;
    if (auto* ads = Plumwick::AppLovin::AppLovinManager::Instance()) ads->ShowRewardedAd(Placement, true, false);
}

void VictoryUI::OnRewarded(const std::string& placement) {
    // The event carries the placement it was earned for, so rewards for other placements are
    // ignored. So is any event while the screen is not shown or in the tutorial, which makes no
    // video offer.
    if (placement != Placement || !IsShown() || _tutorial) return;
    // Paid once: a second reward event for the same show finds the claim made.
    if (_claimRewardClicked) return;
    _claimRewardClicked = true;
    // A reward of 120 at multiplier 4 pays 480.
    const int coins = _reward * _currentRewardMultiplier;
    if (engine::Text* t = _rewardText.get())
        t->SetText(FormatText(engine::Services::Localization().GetText("UI.Victory.Reward"), {std::to_string(coins)}));
    FadeOutOffers();
    Pay(coins);
    PlayerData& data = PlayerData::Instance();
    data.RewardMultiplier = 2;
    data.Save();
    StartRoutine(CloseAfterPayout());
}

void VictoryUI::OnClaimRewardUI() {
    if (_claimRewardClicked) return;  // a second press pays nothing more
    if (_tutorial) {
        if (engine::Button* claim = _claimWithoutAdsButton.get()) {
            claim->Interactable = false;
            FadeGroup(GroupOf(claim), 0.0f, ButtonsFadeOut, false);
        }
    } else {
        FadeOutOffers();
        PlayerData& data = PlayerData::Instance();
        // Declining raises the saved value for the next showing, not the offer on screen: 2
        // becomes 3, 4 becomes 5, and 5 stays without a save. The tutorial branch leaves it as it
        // is, having had no offer to decline.
        if (data.RewardMultiplier < MaxRewardMultiplier) {
            data.RewardMultiplier += 1;
            data.Save();
        }
    }
    _claimRewardClicked = true;
    Pay(_reward);
    StartRoutine(CloseAfterPayout());
}

void VictoryUI::Pay(int coins) {
    engine::Services::Audio().Play(Scripts::Sounds::SoundNames::Reward, 1.0f);
    engine::Vec2 from{};
    if (engine::Text* t = _rewardText.get()) from = RectOf(t)->ScreenRect().center();
    // Without a PayOut only the sound plays; without the reward text the coins start from a
    // default point.
    if (PayOut) PayOut(coins, from);
}

engine::Routine VictoryUI::CloseAfterPayout() {
    co_await engine::WaitForSeconds{EndParticlesDelay};
    // The map is finished as soon as hiding has been started; nothing here waits for the hide
    // animation.
    HideUI();
    if (GameManager* game = GameManager::Instance()) game->FinishMap(true, false);
}

}  // namespace Korvane::InGame::UI
