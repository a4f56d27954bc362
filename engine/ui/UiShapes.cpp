#include "engine/ui/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {

RectF Inset(const RectF& r, float inset) {
    float w = std::max(0.0f, r.width - 2 * inset), h = std::max(0.0f, r.height - 2 * inset);
    return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

namespace {

void Star(DrawList& list, Vec2 c, float outer, Color8 color) {
    // Classic proportions: the inner points at 0.382 of the tips, the top tip straight up.
    const float inner = outer * 0.382f;
    Vec2 tips[5], valleys[5];
    for (int i = 0; i < 5; ++i) {
        float a = -kPi * 0.5f + static_cast<float>(i) * 2.0f * kPi / 5.0f;
        float b = a + kPi / 5.0f;
        tips[i] = c + Vec2{std::cos(a), std::sin(a)} * outer;
        valleys[i] = c + Vec2{std::cos(b), std::sin(b)} * inner;
    }
    list.AddConvexPolygon(valleys, 5, color, 0.0f);
    for (int i = 0; i < 5; ++i) {
        Vec2 tri[3] = {valleys[(i + 4) % 5], tips[i], valleys[i]};
        list.AddConvexPolygon(tri, 3, color, 1.0f);
    }
}

}  // namespace

void FillShape(DrawList& list, UiShape shape, const RectF& r, Color8 color, float radius, float thickness) {
    if (color.a == 0 || r.width <= 0 || r.height <= 0) return;
    const Vec2 c = r.center();
    const float half = std::min(r.width, r.height) * 0.5f;
    switch (shape) {
        case UiShape::Rect: list.AddRect(r, color); break;
        case UiShape::RoundedRect: list.AddRoundedRect(r, radius, color); break;
        case UiShape::Circle: list.AddCircle(c, half, color); break;
        case UiShape::Ring: list.AddRing(c, half, std::clamp(thickness, 0.5f, half), color); break;
        case UiShape::Star: Star(list, c, half, color); break;
    }
}

void StrokeRoundedRect(DrawList& list, const RectF& r, float radius, float width, Color8 color) {
    if (color.a == 0 || width <= 0 || r.width <= 0 || r.height <= 0) return;
    // The band's centre line runs half a width inside the outline.
    RectF m = Inset(r, width * 0.5f);
    radius = std::clamp(radius - width * 0.5f, 0.0f, std::min(m.width, m.height) * 0.5f);
    std::vector<Vec2> pts;
    if (radius < 0.5f) {
        pts = {{m.x, m.y}, {m.xMax(), m.y}, {m.xMax(), m.yMax()}, {m.x, m.yMax()}};
    } else {
        int steps = std::clamp(static_cast<int>(radius * 0.5f), 3, 16);
        const Vec2 centers[4] = {{m.xMax() - radius, m.y + radius}, {m.xMax() - radius, m.yMax() - radius},
                                 {m.x + radius, m.yMax() - radius}, {m.x + radius, m.y + radius}};
        for (int k = 0; k < 4; ++k) {
            float start = -kPi * 0.5f + static_cast<float>(k) * kPi * 0.5f;
            for (int s = 0; s <= steps; ++s) {
                float a = start + (kPi * 0.5f) * static_cast<float>(s) / static_cast<float>(steps);
                pts.push_back(centers[k] + Vec2{std::cos(a), std::sin(a)} * radius);
            }
        }
    }
    list.AddPolyline(pts, width, color, true);
}

}  // namespace engine::ui
