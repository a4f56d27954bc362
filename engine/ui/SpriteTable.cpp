#include "engine/ui/SpriteTable.h"

#include <algorithm>

namespace engine {

namespace {
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
}  // namespace

Sprite Sprite::Coin(Color face, Color rim, bool whiteOutline) {
    Sprite s;
    float o = 0;
    if (whiteOutline) {
        s.layers.push_back({UiShape::Circle, {0, 0, 1, 1}, {1, 1, 1, 1}});
        o = 0.08f;
    }
    auto box = [o](float inset) { return RectF{o + inset, o + inset, 1 - 2 * (o + inset), 1 - 2 * (o + inset)}; };
    s.layers.push_back({UiShape::Circle, box(0), rim});
    s.layers.push_back({UiShape::Circle, box(0.1f), face});
    s.layers.push_back({UiShape::Ring, box(0.22f), Darker(face, 0.82f), 0, 0.05f});
    s.layers.push_back({UiShape::Circle, {o + 0.27f, o + 0.22f, 0.16f, 0.16f}, {1, 1, 1, 0.75f}});
    return s;
}

Sprite Sprite::Single(UiShape shape, Color color, float radius, float thickness) {
    Sprite s;
    s.layers.push_back({shape, {0, 0, 1, 1}, color, radius, thickness});
    return s;
}

void Sprite::Draw(DrawList& list, const RectF& rect, Color tint) const {
    if (rect.width <= 0 || rect.height <= 0) return;
    // Fit the sprite's aspect inside the rect, centred.
    float w = rect.width, h = rect.height;
    if (aspect > 0) {
        if (w / h > aspect) w = h * aspect;
        else h = w / aspect;
    }
    RectF area{rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
    for (const SpriteLayer& l : layers) {
        RectF r{area.x + l.box.x * w, area.y + l.box.y * h, l.box.width * w, l.box.height * h};
        float side = std::min(r.width, r.height);
        ui::FillShape(list, l.shape, r, Color8::From(Multiply(l.color, tint)), l.radius * side,
                      l.thickness * std::min(w, h));
    }
}

SpriteTable& SpriteTable::Instance() {
    static SpriteTable table;
    return table;
}

void SpriteTable::Register(std::string name, Sprite sprite) { _sprites[std::move(name)] = std::move(sprite); }

const Sprite* SpriteTable::Find(std::string_view name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

void SpriteTable::Remove(std::string_view name) {
    auto it = _sprites.find(name);
    if (it != _sprites.end()) _sprites.erase(it);
}

}  // namespace engine
