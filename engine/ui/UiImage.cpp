#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/ui/SpriteTable.h"

namespace engine {

void UiImage::Draw(const UiDrawArgs& a) {
    RectF r = a.rect;
    if (Fill != FillMethod::None) {
        float f = std::clamp(FillAmount, 0.0f, 1.0f);
        if (Fill == FillMethod::Horizontal) r.width *= f;
        else {
            r.y += r.height * (1 - f);  // from the bottom: screen y grows downwards
            r.height *= f;
        }
    }
    if (r.width <= 0 || r.height <= 0) return;

    if (!_sprite.empty()) {
        if (const Sprite* s = SpriteTable::Instance().Find(_sprite)) {
            engine::Color tint = color();
            tint.r *= stateTint().r;
            tint.g *= stateTint().g;
            tint.b *= stateTint().b;
            tint.a *= stateTint().a * a.alpha;
            s->Draw(a.list, r, tint);
        }
        return;
    }

    const float radius = CornerRadius * a.scale;
    const float thickness = Thickness * a.scale;
    if (ShadowColor.a > 0) {
        RectF sr = r;
        sr.x += ShadowOffset.x * a.scale;
        sr.y -= ShadowOffset.y * a.scale;
        ui::FillShape(a.list, Shape, sr, DrawColor(ShadowColor, a.alpha), radius, thickness);
    }
    const float border = BorderWidth * a.scale;
    if (border > 0 && (Shape == UiShape::Rect || Shape == UiShape::RoundedRect)) {
        // Fill inside the border only (half a pixel under it, so no seam shows), so a
        // see-through panel keeps its border colour pure.
        float inner = std::max(0.0f, radius - border);
        ui::FillShape(a.list, Shape, ui::Inset(r, std::max(0.0f, border - 0.5f)), DrawColor(color(), a.alpha), inner, thickness);
        ui::StrokeRoundedRect(a.list, r, Shape == UiShape::Rect ? 0 : radius, border, DrawColor(BorderColor, a.alpha));
        return;
    }
    ui::FillShape(a.list, Shape, r, DrawColor(color(), a.alpha), radius, thickness);
    if (border > 0) {
        // Round shapes: the border is a ring around the edge.
        float side = std::min(r.width, r.height);
        RectF sq{r.center().x - side * 0.5f, r.center().y - side * 0.5f, side, side};
        ui::FillShape(a.list, UiShape::Ring, sq, DrawColor(BorderColor, a.alpha), 0, border);
    }
}

}  // namespace engine
