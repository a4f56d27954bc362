/*
 * Builds and drives a sideways strip of upgrade cards with an arrow button at each side. Build
 * makes the objects once, transparent and without input; ShowWith picks a card to centre, fades
 * the group in and sets _shown, which the buttons and the per-frame work test first. Purchases,
 * coin changes and language changes arrive as events and refresh the cards, while a click on a
 * card goes to the upgrades manager and leaves the card itself alone. Opening, arrows and swipe
 * settling all move the strip through MoveTo, so the content's x position is the one value that
 * says which card is centred.
 */
#include "game/screens/TowerUpgradeUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/services/Services.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/common/InGameEvents.h"
#include "game/interface/ButtonLook.h"
#include "game/interface/RectOf.h"
#include "game/interface/UIManager.h"
#include "game/interface/UiKit.h"
#include "game/progress/PlayerData.h"
#include "game/progress/TowerUpgradesManager.h"
#include "game/screens/TowerUpgradeSingleUI.h"

namespace Korvane::InGame::UI {

using Managers::TowerUpgradesManager;

namespace {

constexpr float kPi = 3.14159265f;

// Pairs a kind with the prefix handed to its card. The prefix need not match the kind's name:
// Castle goes with "Barracks".
struct CardKind {
    EnvironmentType kind;
    const char* prefix;
};
// Row order is the order on the strip and the index in _upgradeCards, so it also fixes each card's
// centre: MagicTower is index 2 and is centred at -820. The starting content width in Build counts
// five cards.
const CardKind kCards[] = {
    {EnvironmentType::Castle, "Barracks"},         {EnvironmentType::Turret, "Turret"},
    {EnvironmentType::MagicTower, "MagicTower"},   {EnvironmentType::CannonTower, "CannonTower"},
    {EnvironmentType::ShieldTower, "ShieldTower"},
};

}  // namespace

// The group is stretched over its parent so that its width, which ShowWith turns into the row's
// padding, follows the parent's. There are no cards until Build returns.
TowerUpgradeUI* TowerUpgradeUI::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Group(parent, "TowerUpgradeUI");
    root->Stretch();
    auto* strip = root->gameObject().AddComponent<TowerUpgradeUI>();
    strip->Build(*root);
    return strip;
}

// Meant for a single run per object, from Create: a second run would append another set of cards
// and buttons.
void TowerUpgradeUI::Build(engine::RectTransform& root) {
    _root = &root;
    // Fully transparent and deaf until the menu opens it.
    auto* group = root.gameObject().AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0);
    group->Interactable = false;
    group->BlocksRaycasts = false;
    _canvasGroup = group;

    engine::RectTransform* viewport = UiKit::Group(&root, "UpgradeStrip");
    // Spans the full width of the parent and is measured from its bottom edge, hence the zero
    // width in SizeDelta.
    viewport->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    viewport->Pivot = {0.5f, 0.5f};
    viewport->AnchoredPosition = {0, StripCentreY};
    viewport->SizeDelta = {0, TowerUpgradeSingleUI::Height + 120};
    auto* scroll = viewport->gameObject().AddComponent<engine::ScrollView>();
    scroll->Vertical = false;
    scroll->MovementType = engine::ScrollView::Movement::Elastic;
    _scrollRect = scroll;

    engine::RectTransform* content = UiKit::Group(viewport, "Cards");
    // Anchor and pivot both sit at the left edge, so AnchoredPosition.x is the distance from the
    // viewport's left side to the content's. It goes negative as later cards come in, which is the
    // sign StripPosition and NearestCentre count on.
    content->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    content->Pivot = {0.0f, 0.5f};
    content->AnchoredPosition = {0, 0};
    content->SizeDelta = {WidthBetweenSingleUI * 5, TowerUpgradeSingleUI::Height + 100};
    auto* row = content->gameObject().AddComponent<engine::HorizontalLayout>();
    // The gap between cards, not their pitch: 410 - 360 = 50. A card width other than WidthUI
    // would shift the real centres away from the multiples of 410 used for scrolling.
    row->Spacing = WidthBetweenSingleUI - WidthUI;
    row->ChildAlignment = engine::TextAnchor::MiddleLeft;
    row->FitContentWidth = true;
    _horizontalLayoutGroup = row;
    _contentRect = content;
    scroll->Content = content;

    for (const CardKind& c : kCards) {
        TowerUpgradeSingleUI* card = TowerUpgradeSingleUI::Create(content, c.kind, c.prefix);
        _upgradeCards.emplace_back(card);
        if (engine::Button* buy = card->UpgradeButton()) {
            // The listener carries the kind rather than the card, and OnUpgradeButton looks the
            // card up again at click time.
            const EnvironmentType kind = c.kind;
            buy->OnClick.AddListener([this, kind] { OnUpgradeButton(kind); });
        }
    }

    engine::Button* prev = UiKit::Button(&root, "PrevUpgradeButton", "round", "", "Back");
    RectOf(prev)->Place({0.0f, 0.0f}, {70, StripCentreY}, {110, 110});
    prev->OnClick.AddListener([this] { OnPrevButton(); });
    // The game object is kept, not the button, because Update shows and hides the whole thing with
    // SetActive.
    _leftButton = &prev->gameObject();
    engine::Button* next = UiKit::Button(&root, "NextUpgradeButton", "round", "", "Back");
    RectOf(next)->Place({1.0f, 0.0f}, {-70, StripCentreY}, {110, 110});
    // The back arrow, turned round.
    if (auto* look = next->GetComponent<ButtonLook>()) {
        if (engine::UiImage* icon = look->Icon.get()) icon->Rotation = kPi;
        if (engine::UiImage* shadow = look->IconShadow.get()) shadow->Rotation = kPi;
    }
    next->OnClick.AddListener([this] { OnNextButton(); });
    _rightButton = &next->gameObject();
}

// Each id is kept for OnDisable, which has to mirror this list: a handler left behind would still
// call into this object through the captured pointer.
void TowerUpgradeUI::OnEnable() {
    auto& hub = engine::EventHub::Instance();
    _boughtSubscription =
        hub.Subscribe(InGameEvents::TowerUpdateBought, [this](EnvironmentType kind) { OnBought(kind); });
    _coinsSubscription = hub.Subscribe(InGameEvents::OnCoinsUIUpdated, [this] { RefreshAll(); });
    _languageSubscription = engine::Services::Localization().SubscribeLanguageChanged([this] { RefreshAll(); });
}

void TowerUpgradeUI::OnDisable() {
    auto& hub = engine::EventHub::Instance();
    hub.Unsubscribe(_boughtSubscription);
    hub.Unsubscribe(_coinsSubscription);
    engine::Services::Localization().UnsubscribeLanguageChanged(_languageSubscription);
    _boughtSubscription = _coinsSubscription = 0;
    _languageSubscription = 0;
}

// MoveTo is started inside UpdateCadsOnShow before the padding is set. That works because the
// targets are plain multiples of the card pitch and don't depend on the layout.
void TowerUpgradeUI::ShowWith(bool deferredUnlockAnimation) {
    UpdateCadsOnShow(deferredUnlockAnimation);
    _unlockDeferred = deferredUnlockAnimation;
    if (engine::HorizontalLayout* row = _horizontalLayoutGroup.get()) {
        const engine::RectTransform* root = _root.get();
        // Falls back to 1080 while the root has no width yet, so the padding can't come out
        // negative.
        const float width = root && root->Size().x > 0 ? root->Size().x : 1080.0f;
        // Puts the middle of card 0 in the middle of the screen. At width 1080 the padding is 540
        // - 180 = 360, so the card spans 360 to 720. The right side gets 5 more, which leaves the
        // last card a little slack beyond its centre.
        row->Padding.Left = std::round(width * 0.5f - WidthUI * 0.5f);
        row->Padding.Right = row->Padding.Left + 5;
        row->Rebuild();
    }
    if (engine::CanvasGroup* g = _canvasGroup.get()) {
        engine::tween::Fade(*g, 1.0f, 0.2f);
        g->Interactable = true;
        g->BlocksRaycasts = true;
    }
    _shown = true;
}

// Takes effect at once, with no fade. The tween is killed first because a fade-in still running
// would raise the alpha again after it was set to 0.
void TowerUpgradeUI::HideUI(bool force) {
    (void)force;
    _shown = false;
    if (engine::CanvasGroup* g = _canvasGroup.get()) {
        engine::tween::Kill(*g);
        g->SetAlpha(0);
        g->Interactable = false;
        g->BlocksRaycasts = false;
    }
}

void TowerUpgradeUI::PlayUnlockAnimation() {
    // Cleared first, since Update calls this on each frame in which the flag is set and the offer
    // is gone.
    _unlockDeferred = false;
    for (auto& c : _upgradeCards)
        if (TowerUpgradeSingleUI* card = c.get()) card->UpdateInfoWithShow(false);
}

// Chooses the card to centre in two passes, then updates the cards. The first pass takes the first
// card whose unlock level equals the player's level number; the second runs only if there was none
// and takes the dearest upgradable card. With neither, the strip stays where it was.
void TowerUpgradeUI::UpdateCadsOnShow(bool deferredUnlockAnimation) {
    const int levelNumber = Data::PlayerData::Instance().LevelNumber;
    int focus = -1;
    for (std::size_t i = 0; i < _upgradeCards.size() && focus < 0; ++i)
        if (const TowerUpgradeSingleUI* card = _upgradeCards[i].get(); card && card->GetUnlockLevel() == levelNumber)
            focus = static_cast<int>(i);
    if (focus < 0) {
        int bestCost = 0;
        for (std::size_t i = 0; i < _upgradeCards.size(); ++i) {
            const TowerUpgradeSingleUI* card = _upgradeCards[i].get();
            if (!card || !card->CanBeUpgraded()) continue;
            // The first candidate is taken whatever its cost, and a tie keeps the earlier card:
            // costs of 100, 300 and 300 on the first three cards give index 1, so the strip moves
            // to -410.
            if (focus < 0 || card->GetNextCost() > bestCost) {
                focus = static_cast<int>(i);
                bestCost = card->GetNextCost();
            }
        }
    }
    if (focus >= 0) MoveTo(static_cast<float>(focus) * -WidthBetweenSingleUI, 0.2f);
    for (auto& c : _upgradeCards)
        if (TowerUpgradeSingleUI* card = c.get()) card->UpdateInfoWithShow(deferredUnlockAnimation);
}

void TowerUpgradeUI::RefreshAll() {
    for (auto& c : _upgradeCards)
        if (TowerUpgradeSingleUI* card = c.get()) card->UpdateInformation();
}

// The text is redone on each card, but UpdateInfoOnBought goes only to the kind that was bought.
// The flag passed to UpdateTextInfo covers the same two states, locked and still opening, in which
// OnUpgradeButton refuses a sale.
void TowerUpgradeUI::OnBought(EnvironmentType kind) {
    for (auto& c : _upgradeCards) {
        TowerUpgradeSingleUI* card = c.get();
        if (!card) continue;
        card->UpdateTextInfo(card->Locked() || card->UnlockAnimating());
        if (card->Kind() == kind) card->UpdateInfoOnBought();
    }
}

void TowerUpgradeUI::OnUpgradeButton(EnvironmentType kind) {
    // The card's own rule, checked again here: a locked, opening or unaffordable card sells nothing.
    if (!_shown) return;
    for (auto& c : _upgradeCards) {
        const TowerUpgradeSingleUI* card = c.get();
        if (!card || card->Kind() != kind) continue;
        if (card->Locked() || card->UnlockAnimating() || !card->CanBeUpgraded()) return;
        // Nothing on the card changes here; it is updated when TowerUpdateBought reaches OnBought.
        if (TowerUpgradesManager* upgrades = TowerUpgradesManager::Instance()) upgrades->BuyLevel(kind);
        return;
    }
}

float TowerUpgradeUI::StripPosition() const {
    const engine::RectTransform* content = _contentRect.get();
    return content ? content->AnchoredPosition.x : 0.0f;
}

// A tween already running on the content is killed first, otherwise two of them would pull it to
// different places, for instance after two quick clicks on an arrow.
void TowerUpgradeUI::MoveTo(float x, float duration) {
    engine::RectTransform* content = _contentRect.get();
    if (!content) return;
    engine::tween::Kill(*content);
    engine::tween::AnchorPos(*content, {x, 0}, duration).SetEase(engine::Ease::InSine);
}

// Rounds the position to a whole card and steps from there. At -650 the quotient is about 1.59, so
// k is 2: direction 0 gives -820, 1 gives -1230 and -1 gives -410. The result isn't limited to
// existing cards; that is left to the caller.
float TowerUpgradeUI::NearestCentre(int direction) const {
    const float k = std::round(StripPosition() / -WidthBetweenSingleUI);
    return (k + static_cast<float>(direction)) * -WidthBetweenSingleUI;
}

void TowerUpgradeUI::OnNextButton() {
    if (!_shown) return;
    const float target = NearestCentre(1);
    const float n = static_cast<float>(_upgradeCards.size());
    if (target <= 1 && target >= -100 - WidthBetweenSingleUI * n) MoveTo(target, 0.2f);
}

void TowerUpgradeUI::OnPrevButton() {
    if (!_shown) return;
    // From card 0 this is 410, which the test below turns down, so the click does nothing.
    const float target = NearestCentre(-1);
    const float n = static_cast<float>(_upgradeCards.size());
    if (target <= 1 && target >= -100 - WidthBetweenSingleUI * n) MoveTo(target, 0.2f);
}

// Settles the strip after a swipe, in stages spread over several frames. The frame of release arms
// _canSnap and notes whether the strip was moving sideways faster than 10; later frames wait for
// it to slow down and then move it to the nearest centre. It compares against the previous frame's
// drag state, so it has to run once per frame.
void TowerUpgradeUI::Snap() {
    engine::ScrollView* scroll = _scrollRect.get();
    if (!scroll) return;
    const bool dragging = scroll->IsDragging();
    // A new drag cancels a settle still pending, so the strip isn't pulled away from the finger.
    if (dragging && !_wasDragging) _canSnap = false;
    if (!dragging && _wasDragging) {
        _canSnap = true;
        _wasSwipeVelocity = std::fabs(scroll->velocity().x) > 10.0f;
    }
    _wasDragging = dragging;
    if (!_canSnap || !_wasSwipeVelocity) return;
    const engine::Vec2 v = scroll->velocity();
    // Compares squares: 3600 is a speed of 60. A velocity of (50, 40) gives 4100 and waits another
    // frame, (50, 30) gives 3400 and goes on.
    if (v.x * v.x + v.y * v.y >= 3600.0f) return;
    const float target = NearestCentre(0);
    if (std::fabs(target - StripPosition()) > 5.0f) {
        // The leftover scroll speed has to go before the tween starts, or both would move the
        // content.
        scroll->StopMovement();
        MoveTo(target, 0.1f);
    }
    // One settle per swipe, also when the strip was already within 5 units of a centre and nothing
    // moved.
    _canSnap = false;
}

void TowerUpgradeUI::Update() {
    if (!_shown) return;
    Snap();
    const float x = StripPosition();
    const float n = static_cast<float>(_upgradeCards.size());
    // The left arrow appears once the strip is past -205, halfway from card 0 to card 1.
    if (engine::GameObject* b = _leftButton.get()) b->SetActive(x < -WidthBetweenSingleUI * 0.5f);
    if (engine::GameObject* b = _rightButton.get())
        b->SetActive(x > WidthBetweenSingleUI * 0.5f - WidthBetweenSingleUI * n);
    // A deferred unlock plays once the bonus offer it waited for has gone.
    if (_unlockDeferred) {
        // With no manager or no offer panel there is nothing to wait for, and the unlock plays in
        // this frame.
        const UIManager* ui = UIManager::Instance();
        const UIPanel* offer = ui ? ui->BonusLevelOfferUi.get() : nullptr;
        if (!offer || !offer->IsShown()) PlayUnlockAnimation();
    }
}

}  // namespace Korvane::InGame::UI
