#pragma once
// The flat shapes interface pictures are made of, drawn as triangles into a draw list in
// screen pixels: rectangles (also turned), rounded rectangles (panels, buttons), circles,
// rings and five-pointed stars, and for drawn icons convex polygons, thick lines with round
// ends and arcs. Edges get the draw list's soft fringe (one pixel unless told otherwise).
#include "engine/render/DrawList.h"

namespace engine {

enum class UiShape : std::uint8_t { Rect, RoundedRect, Circle, Ring, Star, Polygon, Line, Arc };

namespace ui {

// `radius`: corner radius of a rounded rect; `thickness`: band width of a ring. Circles,
// rings and stars are centred in the rect and as big as its shorter side allows. `feather`
// widens the soft edge (soft shadows). Polygons, lines and arcs need their points: this
// draws nothing for them.
void FillShape(DrawList& list, UiShape shape, const RectF& rect, Color8 color, float radius = 0, float thickness = 0,
               float feather = 1.0f);
// A band of `width` pixels just inside the outline of a (rounded) rect.
void StrokeRoundedRect(DrawList& list, const RectF& rect, float radius, float width, Color8 color);
// The rect shrunk by `inset` on every side (never below zero size).
RectF Inset(const RectF& rect, float inset);

// A (rounded) rect turned by `angle` radians (clockwise on the screen) around its centre.
void FillRotatedRect(DrawList& list, const RectF& rect, float angle, float radius, Color8 color);
// A convex polygon, either winding.
void FillPolygon(DrawList& list, const Vec2* points, int count, Color8 color);
// A line `width` pixels thick through the points, with round ends and round joins.
void StrokeLine(DrawList& list, const Vec2* points, int count, float width, Color8 color, bool closed = false);
// A part of a ring: the band of `thickness` pixels inside `radius`, from `start` over `sweep`
// radians (0 points right, positive turns clockwise on the screen); round ends on request.
void FillArc(DrawList& list, Vec2 center, float radius, float thickness, float start, float sweep, Color8 color,
             bool roundEnds = false);

}  // namespace ui
}  // namespace engine
