#pragma once
// The level strip of the main menu: "Level 12" and the five points of the current group of
// five levels, the current point enlarged and the fifth (the group's boss level) drawn larger.
// It listens while it exists, so a level change made while the menu is hidden is already
// shown when the menu opens again; only its content view shows and hides.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/events/EventHub.h"
#include "engine/services/Localization.h"
#include "engine/tween/Tween.h"
#include "game/interface/UIPanel.h"

namespace engine {
class RectTransform;
class Text;
class UiImage;
class UiView;
}  // namespace engine

namespace Korvane::InGame::UI {

class LevelProgressionUI : public UIPanel {
public:
    static constexpr const char* LevelCaptionKey = "UI.MainMenu.LevelCaption";
    static constexpr float PointTweenTime = 0.2f;

    // The strip at the top of the portrait screen, under the coin counter. The panel object
    // fills `parent`; the strip itself is its child "LevelProgression" (hidden until shown).
    static LevelProgressionUI* Create(engine::RectTransform* parent);

    void ShowUI() override;
    void HideUI(bool force = false) override;
    bool IsShown() const override;

    // Handler of "OnLevelChanged": `levelNumber` counts 1..5 in the group; the picture is unused.
    void OnLevelChanged(int levelNumber, const std::string& bossLevelSprite);

    // Sizes of the points (editor data): points 1 to 4, and the fifth.
    float WidthCurrent = 50;
    float WidthOriginal = 30;
    float LastPointSizeCurrent = 100;
    float LastPointSizeOriginal = 70;

    int LevelNumber() const { return _levelNumber; }
    engine::Text* Caption() const { return _levelName.get(); }
    std::size_t PointCount() const { return _progressionPoints.size(); }
    engine::RectTransform* Point(std::size_t i) const { return _progressionPoints[i].get(); }
    engine::UiImage* PointImage(std::size_t i) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Build(engine::RectTransform& root);
    void RefreshCaption();
    void RefreshLevelLabel();

    engine::Ref<engine::Text> _levelName;
    std::vector<engine::Ref<engine::RectTransform>> _progressionPoints;
    std::vector<engine::Tween> _pointTweens;
    engine::Ref<engine::UiView> _uiView;
    engine::Color _originalPointsColor{1, 1, 1, 1};
    std::string _levelLabel;
    int _levelNumber = 0;
    engine::SubscriptionId _levelSubscription = 0;
    engine::Localization::SubscriptionId _languageSubscription = 0;
};

}  // namespace Korvane::InGame::UI
