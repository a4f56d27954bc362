#pragma once
// One card of the upgrade strip: the kind's name, its level and level bar, the description
// filled with the kind's current values, and the buy button with the price. Before the kind's
// unlock level a lock covers the card; the first time the player reaches that level the lock
// opens with a wiggle, a lift and a flash.
//
// The card only shows; buying goes through the strip (TowerUpgradeUI::OnUpgradeButton).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/Localization.h"
#include "game/common/EnvironmentType.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class UiImage;
}  // namespace engine

namespace Korvane::InGame::UI {

class TowerUpgradeSingleUI : public engine::Component {
public:
    static constexpr float Width = 360.0f;
    static constexpr float Height = 560.0f;

    // A card of `kind` in `row`; localization keys "Twr.<prefix>.Name" and ".UpgradeDescription".
    // The buy button is named "Buy<prefix>" (BuyBarracks, BuyTurret, ...).
    static TowerUpgradeSingleUI* Create(engine::RectTransform* row, EnvironmentType kind,
                                        std::string localizationPrefix);

    EnvironmentType Kind() const { return _environmentType; }
    engine::Button* UpgradeButton() const { return _upgradeButton.get(); }
    int GetUnlockLevel() const;
    int GetNextCost() const;
    bool CanBeUpgraded() const;
    // The lock is opening right now.
    bool UnlockAnimating() const { return _unlockAnimating; }
    // The lock still covers the card.
    bool Locked() const;

    // The texts, the bar and the buy button from the profile (`withoutButton`: leave the button alone).
    void UpdateTextInfo(bool withoutButton);
    // Lock or open by the profile, then the texts.
    void UpdateInformation();
    // The strip opens: a newly reached unlock keeps its lock and, unless deferred, opens it now.
    void UpdateInfoWithShow(bool deferredUnlock);
    // After a purchase of this card's kind: a short pulse.
    void UpdateInfoOnBought();
    void UnlockAnimation();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Localize();
    void SetOpen(bool open);
    void Flash();

    EnvironmentType _environmentType = EnvironmentType::Castle;
    std::string _localizationPrefix = "Barracks";
    std::string _title, _description;
    engine::Ref<engine::GameObject> _lock;
    engine::Ref<engine::UiImage> _lockIcon;
    engine::Ref<engine::Text> _titleText, _lvlText, _descriptionText, _lockText;
    engine::Ref<engine::GameObject> _descriptionBackground;
    engine::Ref<engine::Button> _upgradeButton;
    engine::Ref<engine::GameObject> _levelBar;
    engine::Ref<engine::RectTransform> _levelFill;
    engine::Ref<engine::UiImage> _blinkVfxImage;
    engine::Localization::SubscriptionId _languageSubscription = 0;
    bool _unlockAnimating = false;
};

}  // namespace Korvane::InGame::UI
