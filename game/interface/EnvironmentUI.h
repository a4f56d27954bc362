#pragma once
// The label above a building: soldier count, fill bar, owner colour, boost mark.
#include "engine/core/Component.h"

namespace Korvane::InGame::UI {

class EnvironmentUI : public engine::Component {
public:
    int EnvironmentId() const { return _environmentId; }
    void SetEnvironmentId(int environmentId) { _environmentId = environmentId; }

    // Shows or hides the boost mark.
    void SetMapBoostEnabled(bool enabled);
    bool MapBoostEnabled() const { return _mapBoostEnabled; }

private:
    int _environmentId = 0;
    bool _mapBoostEnabled = false;
};

}  // namespace Korvane::InGame::UI
