/*
 * Runs the helmet shop: builds a common and an epic page of cards, fills them from the catalogue
 * and the profile, and passes taps to the draw component on the same object. Create comes first,
 * then Show, which rereads the skins at each opening. The open page's rarity decides the price,
 * the ids handed to a draw and the buttons' state, which Update renews while the shop is shown.
 * The draw reports back by skin id through hooks, and CardOf finds the card. While Busy holds, the
 * shop neither closes nor switches pages.
 */
#include "game/screens/HelmetSkinsShopUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/services/Services.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/UiView.h"
#include "game/ads_analytics/AdButton.h"
#include "game/flow/GameManager.h"
#include "game/interface/ButtonLook.h"
#include "game/interface/RectOf.h"
#include "game/interface/TextFormat.h"
#include "game/interface/UiKit.h"
#include "game/progress/HelmetSkinDraw.h"
#include "game/progress/HelmetSkins.h"
#include "game/progress/PlayerData.h"
#include "game/screens/HelmetSkinUI.h"

namespace Korvane::InGame::UI {

using Data::HelmetSkins;
using Data::PlayerData;

namespace {

// Height and card step depend on each other: a page ends 175 + 3 * 280 = 1015 below the panel's
// top and the lower buttons reach 45 + 140 = 185 above its bottom, leaving 50 of the 1250 free.
constexpr float kPanelHeight = 1250.0f;
constexpr float kCardStep = 280.0f;
// The panel stands on the banner ad's strip, so the banner never covers its buttons.
constexpr float kPanelBottom = 205.0f;

// Null for a null button or one without a ButtonLook, so callers check the result.
engine::Text* CaptionOf(engine::Button* button) {
    auto* look = button ? button->GetComponent<ButtonLook>() : nullptr;
    return look ? look->Caption.get() : nullptr;
}

}  // namespace

HelmetSkinsShopUI* HelmetSkinsShopUI::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Group(parent, "HelmetSkinsShopUI");
    root->Stretch();
    auto* shop = root->gameObject().AddComponent<HelmetSkinsShopUI>();
    shop->_draw = root->gameObject().AddComponent<HelmetSkinDraw>();
    shop->Build(*root);
    return shop;
}

void HelmetSkinsShopUI::Build(engine::RectTransform& root) {
    engine::Button* exit = UiKit::Button(&root, "ExitShopButton", "round", "", "Back");
    RectOf(exit)->Place({0.0f, 1.0f}, {110, -110}, {150, 150});
    exit->OnClick.AddListener([this] { OnExitShopButton(); });
    _exitButton = exit;

    engine::Text* title = UiKit::Label(&root, "ShopTitle", "heading", "UI.Shop.Title");
    RectOf(title)->Place({0.5f, 1.0f}, {-40, -95}, {460, 110});

    engine::RectTransform* panel = UiKit::Panel(&root, "ShopPanel", "dialog");
    panel->Place({0.5f, 0.0f}, {0, kPanelBottom}, {1030, kPanelHeight}, {0.5f, 0.0f});

    engine::Button* common = UiKit::Button(panel, "CommonTabButton", "primary", "UI.Shop.Common");
    RectOf(common)->Place({0.5f, 1.0f}, {-245, -90}, {450, 120});
    common->OnClick.AddListener([this] { OnCommonTabButton(); });
    _commonTab = common;
    engine::Button* epic = UiKit::Button(panel, "EpicTabButton", "secondary", "UI.Shop.Epic", "Star");
    RectOf(epic)->Place({0.5f, 1.0f}, {245, -90}, {450, 120});
    epic->OnClick.AddListener([this] { OnEpicTabButton(); });
    _epicTab = epic;

    // Makes one hidden-card grid and returns its CanvasGroup, the handle by which Show and
    // SwitchTo fade the page and turn it on or off.
    auto makePage = [&](const char* name, const char* cardPrefix, std::vector<engine::Ref<HelmetSkinUI>>& cards) {
        engine::RectTransform* page = UiKit::Group(panel, name);
        page->Place({0.5f, 1.0f}, {0, -175}, {3 * kCardStep, 3 * kCardStep}, {0.5f, 1.0f});
        auto* group = page->gameObject().AddComponent<engine::CanvasGroup>();
        for (int i = 0; i < CardsPerPage; ++i) {
            HelmetSkinUI* card = HelmetSkinUI::Create(page, cardPrefix + std::to_string(i + 1));
            // Three cards to a row, placed by their centres from the page's top middle: card 0
            // lands at (-280, -140), card 4 at (0, -420). With a card size of 250 the step leaves
            // gaps of 30.
            const float x = (static_cast<float>(i % 3) - 1.0f) * kCardStep;
            const float y = -kCardStep * (static_cast<float>(i / 3) + 0.5f);
            RectOf(card)->Place({0.5f, 1.0f}, {x, y}, {HelmetSkinUI::Size, HelmetSkinUI::Size});
            card->Setup(this);
            cards.emplace_back(card);
        }
        return group;
    };
    _commonSkinsCanvasGroup = makePage("CommonPage", "CommonSkin", _commonSkins);
    _epicSkinsCanvasGroup = makePage("EpicPage", "EpicSkin", _epicSkins);

    // The captions given to this button and the next are replaced before the shop is seen:
    // UpdateButtons writes the price, Show the number of coins.
    engine::Button* random = UiKit::TextButton(panel, "UnlockRandomButton", "bonus", "1000");
    RectOf(random)->Place({0.5f, 0.0f}, {-245, 45}, {450, 140}, {0.5f, 0.0f});
    random->OnClick.AddListener([this] { UnlockRandom(); });
    _randomUnlockButton = random;
    _randomUnlockCostText = CaptionOf(random);

    AdButton* video = AdButton::CreateWithText(panel, "AddCoinsButton", "primary", "+200");
    RectOf(video)->Place({0.5f, 0.0f}, {245, 45}, {450, 140}, {0.5f, 0.0f});
    _adButton = video;
    _addCoinsButton = video->GetComponent<engine::Button>();
    if (engine::Button* b = _addCoinsButton.get()) b->OnClick.AddListener([this] { OnAddCoinsButton(); });

    _view = UiKit::View(&root);
    root.gameObject().SetActive(false);
}

// Cards take ids in the order SkinIdsOfRarity returns them. With 7 ids, cards 0 to 6 get skins and
// later ones are hidden; ids beyond the last card get no card.
void HelmetSkinsShopUI::FillPage(std::vector<engine::Ref<HelmetSkinUI>>& cards, SkinRarity rarity) {
    const std::vector<int> ids = HelmetSkins::SkinIdsOfRarity(rarity);
    const int worn = PlayerData::Instance().CurrentHelmetSkin;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        HelmetSkinUI* card = cards[i].get();
        if (!card) continue;
        if (i >= ids.size()) {
            card->Hide();
            continue;
        }
        card->SetSkin(ids[i]);
        // Has to come after SetSkin, which clears the mark.
        if (ids[i] == worn) card->Select();
    }
}

// Opens on the page of the worn skin, or on the common page when that skin is not in the
// catalogue. The rarity is set before UpdateButtons and the page loop, since both read it.
void HelmetSkinsShopUI::Show() {
    FillPage(_commonSkins, SkinRarity::Common);
    FillPage(_epicSkins, SkinRarity::Epic);
    const auto* worn = HelmetSkins::Find(PlayerData::Instance().CurrentHelmetSkin);
    _currentPageRarity = worn ? worn->Rarity() : SkinRarity::Common;
    HelmetSkinDraw* draw = _draw.get();
    if (engine::Text* t = CaptionOf(_addCoinsButton.get()))
        t->SetText(FormatText(engine::Services::Localization().GetText("UI.Shop.AddCoins"),
                              {std::to_string(draw ? draw->AddCoinsCount : 0)}));
    UpdateButtons();
    for (SkinRarity page : {SkinRarity::Common, SkinRarity::Epic}) {
        engine::CanvasGroup* group = PageGroup(page);
        if (!group) continue;
        // A fade left from an earlier page switch would go on changing the alpha set here.
        engine::tween::Kill(*group);
        const bool open = page == _currentPageRarity;
        group->SetAlpha(open ? 1.0f : 0.0f);
        group->gameObject().SetActive(open);
    }
    if (engine::UiView* v = _view.get()) v->Show();
    AnimateShowingOfSkinsUI(PageCards(_currentPageRarity));
    _shown = true;
}

// The flag makes no difference: a busy shop stays open even when force is true.
void HelmetSkinsShopUI::HideUI(bool force) {
    (void)force;
    Hide();
}

// Callers can't count on the shop being closed afterwards, as the call is ignored while Busy
// holds. Clearing _shown also stops the work in Update.
void HelmetSkinsShopUI::Hide() {
    if (Busy()) return;
    _shown = false;
    if (engine::UiView* v = _view.get()) v->Hide(true);
}

// True while a draw runs, a video is awaited or coins are still flying; a shop without a draw
// component is never busy.
bool HelmetSkinsShopUI::Busy() const {
    const HelmetSkinDraw* draw = _draw.get();
    return draw && (draw->DrawRunning() || draw->VideoPending() || draw->CoinsInFlight());
}

// Has to follow each change of _currentPageRarity, because the tab styles and the price shown both
// come from it.
void HelmetSkinsShopUI::UpdateButtons() {
    const bool common = _currentPageRarity == SkinRarity::Common;
    UiKit::SetButtonStyle(_commonTab.get(), common ? "primary" : "secondary");
    UiKit::SetButtonStyle(_epicTab.get(), common ? "secondary" : "primary");
    if (engine::Text* t = _randomUnlockCostText.get()) {
        const HelmetSkinDraw* draw = _draw.get();
        t->SetText(FormatText(engine::Services::Localization().GetText("UI.Shop.Unlock"),
                              {std::to_string(draw ? draw->PriceOf(_currentPageRarity) : 0)}));
    }
}

void HelmetSkinsShopUI::AnimateShowingOfSkinsUI(std::vector<engine::Ref<HelmetSkinUI>>& cards) {
    // The cards start together but take longer one after another, 0.15 s for the first and 0.55 s
    // for the fifth, which gives a wave across the grid.
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (HelmetSkinUI* card = cards[i].get(); card && card->Shown())
            card->Show(0.15f + 0.1f * static_cast<float>(i));
}

void HelmetSkinsShopUI::OnCommonTabButton() { SwitchTo(SkinRarity::Common); }
void HelmetSkinsShopUI::OnEpicTabButton() { SwitchTo(SkinRarity::Epic); }

// Fades the old page out and then the new one in, 0.1 s each. A second tap during the fades is
// allowed, so both groups' tweens are stopped before new ones start.
void HelmetSkinsShopUI::SwitchTo(SkinRarity page) {
    if (Busy() || page == _currentPageRarity) return;
    engine::CanvasGroup* from = PageGroup(_currentPageRarity);
    engine::CanvasGroup* to = PageGroup(page);
    if (!from || !to) return;
    engine::tween::Kill(*from);
    engine::tween::Kill(*to);
    // Changed before the fade ends, so the price, the buttons and a draw started meanwhile already
    // belong to the new page.
    _currentPageRarity = page;
    UpdateButtons();
    // The fade finishes later, when a page may be gone; the refs let the callback notice that and
    // stop.
    engine::Ref<engine::CanvasGroup> fromRef(from), toRef(to);
    engine::tween::Fade(*from, 0.0f, 0.1f).OnComplete([this, fromRef, toRef, page] {
        engine::CanvasGroup* oldPage = fromRef.get();
        engine::CanvasGroup* newPage = toRef.get();
        if (!oldPage || !newPage) return;
        newPage->gameObject().SetActive(true);
        oldPage->gameObject().SetActive(false);
        // Set to clear before fading in, or the page would appear at whatever alpha it last had.
        newPage->SetAlpha(0);
        engine::tween::Fade(*newPage, 1.0f, 0.1f);
        AnimateShowingOfSkinsUI(PageCards(page));
    });
}

// Searches both pages, since Shown is the card's own flag and stays true on the page that is
// closed. Hidden cards are passed over; an id without a card gives null.
HelmetSkinUI* HelmetSkinsShopUI::CardOf(int skinId) const {
    for (const auto* cards : {&_commonSkins, &_epicSkins})
        for (const auto& c : *cards)
            if (HelmetSkinUI* card = c.get(); card && card->Shown() && card->SkinId() == skinId) return card;
    return nullptr;
}

void HelmetSkinsShopUI::UnlockRandom() {
    HelmetSkinDraw* draw = _draw.get();
    if (!draw || !_shown) return;
    // Owned skins are in this list too; it holds what the open page shows, not what can still be
    // won.
    std::vector<int> shown;
    for (const auto& c : PageCards(_currentPageRarity))
        if (const HelmetSkinUI* card = c.get(); card && card->Shown()) shown.push_back(card->SkinId());
    // The cards follow the draw through its hooks (set once, below, when they are first needed).
    if (!draw->Cards.SelectForUnlock) {
        // Turns a card method into a hook taking a skin id. The inner lambda copies this and the
        // method pointer, so it outlives this call; an id without a card is ignored.
        auto with = [this](void (HelmetSkinUI::*effect)()) {
            return [this, effect](int id) {
                if (HelmetSkinUI* card = CardOf(id)) (card->*effect)();
            };
        };
        draw->Cards.PrepareToUnlock = with(&HelmetSkinUI::PrepareToUnlock);
        draw->Cards.UnprepareToUnlock = with(&HelmetSkinUI::UnprepareToUnlock);
        draw->Cards.SelectForUnlock = with(&HelmetSkinUI::SelectForUnlock);
        draw->Cards.UnselectForUnlock = with(&HelmetSkinUI::UnselectForUnlock);
        // The skin worn before may be on the other page, so the mark is cleared on both. Select
        // also refreshes the lock, which brings up the picture of a skin just won.
        draw->Cards.Equipped = [this](int id) {
            for (auto* cards : {&_commonSkins, &_epicSkins})
                for (auto& c : *cards)
                    if (HelmetSkinUI* card = c.get(); card && card->IsSelected()) card->UnSelect();
            if (HelmetSkinUI* card = CardOf(id)) card->Select();
            UpdateButtons();
        };
    }
    // Comes after the hooks are set, so that the cards can follow this draw from its start.
    draw->UnlockRandom(_currentPageRarity, shown);
}

// Just a running draw blocks equipping here; a pending video or flying coins do not. Marks are
// cleared on both pages before the new one is set, so one card at most stays marked.
void HelmetSkinsShopUI::OnSelectSkin(HelmetSkinUI* skinUI) {
    HelmetSkinDraw* draw = _draw.get();
    if (!skinUI || !draw || draw->DrawRunning() || !skinUI->IsSkinUnlocked()) return;
    for (auto* cards : {&_commonSkins, &_epicSkins})
        for (auto& c : *cards)
            if (HelmetSkinUI* card = c.get(); card && card->IsSelected()) card->UnSelect();
    draw->OnSelectSkin(skinUI->SkinId());
    skinUI->Select();
    UpdateButtons();
}

void HelmetSkinsShopUI::OnAddCoinsButton() {
    if (HelmetSkinDraw* draw = _draw.get()) draw->OnAddCoinsButton();
}

// Leaves the closing to the game manager instead of calling Hide; the _shown check drops taps that
// come after the shop has closed.
void HelmetSkinsShopUI::OnExitShopButton() {
    if (Busy() || !_shown) return;
    if (Managers::GameManager* game = Managers::GameManager::Instance()) game->ExitShop();
}

void HelmetSkinsShopUI::Update() {
    if (!_shown) return;
    const HelmetSkinDraw* draw = _draw.get();
    if (!draw) return;
    // Looks at the open page alone: with all its skins owned the draw is off here, yet may be on
    // after switching to the other page.
    bool canUnlock = false;
    for (const auto& c : PageCards(_currentPageRarity))
        if (const HelmetSkinUI* card = c.get(); card && card->CanUnlock()) canUnlock = true;
    // Money equal to the price is enough, so 500 coins pay for a price of 500.
    const bool drawOffered = canUnlock && PlayerData::Instance().Money >= draw->PriceOf(_currentPageRarity) &&
                             !draw->DrawRunning();
    // A themed button greys itself when it is not interactable.
    if (engine::Button* b = _randomUnlockButton.get()) b->Interactable = drawOffered;
    const AdButton* ad = _adButton.get();
    // Coins still flying from the last reward hold the next video back, as does a running draw.
    const bool videoOffered = !draw->DrawRunning() && !draw->CoinsInFlight() && !draw->AddCoinsButtonBlocked() && ad &&
                              ad->IsEnabled();
    if (engine::Button* b = _addCoinsButton.get(); b && b->Interactable != videoOffered) b->Interactable = videoOffered;
    // Leaving and page switches wait while the shop is busy; the buttons say so by greying.
    const bool free = !Busy();
    for (engine::Button* b : {_exitButton.get(), _commonTab.get(), _epicTab.get()})
        if (b) b->Interactable = free;
}

}  // namespace Korvane::InGame::UI
