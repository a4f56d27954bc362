#pragma once
// Lays the active children of an element out in a row, left to right: padding inside the
// element, spacing between children, the row (and each child in the row's height) placed
// by ChildAlignment. Children keep their own sizes unless the layout controls them (then
// they take their preferred sizes, see LayoutElement) and leftover width can be shared out
// (ForceExpandWidth). With FitContentWidth the element itself grows or shrinks to the row,
// which is what a scrolled strip of cards needs.
//
// Children are given top-left anchors; their pivots are kept. The interface system lays
// rows out every frame before drawing and before routing touches; Rebuild() does it now.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float Left = 0, Right = 0, Top = 0, Bottom = 0;
};

class HorizontalLayout : public Component {
public:
    RectOffset Padding;
    float Spacing = 0;
    TextAnchor ChildAlignment = TextAnchor::UpperLeft;
    bool ControlChildWidth = false;
    bool ControlChildHeight = false;
    bool ForceExpandWidth = false;
    bool ForceExpandHeight = false;
    bool FitContentWidth = false;

    void Rebuild();
    // Width the row needs: padding, the children's widths and the spacing between them.
    float PreferredWidth() const;

private:
    struct Child {
        RectTransform* rect;
        float width, height;
    };
    void Collect(std::vector<Child>& out) const;
};

}  // namespace engine
