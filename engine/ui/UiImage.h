#pragma once
// A picture of the interface: a flat shape in a colour (panels, buttons, bars, badges) or a
// named sprite from the sprite table, filling its rect. (engine::Image is a bitmap in
// memory; this is the interface element, hence the name.)
//
// Panels are rounded rects with an optional border and drop shadow, which is what a
// nine-sliced panel picture would give; bars can be partly filled from one side. Raised
// pieces (the chunky buttons) add a darker edge under their bottom and a sheen over their
// upper half. Drawn from the back: shadow, edge, face, sheen, border.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiShapes.h"

namespace engine {

class UiImage : public Graphic {
public:
    enum class FillMethod : std::uint8_t { None, Horizontal, Vertical };

    UiShape Shape = UiShape::Rect;
    float CornerRadius = 0;  // rounded rect, reference units
    float Thickness = 8;     // ring band, reference units
    float BorderWidth = 0;   // reference units; 0 draws none
    engine::Color BorderColor{0, 0, 0, 1};
    Vec2 ShadowOffset{0, -8};               // reference units, y up (so the default falls below)
    engine::Color ShadowColor{0, 0, 0, 0};  // transparent: no shadow
    float ShadowSoftness = 0;               // reference units of blur at the shadow's edge; 0 is sharp
    // The raised edge: the shape again, EdgeDepth units lower, under the face.
    float EdgeDepth = 0;  // reference units; 0 draws none
    engine::Color EdgeColor{0, 0, 0, 1};
    // The sheen over the upper part of the face (rounded rects and circles).
    engine::Color GlossColor{1, 1, 1, 0};  // transparent: no sheen
    // Horizontal fills from the left, Vertical from the bottom; FillAmount 0..1.
    FillMethod Fill = FillMethod::None;
    float FillAmount = 1;

    // A sprite name shows that sprite (tinted by the colour) instead of the shape; an empty
    // name goes back to the shape. A name missing from the table draws nothing.
    const std::string& sprite() const { return _sprite; }
    // Turned around the rect's centre, radians clockwise (a spinning "Loading" arc).
    float Rotation = 0;
    // How much of a sprite's own colours shows: 1 all, 0 grey (a disabled button's picture).
    float Saturation = 1;
    void SetSprite(std::string name) { _sprite = std::move(name); }

    void Draw(const UiDrawArgs& args) override;

private:
    void DrawUpright(const UiDrawArgs& args);
    void DrawFace(const UiDrawArgs& args, const RectF& rect, float radius, float thickness);
    void DrawGloss(const UiDrawArgs& args, const RectF& rect, float radius);
    std::string _sprite;
};

}  // namespace engine
