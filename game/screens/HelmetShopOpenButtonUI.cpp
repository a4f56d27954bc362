/*
 * Builds the round shop button and sends its taps to the game manager; the panel component sits on
 * the button's own object, so deactivating that object hides both.
 */
#include "game/screens/HelmetShopOpenButtonUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame::UI {

HelmetShopOpenButtonUI* HelmetShopOpenButtonUI::Create(engine::RectTransform* parent) {
    engine::Button* button = UiKit::Button(parent, "ShopButton", "round", "", "Helmet");
    RectOf(button)->Place({1.0f, 1.0f}, {-110, -270}, {170, 170});
    auto* panel = button->gameObject().AddComponent<HelmetShopOpenButtonUI>();
    button->OnClick.AddListener([panel] { panel->OnShopButton(); });
    UiKit::View(RectOf(button));
    button->gameObject().SetActive(false);
    return panel;
}

void HelmetShopOpenButtonUI::OnShopButton() {
    // Without a game manager the tap does nothing.
    if (Managers::GameManager* game = Managers::GameManager::Instance()) game->OpenShop();
}

}  // namespace Korvane::InGame::UI
