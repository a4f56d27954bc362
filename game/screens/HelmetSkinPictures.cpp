/*
 * Draws a front view of each skin's helmet as a stack of flat shapes and puts the sprite in the
 * shared table. RegisterAll walks the catalogue, Draw stacks one helmet with a Picture, and Extras
 * adds the parts that depend on the shape name. Coordinates are fractions of the picture with y
 * growing downwards. RegisterAll needs the players manager and its catalogue to be there already;
 * without them it registers nothing.
 */
#include "game/screens/HelmetSkinPictures.h"

#include <cmath>
#include <vector>

#include "engine/ui/SpriteTable.h"
#include "game/battle/HelmetLook.h"
#include "game/battle/PlayersInformation.h"
#include "game/battle/PlayersManager.h"

namespace Korvane::InGame::UI {

namespace {

using engine::Color;
using engine::SpriteLayer;
using engine::UiShape;
using engine::Vec2;

constexpr float kPi = 3.14159265f;
const Color kInk{0.14f, 0.09f, 0.23f, 1};

// Alpha stays as it is; a factor below 1 darkens, so 0.8 turns a red of 0.5 into 0.4.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

class Picture {
public:
    Picture& Poly(std::vector<Vec2> pts, Color c) {
        SpriteLayer l{UiShape::Polygon, {0, 0, 1, 1}, c};
        l.points = std::move(pts);
        _s.layers.push_back(std::move(l));
        return *this;
    }
    Picture& Circle(float cx, float cy, float r, Color c) {
        _s.layers.push_back({UiShape::Circle, {cx - r, cy - r, 2 * r, 2 * r}, c});
        return *this;
    }
    // A radius above 0 makes the box rounded; the turn comes in degrees and is stored in radians,
    // so 20 becomes about 0.35.
    Picture& Box(float x, float y, float w, float h, Color c, float radius = 0, float turnDeg = 0) {
        SpriteLayer l{radius > 0 ? UiShape::RoundedRect : UiShape::Rect, {x, y, w, h}, c, radius};
        l.rotation = turnDeg * kPi / 180.0f;
        _s.layers.push_back(std::move(l));
        return *this;
    }
    engine::Sprite Done() const { return _s.Outlined(0.04f, kInk); }

private:
    engine::Sprite _s;
};

// The half disc of the cap, centre (0.5, 0.64).
std::vector<Vec2> Dome(float r, float cy) {
    // Seventeen points from the left over the top to the right: k = 0 gives (0.5 - r, cy), k = 8
    // the top (0.5, cy - r), k = 16 (0.5 + r, cy). Draw relies on point 8 being the top.
    std::vector<Vec2> pts;
    for (int k = 0; k <= 16; ++k) {
        const float a = kPi + kPi * static_cast<float>(k) / 16.0f;
        pts.push_back({0.5f + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return pts;
}

// A shape name not matched here adds nothing and leaves the plain cap.
void Extras(Picture& p, const Data::HelmetLook& look) {
    const Color plume = look.PlumeColor;
    const std::string& s = look.Shape;
    if (s == "round") {
        p.Circle(0.5f, 0.28f, 0.07f, plume);
    } else if (s == "pointed") {
        p.Poly({{0.5f, 0.06f}, {0.62f, 0.36f}, {0.38f, 0.36f}}, plume);
    } else if (s == "horned") {
        p.Poly({{0.08f, 0.12f}, {0.3f, 0.44f}, {0.18f, 0.52f}}, plume)
            .Poly({{0.92f, 0.12f}, {0.82f, 0.52f}, {0.7f, 0.44f}}, plume);
    } else if (s == "crested") {
        p.Box(0.42f, 0.1f, 0.16f, 0.34f, plume, 0.4f);
    } else if (s == "crown") {
        for (float x : {0.26f, 0.5f, 0.74f}) p.Poly({{x, 0.1f}, {x + 0.1f, 0.36f}, {x - 0.1f, 0.36f}}, plume);
    } else if (s == "hood") {
        p.Poly({{0.5f, 0.08f}, {0.86f, 0.7f}, {0.14f, 0.7f}}, Shade(look.HelmetColor, 0.8f))
            .Circle(0.5f, 0.1f, 0.06f, plume);
    } else if (s == "wide-brim") {
        p.Box(0.06f, 0.56f, 0.88f, 0.1f, plume, 0.5f);
    } else if (s == "plumed") {
        p.Box(0.46f, 0.02f, 0.22f, 0.44f, plume, 0.5f, 20);
    } else if (s == "winged") {
        p.Poly({{0.04f, 0.22f}, {0.24f, 0.42f}, {0.22f, 0.6f}, {0.08f, 0.48f}}, plume)
            .Poly({{0.96f, 0.22f}, {0.92f, 0.48f}, {0.78f, 0.6f}, {0.76f, 0.42f}}, plume);
    }
}

engine::Sprite Draw(const Data::HelmetLook& look) {
    Picture p;
    // Extras come first so that the cap covers their lower ends: the round knob reaches down to
    // 0.35, while the dome begins at 0.66 - 0.36 = 0.30.
    Extras(p, look);
    const Color cap = look.HelmetColor;
    p.Poly(Dome(0.36f, 0.66f), cap);
    std::vector<Vec2> shade{{0.5f, 0.66f}};
    const std::vector<Vec2> dome = Dome(0.36f, 0.66f);
    // The centre and points 8 to 16 enclose the right quarter of the dome, which is then darkened.
    shade.insert(shade.end(), dome.begin() + 8, dome.end());
    p.Poly(shade, Shade(cap, 0.86f));
    // Cheek guards and brim.
    p.Poly({{0.14f, 0.66f}, {0.34f, 0.66f}, {0.34f, 0.88f}, {0.22f, 0.96f}, {0.14f, 0.84f}}, cap)
        .Poly({{0.66f, 0.66f}, {0.86f, 0.66f}, {0.86f, 0.84f}, {0.78f, 0.96f}, {0.66f, 0.88f}}, Shade(cap, 0.8f))
        .Box(0.1f, 0.62f, 0.8f, 0.09f, Shade(cap, 0.72f), 0.45f)
        .Box(0.28f, 0.38f, 0.08f, 0.16f, Color{1, 1, 1, 0.45f}, 0.5f, -25);
    if (look.Glow > 0) p.Circle(0.78f, 0.3f, 0.05f + 0.03f * look.Glow, Color{1, 1, 0.85f, 0.9f});
    return p.Done();
}

}  // namespace

void HelmetSkinPictures::RegisterAll() {
    const Managers::PlayersManager* players = Managers::PlayersManager::Instance();
    const Data::PlayersInformation* info = players ? players->PlayersInformation() : nullptr;
    if (!info) return;
    engine::SpriteTable& table = engine::SpriteTable::Instance();
    // Names already in the table are skipped, so a second call adds nothing, and of two skins
    // sharing a name the first gives the picture.
    for (const auto& skin : info->PlayerHelmetSkinInfos())
        if (!skin.TextureInShop().empty() && !table.Contains(skin.TextureInShop()))
            table.Register(skin.TextureInShop(), Draw(skin.Look()));
}

}  // namespace Korvane::InGame::UI
