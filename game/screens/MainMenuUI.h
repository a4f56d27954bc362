#pragma once
// The main menu's own panel: the start button (or the start with a boost) and the hidden
// row of developer buttons. Everything else on the menu screen belongs to other panels.
//
// The developer row appears after five quick taps on the bottom-left corner of the screen
// (DeveloperToggle), and goes away the same way.
#include <vector>

#include "engine/core/Object.h"
#include "game/interface/ViewPanel.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace Korvane::InGame::UI {

class MainMenuUI : public ViewPanel {
public:
    static MainMenuUI* Create(engine::RectTransform* parent);

    // Taps on the corner within this many seconds toggle the developer row.
    static constexpr int SecretTaps = 5;
    static constexpr float SecretTapWindow = 2.0f;

    void ShowUI() override { ShowWith(false); }
    void ShowWith(bool offerBoost) override;
    void HideUI(bool force = false) override;
    void OnStartButton();
    void OnStartButtonWithBoost();
    void ChangeCheatsVisibility();
    bool CheatsVisible() const { return _cheatsVisible; }
    // One tap on the secret corner.
    void OnSecretTap();

    void OnClearData();
    void OnSuggestBonusLevel();
    void OnSkipLevelsButton(int levelsCount);
    void OnAdd1000Money();
    void ChangeBiom();

private:
    engine::Ref<engine::GameObject> _startButton;
    engine::Ref<engine::GameObject> _startButtonWithBoost;
    std::vector<engine::Ref<engine::GameObject>> _cheatButtons;
    engine::Ref<engine::GameObject> _cornerToggle;
    bool _cheatsVisible = false;
    int _secretTaps = 0;
    double _firstSecretTap = 0;
};

}  // namespace Korvane::InGame::UI
