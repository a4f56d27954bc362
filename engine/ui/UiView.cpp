/*
 * Shows and hides a view as a small state machine over a progress from 0 (hidden) to 1 (shown).
 * Show and Hide settle the starting state through Resolve, set the group's input flags, then
 * either call Finish at once or start a tween that feeds Apply and ends in Finish. Turning back
 * midway kills the running tween and goes on from the current progress. The resting scale is read
 * only at rest, since in between the transform may hold an animated one.
 */
#include "engine/ui/UiView.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

CanvasGroup& UiView::Group() {
    CanvasGroup* g = GetComponent<CanvasGroup>();
    if (!g) g = gameObject().AddComponent<CanvasGroup>();
    return *g;
}

void UiView::Resolve() {
    if (_state != State::Unknown) return;
    bool shown = gameObject().activeSelf();
    _state = shown ? State::Shown : State::Hidden;
    _progress = shown ? 1.0f : 0.0f;
    _baseScale = transform().localScale();
}

bool UiView::IsShown() const {
    if (_state == State::Unknown) return gameObject().activeSelf();
    return _state == State::Shown || _state == State::Showing;
}

void UiView::Apply(float t) {
    _progress = t;
    if (Fades()) Group().SetAlpha(t);
    if (Scales()) {
        // The ease runs over the leg being played: hidden -> shown, or shown -> hidden.
        float e = _state == State::Showing ? EaseValue(ShowEase, t) : 1.0f - EaseValue(HideEase, 1.0f - t);
        // Hiding with InQuad at t 0.5, e is 1 - 0.25 = 0.75 and the factor 0.85 + 0.15 * 0.75 =
        // 0.9625.
        transform().SetLocalScale(_baseScale * (HiddenScale + (1.0f - HiddenScale) * e));
    }
}

void UiView::Finish(bool shown) {
    _state = shown ? State::Shown : State::Hidden;
    _progress = shown ? 1.0f : 0.0f;
    CanvasGroup& g = Group();
    transform().SetLocalScale(_baseScale);
    if (shown) {
        g.SetAlpha(1.0f);
        OnShown.Invoke();
        return;
    }
    if (DeactivateWhenHidden) {
        g.SetAlpha(1.0f);  // the resting look; the next show starts from its own hidden look
        gameObject().SetActive(false);
    } else {
        g.SetAlpha(0.0f);
    }
    OnHidden.Invoke();
}

void UiView::Show(bool animated) {
    Resolve();
    if (_state == State::Shown) return;
    if (_state == State::Showing) {
        if (!animated) {
            _tween.Kill();
            Finish(true);
        }
        return;
    }
    if (_state == State::Hidden) {
        _baseScale = transform().localScale();
        _progress = 0.0f;
    }
    _tween.Kill();
    CanvasGroup& g = Group();
    g.Interactable = true;
    g.BlocksRaycasts = true;
    if (!Fades()) g.SetAlpha(1.0f);
    _state = State::Showing;
    gameObject().SetActive(true);
    if (!animated || animation == Animation::None || ShowDuration <= 0) {
        Finish(true);
        return;
    }
    // Sets the starting look right away: a deactivating hide left alpha 1 and full scale, which
    // could otherwise flash up before the first tween step.
    Apply(_progress);
    // The time shrinks with the way left: turned back at progress 0.4, a 0.25 s show takes 0.15 s.
    _tween = tween::Value(*this, _progress, 1.0f, ShowDuration * (1.0f - _progress), [this](float v) { Apply(v); })
                 .SetEase(Ease::Linear)
                 .SetUpdate(true)
                 .OnComplete([this] { Finish(true); });
}

void UiView::Hide(bool animated) {
    Resolve();
    if (_state == State::Hidden) {
        // An object activated from outside while the view was hidden is switched off again,
        // without a second OnHidden.
        if (DeactivateWhenHidden && gameObject().activeSelf()) gameObject().SetActive(false);
        return;
    }
    if (_state == State::Hiding) {
        if (!animated) {
            _tween.Kill();
            Finish(false);
        }
        return;
    }
    if (_state == State::Shown) {
        _baseScale = transform().localScale();
        _progress = 1.0f;
    }
    _tween.Kill();
    CanvasGroup& g = Group();
    g.Interactable = false;
    g.BlocksRaycasts = false;
    _state = State::Hiding;
    if (!animated || animation == Animation::None || HideDuration <= 0 || !gameObject().activeInHierarchy()) {
        Finish(false);
        return;
    }
    _tween = tween::Value(*this, _progress, 0.0f, HideDuration * _progress, [this](float v) { Apply(v); })
                 .SetEase(Ease::Linear)
                 .SetUpdate(true)
                 .OnComplete([this] { Finish(false); });
}

}  // namespace engine
