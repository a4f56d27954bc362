#pragma once
// What the interface system tells the elements that react to the finger (buttons, sliders,
// scroll views). The system decides who gets what; see UiSystem for the routing rules.
#include "engine/core/Math.h"

namespace engine {

class Canvas;

struct PointerEventData {
    Vec2 screenPosition;       // pixels, y down
    Vec2 pressScreenPosition;  // where the touch began
    Vec2 canvasPosition;       // reference units of the root canvas, y up
    Vec2 pressCanvasPosition;
    Canvas* canvas = nullptr;  // the root canvas the touch began on
};

class UiPointerTarget {
public:
    virtual ~UiPointerTarget() = default;

    // Takes presses (buttons, sliders): the element under the finger that gets down/up.
    virtual bool HandlesPress() const { return false; }
    // Takes drags that start on it or on anything inside it (scroll views).
    virtual bool HandlesDrag() const { return false; }
    // Keeps a drag that starts on it to itself instead of handing it to a scroll view above
    // (sliders).
    virtual bool CapturesDrag() const { return false; }
    // Reacting right now (enabled, interactable, its canvas groups interactable).
    virtual bool AcceptsPointer() const = 0;

    virtual void OnPointerDown(const PointerEventData&) {}
    // The finger moved while pressed; `inside` says whether it is still over the element.
    virtual void OnPointerMove(const PointerEventData&, bool inside) { (void)inside; }
    virtual void OnPointerUp(const PointerEventData&, bool inside) { (void)inside; }
    // The press is over without a release here: a drag took it over or the touch was lost.
    virtual void OnPointerCancel() {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    // The pointer (a mouse, with no button held) came over the element or left it.
    virtual void OnHover(bool over) { (void)over; }
};

}  // namespace engine
