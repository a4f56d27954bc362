#include "engine/render/WorldLabel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMetrics.h"

namespace engine {

void WorldLabel::OnEnable() { scene().System<WorldLabelRegistry>().Add(this); }
void WorldLabel::OnDisable() { scene().System<WorldLabelRegistry>().Remove(this); }

void WorldLabelRegistry::Add(WorldLabel* label) {
    if (std::find(_labels.begin(), _labels.end(), label) == _labels.end()) _labels.push_back(label);
}

void WorldLabelRegistry::Remove(WorldLabel* label) { std::erase(_labels, label); }

float WorldLabelRenderer::ScaleFor(const Camera& camera) {
    return std::min(static_cast<float>(camera.pixelWidth()) / kReference.x,
                    static_cast<float>(camera.pixelHeight()) / kReference.y);
}

WorldLabelPlacement WorldLabelRenderer::Place(const WorldLabel& label, const Camera& camera) {
    WorldLabelPlacement p;
    const Vec3 screen = camera.WorldToScreenPoint(label.transform().position());
    p.Scale = ScaleFor(camera);
    p.Depth = screen.z;
    p.Anchor = Vec2{screen.x, screen.y} + label.Offset * p.Scale;
    p.FontPixels = label.FontSize * p.Scale;

    const Vec2 text = label.Text.empty() ? Vec2{} : TextMetrics::Measure(label.Text, p.FontPixels, label.Bold);
    const float lineHeight = TextMetrics::LineHeight(p.FontPixels);
    const bool card = label.BackgroundColor.a > 0;
    const float width = std::max(label.MinWidth * p.Scale, text.x + (card ? 2.0f * label.Padding.x * p.Scale : 0.0f));
    const float height = std::max(text.y, lineHeight) + (card ? 2.0f * label.Padding.y * p.Scale : 0.0f);
    p.Card = {p.Anchor.x - width * 0.5f, p.Anchor.y - height * 0.5f, width, height};
    if (label.ShowBar) {
        const float barHeight = label.BarHeight * p.Scale;
        p.Bar = {p.Card.x, p.Card.yMax() + label.BarGap * p.Scale, width, barHeight};
    }
    const bool inRange = screen.z >= camera.nearClipPlane && screen.z <= camera.farClipPlane;
    const bool hasContent = !label.Text.empty() || card || label.ShowBar;
    p.Visible = inRange && hasContent && label.Alpha > 0.0f;
    return p;
}

namespace {

Color8 Faded(Color c, float alpha) { return Color8::From(c.WithAlpha(c.a * std::clamp(alpha, 0.0f, 1.0f))); }

void DrawOne(const WorldLabel& label, const WorldLabelPlacement& p, DrawList& out) {
    const float a = label.Alpha;
    const float radius = std::min(label.CornerRadius * p.Scale, p.Card.height * 0.5f);
    if (label.BackgroundColor.a > 0) {
        if (label.BackgroundRim.a > 0 && label.RimWidth > 0) {
            const float rim = label.RimWidth * p.Scale;
            const RectF outer{p.Card.x - rim, p.Card.y - rim, p.Card.width + 2 * rim, p.Card.height + 2 * rim};
            out.AddRoundedRect(outer, radius + rim, Faded(label.BackgroundRim, a));
        }
        out.AddRoundedRect(p.Card, radius, Faded(label.BackgroundColor, a));
    }
    if (label.ShowBar && p.Bar.width > 0) {
        const float barRadius = p.Bar.height * 0.5f;
        out.AddRoundedRect(p.Bar, barRadius, Faded(label.BarBackColor, a));
        const float fill = std::clamp(label.BarFill, 0.0f, 1.0f);
        if (fill > 0) {
            RectF filled = p.Bar;
            filled.width = std::max(p.Bar.height, p.Bar.width * fill);
            out.AddRoundedRect(filled, barRadius, Faded(label.BarColor, a));
        }
    }
    if (!label.Text.empty()) {
        TextItem item;
        item.text = label.Text;
        item.position = p.Card.center();
        item.pixelSize = p.FontPixels;
        item.color = Faded(label.TextColor, a);
        item.anchor = TextAnchor::MiddleCenter;
        item.bold = label.Bold;
        item.outlineWidth = label.OutlineWidth * p.Scale;
        item.outlineColor = Faded(label.OutlineColor, a);
        out.AddText(std::move(item));
    }
}

}  // namespace

int WorldLabelRenderer::Draw(Scene& scene, DrawList& out) {
    const Camera* camera = Camera::Main(scene);
    return camera ? Draw(scene, *camera, out) : 0;
}

int WorldLabelRenderer::Draw(Scene& scene, const Camera& camera, DrawList& out) {
    const WorldLabelRegistry* registry = scene.FindSystem<WorldLabelRegistry>();
    if (!registry) return 0;
    struct Entry {
        const WorldLabel* label;
        WorldLabelPlacement placement;
    };
    std::vector<Entry> entries;
    entries.reserve(registry->labels().size());
    for (const WorldLabel* label : registry->labels()) {
        if (!label->isActiveAndEnabled()) continue;
        WorldLabelPlacement p = Place(*label, camera);
        if (p.Visible) entries.push_back({label, p});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        if (x.placement.Depth != y.placement.Depth) return x.placement.Depth > y.placement.Depth;
        return x.label->SortingOrder < y.label->SortingOrder;
    });
    for (const Entry& e : entries) DrawOne(*e.label, e.placement, out);
    return static_cast<int>(entries.size());
}

}  // namespace engine
