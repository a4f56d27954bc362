#pragma once
// The tower previews behind the main menu: the five upgradable kinds standing round the
// menu's island in the player's colours, each in the look its upgrade level selects. A
// purchase that reaches a new look swaps the model and gives it a little jump.
//
// Shown with the main menu (the interface manager's TowerUpgradeCamerasUi slot) and hidden
// with the upgrade strip.
#include <vector>

#include "engine/core/Object.h"
#include "engine/events/EventHub.h"
#include "game/common/EnvironmentType.h"
#include "game/interface/UIPanel.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Korvane::InGame::UI {

class TowerUpgradeVisualUI : public UIPanel {
public:
    // Scale of a preview against a building on the battlefield.
    static constexpr float PreviewScale = 0.55f;

    static TowerUpgradeVisualUI* Build(engine::Scene& scene);

    void ShowUI() override { EnableCameras(true); }
    void HideUI(bool force = false) override {
        (void)force;
        EnableCameras(false);
    }
    bool IsShown() const override;
    void EnableCameras(bool enable);
    // The look (counted from 1) shown for a kind; 0 when none is.
    int ShownLevel(EnvironmentType kind) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Kind {
        EnvironmentType type;
        std::vector<engine::Ref<engine::GameObject>> levels;
        engine::Ref<engine::GameObject> root;
        int current = 0;
    };
    void Refresh();

    std::vector<Kind> _kinds;
    engine::Ref<engine::GameObject> _previews;
    engine::SubscriptionId _boughtSubscription = 0;
};

}  // namespace Korvane::InGame::UI
