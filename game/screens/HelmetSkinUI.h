#pragma once
// One card of the helmet shop's grid: the skin's picture when it is owned, a lock when not,
// a frame round the skin being worn (and round the one the draw's highlight is on).
// Tapping an owned card that is not worn asks the shop to equip it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class UiImage;
}  // namespace engine

namespace Korvane::InGame::UI {

class HelmetSkinsShopUI;

class HelmetSkinUI : public engine::Component {
public:
    static constexpr float Size = 250.0f;

    // A card named `name` (what the script driver taps), hidden until it gets a skin.
    static HelmetSkinUI* Create(engine::RectTransform* parent, std::string name);

    void Setup(HelmetSkinsShopUI* shop) { _helmetSkinsShopUi = shop; }
    void SetSkin(int id);
    void Hide();
    int SkinId() const { return _skinId; }
    bool Shown() const { return _shown; }
    bool IsSkinUnlocked() const;
    bool CanUnlock() const { return _shown && !IsSkinUnlocked(); }
    bool IsSelected() const { return _selected; }
    void Select();
    void UnSelect();
    // The draw's highlight and its enlarged candidates; the worn mark is left alone.
    void SelectForUnlock();
    void UnselectForUnlock();
    void PrepareToUnlock();
    void UnprepareToUnlock();
    // The entrance of the page: from nothing to full size.
    void Show(float duration);
    void OnTouched();

private:
    void RefreshLock();
    void SetBorder(bool shown);

    engine::Ref<engine::UiImage> _helmetImage;
    engine::Ref<engine::UiImage> _border;
    engine::Ref<engine::GameObject> _lockedIcon;
    engine::Ref<engine::Button> _button;
    int _skinId = 0;
    HelmetSkinsShopUI* _helmetSkinsShopUi = nullptr;
    bool _selected = false;
    bool _shown = false;
};

}  // namespace Korvane::InGame::UI
