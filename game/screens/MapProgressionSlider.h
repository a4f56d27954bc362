#pragma once
// The segmented bar of the match: one coloured segment per player, side by side from the
// left, each as wide as the share it is given. Redraws only when the set of shares changes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class UiImage;
}  // namespace engine

namespace Korvane::InGame::UI {

class MapProgressionSlider : public engine::Component {
public:
    // `sendCallback` is kept for the callers that pass it; it changes nothing.
    void SetValues(const std::vector<float>& values, bool sendCallback = false);
    void SetColors(const std::vector<engine::Color>& colors);

    // The segments, in order (set once when the bar is built).
    void SetFillRects(std::vector<engine::RectTransform*> fillRects);
    const std::vector<float>& Values() const { return _values; }
    std::size_t SegmentCount() const { return _fillRects.size(); }
    engine::RectTransform* Segment(std::size_t i) const { return _fillRects[i].get(); }

private:
    void Redraw();
    void LookUpImages();

    std::vector<engine::Ref<engine::RectTransform>> _fillRects;
    std::vector<float> _values;
    std::vector<engine::Ref<engine::UiImage>> _fillRectsImages;
};

}  // namespace Korvane::InGame::UI
