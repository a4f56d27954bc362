/*
 * Builds one upgrade card and keeps it in step with the player's profile and the upgrades manager.
 * Create lays out the parts and keeps references to them; the update methods then decide between
 * locked and open and fill in texts, bar and price. A newly reached unlock is first drawn as
 * locked, then UnlockAnimation opens it through a timed sequence. While _unlockAnimating is set,
 * that sequence owns the lock and the buy button, and the update methods that would switch them
 * hold back until its last step clears the flag.
 */
#include "game/screens/TowerUpgradeSingleUI.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/services/Services.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/interface/ButtonLook.h"
#include "game/interface/RectOf.h"
#include "game/interface/TextFormat.h"
#include "game/interface/UiKit.h"
#include "game/progress/PlayerData.h"
#include "game/progress/TowerUpgradesManager.h"

namespace Korvane::InGame::UI {

using Data::PlayerData;
using Managers::TowerUpgradesManager;

namespace {

// Width of the fill at the highest level. The bar behind it is 10 wider, which leaves 5 on either
// side.
constexpr float kBarWidth = 290.0f;
constexpr float kDegrees = 3.14159265f / 180.0f;  // image turns are in radians

// Stats read best short: whole numbers as they are, others with up to two decimals.
std::string Number(float v) {
    // The tolerance hides float noise, so 2.9999 reads as 3. Other values lose their trailing
    // zeros: 1.5 is printed as "1.50" and shortened to "1.5".
    if (std::fabs(v - std::round(v)) < 0.001f) return std::to_string(static_cast<int>(std::lround(v)));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // Needed for values such as 1.998, which print as "2.00" and are down to "2." once the zeros
    // are gone.
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// A kind without a case of its own gets the barracks picture.
std::string IconOf(EnvironmentType kind) {
    switch (kind) {
        case EnvironmentType::Turret: return "Tower.Turret";
        case EnvironmentType::MagicTower: return "Tower.MagicTower";
        case EnvironmentType::CannonTower: return "Tower.CannonTower";
        case EnvironmentType::ShieldTower: return "Tower.ShieldTower";
        default: return "Tower.Barracks";
    }
}

std::string Text(const std::string& key) { return engine::Services::Localization().GetText(key); }

}  // namespace

TowerUpgradeSingleUI* TowerUpgradeSingleUI::Create(engine::RectTransform* row, EnvironmentType kind,
                                                   std::string localizationPrefix) {
    engine::RectTransform* card = UiKit::Panel(row, "Upgrade" + localizationPrefix, "card");
    card->Place({0.0f, 1.0f}, {0, 0}, {Width, Height}, {0.5f, 0.5f});
    auto* ui = card->gameObject().AddComponent<TowerUpgradeSingleUI>();
    ui->_environmentType = kind;
    // The parameter is empty or unspecified after this move, so later code in this method reads
    // the stored member instead.
    ui->_localizationPrefix = std::move(localizationPrefix);

    engine::Text* title = UiKit::Text(card, "Title", "heading");
    RectOf(title)->Place({0.5f, 1.0f}, {0, -20}, {330, 70}, {0.5f, 1.0f});
    title->AutoSize = true;
    title->MaxSize = title->FontSize * 0.72f;
    title->WordWrap = false;
    ui->_titleText = title;

    engine::UiImage* picture = UiKit::Icon(card, "Picture", IconOf(kind));
    RectOf(picture)->Place({0.5f, 1.0f}, {0, -92}, {124, 124}, {0.5f, 1.0f});

    engine::Text* lvl = UiKit::Text(card, "Level", "caption");
    RectOf(lvl)->Place({0.5f, 1.0f}, {0, -222}, {300, 40}, {0.5f, 1.0f});
    ui->_lvlText = lvl;

    engine::RectTransform* bar = UiKit::Panel(card, "LevelBar", "bar");
    bar->Place({0.5f, 1.0f}, {0, -266}, {kBarWidth + 10, 26}, {0.5f, 1.0f});
    engine::RectTransform* fill = UiKit::Panel(bar, "Fill", "barFill");
    // Anchored to the left end of the bar, so UpdateTextInfo has to change only the width and the
    // fill grows to the right.
    fill->Place({0.0f, 0.5f}, {5, 0}, {kBarWidth, 16}, {0.0f, 0.5f});
    ui->_levelBar = &bar->gameObject();
    ui->_levelFill = fill;

    engine::RectTransform* back = UiKit::Panel(card, "DescriptionBackground", "pill");
    back->Place({0.5f, 1.0f}, {0, -304}, {330, 124}, {0.5f, 1.0f});
    engine::Text* description = UiKit::Text(back, "Description", "caption");
    RectOf(description)->Stretch(14, 8, 14, 8);
    description->AutoSize = true;
    description->MaxSize = description->FontSize * 0.86f;
    description->MinSize = 18;
    description->WordWrap = false;  // one stat a line; a long one shrinks the text
    ui->_descriptionBackground = &back->gameObject();
    ui->_descriptionText = description;

    engine::Button* buy = UiKit::TextButton(card, "Buy" + ui->_localizationPrefix, "primary", "0");
    RectOf(buy)->Place({0.5f, 0.0f}, {0, 22}, {310, 104}, {0.5f, 0.0f});
    ui->_upgradeButton = buy;

    // The lock covers the whole card until the kind is reached.
    engine::RectTransform* lock = UiKit::Panel(card, "Lock", "dim");
    lock->Stretch(4, 4, 4, 4);
    if (auto* img = lock->GetComponent<engine::UiImage>()) {
        img->Shape = engine::UiShape::RoundedRect;
        img->CornerRadius = 30;
    }
    engine::UiImage* lockIcon = UiKit::Icon(lock, "LockIcon", "Lock");
    RectOf(lockIcon)->Place({0.5f, 0.5f}, {0, 50}, {140, 140});
    engine::Text* lockText = UiKit::Text(lock, "LockText", "body");
    RectOf(lockText)->Place({0.5f, 0.5f}, {0, -100}, {320, 110});
    lockText->AutoSize = true;
    lockText->MaxSize = lockText->FontSize;
    ui->_lock = &lock->gameObject();
    ui->_lockIcon = lockIcon;
    ui->_lockText = lockText;

    // The flash of the opening lock, drawn over everything of the card.
    engine::RectTransform* flashRect = card->CreateChild("UnlockFlash");
    flashRect->Place({0.5f, 0.5f}, {0, 50}, {300, 300});
    auto* flash = flashRect->gameObject().AddComponent<engine::UiImage>();
    flash->Shape = engine::UiShape::Circle;
    // The circle stays in place at zero alpha between flashes, so it must not catch presses meant
    // for the button or the card.
    flash->RaycastTarget = false;
    flash->SetColor({1, 1, 0.85f, 0});
    ui->_blinkVfxImage = flash;

    // Has to come last: it needs the kind and prefix set above, and it writes the lock's text,
    // which exists only by now.
    ui->Localize();
    return ui;
}

// The language may have changed while the card was disabled and not subscribed, so the texts are
// read again here.
void TowerUpgradeSingleUI::OnEnable() {
    Localize();
    _languageSubscription = engine::Services::Localization().SubscribeLanguageChanged([this] {
        Localize();
        // Behind a lock or during its opening the button is left alone. Otherwise a change of
        // language could bring up the buy button too early.
        UpdateTextInfo(Locked() || _unlockAnimating);
    });
}

void TowerUpgradeSingleUI::OnDisable() {
    engine::Services::Localization().UnsubscribeLanguageChanged(_languageSubscription);
    _languageSubscription = 0;
}

// Name and description are only cached here and reach the card in UpdateTextInfo, so a change of
// language needs both calls. The lock's text is written at once.
void TowerUpgradeSingleUI::Localize() {
    _title = Text("Twr." + _localizationPrefix + ".Name");
    _description = Text("Twr." + _localizationPrefix + ".UpgradeDescription");
    if (engine::Text* t = _lockText.get())
        t->SetText(FormatText(Text("UI.Upgrade.OpensAt"), {std::to_string(GetUnlockLevel())}));
}

int TowerUpgradeSingleUI::GetUnlockLevel() const {
    const TowerUpgradesManager* upgrades = TowerUpgradesManager::Instance();
    return upgrades ? upgrades->GetTowerUpgrades(_environmentType).LevelForShowingUpgradeUi() : 0;
}

int TowerUpgradeSingleUI::GetNextCost() const {
    const TowerUpgradesManager* upgrades = TowerUpgradesManager::Instance();
    return upgrades ? upgrades->GetNextCost(_environmentType, 0) : 0;
}

bool TowerUpgradeSingleUI::CanBeUpgraded() const {
    const TowerUpgradesManager* upgrades = TowerUpgradesManager::Instance();
    return upgrades && upgrades->CanBeUpgraded(_environmentType);
}

// The lock object's own active flag is the state, so there is no second flag to keep in step.
// Hiding a parent, such as the whole strip, does not change the answer.
bool TowerUpgradeSingleUI::Locked() const {
    const engine::GameObject* lock = _lock.get();
    return lock && lock->activeSelf();
}

// Without the upgrades manager the card keeps what it showed before.
void TowerUpgradeSingleUI::UpdateTextInfo(bool withoutButton) {
    const TowerUpgradesManager* upgrades = TowerUpgradesManager::Instance();
    if (!upgrades) return;
    const PlayerData& profile = PlayerData::Instance();
    const int level = upgrades->GetTowerLevel(_environmentType);
    if (engine::Text* t = _titleText.get()) t->SetText(_title);
    if (engine::Text* t = _lvlText.get()) t->SetText(FormatText(Text("UI.Upgrade.Level"), {std::to_string(level)}));
    // The description's placeholders take the three values in this order, so translations must
    // number them the same way.
    if (engine::Text* t = _descriptionText.get())
        t->SetText(FormatText(_description, {Number(upgrades->GetCurrentValue1(_environmentType, 0)),
                                             Number(upgrades->GetCurrentValue2(_environmentType, 0)),
                                             Number(upgrades->GetCurrentValue3(_environmentType, 0))}));
    if (engine::RectTransform* fill = _levelFill.get()) {
        // At least 1, so a kind with no levels does not divide by zero.
        const int maxLevel = std::max(1, upgrades->GetMaxLevel(_environmentType));
        const float share = std::clamp(static_cast<float>(level) / static_cast<float>(maxLevel), 0.0f, 1.0f);
        // Level 3 of 10 gives 87 of 290. The minimum of 16 equals the fill's height, so level 0
        // still shows a small stub.
        fill->SizeDelta.x = std::max(16.0f, kBarWidth * share);
    }
    const int cost = upgrades->GetNextCost(_environmentType, level);
    engine::Button* button = _upgradeButton.get();
    if (!button) return;
    // The button shows only when there is a next price and the unlock level is reached. With
    // `withoutButton` its visibility stays with the caller, but the caption and the greying below
    // are still updated.
    if (!withoutButton) button->gameObject().SetActive(cost > 0 && profile.LevelNumber >= GetUnlockLevel());
    if (auto* look = button->GetComponent<ButtonLook>())
        if (engine::Text* caption = look->Caption.get())
            caption->SetText(FormatText(Text("UI.Upgrade.Price"), {std::to_string(std::max(cost, 0))}));
    if (cost <= 0) return;
    // Greyed and deaf while the coins are short.
    button->Interactable = profile.Money >= cost;
}

// Leaves the lock alone; callers switch it themselves. Opening shows the buy button without
// looking at the price, so a caller must correct that afterwards for a kind with nothing left to
// buy.
void TowerUpgradeSingleUI::SetOpen(bool open) {
    if (engine::GameObject* go = _descriptionBackground.get()) go->SetActive(open);
    if (engine::GameObject* go = _levelBar.get()) go->SetActive(open);
    if (engine::Button* b = _upgradeButton.get()) b->gameObject().SetActive(open);
}

void TowerUpgradeSingleUI::UpdateInformation() {
    // The running sequence will open the lock itself, so only the texts are refreshed.
    if (_unlockAnimating) {
        UpdateTextInfo(true);
        return;
    }
    const bool locked = PlayerData::Instance().LevelNumber < GetUnlockLevel();
    // Comes before UpdateTextInfo, which hides the button again when there is no next price. In
    // the other order a fully upgraded card would keep a buy button.
    SetOpen(!locked);
    if (engine::GameObject* lock = _lock.get()) lock->SetActive(locked);
    UpdateTextInfo(false);
}

void TowerUpgradeSingleUI::UpdateInfoWithShow(bool deferredUnlock) {
    if (_unlockAnimating) return;
    const TowerUpgradesManager* upgrades = TowerUpgradesManager::Instance();
    const PlayerData& profile = PlayerData::Instance();
    const bool justUnlocked = upgrades && upgrades->IsNewlyUnlocked(_environmentType);
    // A fresh unlock counts as closed although the level is reached, so that the animation has a
    // lock to open.
    const bool open = !justUnlocked && profile.LevelNumber >= GetUnlockLevel();
    SetOpen(open);
    if (engine::GameObject* lock = _lock.get()) lock->SetActive(justUnlocked || profile.LevelNumber < GetUnlockLevel());
    // An opening that was cut short can leave the check mark in place, so the lock picture is set
    // again.
    if (engine::UiImage* icon = _lockIcon.get()) icon->SetSprite("Lock");
    if (!justUnlocked) {
        UpdateTextInfo(false);
        return;
    }
    // The level is already reached here, so updating the button as well would show it behind the
    // lock. When deferred, the card stays like this until UnlockAnimation is called.
    UpdateTextInfo(true);
    if (!deferredUnlock) UnlockAnimation();
}

void TowerUpgradeSingleUI::UpdateInfoOnBought() {
    UpdateTextInfo(false);
    engine::Transform& t = gameObject().transform();
    // Stops a pulse that is still running and resets the scale, so quick purchases in a row each
    // start from normal size.
    engine::tween::Kill(t);
    t.SetLocalScale(engine::Vec3::One());
    engine::tween::Sequence(gameObject())
        .Append(engine::tween::Scale(t, 1.1f, 0.1f))
        .Append(engine::tween::Scale(t, 1.0f, 0.2f).SetEase(engine::Ease::OutBack));
}

void TowerUpgradeSingleUI::UnlockAnimation() {
    if (_unlockAnimating) return;
    // Reported at the start, so the unlock counts as presented even if the sequence is cut short.
    if (TowerUpgradesManager* upgrades = TowerUpgradesManager::Instance()) upgrades->MarkUnlockPresented();
    engine::UiImage* icon = _lockIcon.get();
    engine::RectTransform* iconRect = RectOf(icon);
    if (!icon || !iconRect) {
        // Without the icon there is nothing to animate. The flag is still false here, so this call
        // opens the card at once.
        UpdateInformation();
        return;
    }
    _unlockAnimating = true;

    // The wiggle of the lock: ever wider and faster swings, then still.
    const float angles[] = {-10, 10, -20, 20, -30, 30, 0};
    // The times add up to 1 second, the length of the card's growth in the main sequence, so the
    // lock hangs still when its lift begins. Both arrays need seven entries to match the loop.
    const float times[] = {0.3f, 0.2f, 0.2f, 0.1f, 0.1f, 0.05f, 0.05f};
    engine::Sequence wiggle = engine::tween::Sequence(icon->gameObject());
    // The tween's functions run on later frames, so they hold a Ref and check it in case the icon
    // has been destroyed.
    engine::Ref<engine::UiImage> iconRef(icon);
    for (int i = 0; i < 7; ++i)
        wiggle.Append(engine::tween::Float(
            icon->gameObject(), [iconRef] { return iconRef ? iconRef->Rotation : 0.0f; },
            [iconRef](float a) {
                if (engine::UiImage* img = iconRef.get()) img->Rotation = a;
            },
            angles[i] * kDegrees, times[i]));

    engine::Transform& card = gameObject().transform();
    engine::Transform& lockScale = icon->gameObject().transform();
    // Remembered before the lift so that the icon drops back to exactly where it was.
    const float y0 = iconRect->AnchoredPosition.y;
    engine::Sequence main = engine::tween::Sequence(gameObject());
    main.Append(engine::tween::Scale(card, 1.2f, 1.0f).SetEase(engine::Ease::InCirc));
    main.Join(engine::tween::Scale(lockScale, 1.25f, 1.0f));
    main.Append(engine::tween::AnchorPosY(*iconRect, y0 + 20, 0.1f));
    // Reached after 1.1 seconds, at the top of the lift: the lock turns into a check mark under
    // the flash.
    main.AppendCallback([this] {
        if (engine::UiImage* img = _lockIcon.get()) img->SetSprite("Check");
        Flash();
    });
    main.Append(engine::tween::AnchorPosY(*iconRect, y0, 0.7f));
    // Reached at about 1.8 seconds. The lock panel goes away, and its icon gets its normal scale
    // and picture back, ready for the next time the lock is shown.
    main.AppendCallback([this] {
        SetOpen(true);
        if (engine::GameObject* lock = _lock.get()) lock->SetActive(false);
        // SetOpen has just shown the button, so it is hidden again when there is no price.
        if (engine::Button* b = _upgradeButton.get()) b->gameObject().SetActive(GetNextCost() > 0);
        if (engine::UiImage* img = _lockIcon.get()) {
            img->gameObject().transform().SetLocalScale(engine::Vec3::One());
            img->SetSprite("Lock");
        }
    });
    main.Append(engine::tween::Scale(card, 1.5f, 0.2f));
    main.Append(engine::tween::Scale(card, 1.0f, 0.5f).SetEase(engine::Ease::OutBack));
    main.AppendCallback([this] {
        // Cleared first, because UpdateInformation would otherwise refresh only the texts and
        // leave the button and lock as they are.
        _unlockAnimating = false;
        UpdateInformation();
    });
}

void TowerUpgradeSingleUI::Flash() {
    engine::UiImage* flash = _blinkVfxImage.get();
    if (!flash) return;
    engine::Transform& t = flash->gameObject().transform();
    // Each flash starts small and nearly opaque, whatever state the last one left. Growth and fade
    // then run side by side for 0.35 seconds and end at zero alpha, so the circle needs no hiding
    // afterwards.
    t.SetLocalScale(engine::Vec3::One() * 0.4f);
    flash->SetColor({1, 1, 0.85f, 0.95f});
    engine::tween::Scale(t, 1.6f, 0.35f).SetEase(engine::Ease::OutSine);
    engine::tween::Fade(*flash, 0.0f, 0.35f);
}

}  // namespace Korvane::InGame::UI
