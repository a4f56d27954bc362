#pragma once
// Where an interface element sits: a rectangle placed inside its parent's rectangle by
// anchors, a pivot, an anchored position and a size delta, in the reference units of its
// canvas (a 1080 x 2340 portrait phone by default, see Canvas).
//
// Interface space has its origin at the bottom-left of the canvas and y pointing up, so
// "up by 20" is +20 on y; the canvas turns it into screen pixels (y down) when it draws.
//
//   anchors      fractions of the parent's rect: AnchorMin (0,0) and AnchorMax (1,1)
//                stretch over the whole parent; equal anchors pin a point of it
//   pivot        the point of this rect (fractions of its size) that the position moves
//                and that scaling keeps still
//   position     AnchoredPosition: the pivot's offset from the anchor reference point
//   size         SizeDelta: added to the span between the anchors (the whole size for
//                equal anchors)
//
// The transform's local scale (x, y) scales the rect and everything under it around the
// pivot, which is what show/hide animations and game pulses use. The hierarchy is the
// transform's: children of this object that carry a RectTransform are placed inside it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Canvas;
class Scene;

// A rectangle laid out in some space: `local` is relative to `origin`, and a point p of it
// sits at origin + p * scale in the space above.
struct RectPlacement {
    Vec2 origin;
    Vec2 scale{1, 1};
    RectF local;  // x, y: the minimum corner (bottom-left in interface space)

    Vec2 ToParent(Vec2 p) const { return {origin.x + p.x * scale.x, origin.y + p.y * scale.y}; }
    Vec2 FromParent(Vec2 p) const {
        return {scale.x != 0 ? (p.x - origin.x) / scale.x : 0.0f, scale.y != 0 ? (p.y - origin.y) / scale.y : 0.0f};
    }
    // The rect in the space above.
    RectF Outer() const;
};

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
public:
    Vec2 AnchorMin{0.5f, 0.5f};
    Vec2 AnchorMax{0.5f, 0.5f};
    Vec2 Pivot{0.5f, 0.5f};
    Vec2 AnchoredPosition{};
    Vec2 SizeDelta{100, 100};
    // Extra scale for interaction feedback (a pressed button shrinking a little), kept apart
    // from the transform's scale so it never fights the view and game animations.
    float FeedbackScale = 1.0f;

    // A new interface element: an object with a RectTransform under `parent` (or at the root).
    static RectTransform* Create(Scene& scene, std::string name, RectTransform* parent = nullptr);
    // A new child element (centred in this one, 100 x 100, until placed).
    RectTransform* CreateChild(std::string name);

    // The RectTransform of the parent object, if it has one.
    RectTransform* parentRect() const;
    // The root canvas above (or on) this element; nullptr when it is not under a canvas.
    Canvas* canvas() const;

    // This element's rect in its own space (the pivot at the origin).
    RectF Rect() const;
    Vec2 Size() const {
        RectF r = Rect();
        return {r.width, r.height};
    }
    // Placement in canvas space (reference units, y up), parents' scales included.
    RectPlacement CanvasPlacement() const;
    RectF CanvasRect() const { return CanvasPlacement().Outer(); }
    // The rect on the screen in pixels (y down), as it is drawn and touched.
    RectF ScreenRect() const;

    // --- setters that keep the other values meaningful --------------------------------
    void SetAnchors(Vec2 min, Vec2 max) {
        AnchorMin = min;
        AnchorMax = max;
    }
    // Fills the parent, inset by the given margins (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Pins a point of the parent (anchors equal) with a fixed size.
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
    // Offsets of the rect's corners from its anchor corners.
    Vec2 OffsetMin() const { return AnchoredPosition - Vec2{SizeDelta.x * Pivot.x, SizeDelta.y * Pivot.y}; }
    Vec2 OffsetMax() const { return AnchoredPosition + Vec2{SizeDelta.x * (1 - Pivot.x), SizeDelta.y * (1 - Pivot.y)}; }
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    // Sets the size along one axis to `size`, whatever the anchors are.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // Placement of a child inside a parent placed at `parent` (the layout rule above).
    static RectPlacement PlaceIn(const RectPlacement& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                 Vec2 anchoredPosition, Vec2 sizeDelta, Vec2 scale);
    // This element inside its parent's placement.
    RectPlacement PlaceIn(const RectPlacement& parent) const;
    // Size of this element's rect given the size of its parent's rect.
    Vec2 SizeIn(Vec2 parentSize) const;
    // Own scale: the transform's x and y times the feedback scale.
    Vec2 LocalScale2D() const;
};

}  // namespace engine
