#include "game/ads_analytics/LoadingMark.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/UiShapes.h"

namespace Korvane::InGame::UI {

void LoadingMark::Draw(const engine::UiDrawArgs& args) {
    const engine::RectF& r = args.rect;
    const float size = std::min(r.width, r.height);
    const float dot = size * 0.18f;
    const float radius = size * 0.5f - dot * 0.5f;
    const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    // Angles grow anticlockwise on the screen (y points down there, hence the minus below);
    // a turn towards -360 runs clockwise and the fading dots trail behind the bright one.
    const float turn = transform().localRotation().EulerAngles().z;
    constexpr float kDegrees = 3.14159265f / 180.0f;
    for (int i = 0; i < Dots; ++i) {
        const float a = (turn + 90.0f + 360.0f * static_cast<float>(i) / static_cast<float>(Dots)) * kDegrees;
        const float x = cx + radius * std::cos(a), y = cy - radius * std::sin(a);
        const float fade = 1.0f - 0.8f * static_cast<float>(i) / static_cast<float>(Dots);
        engine::Color c = color();
        c.a *= fade;
        engine::ui::FillShape(args.list, engine::UiShape::Circle, {x - dot * 0.5f, y - dot * 0.5f, dot, dot},
                              DrawColor(c, args.alpha));
    }
}

}  // namespace Korvane::InGame::UI
