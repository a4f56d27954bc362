#pragma once
// A button: clicks when a touch that went down on it is released over it, while it is
// interactable. It shrinks a little while pressed and springs back with a small overshoot
// when let go, and can play a click sound through the interface sounds (muted together
// with them, see UiSoundController).
//
//   auto* b = rect->gameObject().AddComponent<engine::Button>();
//   b->OnClick.AddListener([this] { OnRestartButton(); });
//   b->Interactable = false;          // greyed, no clicks, still stops touches
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent<> OnClick;
    // Played on every click when not empty (a sound name of the audio manager).
    std::string ClickSound;
    float ClickVolume = 1.0f;
    // Feedback scale while pressed; 1 turns the feedback off.
    float PressedScale = 0.94f;

    bool IsPressed() const { return _pressed; }
    // A click from code (keyboard shortcuts, tests): as a tap, so only when interactable.
    // Returns whether it clicked.
    bool Click();

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerMove(const PointerEventData& e, bool inside) override;
    void OnPointerUp(const PointerEventData& e, bool inside) override;
    void OnPointerCancel() override;

protected:
    void OnDisable() override;

private:
    void ScaleTo(float target, float duration, bool overshoot);
    Tween _scaleTween;
};

}  // namespace engine
