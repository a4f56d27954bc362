/*
 * Draws a bar of several coloured shares by stretching a row of rectangles between anchors.
 * SetFillRects supplies the rectangles, SetValues the shares as fractions of the whole bar, and
 * Redraw lays them end to end from the left. SetColors tints the rectangles by the same index,
 * through a cache of their images.
 */
#include "game/screens/MapProgressionSlider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace Korvane::InGame::UI {

namespace {

// Every value of `a` occurs in `b` (exactly).
bool AllIn(const std::vector<float>& a, const std::vector<float>& b) {
    return std::all_of(a.begin(), a.end(), [&](float v) { return std::find(b.begin(), b.end(), v) != b.end(); });
}

}  // namespace

void MapProgressionSlider::SetFillRects(std::vector<engine::RectTransform*> fillRects) {
    _fillRects.assign(fillRects.begin(), fillRects.end());
    // Emptying the cache makes its size differ from that of the new list, which is how SetColors
    // knows to look the images up again.
    _fillRectsImages.clear();
}

void MapProgressionSlider::SetValues(const std::vector<float>& values, bool) {
    // The same shares in any order draw the same bar: nothing to do.
    if (AllIn(_values, values) && AllIn(values, _values)) return;
    _values = values;
    Redraw();
}

void MapProgressionSlider::Redraw() {
    for (std::size_t i = 0; i < _fillRects.size(); ++i)
        if (engine::RectTransform* r = _fillRects[i].get()) r->gameObject().SetActive(i < _values.size());
    float left = 0;
    const std::size_t n = std::min(_values.size(), _fillRects.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Each share starts where the last one ended, and the sum is cut off at the bar's end:
        // 0.5, 0.3 and 0.4 give 0 to 0.5, 0.5 to 0.8 and 0.8 to 1.
        const float right = std::clamp(_values[i] + left, 0.0f, 1.0f);
        if (engine::RectTransform* r = _fillRects[i].get()) {
            r->SetAnchors({left, 0}, {right, 1});
            r->SetOffsets({0, 0}, {0, 0});
        }
        left = right;
    }
}

void MapProgressionSlider::LookUpImages() {
    _fillRectsImages.clear();
    for (const auto& r : _fillRects) {
        engine::RectTransform* rect = r.get();
        // A missing rectangle still gets an entry, so the image indices stay in line with
        // _fillRects.
        _fillRectsImages.emplace_back(rect ? rect->GetComponent<engine::UiImage>() : nullptr);
    }
}

void MapProgressionSlider::SetColors(const std::vector<engine::Color>& colors) {
    if (_fillRectsImages.size() != _fillRects.size()) LookUpImages();
    const std::size_t n = std::min(colors.size(), _fillRectsImages.size());
    for (std::size_t i = 0; i < n; ++i)
        if (engine::UiImage* image = _fillRectsImages[i].get()) image->SetColor(colors[i]);
}

}  // namespace Korvane::InGame::UI
