/*
 * Places child rects in a row by writing their anchors, size and position. Collect picks the
 * children that take part and settles each one's width and height; PreferredWidth only sums them,
 * while Rebuild also resizes the element if asked, shares out spare width and writes the results
 * back to the children.
 */
#include "engine/ui/HorizontalLayout.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void HorizontalLayout::Collect(std::vector<Child>& out) const {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    Vec2 size = self->Size();
    for (Transform* t : transform().children()) {
        GameObject& go = t->gameObject();
        if (!go.activeSelf() || go.IsDestroying()) continue;
        RectTransform* r = go.GetComponent<RectTransform>();
        if (!r) continue;
        LayoutElement* le = go.GetComponent<LayoutElement>();
        if (le && le->enabled() && le->IgnoreLayout) continue;
        Vec2 current = r->SizeIn(size);
        Vec2 preferred = current;
        if (const Text* text = go.GetComponent<Text>()) {
            Vec2 p = text->PreferredSize();
            preferred = p;
        }
        // Applied after the text size, so a set value wins, one axis at a time: a PreferredWidth
        // of 200 still leaves the height to the text.
        if (le && le->enabled()) {
            if (le->PreferredWidth >= 0) preferred.x = le->PreferredWidth;
            if (le->PreferredHeight >= 0) preferred.y = le->PreferredHeight;
        }
        out.push_back({r, ControlChildWidth ? preferred.x : current.x, ControlChildHeight ? preferred.y : current.y});
    }
}

float HorizontalLayout::PreferredWidth() const {
    std::vector<Child> children;
    Collect(children);
    float w = Padding.Left + Padding.Right;
    for (const Child& c : children) w += c.width;
    if (children.size() > 1) w += Spacing * static_cast<float>(children.size() - 1);
    return w;
}

void HorizontalLayout::Rebuild() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    std::vector<Child> children;
    Collect(children);
    float total = Padding.Left + Padding.Right;
    for (const Child& c : children) total += c.width;
    if (children.size() > 1) total += Spacing * static_cast<float>(children.size() - 1);
    // Must come before the size is read below, so alignment and sharing work with the fitted
    // width.
    if (FitContentWidth) self->SetSizeWithCurrentAnchors(RectAxis::Horizontal, total);

    const Vec2 size = self->Size();
    // The alignment is read as a 3 by 3 grid, row by row: value 5 gives column 2 and row 1, so
    // alignX is 1 and alignY is 0.5.
    const int col = static_cast<int>(ChildAlignment) % 3, row = static_cast<int>(ChildAlignment) / 3;
    const float alignX = 0.5f * static_cast<float>(col), alignY = 0.5f * static_cast<float>(row);
    const float innerHeight = std::max(0.0f, size.y - Padding.Top - Padding.Bottom);
    float extra = size.x - total;
    // An element 400 wide with a row of 300 and 4 children gives each a share of 25. A row that is
    // too wide gets no share and starts at the left padding.
    float share = ForceExpandWidth && extra > 0 && !children.empty() ? extra / static_cast<float>(children.size()) : 0;
    // Without sharing, the whole row moves by the alignment.
    float x = Padding.Left + (share > 0 ? 0.0f : std::max(0.0f, extra) * alignX);

    for (const Child& c : children) {
        float slot = c.width + share;
        float w = ControlChildWidth ? slot : c.width;
        float h = ControlChildHeight && ForceExpandHeight ? innerHeight : c.height;
        float cx = x + (slot - w) * alignX;                   // from the left edge
        float cy = Padding.Top + (innerHeight - h) * alignY;  // from the top edge, downwards
        RectTransform* r = c.rect;
        r->AnchorMin = r->AnchorMax = {0, 1};
        r->SizeDelta = {w, h};
        // Turns the child's top-left corner into its pivot position, with y negated because it
        // points up from a top anchor. With cy = 10, h = 40 and a pivot y of 0.5, y becomes -30.
        r->AnchoredPosition = {cx + w * r->Pivot.x, -(cy + h * (1 - r->Pivot.y))};
        x += slot + Spacing;
    }
}

}  // namespace engine
