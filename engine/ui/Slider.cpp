/*
 * Keeps a value within a range and shows it through the anchors of a fill and a handle. Values
 * from code and from the pointer pass through Clean before they are stored. SetFromPointer first
 * turns a position into a fraction of the bar and then goes the way of SetValue, so dragging
 * notifies listeners just as code does.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float Slider::Clean(float v) const {
    float lo = std::min(MinValue, MaxValue), hi = std::max(MinValue, MaxValue);
    // std::clamp lets NaN through, so NaN and the infinities become the lower bound first.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (WholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float value) {
    float v = Clean(value);
    bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    if (changed) OnValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Clean(value);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (MaxValue == MinValue) return 0;
    // Also works for a reversed range: 7 between MinValue 10 and MaxValue 0 gives -3 / -10 = 0.3.
    return std::clamp((_value - MinValue) / (MaxValue - MinValue), 0.0f, 1.0f);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    auto set = [axis](Vec2& v, float value) { (axis ? v.y : v.x) = value; };
    // At t = 0.3 a reversed fill spans 0.7 to 1 and the handle sits at 0.7; the other axis keeps
    // its anchors.
    if (RectTransform* fill = FillRect.get()) {
        Vec2 mn = fill->AnchorMin, mx = fill->AnchorMax;
        set(mn, reverse ? 1 - t : 0);
        set(mx, reverse ? 1 : t);
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = HandleRect.get()) {
        Vec2 mn = handle->AnchorMin, mx = handle->AnchorMax;
        float at = reverse ? 1 - t : t;
        set(mn, at);
        set(mx, at);
        handle->SetAnchors(mn, mx);
    }
}

void Slider::SetFromPointer(Vec2 canvasPosition) {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    RectF r = rect->CanvasRect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    float t = vertical ? (r.height > 0 ? (canvasPosition.y - r.y) / r.height : 0)
                       : (r.width > 0 ? (canvasPosition.x - r.x) / r.width : 0);
    t = std::clamp(t, 0.0f, 1.0f);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    _pressed = _inside = true;
    SetFromPointer(e.canvasPosition);
}

void Slider::OnPointerMove(const PointerEventData& e, bool) {
    // The inside flag is ignored, so a drag that leaves the bar goes on setting the value.
    if (_pressed) SetFromPointer(e.canvasPosition);
}

}  // namespace engine
