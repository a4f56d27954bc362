/*
 * Works out one state from the interactable checks and the pointer flags, and shows it by an event
 * and a tint. ApplyStateTint asks state() afresh at each call, so a subclass just sets the flags
 * and need not announce a change.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return Interactable && isActiveAndEnabled() && CanvasGroup::For(gameObject()).interactable;
}

Selectable::State Selectable::state() const {
    // The order ranks the states: disabled beats a press, and a press whose finger slid off falls
    // back to highlighted or normal.
    if (!IsInteractable()) return State::Disabled;
    if (_pressed && _inside) return State::Pressed;
    if (_hovered) return State::Highlighted;
    return State::Normal;
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = TargetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::ApplyStateTint() {
    const State now = state();
    if (!_stateShown || now != _shownState) {
        _stateShown = true;
        _shownState = now;
        OnStateChanged.Invoke(now);
    }
    if (!TintTarget) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    switch (now) {
        case State::Normal: g->SetStateTint(NormalColor); break;
        case State::Highlighted: g->SetStateTint(HighlightedColor); break;
        case State::Pressed: g->SetStateTint(PressedColor); break;
        case State::Disabled: g->SetStateTint(DisabledColor); break;
    }
}

void Selectable::OnDisable() {
    _pressed = _inside = _hovered = false;
    // Makes the next ApplyStateTint report the state even if it has not changed.
    _stateShown = false;
    if (TintTarget)
        if (Graphic* g = targetGraphic()) g->SetStateTint(NormalColor);
}

}  // namespace engine
