/*
 * Offers the map boost for a video during a match, on top of the timed offer logic in
 * TimedOfferButton. This class supplies the placement, a translated two-line caption, the flag for
 * a video under way and the order that applies the boost. That flag lives in the gameplay manager,
 * so it belongs to the match and not to the button.
 */
#include "game/interface/BoostButtonUI.h"

#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/GameplayManager.h"
#include "game/interface/ButtonLook.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame::UI {

BoostButtonUI* BoostButtonUI::Create(engine::RectTransform* parent) {
    engine::Button* button = UiKit::TextButton(parent, "BoostButton", "bonus", "Boost", "Video");
    engine::RectTransform* rect = RectOf(button);
    // Right side, below the restart button.
    rect->Place({1.0f, 1.0f}, {-250, -560}, {460, 180});
    auto* offer = button->gameObject().AddComponent<BoostButtonUI>();
    if (const auto* look = button->GetComponent<ButtonLook>()) offer->_btnText = look->Caption.get();
    offer->Build(rect, button);
    // Called before the object is switched off, so that a reward for this placement is still heard
    // while the offer is hidden.
    offer->ListenWhileHidden();
    button->gameObject().SetActive(false);
    return offer;
}

void BoostButtonUI::OnEnable() {
    TimedOfferButton::OnEnable();
    // The language may have changed while the button was disabled and unsubscribed, so the caption
    // is renewed before listening again.
    RefreshCaption();
    _languageSubscription = engine::Services::Localization().SubscribeLanguageChanged([this] { RefreshCaption(); });
}

void BoostButtonUI::OnDisable() {
    TimedOfferButton::OnDisable();
    engine::Services::Localization().UnsubscribeLanguageChanged(_languageSubscription);
    _languageSubscription = 0;
}

void BoostButtonUI::ShowOffer() {
    // Clears a flag left from an earlier video before the base class shows the offer.
    VideoUnderWay() = false;
    RefreshCaption();
    TimedOfferButton::ShowOffer();
}

void BoostButtonUI::RefreshCaption() {
    auto& texts = engine::Services::Localization();
    if (engine::Text* t = _btnText.get())
        t->SetText("<color=white><size=40>" + texts.GetText("UI.BoostBtn.BtnCaption1") +
                   "<br><i><color=#FCFF36><size=55>" + texts.GetText("UI.BoostBtn.BtnCaption2"));
}

bool& BoostButtonUI::VideoUnderWay() const {
    static bool noMatch = false;
    // The caller gets a reference it can write through, so without a gameplay manager it needs a
    // lasting object to refer to.
    auto* gameplay = Managers::GameplayManager::Instance();
    return gameplay ? gameplay->BoostStarted : noMatch;
}

void BoostButtonUI::Apply() {
    // A video ends between the match's steps: the boost waits for the next input step.
    if (auto* gameplay = Managers::GameplayManager::Instance()) gameplay->Queue(Order::Boost());
}

}  // namespace Korvane::InGame::UI
