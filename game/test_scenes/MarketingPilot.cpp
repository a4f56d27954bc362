#include "game/test_scenes/MarketingPilot.h"

#include "game/flow/GameManager.h"
#include "game/test_scenes/MarketingLevel.h"

namespace Korvane::CPITests {

void MarketingPilot::Update() {
    if (_started) return;
    Managers::GameManager* game = Managers::GameManager::Instance();
    if (!game || !game->InMainMenu()) return;
    _started = MarketingLevel::Start(scene()) != nullptr;
    if (!_started) SetEnabled(false);  // the level could not be loaded: the message is logged once
}

}  // namespace Korvane::CPITests
