/*
 * Draws the icons in code: a small builder collects coloured shapes in a unit box, and one
 * function per icon strings builder calls together and finishes with Glyph or Picture. Later
 * shapes cover earlier ones, so the order of calls in a chain is part of the drawing. A table
 * pairs each icon's name with its function; the public class reads that table both to list the
 * names and to run the functions and register the results. The builder keeps its sprite to itself,
 * so icons share nothing but colours and a few helper functions.
 */
#include "game/interface/GameIcons.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/ui/SpriteTable.h"

namespace Korvane::InGame::UI {

namespace {

using engine::Color;
using engine::Sprite;
using engine::SpriteLayer;
using engine::UiShape;
using engine::Vec2;

// The colour starts as opaque magenta and the result of FromHex is not looked at, so a string that
// leaves it unset shows as glaring magenta instead of stopping the start-up.
Color Hex(const char* hex) {
    Color c{1, 0, 1, 1};
    Color::FromHex(hex, c);
    return c;
}

float Rad(float degrees) { return degrees * engine::kDeg2Rad; }

// The outline round every picture icon, and its width in the unit box.
const Color kInk = Hex("#24163A");
// Picture adds this width in kInk, while StarEmpty and Snowflake use the same width with a colour
// of their own, so a change here reaches them too.
constexpr float kOutline = 0.045f;
const Color kWhite{1, 1, 1, 1};

// Builds an icon layer by layer in the unit box (0..1, y down).
class Icon {
public:
    // Layers store a box, not a centre, so centre and radius are converted: (0.5, 0.5) with r 0.44
    // becomes x 0.06, y 0.06, size 0.88. Like the other drawing calls it returns the builder
    // itself, which is what lets calls be chained, even on a temporary Icon.
    Icon& Circle(float cx, float cy, float r, Color c) {
        _s.layers.push_back({UiShape::Circle, {cx - r, cy - r, 2 * r, 2 * r}, c});
        return *this;
    }
    // The 0 fills the corner radius slot, so that the thickness lands in the field after it.
    // Leaving it out would turn the thickness into a corner radius.
    Icon& Ring(float cx, float cy, float r, float thickness, Color c) {
        _s.layers.push_back({UiShape::Ring, {cx - r, cy - r, 2 * r, 2 * r}, c, 0, thickness});
        return *this;
    }
    // `radius` is a share of the box's shorter side (0.5 makes a pill); `turn` in degrees.
    Icon& Box(float x, float y, float w, float h, Color c, float radius = 0, float turn = 0) {
        // A radius of 0 picks the plain rectangle. The turn is set afterwards because it is not
        // among the values in the braces, and it is stored in radians.
        SpriteLayer l{radius > 0 ? UiShape::RoundedRect : UiShape::Rect, {x, y, w, h}, c, radius};
        l.rotation = Rad(turn);
        _s.layers.push_back(std::move(l));
        return *this;
    }
    // A box of size w x h centred on (cx, cy).
    Icon& BoxAt(float cx, float cy, float w, float h, Color c, float radius = 0, float turn = 0) {
        return Box(cx - w * 0.5f, cy - h * 0.5f, w, h, c, radius, turn);
    }
    // Lets icons write their points as a braced list; the points are copied into a vector and
    // passed to the overload below, which takes computed shapes such as the helmet's dome.
    Icon& Poly(std::initializer_list<Vec2> pts, Color c) { return Poly(std::vector<Vec2>(pts), c); }
    Icon& Poly(std::vector<Vec2> pts, Color c) {
        // The layer's box is the whole unit box, so the points are plain icon coordinates and not
        // shares of a smaller box.
        SpriteLayer l{UiShape::Polygon, {0, 0, 1, 1}, c};
        l.points = std::move(pts);
        _s.layers.push_back(std::move(l));
        return *this;
    }
    // A convex polygon with corners rounded by `round` (the outline stroked in its colour).
    Icon& RoundPoly(std::initializer_list<Vec2> pts, float round, Color c) {
        std::vector<Vec2> p(pts);
        // Poly gets a copy because the points are needed again for the stroke. Repeating the first
        // point closes that stroke: a triangle becomes a line through four points, and without the
        // fourth its last edge would have no stroke. The stroke also makes the shape larger than
        // its points say, so leave room for it.
        Poly(p, c);
        p.push_back(p.front());
        return Line(std::move(p), round, c);
    }
    Icon& Line(std::initializer_list<Vec2> pts, float width, Color c) { return Line(std::vector<Vec2>(pts), width, c); }
    Icon& Line(std::vector<Vec2> pts, float width, Color c) {
        SpriteLayer l{UiShape::Line, {0, 0, 1, 1}, c, 0, width};
        l.points = std::move(pts);
        _s.layers.push_back(std::move(l));
        return *this;
    }
    // A band `thickness` wide inside the circle of radius r, from `start` over `sweep`
    // degrees (0 is right, positive turns clockwise).
    Icon& Arc(float cx, float cy, float r, float thickness, float start, float sweep, Color c, bool roundEnds = true) {
        // Callers give degrees, the layer holds radians. With y pointing down, 0 is right, 90 is
        // down, 180 is left and 270 (or -90) is up, so start 180 with sweep 180 draws the upper
        // half of a ring.
        SpriteLayer l{UiShape::Arc, {cx - r, cy - r, 2 * r, 2 * r}, c, 0, thickness};
        l.start = Rad(start);
        l.sweep = Rad(sweep);
        l.roundEnds = roundEnds;
        _s.layers.push_back(std::move(l));
        return *this;
    }
    Icon& Star(float cx, float cy, float r, Color c) {
        _s.layers.push_back({UiShape::Star, {cx - r, cy - r, 2 * r, 2 * r}, c});
        return *this;
    }
    // A five-pointed star with round tips: the star and its outline stroked `round` wide.
    Icon& RoundStar(float cx, float cy, float r, float round, Color c) {
        // Half the stroke is taken off first, so the rounded tips end at about r. For r 0.47 and
        // round 0.09, outer is 0.425 and inner 0.17.
        const float outer = r - round * 0.5f, inner = outer * 0.4f;
        std::vector<Vec2> pts;
        // Eleven points for ten corners: k = 10 comes back to the top at -90 + 360 degrees and
        // closes the stroke. Even k are tips and odd k the notches between them.
        for (int k = 0; k <= 10; ++k) {
            float a = Rad(-90.0f + 36.0f * static_cast<float>(k));
            float d = k % 2 == 0 ? outer : inner;
            pts.push_back({cx + std::cos(a) * d, cy + std::sin(a) * d});
        }
        Star(cx, cy, outer, c);
        return Line(std::move(pts), round, c);
    }
    // A four-pointed sparkle.
    Icon& Sparkle(float cx, float cy, float r, Color c) {
        // Two thin diamonds, one upright and one lying, cross at the centre. Each is 0.28 r to
        // either side at its middle, so a larger share makes the sparkle fatter.
        const float t = r * 0.28f;
        Poly({{cx, cy - r}, {cx + t, cy}, {cx, cy + r}, {cx - t, cy}}, c);
        return Poly({{cx - r, cy}, {cx, cy - t}, {cx + r, cy}, {cx, cy + t}}, c);
    }

    // Moves the layers out, so this has to be the last call on an Icon: nothing may be added or
    // finished afterwards. It adds no outline, which leaves callers free to put on one in another
    // colour.
    Sprite Glyph(float advance = 1.1f) {
        _s.advance = advance;
        return std::move(_s);
    }
    // Finishes like Glyph, but returns the outlined form of the sprite in the shared ink colour.
    Sprite Picture(float advance = 1.1f) {
        _s.advance = advance;
        return _s.Outlined(kOutline, kInk);
    }

private:
    // Filled by the calls above in the order they are made, back to front.
    Sprite _s;
};

// --- pictures ---------------------------------------------------------------------------

Icon CoinLayers() {
    // Returns the builder unfinished, so that both coins can lay their own highlights over the
    // same body before calling Picture.
    Icon i;
    i.Circle(0.5f, 0.5f, 0.44f, Hex("#E08A0A"))          // rim
        .Circle(0.5f, 0.47f, 0.42f, Hex("#F2A516"))      // the rim's lit top
        .Circle(0.5f, 0.5f, 0.34f, Hex("#FFD23F"))       // face
        .Ring(0.5f, 0.5f, 0.34f, 0.05f, Hex("#FFE27A"))  // bevel
        .Star(0.5f, 0.52f, 0.19f, Hex("#F0A81E"))        // the struck mark
        .Star(0.5f, 0.5f, 0.17f, Hex("#FFE58A"));
    return i;
}

Sprite Coin() {
    Icon i = CoinLayers();
    i.Circle(0.33f, 0.3f, 0.07f, Color{1, 1, 1, 0.85f});
    return i.Picture();
}

Sprite ShinyCoin() {
    // Differs from the plain coin in its highlights alone: a slightly larger gleam, a sparkle at
    // the upper right and a small glint at the lower left. Changes to the metal itself belong in
    // CoinLayers.
    Icon i = CoinLayers();
    i.Circle(0.33f, 0.3f, 0.075f, Color{1, 1, 1, 0.9f})
        .Sparkle(0.77f, 0.22f, 0.17f, kWhite)
        .Circle(0.25f, 0.72f, 0.03f, Color{1, 1, 1, 0.8f});
    return i.Picture();
}

Sprite Lock() {
    Icon i;
    const Color steel = Hex("#C7D1E2");
    // The shackle is a half ring with flat ends, continued by two straight legs. A radius of 0.25
    // and a band of 0.1 put the ends at x 0.25 to 0.35 and 0.65 to 0.75, just where the two boxes
    // stand. The legs run down to y 0.53, behind the body that starts at 0.46, so no gap shows.
    // The body is drawn twice, and the lighter copy is 0.06 shorter, which leaves a dark lower
    // edge.
    i.Arc(0.5f, 0.44f, 0.25f, 0.1f, 180, 180, steel, false)
        .Box(0.25f, 0.43f, 0.1f, 0.1f, steel)
        .Box(0.65f, 0.43f, 0.1f, 0.1f, steel)
        .Box(0.16f, 0.46f, 0.68f, 0.48f, Hex("#E2970F"), 0.22f)
        .Box(0.16f, 0.46f, 0.68f, 0.42f, Hex("#FFC93C"), 0.22f)
        .Box(0.22f, 0.5f, 0.56f, 0.08f, Color{1, 1, 1, 0.35f}, 0.5f)
        .Circle(0.5f, 0.64f, 0.07f, Hex("#5A3A0A"))
        .Poly({{0.46f, 0.65f}, {0.54f, 0.65f}, {0.56f, 0.8f}, {0.44f, 0.8f}}, Hex("#5A3A0A"));
    return i.Picture();
}

Sprite Star() {
    Icon i;
    // Three stars shrink and move up, from y 0.54 to 0.47, so the darkest one shows mostly along
    // the bottom as a shaded edge.
    i.RoundStar(0.5f, 0.54f, 0.47f, 0.09f, Hex("#F29D12"))
        .RoundStar(0.5f, 0.51f, 0.45f, 0.09f, Hex("#FFD23F"))
        .RoundStar(0.5f, 0.47f, 0.24f, 0.06f, Hex("#FFE88F"));
    return i.Picture();
}

Sprite StarEmpty() {
    Icon i;
    // The inner star is darker and sits lower, which makes the slot look hollow. Glyph is used in
    // place of Picture because the dark fill needs a lighter outline than kInk.
    i.RoundStar(0.5f, 0.52f, 0.45f, 0.09f, Hex("#1A2246")).RoundStar(0.5f, 0.55f, 0.28f, 0.06f, Hex("#141B38"));
    return i.Glyph().Outlined(kOutline, Hex("#51639E"));
}

Sprite Shop() {
    Icon i;
    const Color bag = Hex("#FF7A3D"), bagDark = Hex("#D9532A"), handle = Hex("#7A2E12");
    // The handle is joined as on the lock: radius 0.2 and band 0.07 end at x 0.3 to 0.37 and 0.63
    // to 0.7, where the two boxes carry on down to the bag. The bag's light front stops at y 0.82
    // and the dark one at 0.92, which leaves a shaded base.
    i.Arc(0.5f, 0.4f, 0.2f, 0.07f, 180, 180, handle, false)
        .Box(0.3f, 0.38f, 0.07f, 0.08f, handle)
        .Box(0.63f, 0.38f, 0.07f, 0.08f, handle)
        .Poly({{0.16f, 0.38f}, {0.84f, 0.38f}, {0.88f, 0.92f}, {0.12f, 0.92f}}, bagDark)
        .Poly({{0.16f, 0.38f}, {0.84f, 0.38f}, {0.87f, 0.82f}, {0.13f, 0.82f}}, bag)
        .Box(0.16f, 0.38f, 0.68f, 0.08f, Hex("#FF9A62"))
        .Circle(0.5f, 0.63f, 0.13f, Hex("#E08A0A"))
        .Circle(0.5f, 0.62f, 0.1f, Hex("#FFD23F"))
        .Star(0.5f, 0.62f, 0.06f, Hex("#F0A81E"));
    return i.Picture();
}

Sprite Lightning() {
    Icon i;
    // The bolt is two triangles that overlap between y 0.4 and 0.6, the upper one ending at 0.6
    // and the lower one starting at 0.4. Keep that overlap when moving points, or the bolt falls
    // into two pieces. The third triangle is a highlight inside the upper one.
    i.Poly({{0.66f, 0.03f}, {0.18f, 0.6f}, {0.56f, 0.6f}}, Hex("#FFD93B"))
        .Poly({{0.44f, 0.4f}, {0.82f, 0.4f}, {0.32f, 0.97f}}, Hex("#FFB81E"))
        .Poly({{0.6f, 0.12f}, {0.3f, 0.5f}, {0.42f, 0.5f}}, Hex("#FFF1A6"));
    return i.Picture();
}

Sprite Snowflake() {
    Icon i;
    const Color ice = Hex("#BFF1FF");
    // Six arms, 60 degrees apart, the first pointing straight up. d has length 1, so the factors
    // below are distances from the centre in box units: the arm is 0.4 long and its twigs branch
    // off at 0.25.
    for (int k = 0; k < 6; ++k) {
        float a = Rad(-90.0f + 60.0f * static_cast<float>(k));
        Vec2 d{std::cos(a), std::sin(a)};
        Vec2 c{0.5f, 0.5f};
        i.Line({c, c + d * 0.4f}, 0.085f, ice);
        // A V of two twigs on each arm.
        Vec2 b = c + d * 0.25f;
        for (float side : {-1.0f, 1.0f}) {
            // Each twig leans 45 degrees off the arm and is 0.13 long, so it reaches about 0.25 +
            // 0.09 = 0.34 along the arm and stays short of the tip at 0.4.
            float t = a + side * Rad(45);
            i.Line({b, b + Vec2{std::cos(t), std::sin(t)} * 0.13f}, 0.07f, ice);
        }
    }
    // The hub comes last to cover the spot where the six arms cross. The outline is blue instead
    // of ink, hence Glyph and a separate Outlined call.
    i.Circle(0.5f, 0.5f, 0.09f, Hex("#E8FBFF"));
    return i.Glyph().Outlined(kOutline, Hex("#1D5B93"));
}

Sprite Gift() {
    Icon i;
    const Color red = Hex("#FF4B5C"), redDark = Hex("#D32F45"), gold = Hex("#FFD23F");
    // The bow's loops come first because the lid has to cover their lower ends: they reach down to
    // y 0.35 and the lid starts at 0.3. The ribbon follows both lid and box, so it crosses them in
    // one piece from 0.3 to 0.93.
    i.Ring(0.36f, 0.22f, 0.13f, 0.07f, gold)
        .Ring(0.64f, 0.22f, 0.13f, 0.07f, gold)
        .Box(0.15f, 0.45f, 0.7f, 0.48f, redDark, 0.12f)
        .Box(0.15f, 0.45f, 0.7f, 0.42f, red, 0.12f)
        .Box(0.09f, 0.3f, 0.82f, 0.19f, Hex("#FF6B78"), 0.18f)
        .Box(0.43f, 0.3f, 0.14f, 0.63f, gold)
        .Circle(0.5f, 0.3f, 0.08f, Hex("#FFB81E"));
    return i.Picture();
}

Sprite Trophy() {
    Icon i;
    const Color gold = Hex("#FFC93C"), goldDark = Hex("#E0900C");
    // The handles are half rings that open towards the cup: from 90 over 180 degrees runs down,
    // left, up, and from -90 runs up, right, down. They are drawn first so that the cup overlaps
    // them.
    i.Arc(0.24f, 0.3f, 0.15f, 0.07f, 90, 180, goldDark)
        .Arc(0.76f, 0.3f, 0.15f, 0.07f, -90, 180, goldDark)
        .Poly({{0.2f, 0.1f}, {0.8f, 0.1f}, {0.76f, 0.38f}, {0.62f, 0.55f}, {0.38f, 0.55f}, {0.24f, 0.38f}}, gold)
        .Box(0.26f, 0.14f, 0.14f, 0.24f, Color{1, 1, 1, 0.35f}, 0.5f)
        .Box(0.43f, 0.52f, 0.14f, 0.2f, goldDark)
        .Box(0.3f, 0.7f, 0.4f, 0.1f, gold, 0.3f)
        .Box(0.22f, 0.78f, 0.56f, 0.14f, Hex("#8A4B1C"), 0.25f)
        .Star(0.5f, 0.3f, 0.11f, Hex("#FFF1A6"));
    return i.Picture();
}

Sprite Helmet() {
    Icon i;
    const Color steel = Hex("#C7D1E2"), steelDark = Hex("#8E9AB3"), plume = Hex("#3C8CFF");
    // The shade polygon starts at the middle of the dome's base and then follows the right half of
    // the dome's edge.
    std::vector<Vec2> dome, shade{{0.5f, 0.6f}};
    for (int k = 0; k <= 16; ++k) {
        // Seventeen points trace the upper half of an ellipse from (0.14, 0.6) over the top at
        // (0.5, 0.2) to (0.86, 0.6). k = 8 is the top, so from there on the points also go to the
        // shade, which shares the dome's edge exactly.
        float a = Rad(180.0f + 180.0f * static_cast<float>(k) / 16.0f);
        dome.push_back({0.5f + std::cos(a) * 0.36f, 0.6f + std::sin(a) * 0.4f});
        if (k >= 8) shade.push_back(dome.back());
    }
    // A crested soldier's helmet from the front: plume, dome, brim and cheek guards.
    i.Arc(0.5f, 0.52f, 0.44f, 0.13f, 200, 140, plume)
        .Poly(dome, steel)
        .Poly(shade, Hex("#A9B5CB"))
        .Box(0.28f, 0.3f, 0.09f, 0.2f, Color{1, 1, 1, 0.5f}, 0.5f, -25)
        .Poly({{0.12f, 0.6f}, {0.34f, 0.6f}, {0.34f, 0.84f}, {0.22f, 0.94f}, {0.12f, 0.8f}}, steel)
        .Poly({{0.66f, 0.6f}, {0.88f, 0.6f}, {0.88f, 0.8f}, {0.78f, 0.94f}, {0.66f, 0.84f}}, steelDark)
        .Box(0.06f, 0.55f, 0.88f, 0.11f, steelDark, 0.45f)
        .Box(0.1f, 0.56f, 0.8f, 0.04f, Hex("#DCE3EF"), 0.45f);
    return i.Picture();
}

// --- towers -----------------------------------------------------------------------------

const Color kStone = Hex("#C9CED8"), kStoneDark = Hex("#9AA2B2"), kRoof = Hex("#3C8CFF"), kRoofDark = Hex("#2565C7");
const Color kWood = Hex("#B8753E"), kDoor = Hex("#5A3418");

Sprite Barracks() {
    Icon i;
    // The flagpole is drawn before the roof so that its foot disappears behind it: the pole ends
    // at y 0.34, and the roof's slope at x 0.76 is near 0.35 before its rounding stroke is added.
    // The darker right half is laid over the roof afterwards.
    i.Line({{0.76f, 0.1f}, {0.76f, 0.34f}}, 0.04f, kDoor)
        .Poly({{0.78f, 0.08f}, {0.95f, 0.13f}, {0.78f, 0.19f}}, Hex("#FF4B4B"))
        .Box(0.16f, 0.44f, 0.68f, 0.48f, kWood, 0.06f)
        .Box(0.16f, 0.44f, 0.68f, 0.1f, Hex("#9A5E2E"))
        .RoundPoly({{0.5f, 0.14f}, {0.92f, 0.48f}, {0.08f, 0.48f}}, 0.06f, kRoof)
        .Poly({{0.5f, 0.14f}, {0.92f, 0.48f}, {0.5f, 0.48f}}, kRoofDark)
        .Box(0.39f, 0.6f, 0.22f, 0.32f, kDoor, 0.3f)
        .Box(0.22f, 0.6f, 0.12f, 0.12f, Hex("#FFE08A"), 0.2f)
        .Box(0.66f, 0.6f, 0.12f, 0.12f, Hex("#FFE08A"), 0.2f)
        .Circle(0.5f, 0.36f, 0.07f, Hex("#FFC93C"));
    return i.Picture();
}

// A stone tower with battlements, `top` its upper edge.
void TowerBody(Icon& i, float top) {
    // The base stays at y 0.92 whatever the top is, so a top of 0.36 gives a wall 0.56 high. The
    // shaded strip covers the right 38 percent of the width. The battlements rise 0.13 above top,
    // so top has to leave that much room.
    const float l = 0.3f, w = 0.4f;
    i.Box(l, top, w, 0.92f - top, kStone, 0.05f)
        .Box(l + w * 0.62f, top, w * 0.38f, 0.92f - top, kStoneDark)
        .Box(l - 0.06f, top - 0.04f, w + 0.12f, 0.1f, kStone, 0.15f);
    // The three blocks start at x 0.24, 0.44 and 0.64 and are 0.12 wide, so the last ends at 0.76,
    // level with the ledge. They reach 0.02 into the ledge, which keeps them joined to it.
    for (int k = 0; k < 3; ++k)
        i.Box(l - 0.06f + static_cast<float>(k) * 0.2f, top - 0.13f, 0.12f, 0.11f, kStone, 0.15f);
}

Sprite Turret() {
    Icon i;
    TowerBody(i, 0.36f);
    // The tower is already in the builder, so the door and the big arrow lie in front of it. The
    // arrow's head and feathers are placed by hand at the two ends of the shaft and must be moved
    // along with it.
    i.Box(0.45f, 0.52f, 0.1f, 0.2f, kDoor, 0.5f)
        .Line({{0.14f, 0.9f}, {0.86f, 0.14f}}, 0.05f, Hex("#8A4B1C"))
        .RoundPoly({{0.92f, 0.08f}, {0.8f, 0.14f}, {0.86f, 0.2f}}, 0.03f, Hex("#DDE3EE"))
        .Poly({{0.14f, 0.9f}, {0.1f, 0.8f}, {0.18f, 0.84f}}, Hex("#FF4B4B"))
        .Poly({{0.14f, 0.9f}, {0.24f, 0.94f}, {0.2f, 0.86f}}, Hex("#FF4B4B"));
    return i.Picture();
}

Sprite MagicTower() {
    Icon i;
    const Color purple = Hex("#9B5CF6"), purpleDark = Hex("#6D3BC4");
    // The orb is drawn after the roof and sits over its tip: the tip is at y 0.16, the orb's
    // centre at 0.14.
    i.Box(0.32f, 0.46f, 0.36f, 0.46f, kStone, 0.05f)
        .Box(0.54f, 0.46f, 0.14f, 0.46f, kStoneDark)
        .RoundPoly({{0.5f, 0.16f}, {0.78f, 0.5f}, {0.22f, 0.5f}}, 0.05f, purple)
        .Poly({{0.5f, 0.16f}, {0.78f, 0.5f}, {0.5f, 0.5f}}, purpleDark)
        .Box(0.44f, 0.6f, 0.12f, 0.18f, kDoor, 0.5f)
        .Circle(0.5f, 0.14f, 0.08f, Hex("#7FF0FF"))
        .Sparkle(0.2f, 0.22f, 0.1f, Hex("#FFE58A"))
        .Sparkle(0.82f, 0.3f, 0.08f, Hex("#FFE58A"));
    return i.Picture();
}

Sprite CannonTower() {
    Icon i;
    const Color iron = Hex("#4A5060"), ironLight = Hex("#6D7588");
    // The barrel's tilt and the muzzle belong together: from the barrel's centre (0.46, 0.46) to
    // the muzzle (0.76, 0.3) is an angle of about -28 degrees and a distance of 0.34, roughly half
    // the barrel's length of 0.66. Changing the tilt or the length means placing the muzzle anew.
    i.BoxAt(0.46f, 0.46f, 0.66f, 0.26f, iron, 0.45f, -28)
        .BoxAt(0.44f, 0.42f, 0.56f, 0.08f, ironLight, 0.5f, -28)
        .Circle(0.76f, 0.3f, 0.1f, Hex("#2B2F3A"))
        .Poly({{0.18f, 0.62f}, {0.6f, 0.5f}, {0.66f, 0.86f}, {0.2f, 0.86f}}, kWood)
        .Circle(0.38f, 0.78f, 0.16f, Hex("#7A4A22"))
        .Circle(0.38f, 0.78f, 0.07f, Hex("#D9A05E"))
        .Circle(0.82f, 0.8f, 0.09f, iron)
        .Circle(0.8f, 0.78f, 0.03f, ironLight);
    return i.Picture();
}

Sprite ShieldTower() {
    Icon i;
    const Color blue = Hex("#3C8CFF"), blueDark = Hex("#2565C7"), rim = Hex("#FFC93C");
    // The blue shield is the same outline drawn smaller, which leaves the gold showing as a rim,
    // 0.08 wide at the sides. The dark half reuses the blue shield's right-hand points, so both
    // have to change together.
    i.Poly({{0.14f, 0.12f}, {0.5f, 0.05f}, {0.86f, 0.12f}, {0.86f, 0.5f}, {0.5f, 0.95f}, {0.14f, 0.5f}}, rim)
        .Poly({{0.22f, 0.18f}, {0.5f, 0.13f}, {0.78f, 0.18f}, {0.78f, 0.49f}, {0.5f, 0.85f}, {0.22f, 0.49f}}, blue)
        .Poly({{0.5f, 0.13f}, {0.78f, 0.18f}, {0.78f, 0.49f}, {0.5f, 0.85f}}, blueDark)
        .Box(0.45f, 0.2f, 0.1f, 0.58f, Hex("#E8EEFF"), 0.3f)
        .Box(0.27f, 0.36f, 0.46f, 0.1f, Hex("#E8EEFF"), 0.3f);
    return i.Picture();
}

Sprite GoldMine() {
    Icon i;
    const Color gold = Hex("#FFD23F"), goldDark = Hex("#E0900C");
    // The coins come before the cart so that its front hides their lower parts: the middle coin
    // reaches y 0.46 and the cart begins at 0.42, so it looks as if it lay inside.
    i.Circle(0.32f, 0.38f, 0.12f, goldDark)
        .Circle(0.52f, 0.32f, 0.14f, gold)
        .Circle(0.7f, 0.4f, 0.11f, goldDark)
        .Circle(0.47f, 0.28f, 0.04f, Hex("#FFF1A6"))
        .Poly({{0.1f, 0.42f}, {0.9f, 0.42f}, {0.8f, 0.78f}, {0.2f, 0.78f}}, kWood)
        .Box(0.1f, 0.42f, 0.8f, 0.08f, Hex("#D08D52"))
        .Line({{0.2f, 0.62f}, {0.8f, 0.62f}}, 0.04f, Hex("#8A5228"))
        .Circle(0.3f, 0.84f, 0.1f, Hex("#3A3F4E"))
        .Circle(0.7f, 0.84f, 0.1f, Hex("#3A3F4E"))
        .Circle(0.3f, 0.84f, 0.035f, Hex("#9AA2B2"))
        .Circle(0.7f, 0.84f, 0.035f, Hex("#9AA2B2"));
    return i.Picture();
}

// --- glyphs (white) ---------------------------------------------------------------------

Sprite Play() { return Icon().RoundPoly({{0.3f, 0.2f}, {0.8f, 0.5f}, {0.3f, 0.8f}}, 0.12f, kWhite).Glyph(); }

Sprite Pause() {
    return Icon().Box(0.24f, 0.18f, 0.19f, 0.64f, kWhite, 0.4f).Box(0.57f, 0.18f, 0.19f, 0.64f, kWhite, 0.4f).Glyph();
}

// The owners' label marks (circle, triangle, square): the colour-blind palette switch.
Sprite OwnerMarks() {
    return Icon()
        .Circle(0.27f, 0.3f, 0.17f, kWhite)
        .RoundPoly({{0.73f, 0.12f}, {0.92f, 0.46f}, {0.54f, 0.46f}}, 0.05f, kWhite)
        .Box(0.36f, 0.56f, 0.3f, 0.3f, kWhite, 0.12f)
        .Glyph();
}

Sprite Gear() {
    Icon i;
    for (int k = 0; k < 8; ++k) {
        // Eight teeth, 45 degrees apart, each centred 0.36 from the middle and turned by its own
        // angle so that its 0.2 length points outwards. The first is centred at (0.86, 0.5).
        float a = 45.0f * static_cast<float>(k);
        Vec2 c = Vec2{0.5f, 0.5f} + Vec2{std::cos(Rad(a)), std::sin(Rad(a))} * 0.36f;
        i.BoxAt(c.x, c.y, 0.2f, 0.17f, kWhite, 0.25f, a);
    }
    // The ring covers 0.15 to 0.35 from the centre and the teeth 0.26 to 0.46, so they overlap and
    // the shape holds together, with an open hole in the middle.
    i.Ring(0.5f, 0.5f, 0.35f, 0.2f, kWhite);
    return i.Glyph();
}

void Speaker(Icon& i) {
    // Shared by the sound glyphs, which add their own marks to the right of x 0.5. The cone starts
    // at 0.24, inside the box that ends at 0.28, so the two read as one white shape.
    i.Box(0.1f, 0.36f, 0.18f, 0.28f, kWhite, 0.2f)
        .RoundPoly({{0.24f, 0.37f}, {0.5f, 0.16f}, {0.5f, 0.84f}, {0.24f, 0.63f}}, 0.06f, kWhite);
}

Sprite Sound() {
    Icon i;
    Speaker(i);
    // Both waves are centred on the direction to the right: -45 over 90 degrees and -50 over 100
    // run equally far up and down.
    i.Arc(0.5f, 0.5f, 0.24f, 0.08f, -45, 90, kWhite).Arc(0.5f, 0.5f, 0.4f, 0.08f, -50, 100, kWhite);
    return i.Glyph();
}

// The red slash that says "off" over a glyph.
void Slash(Icon& i) {
    // The dark line under the red one is wider by 0.09, which leaves a border of 0.045 on both
    // sides and keeps the slash apart from the white shape. Call it after the glyph's own shapes,
    // or they cover it.
    i.Line({{0.14f, 0.14f}, {0.86f, 0.86f}}, 0.2f, Hex("#8E1620"))
        .Line({{0.14f, 0.14f}, {0.86f, 0.86f}}, 0.11f, Hex("#FF4B4B"));
}

Sprite SoundOff() {
    Icon i;
    Speaker(i);
    i.Line({{0.64f, 0.36f}, {0.9f, 0.64f}}, 0.09f, kWhite).Line({{0.9f, 0.36f}, {0.64f, 0.64f}}, 0.09f, kWhite);
    return i.Glyph();
}

void Note(Icon& i) {
    i.Circle(0.3f, 0.74f, 0.13f, kWhite)
        .Circle(0.72f, 0.66f, 0.13f, kWhite)
        .Box(0.36f, 0.2f, 0.08f, 0.55f, kWhite)
        .Box(0.78f, 0.12f, 0.08f, 0.55f, kWhite)
        .Poly({{0.36f, 0.2f}, {0.86f, 0.1f}, {0.86f, 0.26f}, {0.36f, 0.36f}}, kWhite);
}

Sprite Music() {
    Icon i;
    Note(i);
    return i.Glyph();
}

Sprite MusicOff() {
    Icon i;
    Note(i);
    Slash(i);
    return i.Glyph();
}

Sprite Vibration() {
    Icon i;
    // The phone is a stroked outline and not a filled box, since the white bar inside it would
    // vanish on white. The first corner is repeated at the end to close the frame.
    i.Line({{0.34f, 0.16f}, {0.66f, 0.16f}, {0.66f, 0.84f}, {0.34f, 0.84f}, {0.34f, 0.16f}}, 0.08f, kWhite)
        .Box(0.44f, 0.72f, 0.12f, 0.05f, kWhite, 0.5f);
    for (float side : {-1.0f, 1.0f}) {
        // The marks are mirrored by side: x is 0.22 or 0.78, x2 is 0.09 or 0.91. The outer pair is
        // shorter, 0.18 against 0.32, so the shaking seems to die away.
        float x = 0.5f + side * 0.28f, x2 = 0.5f + side * 0.41f;
        i.Line({{x, 0.34f}, {x, 0.66f}}, 0.065f, kWhite).Line({{x2, 0.41f}, {x2, 0.59f}}, 0.065f, kWhite);
    }
    return i.Glyph();
}

Sprite Video() {
    return Icon()
        .Box(0.06f, 0.26f, 0.58f, 0.48f, kWhite, 0.22f)
        .RoundPoly({{0.6f, 0.5f}, {0.92f, 0.3f}, {0.92f, 0.7f}}, 0.06f, kWhite)
        .Glyph();
}

Sprite Close() {
    return Icon()
        .Line({{0.24f, 0.24f}, {0.76f, 0.76f}}, 0.17f, kWhite)
        .Line({{0.76f, 0.24f}, {0.24f, 0.76f}}, 0.17f, kWhite)
        .Glyph();
}

Sprite Back() {
    return Icon()
        .Line({{0.42f, 0.5f}, {0.8f, 0.5f}}, 0.16f, kWhite)
        .RoundPoly({{0.16f, 0.5f}, {0.48f, 0.2f}, {0.48f, 0.8f}}, 0.08f, kWhite)
        .Glyph();
}

Sprite Check() { return Icon().Line({{0.2f, 0.52f}, {0.42f, 0.74f}, {0.82f, 0.28f}}, 0.17f, kWhite).Glyph(); }

Sprite Restart() {
    Icon i;
    const float r = 0.36f, th = 0.13f, start = -40, sweep = 290;
    // The arc runs clockwise from -40 to 250 degrees, which leaves a gap of 70 degrees near the
    // top for the arrow head.
    i.Arc(0.5f, 0.52f, r, th, start, sweep, kWhite);
    // The arrow head at the arc's end, pointing on round the circle.
    const float end = Rad(start + sweep), mid = r - th * 0.5f;
    // radial points from the centre to the arc's end and ahead is the same vector turned by 90
    // degrees, the clockwise direction of travel. At 250 degrees they are about (-0.34, -0.94) and
    // (0.94, -0.34).
    const Vec2 radial{std::cos(end), std::sin(end)}, ahead{-std::sin(end), std::cos(end)};
    // The middle of the band lies at 0.36 - 0.065 = 0.295 from the centre, so p is about (0.40,
    // 0.24). The head is 0.32 wide across the band with its tip 0.2 further on, and it follows by
    // itself when start, sweep or radius change.
    const Vec2 p = Vec2{0.5f, 0.52f} + radial * mid;
    i.RoundPoly({p + radial * 0.16f, p + ahead * 0.2f, p - radial * 0.16f}, 0.05f, kWhite);
    return i.Glyph();
}

Sprite Home() {
    // The walls are two boxes with a space between x 0.4 and 0.6, bridged above by a third. The
    // doorway has to be left open like this because a white door on white walls would not show.
    return Icon()
        .RoundPoly({{0.5f, 0.12f}, {0.9f, 0.5f}, {0.1f, 0.5f}}, 0.08f, kWhite)
        .Box(0.2f, 0.44f, 0.2f, 0.44f, kWhite, 0.15f)
        .Box(0.6f, 0.44f, 0.2f, 0.44f, kWhite, 0.15f)
        .Box(0.2f, 0.44f, 0.6f, 0.18f, kWhite)
        .Box(0.7f, 0.14f, 0.1f, 0.22f, kWhite)
        .Glyph();
}

Sprite Loading() {
    // The faint ring and the bright arc have the same radius and thickness, so the arc lies
    // exactly on its track. It covers 250 degrees from the top, and the missing part is what makes
    // a turn of the icon visible.
    return Icon()
        .Ring(0.5f, 0.5f, 0.42f, 0.12f, Color{1, 1, 1, 0.25f})
        .Arc(0.5f, 0.5f, 0.42f, 0.12f, -90, 250, kWhite)
        .Glyph();
}

// A pointing hand, fingertip at the top centre of the box (the point it touches).
Sprite Finger() {
    const Color skin = Hex("#FFD9B8");
    const Color shade = Hex("#F0B48C");
    Icon i;
    // The palm comes after the fingers and thumb so that it covers their lower ends. Anything that
    // points with this icon relies on the fingertip staying near x 0.5 and the top edge.
    i.Box(0.38f, 0.02f, 0.24f, 0.56f, skin, 0.5f)
        .Box(0.6f, 0.36f, 0.18f, 0.32f, shade, 0.5f)
        .Box(0.74f, 0.42f, 0.16f, 0.3f, shade, 0.5f)
        .Box(0.22f, 0.46f, 0.2f, 0.26f, shade, 0.5f)
        .Box(0.24f, 0.48f, 0.64f, 0.44f, skin, 0.35f)
        .Box(0.43f, 0.06f, 0.14f, 0.1f, Color{1, 1, 1, 0.7f}, 0.4f);
    return i.Picture();
}

// The frame a hint puts round what it talks about.
Sprite HighlightFrame() {
    // The yellow band covers 0.38 to 0.46 from the centre and the thin white one 0.335 to 0.36, so
    // a narrow gap stays between them and the middle is open.
    return Icon()
        .Ring(0.5f, 0.5f, 0.46f, 0.08f, Hex("#FFE14D"))
        .Ring(0.5f, 0.5f, 0.36f, 0.025f, Color{1, 1, 1, 0.6f})
        .Picture();
}

// The name is a view and does not own its text, so it has to point at something that lives as long
// as the table, as the string literals below do.
struct Entry {
    std::string_view name;
    Sprite (*make)();
};

// An icon exists for the rest of the game once it has a row here, since both public functions walk
// this table. The names are passed around as plain strings, such as "Loading" in FadeView and
// "Snowflake" in FreezeButton, so the compiler does not notice a renamed row.
const Entry kIcons[] = {
    {"HC_CoinIconShiny", ShinyCoin},
    {"Coin", Coin},
    {"Lock", Lock},
    {"Finger", Finger},
    {"HighlightFrame", HighlightFrame},
    {"Play", Play},
    {"Pause", Pause},
    {"OwnerMarks", OwnerMarks},
    {"Gear", Gear},
    {"Sound", Sound},
    {"SoundOff", SoundOff},
    {"Music", Music},
    {"MusicOff", MusicOff},
    {"Vibration", Vibration},
    {"Video", Video},
    {"Star", Star},
    {"StarEmpty", StarEmpty},
    {"Shop", Shop},
    {"Lightning", Lightning},
    {"Snowflake", Snowflake},
    {"Close", Close},
    {"Back", Back},
    {"Check", Check},
    {"Restart", Restart},
    {"Home", Home},
    {"Loading", Loading},
    {"Gift", Gift},
    {"Trophy", Trophy},
    {"Helmet", Helmet},
    {"Tower.Barracks", Barracks},
    {"Tower.Turret", Turret},
    {"Tower.MagicTower", MagicTower},
    {"Tower.CannonTower", CannonTower},
    {"Tower.ShieldTower", ShieldTower},
    {"Tower.GoldMine", GoldMine},
};

}  // namespace

const std::vector<std::string_view>& GameIcons::Names() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The order is that of the table.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> n;
        for (const Entry& e : kIcons) n.push_back(e.name);
        return n;
    }();
    return names;
}

void GameIcons::RegisterAll(engine::SpriteTable& table) {
    // The drawing functions run here, one after another, and the table is handed the finished
    // sprites. Do not call this from another file's static initialiser: the shared colours above
    // are set up at start-up too and might not be filled in yet.
    for (const Entry& e : kIcons) table.Register(std::string(e.name), e.make());
}

}  // namespace Korvane::InGame::UI
