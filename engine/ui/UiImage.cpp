#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/ui/SpriteTable.h"

namespace engine {

void UiImage::Draw(const UiDrawArgs& a) {
    const int first = a.list.NextVertex();
    DrawUpright(a);
    a.list.RotateVertices(first, a.rect.center(), Rotation);
}

void UiImage::DrawUpright(const UiDrawArgs& a) {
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
            s->Draw(a.list, r, tint, Saturation);
        }
        return;
    }

    const float radius = CornerRadius * a.scale;
    const float thickness = Thickness * a.scale;
    const float edge = EdgeDepth * a.scale;
    if (ShadowColor.a > 0) {
        RectF sr = r;
        sr.x += ShadowOffset.x * a.scale;
        sr.y -= ShadowOffset.y * a.scale;
        sr.height += edge;  // the shadow falls from the edge too
        float soft = ShadowSoftness * a.scale;
        if (soft > 1) sr = ui::Inset(sr, -soft * 0.25f);
        ui::FillShape(a.list, Shape, sr, DrawColor(ShadowColor, a.alpha), radius + soft * 0.25f, thickness,
                      std::max(1.0f, soft));
    }
    if (edge > 0 && EdgeColor.a > 0) {
        RectF er = r;
        er.y += edge;
        ui::FillShape(a.list, Shape, er, DrawColor(EdgeColor, a.alpha), radius, thickness);
    }
    DrawFace(a, r, radius, thickness);
}

void UiImage::DrawFace(const UiDrawArgs& a, const RectF& r, float radius, float thickness) {
    const float border = BorderWidth * a.scale;
    if (border > 0 && (Shape == UiShape::Rect || Shape == UiShape::RoundedRect)) {
        // Fill inside the border only (half a pixel under it, so no seam shows), so a
        // see-through panel keeps its border colour pure.
        float inner = std::max(0.0f, radius - border);
        ui::FillShape(a.list, Shape, ui::Inset(r, std::max(0.0f, border - 0.5f)), DrawColor(color(), a.alpha), inner,
                      thickness);
        DrawGloss(a, ui::Inset(r, border), inner);
        ui::StrokeRoundedRect(a.list, r, Shape == UiShape::Rect ? 0 : radius, border, DrawColor(BorderColor, a.alpha));
        return;
    }
    ui::FillShape(a.list, Shape, r, DrawColor(color(), a.alpha), radius, thickness);
    DrawGloss(a, r, radius);
    if (border > 0) {
        // Round shapes: the border is a ring around the edge.
        float side = std::min(r.width, r.height);
        RectF sq{r.center().x - side * 0.5f, r.center().y - side * 0.5f, side, side};
        ui::FillShape(a.list, UiShape::Ring, sq, DrawColor(BorderColor, a.alpha), 0, border);
    }
}

void UiImage::DrawGloss(const UiDrawArgs& a, const RectF& r, float radius) {
    if (GlossColor.a <= 0 || r.width <= 0 || r.height <= 0) return;
    // On a solid face the sheen is drawn solid, already mixed with the face: a see-through
    // shape would show the seams between its triangles.
    Color gloss = GlossColor;
    if (color().a >= 0.999f) {
        gloss = Color::Lerp(color(), GlossColor.WithAlpha(1), GlossColor.a);
        gloss.a = 1;
    }
    const Color8 c = DrawColor(gloss, a.alpha);
    if (Shape == UiShape::Rect || Shape == UiShape::RoundedRect) {
        // A band along the top, inset a little, as light falling on a rounded face.
        float inset = std::min(r.height * 0.1f, 10.0f * a.scale);
        RectF g{r.x + inset, r.y + inset * 0.6f, r.width - 2 * inset, r.height * 0.42f};
        ui::FillShape(a.list, UiShape::RoundedRect, g, c, std::max(0.0f, std::min(radius - inset, g.height * 0.5f)));
    } else if (Shape == UiShape::Circle) {
        // A flattened disc over the upper half.
        float half = std::min(r.width, r.height) * 0.5f;
        Vec2 o = r.center() + Vec2{0, -half * 0.38f};
        Vec2 pts[24];
        for (int i = 0; i < 24; ++i) {
            float t = 2.0f * kPi * static_cast<float>(i) / 24.0f;
            pts[i] = o + Vec2{std::cos(t) * half * 0.68f, std::sin(t) * half * 0.42f};
        }
        ui::FillPolygon(a.list, pts, 24, c);
    }
}

}  // namespace engine
