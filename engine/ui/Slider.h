#pragma once
// A bar showing a value between MinValue and MaxValue by stretching its fill rect (the
// fill's anchors span the filled part of its parent), optionally with a handle at the end.
// Most bars of the game only show values, so a slider is not interactable until told so;
// then touching or dragging it sets the value from the finger's position.
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public Selectable {
public:
    enum class Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() {
        Interactable = false;
        TintTarget = false;
    }

    Ref<RectTransform> FillRect;
    Ref<RectTransform> HandleRect;
    Direction direction = Direction::LeftToRight;
    float MinValue = 0;
    float MaxValue = 1;
    bool WholeNumbers = false;
    UiEvent<float> OnValueChanged;

    float value() const { return _value; }
    // Clamped to the range (and rounded with WholeNumbers); listeners hear of real changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(MinValue + (MaxValue - MinValue) * t); }
    // Puts the fill and handle where the value says (done on every change; call after
    // swapping the fill rect).
    void UpdateVisuals();

    bool HandlesPress() const override { return true; }
    bool CapturesDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerMove(const PointerEventData& e, bool inside) override;
    void OnPointerUp(const PointerEventData&, bool) override { _pressed = _inside = false; }
    void OnPointerCancel() override { _pressed = _inside = false; }

private:
    float Clean(float v) const;
    void SetFromPointer(Vec2 canvasPosition);
    float _value = 0;
};

}  // namespace engine
