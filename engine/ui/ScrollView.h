#pragma once
// A window onto a larger content rect, scrolled by dragging, with inertia after release,
// clamped (or rubber-banded) to the content's edges, and clipped to its viewport.
//
// The content is normally a child of the viewport (by default the scroll view's own
// rect); dragging moves the content's AnchoredPosition. A drag that starts on a button
// inside the content becomes a scroll once the finger has moved past the drag threshold,
// and the button then does not click. The whole viewport takes touches, even where no
// picture is drawn.
//
// Velocities are in reference units per second; the movement runs on the unscaled clock,
// after the tweens of the frame, so code may also tween the content (snapping to a card).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiPointerTarget.h"

namespace engine {

class ScrollView : public Component, public UiPointerTarget {
public:
    enum class Movement : std::uint8_t { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> Content;
    Ref<RectTransform> Viewport;  // empty: the scroll view's own rect
    bool Horizontal = true;
    bool Vertical = true;
    Movement MovementType = Movement::Clamped;
    float Elasticity = 0.1f;  // seconds to spring back (Elastic)
    bool Inertia = true;
    float DecelerationRate = 0.135f;  // share of the speed left after one second
    bool ClipContent = true;
    UiEvent<Vec2> OnValueChanged;  // normalized position, after every move

    RectTransform* viewport() const;
    Vec2 velocity() const { return _velocity; }
    void SetVelocity(Vec2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _dragging; }

    // 0 at the left / bottom end of the content, 1 at the right / top end (per axis).
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);

    // Moves the content back inside the viewport at once (Clamped and Elastic).
    void ClampNow();
    // How far the content would have to move (in its parent's units) to sit inside the
    // viewport, if it were moved by `delta` first.
    Vec2 OutOfBoundsOffset(Vec2 delta = {}) const;

    // One step of the inertia and clamping; the scene calls it every frame.
    void Step(float unscaledDeltaTime);

    bool HandlesDrag() const override { return true; }
    bool AcceptsPointer() const override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        RectF view, content;
        Vec2 parentScale;
    };
    bool GetBounds(Bounds& b) const;
    void SetContentPosition(Vec2 p);

    Vec2 _velocity{};
    bool _dragging = false;
    Vec2 _pointerStart{};
    Vec2 _contentStart{};
    Vec2 _prevPosition{};
    bool _hasPrev = false;
};

}  // namespace engine
