/*
 * Derives one uniform scale from the screen size and the reference size, and uses it for the
 * canvas rect and for conversion between canvas units and screen pixels. Nothing is cached, so a
 * changed screen size or reference shows in the next call.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Canvas* Canvas::Create(Scene& scene, std::string name) {
    GameObject* go = scene.CreateObject(std::move(name));
    go->AddComponent<RectTransform>();
    return go->AddComponent<Canvas>();
}

Vec2 Canvas::ScreenSize() const {
    if (_screenSize.x > 0 && _screenSize.y > 0) return _screenSize;
    return ReferenceResolution;
}

float Canvas::ScaleFactor() const {
    Vec2 screen = ScreenSize();
    if (ReferenceResolution.x <= 0 || ReferenceResolution.y <= 0) return 1.0f;
    // Blended in log space so that m = 0.5 sits halfway between the two scales by ratio.
    float m = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    // With the width doubled, the height unchanged and m = 0.5, lw is 1 and lh is 0, so the scale
    // is 2^0.5, about 1.41.
    float lw = std::log2(screen.x / ReferenceResolution.x);
    float lh = std::log2(screen.y / ReferenceResolution.y);
    return std::exp2(lw + (lh - lw) * m);
}

Vec2 Canvas::Size() const {
    float s = ScaleFactor();
    Vec2 screen = ScreenSize();
    return s > 0 ? screen / s : screen;
}

RectPlacement Canvas::Placement() const {
    Vec2 size = Size();
    RectPlacement p;
    p.origin = size * 0.5f;
    // Centred on the origin, so the rect spans 0 to size in canvas space.
    p.local = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    return p;
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    float s = ScaleFactor();
    return {p.x * s, ScreenSize().y - p.y * s};
}

RectF Canvas::CanvasRectToScreen(const RectF& r) const {
    float s = ScaleFactor();
    // Flipping y makes the rect's top edge the smallest y on screen, hence yMax and not y.
    return {r.x * s, ScreenSize().y - r.yMax() * s, r.width * s, r.height * s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    float s = ScaleFactor();
    if (s <= 0) return screen;
    return {screen.x / s, (ScreenSize().y - screen.y) / s};
}

bool Canvas::IsRoot() const {
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (p->gameObject().GetComponent<RectTransform>()) return false;
    return true;
}

}  // namespace engine
