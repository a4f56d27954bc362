/*
 * Turns shape parameters in screen pixels into primitives appended to the caller's draw list.
 * Simple shapes go straight to the list's own rect, circle and ring calls; stars, turned rects,
 * arcs and outlines first have their points computed here and then go out as convex polygons or
 * polylines. Nothing is kept between calls, so the order of calls matters only as paint order. The
 * public drawing functions return early on zero alpha or an empty size, before any division or
 * clamp that depends on it.
 */
#include "engine/ui/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {

// An inset too large for a side collapses it onto the centre: width 10 with inset 8 gives width 0
// at x + 5. A negative inset grows the rect, which UiImage uses to spread soft shadows.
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
        // Screen y grows downwards, so minus a quarter turn points up. Tips follow every 72
        // degrees, and valley i lies 36 degrees after tip i.
        float a = -kPi * 0.5f + static_cast<float>(i) * 2.0f * kPi / 5.0f;
        float b = a + kPi / 5.0f;
        tips[i] = c + Vec2{std::cos(a), std::sin(a)} * outer;
        valleys[i] = c + Vec2{std::cos(b), std::sin(b)} * inner;
    }
    // The pentagon's sides all lie inside the star, so it gets no soft fringe; the tip triangles
    // carry the fringe of the visible outline.
    list.AddConvexPolygon(valleys, 5, color, 0.0f);
    for (int i = 0; i < 5; ++i) {
        // Tip i stands between valley i - 1 and valley i; adding 4 modulo 5 steps back by one
        // without going negative, so tip 0 uses valley 4.
        Vec2 tri[3] = {valleys[(i + 4) % 5], tips[i], valleys[i]};
        list.AddConvexPolygon(tri, 3, color, 1.0f);
    }
}

}  // namespace

void FillShape(DrawList& list, UiShape shape, const RectF& r, Color8 color, float radius, float thickness,
               float feather) {
    if (color.a == 0 || r.width <= 0 || r.height <= 0) return;
    const Vec2 c = r.center();
    const float half = std::min(r.width, r.height) * 0.5f;
    switch (shape) {
        case UiShape::Rect:
            // AddRect is given no feather, so a blurred rect goes through the rounded path with
            // radius 0.
            if (feather > 1.0f) list.AddRoundedRect(r, 0, color, feather);
            else list.AddRect(r, color);
            break;
        case UiShape::RoundedRect: list.AddRoundedRect(r, radius, color, feather); break;
        case UiShape::Circle: list.AddCircle(c, half, color, 0, feather); break;
        case UiShape::Ring: list.AddRing(c, half, std::clamp(thickness, 0.5f, half), color, 0, feather); break;
        // Stars ignore radius, thickness and feather; their fringe stays at one pixel.
        case UiShape::Star: Star(list, c, half, color); break;
        case UiShape::Polygon:
        case UiShape::Line:
        case UiShape::Arc: break;
    }
}

void FillRotatedRect(DrawList& list, const RectF& r, float angle, float radius, Color8 color) {
    if (color.a == 0 || r.width <= 0 || r.height <= 0) return;
    // Beyond half the shorter side the corner arcs would cross and the outline would stop being
    // convex.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    std::vector<Vec2> pts;
    if (radius < 0.5f) {
        pts = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    } else {
        // Segments per corner grow with the radius: 5 gives 3, 20 gives 10, 40 is capped at 16.
        int steps = std::clamp(static_cast<int>(radius * 0.5f), 3, 16);
        // Top right, bottom right, bottom left, top left: this order must match the start angles
        // below, which advance a quarter turn per corner from straight up.
        const Vec2 centers[4] = {{r.xMax() - radius, r.y + radius},
                                 {r.xMax() - radius, r.yMax() - radius},
                                 {r.x + radius, r.yMax() - radius},
                                 {r.x + radius, r.y + radius}};
        for (int k = 0; k < 4; ++k) {
            float start = -kPi * 0.5f + static_cast<float>(k) * kPi * 0.5f;
            for (int s = 0; s <= steps; ++s) {
                float a = start + (kPi * 0.5f) * static_cast<float>(s) / static_cast<float>(steps);
                pts.push_back(centers[k] + Vec2{std::cos(a), std::sin(a)} * radius);
            }
        }
    }
    const Vec2 c = r.center();
    const float cs = std::cos(angle), sn = std::sin(angle);
    for (Vec2& p : pts) {
        Vec2 d = p - c;
        p = c + Vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    }
    list.AddConvexPolygon(pts.data(), static_cast<int>(pts.size()), color, 1.0f);
}

void FillPolygon(DrawList& list, const Vec2* points, int count, Color8 color) {
    if (color.a == 0 || count < 3) return;
    list.AddConvexPolygon(points, count, color, 1.0f);
}

void StrokeLine(DrawList& list, const Vec2* points, int count, float width, Color8 color, bool closed) {
    if (color.a == 0 || count < 1 || width <= 0) return;
    // Segment by segment with a disc at every point: no mitre spikes at sharp turns.
    const int segs = closed ? count : count - 1;
    // A closed line has one more segment, which the modulo leads back to the first point. A single
    // open point has no segments and leaves just its disc.
    for (int i = 0; i < segs; ++i) {
        Vec2 seg[2] = {points[i], points[(i + 1) % count]};
        list.AddPolyline(seg, 2, width, color, false, 1.0f);
    }
    for (int i = 0; i < count; ++i) list.AddCircle(points[i], width * 0.5f, color, 0, 1.0f);
}

void FillArc(DrawList& list, Vec2 center, float radius, float thickness, float start, float sweep, Color8 color,
             bool roundEnds) {
    if (color.a == 0 || radius <= 0 || thickness <= 0 || sweep == 0) return;
    thickness = std::min(thickness, radius);
    const float mid = radius - thickness * 0.5f;
    // About one step per 4 pixels of arc: half a turn at mid radius 45 is 141 pixels long and gets
    // 35 steps. The absolute value lets negative sweeps count alike.
    const int steps = std::clamp(static_cast<int>(std::fabs(sweep) * mid * 0.25f), 6, 96);
    std::vector<Vec2> pts;
    pts.reserve(static_cast<std::size_t>(steps) + 1);
    for (int s = 0; s <= steps; ++s) {
        float a = start + sweep * static_cast<float>(s) / static_cast<float>(steps);
        pts.push_back(center + Vec2{std::cos(a), std::sin(a)} * mid);
    }
    list.AddPolyline(pts, thickness, color, false, 1.0f);
    // The discs reach half a thickness past both ends, so the arc looks longer than its sweep.
    if (roundEnds) {
        list.AddCircle(pts.front(), thickness * 0.5f, color, 0, 1.0f);
        list.AddCircle(pts.back(), thickness * 0.5f, color, 0, 1.0f);
    }
}

void StrokeRoundedRect(DrawList& list, const RectF& r, float radius, float width, Color8 color) {
    if (color.a == 0 || width <= 0 || r.width <= 0 || r.height <= 0) return;
    // The band's centre line runs half a width inside the outline.
    RectF m = Inset(r, width * 0.5f);
    // Moves the radius to the centre line: 20 with width 6 becomes 17, so the band's outer edge
    // still turns at 20.
    radius = std::clamp(radius - width * 0.5f, 0.0f, std::min(m.width, m.height) * 0.5f);
    std::vector<Vec2> pts;
    if (radius < 0.5f) {
        pts = {{m.x, m.y}, {m.xMax(), m.y}, {m.xMax(), m.yMax()}, {m.x, m.yMax()}};
    } else {
        int steps = std::clamp(static_cast<int>(radius * 0.5f), 3, 16);
        const Vec2 centers[4] = {{m.xMax() - radius, m.y + radius},
                                 {m.xMax() - radius, m.yMax() - radius},
                                 {m.x + radius, m.yMax() - radius},
                                 {m.x + radius, m.y + radius}};
        for (int k = 0; k < 4; ++k) {
            float start = -kPi * 0.5f + static_cast<float>(k) * kPi * 0.5f;
            for (int s = 0; s <= steps; ++s) {
                float a = start + (kPi * 0.5f) * static_cast<float>(s) / static_cast<float>(steps);
                pts.push_back(centers[k] + Vec2{std::cos(a), std::sin(a)} * radius);
            }
        }
    }
    // A pill's straight sides have no length: drop the repeated points, whose joins would
    // stick out as spikes.
    std::vector<Vec2> path;
    // For a 100 by 20 rect with radius 10 and width 4, the centre line is 96 by 16 with radius 8,
    // so both right-hand arc centres coincide and one arc ends where the next starts. The back is
    // also checked against the front, because the closed polyline joins those two itself.
    for (Vec2 p : pts)
        if (path.empty() || (p - path.back()).Length() > 0.01f) path.push_back(p);
    while (path.size() > 2 && (path.back() - path.front()).Length() <= 0.01f) path.pop_back();
    list.AddPolyline(path, width, color, true);
}

}  // namespace engine::ui
