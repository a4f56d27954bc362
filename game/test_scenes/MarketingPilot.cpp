/*
 * Waits for the main menu with the autoplayer switched off, starts the demonstration level once,
 * then watches the script and gives the autoplayer back in its second or third phase.
 */
#include "game/test_scenes/MarketingPilot.h"

#include "game/flow/Autoplayer.h"
#include "game/flow/GameManager.h"
#include "game/test_scenes/MarketingLevel.h"
#include "game/test_scenes/PrincessTestOrchestrator.h"

namespace Korvane::CPITests {

void MarketingPilot::Update() {
    Managers::Autoplayer* autoplayer = Managers::Autoplayer::In(scene());
    if (!_started) {
        if (autoplayer) autoplayer->SetEnabled(false);
        Managers::GameManager* game = Managers::GameManager::Instance();
        if (!game || !game->InMainMenu()) return;
        _orchestrator = MarketingLevel::Start(scene());
        // Set whatever the outcome, so the level is tried only once; after a failure the component
        // also disables itself.
        _started = true;
        if (!_orchestrator) {
            // The level could not be loaded (the message is logged): the demo plays on.
            if (autoplayer) autoplayer->SetEnabled(true);
            SetEnabled(false);
        }
        return;
    }
    const PrincessTestOrchestrator* script = _orchestrator.get();
    // `_playing` makes this happen once, so a later change to the autoplayer is not overridden
    // every frame.
    if (!_playing && script && (script->SecondPhase() || script->ThirdPhase())) {
        _playing = true;
        if (autoplayer) autoplayer->SetEnabled(true);
    }
}

}  // namespace Korvane::CPITests
