/*
 * Keeps one shop card in step with its skin: picture or lock by ownership, a gold frame by
 * selection, scale by the draw and the entrance. A card needs a shop through Setup and a skin
 * through SetSkin before taps have an effect; the shop then answers by calling Select. The worn
 * mark _selected and the visible frame are separate, so the draw can move the frame without losing
 * the mark.
 */
#include "game/screens/HelmetSkinUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"
#include "game/progress/HelmetSkins.h"
#include "game/screens/HelmetSkinsShopUI.h"

namespace Korvane::InGame::UI {

using Data::HelmetSkins;

HelmetSkinUI* HelmetSkinUI::Create(engine::RectTransform* parent, std::string name) {
    engine::Button* button = UiKit::Button(parent, std::move(name), "secondary", "");
    engine::RectTransform* rect = RectOf(button);
    rect->SizeDelta = {Size, Size};
    auto* card = button->gameObject().AddComponent<HelmetSkinUI>();
    card->_button = button;

    engine::UiImage* picture = UiKit::Icon(rect, "HelmetPicture", "Helmet");
    RectOf(picture)->Place({0.5f, 0.5f}, {0, 6}, {Size * 0.74f, Size * 0.74f});
    card->_helmetImage = picture;

    engine::UiImage* lock = UiKit::Icon(rect, "LockedIcon", "Lock");
    RectOf(lock)->Place({0.5f, 0.5f}, {0, 6}, {Size * 0.5f, Size * 0.5f});
    card->_lockedIcon = &lock->gameObject();

    // The frame: a thick gold ring round the card.
    engine::RectTransform* frame = rect->CreateChild("SelectionFrame");
    frame->Stretch(-12, -12, -12, -12);
    auto* border = frame->gameObject().AddComponent<engine::UiImage>();
    border->Shape = engine::UiShape::RoundedRect;
    border->CornerRadius = 44;
    // The clear fill leaves just the ring, so the picture shows through; with RaycastTarget off
    // the frame does not take the card's taps.
    border->SetColor({0, 0, 0, 0});
    border->BorderWidth = 12;
    border->BorderColor = UiKit::Colour("gold");
    border->RaycastTarget = false;
    card->_border = border;
    frame->gameObject().SetActive(false);

    button->OnClick.AddListener([card] { card->OnTouched(); });
    button->gameObject().SetActive(false);
    return card;
}

// Clears the worn mark, so Select has to follow for the skin being worn. The id and _shown are set
// before RefreshLock because it reads both.
void HelmetSkinUI::SetSkin(int id) {
    _shown = true;
    _skinId = id;
    gameObject().SetActive(true);
    SetBorder(false);
    _selected = false;
    if (engine::UiImage* img = _helmetImage.get()) {
        const auto* info = HelmetSkins::Find(id);
        // A skin that is not found or names no picture gets the plain Helmet icon.
        img->SetSprite(info && !info->TextureInShop().empty() ? info->TextureInShop() : "Helmet");
    }
    RefreshLock();
}

void HelmetSkinUI::Hide() {
    _shown = false;
    _skinId = 0;
    _selected = false;
    gameObject().SetActive(false);
}

bool HelmetSkinUI::IsSkinUnlocked() const { return _shown && HelmetSkins::IsUnlocked(_skinId); }

void HelmetSkinUI::RefreshLock() {
    const bool owned = IsSkinUnlocked();
    if (engine::GameObject* lock = _lockedIcon.get()) lock->SetActive(!owned);
    if (engine::UiImage* img = _helmetImage.get()) img->gameObject().SetActive(owned);
}

void HelmetSkinUI::SetBorder(bool shown) {
    if (engine::UiImage* b = _border.get()) b->gameObject().SetActive(shown);
}

void HelmetSkinUI::Select() {
    _selected = true;
    SetBorder(true);
    RefreshLock();
}

void HelmetSkinUI::UnSelect() {
    _selected = false;
    SetBorder(false);
}

void HelmetSkinUI::SelectForUnlock() { SetBorder(true); }
// Falls back to the worn mark, so a worn card keeps its frame once the highlight moves on.
void HelmetSkinUI::UnselectForUnlock() { SetBorder(_selected); }

void HelmetSkinUI::PrepareToUnlock() { gameObject().transform().SetLocalScale(engine::Vec3::One() * 1.1f); }
void HelmetSkinUI::UnprepareToUnlock() {
    gameObject().transform().SetLocalScale(engine::Vec3::One());
    // Ownership is read again here, so a skin won in the meantime loses its lock.
    RefreshLock();
}

void HelmetSkinUI::Show(float duration) {
    engine::Transform& t = gameObject().transform();
    // A running scale is stopped first, or two tweens would set the same scale; OutBack overshoots
    // full size a little before settling.
    engine::tween::Kill(t);
    t.SetLocalScale(engine::Vec3::Zero());
    engine::tween::Scale(t, 1.0f, duration).SetEase(engine::Ease::OutBack);
}

void HelmetSkinUI::OnTouched() {
    // Ignores cards that are worn, locked or hidden, and taps before Setup.
    if (_selected || !IsSkinUnlocked() || !_helmetSkinsShopUi) return;
    _helmetSkinsShopUi->OnSelectSkin(this);
}

}  // namespace Korvane::InGame::UI
