/*
 * Shows the progress of the bonus level as a filling bar beside a turning clock. Create builds the
 * strip and leaves it inactive; between ShowUI and HideUI, Update copies the gameplay manager's
 * progression into the slider frame by frame, so the view keeps no time of its own.
 */
#include "game/interface/BonusLevelTimerView.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/battle/GameplayManager.h"
#include "game/interface/RectOf.h"
#include "game/interface/UIAutoRotator.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame::UI {

BonusLevelTimerView* BonusLevelTimerView::Create(engine::RectTransform* parent) {
    engine::RectTransform* strip = UiKit::Panel(parent, "BonusLevelTimerView", "strip");
    strip->Place({0.5f, 1.0f}, {0, -156}, {980, 88}, {0.5f, 1.0f});
    auto* view = strip->gameObject().AddComponent<BonusLevelTimerView>();
    engine::UiImage* clock = UiKit::Icon(strip, "Clock", "Loading");
    RectOf(clock)->Place({0.0f, 0.5f}, {50, 0}, {64, 64});
    clock->gameObject().AddComponent<UIAutoRotator>()->Speed = -4.0f;  // the time running
    engine::RectTransform* track = UiKit::Panel(strip, "Track", "bar");
    // The clock is centred at 50 and 64 wide, covering 18 to 82, so the track starts at 100 to
    // stay clear of it.
    track->Stretch(100, 16, 16, 16);
    engine::RectTransform* fill = UiKit::Panel(track, "Fill", "barFill");
    fill->Stretch(4, 4, 4, 4);
    auto* slider = track->gameObject().AddComponent<engine::Slider>();
    slider->FillRect = fill;
    slider->SetValueWithoutNotify(0);
    slider->UpdateVisuals();
    view->_progressionSlider = slider;
    UiKit::View(strip);
    strip->gameObject().SetActive(false);
    return view;
}

void BonusLevelTimerView::ShowUI() {
    // Empties the bar first, or the fill of an earlier level would show until the next Update.
    if (engine::Slider* s = _progressionSlider.get()) s->SetValue(0);
    View().Show();
    _shown = true;
}

void BonusLevelTimerView::HideUI(bool force) {
    // Stops Update from moving the bar, which keeps its last fill while the view hides.
    _shown = false;
    View().Hide(!force);
}

float BonusLevelTimerView::Value() const {
    const engine::Slider* s = _progressionSlider.get();
    return s ? s->value() : 0.0f;
}

void BonusLevelTimerView::Update() {
    if (!_shown) return;
    const Managers::GameplayManager* gameplay = Managers::GameplayManager::Instance();
    if (engine::Slider* s = _progressionSlider.get(); s && gameplay) s->SetValue(gameplay->BonusLevelProgression());
}

}  // namespace Korvane::InGame::UI
