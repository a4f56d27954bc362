/*
 * Counts taps on an unseen button and flips the alpha of the interface's canvas group on each
 * third one.
 */
#include "game/interface/DisableUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame::UI {

DisableUI* DisableUI::Create(engine::RectTransform* parent, engine::CanvasGroup* mainCanvas) {
    engine::Button* area = UiKit::Button(parent, "DisableUI", "ghost", "");
    // The bottom right corner above the banner strip, opposite the developer switch: an
    // invisible square.
    RectOf(area)->Place({1.0f, 0.0f}, {0, 200}, {180, 180}, {1, 0});
    if (auto* img = area->gameObject().GetComponent<engine::UiImage>()) img->SetColor({1, 1, 1, 0});
    // No shrinking on press, so nothing hints at the area.
    area->PressedScale = 1.0f;
    auto* toggle = area->gameObject().AddComponent<DisableUI>();
    toggle->_mainCanvas = mainCanvas;
    area->OnClick.AddListener([toggle] { toggle->OnTap(); });
    return toggle;
}

void DisableUI::OnTap() {
    // Taps 1 and 2 only count; the third resets the counter and switches. There is no time limit
    // between them.
    if (++_counter <= 2) return;
    _counter = 0;
    // A group caught part-way through a fade, say at 0.5, goes to full first and is hidden by the
    // next three taps.
    if (engine::CanvasGroup* g = _mainCanvas.get()) g->SetAlpha(g->Alpha() > 0.99f ? 0.0f : 1.0f);
}

}  // namespace Korvane::InGame::UI
