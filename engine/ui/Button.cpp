/*
 * Turns pointer events into clicks and a small press animation. Down, move, up and cancel keep two
 * flags, whether a press is held and whether it is over the button, and pass the wanted scale to
 * ScaleTo, which owns the one tween running on the rect's FeedbackScale. A release over the button
 * goes through Click, the same gate that clicks from code use.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSoundController.h"

namespace engine {

bool Button::Click() {
    if (!IsInteractable()) return false;
    if (!ClickSound.empty()) UiSoundController::Play(ClickSound, ClickVolume);
    OnClick.Invoke();
    return true;
}

void Button::OnPointerDown(const PointerEventData&) {
    _pressed = _inside = true;
    ScaleTo(PressedScale, 0.06f, false);
}

void Button::OnPointerMove(const PointerEventData&, bool inside) {
    if (!_pressed || inside == _inside) return;
    _inside = inside;
    ScaleTo(inside ? PressedScale : 1.0f, 0.08f, false);
}

void Button::OnPointerUp(const PointerEventData&, bool inside) {
    bool click = _pressed && inside;
    _pressed = _inside = false;
    ScaleTo(1.0f, 0.2f, true);
    // Runs last, once the press is reset, so listeners see IsPressed() as false.
    if (click) Click();
}

void Button::OnPointerCancel() {
    _pressed = _inside = false;
    ScaleTo(1.0f, 0.12f, false);
}

void Button::OnDisable() {
    Selectable::OnDisable();
    // Killed before the reset below, or a running tween could write over it.
    _scaleTween.Kill();
    if (auto* r = GetComponent<RectTransform>()) r->FeedbackScale = 1.0f;
}

void Button::ScaleTo(float target, float duration, bool overshoot) {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    _scaleTween.Kill();
    if (rect->FeedbackScale == target) return;
    if (!isActiveAndEnabled()) {
        rect->FeedbackScale = target;
        return;
    }
    // Linked to the rect as well, so the raw pointer is never used after it is gone.
    _scaleTween =
        tween::Value(*this, rect->FeedbackScale, target, duration, [rect](float v) { rect->FeedbackScale = v; })
            .SetEase(overshoot ? Ease::OutBack : Ease::OutQuad)
            .SetUpdate(true)
            .SetLink(*rect);
}

}  // namespace engine
