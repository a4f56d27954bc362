#pragma once
// A piece of interface that shows and hides: a panel, a button, a counter. Showing
// activates its object and plays the show animation (fade in while growing from a little
// smaller, with a slight overshoot); hiding plays the reverse and deactivates the object at
// the end. Either can be instant. A hide during a show (or the other way round) turns back
// from wherever the animation is.
//
// The animation drives a CanvasGroup on the same object (added when first needed) and the
// transform's scale; while hiding, and while hidden, the view lets touches through. A
// view that stays active when hidden (DeactivateWhenHidden off) rests at alpha 0.
// Animations run on the unscaled clock, so panels still open while the game is frozen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class CanvasGroup;

class UiView : public Component {
public:
    enum class Animation : std::uint8_t { FadeAndScale, Fade, Scale, None };

    Animation animation = Animation::FadeAndScale;
    float ShowDuration = 0.25f;
    float HideDuration = 0.18f;
    float HiddenScale = 0.85f;      // scale the view grows from and shrinks to
    Ease ShowEase = Ease::OutBack;  // of the scale; the fade is linear
    Ease HideEase = Ease::InQuad;
    bool DeactivateWhenHidden = true;

    // Called when a show or hide has finished (at once for instant ones).
    UiEvent<> OnShown;
    UiEvent<> OnHidden;

    void Show(bool animated = true);
    void Hide(bool animated = true);
    void ShowInstant() { Show(false); }
    void HideInstant() { Hide(false); }

    // Shown or showing. Before the first Show or Hide, whether the object is active.
    bool IsShown() const;
    bool IsAnimating() const { return _tween.IsActive(); }

private:
    enum class State : std::uint8_t { Unknown, Shown, Showing, Hidden, Hiding };
    CanvasGroup& Group();
    void Resolve();
    void Apply(float progress);  // 0 hidden .. 1 shown, eases applied
    void Finish(bool shown);
    bool Fades() const { return animation == Animation::FadeAndScale || animation == Animation::Fade; }
    bool Scales() const { return animation == Animation::FadeAndScale || animation == Animation::Scale; }

    State _state = State::Unknown;
    Tween _tween;
    Vec3 _baseScale{1, 1, 1};  // the scale at rest, restored when an animation ends
    float _progress = 1;       // where the animation stands, 0 hidden .. 1 shown
};

}  // namespace engine
