#pragma once
// A flat picture lying in its object's local x-z plane (range circles, markers, decals),
// drawn unlit in its colour. Sprites sit in the roads layer by default, over the ground
// and under the buildings.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class SpriteShape { Circle, Ring, Square, Arrow, Star };

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() : Renderer(RendererKind::Sprite, SortingLayer::Roads) {}

    std::string sprite;  // a named sprite, when the backend has pictures
    SpriteShape shape = SpriteShape::Circle;
    Color color{1, 1, 1, 1};
    Vec2 size{1, 1};              // world units before the object's scale (x, z)
    float ringThickness = 0.12f;  // Ring: the band's width as a share of the size
    bool faceCamera = false;      // stands up facing the camera instead of lying flat
};

}  // namespace engine
