#pragma once
// The root of an interface: a rect the size of the screen in reference units. Screens are
// authored for a 1080 x 2340 portrait phone; on another screen the canvas scales by
//   scale = (w / refW)^(1 - m) * (h / refH)^m      with m = MatchWidthOrHeight
// (0 keeps the width, 1 the height, between blends them), and its rect becomes
// screen size / scale, so anchored elements follow the real screen's shape.
//
// The canvas object carries a RectTransform too (made by Create); the canvas fixes it.
// Canvases nested under another canvas are ordinary elements; only root canvases scale.
// Root canvases draw by SortingOrder (higher on top), then in creation order.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Scene;

class Canvas : public Component {
public:
    static constexpr Vec2 kDefaultReference{1080, 2340};

    Vec2 ReferenceResolution = kDefaultReference;
    float MatchWidthOrHeight = 0.0f;
    int SortingOrder = 0;

    // An object with a Canvas and its RectTransform.
    static Canvas* Create(Scene& scene, std::string name);

    // Screen size in pixels; until set, the reference resolution (scale 1). The interface
    // system sets it every frame from the window.
    void SetScreenSize(Vec2 pixels) { _screenSize = pixels; }
    Vec2 ScreenSize() const;
    // Screen pixels per reference unit.
    float ScaleFactor() const;
    // The canvas rect in reference units.
    Vec2 Size() const;
    RectPlacement Placement() const;
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }

    // Canvas space (reference units, y up) to screen pixels (y down) and back.
    Vec2 CanvasToScreen(Vec2 p) const;
    RectF CanvasRectToScreen(const RectF& r) const;
    Vec2 ScreenToCanvas(Vec2 screen) const;

    // A root canvas is one with no RectTransform above it.
    bool IsRoot() const;

private:
    Vec2 _screenSize{};
};

}  // namespace engine
