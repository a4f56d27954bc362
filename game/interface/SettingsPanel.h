#pragma once
// The main menu's settings: sound, music, vibration, analytics and colour-blind palette
// switches, the privacy policy and the way back. While it is open the game flow is paused
// and no level starts.
#include <functional>
#include <string>

#include "engine/services/Localization.h"
#include "game/interface/SettingsToggles.h"
#include "game/interface/ViewPanel.h"

namespace engine {
class RectTransform;
}

namespace Korvane::InGame::UI {

class SettingsPanel : public ViewPanel {
public:
    static SettingsPanel* Create(engine::RectTransform* parent);

    // The privacy-policy page (the one the consent dialog links to).
    std::string PrivacyPolicyUrl;
    // More rows for later switches (the analytics switch plugs in here): below the others.
    engine::RectTransform* Body() const { return _body.get(); }

    void ShowUI() override { ShowView(); }
    void HideUI(bool force = false) override;
    void ShowView();
    void ExitView();
    void ShowPrivacyPolicy();
    SettingsToggles& Toggles() { return _toggles; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    SettingsToggles _toggles;
    engine::Ref<engine::RectTransform> _body;
    engine::Localization::SubscriptionId _language = 0;
};

}  // namespace Korvane::InGame::UI
