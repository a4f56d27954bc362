#pragma once
// The tutorial's overlay over the battle: the finger that drags from the human's building to
// the target with a drag arrow following it (stage 1), the same through a second building
// (stage 2), and the highlight frames with their texts of the turret and bonus level hints.
// It only draws; the tutorial manager decides when, through the interface manager.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/interface/UIPanel.h"

namespace engine {
class Camera;
class CanvasGroup;
class RectTransform;
class Scene;
class Text;
class UiView;
}  // namespace engine

namespace Korvane::InGame {

namespace UI {
class MeshArrow;
}

class TutorialUI : public TutorialPanel {
public:
    // Builds the overlay under `parent` (a canvas stretched over the screen).
    static TutorialUI* Create(engine::RectTransform* parent);

    void Show(Map* currentMap) override;
    void ShowUI() override;
    void HideUI(bool force = false) override;
    bool IsShown() const override;
    void ShowStage1(Callback onComplete) override;
    void HideStage1() override;
    void ShowStage2(Callback onComplete) override;
    void HideStage2() override;
    void ShowTurretTutorial(Callback onComplete) override;
    void HideTurretTutorial(Callback onComplete) override;
    void ShowBonusLevelTutorial(Callback onComplete) override;
    void HideBonusLevelTutorial(Callback onComplete) override;
    void ShowBonusLevelTutorialSecondStage() override;

    static constexpr float FadeIn = 0.5f;
    static constexpr float FadeOut = 0.2f;
    static constexpr float HintFade = 0.5f;
    static constexpr float Stage1Loop = 1.75f;
    static constexpr float Stage2Part = 0.75f;
    // Frames sit this many screen pixels above the building they point at.
    static constexpr float FrameLift = 100.0f;

    // Read by tests and the screenshots' checks.
    engine::RectTransform* Stage1Finger() const { return _stage1Finger.get(); }
    engine::RectTransform* Stage2Finger() const { return _stage2Finger.get(); }
    engine::CanvasGroup* Stage1Group() const { return _stage1CanvasGroup.get(); }
    engine::CanvasGroup* Stage2Group() const { return _stage2CanvasGroup.get(); }
    engine::CanvasGroup* TurretGroup() const { return _turretTutorialCanvasGroup.get(); }
    engine::CanvasGroup* BonusGroup() const { return _bonusLevelTutorialCanvasGroup.get(); }
    engine::Text* BonusStage1Text() const { return _bonusLevelStage1Text.get(); }
    engine::Text* BonusStage2Text() const { return _bonusLevelStage2Text.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Anchors {
        engine::Vec3 start, middle, end;
    };
    Anchors TakeAnchors() const;
    engine::Camera* MainCamera();
    // A world point's place in the overlay (reference units from its lower left corner).
    engine::Vec2 OverlayPoint(engine::Vec3 world, float liftPixels = 0.0f);
    void PutAt(engine::RectTransform* element, engine::Vec3 world, float liftPixels = 0.0f);
    UI::MeshArrow* EnsureArrow(engine::Ref<UI::MeshArrow>& arrow);
    static void HideArrow(engine::Ref<UI::MeshArrow>& arrow);
    static void ShowArrow(engine::Ref<UI::MeshArrow>& arrow);
    static void Run(const Callback& callback) {
        if (callback) callback();
    }
    void FadeGroup(engine::CanvasGroup* group, float to, float duration, Callback onComplete = nullptr);

    engine::Ref<engine::CanvasGroup> _turretTutorialCanvasGroup;
    engine::Ref<engine::RectTransform> _turretTutorialHighlight;
    engine::Ref<engine::CanvasGroup> _bonusLevelTutorialCanvasGroup;
    engine::Ref<engine::CanvasGroup> _bonusLevelTutorialHighlight1CanvasGroup;
    engine::Ref<engine::RectTransform> _bonusLevelTutorialHighlight1;
    engine::Ref<engine::CanvasGroup> _bonusLevelTutorialHighlight2CanvasGroup;
    engine::Ref<engine::RectTransform> _bonusLevelTutorialHighlight2;
    engine::Ref<engine::Text> _bonusLevelStage1Text;
    engine::Ref<engine::Text> _bonusLevelStage2Text;
    engine::Ref<engine::CanvasGroup> _stage1CanvasGroup;
    engine::Ref<engine::RectTransform> _stage1Finger;
    engine::Ref<UI::MeshArrow> _stage1Arrow;
    engine::Ref<engine::CanvasGroup> _stage2CanvasGroup;
    engine::Ref<engine::RectTransform> _stage2Finger;
    engine::Ref<UI::MeshArrow> _stage2Arrow1;
    engine::Ref<UI::MeshArrow> _stage2Arrow2;
    engine::Ref<engine::UiView> _uiView;
    engine::Ref<Map> _currentMap;
    engine::Ref<engine::Camera> _camera;
    engine::Tween _stage1Tween;
    engine::Sequence _stage2Sequence;
};

struct GameInterface;
// Makes the overlay on a canvas of its own (above the match's panels, below the dialogs) and
// attaches it to the interface manager.
void BuildTutorialUI(engine::Scene& scene, GameInterface& gameInterface);

}  // namespace Korvane::InGame
