#pragma once
// A panel the interface manager can show and hide. Panels are attached to the manager when
// the interface exists; in a headless match none are, and every operation does nothing.
#include "engine/core/Component.h"

namespace Korvane::InGame {

class UIPanel : public engine::Component {
public:
    virtual void ShowUI() {}
    virtual void HideUI(bool force = false) { (void)force; }
    virtual bool IsShown() const { return false; }
};

}  // namespace Korvane::InGame
