#pragma once
// Takes the filmed demo straight to the demonstration level: once the main menu is up it
// starts the level (the consent dialog before it is the demo pilot's).
#include "engine/core/Component.h"

namespace Korvane::CPITests {

class MarketingPilot : public engine::Component {
public:
    bool Started() const { return _started; }

protected:
    void Update() override;

private:
    bool _started = false;
};

}  // namespace Korvane::CPITests
