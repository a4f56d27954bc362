#include "game/screens/MetaScreens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/GameInterface.h"
#include "game/interface/UIManager.h"
#include "game/screens/TowerUpgradeUI.h"

namespace Korvane::InGame {

void BuildMetaScreens(engine::Scene& scene, GameInterface& gameInterface) {
    (void)scene;
    UIManager* ui = UIManager::Instance();
    if (!ui || !gameInterface.Main) return;
    engine::RectTransform* main = gameInterface.Main->rectTransform();

    auto* strip = UI::TowerUpgradeUI::Create(main);
    // Under the menu's own buttons, so the developer row stays on top of the cards.
    strip->gameObject().transform().SetSiblingIndex(0);
    ui->TowerUpgradeUi = strip;
}

}  // namespace Korvane::InGame
