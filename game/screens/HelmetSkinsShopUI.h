#pragma once
// The helmet shop: two pages of skin cards (Common and Epic), the random unlock button with
// the open page's price, the coins-for-a-video button and the way back to the main menu.
// The knight behind the screen wears the equipped skin (KnightShopProxy). The rules of the
// draw, equipping and the video reward are HelmetSkinDraw's, on the same object.
//
// The shop is busy while a draw runs, a video is pending or the video's coins fly: page
// switches, leaving and hiding wait until it is not.
#include <vector>

#include "engine/core/Object.h"
#include "game/battle/PlayerHelmetSkinInformation.h"
#include "game/interface/UIPanel.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class UiView;
}  // namespace engine

namespace Korvane::InGame {
class HelmetSkinDraw;
}

namespace Korvane::InGame::UI {

class AdButton;
class HelmetSkinUI;

class HelmetSkinsShopUI : public UIPanel {
public:
    static constexpr int CardsPerPage = 9;

    static HelmetSkinsShopUI* Create(engine::RectTransform* parent);

    void ShowUI() override { Show(); }
    void HideUI(bool force = false) override;
    bool IsShown() const override { return _shown; }

    void Show();
    void Hide();
    void OnCommonTabButton();
    void OnEpicTabButton();
    void UnlockRandom();
    void OnAddCoinsButton();
    void OnExitShopButton();
    void OnSelectSkin(HelmetSkinUI* skinUI);

    bool Busy() const;
    SkinRarity CurrentPage() const { return _currentPageRarity; }
    HelmetSkinDraw* Draw() const { return _draw.get(); }
    engine::Button* AddCoinsButton() const { return _addCoinsButton.get(); }

protected:
    void Update() override;

private:
    void Build(engine::RectTransform& root);
    void FillPage(std::vector<engine::Ref<HelmetSkinUI>>& cards, SkinRarity rarity);
    void UpdateButtons();
    void SwitchTo(SkinRarity page);
    void AnimateShowingOfSkinsUI(std::vector<engine::Ref<HelmetSkinUI>>& cards);
    HelmetSkinUI* CardOf(int skinId) const;
    std::vector<engine::Ref<HelmetSkinUI>>& PageCards(SkinRarity page) {
        return page == SkinRarity::Epic ? _epicSkins : _commonSkins;
    }
    engine::CanvasGroup* PageGroup(SkinRarity page) const {
        return page == SkinRarity::Epic ? _epicSkinsCanvasGroup.get() : _commonSkinsCanvasGroup.get();
    }

    engine::Ref<engine::UiView> _view;
    engine::Ref<HelmetSkinDraw> _draw;
    engine::Ref<engine::Button> _randomUnlockButton;
    engine::Ref<engine::Text> _randomUnlockCostText;
    engine::Ref<engine::Button> _addCoinsButton;
    engine::Ref<AdButton> _adButton;
    engine::Ref<engine::Button> _commonTab, _epicTab, _exitButton;
    engine::Ref<engine::CanvasGroup> _commonSkinsCanvasGroup, _epicSkinsCanvasGroup;
    std::vector<engine::Ref<HelmetSkinUI>> _commonSkins, _epicSkins;
    SkinRarity _currentPageRarity = SkinRarity::Common;
    bool _shown = false;
};

}  // namespace Korvane::InGame::UI
