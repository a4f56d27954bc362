#pragma once
// Base of the elements the player operates (buttons, sliders): the interactable switch and
// the colour tint of the target graphic for the normal, highlighted (hovered), pressed and
// disabled states. An element is interactable only while its component is enabled, its
// object active, its own Interactable flag set and every canvas group above it interactable.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiPointerTarget.h"

namespace engine {

class Selectable : public Component, public UiPointerTarget {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool Interactable = true;
    // The graphic the state colours tint; by default the one on the same object.
    Ref<Graphic> TargetGraphic;
    bool TintTarget = true;
    engine::Color NormalColor{1, 1, 1, 1};
    engine::Color HighlightedColor{0.96f, 0.96f, 0.96f, 1};
    engine::Color PressedColor{0.78f, 0.78f, 0.78f, 1};
    engine::Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Called when the state as drawn changes (and the first time it is drawn), for looks that
    // take more than a tint: a themed button recolours its face, edge, caption and icon.
    UiEvent<State> OnStateChanged;

    bool IsInteractable() const;
    State state() const;
    Graphic* targetGraphic() const;

    bool AcceptsPointer() const override { return IsInteractable(); }
    void OnHover(bool over) override { _hovered = over; }

    // Puts the state tint on the target graphic (the interface system calls it every frame
    // before drawing, so a change of interactable shows at once).
    void ApplyStateTint();

protected:
    void OnDisable() override;
    bool _pressed = false;  // the finger went down here and has not been released
    bool _inside = false;   // ... and is over the element right now
    bool _hovered = false;

private:
    bool _stateShown = false;  // OnStateChanged has told the state below
    State _shownState = State::Normal;
};

}  // namespace engine
