/*
 * Builds the tutorial overlay in code and animates its hints over the level. Create makes one
 * group per hint at alpha 0; the method that shows a hint takes positions from the current map,
 * places its finger or frame and fades the group in, and its counterpart fades it out. Show has to
 * store the map first, since the hints find their buildings through it. Fingers, frames and texts
 * live on the canvas, so world points go through OverlayPoint, while the arrows are objects in the
 * scene, made on first use. The looping tweens start only when the fade-in is done.
 */
#include "game/tutorial/TutorialUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/UiView.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/Map.h"
#include "game/common/EnvironmentType.h"
#include "game/common/PlayerIds.h"
#include "game/flow/CameraManager.h"
#include "game/interface/GameInterface.h"
#include "game/interface/MeshArrow.h"
#include "game/interface/RectOf.h"
#include "game/interface/UIManager.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame {

using UI::UiKit;

namespace {

// The finger picture is this big; its tip is at the top centre, which is the point it touches.
const engine::Vec2 kFingerSize{170, 200};

// The group takes no touches, so the level below a hint can still be played.
engine::CanvasGroup* GroupOn(engine::RectTransform* rect, float alpha) {
    auto* group = rect->gameObject().AddComponent<engine::CanvasGroup>();
    group->SetAlpha(alpha);
    group->BlocksRaycasts = false;
    group->Interactable = false;
    return group;
}

// A hint text on a ribbon.
engine::Text* HintText(engine::RectTransform* parent, std::string name, std::string_view key, float y, float x = 0.0f,
                       float width = 960.0f) {
    engine::RectTransform* ribbon = UiKit::Panel(parent, name + "Ribbon", "ribbon");
    ribbon->Place({0.5f, y}, {x, 0}, {width, 230});
    engine::Text* text = UiKit::Label(ribbon, std::move(name), "heading", key);
    RectOf(text)->Stretch(40, 20, 40, 20);
    return text;
}

engine::RectTransform* Finger(engine::RectTransform* parent, std::string name) {
    engine::RectTransform* finger = RectOf(UiKit::Icon(parent, std::move(name), "Finger"));
    // Anchored at the parent's lower left corner, the origin of the points OverlayPoint returns.
    // The pivot at the top centre puts the fingertip on the point.
    finger->Place({0, 0}, {0, 0}, kFingerSize, {0.5f, 1.0f});
    return finger;
}

// A hint text is shown and hidden with its ribbon.
void ShowRibbon(engine::Text* text, bool shown) {
    if (!text) return;
    if (engine::Transform* ribbon = text->transform().parent()) ribbon->gameObject().SetActive(shown);
}

// Takes the first mine in map order, whoever owns it, and gives null when there is none.
const EnvironmentBase* FirstGoldMine(const Map& map) {
    for (const auto& e : map.Environments())
        if (const EnvironmentBase* b = e.EnvironmentBase.get(); b && b->EnvironmentType() == EnvironmentType::GoldMine)
            return b;
    return nullptr;
}

engine::Vec3 Lerp(engine::Vec3 a, engine::Vec3 b, float t) { return a + (b - a) * t; }

float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

}  // namespace

TutorialUI* TutorialUI::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Group(parent, "TutorialUI");
    root->Stretch();
    auto* view = UiKit::View(root);
    view->animation = engine::UiView::Animation::Fade;
    auto* ui = root->gameObject().AddComponent<TutorialUI>();
    ui->_uiView = view;

    // Stage 1: the finger, the text.
    engine::RectTransform* stage1 = UiKit::Group(root, "Stage1Tutorial");
    stage1->Stretch();
    ui->_stage1CanvasGroup = GroupOn(stage1, 0);
    HintText(stage1, "Stage1Text", "UI.Tutorial.Stage1", 0.8f);
    ui->_stage1Finger = Finger(stage1, "Stage1Finger");

    // Stage 2.
    engine::RectTransform* stage2 = UiKit::Group(root, "Stage2Tutorial");
    stage2->Stretch();
    ui->_stage2CanvasGroup = GroupOn(stage2, 0);
    HintText(stage2, "Stage2Text", "UI.Tutorial.Stage2", 0.8f);
    ui->_stage2Finger = Finger(stage2, "Stage2Finger");

    // The turret hint: a frame over the tower and its text.
    engine::RectTransform* turret = UiKit::Group(root, "TurretTutorial");
    turret->Stretch();
    ui->_turretTutorialCanvasGroup = GroupOn(turret, 0);
    engine::RectTransform* turretFrame = RectOf(UiKit::Icon(turret, "TurretHighlight", "HighlightFrame"));
    turretFrame->Place({0, 0}, {0, 0}, {340, 340});
    ui->_turretTutorialHighlight = turretFrame;
    // Clear of the pause button in the top left corner.
    HintText(turret, "TurretText", "UI.Tutorial.Turret", 0.8f, 80.0f, 820.0f);

    // The bonus level hint: two pages, each a frame and a text.
    engine::RectTransform* bonus = UiKit::Group(root, "BonusLevelTutorial");
    bonus->Stretch();
    ui->_bonusLevelTutorialCanvasGroup = GroupOn(bonus, 0);
    engine::RectTransform* frame1 = RectOf(UiKit::Icon(bonus, "BonusHighlight1", "HighlightFrame"));
    frame1->Place({0, 0}, {0, 0}, {360, 360});
    ui->_bonusLevelTutorialHighlight1 = frame1;
    // Its own group inside the hint's group lets the pages swap frames while the hint as a whole
    // stays visible.
    ui->_bonusLevelTutorialHighlight1CanvasGroup = GroupOn(frame1, 0);
    // The second page points at the coin counter in the top right corner.
    engine::RectTransform* frame2 = RectOf(UiKit::Icon(bonus, "BonusHighlight2", "HighlightFrame"));
    frame2->Place({1.0f, 1.0f}, {-300, -112}, {230, 230});
    ui->_bonusLevelTutorialHighlight2 = frame2;
    ui->_bonusLevelTutorialHighlight2CanvasGroup = GroupOn(frame2, 0);
    ui->_bonusLevelStage1Text = HintText(bonus, "BonusStage1Text", "UI.Tutorial.Bonus1", 0.86f, 80.0f, 820.0f);
    ui->_bonusLevelStage2Text = HintText(bonus, "BonusStage2Text", "UI.Tutorial.Bonus2", 0.86f, 80.0f, 820.0f);
    ShowRibbon(ui->_bonusLevelStage1Text.get(), false);
    ShowRibbon(ui->_bonusLevelStage2Text.get(), false);

    root->gameObject().SetActive(false);
    return ui;
}

void TutorialUI::Awake() {
    HideArrow(_stage1Arrow);
    HideArrow(_stage2Arrow1);
    HideArrow(_stage2Arrow2);
}

void TutorialUI::OnDestroy() {
    // The callbacks of these tweens work on this object, so they must not outlive it. The arrows
    // are not children of the overlay and have to be destroyed separately.
    _stage1Tween.Kill();
    _stage2Sequence.Kill();
    for (engine::Ref<UI::MeshArrow>* arrow : {&_stage1Arrow, &_stage2Arrow1, &_stage2Arrow2})
        if (UI::MeshArrow* a = arrow->get()) scene().Destroy(&a->gameObject());
}

engine::Camera* TutorialUI::MainCamera() {
    // Looked up again only when the stored reference is empty. The camera manager's camera comes
    // first, the scene's main camera is the fallback.
    if (!_camera) {
        if (Managers::CameraManager::Exists())
            if (Managers::CameraManager* cameras = Managers::CameraManager::Instance()) _camera = cameras->MainCamera();
        if (!_camera) _camera = engine::Camera::Main(scene());
    }
    return _camera.get();
}

// Gives a point relative to the overlay's lower left corner. The lift is subtracted before the
// canvas conversion, so it counts in screen pixels and not in canvas units. A canvas point of
// (500, 300) with an overlay rectangle starting at (-100, -50) gives (600, 350). Without a camera
// or a canvas the result is a default vector.
engine::Vec2 TutorialUI::OverlayPoint(engine::Vec3 world, float liftPixels) {
    engine::Camera* camera = MainCamera();
    engine::RectTransform* root = GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = root ? root->canvas() : nullptr;
    if (!camera || !canvas) return {};
    const engine::Vec3 screen = camera->WorldToScreenPoint(world);
    const engine::Vec2 point = canvas->ScreenToCanvas({screen.x, screen.y - liftPixels});
    const engine::RectF r = root->CanvasRect();
    return {point.x - r.x, point.y - r.y};
}

void TutorialUI::PutAt(engine::RectTransform* element, engine::Vec3 world, float liftPixels) {
    if (element) element->AnchoredPosition = OverlayPoint(world, liftPixels);
}

UI::MeshArrow* TutorialUI::EnsureArrow(engine::Ref<UI::MeshArrow>& arrow) {
    // Made on first use, and again if the old one has gone. It starts inactive, so the caller can
    // shape it before ShowArrow.
    if (!arrow) {
        if (engine::GameObject* made = scene().Instantiate(UI::MeshArrow::MakeTemplate())) {
            made->SetName("TutorialArrow");
            arrow = made->GetComponent<UI::MeshArrow>();
            made->SetActive(false);
        }
    }
    return arrow.get();
}

void TutorialUI::HideArrow(engine::Ref<UI::MeshArrow>& arrow) {
    if (UI::MeshArrow* a = arrow.get()) {
        engine::tween::Kill(a->gameObject());
        a->gameObject().SetActive(false);
    }
}

void TutorialUI::ShowArrow(engine::Ref<UI::MeshArrow>& arrow) {
    if (UI::MeshArrow* a = arrow.get()) a->gameObject().SetActive(true);
}

void TutorialUI::FadeGroup(engine::CanvasGroup* group, float to, float duration, Callback onComplete) {
    // Without a group nothing happens and onComplete is not called, so a caller must not depend on
    // it. A fade still running on the group is killed first, or two fades would work on the same
    // alpha.
    if (!group) return;
    engine::tween::Kill(*group);
    engine::tween::Fade(*group, to, duration).OnComplete([onComplete = std::move(onComplete)] { Run(onComplete); });
}

TutorialUI::Anchors TutorialUI::TakeAnchors() const {
    // A snapshot of the human's first two buildings and the opponent's first one; a missing
    // building leaves its anchor at the default. The loops keep their own copy, so a building that
    // changes owner during a hint does not bend the path.
    Anchors a;
    const Map* map = _currentMap.get();
    if (!map) return a;
    const std::vector<EnvironmentBase*> human = map->GetEnvironmentsForPlayerId(HumanPlayerId);
    const std::vector<EnvironmentBase*> opponent = map->GetEnvironmentsForPlayerId(FirstOpponentPlayerId);
    if (!human.empty()) a.start = human[0]->transform().position();
    if (human.size() > 1) a.middle = human[1]->transform().position();
    if (!opponent.empty()) a.end = opponent[0]->transform().position();
    return a;
}

// --- Showing and hiding -------------------------------------------------------------------

void TutorialUI::Show(Map* currentMap) {
    _currentMap = currentMap;
    ShowUI();
}

void TutorialUI::ShowUI() {
    if (engine::UiView* view = _uiView.get()) view->Show();
}

bool TutorialUI::IsShown() const {
    const engine::UiView* view = _uiView.get();
    return view && view->IsShown() && gameObject().activeSelf();
}

void TutorialUI::HideUI(bool force) {
    if (engine::UiView* view = _uiView.get()) view->Hide(!force);
    _stage1Tween.Kill();
    _stage2Sequence.Kill();
    HideArrow(_stage1Arrow);
    HideArrow(_stage2Arrow1);
    HideArrow(_stage2Arrow2);
    for (engine::CanvasGroup* g : {_stage1CanvasGroup.get(), _stage2CanvasGroup.get(),
                                   _bonusLevelTutorialHighlight2CanvasGroup.get(), _turretTutorialCanvasGroup.get()})
        if (g) {
            // The kill comes first, as a fade still running would write over the 0.
            engine::tween::Kill(*g);
            g->SetAlpha(0);
        }
}

void TutorialUI::ShowStage1(Callback onComplete) {
    const Anchors a = TakeAnchors();
    // Ends the loop of an earlier call, so that two loops never move the same finger.
    _stage1Tween.Kill();
    PutAt(_stage1Finger.get(), a.start);
    // From start to start: the arrow has no length until the loop draws it out.
    if (UI::MeshArrow* arrow = EnsureArrow(_stage1Arrow)) arrow->UpdateArrow(a.start, a.start);
    auto life = LifeToken();
    FadeGroup(_stage1CanvasGroup.get(), 1.0f, FadeIn, [this, life, a, onComplete] {
        // The fade may end after the overlay has gone, so the token is checked before anything of
        // this object is used.
        if (!life.alive()) return;
        Run(onComplete);
        ShowArrow(_stage1Arrow);
        // Each round draws the send from start to end and begins again, without limit. With start
        // at x 0 and end at x 8, t = 0.25 puts the finger at 2 and the arrow from 0 to 2. The
        // finger is projected anew at each step, so it keeps its place over the level when the
        // camera moves.
        _stage1Tween = engine::tween::Value(*this, 0.0f, 1.0f, Stage1Loop, [this, a](float t) {
                           const engine::Vec3 p = Lerp(a.start, a.end, Clamp01(t));
                           PutAt(_stage1Finger.get(), p);
                           if (UI::MeshArrow* arrow = _stage1Arrow.get()) arrow->UpdateArrow(a.start, p);
                       }).SetLoops(-1, engine::LoopType::Restart);
    });
}

void TutorialUI::HideStage1() {
    // The loop goes first, since it would keep moving the finger during the fade. The arrow
    // belongs to no canvas group, so it vanishes at once while finger and text fade.
    _stage1Tween.Kill();
    HideArrow(_stage1Arrow);
    FadeGroup(_stage1CanvasGroup.get(), 0.0f, FadeOut);
}

void TutorialUI::ShowStage2(Callback onComplete) {
    const Anchors a = TakeAnchors();
    _stage2Sequence.Kill();
    PutAt(_stage2Finger.get(), a.start);
    if (UI::MeshArrow* arrow = EnsureArrow(_stage2Arrow1)) arrow->UpdateArrow(a.start, a.start);
    if (UI::MeshArrow* arrow = EnsureArrow(_stage2Arrow2)) arrow->UpdateArrow(a.middle, a.middle);
    auto life = LifeToken();
    FadeGroup(_stage2CanvasGroup.get(), 1.0f, FadeIn, [this, life, a, onComplete] {
        if (!life.alive()) return;
        Run(onComplete);
        ShowArrow(_stage2Arrow1);
        ShowArrow(_stage2Arrow2);
        // Part 1 moves only the first arrow, so the second is left without length until part 2.
        if (UI::MeshArrow* arrow = _stage2Arrow2.get()) arrow->UpdateArrow(a.middle, a.middle);
        auto part1 = engine::tween::Value(*this, 0.0f, 1.0f, Stage2Part, [this, a](float t) {
            const engine::Vec3 p = Lerp(a.start, a.middle, Clamp01(t));
            PutAt(_stage2Finger.get(), p);
            if (UI::MeshArrow* arrow = _stage2Arrow1.get()) arrow->UpdateArrow(a.start, p);
        });
        // Part 2 leads both arrows to the finger, as in a joint send. With start at x 0, middle at
        // 4 and end at 10, t = 0.5 puts the finger at 7 and draws the arrows from 0 to 7 and from
        // 4 to 7.
        auto part2 = engine::tween::Value(*this, 0.0f, 1.0f, Stage2Part, [this, a](float t) {
            const engine::Vec3 p = Lerp(a.middle, a.end, Clamp01(t));
            PutAt(_stage2Finger.get(), p);
            if (UI::MeshArrow* arrow = _stage2Arrow1.get()) arrow->UpdateArrow(a.start, p);
            if (UI::MeshArrow* arrow = _stage2Arrow2.get()) arrow->UpdateArrow(a.middle, p);
        });
        // The parts run one after the other, so a round lasts twice Stage2Part.
        _stage2Sequence = engine::tween::Sequence(*this);
        _stage2Sequence.Append(part1).Append(part2).SetLoops(-1, engine::LoopType::Restart);
    });
}

void TutorialUI::HideStage2() {
    if (_stage2Sequence) _stage2Sequence.Kill(true);
    HideArrow(_stage2Arrow1);
    HideArrow(_stage2Arrow2);
    FadeGroup(_stage2CanvasGroup.get(), 0.0f, FadeOut);
}

void TutorialUI::ShowTurretTutorial(Callback onComplete) {
    // Without a map or a neutral turret the hint is not faded in and onComplete is not called. The
    // frame is placed once and does not follow later camera moves.
    const Map* map = _currentMap.get();
    if (!map) return;
    const EnvironmentBase* turret = nullptr;
    for (const EnvironmentBase* b : map->GetEnvironmentsForPlayerId(NobodyPlayerId))
        if (b->EnvironmentType() == EnvironmentType::Turret) {
            turret = b;
            break;
        }
    if (!turret) return;
    PutAt(_turretTutorialHighlight.get(), turret->transform().position(), FrameLift);
    FadeGroup(_turretTutorialCanvasGroup.get(), 1.0f, HintFade, std::move(onComplete));
}

void TutorialUI::HideTurretTutorial(Callback onComplete) {
    FadeGroup(_turretTutorialCanvasGroup.get(), 0.0f, HintFade, std::move(onComplete));
}

void TutorialUI::ShowBonusLevelTutorial(Callback onComplete) {
    const Map* map = _currentMap.get();
    if (!map) return;
    // The human's first mine; on a level where the human starts without one, the first mine
    // there is, so the hint is never an empty frozen screen.
    const EnvironmentBase* mine = nullptr;
    for (const EnvironmentBase* b : map->GetEnvironmentsForPlayerId(HumanPlayerId))
        if (b->EnvironmentType() == EnvironmentType::GoldMine) {
            mine = b;
            break;
        }
    if (!mine) mine = FirstGoldMine(*map);
    if (!mine) return;
    PutAt(_bonusLevelTutorialHighlight1.get(), mine->transform().position(), FrameLift);
    // The second page's frame may still be visible from an earlier showing, so it is cleared at
    // once rather than faded.
    if (engine::CanvasGroup* g = _bonusLevelTutorialHighlight2CanvasGroup.get()) {
        engine::tween::Kill(*g);
        g->SetAlpha(0);
    }
    FadeGroup(_bonusLevelTutorialHighlight1CanvasGroup.get(), 1.0f, HintFade);
    ShowRibbon(_bonusLevelStage1Text.get(), true);
    ShowRibbon(_bonusLevelStage2Text.get(), false);
    FadeGroup(_bonusLevelTutorialCanvasGroup.get(), 1.0f, HintFade, std::move(onComplete));
}

// Swaps the pages inside the hint's group, whose own alpha it leaves alone, so the first page has
// to be shown before. The texts change at once, while the frames cross-fade over HintFade.
void TutorialUI::ShowBonusLevelTutorialSecondStage() {
    ShowRibbon(_bonusLevelStage1Text.get(), false);
    ShowRibbon(_bonusLevelStage2Text.get(), true);
    FadeGroup(_bonusLevelTutorialHighlight1CanvasGroup.get(), 0.0f, HintFade);
    FadeGroup(_bonusLevelTutorialHighlight2CanvasGroup.get(), 1.0f, HintFade);
}

void TutorialUI::HideBonusLevelTutorial(Callback onComplete) {
    auto life = LifeToken();
    // The texts are switched off only after the fade, or they would vanish ahead of it. The
    // caller's onComplete runs even if the overlay has gone; the token guards only the ribbons,
    // which are reached through this object.
    FadeGroup(_bonusLevelTutorialCanvasGroup.get(), 0.0f, HintFade, [this, life, onComplete] {
        Run(onComplete);
        if (!life.alive()) return;
        ShowRibbon(_bonusLevelStage1Text.get(), false);
        ShowRibbon(_bonusLevelStage2Text.get(), false);
    });
}

void BuildTutorialUI(engine::Scene& scene, GameInterface& gameInterface) {
    (void)gameInterface;
    engine::Canvas* canvas = UiKit::CreateCanvas(scene, "Tutorial", 5);
    // Without a UIManager to hold the overlay, only the empty canvas is made.
    if (UIManager* ui = UIManager::Instance()) ui->TutorialUi = TutorialUI::Create(canvas->rectTransform());
}

}  // namespace Korvane::InGame
