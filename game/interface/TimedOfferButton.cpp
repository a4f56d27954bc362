/*
 * Runs one offer from showing to reward. ShowOffer refills the timer, Update drains it and hides
 * the offer, and a press asks for a video under the subclass's placement. Two hub events then
 * finish the job: one applies the help, the other clears the video flag, which until then holds
 * the countdown and refuses further presses.
 */
#include "game/interface/TimedOfferButton.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/ads_analytics/AppLovinManager.h"
#include "game/battle/GameplayManager.h"
#include "game/common/InGameEvents.h"
#include "game/flow/GameFlowState.h"
#include "game/flow/GameManager.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame::UI {

namespace {

bool FlowPaused() {
    const Managers::GameManager* game = Managers::GameManager::Instance();
    return game && game->FlowState() == Managers::GameFlowState::Pause;
}

}  // namespace

void TimedOfferButton::Build(engine::RectTransform* rect, engine::Button* button) {
    button->OnClick.AddListener([this] { OnFreezeClick(); });
    engine::RectTransform* track = UiKit::Panel(rect, "OfferTime", "bar");
    // The bar's width is taken from the button once, here, so the button must be sized before
    // Build: a width of 300 gives a bar of 260.
    track->Place({0.5f, 0.0f}, {0, -10}, {rect->SizeDelta.x - 40, 26}, {0.5f, 1.0f});
    engine::RectTransform* fill = UiKit::Panel(track, "Fill", "barFill");
    fill->Stretch(3, 3, 3, 3);
    auto* slider = track->gameObject().AddComponent<engine::Slider>();
    slider->FillRect = fill;
    slider->SetValueWithoutNotify(1);
    slider->UpdateVisuals();
    _slider = slider;
    UiKit::View(rect);
}

void TimedOfferButton::OnEnable() { Subscribe(); }

void TimedOfferButton::OnDisable() {
    if (!_listenWhileHidden) Unsubscribe();
}

void TimedOfferButton::OnDestroy() { Unsubscribe(); }

void TimedOfferButton::ListenWhileHidden() {
    _listenWhileHidden = true;
    Subscribe();
}

void TimedOfferButton::Subscribe() {
    // OnEnable and ListenWhileHidden can both get here; a second pair would overwrite the stored
    // ids, and the first could no longer be removed.
    if (_rewardedSubscription) return;
    auto& hub = engine::EventHub::Instance();
    _rewardedSubscription =
        hub.Subscribe(InGameEvents::OnRewardAdDisplayedAndRewarded, [this](const std::string& placement) {
            if (placement != Placement()) return;
            // The help is applied even when the offer is hidden, as long as the handlers are kept;
            // only the hiding depends on _shown.
            Apply();
            if (_shown) HideOffer(false);
        });
    // Every show ends with this event, rewarded or not: the flag is set exactly while a video is up.
    _displayedSubscription = hub.Subscribe(InGameEvents::OnRewardAdDisplayed, [this](const std::string& placement) {
        if (placement == Placement()) VideoUnderWay() = false;
    });
}

void TimedOfferButton::Unsubscribe() {
    auto& hub = engine::EventHub::Instance();
    hub.Unsubscribe(_rewardedSubscription);
    hub.Unsubscribe(_displayedSubscription);
    _rewardedSubscription = _displayedSubscription = 0;
}

void TimedOfferButton::ShowOffer() {
    _offerTimer = OfferTime;
    if (engine::Slider* s = _slider.get()) s->SetValue(1);
    View().Show();
    _shown = true;
}

void TimedOfferButton::HideOffer(bool force) {
    View().Hide(!force);
    _shown = false;
}

float TimedOfferButton::SliderValue() const {
    const engine::Slider* s = _slider.get();
    return s ? s->value() : 0.0f;
}

void TimedOfferButton::Update() {
    if (!_shown || FlowPaused() || VideoUnderWay()) return;
    // The frame that takes the timer to zero or below does not hide the offer; the next one does.
    // With 3.5 seconds left of 7 the bar is set to 0.5.
    if (_offerTimer > 0) _offerTimer -= scene().time().deltaTime;
    else HideOffer(false);
    if (engine::Slider* s = _slider.get()) s->SetValue(OfferTime > 0 ? _offerTimer / OfferTime : 0.0f);
}

void TimedOfferButton::OnFreezeClick() {
    const Managers::GameplayManager* gameplay = Managers::GameplayManager::Instance();
    if (!gameplay || VideoUnderWay() || gameplay->Restarting() || FlowPaused()) return;
    auto* ads = Plumwick::AppLovin::AppLovinManager::Instance();
    // The flag goes up only when the request returns true, so a refused one leaves the button
    // usable and the countdown running.
    if (ads && ads->ShowRewardedAd(Placement(), true, false)) VideoUnderWay() = true;
}

}  // namespace Korvane::InGame::UI
