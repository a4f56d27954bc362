/*
 * Moves a content rect inside a view rect by changing its AnchoredPosition. GetBounds measures
 * both in canvas space, and OutOfBoundsOffset turns a gap at an edge into a correction in the
 * content parent's units, which dragging, ClampNow and Step apply. During a drag the pointer
 * places the content and Step just measures its speed; after release Step spends that speed
 * through inertia, spring or clamp. Moves made here go through SetContentPosition, which holds
 * locked axes still and tells listeners.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayout.h"

namespace engine {
namespace {

// Spring back towards the target with critical damping (the usual smooth-damp step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for positive x, so a long frame cannot make
    // the spring blow up.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step went past the target from either side; it then lands exactly there and
    // stops, so the spring does not swing.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// Pulling past the edge moves the content less and less.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result nears viewSize but stays below it, and keeps the sign of the pull: 100 past the
    // edge of a 500 view gives (1 - 1 / 1.11) * 500, about 49.5.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

float Axis(const Vec2& v, int a) { return a ? v.y : v.x; }
float& Axis(Vec2& v, int a) { return a ? v.y : v.x; }

}  // namespace

RectTransform* ScrollView::viewport() const {
    if (RectTransform* v = Viewport.get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollView::AcceptsPointer() const {
    return isActiveAndEnabled() && Content && CanvasGroup::For(gameObject()).interactable;
}

bool ScrollView::GetBounds(Bounds& b) const {
    RectTransform* content = Content.get();
    RectTransform* view = viewport();
    if (!content || !view) return false;
    // A row of cards sizes the content: lay it out first, or the bounds are last frame's.
    if (HorizontalLayout* row = content->GetComponent<HorizontalLayout>(); row && row->enabled()) row->Rebuild();
    b.view = view->CanvasRect();
    b.content = content->CanvasRect();
    b.parentScale = {1, 1};
    if (RectTransform* p = content->parentRect()) b.parentScale = p->CanvasPlacement().scale;
    return true;
}

Vec2 ScrollView::OutOfBoundsOffset(Vec2 delta) const {
    Bounds b;
    if (!GetBounds(b) || MovementType == Movement::Unrestricted) return {};
    Vec2 offset{};
    const RectTransform* content = Content.get();
    for (int a = 0; a < 2; ++a) {
        if (!(a ? Vertical : Horizontal)) continue;
        float scale = Axis(b.parentScale, a);
        if (scale == 0) continue;
        float vMin = a ? b.view.y : b.view.x, vMax = a ? b.view.yMax() : b.view.xMax();
        float cMin = (a ? b.content.y : b.content.x) + Axis(delta, a) * scale;
        float cMax = (a ? b.content.yMax() : b.content.xMax()) + Axis(delta, a) * scale;
        // Content smaller than the view: it may sit anywhere its pivot allows inside it.
        float excess = (vMax - vMin) - (cMax - cMin);
        if (excess > 0) {
            // Padding by the pivot makes the span as long as the view, so one resting place is
            // left: 300 of content in a 500 view has an excess of 200 and, with pivot 0.5, rests
            // 100 from each edge.
            float pivot = Axis(content->Pivot, a);
            cMin -= excess * pivot;
            cMax += excess * (1 - pivot);
        }
        float o = 0;
        if (cMin > vMin) o = vMin - cMin;
        else if (cMax < vMax) o = vMax - cMax;
        Axis(offset, a) = o / scale;
    }
    return offset;
}

void ScrollView::SetContentPosition(Vec2 p) {
    RectTransform* content = Content.get();
    if (!content) return;
    if (!Horizontal) p.x = content->AnchoredPosition.x;
    if (!Vertical) p.y = content->AnchoredPosition.y;
    if (p == content->AnchoredPosition) return;
    content->AnchoredPosition = p;
    OnValueChanged.Invoke(NormalizedPosition());
}

void ScrollView::ClampNow() {
    if (MovementType == Movement::Unrestricted || !Content) return;
    Vec2 o = OutOfBoundsOffset();
    if (o.x != 0 || o.y != 0) SetContentPosition(Content->AnchoredPosition + o);
}

Vec2 ScrollView::NormalizedPosition() const {
    Bounds b;
    if (!GetBounds(b)) return {};
    Vec2 out{};
    for (int a = 0; a < 2; ++a) {
        float vMin = a ? b.view.y : b.view.x, vSize = a ? b.view.height : b.view.width;
        float cMin = a ? b.content.y : b.content.x, cSize = a ? b.content.height : b.content.width;
        float range = cSize - vSize;
        // A view from 0 to 500 over content from -350 to 850 has a range of 700 and gives 350 /
        // 700 = 0.5. Content pulled past an edge gives values outside 0 to 1.
        Axis(out, a) = range > 0 ? (vMin - cMin) / range : 0.0f;
    }
    return out;
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    Bounds b;
    if (!GetBounds(b)) return;
    Vec2 p = Content->AnchoredPosition;
    for (int a = 0; a < 2; ++a) {
        float vMin = a ? b.view.y : b.view.x, vSize = a ? b.view.height : b.view.width;
        float cMin = a ? b.content.y : b.content.x, cSize = a ? b.content.height : b.content.width;
        float range = cSize - vSize;
        float scale = Axis(b.parentScale, a);
        if (range <= 0 || scale == 0) continue;
        float wantMin = vMin - Axis(position, a) * range;
        Axis(p, a) += (wantMin - cMin) / scale;
    }
    SetContentPosition(p);
}

void ScrollView::OnBeginDrag(const PointerEventData& e) {
    if (!Content) return;
    _dragging = true;
    _velocity = {};
    // OnDrag works from these two starting points and not from the last event, so the content
    // meets the finger again after it was held back at an edge.
    _pointerStart = e.canvasPosition;
    _contentStart = Content->AnchoredPosition;
}

void ScrollView::OnDrag(const PointerEventData& e) {
    RectTransform* content = Content.get();
    if (!_dragging || !content) return;
    Vec2 scale{1, 1};
    if (RectTransform* p = content->parentRect()) scale = p->CanvasPlacement().scale;
    Vec2 moved = e.canvasPosition - _pointerStart;
    Vec2 local{scale.x != 0 ? moved.x / scale.x : 0, scale.y != 0 ? moved.y / scale.y : 0};
    Vec2 target = _contentStart + local;
    Vec2 offset = OutOfBoundsOffset(target - content->AnchoredPosition);
    if (MovementType == Movement::Clamped) {
        target += offset;
    } else if (MovementType == Movement::Elastic) {
        Bounds b;
        if (GetBounds(b)) {
            // Adding the offset puts the content on the edge, and taking off the rubber delta lets
            // part of the pull back in: 100 past the edge of a 500 view ends up 49.5 past it.
            if (offset.x != 0)
                target.x = target.x + offset.x - RubberDelta(offset.x, b.view.width / std::max(1e-6f, scale.x));
            if (offset.y != 0)
                target.y = target.y + offset.y - RubberDelta(offset.y, b.view.height / std::max(1e-6f, scale.y));
        }
    }
    SetContentPosition(target);
}

void ScrollView::OnEndDrag(const PointerEventData&) { _dragging = false; }

void ScrollView::OnDisable() {
    _dragging = false;
    _velocity = {};
    // Without this the first drag step after enabling would read the jump from an old position as
    // speed.
    _hasPrev = false;
}

void ScrollView::LateUpdate() { Step(scene().time().unscaledDeltaTime); }

void ScrollView::Step(float dt) {
    RectTransform* content = Content.get();
    // dt divides the movement below, so a stopped clock must leave here.
    if (!content || dt <= 0) return;
    Vec2 pos = content->AnchoredPosition;
    if (!_dragging) {
        Vec2 offset = OutOfBoundsOffset();
        for (int a = 0; a < 2; ++a) {
            if (!(a ? Vertical : Horizontal)) {
                Axis(_velocity, a) = 0;
                continue;
            }
            float& v = Axis(_velocity, a);
            if (MovementType == Movement::Elastic && Axis(offset, a) != 0) {
                float p = Axis(pos, a);
                Axis(pos, a) = SmoothDamp(p, p + Axis(offset, a), v, Elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (Inertia) {
                // Raising to dt makes the decay independent of the frame rate: with 0.135, a speed
                // of 300 is down to 40.5 after one second, however many steps that took.
                v *= std::pow(DecelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(pos, a) += v * dt;
            } else {
                v = 0;
            }
        }
        if (MovementType == Movement::Clamped) {
            Vec2 o = OutOfBoundsOffset(pos - content->AnchoredPosition);
            pos += o;
            if (o.x != 0) _velocity.x = 0;
            if (o.y != 0) _velocity.y = 0;
        }
        SetContentPosition(pos);
    } else if (Inertia && _hasPrev) {
        // While dragging, the speed follows the finger, smoothed over a few frames.
        Vec2 now = (pos - _prevPosition) / dt;
        // Holding the finger still feeds in zeros, so the speed fades before release. A 0.02 s
        // frame moves 0.2 of the way to the new speed; the cap stops a long frame from
        // overshooting it.
        _velocity = Vec2::Lerp(_velocity, now, std::min(1.0f, dt * 10));
    }
    _prevPosition = content->AnchoredPosition;
    _hasPrev = true;
}

}  // namespace engine
