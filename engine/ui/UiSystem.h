#pragma once
// Runs the interface of a scene: lays out its canvases, routes the touch to the interface
// elements and draws them into a draw list on top of the battle.
//
//   auto& ui = scene.System<engine::UiSystem>();   // once; it then reads the touch itself
//   ...
//   if (!ui.ConsumesTouch()) HandleBattleTouch();  // in the game's own input handling
//   app.onOverlay = [&](engine::DrawList& list, engine::Vec2 size) { ui.Draw(list, size); };
//
// Touch rules. A touch belongs to the interface for its whole life when it BEGINS on an
// element that stops touches (a raycast-target graphic, or a scroll view's viewport, in
// canvas groups that block raycasts); the game must then leave it alone, even when it moves
// out over the battle. A touch that begins anywhere else is never the interface's, even when
// it moves over a button. Of the element under the finger, the nearest button or slider at
// or above it gets the press and the nearest scroll view the drag: once the finger has moved
// more than DragThreshold the scroll view takes over and the button is let go without a
// click. A button clicks when the touch ends over it (nothing else on top) while it is
// interactable.
//
// Every frame, before the components' Update, the system reads this frame's touch from
// engine::Input (turn ReadInput off to feed HandleTouch yourself). Drawing follows the
// hierarchy: a parent before its children, siblings in order; root canvases by sorting
// order.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPointerTarget.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class Scene;

class UiSystem final : public SceneSystem {
public:
    explicit UiSystem(Scene& scene);
    void OnFrame(Scene& scene, FrameStage stage) override;

    bool ReadInput = true;
    // How far (reference units) a finger moves before a press inside a scroll view scrolls.
    float DragThreshold = 20.0f;

    // The output size in pixels; every root canvas is scaled to it. Until set, canvases keep
    // their own screen size (the reference resolution unless told otherwise).
    void SetScreenSize(Vec2 pixels) { _screenSize = pixels; }
    Vec2 screenSize() const { return _screenSize; }

    // --- touches -----------------------------------------------------------------------
    // One frame's touch (positions in screen pixels), or a frame without any.
    void HandleTouch(const Touch& touch);
    void HandleNoTouch();
    // The mouse over the window with no button held (hover highlights).
    void HandleHover(Vec2 screenPosition);
    // The touch of this frame began on the interface (also on the frame it ends).
    bool ConsumesTouch() const { return _touchOwned; }
    // Whether a touch beginning here would belong to the interface.
    bool IsPointerOverUi(Vec2 screenPosition);
    // The element under a point that would take the touch, or nullptr.
    RectTransform* Raycast(Vec2 screenPosition);

    // --- layout and drawing ----------------------------------------------------------------
    // Sets the canvases' screen size and lays out every row.
    void Layout();
    void Draw(DrawList& list);
    void Draw(DrawList& list, Vec2 screenSize) {
        SetScreenSize(screenSize);
        Draw(list);
    }

private:
    struct Node {
        RectTransform* rect;
        Canvas* canvas;
        RectF screen;
        RectF clip;
        bool clipped;
        bool masks;
        bool blocks;
        bool target;  // stops touches itself
        float alpha;
        float scale;      // screen pixels per reference unit
        std::size_t end;  // one past the last node of this subtree
    };
    struct Branch {
        RectF clip;
        bool clipped;
        float alpha;
        bool blocks;
    };

    void Build();
    void Visit(RectTransform* rect, Canvas* canvas, const RectPlacement* parent, const Branch& branch);
    void DrawNode(DrawList& list, std::size_t i);
    int HitNode(Vec2 screenPosition) const;
    PointerEventData EventAt(Vec2 screenPosition) const;
    UiPointerTarget* Target(const Ref<Component>& c) const;
    bool Inside(const Ref<Component>& c, Vec2 screenPosition) const;
    void EndTouch(bool canceled, const PointerEventData& e);
    void MoveTouch(const PointerEventData& e);

    Scene& _scene;
    Vec2 _screenSize{};
    std::vector<Node> _nodes;
    std::vector<Canvas*> _canvases;

    bool _touchActive = false;
    bool _touchOwned = false;
    bool _pressDown = false;
    bool _dragging = false;
    Vec2 _pressScreen{};
    Ref<Canvas> _touchCanvas;
    Ref<Component> _press;
    Ref<Component> _drag;
    Ref<Component> _hover;
};

}  // namespace engine
