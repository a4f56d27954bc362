/*
 * Resolves anchors, pivot, position and size delta into actual rectangles. Sizes and placements
 * are worked out on demand by recursing up through parentRect until a root canvas, or an element
 * with no parent rect, ends the walk; PlaceIn then applies the layout rule at each level on the
 * way down. The setters go the other way and solve for the stored fields that give a wanted rect.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectF RectPlacement::Outer() const {
    Vec2 a = ToParent({local.x, local.y});
    Vec2 b = ToParent({local.xMax(), local.yMax()});
    // A negative scale swaps the two corners, so the minimum and the absolute difference keep the
    // width and height from going negative.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

RectTransform* RectTransform::Create(Scene& scene, std::string name, RectTransform* parent) {
    GameObject* go = scene.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::CreateChild(std::string name) { return Create(scene(), std::move(name), this); }

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // Keeps going after a match, so the topmost canvas wins. The walk ends at the first parent
    // without a RectTransform.
    for (const RectTransform* r = this; r; r = r->parentRect())
        if (Canvas* c = r->GetComponent<Canvas>()) found = c;
    return found;
}

Vec2 RectTransform::LocalScale2D() const {
    Vec3 s = transform().localScale();
    return {s.x * FeedbackScale, s.y * FeedbackScale};
}

RectPlacement RectTransform::PlaceIn(const RectPlacement& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                     Vec2 anchoredPosition, Vec2 sizeDelta, Vec2 scale) {
    const RectF& pr = parent.local;
    Vec2 aMin{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    Vec2 aMax{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    Vec2 span = aMax - aMin;
    Vec2 size = span + sizeDelta;
    // For a parent 200 wide centred on its origin, anchors 0 to 1, a size delta of -20 and a pivot
    // of 0.5, the span is 200, the size 180 and the pivot lands at -100 + 100 = 0.
    Vec2 pivotPos = aMin + Vec2{span.x * pivot.x, span.y * pivot.y} + anchoredPosition;
    RectPlacement out;
    out.origin = parent.ToParent(pivotPos);
    out.scale = {parent.scale.x * scale.x, parent.scale.y * scale.y};
    // Kept unscaled; the scale travels separately in out.scale and so reaches the children too.
    out.local = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    return out;
}

RectPlacement RectTransform::PlaceIn(const RectPlacement& parent) const {
    return PlaceIn(parent, AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta, LocalScale2D());
}

Vec2 RectTransform::SizeIn(Vec2 parentSize) const {
    return {(AnchorMax.x - AnchorMin.x) * parentSize.x + SizeDelta.x,
            (AnchorMax.y - AnchorMin.y) * parentSize.y + SizeDelta.y};
}

RectPlacement RectTransform::CanvasPlacement() const {
    // A root canvas ignores its own anchors and scale, since the screen alone decides its rect.
    if (Canvas* c = GetComponent<Canvas>(); c && c->IsRoot()) return c->Placement();
    RectPlacement parent;  // outside any canvas: a point at the origin
    parent.local = {};
    if (RectTransform* p = parentRect()) parent = p->CanvasPlacement();
    return PlaceIn(parent);
}

RectF RectTransform::Rect() const {
    if (Canvas* c = GetComponent<Canvas>(); c && c->IsRoot()) return c->Placement().local;
    // Without a parent rect the anchors span nothing, so the size is just SizeDelta. Scale plays
    // no part here.
    Vec2 parentSize{};
    if (RectTransform* p = parentRect()) parentSize = p->Size();
    Vec2 size = SizeIn(parentSize);
    return {-size.x * Pivot.x, -size.y * Pivot.y, size.x, size.y};
}

RectF RectTransform::ScreenRect() const {
    RectF r = CanvasRect();
    if (Canvas* c = canvas()) return c->CanvasRectToScreen(r);
    return r;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    AnchorMin = {0, 0};
    AnchorMax = {1, 1};
    // Margins point inwards but offsets are measured from the upper right anchor corner, hence the
    // minus signs on right and top.
    SetOffsets({left, bottom}, {-right, -top});
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    AnchorMin = AnchorMax = anchor;
    Pivot = pivot;
    AnchoredPosition = position;
    SizeDelta = size;
}

void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    // Set before the position, which is derived from it and from the current pivot. Offsets of 10
    // and -20 give a size delta of -30 and, with a pivot of 0.5, a position of -5.
    SizeDelta = offsetMax - offsetMin;
    AnchoredPosition = offsetMin + Vec2{SizeDelta.x * Pivot.x, SizeDelta.y * Pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Vec2 parentSize{};
    if (RectTransform* p = parentRect()) parentSize = p->Size();
    // SizeIn solved for SizeDelta: a size of 300 across a full stretch in a parent 500 wide needs
    // -200.
    if (axis == RectAxis::Horizontal) SizeDelta.x = size - (AnchorMax.x - AnchorMin.x) * parentSize.x;
    else SizeDelta.y = size - (AnchorMax.y - AnchorMin.y) * parentSize.y;
}

}  // namespace engine
