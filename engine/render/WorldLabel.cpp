/*
 * Turns the enabled labels into placements in output pixels and draws the visible ones into a
 * DrawList, back to front. Labels enter and leave the scene's registry as they are enabled and
 * disabled; Draw walks that registry, has Place project and lay out each label, sorts the results
 * and passes them to DrawOne. Place draws nothing, so a layout can be read on its own. DrawOne
 * paints from the finished placement and takes colours and the remaining lengths from the label.
 */
#include "engine/render/WorldLabel.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMetrics.h"

namespace engine {

void WorldLabel::OnEnable() { scene().System<WorldLabelRegistry>().Add(this); }
void WorldLabel::OnDisable() { scene().System<WorldLabelRegistry>().Remove(this); }

// A label already listed keeps its place; a second entry would draw it twice.
void WorldLabelRegistry::Add(WorldLabel* label) {
    if (std::find(_labels.begin(), _labels.end(), label) == _labels.end()) _labels.push_back(label);
}

void WorldLabelRegistry::Remove(WorldLabel* label) { std::erase(_labels, label); }

// The smaller ratio makes the reference screen fit inside the output: 540 x 2340 gives min(0.5, 1)
// = 0.5.
float WorldLabelRenderer::ScaleFor(const Camera& camera) {
    return std::min(static_cast<float>(camera.pixelWidth()) / kReference.x,
                    static_cast<float>(camera.pixelHeight()) / kReference.y);
}

WorldLabelPlacement WorldLabelRenderer::Place(const WorldLabel& label, const Camera& camera) {
    WorldLabelPlacement p;
    const Vec3 screen = camera.WorldToScreenPoint(label.transform().position());
    p.Scale = ScaleFor(camera);
    p.Depth = screen.z;
    // The projection is in output pixels and Offset in reference pixels, so Offset is scaled
    // before the two are added: at scale 0.5 a y offset of -40 lifts the anchor 20 pixels.
    p.Anchor = Vec2{screen.x, screen.y} + label.Offset * p.Scale;
    p.FontPixels = label.FontSize * p.Scale;

    // Measured at the scaled font size, so the result is in output pixels and must not be scaled
    // again below. Empty text counts as zero wide, while the line height still gives the box one
    // line of height.
    const Vec2 text = label.Text.empty() ? Vec2{} : TextMetrics::Measure(label.Text, p.FontPixels, label.Bold);
    const float lineHeight = TextMetrics::LineHeight(p.FontPixels);
    const bool card = label.BackgroundColor.a > 0;
    const bool marked = label.Mark != WorldLabel::MarkShape::None && label.MarkSize > 0;
    const float markSize = marked ? label.MarkSize * p.Scale : 0.0f;
    // The gap counts only when there is text to keep apart from the mark. At scale 1 a mark of 24,
    // a gap of 8 and text 60 wide make a content of 92, and padding of 16 a side makes the card
    // 124 wide. The block then starts 46 left of the anchor and the text centre falls 16 right of
    // it.
    const float markRoom = marked ? markSize + (text.x > 0 ? label.MarkGap * p.Scale : 0.0f) : 0.0f;
    const float content = markRoom + text.x;
    const float width = std::max(label.MinWidth * p.Scale, content + (card ? 2.0f * label.Padding.x * p.Scale : 0.0f));
    const float height = std::max({text.y, lineHeight, markSize}) + (card ? 2.0f * label.Padding.y * p.Scale : 0.0f);
    p.Card = {p.Anchor.x - width * 0.5f, p.Anchor.y - height * 0.5f, width, height};
    // Mark and text sit side by side as one block in the middle of the card.
    const float left = p.Anchor.x - content * 0.5f;
    p.TextCenter = {left + markRoom + text.x * 0.5f, p.Anchor.y};
    if (marked) p.Mark = {left, p.Anchor.y - markSize * 0.5f, markSize, markSize};
    // The bar takes its left edge and width from Card even when no background is drawn, and Card
    // does not grow to include it.
    if (label.ShowBar) {
        const float barHeight = label.BarHeight * p.Scale;
        p.Bar = {p.Card.x, p.Card.yMax() + label.BarGap * p.Scale, width, barHeight};
    }
    // Both clip planes count as in range. A NaN depth fails these comparisons, which keeps it out
    // of the sort in Draw, where it would break the ordering.
    const bool inRange = screen.z >= camera.nearClipPlane && screen.z <= camera.farClipPlane;
    const bool hasContent = !label.Text.empty() || card || label.ShowBar || marked;
    p.Visible = inRange && hasContent && label.Alpha > 0.0f;
    return p;
}

namespace {

// With the label's alpha clamped it can fade a colour but not strengthen it: 0.45 becomes 0.225 at
// alpha 0.5 and stays 0.45 at alpha 2.
Color8 Faded(Color c, float alpha) { return Color8::From(c.WithAlpha(c.a * std::clamp(alpha, 0.0f, 1.0f))); }

// The shape inside `box`: its outline first (the same shape grown by the rim), then the fill.
void DrawMark(const WorldLabel& label, const RectF& box, float alpha, DrawList& out) {
    using Shape = WorldLabel::MarkShape;
    const Vec2 c = box.center();
    const float rim = std::max(1.0f, box.width * 0.14f);
    const Color8 ink = Faded(label.MarkRim, alpha);
    const Color8 fill = Faded(label.MarkColor, alpha);
    auto polygon = [&](std::initializer_list<Vec2> unit, float half) {
        // Unit points around the centre; the outline is the same polygon grown by the rim.
        for (int pass = 0; pass < 2; ++pass) {
            const float r = pass == 0 ? half + rim : half;
            // Room for four corners, the most a shape below passes; a shape with more needs a
            // larger array.
            Vec2 pts[4];
            int n = 0;
            for (Vec2 u : unit) pts[n++] = c + u * r;
            out.AddConvexPolygon(pts, n, pass == 0 ? ink : fill, 1.0f);
        }
    };
    // The rim comes out of the half width so that a circle and its outline just fill the box: a 24
    // pixel box has a rim of 3.36 and a fill radius of 8.64, together 12.
    const float half = box.width * 0.5f - rim;
    switch (label.Mark) {
        case Shape::Circle:
            out.AddCircle(c, half + rim, ink);
            out.AddCircle(c, half, fill);
            break;
        case Shape::Ring: {
            const float band = half * 0.32f;
            out.AddRing(c, half + rim, band + 2.0f * rim, ink);
            out.AddRing(c, half, band, fill);
            break;
        }
        case Shape::Square: polygon({{-0.82f, -0.82f}, {0.82f, -0.82f}, {0.82f, 0.82f}, {-0.82f, 0.82f}}, half); break;
        case Shape::Diamond: polygon({{0, -1.1f}, {1.1f, 0}, {0, 1.1f}, {-1.1f, 0}}, half); break;
        // An upward triangle whose centre of area is the box's centre.
        case Shape::Triangle: polygon({{0, -1.25f}, {1.15f, 0.75f}, {-1.15f, 0.75f}}, half); break;
        case Shape::None: break;
    }
}

void DrawOne(const WorldLabel& label, const WorldLabelPlacement& p, DrawList& out) {
    const float a = label.Alpha;
    const float radius = std::min(label.CornerRadius * p.Scale, p.Card.height * 0.5f);
    if (label.BackgroundColor.a > 0) {
        if (label.BackgroundRim.a > 0 && label.RimWidth > 0) {
            const float rim = label.RimWidth * p.Scale;
            const RectF outer{p.Card.x - rim, p.Card.y - rim, p.Card.width + 2 * rim, p.Card.height + 2 * rim};
            // The rim is a larger box under the card, so a see-through background lets its colour
            // show. The radius grows by the rim too, which keeps both corners on the same centre.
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
            // A fill above zero is at least as wide as the bar is high, to leave room for its
            // rounded ends: 3% of a 100 x 10 bar is drawn 10 wide, not 3.
            filled.width = std::max(p.Bar.height, p.Bar.width * fill);
            out.AddRoundedRect(filled, barRadius, Faded(label.BarColor, a));
        }
    }
    if (label.Mark != WorldLabel::MarkShape::None && p.Mark.width > 0) DrawMark(label, p.Mark, a, out);
    if (!label.Text.empty()) {
        TextItem item;
        item.text = label.Text;
        item.position = p.TextCenter;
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
    // SortingOrder matters only when two depths are exactly equal: a label at depth 8 covers one
    // at depth 10 whatever their orders. Full ties keep their enabling order because the sort is
    // stable.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        if (x.placement.Depth != y.placement.Depth) return x.placement.Depth > y.placement.Depth;
        return x.label->SortingOrder < y.label->SortingOrder;
    });
    for (const Entry& e : entries) DrawOne(*e.label, e.placement, out);
    return static_cast<int>(entries.size());
}

}  // namespace engine
