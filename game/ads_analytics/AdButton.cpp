/*
 * Builds buttons whose usability follows whether a rewarded video is ready. Both factories pass
 * through Wire, which adds the loading mark and the component, and Initialize then takes over the
 * parts and makes the first check. From there Update counts a timer down and UpdateVisual asks the
 * ad manager, changing the look after the first check only when the answer has changed. Whether
 * the mark is shown doubles as the remembered answer, so it has to change together with the
 * colours, the spin and Interactable.
 */
#include "game/ads_analytics/AdButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/interface/ButtonLook.h"
#include "game/ads_analytics/AppLovinManager.h"
#include "game/ads_analytics/LoadingMark.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame::UI {

AdButton* AdButton::Create(engine::RectTransform* parent, std::string name, std::string_view style,
                           std::string_view labelKey) {
    return Wire(UiKit::Button(parent, std::move(name), style, labelKey, "Video"));
}

AdButton* AdButton::CreateWithText(engine::RectTransform* parent, std::string name, std::string_view style,
                                   std::string caption) {
    return Wire(UiKit::TextButton(parent, std::move(name), style, std::move(caption), "Video"));
}

// The button's object must have a RectTransform, which is used unchecked; a missing background or
// icon is tolerated here and in the later colour changes.
AdButton* AdButton::Wire(engine::Button* button) {
    engine::RectTransform* rect = button->gameObject().GetComponent<engine::RectTransform>();
    engine::UiImage* background = button->gameObject().GetComponent<engine::UiImage>();
    engine::UiImage* icon = nullptr;
    if (engine::Transform* t = button->transform().Find("Icon")) icon = t->gameObject().GetComponent<engine::UiImage>();
    // The mark sits where the video icon is, over it.
    engine::RectTransform* loading = rect->CreateChild("Loading");
    if (icon) {
        const auto* iconRect = icon->gameObject().GetComponent<engine::RectTransform>();
        loading->Place(iconRect->AnchorMin, iconRect->AnchoredPosition, iconRect->SizeDelta);
    } else {
        // Without an icon the mark is a 90 by 90 square anchored at 15% of the width and half the
        // height.
        loading->Place({0.15f, 0.5f}, {0, 0}, {90, 90});
    }
    loading->gameObject().AddComponent<UI::LoadingMark>()->SetColor({1, 1, 1, 1});
    auto* ad = button->gameObject().AddComponent<AdButton>();
    // A grey of the button's own brightness, so the caption still reads on it.
    ad->Initialize(background, {0.52f, 0.55f, 0.6f, 1}, icon, {1, 1, 1, 0.45f}, loading);
    return ad;
}

void AdButton::Initialize(engine::UiImage* buttonBackground, engine::Color disableColor, engine::UiImage* adIcon,
                          engine::Color disableAdIconColor, engine::RectTransform* loading) {
    _buttonBackground = buttonBackground;
    _disableColor = disableColor;
    _adIcon = adIcon;
    _disableAdIconColor = disableAdIconColor;
    _loading = loading;
    _button = GetComponent<engine::Button>();
    // Read before the first check can tint the background, or the grey would be kept as the colour
    // to restore.
    if (_buttonBackground) _buttonBackgroundColor = _buttonBackground->color();
    ShowLoading(false);
    _isEnabled = false;
    _initialized = true;
    _checked = false;
    // An OnEnable that came before this point returned at the _initialized test, so an active
    // button makes its first check here and an inactive one when it is enabled.
    if (isActiveAndEnabled()) UpdateVisual();
}

bool AdButton::LoadingShown() const { return _loading && _loading->gameObject().activeSelf(); }

void AdButton::ShowLoading(bool shown) {
    if (_loading) _loading->gameObject().SetActive(shown);
}

void AdButton::UpdateVisual() {
    if (!_initialized) return;
    // Restarted by every check, also one made from OnEnable, so the next poll is a full interval
    // away.
    _timer = CheckInterval;
    const auto* ads = Plumwick::AppLovin::AppLovinManager::Instance();
    const bool ready = ads && ads->IsRewardAdReady();
    // Initialize hides the mark, which by itself would look like "ready" already applied; this
    // lets the first ready answer past the early return below.
    const bool first = !_checked;
    _checked = true;
    if (!ready) {
        // The waiting look is already on, and going further would restart the spin at every poll.
        if (LoadingShown()) return;
        if (_loading) {
            // An earlier spin may have been killed at any angle, so the new one starts from zero.
            _loading->transform().SetLocalEulerAngles({0, 0, 0});
            // On the unscaled clock: the mark keeps turning on a frozen screen.
            _tween = engine::tween::LocalRotateEuler(_loading->transform(), {0, 0, -360}, SpinSeconds)
                         .SetEase(engine::Ease::Linear)
                         .SetLoops(-1)
                         .SetUpdate(true);
        }
        if (_adIcon) _adIcon->SetColor(_disableAdIconColor);
        ShowLoading(true);
        // A themed button greys itself when switched off; only a plain one is tinted here.
        if (_buttonBackground && !Themed()) _buttonBackground->SetColor(_disableColor);
        if (_button) _button->Interactable = false;
        _isEnabled = false;
        return;
    }
    if (!LoadingShown() && !first) return;
    ShowLoading(false);
    if (_buttonBackground && !Themed()) _buttonBackground->SetColor(_buttonBackgroundColor);
    if (_adIcon) _adIcon->SetColor({1, 1, 1, 1});
    if (_tween.IsActive()) _tween.Kill();
    if (_button) _button->Interactable = true;
    _isEnabled = true;
}

bool AdButton::Themed() const { return GetComponent<UI::ButtonLook>() != nullptr; }

void AdButton::OnEnable() { UpdateVisual(); }

void AdButton::Update() {
    if (!_initialized || engine::CanvasGroup::For(gameObject()).alpha <= 0.0f) return;
    // The unscaled frame time: readiness is still checked behind a frozen game.
    if (_timer > 0) _timer -= scene().time().unscaledDeltaTime;
    else UpdateVisual();
}

void AdButton::OnDestroy() {
    // The spin has no end of its own, so it is stopped together with the button.
    if (_tween.IsActive()) _tween.Kill();
}

}  // namespace Korvane::InGame::UI
