#pragma once
// A panel that is one view: showing and hiding play the view's animation (a forced hide is
// instant). Most of the game's panels and buttons are this; those with more to do derive.
#include "engine/core/GameObject.h"
#include "engine/ui/UiView.h"
#include "game/interface/UIPanel.h"

namespace Korvane::InGame {

class ViewPanel : public UIPanel {
public:
    void ShowUI() override { View().Show(); }
    void HideUI(bool force = false) override { View().Hide(!force); }
    bool IsShown() const override {
        const engine::UiView* v = GetComponent<engine::UiView>();
        return v ? v->IsShown() && gameObject().activeSelf() : false;
    }

protected:
    engine::UiView& View() {
        engine::UiView* v = GetComponent<engine::UiView>();
        return v ? *v : *gameObject().AddComponent<engine::UiView>();
    }
};

}  // namespace Korvane::InGame
