/*
 * Builds the restart button hidden and passes a press on to GameManager::RestartMap. ShowUI and
 * HideUI keep _shown beside the view's own state, and a press counts only while it is set.
 */
#include "game/interface/RestartButtonUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame {

RestartButtonUI* RestartButtonUI::Create(engine::RectTransform* parent) {
    engine::Button* button = UI::UiKit::Button(parent, "RestartButton", "round", "", "Restart");
    auto* rect = RectOf(button);
    // Opposite the pause button, below the strength bar.
    rect->Place({1.0f, 1.0f}, {-120, -330}, {150, 150});
    auto* panel = button->gameObject().AddComponent<RestartButtonUI>();
    button->OnClick.AddListener([panel] { panel->OnRestartButton(); });
    UI::UiKit::View(rect);
    button->gameObject().SetActive(false);
    return panel;
}

void RestartButtonUI::ShowUI() {
    View().Show();
    _shown = true;
}

// _shown drops without waiting for the view to finish hiding, so a late press cannot restart the
// level.
void RestartButtonUI::HideUI(bool force) {
    View().Hide(!force);
    _shown = false;
}

void RestartButtonUI::OnRestartButton() {
    if (!_shown) return;
    if (auto* game = Managers::GameManager::Instance()) game->RestartMap();
}

}  // namespace Korvane::InGame
