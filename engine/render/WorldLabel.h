#pragma once
// A small card anchored to a point of the world and drawn flat on the screen: the counts
// over buildings, a shield's charge, a mine's coins. It sits where the camera projects its
// object's world position (plus a pixel offset), so it always faces the player and keeps its
// size whatever the zoom. Lengths are pixels of the 1080 x 2340 reference phone, scaled with
// the output like the interface.
//
// The card: an optional rounded background sized to the text, the text (bold and outlined
// by default, to read over the battle), an optional mark (a small shape left of the text,
// so a card can say whose it is without relying on its colour), and an optional fill bar
// under it.
//
// Labels are drawn after the scene and before the interface, farther labels first:
//   sceneRenderer.Render(scene, w, h, list);
//   engine::WorldLabelRenderer::Draw(scene, list);
//   ui.Draw(list, size);
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneSystem.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class Scene;

class WorldLabel : public Component {
public:
    // The small shape drawn left of the text.
    enum class MarkShape : std::uint8_t { None, Circle, Triangle, Square, Diamond, Ring };

    std::string Text;
    float FontSize = 40;
    bool Bold = true;
    Color TextColor{1, 1, 1, 1};
    float OutlineWidth = 3;
    Color OutlineColor{0.08f, 0.08f, 0.12f, 1};
    // From the projected anchor, reference pixels, y down.
    Vec2 Offset{0, 0};

    // Background card behind the text; a transparent colour draws none.
    Color BackgroundColor{0, 0, 0, 0};
    Vec2 Padding{16, 4};
    float MinWidth = 0;
    float CornerRadius = 14;
    // A thin darker rim around the card (transparent: none).
    Color BackgroundRim{0, 0, 0, 0};
    float RimWidth = 3;

    // The mark: a shape of MarkSize reference pixels in MarkColor with a MarkRim outline,
    // MarkGap before the text; the card widens to hold it.
    MarkShape Mark = MarkShape::None;
    float MarkSize = 24;
    float MarkGap = 8;
    Color MarkColor{1, 1, 1, 1};
    Color MarkRim{0.08f, 0.08f, 0.12f, 1};

    // Fill bar under the card (or under the text without a card).
    bool ShowBar = false;
    float BarFill = 0;  // drawn clamped to 0..1
    float BarHeight = 10;
    float BarGap = 4;
    Color BarColor{1, 1, 1, 1};
    Color BarBackColor{0, 0, 0, 0.45f};

    // Multiplies every colour's alpha: 0 hides the label.
    float Alpha = 1;
    // Among labels at the same depth, higher draws on top.
    int SortingOrder = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Where a label lands on the screen for one camera (also what tests read).
struct WorldLabelPlacement {
    bool Visible = false;  // in front of the camera, inside its clip range, not transparent
    Vec2 Anchor;           // the projected world position plus the offset, pixels
    float Scale = 1;       // output pixels per reference pixel
    float Depth = 0;       // view depth of the anchor
    float FontPixels = 0;
    RectF Card;       // the background (or the text box without one)
    RectF Mark;       // the mark's box; empty when there is none
    Vec2 TextCenter;  // where the text is centred
    RectF Bar;        // empty when there is no bar
};

// The enabled labels of a scene (Scene::System<WorldLabelRegistry>()), in enabling order.
class WorldLabelRegistry : public SceneSystem {
public:
    explicit WorldLabelRegistry(Scene&) {}
    void OnFrame(Scene&, FrameStage) override {}

    void Add(WorldLabel* label);
    void Remove(WorldLabel* label);
    const std::vector<WorldLabel*>& labels() const { return _labels; }

private:
    std::vector<WorldLabel*> _labels;
};

class WorldLabelRenderer {
public:
    static constexpr Vec2 kReference{1080, 2340};

    // Draws every enabled label on an active object through the scene's main camera (or the
    // given one), farther first. Returns how many were drawn.
    static int Draw(Scene& scene, DrawList& out);
    static int Draw(Scene& scene, const Camera& camera, DrawList& out);

    static WorldLabelPlacement Place(const WorldLabel& label, const Camera& camera);
    // Output pixels per reference pixel for a camera's output (the smaller of the two ratios,
    // so a card never outgrows a wide or a short window).
    static float ScaleFor(const Camera& camera);
};

}  // namespace engine
