/*
 * Turns two points into one placed and scaled transform, then draws a band and a head, both
 * outlined, from that transform. While the arrow follows, UpdateArrow writes the transform and
 * SyncVisual reads it back into the four renderers. DestroyArrow sets _destroy, which stops the
 * following for good; tweens then drive the transform, LateUpdate keeps redrawing it, and
 * RemoveLater finally has the scene destroy the object.
 */
#include "game/interface/MeshArrow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "game/common/TransformExtension.h"

namespace Korvane::InGame::UI {

namespace {

constexpr int kShaftPoints = 14;
// The head: its length and width against the band's width; never more than this share of
// the arrow, so a short arrow keeps a visible band.
constexpr float kHeadLengthPerWidth = 2.0f;
constexpr float kHeadWidthPerWidth = 2.5f;
constexpr float kHeadMaxShare = 0.45f;
// Below this length there is nothing worth drawing (the finger is on the building).
constexpr float kMinDrawnLength = 0.3f;
const engine::Color kOutlineColor{0.12f, 0.10f, 0.08f, 0.45f};
constexpr float kOutlineWidth = 0.12f;

// The arrow sprite shape: its head is the front 45 % of its length and 84 % of its width.
constexpr float kSpriteHeadShare = 0.45f;
constexpr float kSpriteHeadWidth = 0.84f;

// Part names: none is the beginning of another, as the deep lookup matches by prefix.
template <class T>
T* FindOrAdd(engine::GameObject& root, const char* name, int sortingOrder) {
    // An existing child and its component are reused, so a hierarchy that already has the parts
    // gets no duplicates.
    engine::GameObject* go = nullptr;
    if (engine::Transform* t = Plumwick::Base::TransformExtension::FindDeepChild(&root.transform(), name))
        go = &t->gameObject();
    else go = root.scene().CreateObject(name, &root.transform());
    T* r = go->GetComponent<T>();
    if (!r) r = go->AddComponent<T>();
    r->sortingLayer = engine::SortingLayer::Overlay;
    r->sortingOrder = sortingOrder;
    return r;
}

}  // namespace

engine::Template MeshArrow::MakeTemplate() {
    return engine::Template{"MeshArrow", [](engine::GameObject& root) {
                                auto* arrow = root.AddComponent<MeshArrow>();
                                // Amber while dragging, a warning red when the order is refused.
                                arrow->SetColors({1.0f, 0.92f, 0.62f, 1.0f}, {0.92f, 0.22f, 0.18f, 1.0f});
                            }};
}

void MeshArrow::SetColors(engine::Color arrowColor, engine::Color wrongPathColor) {
    _arrowColor = arrowColor;
    _wrongPathColor = wrongPathColor;
    // Before Awake there is no material, so the colour is just stored and Awake builds the
    // material from it. During closing the material is left alone, or a refused arrow would lose
    // its warning colour.
    if (_material && !_destroy) _material->color = arrowColor;
}

void MeshArrow::Awake() {
    _material = engine::MakeMaterial("DragArrow", _arrowColor);
    _material->unlit = true;
    engine::GameObject& root = gameObject();
    engine::Transform* mesh = Plumwick::Base::TransformExtension::FindDeepChild(&root.transform(), "ArrowMesh");
    // The object made here has no renderer; it only carries position, rotation and scale.
    if (!mesh) mesh = &root.scene().CreateObject("ArrowMesh", &root.transform())->transform();
    _cachedMeshRendererTransform = &mesh->gameObject();
    // Orders 0 to 3 put both outlines under both coloured parts, so the head's outline cannot
    // darken the band.
    _shaftOutline = FindOrAdd<engine::LineRenderer>(root, "OutlineBand", 0);
    _headOutline = FindOrAdd<engine::SpriteRenderer>(root, "OutlineHead", 1);
    _shaft = FindOrAdd<engine::LineRenderer>(root, "ArrowBand", 2);
    _head = FindOrAdd<engine::SpriteRenderer>(root, "ArrowHead", 3);
    for (engine::SpriteRenderer* head : {_headOutline.get(), _head.get()}) head->shape = engine::SpriteShape::Arrow;
    _shaft->softEdge = 0.03f;
    _shaftOutline->softEdge = 0.04f;
    _shaft->roundCaps = _shaftOutline->roundCaps = true;
    SyncVisual();
}

// Never returns null, which is why the callers use the result unchecked.
engine::Transform* MeshArrow::MeshTransform() {
    if (engine::GameObject* go = _cachedMeshRendererTransform.get()) return &go->transform();
    // Looked up again when the mesh object went away: the arrow's own transform serves.
    engine::Transform* found = Plumwick::Base::TransformExtension::FindDeepChild(&transform(), "ArrowMesh");
    _cachedMeshRendererTransform = found ? &found->gameObject() : &gameObject();
    return &_cachedMeshRendererTransform->transform();
}

void MeshArrow::Start() { UpdateArrow(); }

void MeshArrow::Update() {
    // Following must stop once closing starts, or it would overwrite the scale the tweens are
    // animating.
    if (!_destroy) UpdateArrow();
}

// The closing tweens change the transform without redrawing, so this call is what makes them
// visible.
void MeshArrow::LateUpdate() { SyncVisual(); }

void MeshArrow::UpdateArrow(engine::Vec3 origin, engine::Vec3 target) {
    if (_destroy) return;
    // Both ends are lifted by the same offset; ArrowOrigin() and ArrowTarget() return the lifted
    // points, not the ones passed in.
    _arrowOrigin = origin + engine::Vec3::Up() * _verticalOffset;
    _arrowTarget = target + engine::Vec3::Up() * _verticalOffset;
    UpdateArrow();
}

// With the default settings a distance of 2.5 is half of _maxDistanceForBending, giving a width
// scale of 4.0 and an arc of 0.525. From 5 upwards both stay at their maximum, 5.0 and 0.9. A zero
// maximum distance yields the minimum scales instead of a division by zero.
engine::Vec2 MeshArrow::ScalesForDistance(float distance) const {
    const float s = std::fabs(_maxDistanceForBending != 0.0f ? distance / _maxDistanceForBending : 0.0f);
    const float x = engine::math::Lerp(_minXScale, _maxXScale, engine::math::Clamp01(_xScaleCurve.Evaluate(s)));
    const float y = engine::math::Lerp(_minYScale, _maxYScale, engine::math::Clamp01(_bendingCurve.Evaluate(s)));
    return {x, y};
}

void MeshArrow::UpdateArrow() {
    const engine::Vec3 d = _arrowTarget - _arrowOrigin;
    const float m = d.Length();
    // Very close ends give no reliable direction, and coinciding ones would divide by zero, so the
    // rotation falls back to identity.
    const engine::Quat rotation = m > 0.1f ? engine::Quat::LookRotation(d / m, engine::Vec3::Up())
                                           : engine::Quat::Identity();
    const engine::Vec2 scales = ScalesForDistance(m);
    engine::Transform* mesh = MeshTransform();
    mesh->SetPositionAndRotation(_arrowOrigin, rotation);
    // Dividing by _meshZSize makes the scaled mesh exactly m long; SyncVisual multiplies it back.
    mesh->SetLocalScale({scales.x, scales.y, m / _meshZSize});
    SyncVisual();
}

void MeshArrow::DestroyArrow(bool canMove) {
    // The first call decides how the arrow closes; later ones are ignored.
    if (_destroy) return;
    _destroy = true;
    engine::Transform* mesh = MeshTransform();
    if (canMove) {
        // The value is the share of the arrow's length still left, running from 1 to 0.
        _destroyValue = 1.0f;
        _destroyTween = engine::tween::Float(
                            *this, [this] { return _destroyValue; },
                            [this](float v) {
                                _destroyValue = v;
                                ApplyDestroyStep(v);
                            },
                            0.0f, ValidCloseDuration)
                            .OnComplete([this] { RemoveLater(); });
        return;
    }
    // SyncVisual takes band and head colour from the material, so this one write recolours both.
    if (_material) _material->color = _wrongPathColor;
    const engine::Vec3 scale = mesh->localScale();
    engine::Sequence closing = engine::tween::Sequence(*this);
    // Only the width is animated: a scale of 4 swells to 5 and then drops to 0, while length and
    // arc hold. At zero width SyncVisual disables the renderers.
    closing.Append(engine::tween::Scale(*mesh, engine::Vec3{scale.x * 1.25f, scale.y, scale.z}, RefusedSwellDuration))
        .Append(engine::tween::Scale(*mesh, engine::Vec3{0.0f, scale.y, scale.z}, RefusedCollapseDuration))
        .OnComplete([this] { RemoveLater(); });
    _destroyTween = closing;
}

void MeshArrow::ApplyDestroyStep(float value) {
    const float v = engine::math::Clamp01(value);
    engine::Transform* mesh = MeshTransform();
    // The tip stays put while the start moves towards it, so the rotation needs no change. For an
    // arrow 4 long at v = 0.5 the start is 2 from the tip, and the scales are taken anew for that
    // distance: width 3.8, arc 0.45. The arrow thus narrows and flattens as it shortens.
    const engine::Vec3 start = _arrowTarget + (_arrowOrigin - _arrowTarget) * v;
    const float distance = (_arrowTarget - start).Length();
    const engine::Vec2 scales = ScalesForDistance(distance);
    mesh->SetPosition(start);
    mesh->SetLocalScale({scales.x, scales.y, distance / _meshZSize});
}

void MeshArrow::RemoveLater() {
    // An object already on its way out is not scheduled for destruction again.
    if (!gameObject().IsDestroying()) scene().Destroy(&gameObject(), RemoveDelay);
}

engine::Color MeshArrow::CurrentColor() const { return _material ? _material->color : _arrowColor; }

void MeshArrow::SyncVisual() {
    engine::LineRenderer* shaft = _shaft.get();
    engine::LineRenderer* outline = _shaftOutline.get();
    engine::SpriteRenderer* head = _head.get();
    engine::SpriteRenderer* headOutline = _headOutline.get();
    if (!shaft || !outline || !head || !headOutline) return;
    engine::Transform* mesh = MeshTransform();
    const engine::Vec3 scale = mesh->localScale();
    const engine::Vec3 origin = mesh->position();
    const engine::Vec3 forward = mesh->rotation() * engine::Vec3::Forward();
    const float length = std::max(0.0f, scale.z * _meshZSize);
    const float width = std::max(0.0f, scale.x * _widthPerXScale);
    const float arc = scale.y;

    // The early return also protects the division by length further down.
    const bool visible = length >= kMinDrawnLength && width > 0.001f;
    for (engine::Renderer* r : std::initializer_list<engine::Renderer*>{shaft, outline, head, headOutline})
        r->SetEnabled(visible);
    if (!visible) return;

    // A short arrow gets a smaller head of the same shape.
    const float headLength = std::min(width * kHeadLengthPerWidth, length * kHeadMaxShare);
    // Width follows from the final head length, keeping the ratio at 1.25. An arrow 2.5 long with
    // a band of 0.44 gets a head 0.88 long and 1.1 wide; at length 1 the 45 % limit cuts it to
    // 0.45 by 0.5625.
    const float headWidth = headLength * (kHeadWidthPerWidth / kHeadLengthPerWidth);
    // The band rises in a low arc and comes down again at the head.
    auto along = [&](float t) {
        // The factor 4t(1 - t) is 0 at both ends and 1 in the middle, so the arc scale is the peak
        // height in world units.
        return origin + forward * (length * t) + engine::Vec3::Up() * (arc * 4.0f * t * (1.0f - t));
    };
    // In the 2.5 example the head's base is at 0.648 of the length and the band ends at about
    // 0.754, so the overlap hides the joint.
    const float bandEnd = 1.0f - headLength / length * 0.7f;  // runs under the head's base
    std::vector<engine::Vec3>& points = shaft->points;
    points.resize(kShaftPoints);
    for (int i = 0; i < kShaftPoints; ++i)
        points[static_cast<std::size_t>(i)] =
            along(bandEnd * static_cast<float>(i) / static_cast<float>(kShaftPoints - 1));
    outline->points = points;

    const engine::Color color = _material ? _material->color : _arrowColor;
    shaft->color = color;
    shaft->width = width;
    // The outline follows just the alpha of the arrow's colour, so it keeps its dark tone when the
    // warning colour is on.
    outline->color = kOutlineColor.WithAlpha(kOutlineColor.a * color.a);
    outline->width = width + kOutlineWidth;

    // The head lies flat, its tip on the arrow's end.
    engine::Vec3 flat{forward.x, 0.0f, forward.z};
    // An arrow pointing straight up or down has no ground direction to normalize, so world forward
    // is used.
    flat = flat.SqrLength() > 1e-8f ? flat.Normalized() : engine::Vec3::Forward();
    const engine::Vec3 tip = along(1.0f);
    // The head fills only part of the sprite, so the sprite is made larger to bring the head to
    // its wanted size: 0.88 by 1.1 needs about 1.96 by 1.31. Centring it half its length behind
    // the tip puts the sprite's point on the arrow's end.
    const float spriteLength = headLength / kSpriteHeadShare;
    const float spriteWidth = headWidth / kSpriteHeadWidth;
    head->transform().SetPositionAndRotation(tip - flat * (spriteLength * 0.5f), engine::Quat::LookRotation(flat));
    head->size = {spriteWidth, spriteLength};
    head->color = color;
    // The outline is the head scaled about its incentre, so its rim is even all round.
    const float halfBase = headWidth * 0.5f;
    const float inradius =
        headWidth * headLength / (headWidth + 2.0f * std::sqrt(headLength * headLength + halfBase * halfBase));
    // Growing the inradius by half the outline width moves all three edges out by that same
    // amount. The 0.88 by 1.1 head has an inradius of about 0.305, so adding 0.06 gives a factor
    // near 1.2.
    const float f = inradius > 1e-4f ? (inradius + kOutlineWidth * 0.5f) / inradius : 1.0f;
    // The head's base lies 0.05 of the sprite's length ahead of its middle, and the incentre one
    // inradius beyond that.
    const float incentreFromMiddle = spriteLength * (1.0f - kSpriteHeadShare - 0.5f) + inradius;
    const engine::Vec3 middle = tip - flat * (spriteLength * 0.5f);
    // The sprite scales about its middle, which would push the incentre forward; this shift,
    // negative for f above 1, brings it back.
    headOutline->transform().SetPositionAndRotation(middle + flat * ((1.0f - f) * incentreFromMiddle),
                                                    engine::Quat::LookRotation(flat));
    headOutline->size = {spriteWidth * f, spriteLength * f};
    headOutline->color = outline->color;
}

void MeshArrow::OnDestroy() {
    // The closing tweens' callbacks capture this object, so they have to end with it. The refused
    // close also animates the mesh transform, which is why that target is killed as well.
    _destroyTween.Kill();
    engine::tween::Kill(*this);
    if (engine::GameObject* mesh = _cachedMeshRendererTransform.get()) engine::tween::Kill(mesh->transform());
    for (engine::Renderer* r :
         std::initializer_list<engine::Renderer*>{_shaft.get(), _shaftOutline.get(), _head.get(), _headOutline.get()})
        if (r) engine::tween::Kill(*r);
    engine::tween::Kill(transform());
}

}  // namespace Korvane::InGame::UI
