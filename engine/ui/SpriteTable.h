#pragma once
// Named pictures of the interface, drawn from flat shapes instead of textures: what an
// Image with a sprite name shows and what "<sprite name=X>" puts into a line of text.
// A sprite is a stack of shape layers placed in a unit box (0..1 both ways, y down);
// it is drawn fitted into a square, keeping its aspect. Besides the boxed shapes a layer can
// be a convex polygon, a thick line with round ends or an arc, given by points in the unit
// box, which is what drawn icons are made of.
//
//   engine::SpriteTable::Instance().Register("HC_CoinIconShiny",
//       engine::Sprite::Coin({1.0f, 0.78f, 0.16f}, {0.72f, 0.45f, 0.05f}));
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiShapes.h"

namespace engine {

struct SpriteLayer {
    UiShape shape = UiShape::Rect;
    RectF box{0, 0, 1, 1};  // in the unit box, y down; an arc's circle is the box's
    Color color;
    float radius = 0;          // rounded rect corners, fraction of the box's shorter side
    float thickness = 0;       // ring, line and arc band, fraction of the unit box
    std::vector<Vec2> points;  // Polygon (convex) and Line, in the unit box
    float rotation = 0;        // Rect and RoundedRect: radians, clockwise, around the box centre
    float start = 0;           // Arc: radians, 0 pointing right, positive clockwise on the screen
    float sweep = 0;           // Arc
    bool roundEnds = false;    // Arc

    // The same layer grown by `by` (unit box) on every side, in another colour: the layer
    // under it that makes an outline.
    SpriteLayer Grown(float by, Color newColor) const;
};

struct Sprite {
    std::vector<SpriteLayer> layers;
    float aspect = 1;  // width / height
    // Horizontal room it takes in a line of text, in em (the font size).
    float advance = 1.1f;

    // A coin: a rim-coloured disc, the face inside it, an inner groove and a glint.
    // With `whiteOutline` a white ring goes round the whole coin (for dark buttons).
    static Sprite Coin(Color face, Color rim, bool whiteOutline = false);
    // A single shape in one colour.
    static Sprite Single(UiShape shape, Color color, float radius = 0, float thickness = 0);

    // This sprite with an outline of `width` (unit box) in `color` round all of it: every
    // layer grown by the width, drawn under all the layers.
    Sprite Outlined(float width, Color color) const;

    // Draws the sprite fitted and centred in `rect` (screen pixels); every layer's colour is
    // multiplied by `tint`, after taking it `saturation` of the way from grey (1 keeps it).
    void Draw(DrawList& list, const RectF& rect, Color tint, float saturation = 1.0f) const;
};

class SpriteTable {
public:
    static SpriteTable& Instance();

    void Register(std::string name, Sprite sprite);
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    const Sprite* Find(std::string_view name) const;
    void Remove(std::string_view name);
    void Clear() { _sprites.clear(); }

private:
    std::map<std::string, Sprite, std::less<>> _sprites;
};

}  // namespace engine
