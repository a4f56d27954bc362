/*
 * Builds tweens for a rect's position and size, for the alpha of a group or graphic, and for a
 * graphic's colour. Each function gives the shared tween builders a getter, a setter, the target
 * value and the duration. The lambdas hold a pointer to the component, so they read and write its
 * live value.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::tween {

// The getters and setters only touch the component the tween is bound to, which the tween
// never outlives.
Tween AnchorPos(RectTransform& r, Vec2 to, float duration) {
    RectTransform* p = &r;
    return To<Vec2>(
        r, [p] { return p->AnchoredPosition; }, [p](Vec2 v) { p->AnchoredPosition = v; }, to, duration);
}

// The setter writes x alone, so an AnchorPosY tween can run on the same rect at the same time
// without either undoing the other.
Tween AnchorPosX(RectTransform& r, float to, float duration) {
    RectTransform* p = &r;
    return Float(
        r, [p] { return p->AnchoredPosition.x; }, [p](float v) { p->AnchoredPosition.x = v; }, to, duration);
}

Tween AnchorPosY(RectTransform& r, float to, float duration) {
    RectTransform* p = &r;
    return Float(
        r, [p] { return p->AnchoredPosition.y; }, [p](float v) { p->AnchoredPosition.y = v; }, to, duration);
}

Tween SizeDelta(RectTransform& r, Vec2 to, float duration) {
    RectTransform* p = &r;
    return To<Vec2>(
        r, [p] { return p->SizeDelta; }, [p](Vec2 v) { p->SizeDelta = v; }, to, duration);
}

Tween Fade(CanvasGroup& g, float to, float duration) {
    CanvasGroup* p = &g;
    return Float(
        g, [p] { return p->Alpha(); }, [p](float v) { p->SetAlpha(v); }, to, duration);
}

Tween Fade(Graphic& g, float to, float duration) {
    Graphic* p = &g;
    return Float(
        g, [p] { return p->color().a; }, [p](float v) { p->SetAlpha(v); }, to, duration);
}

// Passes on the whole colour, alpha included, so it competes with a Fade running on the same
// graphic.
Tween ColorTo(Graphic& g, Color to, float duration) {
    Graphic* p = &g;
    return To<Color>(
        g, [p] { return p->color(); }, [p](Color c) { p->SetColor(c); }, to, duration);
}

}  // namespace engine::tween
