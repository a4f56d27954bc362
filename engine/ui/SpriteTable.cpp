/*
 * Builds pictures from layers of simple shapes, keeps them by name and draws them into a rect.
 * Layer boxes and points are fractions of the sprite's area, and Draw paints the layers in list
 * order, so later ones cover earlier ones; Coin and Outlined rely on this. Outlined makes its
 * border by putting a grown copy of each layer behind the originals.
 */
#include "engine/ui/SpriteTable.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Saturate(Color c, float s) {
    if (s >= 1.0f) return c;
    // Mixes towards a weighted grey: pure red at s = 0.5 has grey 0.3 and becomes 0.65, 0.15,
    // 0.15.
    float grey = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
    return {grey + (c.r - grey) * s, grey + (c.g - grey) * s, grey + (c.b - grey) * s, c.a};
}
}  // namespace

Sprite Sprite::Coin(Color face, Color rim, bool whiteOutline) {
    Sprite s;
    float o = 0;
    if (whiteOutline) {
        s.layers.push_back({UiShape::Circle, {0, 0, 1, 1}, {1, 1, 1, 1}});
        o = 0.08f;
    }
    // Insets count from inside the outline: with o = 0.08, box(0.1) starts at 0.18 and is 0.64
    // wide, so the coin shrinks to leave the white border showing.
    auto box = [o](float inset) { return RectF{o + inset, o + inset, 1 - 2 * (o + inset), 1 - 2 * (o + inset)}; };
    s.layers.push_back({UiShape::Circle, box(0), rim});
    s.layers.push_back({UiShape::Circle, box(0.1f), face});
    s.layers.push_back({UiShape::Ring, box(0.22f), Darker(face, 0.82f), 0, 0.05f});
    s.layers.push_back({UiShape::Circle, {o + 0.27f, o + 0.22f, 0.16f, 0.16f}, {1, 1, 1, 0.75f}});
    return s;
}

namespace {
// A convex polygon grown by `by` with round corners (its sum with a disc).
std::vector<Vec2> GrowPolygon(const std::vector<Vec2>& pts, float by) {
    const std::size_t n = pts.size();
    if (n < 3) return pts;
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % n];
        area += a.x * b.y - a.y * b.x;
    }
    // The sign of the area tells the winding, so the normals point outwards whichever way the
    // points run.
    const float side = area >= 0 ? 1.0f : -1.0f;
    auto normal = [&](std::size_t i) {
        Vec2 d = (pts[(i + 1) % n] - pts[i]).Normalized();
        return Vec2{d.y, -d.x} * side;
    };
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 n0 = normal((i + n - 1) % n), n1 = normal(i);
        float a0 = std::atan2(n0.y, n0.x), a1 = std::atan2(n1.y, n1.x);
        float turn = a1 - a0;
        while (turn > kPi) turn -= 2 * kPi;
        while (turn < -kPi) turn += 2 * kPi;
        // A right angle gives 1.57 / 0.3, so 5 steps and 6 points; a square grows to 24 points.
        // The minimum of one step avoids a division by zero below.
        int steps = std::max(1, static_cast<int>(std::fabs(turn) / 0.3f));
        for (int s = 0; s <= steps; ++s) {
            float a = a0 + turn * static_cast<float>(s) / static_cast<float>(steps);
            out.push_back(pts[i] + Vec2{std::cos(a), std::sin(a)} * by);
        }
    }
    return out;
}

RectF Grow(const RectF& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }
}  // namespace

SpriteLayer SpriteLayer::Grown(float by, Color newColor) const {
    SpriteLayer g = *this;
    g.color = newColor;
    switch (shape) {
        case UiShape::Rect:
        case UiShape::RoundedRect: {
            float side = std::min(box.width, box.height);
            g.box = Grow(box, by);
            // radius is a share of the shorter side, so it becomes a length, grows and is turned
            // back: a 1 x 0.5 box with radius 0.2 grown by 0.05 has 0.15 over 0.6, a radius of
            // 0.25.
            float r = radius * side + by;
            g.shape = UiShape::RoundedRect;
            g.radius = r / std::min(g.box.width, g.box.height);
            break;
        }
        case UiShape::Circle: g.box = Grow(box, by); break;
        case UiShape::Ring:
            g.box = Grow(box, by);
            // Twice the growth, since the box carries the outer edge outwards and the inner edge
            // has to move in too.
            g.thickness = thickness + 2 * by;
            break;
        case UiShape::Star: g.box = Grow(box, by * 1.8f); break;
        case UiShape::Polygon: g.points = GrowPolygon(points, by); break;
        case UiShape::Line: g.thickness = thickness + 2 * by; break;
        case UiShape::Arc: {
            g.box = Grow(box, by);
            g.thickness = thickness + 2 * by;
            if (!roundEnds) {
                // Square ends reach past the band's ends by the width too.
                float mid = std::max(0.01f, std::min(box.width, box.height) * 0.5f - thickness * 0.5f);
                // Length over radius is an angle in radians: side 1, thickness 0.2 and by 0.04
                // give 0.04 / 0.4 = 0.1 at each end. A negative sweep is extended the other way.
                float extra = by / mid;
                g.start = start - (sweep >= 0 ? extra : -extra);
                g.sweep = sweep + (sweep >= 0 ? 2 * extra : -2 * extra);
            }
            break;
        }
    }
    return g;
}

Sprite Sprite::Outlined(float width, Color color) const {
    Sprite s = *this;
    s.layers.clear();
    // All grown copies come first, so the border of one layer cannot cover the face of another.
    for (const SpriteLayer& l : layers) s.layers.push_back(l.Grown(width, color));
    for (const SpriteLayer& l : layers) s.layers.push_back(l);
    return s;
}

Sprite Sprite::Single(UiShape shape, Color color, float radius, float thickness) {
    Sprite s;
    s.layers.push_back({shape, {0, 0, 1, 1}, color, radius, thickness});
    return s;
}

void Sprite::Draw(DrawList& list, const RectF& rect, Color tint, float saturation) const {
    if (rect.width <= 0 || rect.height <= 0) return;
    // Fit the sprite's aspect inside the rect, centred.
    float w = rect.width, h = rect.height;
    // A 200 x 100 rect with aspect 1 draws 100 x 100, shifted by 50 to stay centred; an aspect of
    // 0 or less fills the rect.
    if (aspect > 0) {
        if (w / h > aspect) w = h * aspect;
        else h = w / aspect;
    }
    RectF area{rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
    // Thicknesses scale with the shorter side of the whole area, but corner radii with the layer's
    // own shorter side.
    const float unit = std::min(w, h);
    std::vector<Vec2> pts;
    for (const SpriteLayer& l : layers) {
        RectF r{area.x + l.box.x * w, area.y + l.box.y * h, l.box.width * w, l.box.height * h};
        float side = std::min(r.width, r.height);
        // Greying comes before the tint, so the tint keeps its full colour on a desaturated
        // sprite.
        Color8 c = Color8::From(Multiply(Saturate(l.color, saturation), tint));
        switch (l.shape) {
            case UiShape::Polygon:
            case UiShape::Line:
                pts.clear();
                for (Vec2 p : l.points) pts.push_back({area.x + p.x * w, area.y + p.y * h});
                if (l.shape == UiShape::Polygon) ui::FillPolygon(list, pts.data(), static_cast<int>(pts.size()), c);
                else ui::StrokeLine(list, pts.data(), static_cast<int>(pts.size()), l.thickness * unit, c);
                break;
            case UiShape::Arc:
                ui::FillArc(list, r.center(), side * 0.5f, l.thickness * unit, l.start, l.sweep, c, l.roundEnds);
                break;
            case UiShape::Rect:
            case UiShape::RoundedRect:
                if (l.rotation != 0) {
                    ui::FillRotatedRect(list, r, l.rotation, l.shape == UiShape::Rect ? 0 : l.radius * side, c);
                    break;
                }
                [[fallthrough]];
            default: ui::FillShape(list, l.shape, r, c, l.radius * side, l.thickness * unit); break;
        }
    }
}

SpriteTable& SpriteTable::Instance() {
    static SpriteTable table;
    return table;
}

void SpriteTable::Register(std::string name, Sprite sprite) { _sprites[std::move(name)] = std::move(sprite); }

const Sprite* SpriteTable::Find(std::string_view name) const {
    // The returned pointer leads into the table, so it must not be used after Remove of that name.
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

void SpriteTable::Remove(std::string_view name) {
    auto it = _sprites.find(name);
    if (it != _sprites.end()) _sprites.erase(it);
}

}  // namespace engine
