#pragma once
// Tweens of interface values, in the manner of engine/tween/Tweens.h: an element's anchored
// position and size, a canvas group's alpha and a graphic's colour. They die with the
// component they animate.
//
//   engine::tween::AnchorPos(*content, {-410.0f * k, 0}, 0.2f).SetEase(engine::Ease::InSine);
//   engine::tween::Fade(*group, 1.0f, 0.5f);
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

namespace tween {

Tween AnchorPos(RectTransform& rect, Vec2 to, float duration);
Tween AnchorPosX(RectTransform& rect, float to, float duration);
Tween AnchorPosY(RectTransform& rect, float to, float duration);
Tween SizeDelta(RectTransform& rect, Vec2 to, float duration);
Tween Fade(CanvasGroup& group, float to, float duration);
Tween Fade(Graphic& graphic, float to, float duration);
Tween ColorTo(Graphic& graphic, Color to, float duration);

}  // namespace tween
}  // namespace engine
