/*
 * Times the first name in Buttons that can be tapped and clicks its button after Patience seconds;
 * a change of candidate restarts the wait.
 */
#include "game/flow/DemoPilot.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/interface/ScreenState.h"

namespace Korvane::Managers {

void DemoPilot::Update() {
    using InGame::UI::ScreenState;
    for (const std::string& name : Buttons) {
        auto button = ScreenState::FindTappable(scene(), ScreenSize, name);
        if (!button) continue;
        if (_waitingFor != name) {
            _waitingFor = name;
            _waited = 0;
            return;
        }
        _waited += scene().time().unscaledDeltaTime;
        if (_waited < Patience) return;
        // Cleared before the click, so a button that stays waits afresh.
        _waitingFor.clear();
        if (button->Button->Click()) ++_presses;
        return;
    }
    _waitingFor.clear();
}

}  // namespace Korvane::Managers
