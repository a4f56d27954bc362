#pragma once
// Base of everything the interface draws (images, texts): a colour, whether touches stop on
// it, and the drawing itself. The element's rect comes from the RectTransform on the same
// object; a graphic without one draws nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// What a graphic gets to draw with: its rect on the screen and how big one of its own
// reference units is there (canvas scale times every scale above it).
struct UiDrawArgs {
    DrawList& list;
    RectF rect;       // screen pixels, y down
    float scale = 1;  // screen pixels per reference unit of this element
    float alpha = 1;  // of the canvas groups above
};

class Graphic : public Component {
public:
    const engine::Color& color() const { return _color; }
    void SetColor(engine::Color color) { _color = color; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    // Touches that land on it stop here (and so never reach the battle underneath).
    bool RaycastTarget = true;

    // Tint of the button state (normal, pressed, disabled...), multiplied into the colour.
    // Set by the button that uses this graphic.
    void SetStateTint(engine::Color tint) { _stateTint = tint; }
    const engine::Color& stateTint() const { return _stateTint; }

    virtual void Draw(const UiDrawArgs& args) = 0;

protected:
    // The colour as drawn: own colour, state tint and group alpha.
    Color8 DrawColor(engine::Color c, float groupAlpha) const;

private:
    engine::Color _color{1, 1, 1, 1};
    engine::Color _stateTint{1, 1, 1, 1};
};

}  // namespace engine
