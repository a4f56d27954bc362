#pragma once
// The flat shapes interface pictures are made of, drawn as triangles into a draw list in
// screen pixels: rectangles, rounded rectangles (panels, buttons), circles, rings and
// five-pointed stars. Edges get the draw list's one-pixel soft fringe.
#include "engine/render/DrawList.h"

namespace engine {

enum class UiShape : std::uint8_t { Rect, RoundedRect, Circle, Ring, Star };

namespace ui {

// `radius`: corner radius of a rounded rect; `thickness`: band width of a ring. Circles,
// rings and stars are centred in the rect and as big as its shorter side allows.
void FillShape(DrawList& list, UiShape shape, const RectF& rect, Color8 color, float radius = 0, float thickness = 0);
// A band of `width` pixels just inside the outline of a (rounded) rect.
void StrokeRoundedRect(DrawList& list, const RectF& rect, float radius, float width, Color8 color);
// The rect shrunk by `inset` on every side (never below zero size).
RectF Inset(const RectF& rect, float inset);

}  // namespace ui
}  // namespace engine
