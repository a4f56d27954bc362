#pragma once
// Takes the filmed demo straight to the demonstration level: once the main menu is up it
// starts the level (the consent dialog before it is the demo pilot's). The autoplayer, the
// demo's player, keeps its hands off until the script waits for the player's captures, as a
// player filmed for the footage would: captures before then do not advance the script.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Korvane::CPITests {

class PrincessTestOrchestrator;

class MarketingPilot : public engine::Component {
public:
    bool Started() const { return _started; }

protected:
    void Update() override;

private:
    bool _started = false;
    bool _playing = false;
    engine::Ref<PrincessTestOrchestrator> _orchestrator;
};

}  // namespace Korvane::CPITests
