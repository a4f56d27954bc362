/*
 * Draws the match story as lines and capture ticks, reading the MatchStory instance afresh at each
 * draw and keeping no copy. Create makes a framed panel with an inset plot and returns the chart
 * that sits on the plot, not the frame. Draw maps time to x and strength to y inside the plot's
 * rectangle.
 */
#include "game/interface/MatchStoryChart.h"

#include <algorithm>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiShapes.h"
#include "game/battle/MatchStory.h"
#include "game/battle/PlayerInformation.h"
#include "game/battle/PlayersManager.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame::UI {

namespace {

engine::Color SideColour(int playerId) {
    if (auto* players = Managers::PlayersManager::Instance())
        if (const auto* info = players->GetPlayerInfoById(playerId)) return info->EnvironmentColor();
    // White stands in when the player manager or the player's entry is missing.
    return {1, 1, 1, 1};
}

}  // namespace

MatchStoryChart* MatchStoryChart::Create(engine::RectTransform* parent) {
    engine::RectTransform* frame = UiKit::Panel(parent, "MatchStory", "bar");
    engine::RectTransform* plot = frame->CreateChild("Lines");
    plot->Stretch(44, 16, 44, 16);  // clear of the rounded ends
    auto* chart = plot->gameObject().AddComponent<MatchStoryChart>();
    chart->SetColor({1, 1, 1, 1});
    return chart;
}

void MatchStoryChart::Draw(const engine::UiDrawArgs& args) {
    const MatchStory* story = MatchStory::Instance();
    // A line needs two samples; with one, the time span used as a divisor below would be zero.
    if (!story || story->SampleCount() < 2) return;
    const engine::RectF& r = args.rect;
    const int samples = story->SampleCount();
    const float peak = static_cast<float>(story->Peak());
    const float span = static_cast<float>(samples - 1) * MatchStory::SampleInterval;
    const float tickHeight = r.height * 0.12f;
    auto x = [&](float t) { return r.x + r.width * std::clamp(t / span, 0.0f, 1.0f); };
    // Y grows downwards: zero strength lies on the bottom edge, and the peak stays just under the
    // capture ticks.
    const float bottom = r.y + r.height, top = r.y + tickHeight + 4 * args.scale;

    // The captures first, under the lines.
    for (const MatchStory::Capture& c : story->Captures()) {
        // The clamp in x() pins a capture made after the last sample to the right edge.
        const float cx = x(c.time);
        const engine::Vec2 tick[2] = {{cx, r.y}, {cx, r.y + tickHeight}};
        engine::ui::StrokeLine(args.list, tick, 2, 3 * args.scale, DrawColor(SideColour(c.playerId), args.alpha));
    }
    // The floor of 2 keeps the divisor points - 1 above zero even when MaxPoints is set to 1 or
    // less.
    const int points = std::min(samples, std::max(2, MaxPoints));
    std::vector<engine::Vec2> line(static_cast<std::size_t>(points));
    for (const auto& [id, values] : story->Strength()) {
        for (int i = 0; i < points; ++i) {
            // Picks evenly spaced samples and always includes the first and last: with 181 samples
            // and 90 points, i = 1 reads sample 2 and i = 89 reads sample 180. The product is
            // taken in 64 bits so it cannot overflow. Each side's list must hold SampleCount()
            // values.
            const int s = static_cast<int>(static_cast<long long>(i) * (samples - 1) / (points - 1));
            const float v = static_cast<float>(values[static_cast<std::size_t>(s)]) / peak;
            line[static_cast<std::size_t>(i)] = {x(static_cast<float>(s) * MatchStory::SampleInterval),
                                                 bottom - (bottom - top) * v};
        }
        engine::ui::StrokeLine(args.list, line.data(), points, 4 * args.scale, DrawColor(SideColour(id), args.alpha));
    }
}

}  // namespace Korvane::InGame::UI
