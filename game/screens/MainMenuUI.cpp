/*
 * Builds the main menu's buttons in code and passes what they are asked to do on to the
 * GameManager. Create wires each button to a method of the panel, apart from the marketing level,
 * which is started directly, and leaves the menu hidden until ShowWith picks one of the two start
 * buttons. The start handlers hide the menu before they start the game. The developer buttons are
 * kept in _cheatButtons and switched together, after a counted series of taps on the corner
 * button.
 */
#include "game/screens/MainMenuUI.h"

#include <iterator>
#include <string>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/flow/GameManager.h"
#include "game/interface/UIManager.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"
#include "game/test_scenes/MarketingLevel.h"

namespace Korvane::InGame::UI {

using Managers::GameManager;

MainMenuUI* MainMenuUI::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Group(parent, "MainMenuUI");
    root->Stretch();
    auto* menu = root->gameObject().AddComponent<MainMenuUI>();

    engine::Button* start = UiKit::Button(root, "StartButton", "primary", "UI.MainMenu.Start", "Play");
    RectOf(start)->Place({0.5f, 0.0f}, {0, 330}, {720, 210});
    start->OnClick.AddListener([menu] { menu->OnStartButton(); });
    menu->_startButton = &start->gameObject();

    engine::Button* boost = UiKit::Button(root, "StartBoostButton", "primary", "UI.MainMenu.StartWithBoost", "Video");
    RectOf(boost)->Place({0.5f, 0.0f}, {0, 330}, {720, 210});
    boost->OnClick.AddListener([menu] { menu->OnStartButtonWithBoost(); });
    menu->_startButtonWithBoost = &boost->gameObject();
    // Both start buttons occupy the same rectangle, so only one of them may be active at a time;
    // ShowWith keeps to that on each showing.
    boost->gameObject().SetActive(false);

    // The secret corner: an invisible button, so it takes taps but draws nothing.
    engine::Button* corner = UiKit::Button(root, "DeveloperToggle", "ghost", "");
    RectOf(corner)->Place({0.0f, 0.0f}, {0, 200}, {180, 180}, {0, 0});  // above the banner strip
    if (auto* img = corner->gameObject().GetComponent<engine::UiImage>()) img->SetColor({1, 1, 1, 0});
    corner->PressedScale = 1.0f;
    corner->OnClick.AddListener([menu] { menu->OnSecretTap(); });
    menu->_cornerToggle = &corner->gameObject();

    // The developer row, three lines of small buttons above the start button.
    struct Cheat {
        const char* name;
        const char* caption;
        std::function<void()> action;
    };
    const Cheat cheats[] = {
        {"CheatClearData", "UI.Cheats.ClearData", [menu] { menu->OnClearData(); }},
        {"CheatSkip1", "UI.Cheats.Skip1", [menu] { menu->OnSkipLevelsButton(1); }},
        {"CheatSkip5", "UI.Cheats.Skip5", [menu] { menu->OnSkipLevelsButton(5); }},
        {"CheatBonus", "UI.Cheats.Bonus", [menu] { menu->OnSuggestBonusLevel(); }},
        {"CheatGold", "UI.Cheats.Gold", [menu] { menu->OnAdd1000Money(); }},
        {"CheatBiome", "UI.Cheats.Biome", [menu] { menu->ChangeBiom(); }},
        {"CheatMarketing", "UI.Cheats.Marketing", [menu] { CPITests::MarketingLevel::Start(menu->scene()); }},
    };
    // Three buttons to a line, filled from the left: x runs -340, 0, 340 and each new line is 140
    // lower. The seventh button, i = 6, lands at x = -340, y = 720 - 280 = 440. With a size of 320
    // by 120 the steps leave gaps of 20 both ways.
    for (int i = 0; i < static_cast<int>(std::size(cheats)); ++i) {
        engine::Button* b = UiKit::Button(root, cheats[i].name, "secondary", cheats[i].caption);
        const float x = -340.0f + 340.0f * static_cast<float>(i % 3);
        const float y = 720.0f - 140.0f * static_cast<float>(i / 3);
        RectOf(b)->Place({0.5f, 0.0f}, {x, y}, {320, 120});
        b->OnClick.AddListener(cheats[i].action);
        // Starts inactive to match _cheatsVisible, which starts false; ChangeCheatsVisibility
        // flips the flag and relies on the two agreeing.
        b->gameObject().SetActive(false);
        menu->_cheatButtons.emplace_back(&b->gameObject());
    }

    UiKit::View(root);
    root->gameObject().SetActive(false);
    return menu;
}

void MainMenuUI::ShowWith(bool offerBoost) {
    if (auto* b = _startButton.get()) b->SetActive(!offerBoost);
    if (auto* b = _startButtonWithBoost.get()) b->SetActive(offerBoost);
    View().Show();
}

void MainMenuUI::HideUI(bool force) { View().Hide(!force); }

void MainMenuUI::OnStartButton() {
    GameManager* game = GameManager::Instance();
    // A tap is ignored while the shop or the settings are open, and the menu then stays as it is.
    if (!game || game->ShopOpened() || game->IsSettingsOpened) return;
    HideUI();
    game->OnStartButton(false, false);
}

void MainMenuUI::OnStartButtonWithBoost() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    HideUI();
    game->OnStartButton(false, true);
}

// The window is measured from the first tap of a series, not between neighbours. Taps at 0, 0.4,
// 0.8, 1.2 and 1.6 seconds toggle the row on the fifth; if the fifth comes at 2.5 instead, it
// counts as the first tap of a new series. Unscaled time keeps the count independent of the game's
// time scale.
void MainMenuUI::OnSecretTap() {
    const double now = scene().time().unscaledTime;
    // The test for zero taps is needed because _firstSecretTap holds no meaningful time before a
    // series has begun.
    if (_secretTaps == 0 || now - _firstSecretTap > SecretTapWindow) {
        _secretTaps = 0;
        _firstSecretTap = now;
    }
    if (++_secretTaps < SecretTaps) return;
    // Cleared so that the next toggle again takes a full series of taps.
    _secretTaps = 0;
    if (GameManager* game = GameManager::Instance()) game->ChangeCheatsVisibility();
}

void MainMenuUI::ChangeCheatsVisibility() {
    _cheatsVisible = !_cheatsVisible;
    for (auto& b : _cheatButtons)
        if (engine::GameObject* go = b.get()) go->SetActive(_cheatsVisible);
}

void MainMenuUI::OnClearData() {
    if (GameManager* game = GameManager::Instance()) game->ClearData();
}
void MainMenuUI::OnSuggestBonusLevel() {
    if (GameManager* game = GameManager::Instance()) game->SuggestBonusLevel();
}
void MainMenuUI::OnSkipLevelsButton(int levelsCount) {
    if (GameManager* game = GameManager::Instance()) game->SkipLevels(levelsCount);
}
void MainMenuUI::OnAdd1000Money() {
    if (GameManager* game = GameManager::Instance()) game->Add1000Gold();
}
void MainMenuUI::ChangeBiom() {
    if (GameManager* game = GameManager::Instance()) game->NextBiom();
}

}  // namespace Korvane::InGame::UI
