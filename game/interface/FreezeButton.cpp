#include "game/interface/FreezeButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/GameplayManager.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame::UI {

FreezeButton* FreezeButton::Create(engine::RectTransform* parent) {
    engine::Button* button = UiKit::Button(parent, "FreezeButton", "secondary", "UI.FreezeBtn.Caption", "Snowflake");
    engine::RectTransform* rect = RectOf(button);
    // Left side, below the pause button.
    rect->Place({0.0f, 1.0f}, {250, -560}, {460, 180});
    auto* offer = button->gameObject().AddComponent<FreezeButton>();
    offer->Build(rect, button);
    offer->ListenWhileHidden();  // a video that outlasts the offer still pays
    button->gameObject().SetActive(false);
    return offer;
}

bool& FreezeButton::VideoUnderWay() const {
    static bool noMatch = false;
    auto* gameplay = Managers::GameplayManager::Instance();
    return gameplay ? gameplay->FreezeStarted : noMatch;
}

void FreezeButton::Apply() {
    // A video ends between the match's steps: the freeze waits for the next input step.
    if (auto* gameplay = Managers::GameplayManager::Instance()) gameplay->Queue(Order::Freeze());
}

}  // namespace Korvane::InGame::UI
