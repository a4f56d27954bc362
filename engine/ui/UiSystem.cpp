/*
 * Flattens the active root canvases into one list of nodes and uses it for both drawing and hit
 * tests. Build fills the list depth first, parents before children; drawing walks it forwards and
 * HitNode backwards, so of two overlapping targets the one drawn later is hit. The nodes hold raw
 * pointers, so the list is built anew before it is drawn or searched. A touch lives across frames
 * in the press, drag and canvas references: HandleTouch chooses them, MoveTouch may turn the press
 * into a drag, and EndTouch tells the target and finishes.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"

namespace engine {

UiSystem::UiSystem(Scene& scene) : _scene(scene) {}

void UiSystem::OnFrame(Scene&, FrameStage stage) {
    if (stage != FrameStage::BeforeUpdate) return;
    if (!ReadInput) {
        Build();  // the frame's components see laid-out rects either way
        return;
    }
    const Input& in = Input::Instance();
    if (in.touchCount() > 0) {
        HandleTouch(in.GetTouch(0));
    } else {
        HandleNoTouch();
        if (in.HasPointer()) HandleHover(in.pointerPosition());
        else Build();
    }
}

// --- layout ---------------------------------------------------------------------------------

void UiSystem::Build() {
    _nodes.clear();
    _canvases.clear();
    for (Canvas* c : _scene.FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->IsRoot() && c->rectTransform()) _canvases.push_back(c);
    // Canvases with equal SortingOrder keep the order they were found in, so the sort itself never
    // swaps which of them lies on top.
    std::stable_sort(_canvases.begin(), _canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder < b->SortingOrder; });
    for (Canvas* c : _canvases) {
        if (_screenSize.x > 0 && _screenSize.y > 0) c->SetScreenSize(_screenSize);
        Visit(c->rectTransform(), c, nullptr, Branch{{}, false, 1.0f, true});
    }
}

void UiSystem::Visit(RectTransform* rect, Canvas* canvas, const RectPlacement* parent, const Branch& in) {
    GameObject& go = rect->gameObject();
    Branch branch = in;
    if (CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) {
        // Alphas multiply down the tree: a group at 0.5 inside one at 0.5 gives 0.25, or 0.5 again
        // if the inner one ignores its parents.
        branch.alpha = g->IgnoreParentGroups ? g->Alpha() : branch.alpha * g->Alpha();
        branch.blocks = g->IgnoreParentGroups ? g->BlocksRaycasts : branch.blocks && g->BlocksRaycasts;
    }
    // Rows first: they may resize this element and they place its children.
    if (HorizontalLayout* row = go.GetComponent<HorizontalLayout>(); row && row->enabled()) row->Rebuild();

    RectPlacement place = parent ? rect->PlaceIn(*parent) : canvas->Placement();
    const float sf = canvas->ScaleFactor();

    Node n{};
    n.rect = rect;
    n.canvas = canvas;
    n.screen = canvas->CanvasRectToScreen(place.Outer());
    n.clip = in.clip;
    n.clipped = in.clipped;
    n.blocks = branch.blocks;
    n.alpha = branch.alpha;
    // The absolute value keeps the size positive for a mirrored element: canvas factor 2 and scale
    // -0.5 give 1.
    n.scale = sf * std::fabs(place.scale.y);
    n.target = false;
    if (n.blocks) {
        for (Graphic* g : go.GetComponents<Graphic>())
            if (g->isActiveAndEnabled() && g->RaycastTarget) n.target = true;
        if (ScrollView* s = go.GetComponent<ScrollView>(); s && s->isActiveAndEnabled()) n.target = true;
    }
    for (Selectable* s : go.GetComponents<Selectable>())
        if (s->isActiveAndEnabled()) s->ApplyStateTint();
    // A scroll view clips its viewport, whether that is its own rect or a child's.
    n.masks = go.GetComponent<RectMask>() && go.GetComponent<RectMask>()->enabled();
    auto clipsHere = [rect](const GameObject& owner) {
        ScrollView* s = owner.GetComponent<ScrollView>();
        return s && s->enabled() && s->ClipContent && s->viewport() == rect;
    };
    if (!n.masks && clipsHere(go)) n.masks = true;
    // Only the direct parent is asked, so a viewport nested deeper needs a RectMask to clip.
    if (!n.masks && go.transform().parent() && clipsHere(go.transform().parent()->gameObject())) n.masks = true;

    // An index, not a reference, because the children's push_back calls may move the whole vector.
    std::size_t index = _nodes.size();
    _nodes.push_back(n);

    Branch below = branch;
    if (n.masks) {
        // Nested masks can only narrow the clip: x 0 to 100 with a mask from 60 to 160 inside
        // leaves 60 to 100.
        below.clip = in.clipped ? RectF::Intersect(in.clip, n.screen) : n.screen;
        below.clipped = true;
    }
    for (Transform* child : go.transform().children()) {
        GameObject& cg = child->gameObject();
        if (!cg.activeSelf() || cg.IsDestroying()) continue;
        if (RectTransform* cr = cg.GetComponent<RectTransform>()) Visit(cr, canvas, &place, below);
    }
    // Known only after the children are in: an element at index 3 with two childless children ends
    // at 6.
    _nodes[index].end = _nodes.size();
}

void UiSystem::Layout() { Build(); }

// --- drawing ----------------------------------------------------------------------------------

void UiSystem::Draw(DrawList& list) {
    Build();
    std::size_t i = 0;
    while (i < _nodes.size()) {
        DrawNode(list, i);
        i = _nodes[i].end;
    }
}

void UiSystem::DrawNode(DrawList& list, std::size_t i) {
    const Node& n = _nodes[i];
    // An invisible element skips just its own graphics. The walk goes on, since a child group that
    // ignores its parents may still have alpha.
    if (n.alpha > 0 && !(n.clipped && (n.clip.width <= 0 || n.clip.height <= 0)))
        for (Graphic* g : n.rect->gameObject().GetComponents<Graphic>())
            if (g->isActiveAndEnabled()) g->Draw(UiDrawArgs{list, n.screen, n.scale, n.alpha});
    // Pushed after the element's own graphics and popped after its subtree, so the mask cuts the
    // children alone.
    if (n.masks) list.PushClip(n.screen);
    std::size_t j = i + 1;
    while (j < n.end) {
        DrawNode(list, j);
        j = _nodes[j].end;
    }
    if (n.masks) list.PopClip();
}

// --- touches ----------------------------------------------------------------------------------

int UiSystem::HitNode(Vec2 p) const {
    for (std::size_t k = _nodes.size(); k-- > 0;) {
        const Node& n = _nodes[k];
        if (!n.target || !n.screen.Contains(p)) continue;
        if (n.clipped && !n.clip.Contains(p)) continue;
        return static_cast<int>(k);
    }
    return -1;
}

RectTransform* UiSystem::Raycast(Vec2 screenPosition) {
    Build();
    int k = HitNode(screenPosition);
    return k < 0 ? nullptr : _nodes[static_cast<std::size_t>(k)].rect;
}

bool UiSystem::IsPointerOverUi(Vec2 screenPosition) { return Raycast(screenPosition) != nullptr; }

// Uses the canvas the touch began on, or else the one sorted topmost; with none at all, canvas
// positions equal screen pixels.
PointerEventData UiSystem::EventAt(Vec2 screen) const {
    PointerEventData e;
    e.screenPosition = screen;
    e.pressScreenPosition = _pressScreen;
    e.canvas = _touchCanvas.get();
    if (!e.canvas && !_canvases.empty()) e.canvas = _canvases.back();
    if (e.canvas) {
        e.canvasPosition = e.canvas->ScreenToCanvas(screen);
        e.pressCanvasPosition = e.canvas->ScreenToCanvas(_pressScreen);
    } else {
        e.canvasPosition = screen;
        e.pressCanvasPosition = _pressScreen;
    }
    return e;
}

UiPointerTarget* UiSystem::Target(const Ref<Component>& c) const {
    Component* comp = c.get();
    return comp ? dynamic_cast<UiPointerTarget*>(comp) : nullptr;
}

// The topmost target must lie in the component's branch, so a finger on a button's label counts
// and one on a panel covering the button does not.
bool UiSystem::Inside(const Ref<Component>& c, Vec2 screen) const {
    Component* comp = c.get();
    if (!comp) return false;
    int k = HitNode(screen);
    if (k < 0) return false;
    return _nodes[static_cast<std::size_t>(k)].rect->transform().IsChildOf(&comp->transform());
}

void UiSystem::HandleTouch(const Touch& touch) {
    if (touch.phase == TouchPhase::Began) {
        if (_touchActive) EndTouch(true, EventAt(touch.position));  // the last one never ended
        Build();
        _touchActive = true;
        _pressDown = _dragging = false;
        _press.Reset();
        _drag.Reset();
        _touchCanvas.Reset();
        _pressScreen = touch.position;
        int k = HitNode(touch.position);
        _touchOwned = k >= 0;
        // The touch stays active with no press or drag target, so its later phases reach nobody,
        // even over a button.
        if (!_touchOwned) return;
        const Node& n = _nodes[static_cast<std::size_t>(k)];
        _touchCanvas = n.canvas;
        // The nearest press and drag handlers at or above the element hit.
        for (Transform* t = &n.rect->transform(); t; t = t->parent()) {
            for (const auto& c : t->gameObject().components()) {
                if (c->IsDestroying() || !c->isActiveAndEnabled()) continue;
                auto* target = dynamic_cast<UiPointerTarget*>(c.get());
                if (!target) continue;
                // The walk goes upwards and the first match stays, so press and drag may go to
                // different objects, such as a button and the scroll view around it.
                if (!_press && target->HandlesPress()) _press = c.get();
                if (!_drag && target->HandlesDrag()) _drag = c.get();
            }
            if (t->gameObject().GetComponent<Canvas>() == n.canvas) break;
        }
        PointerEventData e = EventAt(touch.position);
        // A target that refuses the pointer stays in _press, but with _pressDown false it gets no
        // move, release or cancel.
        if (UiPointerTarget* p = Target(_press); p && p->AcceptsPointer()) {
            p->OnPointerDown(e);
            _pressDown = true;
            if (p->CapturesDrag()) _drag.Reset();
        }
        return;
    }
    if (!_touchActive) return;  // began before we were watching: not ours
    Build();
    PointerEventData e = EventAt(touch.position);
    switch (touch.phase) {
        case TouchPhase::Moved:
        case TouchPhase::Stationary: MoveTouch(e); break;
        case TouchPhase::Ended:
            // The last position counts as a move first, so a finger that passed the threshold in
            // this frame ends a drag instead of clicking.
            MoveTouch(e);
            EndTouch(false, e);
            break;
        case TouchPhase::Canceled: EndTouch(true, e); break;
        case TouchPhase::Began: break;
    }
}

void UiSystem::MoveTouch(const PointerEventData& e) {
    UiPointerTarget* drag = Target(_drag);
    if (_dragging) {
        if (drag) drag->OnDrag(e);
        return;
    }
    // Measured in canvas units: with a scale factor of 2 the default 20 means 40 pixels, and
    // exactly 20 is still a press.
    if (drag && drag->AcceptsPointer() && Vec2::Distance(e.canvasPosition, e.pressCanvasPosition) > DragThreshold) {
        if (UiPointerTarget* p = Target(_press); p && _pressDown) p->OnPointerCancel();
        _pressDown = false;
        _dragging = true;
        drag->OnBeginDrag(e);
        drag->OnDrag(e);
        return;
    }
    if (UiPointerTarget* p = Target(_press); p && _pressDown) p->OnPointerMove(e, Inside(_press, e.screenPosition));
}

void UiSystem::EndTouch(bool canceled, const PointerEventData& e) {
    if (_dragging) {
        if (UiPointerTarget* d = Target(_drag)) d->OnEndDrag(e);
    } else if (UiPointerTarget* p = Target(_press); p && _pressDown) {
        if (canceled) p->OnPointerCancel();
        else p->OnPointerUp(e, Inside(_press, e.screenPosition));
    }
    // _touchOwned stays set, so ConsumesTouch still holds in the frame of the end; the next touch
    // or a frame without one updates it.
    _touchActive = _pressDown = _dragging = false;
    _press.Reset();
    _drag.Reset();
}

void UiSystem::HandleNoTouch() {
    // With no current position to report, an open drag is ended at the point where the touch
    // began.
    if (_touchActive) EndTouch(true, EventAt(_pressScreen));
    _touchOwned = false;
}

void UiSystem::HandleHover(Vec2 screen) {
    if (_touchActive) return;
    Build();
    Component* now = nullptr;
    int k = HitNode(screen);
    if (k >= 0)
        for (Transform* t = &_nodes[static_cast<std::size_t>(k)].rect->transform(); t && !now; t = t->parent())
            for (Selectable* s : t->gameObject().GetComponents<Selectable>())
                if (s->isActiveAndEnabled()) {
                    now = s;
                    break;
                }
    // Targets hear of changes only, the old one before the new; null on either side means nothing
    // is hovered.
    if (now == _hover.get()) return;
    if (UiPointerTarget* old = Target(_hover)) old->OnHover(false);
    _hover = now;
    if (UiPointerTarget* t = Target(_hover)) t->OnHover(true);
}

}  // namespace engine
